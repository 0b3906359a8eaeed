#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

// A camera attached to the workstation, as the photo window uses it. Implementations
// capture on threads of their own and hand each frame over through deliver(); the
// new-frame signal is then raised on the object's (the window's) thread.
class Camera : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<Camera>()>;

    // A camera object of the kind chosen at start-up: the scripted one when
    // TOLVANA_CAMERA=scripted, the system's cameras otherwise; or what setFactory installed.
    static std::unique_ptr<Camera> create();
    // Replaces the start-up choice (tests); an empty factory restores it.
    static void setFactory(Factory factory);

    // The capture devices' names, in the system's order.
    virtual QStringList devices() const = 0;
    // Stops the running device, if any, then starts the named one. A device that cannot be
    // started leaves the object without frames.
    virtual bool start(const QString &name) = 0;
    // Stopping an object that runs no device does nothing.
    virtual void stop() = 0;

    // A copy of the latest frame, 24-bit RGB in the frame's own size; null before the first.
    QImage latestFrame() const;

signals:
    // Once per frame handed over; frames that arrive while the previous signal is still
    // pending or being handled are dropped, not queued.
    void newFrame(int width, int height);

protected:
    explicit Camera(QObject *parent = nullptr) : QObject(parent) {}
    // Any thread: keeps the frame as the latest and raises newFrame unless one is on its way.
    void deliver(const QImage &frame);

private:
    void raise();

    mutable QMutex m_mutex;
    QImage m_latest;
    std::atomic_bool m_busy{false};
};
