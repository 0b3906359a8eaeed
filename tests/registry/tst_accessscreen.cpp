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
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// Who may log in, managed from the program: the password rules, activating a new
// professional, a change made elsewhere in between, and the menu entry's profile.
class TestAccessScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Trvs> rvs;
    std::unique_ptr<Tf_prin_tolvana> window;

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
        auto *list = window->findChild<QListWidget *>("lst_prof_acesso");
        const auto found = list->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.first());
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
            "(3, 'Nina Nova', NULL, '0', '1');"));
        dialogs = std::make_unique<ScriptedDialogs>();
        dm = TestDatabase::makeDm();
        rvs = std::make_unique<Trvs>();
        openWindow();
    }

    void cleanup()
    {
        window.reset();
        rvs.reset();
        dm.reset();
        dialogs.reset();
    }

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
        auto *list = window->findChild<QListWidget *>("lst_prof_acesso");
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Bia Recepcao"));
        QVERIFY(window->findChild<QCheckBox *>("ck_ativo_acesso")->isChecked());
        window->findChild<QCheckBox *>("ck_ativo_acesso")->setChecked(false);
        save();
        QCOMPARE(loginColumns(2), QStringLiteral("0|2|REC"));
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
