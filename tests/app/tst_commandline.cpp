/*
 * Runs each installed program as a child process and checks its exit code, standard output and
 * standard error against data rows. For each of the four programs, --version must print exactly
 * its name and version, --help must mention usage, and an unknown option must exit with 2 and name
 * that option. Extra rows cover arguments that look valid but are not. Every refusal must also
 * print the usage.
 */
#include <QProcess>
#include <QTest>

// Every installed program answers --version and --help without a window, and refuses what it
// does not know with exit code 2.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("errors");

        // The version and the program paths come from macros, so the expected output follows
        // whatever the programs were built with.
        const QString version = QStringLiteral(TOLVANA_VERSION);
        const struct
        {
            const char *name;
            QString path;
        } programs[] = {
            {"tolvana", QStringLiteral(TOLVANA_EXECUTABLE)},
            {"tolvana-report", QStringLiteral(TOLVANA_REPORT)},
            {"tolvana-updater", QStringLiteral(TOLVANA_UPDATER)},
            {"tolvana-publish", QStringLiteral(TOLVANA_PUBLISH)},
        };
        // Three rows per program. The row names use the program name, so a failure shows which
        // one.
        for (const auto &p : programs) {
            const QString name = QString::fromLatin1(p.name);
            QTest::addRow("%s --version", p.name)
                << p.path << QStringList{QStringLiteral("--version")} << 0
                << name + QLatin1Char(' ') + version + QLatin1Char('\n') << QString();
            QTest::addRow("%s --help", p.name) << p.path << QStringList{QStringLiteral("--help")}
                                               << 0 << QStringLiteral("uso:") << QString();
            QTest::addRow("%s --bogus", p.name)
                << p.path << QStringList{QStringLiteral("--bogus")} << 2 << QString()
                << name + QStringLiteral(": argumento desconhecido: --bogus");
        }
        QTest::newRow("tolvana takes no argument")
            << QStringLiteral(TOLVANA_EXECUTABLE) << QStringList{QStringLiteral("paciente")} << 2
            << QString() << QStringLiteral("tolvana: argumento desconhecido: paciente");
        // An extra argument after --version turns it into a refusal. Only the tail of the message
        // is checked, so its prefix is not pinned.
        QTest::newRow("tolvana --version with more")
            << QStringLiteral(TOLVANA_EXECUTABLE)
            << QStringList{QStringLiteral("--version"), QStringLiteral("x")} << 2 << QString()
            << QStringLiteral("argumento desconhecido: --version");
        QTest::newRow("tolvana-publish unknown option")
            << QStringLiteral(TOLVANA_PUBLISH)
            << QStringList{QStringLiteral("publish"), QStringLiteral("--chave"),
                           QStringLiteral("k")}
            << 2 << QString() << QStringLiteral("argumento desconhecido: --chave");
        QTest::newRow("tolvana-updater unknown option")
            << QStringLiteral(TOLVANA_UPDATER)
            << QStringList{QStringLiteral("--pasta"), QStringLiteral("/tmp")} << 2 << QString()
            << QStringLiteral("argumento desconhecido: --pasta");
        // A program-specific option must still be accepted among the common ones.
        QTest::newRow("tolvana-report still lists its layouts")
            << QStringLiteral(TOLVANA_REPORT) << QStringList{QStringLiteral("--list")} << 0
            << QStringLiteral("pulseira") << QString();
    }

    void answers()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, errors);

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets a program with windows start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Answering must not depend on settings: none is found here.
        env.insert(QStringLiteral("TOLVANA_CONFIG"), QStringLiteral("/nonexistent/tolvana.conf"));
        env.insert(QStringLiteral("TOLVANA_UNATTENDED"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        // A program that hangs fails the row after 60 seconds instead of blocking the run.
        QVERIFY(process.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        // A crash is caught first, before its exit code could be mistaken for an answer.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == exitCode, qPrintable(out + err));
        // Only the --version rows end in a newline and are compared exactly. The others are
        // substring checks, and an empty expectation matches any output.
        if (output.endsWith(QLatin1Char('\n')))
            QCOMPARE(out, output);
        else
            QVERIFY2(out.contains(output), qPrintable(out));
        QVERIFY2(err.contains(errors), qPrintable(err));
        // A refusal says how the program is used.
        if (exitCode == 2)
            QVERIFY2(err.contains(QStringLiteral("uso:")), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
