#include "pdfpages.h"
#include "printcommands.h"
#include "printerdevice.h"
#include "rvs.h"
#include "scripteddialogs.h"
#include "scriptedengineui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QVariantMap patient{{"Id_paciente", 123},
                          {"nome_pac", "Maria José dos Santos"},
                          {"nascimento", QDate(1938, 6, 28)},
                          {"cpf", "669.087.659-46"},
                          {"mae_pac", "Bruna Sant'Ana"}};

// A raw queue's file device holds the job as the program sent it: a PDF, once complete.
bool jobArrived(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 100)
        return false;
    const QByteArray data = file.readAll();
    return data.startsWith("%PDF-") && data.trimmed().endsWith("%%EOF");
}

} // namespace

// Prints through the private scheduler that scripts/cups starts (queues tolvana-a4, the
// default, tolvana-etiqueta and tolvana-pulseira, each writing into DIR/out).
class TestCupsPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wristbandPrintsOnItsPrinterByName();
    void unlistedPrinterFallsBackToTheDefault();
    void previewPrintsOnTheChosenPrinter();

private:
    QString out;
};

void TestCupsPrint::initTestCase()
{
    const QString server = qEnvironmentVariable("CUPS_SERVER");
    if (server.isEmpty() || !server.startsWith(QLatin1Char('/')))
        QSKIP("CUPS_SERVER is not set to a private scheduler: run "
              "eval \"$(scripts/cups start --dir DIR)\" before the tests");
    out = QFileInfo(server).dir().filePath("out");
    QVERIFY2(QPrinterInfo::availablePrinterNames().contains("tolvana-pulseira"),
             qPrintable("the scheduler lists " + QPrinterInfo::availablePrinterNames().join(", ")));
}

void TestCupsPrint::wristbandPrintsOnItsPrinterByName()
{
    const QString job = QDir(out).filePath("tolvana-pulseira.prn");
    QFile::remove(job);
    ScriptedDialogs dialogs;
    ScriptedEngineUi ui;
    Trvs rvs;
    // The role's name is compared without regard to case.
    QCOMPARE(PrintCommands::print(rvs, Document::Pulseira, patient, "TOLVANA-Pulseira"),
             ReportEngine::Outcome::Printed);
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(ui.offers.size(), 1);
    QCOMPARE(ui.offers.first().options.printer, QStringLiteral("tolvana-pulseira"));
    QCOMPARE(ui.statuses, QStringList{"Etiqueta: Printing page 1"});

    QTRY_VERIFY_WITH_TIMEOUT(jobArrived(job), 30000);
    const PdfPages pdf(job);
    QCOMPARE(pdf.pageCount(), 1);
    const QSizeF size = pdf.pageSize();
    QVERIFY2(qAbs(size.width() - 28.0) < 0.05 && qAbs(size.height() - 2.5) < 0.05,
             qPrintable(QString("%1 x %2 cm").arg(size.width()).arg(size.height())));
    QCOMPARE(pdf.barcodes(1, QRectF(21.4, 0.3, 2.5, 1.6)), QStringList{"I2/5:0123"});
}

void TestCupsPrint::unlistedPrinterFallsBackToTheDefault()
{
    const QString job = QDir(out).filePath("tolvana-a4.prn");
    QFile::remove(job);
    ScriptedDialogs dialogs;
    ScriptedEngineUi ui;
    Trvs rvs;
    QCOMPARE(PrintCommands::print(rvs, Document::Etiqueta, patient, "slp440"),
             ReportEngine::Outcome::Printed);
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(PrinterDevice::shared().currentPrinter(), QStringLiteral("tolvana-a4"));
    QTRY_VERIFY_WITH_TIMEOUT(jobArrived(job), 30000);
    const QSizeF size = PdfPages(job).pageSize();
    QVERIFY2(qAbs(size.width() - 10.0) < 0.05 && qAbs(size.height() - 5.5) < 0.05,
             qPrintable(QString("%1 x %2 cm").arg(size.width()).arg(size.height())));
}

void TestCupsPrint::previewPrintsOnTheChosenPrinter()
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedEngineUi ui;
    ui.previewFile = dir.filePath("preview.pdf");
    Trvs rvs;
    rvs.rvsys_pront->setSystemSetups(OutputOptions::Setups(OutputOptions::AllowAll) &
                                     ~OutputOptions::Setups(OutputOptions::AllowSetup));
    rvs.rvsys_pront->setDefaultDest(OutputOptions::Destination::Preview);
    // Not the default queue, so a preview aimed at the system default would show.
    QCOMPARE(PrintCommands::print(rvs, Document::Prontuario, patient, "tolvana-etiqueta"),
             ReportEngine::Outcome::Printed);
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(ui.previews, 1);
    QCOMPARE(ui.previewPrinter, QStringLiteral("tolvana-etiqueta"));
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
