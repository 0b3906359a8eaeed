/*
 * Tests the web update of the program against a local WebServer. Most cases publish the release
 * folder as a signed control file plus its files, build a WebUpdate for a temporary program
 * folder, and script the dialog answers. They then check what was asked, which paths were fetched,
 * and that neither the program folder nor the temp staging folders changed unless the update was
 * accepted. init rebuilds the server, the old program and the new release before each case, and
 * records the baseline in m_before. Other cases drive the updater and publisher executables
 * through QProcess, or the InterruptedUpdate journal in-process.
 */
#include "controlfile.h"
#include "interruptedupdate.h"
#include "publication.h"
#include "scripteddialogs.h"
#include "signature.h"
#include "versionfloor.h"
#include "webserver.h"
#include "webupdate.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {

// Where publish() stores the signed control file; the program files go under the same
// /administracao/tolvana/ folder, and every case expects this exact path to be fetched first.
const QString controlPath = QStringLiteral("/administracao/tolvana/Tolvana.INF");
const QString installed = QStringLiteral("20.12.21.1");

// A missing file yields a marker text instead of an empty array, so comparing against an absent
// file fails with a readable value rather than matching empty content.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(ausente)");
}

// Parent folders are created first, and a failed or short write aborts the whole run, since every
// later comparison rests on these fixtures. executable only adds the owner's execute bit to the
// permissions the file already has.
void writeFile(const QString &path, const QByteArray &data, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// A stand-in for the program: records its start in started.txt and the signals it ignores in
// signals.txt, and confirms its start to the updater; or fails before it can.
QByteArray program(const QString &folder, const char *name, bool starts = true)
{
    // With starts false the script exits 1 at once, so it never appends to started.txt nor touches
    // the file named by TOLVANA_UPDATE_STARTED. Otherwise the name is appended, so two starts show
    // as two lines, and signals.txt is overwritten with the SigIgn line of the shell's own status.
    // The started file is only touched when that variable is set.
    return "#!/bin/sh\n" + QByteArray(starts ? "" : "exit 1\n") + "echo " + name + " >> '" +
           QFile::encodeName(folder) + "/started.txt'\n" + "grep SigIgn /proc/$$/status > '" +
           QFile::encodeName(folder) + "/signals.txt'\n" +
           "[ -n \"$TOLVANA_UPDATE_STARTED\" ] && : > \"$TOLVANA_UPDATE_STARTED\"\nexit 0\n";
}

// Looks for the temporary names anywhere under the folder, hidden files included; an empty list
// means no half-done swap or journal was left behind.
QStringList leftovers(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".tolvana-novo")) ||
            path.endsWith(QLatin1String(".tolvana-antigo")) ||
            path.endsWith(QLatin1String(".tolvana-atualizacao")))
            found.append(path);
    }
    return found;
}

// Only directories matching tolvana-atualizacao-* in the system temp folder; cases compare this
// list before and after to prove a refused or failed update removed its staging folder.
QStringList stagingFolders()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("tolvana-atualizacao-*")}, QDir::Dirs);
}

// Walks every top-level window for a button named bt_cancelar and returns the first one shown, or
// null. It is used both to press Cancel and to check that no progress dialog stays visible
// afterwards.
QPushButton *visibleCancelButton()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *button = window->findChild<QPushButton *>(QStringLiteral("bt_cancelar")))
            if (button->isVisible())
                return button;
    return nullptr;
}

// Time-outs short enough for a test; each case sets the one it is about.
UpdateLimits shortLimits(int idleMs, int deadlineMs)
{
    // idleMs bounds silence on a connection, while controlFileMs and fileBaseMs both get the
    // whole-request deadline. slowestBytesPerSecond is 1 << 30, about a gigabyte per second, so
    // for files of a few bytes any allowance scaled by size stays negligible beside deadlineMs.
    UpdateLimits limits;
    limits.idleMs = idleMs;
    limits.controlFileMs = deadlineMs;
    limits.fileBaseMs = deadlineMs;
    limits.slowestBytesPerSecond = 1 << 30;
    return limits;
}

} // namespace

// QTest runs each private slot as a case, and the ones with a _data partner once per data row;
// init runs before every one of those runs.
class TestWebUpdate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void noServerOrOfflineAsksNothing_data();
    void noServerOrOfflineAsksNothing();
    void unreachableServerShowsOneErrorThenNo();
    void announcedVersionDecides_data();
    void announcedVersionDecides();
    void newerVersionIsDownloadedAndAsked();
    void programFromThePackageIsOnlyTold();
    void refusedPublicationInstallsNothing_data();
    void refusedPublicationInstallsNothing();
    void textsOfThePublicationAreShown();
    void failedDownloadIsAnError();
    void yesReplacesTheFilesAndStartsTheNewVersion_data();
    void yesReplacesTheFilesAndStartsTheNewVersion();
    void updateStoppedMidwayIsUndone_data();
    void updateStoppedMidwayIsUndone();
    void publisherMakesKeysAndPublishesAFolder();
    void publisherTakesRelativeFolders_data();
    void publisherTakesRelativeFolders();
    void stalledServerIsLeftInTime_data();
    void stalledServerIsLeftInTime();
    void endlessControlFileIsCutAtItsLimit();
    void cancelLeavesTheServer_data();
    void cancelLeavesTheServer();
    void olderVersionAfterANewerOneIsRefused();
    void expiredPublicationIsRefusedUntilPublishedAgain();
    void updaterRestoresWhenTheNewVersionDoesNotStart();

private:
    // Publishes the release folder as version on the server, signed with the publisher's key.
    void publish(const QString &version, const QByteArray &secretKey = {},
                 const ControlFile &texts = {});
    // The workstation holds the publisher's public key unless told another key text.
    std::unique_ptr<WebUpdate> updateFor(const QString &server, qint64 waitPid = 0,
                                         std::optional<QString> key = std::nullopt);
    // The folders below all live in m_dir: the installed program, the release to publish, and the
    // user data folder handed to WebUpdate.
    QString program() const { return m_dir.filePath(QStringLiteral("programa")); }
    QString release() const { return m_dir.filePath(QStringLiteral("versao")); }
    QString userData() const { return m_dir.filePath(QStringLiteral("dados-do-usuario")); }
    QMap<QString, QByteArray> programFiles() const;

    // Recreated by init, so each case starts with no served files, stalls or recorded requests.
    std::unique_ptr<WebServer> m_server;
    // Generated once for the test object; publish signs with its secret key, and updateFor gives
    // the workstation its public key in base64.
    Signature::KeyPair m_keys = Signature::generate();
    // Holds every folder of the run and is removed with the test object.
    QTemporaryDir m_dir;
    // Program files as init left them, the baseline for "nothing was installed".
    QMap<QString, QByteArray> m_before;
};

void TestWebUpdate::init()
{
    m_server = std::make_unique<WebServer>();
    QDir(program()).removeRecursively();
    QDir(release()).removeRecursively();
    QDir(userData()).removeRecursively();
    // The leading :: reaches the script builder in the anonymous namespace, which the member
    // program() would otherwise hide.
    writeFile(program() + QStringLiteral("/tolvana"), ::program(program(), "antiga"), true);
    writeFile(program() + QStringLiteral("/lib/dados.txt"), "dados antigos\n");
    writeFile(release() + QStringLiteral("/tolvana"), ::program(program(), "nova"), true);
    writeFile(release() + QStringLiteral("/lib/dados.txt"), "dados novos\n");
    writeFile(release() + QStringLiteral("/lib/novo.txt"), "so na nova\n");
    m_before = programFiles();
}

QMap<QString, QByteArray> TestWebUpdate::programFiles() const
{
    QMap<QString, QByteArray> files;
    QDirIterator it(program(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // What the stand-ins record, and the version floor kept beside the program.
        if (!path.endsWith(QLatin1String("started.txt")) &&
            !path.endsWith(QLatin1String("signals.txt")) &&
            !path.endsWith(QLatin1String(VersionFloor::fileName)))
            files.insert(QDir(program()).relativeFilePath(path), contents(path));
    }
    return files;
}

// Describes the release folder as the given version and copies only the texts and flags the case
// set. Date, time and expiry come from texts only when an expiry is given; otherwise describe's
// own values stay. The server's files are replaced as a whole, then the signed control file and
// each listed file are served.
void TestWebUpdate::publish(const QString &version, const QByteArray &secretKey,
                            const ControlFile &texts)
{
    ControlFile control = Publication::describe(release(), version);
    control.whatsNew = texts.whatsNew;
    control.licence = texts.licence;
    control.silentRestart = texts.silentRestart;
    if (texts.expires.isValid()) {
        control.expires = texts.expires;
        control.date = texts.date;
        control.time = texts.time;
    }
    m_server->files.clear();
    m_server->files.insert(controlPath,
                           control.signedText(secretKey.isEmpty() ? m_keys.secretKey : secretKey));
    for (const UpdateFile &file : control.files)
        m_server->files.insert(QStringLiteral("/administracao/tolvana/") + file.path,
                               contents(release() + QLatin1Char('/') + file.path));
}

// waitPid 0 names no running process to wait for. Without key, the base64 of m_keys.publicKey is
// used, and the "no key" row passes an empty string. The offline report is fixed to false, so a
// case only sees offline when it says so.
std::unique_ptr<WebUpdate> TestWebUpdate::updateFor(const QString &server, qint64 waitPid,
                                                    std::optional<QString> key)
{
    UpdatePlaces places;
    places.programFolder = program();
    places.programPath = program() + QStringLiteral("/tolvana");
    places.updaterPath = QStringLiteral(TOLVANA_UPDATER);
    places.waitPid = waitPid;
    places.installedVersion = installed;
    places.dataFolder = userData();
    auto update = std::make_unique<WebUpdate>(
        server, key.value_or(QString::fromLatin1(m_keys.publicKey.toBase64())), places);
    update->setOfflineReport([] { return false; });
    return update;
}

// Each row is one reason to skip the check: no server in the settings, or the system reporting no
// network.
void TestWebUpdate::noServerOrOfflineAsksNothing_data()
{
    QTest::addColumn<bool>("serverSet");
    QTest::addColumn<bool>("offline");
    QTest::newRow("no server in the settings") << false << false;
    QTest::newRow("system reports no network") << true << true;
}

// A newer version is published, yet either reason must end the check before any request: no dialog
// and no path recorded by the server.
void TestWebUpdate::noServerOrOfflineAsksNothing()
{
    QFETCH(bool, serverSet);
    QFETCH(bool, offline);
    publish(QStringLiteral("20.12.21.2"));
    ScriptedDialogs dialogs;
    const auto update = updateFor(serverSet ? m_server->address() : QString());
    // Replaces the false report that updateFor installed.
    update->setOfflineReport([offline] { return offline; });
    QVERIFY(!update->isNewerVersionAvailable(false));
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(m_server->paths.isEmpty());
}

// Listening on port 0 picks a free local port; reading it and closing the socket leaves an address
// that refuses connections. The check must then answer no after exactly one error naming the
// refusal.
void TestWebUpdate::unreachableServerShowsOneErrorThenNo()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();

    ScriptedDialogs dialogs;
    QVERIFY(!updateFor(address)->isNewerVersionAvailable(false));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].kind, ScriptedDialogs::Shown::Error);
    QVERIFY2(dialogs.shown[0].text.contains(QStringLiteral("refused"), Qt::CaseInsensitive),
             qPrintable(dialogs.shown[0].text));
}

void TestWebUpdate::announcedVersionDecides_data()
{
    QTest::addColumn<QString>("announced");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("newer");
    QTest::newRow("same version") << installed << "" << false;
    QTest::newRow("older version") << "20.12.21.0"
                                   << "" << false;
    QTest::newRow("newer build") << "20.12.21.2"
                                 << "" << true;
    QTest::newRow("newer, compared as numbers") << "20.12.21.10"
                                                << "" << true;
    QTest::newRow("server written as a web address") << "20.12.21.2"
                                                     << "http://" << true;
}

// The check alone fetches only the control file, once, with the TWebUpdate user agent, and shows
// nothing whatever the version comparison decides.
void TestWebUpdate::announcedVersionDecides()
{
    QFETCH(QString, announced);
    QFETCH(QString, scheme);
    QFETCH(bool, newer);
    publish(announced);
    ScriptedDialogs dialogs;
    QCOMPARE(updateFor(scheme + m_server->address())->isNewerVersionAvailable(false), newer);
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(m_server->paths, QStringList{controlPath});
    QCOMPARE(m_server->userAgents, QStringList{QStringLiteral("TWebUpdate")});
}

// After a yes from the check, update() fetches the control file again and then every listed file
// before asking to shut down. That is why controlPath appears twice once the paths are sorted,
// which makes the comparison independent of download order. Answering No must leave the program
// folder and the temp folder as they were.
void TestWebUpdate::newerVersionIsDownloadedAndAsked()
{
    publish(QStringLiteral("20.12.21.2"));
    const QStringList stagedBefore = stagingFolders();
    ScriptedDialogs dialogs;
    dialogs.answers = {Dialogs::Answer::No};
    const auto update = updateFor(m_server->address());
    QVERIFY(update->isNewerVersionAvailable(false));
    QVERIFY(!update->update());

    QCOMPARE(dialogs.texts(),
             QStringList{QStringLiteral("Shutdown application to update executable files ?")});
    QCOMPARE(dialogs.shown[0].buttons, Dialogs::Buttons::YesNo);
    QStringList fetched = m_server->paths;
    fetched.sort();
    QCOMPARE(fetched, QStringList({controlPath, controlPath,
                                   QStringLiteral("/administracao/tolvana/lib/dados.txt"),
                                   QStringLiteral("/administracao/tolvana/lib/novo.txt"),
                                   QStringLiteral("/administracao/tolvana/tolvana")}));
    QCOMPARE(m_server->userAgents,
             QStringList(m_server->paths.size(), QStringLiteral("TWebUpdate")));
    QCOMPARE(programFiles(), m_before);
    QCOMPARE(stagingFolders(), stagedBefore);
}

// Each fault spoils the publication one way, and reason is a fragment the refusal must contain.
// For "shorter", lib/dados.txt is cut to 5 bytes, the size the message must quote.
void TestWebUpdate::refusedPublicationInstallsNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file changed on the server")
        << "tampered"
        << "o conteudo do arquivo lib/dados.txt difere do publicado";
    QTest::newRow("file of another size") << "longer"
                                          << "o arquivo lib/dados.txt tem mais de";
    QTest::newRow("file cut short") << "shorter"
                                    << "o arquivo lib/dados.txt tem 5 bytes";
    QTest::newRow("signed with another key") << "other key"
                                             << "assinatura";
    QTest::newRow("unsigned") << "unsigned"
                              << "nao esta assinado";
    QTest::newRow("path leaving the folder") << "escape"
                                             << "'../fora.txt' sai da pasta";
    QTest::newRow("older version") << "older"
                                   << "a versao publicada 20.12.21.0 nao e mais nova";
    QTest::newRow("no public key in the settings") << "no key"
                                                   << "[update] key";
}

// With fromPackage set the update must not install anything. The check only informs which package
// to install, fetches the control file alone, and answers false.
void TestWebUpdate::programFromThePackageIsOnlyTold()
{
    publish(QStringLiteral("20.12.21.2"));
    ScriptedDialogs dialogs;
    UpdatePlaces places;
    places.programFolder = program();
    places.programPath = program() + QStringLiteral("/tolvana");
    places.updaterPath = QStringLiteral(TOLVANA_UPDATER);
    places.installedVersion = installed;
    places.dataFolder = userData();
    places.fromPackage = true;
    WebUpdate update(m_server->address(), QString::fromLatin1(m_keys.publicKey.toBase64()), places);
    update.setOfflineReport([] { return false; });
    QVERIFY(!update.isNewerVersionAvailable(false));
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral(
                                  "Versao 20.12.21.2 disponivel. Instale o pacote publicado pela "
                                  "clinica (apt install ./tolvana_20.12.21.2.deb).")});
    QCOMPARE(dialogs.shown[0].kind, ScriptedDialogs::Shown::Inform);
    QCOMPARE(m_server->paths, QStringList{controlPath});
    QCOMPARE(programFiles(), m_before);
}

// A Yes is scripted so that only the refusal can stop update(). The single dialog must be an error
// starting "Atualizacao recusada: " that holds the row's reason, with nothing installed and
// nothing left staged.
void TestWebUpdate::refusedPublicationInstallsNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    publish(fault == u"older" ? QStringLiteral("20.12.21.0") : QStringLiteral("20.12.21.2"),
            fault == u"other key" ? Signature::generate().secretKey : QByteArray());
    const QString dados = QStringLiteral("/administracao/tolvana/lib/dados.txt");
    // "dados NOVOS\n" has the same 12 bytes as "dados novos\n", so only the content check, not the
    // size check, can catch it.
    if (fault == u"tampered")
        m_server->files[dados] = "dados NOVOS\n";
    // Appending "mais\n" makes the file 5 bytes longer than the control file says.
    if (fault == u"longer")
        m_server->files[dados] += "mais\n";
    if (fault == u"shorter")
        m_server->files[dados].truncate(5);
    // These rows rewrite the control file themselves. "unsigned" serves only the body. "escape"
    // gives the second listed file the path ../fora.txt but signs it correctly, so only the path
    // check can refuse it.
    if (fault == u"unsigned" || fault == u"escape") {
        ControlFile control = Publication::describe(release(), QStringLiteral("20.12.21.2"));
        if (fault == u"escape")
            control.files[1].path = QStringLiteral("../fora.txt");
        m_server->files[controlPath] =
            fault == u"unsigned" ? control.body() : control.signedText(m_keys.secretKey);
    }
    const QStringList stagedBefore = stagingFolders();

    ScriptedDialogs dialogs;
    dialogs.answers = {Dialogs::Answer::Yes};
    std::optional<QString> key;
    // An empty key text stands for a public key missing from the settings; the refusal must name
    // the [update] key entry.
    if (fault == u"no key")
        key = QString();
    if (fault == u"short key")
        key = QStringLiteral("dGVzdGU=");
    QVERIFY(!updateFor(m_server->address(), 0, key)->update());

    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].kind, ScriptedDialogs::Shown::Error);
    QVERIFY2(dialogs.shown[0].text.startsWith(QStringLiteral("Atualizacao recusada: ")),
             qPrintable(dialogs.shown[0].text));
    QVERIFY2(dialogs.shown[0].text.contains(reason), qPrintable(dialogs.shown[0].text));
    QCOMPARE(programFiles(), m_before);
    QCOMPARE(stagingFolders(), stagedBefore);
}

// The published texts come before any question: the news is shown as information headed by the
// version and a date, then the licence is asked. Refusing the licence stops the update after these
// two dialogs.
void TestWebUpdate::textsOfThePublicationAreShown()
{
    ControlFile texts;
    texts.whatsNew = QStringLiteral("Agenda mais rapida.\nNovo relatorio.");
    texts.licence = QStringLiteral("Uso restrito a clinica.");
    publish(QStringLiteral("20.12.21.2"), {}, texts);
    ScriptedDialogs dialogs;
    dialogs.answers = {Dialogs::Answer::No}; // the licence is not accepted
    QVERIFY(!updateFor(m_server->address())->update());

    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown[0].kind, ScriptedDialogs::Shown::Inform);
    QVERIFY(dialogs.shown[0].text.startsWith(QStringLiteral("Novidades da versao 20.12.21.2 de ")));
    QVERIFY(dialogs.shown[0].text.endsWith(QStringLiteral(":\n\n") + texts.whatsNew));
    QCOMPARE(dialogs.shown[1].kind, ScriptedDialogs::Shown::Ask);
    QCOMPARE(dialogs.shown[1].text,
             texts.licence + QStringLiteral("\n\nAceita os termos da licenca?"));
    QCOMPARE(programFiles(), m_before);
}

// Removing one listed file from the server makes its download fail. update() must then throw
// std::runtime_error without any dialog, and the staging folder made for the download must be
// gone.
void TestWebUpdate::failedDownloadIsAnError()
{
    publish(QStringLiteral("20.12.21.2"));
    m_server->files.remove(QStringLiteral("/administracao/tolvana/lib/novo.txt"));
    const QStringList stagedBefore = stagingFolders();
    ScriptedDialogs dialogs;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, updateFor(m_server->address())->update());
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(programFiles(), m_before);
    QCOMPARE(stagingFolders(), stagedBefore);
}

// The silent-restart row expects no question at all before the swap.
void TestWebUpdate::yesReplacesTheFilesAndStartsTheNewVersion_data()
{
    QTest::addColumn<bool>("silentRestart");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("answer yes") << false
                                << QStringList{QStringLiteral(
                                       "Shutdown application to update executable files ?")};
    QTest::newRow("silent restart asks nothing") << true << QStringList();
}

void TestWebUpdate::yesReplacesTheFilesAndStartsTheNewVersion()
{
    QFETCH(bool, silentRestart);
    QFETCH(QStringList, asked);
    ControlFile texts;
    texts.silentRestart = silentRestart;
    publish(QStringLiteral("20.12.21.2"), {}, texts);
    // The running program that the updater waits for.
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    QVERIFY(running.waitForStarted());

    ScriptedDialogs dialogs;
    dialogs.answers = {Dialogs::Answer::Yes};
    const auto update = updateFor(m_server->address(), running.processId());
    QVERIFY(update->isNewerVersionAvailable(false));
    QVERIFY(update->update());
    QCOMPARE(dialogs.texts(), asked);
    QCOMPARE(programFiles(), m_before); // not before the program has ended

    running.kill();
    QVERIFY(running.waitForFinished());
    const QString started = program() + QStringLiteral("/started.txt");
    // The updater runs as its own process after the kill, hence polling with a generous 60 second
    // limit.
    QTRY_COMPARE_WITH_TIMEOUT(contents(started), QByteArray("nova\n"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(leftovers(program()).isEmpty(), 60000);
    QCOMPARE(contents(program() + QStringLiteral("/tolvana")),
             contents(release() + QStringLiteral("/tolvana")));
    QCOMPARE(contents(program() + QStringLiteral("/lib/dados.txt")), QByteArray("dados novos\n"));
    QCOMPARE(contents(program() + QStringLiteral("/lib/novo.txt")), QByteArray("so na nova\n"));
    QVERIFY(QFileInfo(program() + QStringLiteral("/tolvana")).isExecutable());
    // The updater ignores hang-up, interrupt and termination; the program it starts does not.
    bool ok = false;
    // signals.txt holds "SigIgn:" and a hexadecimal mask. mid(7) drops those 7 characters, and bit
    // n-1 stands for signal n; for example SIGINT, signal 2, is bit 1 with value 2.
    const quint64 ignored =
        contents(program() + QStringLiteral("/signals.txt")).mid(7).trimmed().toULongLong(&ok, 16);
    QVERIFY(ok);
    QCOMPARE(ignored & (1u << (SIGHUP - 1) | 1u << (SIGINT - 1) | 1u << (SIGTERM - 1)), 0u);
}

void TestWebUpdate::updaterRestoresWhenTheNewVersionDoesNotStart()
{
    QTemporaryDir staging;
    writeFile(staging.filePath(QStringLiteral("tolvana")), ::program(program(), "nova", false),
              true);
    writeFile(staging.filePath(QStringLiteral("lib/dados.txt")), "dados novos\n");
    writeFile(staging.filePath(QStringLiteral("lib/novo.txt")), "so na nova\n");

    QProcess updater;
    updater.start(QStringLiteral(TOLVANA_UPDATER),
                  {QStringLiteral("--wait"), QStringLiteral("0"), QStringLiteral("--staging"),
                   staging.path(), QStringLiteral("--folder"), program(), QStringLiteral("--start"),
                   program() + QStringLiteral("/tolvana"), QStringLiteral("--"),
                   QStringLiteral("tolvana"), QStringLiteral("lib/dados.txt"),
                   QStringLiteral("lib/novo.txt")});
    QVERIFY(updater.waitForFinished(120000));
    QCOMPARE(updater.exitCode(), 2);

    QTRY_COMPARE_WITH_TIMEOUT(contents(program() + QStringLiteral("/started.txt")),
                              QByteArray("antiga\n"), 60000);
    QCOMPARE(programFiles(), m_before);
    QVERIFY(!QFileInfo::exists(staging.path()));
}

// Rows choose whether the journal is still held open when restore runs.
void TestWebUpdate::updateStoppedMidwayIsUndone_data()
{
    QTest::addColumn<bool>("updaterAtWork");
    QTest::newRow("updater stopped midway") << false;
    QTest::newRow("updater still at work") << true;
}

// Builds by hand a swap interrupted midway. The journal from begin lists the three files with a
// flag that is false only for lib/novo.txt, the file the release adds. tolvana is set aside as
// .tolvana-antigo and replaced, and lib/dados.txt has its new copy waiting as .tolvana-novo.
void TestWebUpdate::updateStoppedMidwayIsUndone()
{
    QFETCH(bool, updaterAtWork);
    // tolvana and lib/novo.txt swapped in, lib/dados.txt not yet.
    const int journal =
        InterruptedUpdate::begin(program(), {{QStringLiteral("tolvana"), true},
                                             {QStringLiteral("lib/dados.txt"), true},
                                             {QStringLiteral("lib/novo.txt"), false}});
    QVERIFY(journal >= 0);
    const QString tolvana = program() + QStringLiteral("/tolvana");
    QVERIFY(QFile::rename(tolvana, tolvana + QStringLiteral(".tolvana-antigo")));
    QVERIFY(QFile::copy(release() + QStringLiteral("/tolvana"), tolvana));
    QVERIFY(QFile::copy(release() + QStringLiteral("/lib/dados.txt"),
                        program() + QStringLiteral("/lib/dados.txt.tolvana-novo")));
    QVERIFY(QFile::copy(release() + QStringLiteral("/lib/novo.txt"),
                        program() + QStringLiteral("/lib/novo.txt")));
    const auto halfway = programFiles();
    if (!updaterAtWork)
        ::close(journal); // the updater's end

    // While the descriptor is open, restore must see the updater at work, return false and touch
    // nothing; once it is closed, it must undo the swap and return true.
    QCOMPARE(InterruptedUpdate::restore(program()), !updaterAtWork);
    if (updaterAtWork) {
        QCOMPARE(programFiles(), halfway);
        // The case ends the journal itself so the open descriptor is released.
        InterruptedUpdate::end(program(), journal);
        return;
    }
    QCOMPARE(programFiles(), m_before);
    QVERIFY(!QFileInfo::exists(program() + QStringLiteral("/.tolvana-atualizacao")));
    // A second restore finds no journal to replay.
    QVERIFY(!InterruptedUpdate::restore(program())); // nothing left to undo
}

// "keys" must write a secret key that only the owner may read, with the public key beside it as
// .pub, and print key= followed by that public key. publish must then refuse a --version that
// differs from the folder's, exiting 1 without a control file. Without --version it must publish
// the folder's version with all three files copied unchanged.
void TestWebUpdate::publisherMakesKeysAndPublishesAFolder()
{
    const QString key = m_dir.filePath(QStringLiteral("publicador.key"));
    QFile::remove(key);
    QFile::remove(key + QStringLiteral(".pub"));
    QProcess publisher;
    publisher.start(QStringLiteral(TOLVANA_PUBLISH), {QStringLiteral("keys"), key});
    QVERIFY(publisher.waitForFinished());
    QCOMPARE(publisher.exitCode(), 0);
    QVERIFY(QFile::permissions(key) & QFile::ReadOwner);
    QVERIFY(!(QFile::permissions(key) &
              (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
    const QByteArray publicKey = contents(key + QStringLiteral(".pub")).trimmed();
    QVERIFY(publisher.readAllStandardOutput().contains("key=" + publicKey));

    // The folder's tolvana carries 20.12.21.1; a different --version is refused.
    QVERIFY(QFile::remove(release() + QStringLiteral("/tolvana")));
    QVERIFY(QFile::copy(QStringLiteral(VERSION_HELPER_PROJECT),
                        release() + QStringLiteral("/tolvana")));
    const QString web = m_dir.filePath(QStringLiteral("site"));
    const QStringList publish{QStringLiteral("publish"),
                              QStringLiteral("--key"),
                              key,
                              QStringLiteral("--from"),
                              release(),
                              QStringLiteral("--to"),
                              web};
    publisher.start(QStringLiteral(TOLVANA_PUBLISH),
                    publish +
                        QStringList{QStringLiteral("--version"), QStringLiteral("20.12.21.2")});
    QVERIFY(publisher.waitForFinished());
    QCOMPARE(publisher.exitCode(), 1);
    QVERIFY(!QFileInfo::exists(web + controlPath));

    publisher.start(QStringLiteral(TOLVANA_PUBLISH), publish);
    QVERIFY(publisher.waitForFinished());
    QCOMPARE(publisher.exitCode(), 0);
    // The public key printed by the keys step is decoded from base64 to read the published control
    // file.
    const ControlFile control =
        ControlFile::read(contents(web + controlPath), QByteArray::fromBase64(publicKey));
    QCOMPARE(control.version, QStringLiteral("20.12.21.1"));
    QCOMPARE(control.files.size(), 3);
    for (const UpdateFile &file : control.files)
        QCOMPARE(contents(web + QStringLiteral("/administracao/tolvana/") + file.path),
                 contents(release() + QLatin1Char('/') + file.path));
    QVERIFY(control.files.last().executable); // tolvana, sorted last
    QVERIFY(!control.files.first().executable);
}

void TestWebUpdate::publisherTakesRelativeFolders_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("validDays");
    QTest::newRow("valid a week unless told") << QStringList() << 7;
    QTest::newRow("--valid-days") << QStringList{QStringLiteral("--valid-days"),
                                                 QStringLiteral("30")}
                                  << 30;
}

// With the working directory set to m_dir, the key, source and target are given as relative names.
// The expiry must be the control file's date and time plus validDays, which is 7 when --valid-days
// is absent.
void TestWebUpdate::publisherTakesRelativeFolders()
{
    QFETCH(QStringList, options);
    QFETCH(int, validDays);
    const QString key = m_dir.filePath(QStringLiteral("relativo.key"));
    QFile::remove(key);
    Publication::writeKeyFile(key, m_keys.secretKey, true);
    QDir(m_dir.filePath(QStringLiteral("site"))).removeRecursively();

    QProcess publisher;
    publisher.setWorkingDirectory(m_dir.path());
    publisher.start(QStringLiteral(TOLVANA_PUBLISH),
                    QStringList{QStringLiteral("publish"), QStringLiteral("--key"),
                                QStringLiteral("relativo.key"), QStringLiteral("--from"),
                                QStringLiteral("versao"), QStringLiteral("--to"),
                                QStringLiteral("site"), QStringLiteral("--version"),
                                QStringLiteral("20.12.21.2")} +
                        options);
    QVERIFY(publisher.waitForFinished());
    QVERIFY2(publisher.exitCode() == 0, publisher.readAllStandardError().constData());
    const QString web = m_dir.filePath(QStringLiteral("site"));
    const ControlFile control = ControlFile::read(contents(web + controlPath), m_keys.publicKey);
    QCOMPARE(control.files.size(), 3);
    for (const UpdateFile &file : control.files)
        QCOMPARE(contents(web + QStringLiteral("/administracao/tolvana/") + file.path),
                 contents(release() + QLatin1Char('/') + file.path));
    QCOMPARE(control.expires, QDateTime(control.date, control.time).addDays(validDays));
}

// Each row pairs one short limit with a long other one, so each limit is shown to act on its own.
// The message must state the limit that hit in whole seconds, singular for 1.
void TestWebUpdate::stalledServerIsLeftInTime_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<WebServer::Stall>("stall");
    QTest::addColumn<int>("idleMs");
    QTest::addColumn<int>("deadlineMs");
    QTest::addColumn<QString>("told");
    const QString control = controlPath;
    const QString file = QStringLiteral("/administracao/tolvana/lib/dados.txt");
    const QString twoSeconds =
        QStringLiteral("O servidor de atualizacao nao respondeu em 2 segundos.");
    QTest::newRow("control file never answered, deadline")
        << control << WebServer::Stall::Silent << 60000 << 2000 << twoSeconds;
    QTest::newRow("control file never answered, idle time-out")
        << control << WebServer::Stall::Silent << 1000 << 60000
        << QStringLiteral("O servidor de atualizacao nao respondeu em 1 segundo.");
    QTest::newRow("control file one byte a second")
        << control << WebServer::Stall::Dribble << 60000 << 2000 << twoSeconds;
    QTest::newRow("program file one byte a second")
        << file << WebServer::Stall::Dribble << 60000 << 2000 << twoSeconds;
}

// A stalled control file is hit by the check itself, while a stalled program file is only reached
// by update() after the control file came through. Either way the client must close the connection
// itself before the server has sent dribbleGivesUpAfter bytes, with a single error and nothing
// installed or staged.
void TestWebUpdate::stalledServerIsLeftInTime()
{
    QFETCH(QString, path);
    QFETCH(WebServer::Stall, stall);
    QFETCH(int, idleMs);
    QFETCH(int, deadlineMs);
    QFETCH(QString, told);
    publish(QStringLiteral("20.12.21.2"));
    m_server->stalls.insert(path, stall);
    const QStringList stagedBefore = stagingFolders();

    ScriptedDialogs dialogs;
    const auto update = updateFor(m_server->address());
    update->setLimits(shortLimits(idleMs, deadlineMs));
    // The check asks for the control file; the update asks again, then for the files.
    if (path == controlPath)
        QVERIFY(!update->isNewerVersionAvailable(false));
    else
        QVERIFY(!update->update());

    QCOMPARE(dialogs.texts(), QStringList{told});
    QCOMPARE(dialogs.shown[0].kind, ScriptedDialogs::Shown::Error);
    QTRY_VERIFY(m_server->closedByClient.contains(path));
    QVERIFY(m_server->sent.value(path) < WebServer::dribbleGivesUpAfter);
    QCOMPARE(programFiles(), m_before);
    QCOMPARE(stagingFolders(), stagedBefore);
}

// Flood makes the server send the control file without end; the check must refuse it as too large
// instead of reading on.
void TestWebUpdate::endlessControlFileIsCutAtItsLimit()
{
    publish(QStringLiteral("20.12.21.2"));
    m_server->stalls.insert(controlPath, WebServer::Stall::Flood);
    ScriptedDialogs dialogs;
    QVERIFY(!updateFor(m_server->address())->isNewerVersionAvailable(false));

    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY2(dialogs.shown[0].text.startsWith(
                 QStringLiteral("Atualizacao recusada: o arquivo de controle ")) &&
                 dialogs.shown[0].text.contains(QStringLiteral("grande demais")),
             qPrintable(dialogs.shown[0].text));
    // Dropped at its limit of 1 MB: what the server could hand over is what the system's
    // buffers hold, far from the endless body.
    QTRY_VERIFY(m_server->closedByClient.contains(controlPath));
    // 16 << 20 is 16777216 bytes, sixteen times the control file's limit.
    QVERIFY2(m_server->sent.value(controlPath) < 16 << 20,
             qPrintable(QString::number(m_server->sent.value(controlPath))));
}

void TestWebUpdate::cancelLeavesTheServer_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<WebServer::Stall>("stall");
    QTest::newRow("while asking for the control file") << controlPath << WebServer::Stall::Silent;
    QTest::newRow("while downloading a program file")
        << QStringLiteral("/administracao/tolvana/lib/dados.txt") << WebServer::Stall::Dribble;
}

// The stalled request keeps the progress dialog open, so only Cancel can end the call. Cancel must
// return false with no dialog, the client must close the connection, and nothing may be installed,
// staged or left visible.
void TestWebUpdate::cancelLeavesTheServer()
{
    QFETCH(QString, path);
    QFETCH(WebServer::Stall, stall);
    publish(QStringLiteral("20.12.21.2"));
    m_server->stalls.insert(path, stall);
    const QStringList stagedBefore = stagingFolders();
    // Once the stalled request is in, the user presses "Cancelar" as soon as it is shown.
    QTimer press;
    QString pressed;
    // Polls every 50 ms until the Cancel button is shown, then stops so it is clicked only once,
    // recording its accessible name for the check below.
    connect(&press, &QTimer::timeout, this, [&] {
        if (QPushButton *button = visibleCancelButton()) {
            press.stop();
            pressed = button->accessibleName();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    // The timer starts only once the server has received the stalled path, so the press lands
    // while that request is in flight.
    m_server->requested = [&](const QString &requested) {
        if (requested == path)
            press.start(50);
    };

    ScriptedDialogs dialogs;
    const auto update = updateFor(m_server->address());
    UpdateLimits limits; // far longer than the test
    // 0 shows the progress dialog at once, while the other limits keep their defaults.
    limits.showProgressAfterMs = 0;
    update->setLimits(limits);
    if (path == controlPath)
        QVERIFY(!update->isNewerVersionAvailable(false));
    else
        QVERIFY(!update->update());

    QCOMPARE(pressed, QStringLiteral("Cancelar"));
    QVERIFY(dialogs.shown.isEmpty());
    QTRY_VERIFY(m_server->closedByClient.contains(path));
    QCOMPARE(programFiles(), m_before);
    QCOMPARE(stagingFolders(), stagedBefore);
    QVERIFY(!visibleCancelButton());
}

void TestWebUpdate::olderVersionAfterANewerOneIsRefused()
{
    publish(QStringLiteral("20.12.21.2"));
    const QByteArray older = m_server->files.value(controlPath);
    publish(QStringLiteral("20.12.21.3"));
    ScriptedDialogs dialogs;
    QVERIFY(updateFor(m_server->address())->isNewerVersionAvailable(false));
    QVERIFY(dialogs.shown.isEmpty());

    // Someone on the network hands out the older publication, still validly signed.
    m_server->files[controlPath] = older;
    const QString refused =
        QStringLiteral("Atualizacao recusada: a versao publicada 20.12.21.2 e mais antiga que a "
                       "20.12.21.3, ja publicada e assinada.");
    QVERIFY(!updateFor(m_server->address())->isNewerVersionAvailable(false));
    QCOMPARE(dialogs.texts(), QStringList{refused});
    dialogs.clear();
    dialogs.answers = {Dialogs::Answer::Yes};
    QVERIFY(!updateFor(m_server->address())->update());
    QCOMPARE(dialogs.texts(), QStringList{refused});
    QCOMPARE(programFiles(), m_before);
    QCOMPARE(contents(program() + QLatin1Char('/') + QLatin1String(VersionFloor::fileName)),
             QByteArray("20.12.21.3\n"));
}

// Published 8 days ago with a 7-day expiry, so it expired a day ago. Seconds are dropped so the
// expiry matches the dd/MM/yyyy HH:mm text the message quotes.
void TestWebUpdate::expiredPublicationIsRefusedUntilPublishedAgain()
{
    ControlFile stale;
    const QDateTime published = QDateTime::currentDateTime().addDays(-8);
    stale.date = published.date();
    stale.time = QTime(published.time().hour(), published.time().minute());
    stale.expires = QDateTime(stale.date, stale.time).addDays(7);
    publish(QStringLiteral("20.12.21.2"), {}, stale);
    ScriptedDialogs dialogs;
    dialogs.answers = {Dialogs::Answer::No};
    QVERIFY(!updateFor(m_server->address())->isNewerVersionAvailable(false));
    QVERIFY(!updateFor(m_server->address())->update());
    const QString refused =
        QStringLiteral("Atualizacao recusada: o arquivo de controle da versao 20.12.21.2 expirou "
                       "em %1; o publicador precisa publica-la de novo.")
            .arg(stale.expires.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // The check and update() must each refuse with the same message, and update() must not reach
    // its question.
    QCOMPARE(dialogs.texts(), QStringList({refused, refused}));

    // Published again: a new time and a new expiry.
    dialogs.clear();
    // publish without an expiry keeps the fresh date and expiry from describe, so the check says
    // yes and update() reaches the shutdown question.
    publish(QStringLiteral("20.12.21.2"));
    const auto update = updateFor(m_server->address());
    QVERIFY(update->isNewerVersionAvailable(false));
    QVERIFY(!update->update());
    QCOMPARE(dialogs.texts(),
             QStringList{QStringLiteral("Shutdown application to update executable files ?")});
}

// Because QApplication is included, QTEST_MAIN creates the widget application the dialogs and the
// Cancel button need.
QTEST_MAIN(TestWebUpdate)
#include "tst_webupdate.moc"
