// The printed day sheet, read back from the PDF.
#include "daylistlayout.h"
#include "pdfpages.h"
#include "reportrenderer.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The lines of one page from top to bottom, each line's words from left to right, the lines
// joined by " / ".
QString pageText(const QList<PdfWord> &words, int page)
{
    QMap<int, QMap<double, QString>> lines; // by baseline in tenths of a millimetre, then left
    for (const PdfWord &word : words)
        if (word.page == page)
            lines[qRound(word.box.bottom() * 100)].insert(word.box.left(), word.text);
    QStringList texts;
    for (const auto &line : std::as_const(lines))
        texts << line.values().join(QLatin1Char(' '));
    return texts.join(QStringLiteral(" / "));
}

} // namespace

class TestDayListLayout : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;

    QList<PdfWord> printed(const QDate &day, const QList<DayListLayout::Line> &lines, int *pages)
    {
        const QString path = folder.filePath(QStringLiteral("dia.pdf"));
        const QString error = ReportRenderer::renderPdf(DayListLayout::build(day, lines), {}, path);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        const PdfPages pdf(path);
        *pages = pdf.pageCount();
        return pdf.words();
    }

private slots:
    void eachProfessionalOnPagesOfTheirOwn()
    {
        QList<DayListLayout::Line> lines{
            {"Ana Oliveira", "08:00", "Maria das Dores", 76, "UNIMED", "CONSULTA", "(31)99999-0000",
             "Chegou"},
            {"Ana Oliveira", "08:30", {}, -1, {}, {}, {}, "Marcado"},
        };
        const int many = DayListLayout::linesPerPage() + 3;
        for (int i = 0; i < many; ++i)
            lines.append({"Bruno Costa",
                          QTime(7, 0).addSecs(i * 600).toString("HH:mm"),
                          QStringLiteral("Paciente %1").arg(i + 1),
                          40,
                          "SUS",
                          "RETORNO",
                          {},
                          "Marcado"});
        lines.append({"Carlos Mendes",
                      "14:00",
                      "Joana D'Arc Ferreira de Albuquerque Cavalcanti Sobrinha",
                      9,
                      {},
                      {},
                      {},
                      "Faltou"});
        int pages = 0;
        const QList<PdfWord> words = printed(QDate(2026, 12, 14), lines, &pages);
        QCOMPARE(pages, 4);
        const QString first = pageText(words, 1);
        QCOMPARE(first, "Agenda do dia / 14/12/2026 (segunda-feira) / Profissional: Ana Oliveira / "
                        "Hora Paciente Idade Convenio Procedimento Telefone Situacao / "
                        "08:00 Maria das Dores 76 UNIMED CONSULTA (31)99999-0000 Chegou / "
                        "08:30 (livre) / Pagina 1 de 4");
        QVERIFY(pageText(words, 2).contains("Profissional: Bruno Costa / Hora"));
        QVERIFY(pageText(words, 2).contains(
            QStringLiteral("Paciente %1 40 SUS RETORNO Marcado / Pagina 2 de 4")
                .arg(DayListLayout::linesPerPage())));
        QVERIFY(pageText(words, 3).contains("Profissional: Bruno Costa / Hora"));
        QVERIFY(pageText(words, 3).contains(
            QStringLiteral("Paciente %1 40 SUS RETORNO Marcado / Pagina 3 de 4").arg(many)));
        const QString last = pageText(words, 4);
        QVERIFY2(last.contains("Profissional: Carlos Mendes"), qPrintable(last));
        // A name wider than its column is cut with an ellipsis, not drawn over the next one.
        QVERIFY2(last.contains(QStringLiteral("Joana D'Arc Ferreira de")), qPrintable(last));
        QVERIFY(last.contains(QChar(0x2026)));
        QVERIFY(!last.contains("Sobrinha"));
        QVERIFY2(last.endsWith(" 9 Faltou / Pagina 4 de 4"), qPrintable(last));
    }

    void aDayWithoutSlots()
    {
        int pages = 0;
        const QList<PdfWord> words = printed(QDate(2026, 12, 13), {}, &pages);
        QCOMPARE(pages, 1);
        QCOMPARE(pageText(words, 1),
                 "Agenda do dia / 13/12/2026 / Nenhum horario neste dia. / Pagina 1 de 1");
    }
};

QTEST_MAIN(TestDayListLayout)
#include "tst_daylistlayout.moc"
