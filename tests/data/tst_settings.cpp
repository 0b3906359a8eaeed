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

    void portAndTimeoutHaveDefaults()
    {
        const QString path = write("[database]\nhost=h\npassword=x\n",
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const Settings s = Settings::loadFrom(path);
        QCOMPARE(s.port, 3306);
        QCOMPARE(s.timeoutSeconds, 30);
    }

    void invalidNumberIsRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("port text") << QByteArray("port=abc");
        QTest::newRow("port zero") << QByteArray("port=0");
        QTest::newRow("port too high") << QByteArray("port=65536");
        QTest::newRow("timeout negative") << QByteArray("timeout=-1");
    }
    void invalidNumberIsRefused()
    {
        QFETCH(QByteArray, line);
        const QString path = write("[database]\nhost=h\npassword=x\n" + line + "\n",
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY_THROWS_EXCEPTION(SettingsError, Settings::loadFrom(path));
    }

    // The password is everything after "password=" to the end of its line.
    void passwordIsReadExactly_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("comma") << QByteArray("a,b");
        QTest::newRow("commas only") << QByteArray(",,,");
        QTest::newRow("semicolon") << QByteArray("abc;def");
        QTest::newRow("leading semicolon") << QByteArray(";abc");
        QTest::newRow("quoted") << QByteArray("\"abc\"");
        QTest::newRow("one quote") << QByteArray("ab\"c");
        QTest::newRow("backslash") << QByteArray("a\\b");
        QTest::newRow("backslash n") << QByteArray("a\\nb");
        QTest::newRow("trailing backslash") << QByteArray("abc\\");
        QTest::newRow("equals") << QByteArray("a=b=");
        QTest::newRow("leading blanks") << QByteArray("  abc");
        QTest::newRow("trailing blanks") << QByteArray("abc  ");
        QTest::newRow("blanks only") << QByteArray("   ");
        QTest::newRow("tab inside") << QByteArray("a\tb");
        QTest::newRow("hash") << QByteArray("#abc");
        QTest::newRow("at value") << QByteArray("@ByteArray(abc)");
        QTest::newRow("percent") << QByteArray("%41%");
        QTest::newRow("accents") << QByteArray("s\xC3\xA3o-jo\xC3\xA3o\xE2\x82\xAC");
        QTest::newRow("empty") << QByteArray("");
    }
    void passwordIsReadExactly()
    {
        QFETCH(QByteArray, password);
        for (const QByteArray &eol : {QByteArray("\n"), QByteArray("\r\n")}) {
            const QString path =
                write("[database]" + eol + "host=h" + eol + "password=" + password + eol +
                          "[reports]" + eol + "folder=/srv/modelos" + eol,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            const Settings s = Settings::loadFrom(path);
            QCOMPARE(s.password, QString::fromUtf8(password));
            QCOMPARE(s.reportsFolder, QStringLiteral("/srv/modelos"));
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
