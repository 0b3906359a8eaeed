// How long the user waits for the program's first screen: the time from the start of the
// process to the first paint of the login screen, the program started by the same function
// as tolvana (settings, connection, data module, update check, reports, main window shown
// maximized). "bare" times an empty QMainWindow shown the same way, the reference; "text"
// the same window showing one line of text, which pays for the system's fonts as any
// window that draws text does (an empty window reads them only after its first paint).
//
//   bench_startup tolvana|bare|text START_NS
//
// bench_startup_bare is built from this file with Qt Widgets alone, as a bare program would
// be: loading its libraries is part of what it is compared with.
//
// START_NS is the wall-clock time, in nanoseconds since the epoch, taken just before the
// process was started, so that loading the program and its libraries counts. Prints
// "key=value" lines; the figures are seconds since START_NS.
#include "benchoutput.h"
#ifndef STARTUP_BARE
#include "mainwindow.h"
#include "startup.h"
#endif

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

qint64 startNs = 0;

qint64 sinceStart()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() - startNs;
}

// Ends the event loop once `widget` has been painted for the first time and the frame is
// out: the time is taken when the loop comes back after that paint.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                printSeconds("painted_seconds", sinceStart());
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

int bare(QApplication &app, bool withText)
{
    QMainWindow window;
    QWidget *screen = withText ? new QLabel(QStringLiteral("-  T O L V A N A  -")) : new QWidget;
    window.setCentralWidget(screen);
    FirstPaint painted(screen);
    window.showMaximized();
    return app.exec();
}

#ifndef STARTUP_BARE
int tolvana(QApplication &app)
{
    std::unique_ptr<FirstPaint> painted;
    return Startup::run(app, [&](Tf_prin_tolvana &window) {
        printSeconds("built_seconds", sinceStart());
        if (QWidget *login = window.panel(QStringLiteral("pn_login"))) {
            painted = std::make_unique<FirstPaint>(login);
            return;
        }
        std::fprintf(stderr, "no login screen\n");
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
    });
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    const bool bareWindow = argc == 3 && std::strcmp(argv[1], "bare") == 0;
    const bool textWindow = argc == 3 && std::strcmp(argv[1], "text") == 0;
    if (argc != 3 || (std::strcmp(argv[1], "tolvana") != 0 && !bareWindow && !textWindow)) {
        std::fprintf(stderr, "usage: bench_startup tolvana|bare|text START_NS\n");
        return 2;
    }
    startNs = QByteArray(argv[2]).toLongLong();
    printSeconds("main_seconds", sinceStart());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (bareWindow || textWindow)
        return bare(app, textWindow);
#ifdef STARTUP_BARE
    return 2;
#else
    return tolvana(app);
#endif
}
