#include "scriptedcamera.h"

#include <QColor>
#include <QMutexLocker>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int cell = 20;
constexpr int numberBits = 16;
constexpr int deviceBits = 4;

bool lit(const QImage &image, int column, int row)
{
    const QPoint centre(column * cell + cell / 2, row * cell + cell / 2);
    return image.valid(centre) && qGray(image.pixel(centre)) > 128;
}

} // namespace

ScriptedCamera::ScriptedCamera(QStringList names, QSize frameSize)
    : m_names(std::move(names)), m_size(frameSize)
{}

ScriptedCamera::~ScriptedCamera()
{
    stop();
}

std::unique_ptr<Camera> ScriptedCamera::demonstration()
{
    auto camera = std::make_unique<ScriptedCamera>(
        QStringList{QStringLiteral("Camera de teste 1"), QStringLiteral("Camera de teste 2")},
        QSize(640, 480));
    camera->m_timer = new QTimer(camera.get());
    camera->m_timer->setInterval(100);
    connect(camera->m_timer, &QTimer::timeout, camera.get(), [c = camera.get()] { c->produce(); });
    return camera;
}

bool ScriptedCamera::start(const QString &name)
{
    stop();
    QMutexLocker lock(&m_mutex);
    m_started.append(name);
    m_running = int(m_names.indexOf(name));
    if (m_running < 0)
        return false;
    if (m_timer)
        m_timer->start();
    return true;
}

void ScriptedCamera::stop()
{
    QMutexLocker lock(&m_mutex);
    m_running = -1;
    if (m_timer)
        m_timer->stop();
}

void ScriptedCamera::produce()
{
    Mark mark;
    {
        QMutexLocker lock(&m_mutex);
        if (m_running < 0)
            return;
        mark = {m_running, ++m_number};
    }
    deliver(frame(mark, m_size));
}

QStringList ScriptedCamera::started() const
{
    QMutexLocker lock(&m_mutex);
    return m_started;
}

int ScriptedCamera::lastNumber() const
{
    QMutexLocker lock(&m_mutex);
    return m_number;
}

QImage ScriptedCamera::frame(Mark mark, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor::fromHsv((mark.device * 150 + mark.number * 7) % 360, 160, 200));
    QPainter painter(&image);
    auto square = [&](int column, int row, bool on) {
        painter.fillRect(column * cell, row * cell, cell, cell, on ? Qt::white : Qt::black);
    };
    for (int bit = 0; bit < numberBits; ++bit)
        square(bit, 0, (mark.number >> bit) & 1);
    for (int bit = 0; bit < deviceBits; ++bit)
        square(bit, 1, (mark.device >> bit) & 1);
    painter.setPen(Qt::black);
    painter.drawEllipse(
        QRect(QPoint(0, 0), size)
            .adjusted(size.width() / 4, size.height() / 4, -size.width() / 4, -size.height() / 4));
    return image;
}

ScriptedCamera::Mark ScriptedCamera::read(const QImage &image)
{
    if (image.width() < numberBits * cell || image.height() < 2 * cell)
        return {};
    Mark mark{0, 0};
    for (int bit = 0; bit < numberBits; ++bit)
        mark.number |= int(lit(image, bit, 0)) << bit;
    for (int bit = 0; bit < deviceBits; ++bit)
        mark.device |= int(lit(image, bit, 1)) << bit;
    return mark;
}
