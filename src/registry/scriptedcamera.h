#pragma once

#include "camera.h"

#include <QMutex>
#include <QSize>

class QTimer;

// Named pretend devices that produce numbered synthetic frames, for tests and for showing
// the photo window on a machine without a camera. Each frame carries its device's index and
// its number as black and white squares along the top, which survive JPEG.
class ScriptedCamera final : public Camera
{
    Q_OBJECT
public:
    explicit ScriptedCamera(QStringList names, QSize frameSize = {320, 240});
    ~ScriptedCamera() override;
    // Two devices producing ten frames a second on their own.
    static std::unique_ptr<Camera> demonstration();

    QStringList devices() const override { return m_names; }
    bool start(const QString &name) override;
    void stop() override;

    // Hands over the running device's next frame (any thread); nothing when none runs.
    void produce();
    // Every name start() was given, in order.
    QStringList started() const;
    // The number of the last frame produced (0 before any).
    int lastNumber() const;

    struct Mark
    {
        int device = -1;
        int number = -1;
        bool operator==(const Mark &) const = default;
    };
    static QImage frame(Mark mark, QSize size);
    static Mark read(const QImage &image);

private:
    QStringList m_names;
    QSize m_size;
    mutable QMutex m_mutex;
    int m_running = -1;
    int m_number = 0;
    QStringList m_started;
    QTimer *m_timer = nullptr;
};
