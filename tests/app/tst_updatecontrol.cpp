#include "controlfile.h"
#include "signature.h"
#include "updaterefused.h"
#include "versionfloor.h"
#include "versionorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The control file's signature, format and paths, and the order of versions.
class TestUpdateControl : public QObject
{
    Q_OBJECT

private slots:
    void versionOrder_data();
    void versionOrder();
    void paths_data();
    void paths();
    void signedFileReadsBack();
    void refused_data();
    void refused();
    void expiry();
    void versionFloor();

private:
    static ControlFile sample();
    static const Signature::KeyPair &keys()
    {
        static const Signature::KeyPair pair = Signature::generate();
        return pair;
    }
};

void TestUpdateControl::versionOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("same") << "20.12.21.1"
                          << "20.12.21.1" << 0;
    QTest::newRow("build newer") << "20.12.21.2"
                                 << "20.12.21.1" << 1;
    QTest::newRow("numeric, not text") << "20.12.21.10"
                                       << "20.12.21.9" << 1;
    QTest::newRow("major decides") << "19.99.99.99"
                                   << "20.0.0.0" << -1;
    QTest::newRow("missing part is 0") << "20.12"
                                       << "20.12.0.0" << 0;
    QTest::newRow("no version record is oldest") << ""
                                                 << "0.0.0.1" << -1;
    QTest::newRow("65535 is the largest part") << "65535.0.0.0"
                                               << "65534.65535.0.0" << 1;
}

void TestUpdateControl::versionOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(compareVersions(a, b), order);
    QCOMPARE(compareVersions(b, a), -order);
}

void TestUpdateControl::paths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");
    QTest::newRow("file") << "tolvana" << true;
    QTest::newRow("subfolder") << "lib/libx.so" << true;
    QTest::newRow("dot dot") << "../tolvana" << false;
    QTest::newRow("dot dot inside") << "lib/../../etc/passwd" << false;
    QTest::newRow("absolute") << "/usr/bin/tolvana" << false;
    QTest::newRow("drive") << "C:/tolvana/tolvana.exe" << false;
    QTest::newRow("backslash") << "..\\tolvana" << false;
    QTest::newRow("empty part") << "lib//x" << false;
    QTest::newRow("dot") << "./tolvana" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUpdateControl::paths()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    QCOMPARE(staysInsideProgramFolder(path), inside);
}

ControlFile TestUpdateControl::sample()
{
    ControlFile control;
    control.version = QStringLiteral("20.12.21.2");
    control.date = QDate(2026, 12, 13);
    control.time = QTime(14, 30);
    control.expires = QDateTime(QDate(2026, 12, 20), QTime(14, 30));
    control.files.append({QStringLiteral("tolvana"), 120, QByteArray(32, 'a'), true});
    control.files.append({QStringLiteral("lib/dados.txt"), 7, QByteArray(32, 'b'), false});
    control.whatsNew = QStringLiteral("Agenda mais rapida.\nNovo relatorio.");
    control.licence = QStringLiteral("Uso restrito a clinica.");
    return control;
}

void TestUpdateControl::signedFileReadsBack()
{
    const QByteArray text = sample().signedText(keys().secretKey);
    QVERIFY(
        text.contains("date=13/12/2026\ntime=14:30\nexpiredate=20/12/2026\nexpiretime=14:30\n"));

    const ControlFile read = ControlFile::read(text, keys().publicKey);
    QCOMPARE(read.version, sample().version);
    QCOMPARE(read.date, sample().date);
    QCOMPARE(read.time, sample().time);
    QCOMPARE(read.expires, sample().expires);
    QCOMPARE(read.files.size(), 2);
    QCOMPARE(read.files[1].path, QStringLiteral("lib/dados.txt"));
    QCOMPARE(read.files[1].size, 7);
    QCOMPARE(read.files[0].sha256, QByteArray(32, 'a'));
    QVERIFY(read.files[0].executable);
    QVERIFY(!read.files[1].executable);
    QCOMPARE(read.whatsNew, sample().whatsNew);
    QCOMPARE(read.licence, sample().licence);
    QVERIFY(!read.silentRestart);
    // The publisher finds the public key inside its secret key file.
    QCOMPARE(Signature::publicKeyOf(keys().secretKey), keys().publicKey);
}

void TestUpdateControl::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");

    const Signature::KeyPair other = Signature::generate();
    const QByteArray good = sample().signedText(keys().secretKey);
    ControlFile escaping = sample();
    escaping.files[1].path = QStringLiteral("../dados.txt");
    ControlFile absolute = sample();
    absolute.files[0].path = QStringLiteral("/usr/bin/tolvana");
    QByteArray badVersion = sample().body().replace("version=20.12.21.2", "version=vinte");
    ControlFile withoutExpiry = sample(); // as an older publisher wrote it
    withoutExpiry.expires = {};

    QTest::newRow("unsigned") << sample().body() << "nao esta assinado";
    QTest::newRow("signed with another key")
        << sample().signedText(other.secretKey) << "assinatura do arquivo de controle nao confere";
    QTest::newRow("tampered after signing")
        << QByteArray(good).replace("size=7", "size=8") << "nao confere";
    QTest::newRow("file added after signing")
        << QByteArray(good).replace(
               "[signature]",
               "[file3]\npath=x\nsize=1\nsha256=" + QByteArray(32, 'c').toHex() + "\n[signature]")
        << "nao confere";
    QTest::newRow("malformed signature") << sample().body() + "[signature]\ned25519=abc\n"
                                         << "malformada";
    QTest::newRow("text after the signature") << good + "[file9]\npath=x\n"
                                              << "invalido";
    QTest::newRow("path leaving the folder")
        << escaping.signedText(keys().secretKey) << "'../dados.txt' sai da pasta do programa";
    QTest::newRow("absolute path")
        << absolute.signedText(keys().secretKey) << "'/usr/bin/tolvana' sai da pasta do programa";
    QTest::newRow("version not numeric")
        << badVersion +
               "[signature]\ned25519=" + Signature::sign(badVersion, keys().secretKey).toBase64() +
               "\n"
        << "versao 'vinte'";
    QTest::newRow("no expiry")
        << withoutExpiry.signedText(keys().secretKey)
        << "sem validade expiredate e expiretime; publique de novo com o tolvana-publish atual";
}

void TestUpdateControl::refused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    try {
        ControlFile::read(text, keys().publicKey);
        QFAIL("accepted");
    } catch (const UpdateRefused &refused) {
        QVERIFY2(refused.text().startsWith(QStringLiteral("Atualizacao recusada: ")),
                 qPrintable(refused.text()));
        QVERIFY2(refused.text().contains(reason), qPrintable(refused.text()));
    }
}

void TestUpdateControl::expiry()
{
    const ControlFile control = sample();
    control.refuseIfExpired(control.expires.addSecs(-60));
    QVERIFY_THROWS_EXCEPTION(UpdateRefused, control.refuseIfExpired(control.expires));
    try {
        control.refuseIfExpired(control.expires.addDays(30));
        QFAIL("accepted");
    } catch (const UpdateRefused &refused) {
        QCOMPARE(refused.text(),
                 QStringLiteral("Atualizacao recusada: o arquivo de controle da versao 20.12.21.2 "
                                "expirou em 20/12/2026 14:30; o publicador precisa publica-la de "
                                "novo."));
    }
}

void TestUpdateControl::versionFloor()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("programa"));
    const QString data = dir.filePath(QStringLiteral("dados"));
    const QString file = QLatin1Char('/') + QLatin1String(VersionFloor::fileName);
    const VersionFloor floor({program, data});
    QCOMPARE(floor.version(), QString());

    QVERIFY(floor.raise(QStringLiteral("20.12.21.3")));
    QCOMPARE(floor.version(), QStringLiteral("20.12.21.3"));
    QVERIFY(QFile::exists(program + file));
    QVERIFY(floor.raise(QStringLiteral("20.12.21.2"))); // never lowered
    QCOMPARE(floor.version(), QStringLiteral("20.12.21.3"));

    // A program folder that cannot take it (here not even a folder): the user's data folder.
    const QString notAFolder = dir.filePath(QStringLiteral("arquivo"));
    QFile plain(notAFolder);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const VersionFloor elsewhere({notAFolder + QStringLiteral("/programa"), data});
    QVERIFY(elsewhere.raise(QStringLiteral("20.12.21.4")));
    QVERIFY(QFile::exists(data + file));
    QCOMPARE(elsewhere.version(), QStringLiteral("20.12.21.4"));
    // Read from every place: the highest counts.
    QCOMPARE(floor.version(), QStringLiteral("20.12.21.4"));
    QVERIFY(!VersionFloor({notAFolder + QStringLiteral("/programa")})
                 .raise(QStringLiteral("20.12.21.5")));
}

QTEST_GUILESS_MAIN(TestUpdateControl)
#include "tst_updatecontrol.moc"
