/*
 * Drives the program's own message boxes through Dialogs::current() with no replacement installed,
 * and checks their object names, buttons, answers, default button, title width, and text and list
 * prompts. Each test schedules a zero-delay timer before opening a box. Because the box is modal,
 * the timer fires inside its event loop, finds it as the active modal widget, inspects it and
 * presses a button by object name. That ends the box and lets the blocking call return.
 */
#include "dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

// The program's own message boxes: named for screen readers and acceptance checks, with
// button texts without accents, and the button pressed is the answer.
class TestMessageBoxes : public QObject
{
    Q_OBJECT

    struct Seen
    {
        // The box's object name.
        QString box;
        QStringList buttons; // objectName:text:accessible name, in the box's order
    };

    // Opens a box with `show`, notes what it shows and presses the button named `press`.
    static Seen answerWith(const QString &press, const std::function<void()> &show)
    {
        // Captured by reference in the timer lambda; this holds because show() does not return
        // until the lambda has closed the box.
        Seen seen;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Inside the lambda, a failing QVERIFY leaves only the lambda, not the test.
            QVERIFY(box);
            seen.box = box->objectName();
            for (QAbstractButton *button : box->buttons())
                seen.buttons << button->objectName() + u':' + button->text() + u':' +
                                    button->accessibleName();
            // Sorting by object name makes the expected lists independent of the platform's button
            // order.
            seen.buttons.sort();
            QTest::mouseClick(box->findChild<QAbstractButton *>(press), Qt::LeftButton);
        });
        show();
        return seen;
    }

private slots:
    // With nothing installed, current() is expected to show real boxes, which these tests inspect.
    void initTestCase() { Dialogs::install(nullptr); }

    void messages()
    {
        Seen seen = answerWith("bt_ok", [] { Dialogs::current().inform("Texto"); });
        QCOMPARE(seen.box, "dlg_mensagem");
        QCOMPARE(seen.buttons, QStringList{"bt_ok:OK:OK"});
        seen = answerWith("bt_ok", [] { Dialogs::current().error("Erro"); });
        QCOMPARE(seen.box, "dlg_erro");
        QCOMPARE(seen.buttons, QStringList{"bt_ok:OK:OK"});
    }

    void questions_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("shown");
        // Each entry is objectName:text:accessible name; the ampersand marks a mnemonic in the
        // text, while the accessible name has none.
        const QString yes = "bt_sim:&Sim:Sim", no = "bt_nao:&Nao:Nao",
                      cancel = "bt_cancelar:Cancelar:Cancelar", ok = "bt_ok:OK:OK";
        QTest::newRow("yes of yes/no") << int(Dialogs::Buttons::YesNo) << "bt_sim"
                                       << int(Dialogs::Answer::Yes) << QStringList{no, yes};
        QTest::newRow("no of yes/no") << int(Dialogs::Buttons::YesNo) << "bt_nao"
                                      << int(Dialogs::Answer::No) << QStringList{no, yes};
        QTest::newRow("cancel of yes/cancel")
            << int(Dialogs::Buttons::YesCancel) << "bt_cancelar" << int(Dialogs::Answer::Cancel)
            << QStringList{cancel, yes};
        QTest::newRow("ok of ok/cancel") << int(Dialogs::Buttons::OkCancel) << "bt_ok"
                                         << int(Dialogs::Answer::Ok) << QStringList{cancel, ok};
    }
    void questions()
    {
        QFETCH(int, buttons);
        QFETCH(QString, press);
        QFETCH(int, answer);
        QFETCH(QStringList, shown);
        // Starts at Cancel, so a row passes only if ask returns the pressed answer.
        Dialogs::Answer given = Dialogs::Answer::Cancel;
        const Seen seen = answerWith(press, [&] {
            given = Dialogs::current().ask("Pergunta ?", Dialogs::Buttons(buttons));
        });
        QCOMPARE(seen.box, "dlg_pergunta");
        QCOMPARE(seen.buttons, shown);
        QCOMPARE(int(given), answer);
    }

    // Enter presses the default button: the one asked for, else the box's own choice.
    void enterPressesTheDefaultAnswer_data()
    {
        QTest::addColumn<int>("defaultAnswer"); // -1: none asked for
        QTest::addColumn<int>("answer");
        QTest::newRow("no asked for") << int(Dialogs::Answer::No) << int(Dialogs::Answer::No);
        QTest::newRow("yes asked for") << int(Dialogs::Answer::Yes) << int(Dialogs::Answer::Yes);
        // With no default asked for, Enter gives Yes, the box's own choice for a yes/no question.
        QTest::newRow("none asked for") << -1 << int(Dialogs::Answer::Yes);
    }
    void enterPressesTheDefaultAnswer()
    {
        QFETCH(int, defaultAnswer);
        QFETCH(int, answer);
        QTimer::singleShot(0, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Return goes to the box itself, which presses its default button.
            QTest::keyClick(box, Qt::Key_Return);
        });
        const Dialogs::Answer given = Dialogs::current().ask(
            "Pergunta ?", Dialogs::Buttons::YesNo, true,
            defaultAnswer < 0 ? std::nullopt
                              : std::optional<Dialogs::Answer>(Dialogs::Answer(defaultAnswer)));
        QCOMPARE(int(given), answer);
    }

    // A short text under a long title: the box is wide enough for the whole title, so that
    // no window manager cuts it.
    void titleIsNotCut_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("program") << "Tolvana";
        QTest::newRow("program and version") << "Tolvana 1.12.105.2234";
        QTest::newRow("long") << "Tolvana 1.12.105.2234 - Clinica de Olhos Sao Lucas - Recepcao";
    }
    void titleIsNotCut()
    {
        QFETCH(QString, title);
        QWidget window;
        window.setWindowTitle(title);
        // The box takes its title from this window; the parent is cleared afterwards so later
        // tests keep no pointer to a window on this stack.
        Dialogs::setParentWindow(&window);
        int width = 0, titleWidth = 0;
        QString shownTitle;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Read inside the timer while the box is on screen, then the box is accepted.
            width = box->width();
            shownTitle = box->windowTitle();
            // The title's width in the box's own font, the basis for the margin checked below.
            titleWidth = box->fontMetrics().horizontalAdvance(shownTitle);
            box->accept();
        });
        Dialogs::current().inform("Email invalido");
        Dialogs::setParentWindow(nullptr);
        QCOMPARE(shownTitle, title);
        // The title bar also holds the window's icon and its buttons.
        QVERIFY2(width >= titleWidth + 100, qPrintable(QString::number(width)));
    }

    void unsavedChangesQuestion_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("choice");
        QTest::newRow("Salvar") << "bt_salvar" << int(Dialogs::SaveChoice::Save);
        QTest::newRow("Descartar") << "bt_descartar" << int(Dialogs::SaveChoice::Discard);
        QTest::newRow("Cancelar") << "bt_cancelar" << int(Dialogs::SaveChoice::Cancel);
    }
    void unsavedChangesQuestion()
    {
        QFETCH(QString, press);
        QFETCH(int, choice);
        Dialogs::SaveChoice given = Dialogs::SaveChoice::Cancel;
        const Seen seen =
            answerWith(press, [&] { given = Dialogs::current().askToSave("Gravar ?"); });
        QCOMPARE(seen.box, "dlg_gravar");
        // Three choices, sorted by object name; only Save and Discard carry mnemonics.
        QCOMPARE(seen.buttons,
                 QStringList({"bt_cancelar:Cancelar:Cancelar", "bt_descartar:&Descartar:Descartar",
                              "bt_salvar:&Salvar:Salvar"}));
        QCOMPARE(int(given), choice);
    }

    // A line of text or an item of a list: what was typed or chosen on OK, none on Cancelar.
    void textAndChoice_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("chosen");
        QTest::newRow("OK") << "bt_ok" << "paciente viajou" << 1;
        QTest::newRow("Cancelar") << "bt_cancelar" << QString() << -1;
    }
    void textAndChoice()
    {
        QFETCH(QString, press);
        QFETCH(QString, typed);
        QFETCH(int, chosen);
        // Schedules the answer before each blocking call. box and fill are copied because the
        // timer fires after answer has returned; press is read by reference from the test, which
        // is still running.
        const auto answer = [&](const char *box, const std::function<void(QWidget *)> &fill) {
            QTimer::singleShot(0, [&, box, fill] {
                QWidget *dialog = QApplication::activeModalWidget();
                QVERIFY(dialog);
                QCOMPARE(dialog->objectName(), QLatin1String(box));
                fill(dialog);
                QTest::mouseClick(dialog->findChild<QAbstractButton *>(press), Qt::LeftButton);
            });
        };
        answer("dlg_texto", [](QWidget *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>("ed_texto");
            QCOMPARE(edit->accessibleName(), QStringLiteral("Motivo:"));
            // The edit carries the prompt as its accessible name and the length passed to askText
            // as its limit.
            QCOMPARE(edit->maxLength(), 20);
            QTest::keyClicks(edit, "paciente viajou");
        });
        // On OK the typed text comes back; on Cancel nullopt, which the null typed column stands
        // for.
        const std::optional<QString> text = Dialogs::current().askText("Motivo:", QString(), 20);
        QCOMPARE(text.value_or(QString()), typed);
        QCOMPARE(text.has_value(), !typed.isNull());
        answer("dlg_escolha", [](QWidget *dialog) {
            // Row 1 picks the second item; on Cancel nothing is returned.
            dialog->findChild<QListWidget *>("lst_escolha")->setCurrentRow(1);
        });
        const std::optional<int> item = Dialogs::current().choose("Escolha:", {"A", "B"});
        QCOMPARE(item.value_or(-1), chosen);
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
