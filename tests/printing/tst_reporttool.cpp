#include "pdfpages.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// Runs tolvana-report as a user would, without a display or a platform named.
Run tool(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("TOLVANA_REPORT"), args);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList texts(const QString &pdf)
{
    QStringList all;
    for (const PdfWord &word : PdfPages(pdf).words())
        all.append(word.text);
    return all;
}

} // namespace

class TestReportTool : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsTemplatesAndParameters();
    void rendersBuiltInByName();
    void rendersFileByPath();
    void badTemplateFailsClearly_data();
    void badTemplateFailsClearly();
    void usage();
};

void TestReportTool::initTestCase()
{
    QVERIFY2(QFile::exists(qEnvironmentVariable("TOLVANA_REPORT")),
             "TOLVANA_REPORT names the tolvana-report executable");
}

void TestReportTool::listsTemplatesAndParameters()
{
    const Run run = tool({"--list"});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), QStringLiteral("prontuario: npront barra nomepac dn cpf fixo celular "
                                         "endereco bairro cep cidade uf maenome convenio "
                                         "cartaosus"));
    QCOMPARE(lines.at(1), QStringLiteral("etiqueta: npront nomepac dn cpf barra maenome"));
    QCOMPARE(lines.at(2), QStringLiteral("acompanhante: barra data nomepac"));
    QCOMPARE(lines.at(3), QStringLiteral("pulseira_direto: pront nomepac dnpac hoje"));
    QCOMPARE(lines.at(4), QStringLiteral("ori_catarata: nomepac"));
    QCOMPARE(lines.at(5), QStringLiteral("tcle_catarata: nomepac cpfpac data"));
}

void TestReportTool::rendersBuiltInByName()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pulseira.pdf");
    const Run run = tool({"pulseira_direto", pdf, "pront=123", "nomepac=José da Silva=Filho"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(PdfPages(pdf).pageCount(), 1);
    const QStringList printed = texts(pdf);
    QVERIFY(printed.contains("da"));
    QVERIFY2(printed.contains("Silva=Filho"), "a value keeps everything after its first '='");
    QCOMPARE(PdfPages(pdf).barcodes(1, QRectF(9.5, 0.3, 2.0, 1.6)), QStringList{"I2/5:0123"});
}

void TestReportTool::rendersFileByPath()
{
    QTemporaryDir dir;
    const QString layout = dir.filePath("aviso.json");
    QFile file(layout);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "tolvana-report", "version": 1,
        "paper": {"width": 10, "height": 5.5, "orientation": "landscape"},
        "pages": [[{"type": "text", "left": 1, "top": 1, "width": 8,
                    "font": {"size": 12}, "field": "Param.aviso"}]]})");
    file.close();
    const QString pdf = dir.filePath("aviso.pdf");
    const Run run = tool({layout, pdf, "aviso=Retorno"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(texts(pdf), QStringList{"Retorno"});
}

void TestReportTool::badTemplateFailsClearly_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("fault");
    QTest::newRow("broken JSON") << QByteArray("{\"format\": \"tolvana-report\",\n  \"version\": }")
                                 << "linha 2, coluna";
    QTest::newRow("wrong version")
        << QByteArray(R"({"format": "tolvana-report", "version": 9, "pages": []})")
        << "versao 9 nao suportada";
    QTest::newRow("element without position")
        << QByteArray(R"({"format": "tolvana-report", "version": 1, "paper": {"size": "A4"},
                       "pages": [[{"type": "line", "direction": "vertical"}]]})")
        << "pagina 1, elemento 1: falta o numero \"left\"";
    QTest::newRow("no such template") << QByteArray() << "nao existe";
}

void TestReportTool::badTemplateFailsClearly()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString layout = dir.filePath("modelo.json");
    if (!content.isEmpty()) {
        QFile file(layout);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QString pdf = dir.filePath("saida.pdf");
    const Run run = tool({layout, pdf});
    QVERIFY2(!run.crashed, "a bad template is an error, never a crash");
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(layout), qPrintable(run.err));
    QVERIFY2(run.err.contains(fault), qPrintable(run.err));
    QVERIFY(!QFile::exists(pdf));
}

void TestReportTool::usage()
{
    const Run run = tool({});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("tolvana-report MODELO SAIDA.pdf"));
}

QTEST_GUILESS_MAIN(TestReportTool)
#include "tst_reporttool.moc"
