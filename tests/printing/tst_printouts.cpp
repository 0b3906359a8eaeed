#include "barcodelayout.h"
#include "pdfpages.h"
#include "printcommands.h"
#include "rvs.h"
#include "scripteddialogs.h"
#include "scriptedengineui.h"

#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate today(2026, 3, 7);

QVariantMap demoPatient()
{
    return {
        {"Id_paciente", 123},
        {"nome_pac", "Maria José dos Santos"},
        {"nascimento", QDate(1938, 6, 28)},
        {"cpf", "669.087.659-46"},
        {"tel_fixo_pac", "(31)3795-4735"},
        {"cel_pac", "(31)95681-4401"},
        {"logradouro_pac", "Rua Itaú"},
        {"numero_pac", 388},
        {"complemento_pac", "Casa 2"},
        {"bairro_pac", "Alvorada"},
        {"cidade_pac", "Contagem"},
        {"uf_pac", "MG"},
        {"mae_pac", "Bruna Sant'Ana"},
        {"cep_pac", 32108312},
        {"conv", "Saude Total"},
        {"cns_pac", "715968771743593"},
    };
}

// Arial's (and Liberation Sans's) line from ascent to descent, and its space, in ems.
constexpr double lineEms = 1.1165;
constexpr double spaceEms = 569.0 / 2048;
constexpr double cmPerPoint = 2.54 / 72;
constexpr double tolerance = 0.05;

enum Align
{
    Left,
    Center,
    Right
};

// Width of a word in Liberation Sans, as a fraction of the font size.
double wordEms(const QString &word, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(2048);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).horizontalAdvance(word) / 2048;
}

int leadingSpaces(const QString &text)
{
    int n = 0;
    while (n < text.size() && text.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

int trailingSpaces(const QString &text)
{
    int n = 0;
    while (n < text.size() && text.at(text.size() - 1 - n) == QLatin1Char(' '))
        ++n;
    return n;
}

// The run of words that spells text, nearest to where it is expected.
QList<PdfWord> findText(const QList<PdfWord> &words, int page, const QString &text,
                        const QPointF &near)
{
    const QStringList wanted = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<PdfWord> best;
    double bestDistance = 1e9;
    for (int i = 0; i + wanted.size() <= words.size(); ++i) {
        bool match = true;
        for (int j = 0; j < wanted.size() && match; ++j)
            match = words.at(i + j).page == page && words.at(i + j).text == wanted.at(j);
        if (!match)
            continue;
        const double distance = QLineF(words.at(i).box.topLeft(), near).length();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = words.mid(i, wanted.size());
        }
    }
    return best;
}

} // namespace

class TestPrintouts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void textLandsInPlace_data();
    void textLandsInPlace();
    void pagesAndFonts_data();
    void pagesAndFonts();
    void barcodesDecode_data();
    void barcodesDecode();
    void wristbandSymbolsWholeForLongNumbers_data();
    void wristbandSymbolsWholeForLongNumbers();
    void consentNameAndCpfFallOnBlanks();
    void noPatientPrintsOnlyFixedTexts_data();
    void noPatientPrintsOnlyFixedTexts();
    void longNameRunsOn();

private:
    QString print(Document document, const QVariantMap &patient, const QString &file);

    QTemporaryDir dir;
    QMap<int, QString> printed;
    QMap<int, QList<PdfWord>> words;
};

QString TestPrintouts::print(Document document, const QVariantMap &patient, const QString &file)
{
    ScriptedDialogs dialogs;
    ScriptedEngineUi ui;
    ui.toFile = dir.filePath(file);
    Trvs rvs;
    const ReportEngine::Outcome outcome =
        PrintCommands::print(rvs, document, patient, QString(), today);
    if (outcome != ReportEngine::Outcome::Printed || !dialogs.shown.isEmpty())
        qWarning("%s: %s", qPrintable(file), qPrintable(dialogs.texts().join(' ')));
    return ui.toFile;
}

void TestPrintouts::initTestCase()
{
    int exitCode = -1;
    PdfPages::run("pdftotext", {"-v"}, &exitCode);
    QVERIFY2(exitCode == 0, "poppler-utils is needed");
    for (Document document : allDocuments()) {
        const QString path = print(document, demoPatient(),
                                   QLatin1String(documentSpec(document).templateName) + ".pdf");
        QVERIFY2(QFile::exists(path), qPrintable(path));
        printed.insert(int(document), path);
        words.insert(int(document), PdfPages(path).words());
        QVERIFY(!words.value(int(document)).isEmpty());
    }
}

void TestPrintouts::textLandsInPlace_data()
{
    QTest::addColumn<int>("document");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("align");

    const auto row = [](Document d, int page, const char *text, double left, double top,
                        double width, double size, bool bold = false, Align align = Left) {
        QTest::addRow("%s: %s", documentSpec(d).templateName, text)
            << int(d) << page << QString::fromUtf8(text) << left << top << width << size << bold
            << int(align);
    };
    const Document sheet = Document::Prontuario;
    row(sheet, 1, "CLÍNICA DE OLHOS TOLVANA", 7.10, 1.50, 10.94, 16);
    row(sheet, 1, "Prontuario :", 0.77, 3.73, 2.78, 14);
    row(sheet, 1, "123", 3.57, 3.70, 3.48, 14);
    row(sheet, 1, "Nome :", 0.77, 4.39, 1.68, 14);
    row(sheet, 1, "Maria José dos Santos", 2.46, 4.43, 13.38, 14);
    row(sheet, 1, "DN:", 16.27, 4.47, 1.08, 14);
    row(sheet, 1, "28/06/1938", 17.43, 4.46, 2.78, 14);
    row(sheet, 1, "CPF :", 0.77, 5.06, 1.58, 14);
    row(sheet, 1, "669.087.659-46", 2.23, 5.06, 4.18, 14);
    row(sheet, 1, "Fixo :", 6.97, 5.06, 1.38, 14);
    row(sheet, 1, "(31)3795-4735", 8.34, 5.06, 3.98, 14);
    row(sheet, 1, "Celular:", 13.07, 5.06, 1.88, 14);
    row(sheet, 1, "(31)95681-4401", 15.14, 5.06, 4.28, 14);
    row(sheet, 1, "End :", 0.77, 5.59, 1.28, 14);
    row(sheet, 1, "Rua Itaú - 388 - Casa 2", 2.22, 5.59, 11.38, 14);
    row(sheet, 1, "Bairro: ", 13.87, 5.59, 1.68, 14);
    row(sheet, 1, "Alvorada", 15.70, 5.59, 4.48, 14);
    row(sheet, 1, "CEP:", 0.77, 6.22, 1.38, 14);
    row(sheet, 1, "32108312", 2.10, 6.22, 3.98, 14, false, Center);
    row(sheet, 1, "Cidade:", 7.27, 6.22, 1.98, 14);
    row(sheet, 1, "Contagem", 9.18, 6.22, 7.88, 14);
    row(sheet, 1, "MG", 18.30, 6.22, 1.48, 14);
    row(sheet, 1, "None da Mae:", 0.77, 6.80, 3.28, 14);
    row(sheet, 1, "Bruna Sant'Ana", 4.10, 6.80, 10.78, 14);
    row(sheet, 1, "Convenio :", 0.77, 7.36, 2.58, 14);
    row(sheet, 1, "Saude Total", 3.30, 7.36, 6.28, 14);
    row(sheet, 1, "CNS :", 11.17, 7.36, 1.38, 14);
    row(sheet, 1, "715968771743593", 12.60, 7.36, 6.58, 14);
    row(sheet, 1, "____/____/_____  : ____________________________________", 1.00, 8.50, 11.34, 12);
    // The bar code's digits, under its bars.
    row(sheet, 1, "123", 8.00, 3.82 + 0.59, 1, 8);

    const Document envelope = Document::Etiqueta;
    row(envelope, 1, "Pront :", 4.77, 0.53, 1.58, 14, true);
    row(envelope, 1, "123", 6.47, 0.50, 1.88, 14, true, Right);
    row(envelope, 1, "Maria José dos Santos", 0.66, 1.43, 8.88, 14, true);
    row(envelope, 1, "DN:", 0.66, 1.97, 1.08, 12);
    row(envelope, 1, "28/06/1938", 1.53, 1.96, 3.38, 12);
    row(envelope, 1, "CPF :", 0.66, 2.46, 1.38, 12);
    row(envelope, 1, "669.087.659-46", 1.83, 2.46, 4.78, 12);
    row(envelope, 1, "Mae:", 0.66, 3.00, 0.98, 10);
    row(envelope, 1, "Bruna Sant'Ana", 1.60, 3.00, 4.98, 10);

    const Document companion = Document::Acompanhante;
    row(companion, 1, "07-03-2026", 3.06, 0.83, 4.58, 11, false, Center);
    row(companion, 1, "ACOMPANHANTE", 0.40, 1.70, 9.04, 26, true, Center);
    row(companion, 1, "Maria José dos Santos", 0.56, 2.83, 8.88, 14, false, Center);

    const Document wristband = Document::Pulseira;
    row(wristband, 1, "Maria José dos Santos", 14.30, 1.03, 7.24, 11, true);
    row(wristband, 1, "DN :", 14.30, 1.75, 0.84, 10);
    row(wristband, 1, "28/06/1938", 15.10, 1.75, 2.94, 10);
    row(wristband, 1, "PRONT:", 16.00, 0.50, 1.54, 10);
    row(wristband, 1, "123", 17.50, 0.50, 2.54, 10);
    row(wristband, 1, "07-03-2026", 19.40, 1.75, 2.04, 10);
    // Both bar codes print their digits with the leading zero of an odd count.
    row(wristband, 1, "0123", 10.00, 0.60 + 1.04, 1, 8);
    row(wristband, 1, "0123", 21.90, 0.60 + 1.04, 1, 8);

    const Document orientations = Document::OriCatarata;
    row(orientations, 1, " ORIENTAÇÕES PARA FACECTOMIA / FACOEMULSIFICAÇÃO COM IMPLANTE ", 5.84,
        1.52, 14.22, 10);
    row(orientations, 1, "DE LENTE INTRA OCULAR - CIRURGIA DA CATARATA", 8.38, 2.03, 9.65, 10);
    row(orientations, 1, "Maria José dos Santos", 2.57, 3.78, 13.28, 11);
    row(orientations, 1, "Paciente :", 0.76, 3.81, 2.54, 10);
    // The memo's text starts after a line of spaces and seven empty lines.
    row(orientations, 1, "Orientações para a cirurgia de catarata:", 0.76, 0.51 + 8 * 0.47, 19.56,
        11);
    row(orientations, 1, "ANTES DA CIRURGIA", 0.76, 0.51 + 10 * 0.47, 19.56, 11);
    row(orientations, 2, "16)", 0.76, 1.27, 20.07, 11);

    const Document consent = Document::TcleCatarata;
    row(consent, 1, "Termo de Consentimento Livre e Esclarecido", 5.33, 1.78, 14.22, 14, false,
        Center);
    row(consent, 1, "para Cirurgia de Catarata ", 5.33, 2.54, 14.22, 14, false, Center);
    row(consent, 1, "Maria José dos Santos", 5.61, 4.42, 8.97, 11);
    row(consent, 1, "669.087.659-46", 5.36, 4.90, 3.38, 11);
    row(consent, 2, "Contagem(MG) ____/_____/_____", 1.12, 25.55, 8.97, 11);
}

void TestPrintouts::textLandsInPlace()
{
    QFETCH(int, document);
    QFETCH(int, page);
    QFETCH(QString, text);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, width);
    QFETCH(double, size);
    QFETCH(bool, bold);
    QFETCH(int, align);

    const double space = spaceEms * size * cmPerPoint;
    const double lead = leadingSpaces(text) * space;
    const double trail = trailingSpaces(text) * space;
    const QPointF anchor(align == Left ? left : left + width / 2, top);
    const QList<PdfWord> run = findText(words.value(document), page, text, anchor);
    QVERIFY2(!run.isEmpty(), qPrintable("not printed: " + text));
    const QRectF box = run.first().box.united(run.last().box);

    double expectedLeft = left + lead;
    if (align == Center)
        expectedLeft = left + width / 2 + (lead - trail) / 2 - box.width() / 2;
    else if (align == Right)
        expectedLeft = left + width - trail - box.width();
    QVERIFY2(qAbs(box.left() - expectedLeft) <= tolerance,
             qPrintable(QString("left %1 cm, expected %2").arg(box.left()).arg(expectedLeft)));
    QVERIFY2(qAbs(box.top() - top) <= tolerance,
             qPrintable(QString("top %1 cm, expected %2").arg(box.top()).arg(top)));

    const double printedSize = run.first().box.height() / (lineEms * cmPerPoint);
    QVERIFY2(qAbs(printedSize - size) <= 0.5,
             qPrintable(QString("font size %1 pt, expected %2").arg(printedSize).arg(size)));
    // Bold and regular differ in width; the printed word must match the expected weight.
    const QString first = run.first().text;
    const double printedEms = run.first().box.width() / (size * cmPerPoint);
    const double asExpected = qAbs(printedEms - wordEms(first, bold));
    const double asOther = qAbs(printedEms - wordEms(first, !bold));
    if (qAbs(wordEms(first, bold) - wordEms(first, !bold)) > 0.02)
        QVERIFY2(asExpected < asOther, bold ? "expected bold" : "expected regular weight");
}

void TestPrintouts::pagesAndFonts_data()
{
    QTest::addColumn<int>("document");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QStringList>("fonts");
    const QSizeF a4(21.0, 29.7), label(10.0, 5.5), band(28.0, 2.5);
    const QStringList regular{"LiberationSans"};
    const QStringList both{"LiberationSans", "LiberationSans-Bold"};
    QTest::newRow("record sheet") << int(Document::Prontuario) << 1 << a4 << regular;
    QTest::newRow("envelope") << int(Document::Etiqueta) << 1 << label << both;
    QTest::newRow("companion") << int(Document::Acompanhante) << 1 << label << both;
    QTest::newRow("wristband") << int(Document::Pulseira) << 1 << band << both;
    QTest::newRow("orientations") << int(Document::OriCatarata) << 2 << a4 << regular;
    QTest::newRow("consent term") << int(Document::TcleCatarata) << 2 << a4 << regular;
}

void TestPrintouts::pagesAndFonts()
{
    QFETCH(int, document);
    QFETCH(int, pages);
    QFETCH(QSizeF, paper);
    QFETCH(QStringList, fonts);
    const PdfPages pdf(printed.value(document));
    QCOMPARE(pdf.pageCount(), pages);
    for (int page = 1; page <= pages; ++page) {
        const QSizeF size = pdf.pageSize(page);
        // PDF page boxes are whole points.
        QVERIFY2(
            qAbs(size.width() - paper.width()) <= 0.02 &&
                qAbs(size.height() - paper.height()) <= 0.02,
            qPrintable(
                QString("page %1 is %2 x %3 cm").arg(page).arg(size.width()).arg(size.height())));
    }
    QStringList names;
    for (const PdfFont &font : pdf.fonts()) {
        QVERIFY2(font.embedded, qPrintable(font.name + " is not embedded"));
        names.append(font.name);
    }
    names.sort();
    QCOMPARE(names, fonts);
}

void TestPrintouts::barcodesDecode_data()
{
    QTest::addColumn<int>("document");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QString>("symbol");
    QTest::newRow("record sheet") << int(Document::Prontuario) << QRectF(7.5, 3.4, 5, 1.4)
                                  << "CODE-128:123";
    QTest::newRow("envelope") << int(Document::Etiqueta) << QRectF(6.5, 2.3, 3.5, 1.1)
                              << "CODE-128:123";
    QTest::newRow("companion") << int(Document::Acompanhante) << QRectF(7.6, 0.4, 2.4, 1.0)
                               << "CODE-128:123";
    // The picture starts at 11.50 cm; the first symbol must end before it.
    QTest::newRow("wristband, first")
        << int(Document::Pulseira) << QRectF(9.5, 0.3, 2.0, 1.6) << "I2/5:0123";
    QTest::newRow("wristband, second")
        << int(Document::Pulseira) << QRectF(21.4, 0.3, 2.5, 1.6) << "I2/5:0123";
}

void TestPrintouts::barcodesDecode()
{
    QFETCH(int, document);
    QFETCH(QRectF, area);
    QFETCH(QString, symbol);
    QCOMPARE(PdfPages(printed.value(document)).barcodes(1, area), QStringList{symbol});
}

void TestPrintouts::wristbandSymbolsWholeForLongNumbers_data()
{
    QTest::addColumn<int>("pront");
    QTest::addColumn<double>("left");
    QTest::addColumn<QString>("symbol");
    // From 5 digits on, the first symbol (1.60 cm) runs under the picture at 11.50 cm.
    QTest::newRow("5 digits, first") << 12345 << 10.00 << "012345";
    QTest::newRow("5 digits, second") << 12345 << 21.90 << "012345";
    QTest::newRow("6 digits, first") << 123456 << 10.00 << "123456";
    QTest::newRow("6 digits, second") << 123456 << 21.90 << "123456";
}

void TestPrintouts::wristbandSymbolsWholeForLongNumbers()
{
    QFETCH(int, pront);
    QFETCH(double, left);
    QFETCH(QString, symbol);
    QVariantMap patient = demoPatient();
    patient.insert("Id_paciente", pront);
    const PdfPages pdf(
        print(Document::Pulseira, patient, QStringLiteral("pront-%1.pdf").arg(pront)));
    QCOMPARE(pdf.barcodes(1, QRectF(left - 0.5, 0.3, 2.5, 1.6)), QStringList{"I2/5:" + symbol});
    // zbar still reads a symbol whose stop bar a picture has cut down, so compare every bar too.
    const BarcodeLayout layout = layoutBarcode(BarcodeKind::Interleaved2of5, symbol);
    QString expected;
    double at = 0;
    for (const QRectF &bar : layout.bars) {
        expected += QString(qRound((bar.x() - at) / narrowBarCm), QLatin1Char('0'));
        expected += QString(qRound(bar.width() / narrowBarCm), QLatin1Char('1'));
        at = bar.right();
    }
    QCOMPARE(pdf.modules(1, left, left + layout.width, 0.60 + layout.barHeight / 2), expected);
}

void TestPrintouts::consentNameAndCpfFallOnBlanks()
{
    const QList<PdfWord> &all = words.value(int(Document::TcleCatarata));
    // The blanks are the first runs of underscores on the memo's first two text lines.
    const auto blankUnder = [&](const QString &value) -> QString {
        const QList<PdfWord> run = findText(all, 1, value, QPointF(5.5, 4.6));
        if (run.isEmpty())
            return value + " not printed";
        const QRectF printed = run.first().box.united(run.last().box);
        for (const PdfWord &word : all) {
            if (word.page != 1 || !word.text.startsWith(QLatin1String("____")))
                continue;
            if (qAbs(word.box.top() - printed.top()) < 0.15 && word.box.left() <= printed.left() &&
                word.box.right() >= printed.right())
                return {};
        }
        return value + " is not on a blank";
    };
    QCOMPARE(blankUnder("Maria José dos Santos"), QString());
    QCOMPARE(blankUnder("669.087.659-46"), QString());
}

void TestPrintouts::noPatientPrintsOnlyFixedTexts_data()
{
    QTest::addColumn<int>("document");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QRectF>("barcodeArea");
    QTest::newRow("record sheet") << int(Document::Prontuario)
                                  << QStringList{"CLÍNICA", "DE", "OLHOS", "TOLVANA", "Rua", "das",
                                                 "Acácias,", "1250", "-", "2º", "andar", "-",
                                                 "Telefone", "(31)", "3000-0000", "CEP",
                                                 "32010-000", "-", "Centro", "-", "Contagem", "-",
                                                 "MG", "Prontuario", ":", "Nome", ":", "DN:", "CPF",
                                                 ":", "Fixo", ":", "Celular:", "End", ":",
                                                 // the address keeps its two separators
                                                 "-", "-", "Bairro:", "CEP:", "Cidade:", "None",
                                                 "da", "Mae:", "Convenio", ":", "CNS", ":",
                                                 "____/____/_____", ":",
                                                 "____________________________________"}
                                  << QRectF(7.5, 3.4, 5, 1.4);
    QTest::newRow("companion") << int(Document::Acompanhante)
                               << QStringList{"07-03-2026", "ACOMPANHANTE"}
                               << QRectF(7.6, 0.4, 2.4, 1.0);
    QTest::newRow("wristband") << int(Document::Pulseira)
                               << QStringList{"PRONT:", "DN", ":", "07-03-2026"}
                               << QRectF(9.5, 0.3, 2.0, 1.6);
}

void TestPrintouts::noPatientPrintsOnlyFixedTexts()
{
    QFETCH(int, document);
    QFETCH(QStringList, expected);
    QFETCH(QRectF, barcodeArea);
    const QString path =
        print(Document(document), QVariantMap(), QStringLiteral("empty-%1.pdf").arg(document));
    const PdfPages pdf(path);
    QStringList texts;
    for (const PdfWord &word : pdf.words())
        texts.append(word.text);
    texts.sort();
    expected.sort();
    QCOMPARE(texts, expected);
    QCOMPARE(pdf.barcodes(1, barcodeArea), QStringList());
}

void TestPrintouts::longNameRunsOn()
{
    QVariantMap patient = demoPatient();
    patient.insert("nome_pac", "Maria Aparecida da Conceição dos Santos Oliveira Magalhães");
    const QString path = print(Document::Pulseira, patient, "long-name.pdf");
    const QList<PdfWord> run = findText(PdfPages(path).words(), 1,
                                        patient.value("nome_pac").toString(), QPointF(14.3, 1.03));
    QVERIFY2(!run.isEmpty(), "the whole name is printed, not shortened");
    QVERIFY2(run.last().box.right() > 14.30 + 7.24, "a long name runs past its element's width");
}

QTEST_MAIN(TestPrintouts)
#include "tst_printouts.moc"
