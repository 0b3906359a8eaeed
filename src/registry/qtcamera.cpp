#include "qtcamera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QVideoFrame>

QtCamera::QtCamera()
{
    m_session.setVideoSink(&m_sink);
    connect(
        &m_sink, &QVideoSink::videoFrameChanged, this,
        [this](const QVideoFrame &frame) { deliver(frame.toImage()); }, Qt::DirectConnection);
}

QtCamera::~QtCamera()
{
    stop();
}

QStringList QtCamera::devices() const
{
    QStringList names;
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        names.append(device.description());
    return names;
}

bool QtCamera::start(const QString &name)
{
    stop();
    for (const QCameraDevice &device : QMediaDevices::videoInputs()) {
        if (device.description() != name)
            continue;
        m_camera = new QCamera(device, this);
        m_session.setCamera(m_camera);
        m_camera->start();
        return m_camera->isActive() || m_camera->error() == QCamera::NoError;
    }
    return false;
}

void QtCamera::stop()
{
    if (!m_camera)
        return;
    m_camera->stop();
    m_session.setCamera(nullptr);
    delete m_camera;
    m_camera = nullptr;
}
