#pragma once

#include "camera.h"

#include <QMediaCaptureSession>
#include <QVideoSink>

class QCamera;

// The system's cameras through Qt Multimedia. The video sink hands frames over on the
// multimedia thread; the base class brings them to the window's thread.
class QtCamera final : public Camera
{
    Q_OBJECT
public:
    QtCamera();
    ~QtCamera() override;

    QStringList devices() const override;
    bool start(const QString &name) override;
    void stop() override;

private:
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    QCamera *m_camera = nullptr;
};
