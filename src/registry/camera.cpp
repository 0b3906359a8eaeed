#include "camera.h"

#include "qtcamera.h"
#include "scriptedcamera.h"

#include <QMutexLocker>

namespace {

Camera::Factory &installed()
{
    static Camera::Factory factory;
    return factory;
}

std::unique_ptr<Camera> startupChoice()
{
    static const bool scripted =
        qEnvironmentVariable("TOLVANA_CAMERA") == QLatin1String("scripted");
    if (scripted)
        return ScriptedCamera::demonstration();
    return std::make_unique<QtCamera>();
}

} // namespace

std::unique_ptr<Camera> Camera::create()
{
    return installed() ? installed()() : startupChoice();
}

void Camera::setFactory(Factory factory)
{
    installed() = std::move(factory);
}

QImage Camera::latestFrame() const
{
    QMutexLocker lock(&m_mutex);
    return m_latest;
}

void Camera::deliver(const QImage &frame)
{
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
    {
        QMutexLocker lock(&m_mutex);
        m_latest = rgb;
    }
    if (m_busy.exchange(true))
        return; // the window is still busy with an earlier frame: this one only replaces it
    QMetaObject::invokeMethod(
        this, [this] { raise(); }, Qt::QueuedConnection);
}

void Camera::raise()
{
    const QImage frame = latestFrame();
    emit newFrame(frame.width(), frame.height());
    m_busy = false;
}
