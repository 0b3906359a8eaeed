#pragma once

#include <QImage>
#include <QStringList>
#include <functional>

// The system's cameras as the camera module drives them. The module holds everything that
// needs Qt Multimedia, so that the program loads that library (and what it pulls in) when
// the photo window first asks for a camera, not before the login is shown.
class CameraBackend
{
public:
    // Called for each frame, on whichever thread the multimedia back end delivers it.
    using FrameSink = std::function<void(const QImage &frame)>;

    virtual ~CameraBackend() = default;
    virtual QStringList devices() const = 0;
    virtual bool start(const QString &name) = 0;
    virtual void stop() = 0;
};

// The module's one exported function, looked up by this name.
using CameraBackendFactory = CameraBackend *(*)(CameraBackend::FrameSink sink);
inline constexpr char cameraBackendEntry[] = "tolvana_camera_backend";
