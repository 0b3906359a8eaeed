#include "printcommands.h"
#include "rvs.h"
#include "scripteddialogs.h"
#include "scriptedengineui.h"
#include "templatestore.h"

#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QVariantMap patient{{"Id_paciente", 123},
                          {"nome_pac", "Maria José dos Santos"},
                          {"nascimento", QDate(1938, 6, 28)},
                          {"cpf", "669.087.659-46"}};

bool isPdf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

} // namespace

class TestReportEngine : public QObject
{
    Q_OBJECT
private slots:
    void moduleHoldsSixDocuments_data();
    void moduleHoldsSixDocuments();
    void commandsOfferTheirSetups_data();
    void commandsOfferTheirSetups();
    void cancelPrintsNothing();
    void fileDestinationTellsEveryPage();
    void previewTellsEveryPage();
    void noSystemPrinterIsAnError();
};

void TestReportEngine::moduleHoldsSixDocuments_data()
{
    QTest::addColumn<int>("document");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("templateName");

    QTest::newRow("record sheet") << int(Document::Prontuario) << "Rv_pront"
                                  << "rvsys_pront"
                                  << "Prontuario" << false << "prontuario";
    QTest::newRow("envelope") << int(Document::Etiqueta) << "rv_etiqueta"
                              << "RvSys_etiq"
                              << "Etiqueta" << true << "etiqueta";
    QTest::newRow("companion") << int(Document::Acompanhante) << "rv_acomp"
                               << "rvsys_acomp"
                               << "Etiqueta" << true << "acompanhante";
    QTest::newRow("wristband") << int(Document::Pulseira) << "rv_etiq_puls"
                               << "Rvsys_etiq_puls"
                               << "Etiqueta" << true << "pulseira_direto";
    QTest::newRow("orientations") << int(Document::OriCatarata) << "rv_ori_cat"
                                  << "rvsys_ori_cat"
                                  << "Orientacoes" << false << "ori_catarata";
    QTest::newRow("consent term") << int(Document::TcleCatarata) << "rv_tcle_cat"
                                  << "RvSys_tcle_cat"
                                  << "Orientacoes" << false << "tcle_catarata";
}

void TestReportEngine::moduleHoldsSixDocuments()
{
    QFETCH(int, document);
    QFETCH(QString, project);
    QFETCH(QString, engine);
    QFETCH(QString, title);
    QFETCH(bool, landscape);
    QFETCH(QString, templateName);

    Trvs rvs;
    rvs.setTemplateFolder("/srv/tolvana/modelos");
    ReportProject *p = rvs.findChild<ReportProject *>(project);
    ReportEngine *e = rvs.findChild<ReportEngine *>(engine);
    QVERIFY(p && e);
    QCOMPARE(rvs.project(Document(document)), p);
    QCOMPARE(p->engine(), e);
    QCOMPARE(e->title(), title);
    QCOMPARE(e->isLandscape(), landscape);
    QCOMPARE(TemplateStore::loadBuiltIn(templateName).report.landscape, landscape);
    QCOMPARE(p->projectFile(), "/srv/tolvana/modelos/" + templateName + ".json");
    QCOMPARE(e->systemSetups(), OutputOptions::Setups(OutputOptions::AllowAll));
    QCOMPARE(e->defaultDest(), OutputOptions::Destination::Printer);
}

void TestReportEngine::commandsOfferTheirSetups_data()
{
    QTest::addColumn<int>("document");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("allowed");
    const int all = OutputOptions::AllowAll;
    const int okCancel = OutputOptions::AllowSetup;
    QTest::newRow("record sheet") << int(Document::Prontuario) << "Prontuario" << all;
    QTest::newRow("envelope") << int(Document::Etiqueta) << "Etiqueta" << okCancel;
    QTest::newRow("companion") << int(Document::Acompanhante) << "Etiqueta" << okCancel;
    QTest::newRow("wristband") << int(Document::Pulseira) << "Etiqueta" << okCancel;
    QTest::newRow("orientations") << int(Document::OriCatarata) << "Orientacoes" << all;
    QTest::newRow("consent term") << int(Document::TcleCatarata) << "Orientacoes" << all;
}

void TestReportEngine::commandsOfferTheirSetups()
{
    QFETCH(int, document);
    QFETCH(QString, title);
    QFETCH(int, allowed);

    ScriptedDialogs dialogs;
    ScriptedEngineUi ui;
    ui.cancel = true;
    Trvs rvs;
    // Twice: a narrowed label engine stays narrowed for the rest of the run.
    for (int run = 0; run < 2; ++run) {
        PrintCommands::print(rvs, Document(document), patient, "slp440");
        QCOMPARE(ui.offers.size(), run + 1);
        const ScriptedEngineUi::Offer &offer = ui.offers.last();
        QCOMPARE(offer.title, title);
        QCOMPARE(int(offer.allowed), allowed);
        QCOMPARE(offer.options.destination, OutputOptions::Destination::Printer);
        QCOMPARE(offer.options.copies, 1);
    }
}

void TestReportEngine::cancelPrintsNothing()
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedEngineUi ui;
    ui.cancel = true;
    Trvs rvs;
    rvs.rvsys_pront->setOutputFileName(dir.filePath("pront.pdf"));
    QCOMPARE(PrintCommands::print(rvs, Document::Prontuario, patient, QString()),
             ReportEngine::Outcome::Cancelled);
    QVERIFY(ui.statuses.isEmpty());
    QVERIFY2(dialogs.shown.isEmpty(), "Cancel ends the run without a message");
    QVERIFY(QDir(dir.path()).isEmpty());
    QCOMPARE(rvs.Rv_pront->param("nomepac"), QStringLiteral("Maria José dos Santos"));
}

void TestReportEngine::fileDestinationTellsEveryPage()
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedEngineUi ui;
    ui.toFile = dir.filePath("termo.pdf");
    Trvs rvs;
    QCOMPARE(PrintCommands::print(rvs, Document::TcleCatarata, patient, QString()),
             ReportEngine::Outcome::Printed);
    QVERIFY(isPdf(ui.toFile));
    QCOMPARE(ui.statuses,
             (QStringList{"Orientacoes: Generating page 1", "Orientacoes: Generating page 2"}));
    QCOMPARE(ui.closed, 1);
    QVERIFY(dialogs.shown.isEmpty());
}

void TestReportEngine::previewTellsEveryPage()
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedEngineUi ui;
    ui.previewFile = dir.filePath("preview.pdf");
    Trvs rvs;
    rvs.rvsys_ori_cat->setSystemSetups(OutputOptions::Setups(OutputOptions::AllowAll) &
                                       ~OutputOptions::Setups(OutputOptions::AllowSetup));
    rvs.rvsys_ori_cat->setDefaultDest(OutputOptions::Destination::Preview);
    QCOMPARE(PrintCommands::print(rvs, Document::OriCatarata, patient, QString()),
             ReportEngine::Outcome::Printed);
    QVERIFY2(ui.offers.isEmpty(), "without AllowSetup the engine shows no dialog");
    QCOMPARE(ui.previews, 1);
    QVERIFY(isPdf(ui.previewFile));
    QCOMPARE(ui.statuses,
             (QStringList{"Orientacoes: Generating page 1", "Orientacoes: Generating page 2"}));
}

void TestReportEngine::noSystemPrinterIsAnError()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("this system lists printers; the printer path is tested by tst_cupsprint");
    ScriptedDialogs dialogs;
    ScriptedEngineUi ui;
    Trvs rvs;
    QCOMPARE(PrintCommands::print(rvs, Document::Pulseira, patient, "ZDesigner GC420t"),
             ReportEngine::Outcome::Failed);
    QCOMPARE(dialogs.texts(), QStringList{"Nenhuma impressora instalada"});
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
