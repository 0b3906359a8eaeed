#pragma once

#include "camera.h"

class CameraBackend;

// The system's cameras through Qt Multimedia, which the camera module holds: it is loaded
// with the first object of this class. The module hands frames over on the multimedia
// thread; the base class brings them to the window's thread. Without the module the object
// lists no device.
class QtCamera final : public Camera
{
    Q_OBJECT
public:
    QtCamera();
    ~QtCamera() override;

    // Whether the camera module was found and loaded (loads it on the first call).
    static bool moduleFound();

    QStringList devices() const override;
    bool start(const QString &name) override;
    void stop() override;

private:
    std::unique_ptr<CameraBackend> m_backend;
};
