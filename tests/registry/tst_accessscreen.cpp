#include "accessrule.h"
#include "accessscreen.h"
#include "dblookupcombobox.h"
#include "mainwindow.h"
#include "passwordrule.h"
#include "rvs.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "workstation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <thread>

Q_DECLARE_METATYPE(AccessChange)
Q_DECLARE_METATYPE(Dialogs::Answer)

// Who may log in, managed from the program: the password rules, activating a new
// professional, a change made elsewhere in between, the menu entry's profile, and the
// rules that keep the clinic able to log in with the full menu.
class TestAccessScreen : public WorkstationTest
{
    Q_OBJECT

    void openWindow() { QVERIFY(showMainWindow(window, *dm, rvs.get())); }
    void login(const QString &name, const QString &password)
    {
        logIn(window.get(), name, password);
    }

    // Logs in with the full profile and opens the access screen on `name`.
    void openAccessOn(const QString &name)
    {
        login(QStringLiteral("Ana Medica"), QStringLiteral("Abc123"));
        window->findChild<QAction *>("Acesso1")->trigger();
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_acesso"));
        choose(name);
    }

    // Moves the list to `name`, as a click on that row does.
    void choose(const QString &name)
    {
        auto *list = window->findChild<QTreeWidget *>("lst_prof_acesso");
        const auto found = list->findItems(name, Qt::MatchExactly, 0);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.first());
    }

    QString chosenName() const
    {
        const QTreeWidgetItem *item =
            window->findChild<QTreeWidget *>("lst_prof_acesso")->currentItem();
        return item ? item->text(0) : QString();
    }

    void typePasswords(const QString &first, const QString &second)
    {
        for (const auto &[name, text] :
             {std::pair{"ed_senha_acesso", first}, std::pair{"ed_senha2_acesso", second}}) {
            auto *edit = window->findChild<QLineEdit *>(QLatin1String(name));
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            edit->clear();
            QTest::keyClicks(edit, text);
        }
    }

    void save()
    {
        QTest::mouseClick(window->findChild<QPushButton *>("bt_salvar_acesso"), Qt::LeftButton);
    }

    static QString loginColumns(int id)
    {
        return TestDatabase::scalar(
            QStringLiteral("select concat_ws('|', status_prof, tipo_prof, "
                           "ifnull(senha_prof, 'NULL')) from c_prof where id_prof = %1")
                .arg(id));
    }

private slots:
    void init()
    {
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "insert into c_prof (id_prof, nome_prof, senha_prof, status_prof, tipo_prof) values "
            "(1, 'Ana Medica', 'Abc123', '1', '1'),"
            "(2, 'Bia Recepcao', 'rec', '1', '2'),"
            "(3, 'Nina Nova', NULL, '0', '1'),"
            "(4, 'Carla Cirurgia', 'C1', '1', '1');"));
        QVERIFY(startWorkstation());
    }

    void cleanup() { stopWorkstation(); }

    void passwordRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<int>("check");
        const QString ten = QStringLiteral("1234567890");
        const QString tenWide = QString::fromUtf8("\xF0\x9F\x91\x81").repeated(10); // 20 UTF-16
        QTest::newRow("both empty keep it") << ""
                                            << "" << int(PasswordCheck::Unchanged);
        QTest::newRow("one character") << "x"
                                       << "x" << int(PasswordCheck::Ok);
        QTest::newRow("ten characters") << ten << ten << int(PasswordCheck::Ok);
        QTest::newRow("ten wide characters") << tenWide << tenWide << int(PasswordCheck::Ok);
        QTest::newRow("eleven characters") << ten + "1" << ten + "1" << int(PasswordCheck::TooLong);
        QTest::newRow("eleven wide characters")
            << tenWide + "a" << tenWide + "a" << int(PasswordCheck::TooLong);
        QTest::newRow("case differs") << "Abc"
                                      << "abc" << int(PasswordCheck::Mismatch);
        QTest::newRow("second empty") << "abc"
                                      << "" << int(PasswordCheck::Mismatch);
        QTest::newRow("first empty") << ""
                                     << "abc" << int(PasswordCheck::Mismatch);
        QTest::newRow("mismatch before length")
            << ten + "1" << ten + "2" << int(PasswordCheck::Mismatch);
        QTest::newRow("blanks only") << "   "
                                     << "   " << int(PasswordCheck::Blank);
        QTest::newRow("a blank and a tab") << " \t"
                                           << " \t" << int(PasswordCheck::Blank);
        QTest::newRow("blanks around letters") << " a "
                                               << " a " << int(PasswordCheck::Ok);
        QTest::newRow("eleven blanks")
            << QString(11, ' ') << QString(11, ' ') << int(PasswordCheck::Blank);
    }
    void passwordRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, repeated);
        QFETCH(int, check);
        const PasswordCheck result = checkPassword(typed, repeated);
        QCOMPARE(int(result), check);
        const QString message = passwordMessage(result);
        QCOMPARE(message.isEmpty(),
                 result == PasswordCheck::Ok || result == PasswordCheck::Unchanged);
        for (const QChar c : message)
            QVERIFY2(c.unicode() < 128, qPrintable(message));
    }

    // The guard matches the stored row byte for byte: case, trailing blanks and NULL
    // against empty all count as a change made elsewhere.
    void updateOnlyMatchesTheRowAsLoaded_data()
    {
        QTest::addColumn<QVariant>("loadedPassword");
        QTest::addColumn<QVariant>("newPassword");
        QTest::addColumn<int>("matched");
        QTest::addColumn<QString>("stored");
        QTest::newRow("as loaded, new password")
            << QVariant("rec") << QVariant("n'w\\") << 1 << "0|1|n'w\\";
        QTest::newRow("as loaded, password kept")
            << QVariant("rec") << QVariant() << 1 << "0|1|rec";
        QTest::newRow("case differs") << QVariant("REC") << QVariant("x") << 0 << "1|2|rec";
        QTest::newRow("trailing blank") << QVariant("rec ") << QVariant("x") << 0 << "1|2|rec";
        QTest::newRow("NULL was loaded") << QVariant() << QVariant("x") << 0 << "1|2|rec";
    }
    void updateOnlyMatchesTheRowAsLoaded()
    {
        QFETCH(QVariant, loadedPassword);
        QFETCH(QVariant, newPassword);
        QFETCH(int, matched);
        QFETCH(QString, stored);
        auto connection = TestDatabase::connect();
        const AccessValues loaded{QStringLiteral("1"), QStringLiteral("2"), loadedPassword};
        const AccessValues wanted{QStringLiteral("0"), QStringLiteral("1"), newPassword};
        QCOMPARE(int(connection->execute(AccessUpdate::statement(*connection, 2, loaded, wanted))),
                 matched);
        QCOMPARE(loginColumns(2), stored);
        QCOMPARE(loginColumns(1), QStringLiteral("1|1|Abc123"));
    }

    void newProfessionalIsActivatedAndLogsIn()
    {
        QVERIFY(window->findChild<DbLookupComboBox *>("dbl_prof_log")
                    ->findText(QStringLiteral("Nina Nova")) < 0);
        openAccessOn(QStringLiteral("Nina Nova"));
        auto *active = window->findChild<QCheckBox *>("ck_ativo_acesso");
        QVERIFY(!active->isChecked());
        active->setChecked(true);
        auto *profile = window->findChild<QComboBox *>("cb_perfil_acesso");
        profile->setCurrentIndex(profile->findData(QStringLiteral("2")));
        // Quote and backslash reach the column as typed.
        const QString password = QStringLiteral("n'i\\na");
        typePasswords(password, password);
        save();
        QCOMPARE(loginColumns(3), QStringLiteral("1|2|") + password);
        QVERIFY(window->findChild<QLineEdit *>("ed_senha_acesso")->text().isEmpty());

        // Saving again with empty password boxes keeps the password.
        save();
        QCOMPARE(loginColumns(3), QStringLiteral("1|2|") + password);

        // The program started again offers her at login.
        window.reset();
        dm = TestDatabase::makeDm();
        openWindow();
        login(QStringLiteral("Nina Nova"), password);
        QCOMPARE(window->frontPanel()->objectName(), QStringLiteral("pn_atendimento"));
        QVERIFY(window->findChild<QAction *>("Atendimento1")->isVisible());
        QVERIFY(!window->findChild<QAction *>("Acesso1")->isEnabled());
    }

    // The server compares blanks equal to an empty text: such a password would not be one.
    void aPasswordOfBlanksIsRefused()
    {
        openAccessOn(QStringLiteral("Bia Recepcao"));
        window->findChild<QCheckBox *>("ck_ativo_acesso")->setChecked(false);
        typePasswords(QStringLiteral("   "), QStringLiteral("   "));
        dialogs->clear();
        save();
        QCOMPARE(dialogs->texts(),
                 QStringList{"A senha nao pode ser feita so de espacos em branco. Digite uma "
                             "senha com letras ou numeros."});
        QCOMPARE(loginColumns(2), QStringLiteral("1|2|rec")); // nothing of the change written
    }

    // The connection drops in the middle of the save: one error box that never shows the
    // password, the typed passwords kept, and saving again stores them.
    void aLostConnectionKeepsWhatWasTyped()
    {
        openAccessOn(QStringLiteral("Bia Recepcao"));
        TestDatabase::run(QStringLiteral(
            "create trigger cai before update on c_prof for each row begin "
            "if new.senha_prof = 'Segredo9' then kill connection connection_id(); end if; end"));
        typePasswords(QStringLiteral("Segredo9"), QStringLiteral("Segredo9"));
        dialogs->clear();
        save();
        TestDatabase::run(QStringLiteral("drop trigger cai"));
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].kind, ScriptedDialogs::Shown::Error);
        QVERIFY2(dialogs->shown[0].text.contains(QStringLiteral("perdida")),
                 qPrintable(dialogs->shown[0].text));
        QVERIFY(!dialogs->shown[0].text.contains(QStringLiteral("Segredo9")));
        QCOMPARE(loginColumns(2), QStringLiteral("1|2|rec"));
        QCOMPARE(window->findChild<QLineEdit *>("ed_senha_acesso")->text(), "Segredo9");
        QCOMPARE(window->findChild<QLineEdit *>("ed_senha2_acesso")->text(), "Segredo9");

        save();
        QCOMPARE(loginColumns(2), QStringLiteral("1|2|Segredo9"));
    }

    void changeMadeElsewhereIsRefused()
    {
        openAccessOn(QStringLiteral("Bia Recepcao"));
        auto other = TestDatabase::connect();
        other->execute(QStringLiteral("update c_prof set senha_prof = 'REC' where id_prof = 2"));
        window->findChild<QCheckBox *>("ck_ativo_acesso")->setChecked(false);
        dialogs->clear();
        save();
        QCOMPARE(loginColumns(2), QStringLiteral("1|2|REC"));
        QCOMPARE(dialogs->shown.size(), 1);
        QVERIFY2(dialogs->shown.first().text.contains(QStringLiteral("alterado em outra estacao")),
                 qPrintable(dialogs->shown.first().text));
        // The list shows the row as it is now, still on the same professional; saving from
        // there is accepted.
        QCOMPARE(chosenName(), QStringLiteral("Bia Recepcao"));
        QVERIFY(window->findChild<QCheckBox *>("ck_ativo_acesso")->isChecked());
        window->findChild<QCheckBox *>("ck_ativo_acesso")->setChecked(false);
        save();
        QCOMPARE(loginColumns(2), QStringLiteral("0|2|REC"));
    }

    void accessRules_data()
    {
        QTest::addColumn<AccessChange>("change");
        QTest::addColumn<int>("verdict");
        // self, was active, was full menu, has password, active, full menu, other full menus
        const auto row = [](const char *name, AccessChange change, AccessVerdict verdict) {
            QTest::newRow(name) << change << int(verdict);
        };
        row("activate with a password", {false, false, false, true, true, false, 1},
            AccessVerdict::Allowed);
        row("activate without a password", {false, false, true, false, true, true, 1},
            AccessVerdict::NoPassword);
        row("active kept without a password", {false, true, false, false, true, false, 1},
            AccessVerdict::NoPassword);
        row("deactivate one without a password", {false, true, false, false, false, false, 1},
            AccessVerdict::Allowed);
        row("no login self: deactivate", {true, true, true, true, false, true, 3},
            AccessVerdict::SelfDeactivation);
        row("no login self: demote", {true, true, true, true, true, false, 3},
            AccessVerdict::SelfDemotion);
        row("self: new password", {true, true, true, true, true, true, 0}, AccessVerdict::Allowed);
        row("last full menu: deactivate", {false, true, true, true, false, true, 0},
            AccessVerdict::LastDeactivation);
        row("last full menu: demote", {false, true, true, true, true, false, 0},
            AccessVerdict::LastDemotion);
        row("last full menu without password: deactivate",
            {false, true, true, false, false, false, 0}, AccessVerdict::LastDeactivation);
        row("another full menu remains", {false, true, true, true, false, false, 1},
            AccessVerdict::Allowed);
        row("inactive full menu demoted", {false, false, true, true, false, false, 0},
            AccessVerdict::Allowed);
        row("attendance-only deactivated", {false, true, false, true, false, false, 0},
            AccessVerdict::Allowed);
    }
    void accessRules()
    {
        QFETCH(AccessChange, change);
        QFETCH(int, verdict);
        const AccessVerdict decided = AccessRules::decide(change);
        QCOMPARE(int(decided), verdict);
        const QString message = AccessRules::message(decided, QStringLiteral("Ana"));
        QCOMPARE(message.isEmpty(), decided == AccessVerdict::Allowed);
        for (const QChar c : message)
            QVERIFY2(c.unicode() < 128, qPrintable(message));
    }

    // Logged in as Ana (full menu). Each save that would lock someone out, or the clinic
    // out of its full menu, is refused with its own message and writes nothing, even when
    // the list on the screen is older than what another workstation just did.
    void lockoutIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("elsewhere"); // run after the list is shown
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("stored");
        QTest::newRow("activate without a password") << "Nina Nova" << 3 << "" << true << "1"
                                                     << "Nina Nova nao tem senha"
                                                     << "0|1|NULL";
        QTest::newRow("activate with an empty password stored")
            << "Nina Nova" << 3 << "update c_prof set senha_prof = '' where id_prof = 3" << true
            << "2"
            << "Nina Nova nao tem senha"
            << "0|1|";
        QTest::newRow("own deactivation") << "Ana Medica" << 1 << "" << false << "1"
                                          << "desativar o seu proprio acesso"
                                          << "1|1|Abc123";
        QTest::newRow("own demotion") << "Ana Medica" << 1 << "" << true << "2"
                                      << "tirar o seu proprio perfil 1"
                                      << "1|1|Abc123";
        QTest::newRow("last full menu deactivated, list stale")
            << "Carla Cirurgia" << 4 << "update c_prof set tipo_prof = '2' where id_prof = 1"
            << false << "1"
            << "Carla Cirurgia e o ultimo profissional ativo com perfil 1"
            << "1|1|C1";
        QTest::newRow("last full menu demoted, list stale")
            << "Carla Cirurgia" << 4 << "update c_prof set status_prof = '0' where id_prof = 1"
            << true << "2"
            << "nao pode perder esse perfil"
            << "1|1|C1";
        QTest::newRow("the other full menu has no password, list stale")
            << "Carla Cirurgia" << 4 << "update c_prof set senha_prof = NULL where id_prof = 1"
            << false << "1"
            << "nao pode ser desativado"
            << "1|1|C1";
    }
    void lockoutIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        QFETCH(QString, elsewhere);
        QFETCH(bool, active);
        QFETCH(QString, profile);
        QFETCH(QString, told);
        QFETCH(QString, stored);
        openAccessOn(name);
        if (!elsewhere.isEmpty())
            TestDatabase::connect()->execute(elsewhere);
        window->findChild<QCheckBox *>("ck_ativo_acesso")->setChecked(active);
        auto *box = window->findChild<QComboBox *>("cb_perfil_acesso");
        box->setCurrentIndex(box->findData(profile));
        dialogs->clear();
        save();
        QCOMPARE(dialogs->shown.size(), 1);
        QVERIFY2(dialogs->shown[0].text.contains(told) &&
                     dialogs->shown[0].text.contains(QStringLiteral("Nada foi gravado")),
                 qPrintable(dialogs->shown[0].text));
        QCOMPARE(loginColumns(id), stored);
    }

    // With another full-menu login left, the same changes are saved.
    void changesThatLeaveAFullMenuLoginAreSaved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stored");
        QTest::newRow("deactivate another full menu") << "Carla Cirurgia" << 4 << false << "1"
                                                      << ""
                                                      << "0|1|C1";
        QTest::newRow("demote another full menu") << "Carla Cirurgia" << 4 << true << "2"
                                                  << ""
                                                  << "1|2|C1";
        QTest::newRow("activate with a typed password") << "Nina Nova" << 3 << true << "1"
                                                        << "n1"
                                                        << "1|1|n1";
        QTest::newRow("own new password") << "Ana Medica" << 1 << true << "1"
                                          << "Xyz9"
                                          << "1|1|Xyz9";
    }
    void changesThatLeaveAFullMenuLoginAreSaved()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        QFETCH(bool, active);
        QFETCH(QString, profile);
        QFETCH(QString, password);
        QFETCH(QString, stored);
        openAccessOn(name);
        window->findChild<QCheckBox *>("ck_ativo_acesso")->setChecked(active);
        auto *box = window->findChild<QComboBox *>("cb_perfil_acesso");
        box->setCurrentIndex(box->findData(profile));
        typePasswords(password, password);
        dialogs->clear();
        save();
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Acesso de %1 gravado.").arg(name)});
        QCOMPARE(loginColumns(id), stored);
    }

    // Two workstations each take away one of the last two full-menu logins at the same
    // moment: the second waits for the first and then finds no other, so one remains.
    void simultaneousDemotionsLeaveOneFullMenuLogin()
    {
        auto first = TestDatabase::connect();
        const AccessValues admin{QStringLiteral("1"), QStringLiteral("1"), QVariant()};
        const AccessValues demoted{QStringLiteral("1"), QStringLiteral("2"), QVariant()};
        AccessValues ana = admin;
        ana.password = QStringLiteral("Abc123");
        AccessValues carla = admin;
        carla.password = QStringLiteral("C1");
        quint64 secondMatched = 99;
        QString secondError;
        std::atomic<unsigned long> secondThread = 0;
        std::atomic<bool> secondDone = false;
        bool running = false;
        {
            Transaction transaction(*first);
            QCOMPARE(first->execute(AccessUpdate::statement(*first, 1, ana, demoted)), 1u);
            // Joined on leaving the block, whatever happens.
            std::jthread second([&] {
                try {
                    auto connection = TestDatabase::connect();
                    secondThread = connection->threadId();
                    secondMatched = connection->execute(
                        AccessUpdate::statement(*connection, 4, carla, demoted));
                } catch (const std::exception &error) {
                    secondError = QString::fromUtf8(error.what());
                }
                secondDone = true;
            });
            // The second workstation's statement is running: it waits for the first's
            // transaction, which holds the rows it reads.
            auto watcher = TestDatabase::connect();
            for (int i = 0; i < 1000 && !running && !secondDone; ++i) {
                if (secondThread != 0)
                    running =
                        watcher
                            ->select(QStringLiteral("select id from information_schema.processlist "
                                                    "where id = %1 and info like 'update c_prof%'")
                                         .arg(secondThread.load()))
                            ->rowCount() > 0;
                if (!running)
                    QTest::qWait(10);
            }
            transaction.commit();
        }
        QCOMPARE(secondError, QString());
        QCOMPARE(secondMatched, 0u);
        QVERIFY2(running, "the second statement waited for the first transaction");
        QCOMPARE(loginColumns(1), QStringLiteral("1|2|Abc123"));
        QCOMPARE(loginColumns(4), QStringLiteral("1|1|C1"));
    }

    void theListShowsWhoIsActiveAndWhoHasNoPassword()
    {
        openAccessOn(QStringLiteral("Nina Nova"));
        auto *list = window->findChild<QTreeWidget *>("lst_prof_acesso");
        const auto marks = [list](const QString &name) {
            const QTreeWidgetItem *item = list->findItems(name, Qt::MatchExactly, 0).value(0);
            return item ? QStringList{item->text(1), item->text(2), item->text(3)} : QStringList();
        };
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Situacao"));
        QCOMPARE(list->headerItem()->text(3), QStringLiteral("Senha"));
        QCOMPARE(marks("Ana Medica"), (QStringList{"Ativo", "1", "Cadastrada"}));
        QCOMPARE(marks("Bia Recepcao"), (QStringList{"Ativo", "2", "Cadastrada"}));
        QCOMPARE(marks("Nina Nova"), (QStringList{"Inativo", "1", "Sem senha"}));
        window->findChild<QCheckBox *>("ck_ativo_acesso")->setChecked(true);
        typePasswords(QStringLiteral("n1"), QStringLiteral("n1"));
        save();
        QCOMPARE(marks("Nina Nova"), (QStringList{"Ativo", "1", "Cadastrada"}));
    }

    void movingAwayFromUnsavedInputAsksFirst_data()
    {
        QTest::addColumn<QString>("typed"); // into the first password box
        QTest::addColumn<bool>("toggled");  // the active box changed
        QTest::addColumn<QList<Dialogs::Answer>>("answers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("shown"); // the professional shown afterwards
        using A = Dialogs::Answer;
        QTest::newRow("nothing typed moves") << "" << false << QList<A>{} << 0 << "Nina Nova";
        QTest::newRow("typed, yes moves and drops")
            << "x" << false << QList<A>{A::Yes} << 1 << "Nina Nova";
        QTest::newRow("typed, no stays") << "x" << false << QList<A>{A::No} << 1 << "Bia Recepcao";
        QTest::newRow("active box changed, no stays")
            << "" << true << QList<A>{A::No} << 1 << "Bia Recepcao";
    }
    void movingAwayFromUnsavedInputAsksFirst()
    {
        QFETCH(QString, typed);
        QFETCH(bool, toggled);
        QFETCH(QList<Dialogs::Answer>, answers);
        QFETCH(int, asked);
        QFETCH(QString, shown);
        openAccessOn(QStringLiteral("Bia Recepcao"));
        auto *active = window->findChild<QCheckBox *>("ck_ativo_acesso");
        auto *password = window->findChild<QLineEdit *>("ed_senha_acesso");
        QTest::keyClicks(password, typed);
        if (toggled)
            active->setChecked(false);
        dialogs->clear();
        dialogs->answers = answers;
        choose(QStringLiteral("Nina Nova"));
        QCOMPARE(int(dialogs->shown.size()), asked);
        if (asked) {
            QCOMPARE(dialogs->shown[0].buttons, Dialogs::Buttons::YesNo);
            QVERIFY2(dialogs->shown[0].text.contains(QStringLiteral("Bia Recepcao")),
                     qPrintable(dialogs->shown[0].text));
        }
        QCOMPARE(chosenName(), shown);
        const bool stayed = shown == QStringLiteral("Bia Recepcao");
        // Staying keeps what was typed; moving shows the new row as stored.
        QCOMPARE(password->text(), stayed ? typed : QString());
        QCOMPARE(active->isChecked(), stayed ? !toggled : false);
        QCOMPARE(loginColumns(2), QStringLiteral("1|2|rec"));
    }

    void entryFollowsTheProfile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("offered");
        QTest::newRow("profile 1") << "Ana Medica"
                                   << "Abc123" << true;
        QTest::newRow("profile 2") << "Bia Recepcao"
                                   << "rec" << false;
    }
    void entryFollowsTheProfile()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, offered);
        login(name, password);
        auto *menu = window->findChild<QMenu *>("Profissional1");
        auto *entry = window->findChild<QAction *>("Acesso1");
        QVERIFY(menu->actions().contains(entry));
        QCOMPARE(menu->menuAction()->isVisible(), offered);
        QCOMPARE(entry->isEnabled(), offered);
        QCOMPARE(entry->text(), QStringLiteral("Acesso"));
    }
};

QTEST_MAIN(TestAccessScreen)
#include "tst_accessscreen.moc"
