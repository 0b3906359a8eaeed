#include "qtcamera.h"

#include "camerabackend.h"
#include "programmodule.h"

#include <cstdio>

namespace {

// Loaded once and kept for the life of the process: its objects may outlive any one window.
CameraBackendFactory factory()
{
    static const CameraBackendFactory found = [] {
        const QString moduleName = QStringLiteral("tolvana-camera.so");
        QString error;
        const auto entry = reinterpret_cast<CameraBackendFactory>(
            ProgramModule::resolve(moduleName, cameraBackendEntry, &error));
        if (!entry)
            std::fprintf(stderr, "camera module not loaded: %s\n", qPrintable(error));
        return entry;
    }();
    return found;
}

} // namespace

QtCamera::QtCamera()
{
    if (const CameraBackendFactory make = factory())
        m_backend.reset(make([this](const QImage &frame) { deliver(frame); }));
}

bool QtCamera::moduleFound()
{
    return factory() != nullptr;
}

QtCamera::~QtCamera()
{
    // Stops the device, and with it the frames, while this object can still take them.
    m_backend.reset();
}

QStringList QtCamera::devices() const
{
    return m_backend ? m_backend->devices() : QStringList();
}

bool QtCamera::start(const QString &name)
{
    return m_backend && m_backend->start(name);
}

void QtCamera::stop()
{
    if (m_backend)
        m_backend->stop();
}
