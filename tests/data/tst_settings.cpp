#include "settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    int files = 0;

    QString write(const QByteArray &text, QFileDevice::Permissions permissions)
    {
        // A new name each time: QSettings caches what it read per file.
        const QString path = dir.filePath(QStringLiteral("tolvana%1.conf").arg(++files));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        file.close();
        file.setPermissions(permissions);
        return path;
    }

private slots:
    void readsEveryKey()
    {
        const QString path = write("[database]\nhost=db.clinica\nport=3307\npassword=s3cr3t\n"
                                   "[reports]\nfolder=/srv/modelos\n[trace]\nstatements=true\n",
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const Settings s = Settings::loadFrom(path);
        QCOMPARE(s.host, QStringLiteral("db.clinica"));
        QCOMPARE(s.port, 3307);
        QCOMPARE(s.password, QStringLiteral("s3cr3t"));
        QCOMPARE(s.reportsFolder, QStringLiteral("/srv/modelos"));
        QVERIFY(s.traceStatements);
        QVERIFY2(!s.readableByOthers, "a 0600 file is private");
    }

    void missingKeyNamesFileAndKey_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("host") << QByteArray("[database]\nport=1\npassword=x\n") << "host";
        QTest::newRow("port") << QByteArray("[database]\nhost=h\npassword=x\n") << "port";
        QTest::newRow("password") << QByteArray("[database]\nhost=h\nport=1\n") << "password";
    }
    void missingKeyNamesFileAndKey()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        const QString path = write(text, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        try {
            Settings::loadFrom(path);
            QFAIL("a missing key must stop the start");
        } catch (const SettingsError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("[database] ") + key),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("x\n")), "no value is echoed");
        }
    }

    void missingFileNamesWhereItLooked()
    {
        qputenv("TOLVANA_CONFIG", dir.filePath(QStringLiteral("absent.conf")).toUtf8());
        try {
            Settings::load();
            QFAIL("a missing file must stop the start");
        } catch (const SettingsError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("absent.conf")), qPrintable(e.message()));
        }
    }

    void fileReadableByOthersIsFlagged()
    {
        const QString path =
            write("[database]\nhost=h\nport=1\npassword=x\n",
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        QVERIFY(Settings::loadFrom(path).readableByOthers);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
