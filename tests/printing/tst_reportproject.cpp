#include "reportproject.h"
#include "scripteddialogs.h"
#include "scriptedengineui.h"
#include "templatestore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Answer = Dialogs::Answer;

bool hasText(const ReportTemplate &report, const QString &text)
{
    for (const TemplatePage &page : report.pages)
        for (const TemplateElement &element : page.elements)
            if (element.text == text)
                return true;
    return false;
}

// Writes the built-in envelope layout with one text changed, stamped with the given time.
void writeDiskCopy(const QString &path, const QDateTime &modified, const QByteArray &body = {})
{
    QFile builtIn(TemplateStore::builtInPath("etiqueta"));
    TemplateStore::loadBuiltIn("etiqueta"); // registers the resources
    QVERIFY(builtIn.open(QIODevice::ReadOnly));
    QByteArray json = builtIn.readAll();
    json.replace("\"Pront :\"", "\"Pront (disco):\"");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(body.isEmpty() ? json : body);
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

class TestReportProject : public QObject
{
    Q_OBJECT
private slots:
    void newerFileOnDiskIsOffered_data();
    void newerFileOnDiskIsOffered();
    void layoutLoadsOncePerRun();
    void malformedFileIsReportedAndNothingPrints();
    void paramsStayUntilReplaced();
};

void TestReportProject::newerFileOnDiskIsOffered_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<int>("daysAfterStamp");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("fromDisk");

    QTest::newRow("newer file, Yes loads it") << true << 1 << int(Answer::Yes) << true << true;
    QTest::newRow("newer file, No keeps the built-in")
        << true << 1 << int(Answer::No) << true << false;
    QTest::newRow("older file is not offered") << true << -1 << int(Answer::Yes) << false << false;
    QTest::newRow("no file") << false << 0 << int(Answer::Yes) << false << false;
}

void TestReportProject::newerFileOnDiskIsOffered()
{
    QFETCH(bool, fileExists);
    QFETCH(int, daysAfterStamp);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, fromDisk);

    QTemporaryDir dir;
    const QString path = dir.filePath("etiqueta.json");
    const QDateTime stamp = TemplateStore::loadBuiltIn("etiqueta").report.taken;
    if (fileExists)
        writeDiskCopy(path, stamp.addDays(daysAfterStamp));

    ScriptedDialogs dialogs;
    dialogs.answers = {Answer(answer)};
    ScriptedEngineUi ui;
    ui.cancel = true;
    ReportEngine engine("RvSys_etiq", "Etiqueta", true);
    ReportProject project("rv_etiqueta", "etiqueta", &engine);
    project.setProjectFile(path);
    QCOMPARE(project.execute(), ReportEngine::Outcome::Cancelled);

    const QString question =
        "The report project stored in the executable is older than the disk file\n" +
        QDir::toNativeSeparators(path) + "\nDo you want to use the file on disk?";
    QCOMPARE(dialogs.texts(), asked ? QStringList{question} : QStringList());
    QVERIFY(project.isLoaded());
    QCOMPARE(hasText(project.report(), "Pront (disco):"), fromDisk);
    QCOMPARE(hasText(project.report(), "Pront :"), !fromDisk);
}

void TestReportProject::layoutLoadsOncePerRun()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("etiqueta.json");
    writeDiskCopy(path, TemplateStore::loadBuiltIn("etiqueta").report.taken.addDays(1));

    ScriptedDialogs dialogs;
    dialogs.answers = {Answer::Yes, Answer::No};
    ScriptedEngineUi ui;
    ui.cancel = true;
    ReportEngine engine("RvSys_etiq", "Etiqueta", true);
    ReportProject project("rv_etiqueta", "etiqueta", &engine);
    project.setProjectFile(path);
    project.execute();
    project.execute();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(ui.offers.size(), 2);
    QVERIFY(hasText(project.report(), "Pront (disco):"));
}

void TestReportProject::malformedFileIsReportedAndNothingPrints()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("etiqueta.json");
    writeDiskCopy(path, TemplateStore::loadBuiltIn("etiqueta").report.taken.addDays(1),
                  R"({"format": "tolvana-report", "version": 1, "paper": {"size": "A4"}})");

    ScriptedDialogs dialogs;
    dialogs.answers = {Answer::Yes};
    ScriptedEngineUi ui;
    ReportEngine engine("RvSys_etiq", "Etiqueta", true);
    ReportProject project("rv_etiqueta", "etiqueta", &engine);
    project.setProjectFile(path);
    QCOMPARE(project.execute(), ReportEngine::Outcome::Failed);
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown.at(1).kind, ScriptedDialogs::Shown::Error);
    QVERIFY2(dialogs.shown.at(1).text.contains(path), qPrintable(dialogs.shown.at(1).text));
    QVERIFY(dialogs.shown.at(1).text.contains("falta a lista de paginas"));
    QVERIFY2(ui.offers.isEmpty(), "no output options are offered for a layout that did not load");
    QVERIFY(!project.isLoaded());
}

void TestReportProject::paramsStayUntilReplaced()
{
    ScriptedDialogs dialogs;
    ScriptedEngineUi ui;
    ui.cancel = true;
    ReportEngine engine("rvsys_acomp", "Etiqueta", true);
    ReportProject project("rv_acomp", "acompanhante", &engine);
    project.setParam("nomepac", "Maria José dos Santos");
    project.setParam("data", "07-03-2026");
    project.execute();
    project.setParam("nomepac", "João da Silva");
    QCOMPARE(project.param("nomepac"), QStringLiteral("João da Silva"));
    QCOMPARE(project.param("data"), QStringLiteral("07-03-2026"));
    QCOMPARE(project.param("barra"), QString());
}

QTEST_MAIN(TestReportProject)
#include "tst_reportproject.moc"
