// The camera module: built as a shared module of its own and loaded on first use (qtcamera.cpp).
#include "camerabackend.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

namespace {

// Serves the system's cameras through the CameraBackend interface. The capture session routes the
// running QCamera's frames into m_sink, and each frame is converted to a QImage and handed to the
// sink function.
class MultimediaCamera final : public CameraBackend
{
public:
    explicit MultimediaCamera(FrameSink sink) : m_frames(std::move(sink))
    {
        m_session.setVideoSink(&m_sink);
        // This is a direct connection, so the lambda runs on whatever thread the video sink emits
        // from. m_frames therefore has to accept calls from any thread.
        QObject::connect(
            &m_sink, &QVideoSink::videoFrameChanged, &m_sink,
            [this](const QVideoFrame &frame) { m_frames(frame.toImage()); },
            Qt::DirectConnection);
    }
    // Stopping here releases the camera before the session and the sink members are destroyed.
    ~MultimediaCamera() override { stop(); }

    QStringList devices() const override
    {
        QStringList names;
        for (const QCameraDevice &device : QMediaDevices::videoInputs())
            names.append(device.description());
        return names;
    }

    bool start(const QString &name) override
    {
        // The running device is stopped first, so the object holds at most one QCamera at a time.
        stop();
        for (const QCameraDevice &device : QMediaDevices::videoInputs()) {
            if (device.description() != name)
                continue;
            m_camera = std::make_unique<QCamera>(device);
            m_session.setCamera(m_camera.get());
            m_camera->start();
            // The camera counts as started when it is active or has reported no error so far.
            return m_camera->isActive() || m_camera->error() == QCamera::NoError;
        }
        // No device has that description, so nothing runs; any earlier device was already stopped
        // above.
        return false;
    }

    void stop() override
    {
        if (!m_camera)
            return;
        m_camera->stop();
        m_session.setCamera(nullptr);
        m_camera.reset();
    }

private:
    FrameSink m_frames;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    std::unique_ptr<QCamera> m_camera;
};

} // namespace

// C linkage keeps the name unmangled so the loader can find it as cameraBackendEntry. The object
// is created with new, and the caller owns it.
extern "C" Q_DECL_EXPORT CameraBackend *tolvana_camera_backend(CameraBackend::FrameSink sink)
{
    return new MultimediaCamera(std::move(sink));
}
