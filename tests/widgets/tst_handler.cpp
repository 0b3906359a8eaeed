/*
 * Checks Handler::run, which runs an action and returns false when it throws and true when it does
 * not, showing the failure as an error box. ReentrantDialogs is installed as the dialog service
 * for each test. It records every error text and whether Handler reported a box open at that
 * moment. It can also run a callback while its first box is on screen, as a modal box's event loop
 * would.
 */
#include "dialogs.h"
#include "handler.h"

#include <QTest>
#include <functional>
#include <stdexcept>

namespace {

// Records the error boxes; while the first is "on screen" it runs what the event loop of a
// modal box would run, such as a redraw.
class ReentrantDialogs final : public Dialogs
{
public:
    // Installs itself for its lifetime and uninstalls on destruction, so each test sees only its
    // own instance.
    ReentrantDialogs() { Dialogs::install(this); }
    ~ReentrantDialogs() override { Dialogs::install(nullptr); }

    void inform(const QString &) override {}
    void error(const QString &text) override
    {
        errors.append(text);
        openDuring.append(Handler::errorBoxOpen());
        if (whileOpen) {
            // exchange clears whileOpen before calling it, so an error raised inside the callback
            // cannot run it again and recurse.
            const auto nested = std::exchange(whileOpen, nullptr);
            nested();
        }
    }
    Answer ask(const QString &, Buttons, bool, std::optional<Answer>) override
    {
        return Answer::Cancel;
    }

    QStringList errors;
    QList<bool> openDuring;
    std::function<void()> whileOpen;
};

void fail(const char *message)
{
    throw std::runtime_error(message);
}

} // namespace

class TestHandler : public QObject
{
    Q_OBJECT

private slots:
    void errorWhileBoxIsOpenOpensNoSecondBox()
    {
        ReentrantDialogs dialogs;
        // Three failures while the box is open: each must still return false, but none may open a
        // second box, and their messages reach only the warning log, hence the three ignores.
        dialogs.whileOpen = [] {
            for (int redraw = 0; redraw < 3; ++redraw)
                QVERIFY(!Handler::run([] { fail("Server has gone away"); }));
        };
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Server has gone away"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Server has gone away"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Server has gone away"));
        QVERIFY(!Handler::run([] { fail("Lost connection to server during query"); }));
        // The library's English goes to the log; the box says it in plain words.
        QCOMPARE(dialogs.errors,
                 QStringList{"A operacao nao foi concluida por um erro inesperado."});
        QCOMPARE(dialogs.openDuring, QList<bool>{true});
        QVERIFY(!Handler::errorBoxOpen());
    }

    void nextActionShowsItsErrorAgain()
    {
        ReentrantDialogs dialogs;
        QVERIFY(!Handler::run([] { fail("first"); }));
        // A successful run in between; the next failure must show its box again.
        QVERIFY(Handler::run([] {}));
        QVERIFY(!Handler::run([] { fail("second"); }));
        // Each box's text is the thrown message with a period added.
        QCOMPARE(dialogs.errors, (QStringList{"first.", "second."}));
    }
};

QTEST_MAIN(TestHandler)
#include "tst_handler.moc"
