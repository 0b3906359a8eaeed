#include "connectiontrial.h"
#include "databaseerror.h"
#include "dblookupcombobox.h"
#include "scripteddialogs.h"
#include "settingswindow.h"
#include "settingswriter.h"
#include "testdatabase.h"
#include "workstation.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The settings window of a first start, driven as a person would, on the test server.
class TestSettingsWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScriptedDialogs> dialogs;

    static void type(QWidget *window, const char *name, const QString &text)
    {
        auto *edit = window->findChild<QLineEdit *>(QLatin1String(name));
        QVERIFY2(edit, name);
        QVERIFY2(!edit->accessibleName().isEmpty(), name);
        edit->selectAll();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

private slots:
    void initTestCase()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral("insert into c_prof (id_prof, nome_prof, senha_prof, "
                                         "status_prof, tipo_prof) values "
                                         "(1, 'Ana Medica', 'Abc123', '1', '1')"));
    }

    void connectsSavesOrTellsWhy_data()
    {
        const Settings server = TestDatabase::settings();
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");

        QTest::newRow("right settings") << server.host << server.port << server.password << "";
        QTest::newRow("host list, first one down")
            << QStringLiteral("127.0.0.2, ") + server.host << server.port << server.password << "";
        QTest::newRow("wrong password")
            << server.host << server.port << server.password + QStringLiteral("x")
            << QStringLiteral("O servidor %1 recusou a senha do usuario dunel. Confira a senha.")
                   .arg(server.host);
        QTest::newRow("unreachable host")
            << QStringLiteral("127.0.0.1") << 1 << server.password
            << QStringLiteral("O servidor 127.0.0.1 na porta 1 nao responde: confira o nome do "
                              "servidor, a porta e a rede.");
    }

    void connectsSavesOrTellsWhy()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, password);
        QFETCH(QString, message);
        const Settings server = TestDatabase::settings();
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral(".config/tolvana/tolvana.conf"));

        SettingsWindow window(path, Settings());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), QStringLiteral("dlg_configuracao"));
        for (QWidget *control : window.findChildren<QWidget *>())
            if (!control->inherits("QLayout") && control->parent() == &window)
                QVERIFY2(!control->objectName().isEmpty() && !control->accessibleName().isEmpty(),
                         control->metaObject()->className());
        type(&window, "ed_servidor", host);
        type(&window, "ed_porta", QString::number(port));
        type(&window, "ed_senha", password);
        type(&window, "ed_tempo_limite", QStringLiteral("20"));
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("bt_conectar")),
                          Qt::LeftButton);

        if (!message.isEmpty()) {
            QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lb_mensagem"))->text(), message);
            QCOMPARE(window.result(), int(QDialog::Rejected));
            QVERIFY(!QFile::exists(path));
            return;
        }
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser);
        const Settings saved = Settings::loadFrom(path);
        QCOMPARE(saved.host, host);
        QCOMPARE(saved.port, server.port);
        QCOMPARE(saved.password, server.password);
        QCOMPARE(saved.timeoutSeconds, 20);
        QCOMPARE(window.settings().host, host);

        // The program goes on to the login with the connection the window made.
        std::unique_ptr<Tdm> dm = window.takeDataModule();
        QVERIFY(dm);
        Trvs rvs;
        std::unique_ptr<Tf_prin_tolvana> main;
        QVERIFY(showMainWindow(main, *dm, &rvs));
        QCOMPARE(main->frontPanel()->objectName(), QStringLiteral("pn_login"));
        QCOMPARE(main->findChild<DbLookupComboBox *>(QStringLiteral("dbl_prof_log"))->count(), 1);
        QVERIFY(main->findChild<QAction *>(QStringLiteral("Servidor1")));
    }

    void otherSettingsStay_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray ours = "host=srv\nport=3307\npassword= a=b;\"c\\ \ntimeout=0\n";
        QTest::newRow("no file") << QByteArray() << "[database]\n" + ours;
        QTest::newRow("keeps other sections and comments")
            << QByteArray("# nota\n[database]\nhost=velho\n# password=antiga\npassword=x\n"
                          "[printers]\na4=HP\n")
            << "# nota\n[database]\n" + ours + "# password=antiga\n[printers]\na4=HP\n";
        QTest::newRow("database section later")
            << QByteArray("[update]\nserver=atualiza\n[database]\nport=1\n")
            << "[update]\nserver=atualiza\n[database]\n" + ours;
    }

    void otherSettingsStay()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QCOMPARE(SettingsWriter::withDatabase(before, {"srv", 3307, " a=b;\"c\\ ", 0}), after);
    }

    void failureInWords_data()
    {
        QTest::addColumn<unsigned>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("no database") << 1049u
                                     << "O servidor srv nao tem o banco de dados tolvana_qerm. "
                                        "Confira o servidor ou crie o banco.";
        QTest::newRow("no access to it")
            << 1044u
            << "O usuario dunel nao tem acesso ao banco de dados tolvana_qerm no "
               "servidor srv.";
        QTest::newRow("unknown host")
            << 2005u
            << "O servidor srv na porta 3306 nao responde: confira o nome do servidor, a "
               "porta e a rede.";
        QTest::newRow("anything else")
            << 1129u << "Nao foi possivel conectar ao servidor srv: bloqueado";
    }

    void failureInWords()
    {
        QFETCH(unsigned, code);
        QFETCH(QString, text);
        const DatabaseError error(QStringLiteral("EDatabaseError"), QStringLiteral("my_tolvana"),
                                  QStringLiteral("bloqueado"), code);
        QCOMPARE(ConnectionTrial::describe(error, QStringLiteral("srv"), 3306), text);
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
