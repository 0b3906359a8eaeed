#include "clientdataset.h"
#include "controlfile.h"
#include "mainwindow.h"
#include "publication.h"
#include "rvs.h"
#include "scripteddialogs.h"
#include "signature.h"
#include "testdatabase.h"
#include "webserver.h"
#include "webupdate.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The update step of the main window's first show: whatever the update server does, the
// window ends on the login screen with its list open, unless the user agreed to close it.
class TestUpdateAtStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestDatabase::reset(); }
    void showTimeStepsGoOnToTheLogin_data();
    void showTimeStepsGoOnToTheLogin();
};

void TestUpdateAtStart::showTimeStepsGoOnToTheLogin_data()
{
    QTest::addColumn<QString>("publication");
    QTest::addColumn<QList<Dialogs::Answer>>("answers");
    QTest::addColumn<QStringList>("shown"); // start of each box's text
    QTest::addColumn<bool>("quits");
    const QString question = QStringLiteral("Shutdown application to update executable files ?");
    QTest::newRow("server unreachable")
        << "none" << QList<Dialogs::Answer>() << QStringList{""} << false;
    QTest::newRow("server never answers")
        << "silent" << QList<Dialogs::Answer>()
        << QStringList{QStringLiteral("O servidor de atualizacao nao respondeu em 1 segundo.")}
        << false;
    QTest::newRow("same version") << "20.12.21.1" << QList<Dialogs::Answer>() << QStringList()
                                  << false;
    QTest::newRow("newer version, answer no")
        << "20.12.21.2" << QList<Dialogs::Answer>{Dialogs::Answer::No} << QStringList{question}
        << false;
    QTest::newRow("newer version, tampered file")
        << "tampered" << QList<Dialogs::Answer>{Dialogs::Answer::Yes}
        << QStringList{QStringLiteral("Atualizacao recusada: o conteudo do arquivo tolvana")}
        << false;
    QTest::newRow("newer version, answer yes")
        << "20.12.21.2" << QList<Dialogs::Answer>{Dialogs::Answer::Yes} << QStringList{question}
        << true;
}

void TestUpdateAtStart::showTimeStepsGoOnToTheLogin()
{
    QFETCH(QString, publication);
    QFETCH(QList<Dialogs::Answer>, answers);
    QFETCH(QStringList, shown);
    QFETCH(bool, quits);

    QTemporaryDir dir;
    const QString release = dir.filePath(QStringLiteral("versao"));
    QDir().mkpath(release);
    QFile program(release + QStringLiteral("/tolvana"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();

    const Signature::KeyPair keys = Signature::generate();
    WebServer server;
    QString address = server.address();
    if (publication == u"silent") {
        server.stalls.insert(QStringLiteral("/administracao/tolvana/Tolvana.INF"),
                             WebServer::Stall::Silent);
    } else if (publication == u"none") {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        address = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    } else {
        const ControlFile control = Publication::describe(
            release, publication == u"tampered" ? QStringLiteral("20.12.21.2") : publication);
        server.files.insert(QStringLiteral("/administracao/tolvana/Tolvana.INF"),
                            control.signedText(keys.secretKey));
        server.files.insert(QStringLiteral("/administracao/tolvana/tolvana"),
                            publication == u"tampered" ? "#!/bin/sx\n" : "#!/bin/sh\n");
    }

    UpdatePlaces places;
    places.programFolder = dir.filePath(QStringLiteral("programa"));
    places.programPath = places.programFolder + QStringLiteral("/tolvana");
    QDir().mkpath(places.programFolder);
    places.updaterPath = QStringLiteral("true"); // the updater's work is tested on its own
    places.installedVersion = QStringLiteral("20.12.21.1");
    auto update = std::make_unique<WebUpdate>(
        address, QString::fromLatin1(keys.publicKey.toBase64()), places);
    update->setOfflineReport([] { return false; });
    UpdateLimits limits;
    limits.controlFileMs = 1000;
    update->setLimits(limits);

    ScriptedDialogs dialogs;
    dialogs.answers = answers;
    auto dm = TestDatabase::makeDm();
    Trvs rvs;
    Tf_prin_tolvana window;
    window.setUpdateCheck(std::move(update));
    window.attach(*dm, &rvs);
    window.show();

    QCOMPARE(dialogs.shown.size(), shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
        QVERIFY2(dialogs.shown[i].text.startsWith(shown[i]), qPrintable(dialogs.shown[i].text));
    QCOMPARE(window.quitRequested(), quits);
    QCOMPARE(window.frontPanel(), window.panel(QStringLiteral("pn_login")));
    QVERIFY(dm->cds_log->isActive());
}

QTEST_MAIN(TestUpdateAtStart)
#include "tst_updateatstart.moc"
