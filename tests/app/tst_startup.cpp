#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real program, started as a clinic would start it.
class TestStartup : public QObject
{
    Q_OBJECT

    // The program on the settings file `config`, with nobody at the screen.
    static void start(QProcess &program, const QString &config)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOLVANA_CONFIG"), config);
        env.insert(QStringLiteral("TOLVANA_UNATTENDED"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TOLVANA_EXECUTABLE), {});
    }
    // A settings file only its owner can read, as the program wants it.
    static bool writeSettings(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(text);
        file.close();
        return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QProcess::ProcessError run(const QString &config, int *exitCode, QString *errors)
    {
        QProcess program;
        start(program, config);
        program.waitForFinished(60000);
        *exitCode = program.exitCode();
        *errors = QString::fromLocal8Bit(program.readAllStandardError());
        return program.error();
    }

private slots:
    void failedConnectionEndsWithExitCode1()
    {
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("tolvana.conf"));
        // A port where nothing listens: the connection is refused at once.
        QVERIFY(writeSettings(
            config, "[database]\nhost=127.0.0.1\nport=1\npassword=segredo-nao-mostrar\n"));
        int exitCode = -1;
        QString errors;
        run(config, &exitCode, &errors);
        QCOMPARE(exitCode, 1);
        QVERIFY2(errors.contains(QStringLiteral("Application Error")), qPrintable(errors));
        QVERIFY2(errors.contains(QStringLiteral("my_tolvana")), qPrintable(errors));
        QVERIFY2(!errors.contains(QStringLiteral("segredo-nao-mostrar")),
                 "the password never shows");
    }

    // A settings file with several hosts: the first that answers is used.
    void hostListReachesTheLogin()
    {
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("tolvana.conf"));
        QFile source(qEnvironmentVariable("TOLVANA_CONFIG"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray text = source.readAll();
        text.replace("host=", "host=127.0.0.2,");
        text += "\n[trace]\nstatements=true\n";
        QVERIFY(writeSettings(config, text));

        QProcess program;
        start(program, config);
        QByteArray errors;
        // The login list is read once the window shows the login screen.
        for (int i = 0; i < 600 && !errors.contains("from c_prof where status_prof=1"); ++i) {
            program.waitForReadyRead(100);
            errors += program.readAllStandardError();
            if (program.state() == QProcess::NotRunning)
                break;
        }
        program.kill();
        program.waitForFinished();
        QVERIFY2(errors.contains("from c_prof where status_prof=1"), errors.constData());
    }

    void missingSettingsNameTheFile()
    {
        int exitCode = -1;
        QString errors;
        run(QStringLiteral("/nonexistent/tolvana.conf"), &exitCode, &errors);
        QCOMPARE(exitCode, 1);
        QVERIFY2(errors.contains(QStringLiteral("/nonexistent/tolvana.conf")), qPrintable(errors));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
