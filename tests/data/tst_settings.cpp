/*
 * Tests how Settings reads its configuration file. Each test writes a fresh file into a temporary
 * directory with chosen permissions, loads it with Settings::loadFrom, and checks the parsed
 * fields or the text of the SettingsError. The rows cover the required host and password keys,
 * defaults for port and time-outs, the comma-separated host list with ports and IPv6 brackets,
 * number ranges, passwords read byte for byte with either line ending, and the flag for a file
 * others can read. One test points Settings::load at an absent file through TOLVANA_CONFIG.
 */
#include "settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Numbers the files so that each call to write gets a new name.
    int files = 0;

    QString write(const QByteArray &text, QFileDevice::Permissions permissions)
    {
        // A new name each time: QSettings caches what it read per file.
        const QString path = dir.filePath(QStringLiteral("tolvana%1.conf").arg(++files));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        file.close();
        // Permissions are set on the written file; owner read and write alone leave
        // readableByOthers false.
        file.setPermissions(permissions);
        return path;
    }

private slots:
    void readsEveryKey()
    {
        // Fills every section and key the reader knows, so each field can be checked at once.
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
        // Each row leaves out one required key; the error must name the section and key as well as
        // the file path.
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
            // The password in these rows is "x", so this checks that the message does not quote
            // the file's lines.
            QVERIFY2(!e.message().contains(QStringLiteral("x\n")), "no value is echoed");
        }
    }

    void portAndTimeoutHaveDefaults()
    {
        const QString path = write("[database]\nhost=h\npassword=x\n",
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const Settings s = Settings::loadFrom(path);
        // With no port or timeout key, the defaults are 3306 and 30.
        QCOMPARE(s.port, 3306);
        QCOMPARE(s.timeoutSeconds, 30);
    }

    // "[database] host" lists one server or several; a server without a port takes "port".
    void hostListIsRead_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("hosts");
        // Each entry becomes "host:port" text; an entry without its own port takes the port key,
        // or 3306 when that key is absent.
        QTest::newRow("one host") << QByteArray("host=db.clinica")
                                  << QStringList{"db.clinica:3306"};
        QTest::newRow("one host, port")
            << QByteArray("host=db.clinica\nport=3307") << QStringList{"db.clinica:3307"};
        QTest::newRow("host with its port")
            << QByteArray("host=db.clinica:3308\nport=3307") << QStringList{"db.clinica:3308"};
        // With port=3310, the first and third entries take 3310 and the second keeps its own 3307.
        QTest::newRow("three nodes")
            << QByteArray("host=10.0.0.1,10.0.0.2:3307,10.0.0.3\nport=3310")
            << QStringList{"10.0.0.1:3310", "10.0.0.2:3307", "10.0.0.3:3310"};
        // Blanks around entries and commas are trimmed.
        QTest::newRow("blanks around entries")
            << QByteArray("host= a , b:1 ,c ") << QStringList{"a:3306", "b:1", "c:3306"};
        // A bracketed address may carry a port; a bare "::3" is read as the whole address, not as
        // a port after a colon, and comes back bracketed with the default port.
        QTest::newRow("IPv6") << QByteArray("host=[::1]:3307,[fe80::2],::3")
                              << QStringList{"[::1]:3307", "[fe80::2]:3306", "[::3]:3306"};
    }
    void hostListIsRead()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, hosts);
        const QString path = write("[database]\n" + lines + "\npassword=x\n",
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QStringList read;
        for (const DatabaseHost &host : Settings::loadFrom(path).hosts)
            read << host.text();
        QCOMPARE(read, hosts);
    }

    void badHostListIsRefused_data()
    {
        QTest::addColumn<QByteArray>("host");
        // Each row breaks one rule: an empty entry, a colon with no port, a port outside 1 to
        // 65535 or not plain digits, no host before the colon, a blank inside an entry, an
        // unclosed bracket, or text straight after ']'.
        QTest::newRow("empty entry") << QByteArray("a,,b");
        QTest::newRow("trailing comma") << QByteArray("a,");
        QTest::newRow("colon without port") << QByteArray("a:");
        QTest::newRow("port zero") << QByteArray("a:0");
        QTest::newRow("port too high") << QByteArray("a,b:65536");
        QTest::newRow("port text") << QByteArray("a:x");
        QTest::newRow("signed port") << QByteArray("a:+3306");
        QTest::newRow("port without host") << QByteArray(":3306");
        QTest::newRow("blank inside") << QByteArray("a b");
        QTest::newRow("open bracket") << QByteArray("[::1");
        QTest::newRow("text after bracket") << QByteArray("[::1]3306");
    }
    void badHostListIsRefused()
    {
        QFETCH(QByteArray, host);
        const QString path = write("[database]\nhost=" + host + "\npassword=x\n",
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        try {
            Settings::loadFrom(path);
            QFAIL("a malformed host list must stop the start");
        } catch (const SettingsError &e) {
            // Every refusal names the key it could not read.
            QVERIFY2(e.message().contains(QStringLiteral("[database] host")),
                     qPrintable(e.message()));
        }
    }

    void connectTimeoutIsRead_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("seconds");
        // With no connect_timeout line, the value is 3.
        QTest::newRow("default") << QByteArray() << 3;
        QTest::newRow("given") << QByteArray("connect_timeout=7") << 7;
    }
    void connectTimeoutIsRead()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, seconds);
        const QString path = write("[database]\nhost=h\npassword=x\n" + line + "\n",
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(Settings::loadFrom(path).connectTimeoutSeconds, seconds);
    }

    void invalidNumberIsRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("port text") << QByteArray("port=abc");
        // Port must lie within 1 to 65535; a negative timeout and a connect_timeout of 0 are
        // refused too.
        QTest::newRow("port zero") << QByteArray("port=0");
        QTest::newRow("port too high") << QByteArray("port=65536");
        QTest::newRow("timeout negative") << QByteArray("timeout=-1");
        QTest::newRow("connect time-out zero") << QByteArray("connect_timeout=0");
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
        // Each row holds characters that the INI format of QSettings gives meaning to (commas,
        // quotes, backslashes, '@' and '%' forms), or blanks at either end; all must come back
        // unchanged.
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
        // An empty value is accepted as the password, unlike a missing key.
        QTest::newRow("empty") << QByteArray("");
    }
    void passwordIsReadExactly()
    {
        QFETCH(QByteArray, password);
        // Each password is written once with LF and once with CRLF, so a carriage return must
        // never end up in the password.
        for (const QByteArray &eol : {QByteArray("\n"), QByteArray("\r\n")}) {
            const QString path =
                write("[database]" + eol + "host=h" + eol + "password=" + password + eol +
                          "[reports]" + eol + "folder=/srv/modelos" + eol,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            const Settings s = Settings::loadFrom(path);
            QCOMPARE(s.password, QString::fromUtf8(password));
            // The folder after the password shows that the password line did not swallow the lines
            // after it.
            QCOMPARE(s.reportsFolder, QStringLiteral("/srv/modelos"));
        }
    }

    void missingFileNamesWhereItLooked()
    {
        // Points Settings::load at a file that does not exist in the temporary directory; the
        // variable stays set for the rest of the process.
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
