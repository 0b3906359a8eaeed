#include "qtcamera.h"

#include "camerabackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

namespace {

const QString moduleName = QStringLiteral("tolvana-camera.so");

// Installed, under lib/tolvana beside the program's folder; otherwise where the build put it.
QStringList modulePlaces()
{
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/../lib/tolvana/") + moduleName),
            QStringLiteral(TOLVANA_CAMERA_MODULE_DIR "/") + moduleName};
}

// Loaded once and kept for the life of the process: its objects may outlive any one window.
CameraBackendFactory factory()
{
    static const CameraBackendFactory found = [] {
        QStringList errors;
        for (const QString &path : modulePlaces()) {
            if (!QFileInfo::exists(path))
                continue;
            QLibrary module(path);
            if (auto entry = reinterpret_cast<CameraBackendFactory>(module.resolve(cameraBackendEntry)))
                return entry;
            errors.append(module.errorString());
        }
        std::fprintf(stderr, "camera module not loaded: %s\n",
                     qPrintable(errors.isEmpty() ? moduleName + QStringLiteral(" not found")
                                                 : errors.join(QStringLiteral("; "))));
        return CameraBackendFactory{};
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
