#pragma once

// What the screen benchmarks share: a click timed until the screen has repainted, the
// statements a click sends and a Dialogs that answers yes.

#include "benchrun.h"
#include "connection.h"
#include "dialogs.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

namespace Bench {

// Answers every question with yes; a message or an error ends the benchmark, since the
// click it came from did not do the work being timed.
class YesDialogs final : public Dialogs
{
public:
    YesDialogs() { Dialogs::install(this); }
    ~YesDialogs() override { Dialogs::install(nullptr); }
    void inform(const QString &text) override { fail(QStringLiteral("message: ") + text); }
    void error(const QString &text) override { fail(QStringLiteral("error: ") + text); }
    Answer ask(const QString &text, Buttons, bool, std::optional<Answer>) override
    {
        questions.append(text);
        return Answer::Yes;
    }
    QStringList questions;
};

// The statements a connection sends while it lives, from the connection's own trace.
class SentStatements
{
public:
    explicit SentStatements(Connection &connection) : m_connection(connection)
    {
        collected().clear();
        m_wasTracing = connection.traceStatements();
        connection.setTraceStatements(true);
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context,
                                               const QString &message) {
            if (context.category && qstrcmp(context.category, "tolvana.sql") == 0)
                collected().append(message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        });
    }
    ~SentStatements()
    {
        qInstallMessageHandler(m_previous);
        m_connection.setTraceStatements(m_wasTracing);
    }
    QStringList statements() const { return collected(); }

private:
    static QStringList &collected()
    {
        static QStringList list;
        return list;
    }
    Connection &m_connection;
    bool m_wasTracing = false;
    QtMessageHandler m_previous = nullptr;
};

// Writes statements into a file for the mysql client, one invocation running them all.
inline void writeStatements(const QString &path, const QStringList &statements)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write ") + path);
    for (const QString &s : statements)
        file.write(s.toUtf8() + ";\n");
}

// Does what the user does (`act`: a click, a key) and returns the nanoseconds until every
// widget of `repainted` has painted itself after `act` returned. A widget that painted only
// while `act` ran (a handler that lets events through) counts at its last paint, once
// nothing more comes within two seconds.
inline qint64 untilRepainted(const QString &what, const std::function<void()> &act,
                             const QList<QWidget *> &repainted)
{
    struct Watch : QObject
    {
        QElapsedTimer *timer = nullptr;
        qint64 lastPaint = -1;
        bool afterAct = false;
        bool paintedAfterAct = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                lastPaint = timer->nsecsElapsed();
                paintedAfterAct = paintedAfterAct || afterAct;
            }
            return false;
        }
    };
    // Nothing from before may count: what is pending is painted first.
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    std::vector<std::unique_ptr<Watch>> watches;
    for (QWidget *widget : repainted) {
        auto watch = std::make_unique<Watch>();
        watch->timer = &timer;
        auto *area = qobject_cast<QAbstractScrollArea *>(widget);
        (area ? area->viewport() : widget)->installEventFilter(watch.get());
        watches.push_back(std::move(watch));
    }
    timer.start();
    act();
    const qint64 handled = timer.nsecsElapsed();
    for (auto &watch : watches)
        watch->afterAct = true;
    const auto allPainted = [&] {
        for (auto &watch : watches)
            if (!watch->paintedAfterAct)
                return false;
        return true;
    };
    while (!allPainted() && timer.nsecsElapsed() - handled < 2'000'000'000LL)
        QCoreApplication::processEvents();
    qint64 end = timer.nsecsElapsed();
    if (!allPainted()) {
        end = handled;
        for (auto &watch : watches) {
            if (watch->lastPaint < 0)
                fail(what + QStringLiteral(" repainted nothing"));
            end = std::max(end, watch->lastPaint);
        }
    }
    if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
        std::fprintf(stderr, "%s: handled %lld, end %lld, painted after: %d\n", qPrintable(what),
                     handled, end, int(allPainted()));
    return end;
}

// A click on a button, as the user clicks it, until the widgets have repainted.
inline qint64 clickUntilRepainted(QAbstractButton *button, const QList<QWidget *> &repainted)
{
    return untilRepainted(
        button->objectName(), [button] { QTest::mouseClick(button, Qt::LeftButton); }, repainted);
}

// The fastest of `runs` clicks, each after an untimed `prepare`.
inline qint64 bestClick(int runs, const std::function<void()> &prepare, QAbstractButton *button,
                        const QList<QWidget *> &repainted)
{
    qint64 fastest = -1;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const qint64 elapsed = clickUntilRepainted(button, repainted);
        if (fastest < 0 || elapsed < fastest)
            fastest = elapsed;
    }
    return fastest;
}

// Before the QApplication: the offscreen platform unless another is asked for.
inline void offscreenByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The folder given as the program's only argument, made if missing.
inline QString folderArgument(const QStringList &arguments, const QString &usage)
{
    if (arguments.size() != 2)
        fail(QStringLiteral("usage: ") + usage);
    QDir().mkpath(arguments.at(1));
    return arguments.at(1);
}

// A screen shown at the main window's design size, as the user sees it.
inline void showScreen(QWidget &screen)
{
    screen.resize(1284, 741);
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen))
        fail(screen.objectName() + QStringLiteral(" never showed"));
}

// The control of that name on a screen; the benchmark cannot go on without it.
template <typename T> T *control(QWidget *screen, const char *name)
{
    T *widget = screen->findChild<T *>(QLatin1String(name));
    if (!widget)
        fail(QStringLiteral("no control ") + QLatin1String(name));
    return widget;
}

} // namespace Bench
