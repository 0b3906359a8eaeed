#include "daylistlayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>

namespace {

constexpr double margin = 1.0;
constexpr double firstLineTop = 3.6;
constexpr double lineHeight = 0.55;
constexpr double lastLineTop = 18.9;
constexpr double pageWidth = 29.7; // A4 lying down: room for whole names and procedures
constexpr double bodySize = 9;

struct ColumnSpec
{
    const char *heading;
    double width;
};

constexpr ColumnSpec columns[] = {{"Hora", 1.2},     {"Paciente", 6.6},     {"Idade", 1.1},
                                  {"Convenio", 3.2}, {"Procedimento", 7.0}, {"Telefone", 5.6},
                                  {"Situacao", 3.0}};

TemplateElement text(double left, double top, double width, const QString &value, double size,
                     bool bold = false)
{
    TemplateElement element;
    element.kind = TemplateElement::Kind::Text;
    element.left = left;
    element.top = top;
    element.width = width;
    element.font.size = size;
    element.font.bold = bold;
    element.text = value;
    return element;
}

TemplateElement rule(double top)
{
    TemplateElement element;
    element.kind = TemplateElement::Kind::Line;
    element.left = margin;
    element.top = top;
    element.width = pageWidth - 2 * margin;
    return element;
}

// Text is drawn whole, so a value wider than its column is cut here with an ellipsis.
QString fitted(const QString &value, double widthCm, double size)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(int(size * 100)); // hundredths of a point: independent of the screen
    const double available = (widthCm - 0.15) / 2.54 * 72 * 100;
    return QFontMetricsF(font).elidedText(value.simplified(), Qt::ElideRight, available);
}

void addHeading(TemplatePage &page, const QDate &day, const QString &professional)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    page.elements << text(margin, 1.0, pageWidth - 2 * margin, QLatin1String(DayListLayout::title),
                          14, true)
                  << text(margin, 1.75, pageWidth - 2 * margin,
                          day.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" (") +
                              brazil.dayName(day.dayOfWeek()) + QLatin1Char(')'),
                          11)
                  << text(margin, 2.35, pageWidth - 2 * margin,
                          QStringLiteral("Profissional: ") + professional, 11, true);
    double left = margin;
    for (const ColumnSpec &column : columns) {
        page.elements << text(left, 3.0, column.width, QLatin1String(column.heading), bodySize,
                              true);
        left += column.width;
    }
    page.elements << rule(3.45);
}

} // namespace

int DayListLayout::linesPerPage()
{
    return int((lastLineTop - firstLineTop) / lineHeight) + 1;
}

ReportTemplate DayListLayout::build(const QDate &day, const QList<Line> &lines)
{
    ReportTemplate report;
    report.name = QStringLiteral("agenda_dia");
    report.a4 = true;
    report.landscape = true;
    QString professional;
    int onPage = linesPerPage();
    for (const Line &line : lines) {
        if (line.professional != professional || onPage == linesPerPage()) {
            professional = line.professional;
            report.pages.append(TemplatePage{});
            addHeading(report.pages.last(), day, professional);
            onPage = 0;
        }
        const QStringList values{line.time,
                                 line.patient.isEmpty() ? QStringLiteral("(livre)") : line.patient,
                                 line.age >= 0 ? QString::number(line.age) : QString(),
                                 line.insurer,
                                 line.procedure,
                                 line.phones,
                                 line.patient.isEmpty() ? QString() : line.status};
        const double top = firstLineTop + onPage * lineHeight;
        double left = margin;
        for (int i = 0; i < values.size(); ++i) {
            report.pages.last().elements
                << text(left, top, columns[i].width, fitted(values[i], columns[i].width, bodySize),
                        bodySize);
            left += columns[i].width;
        }
        ++onPage;
    }
    if (report.pages.isEmpty()) {
        report.pages.append(TemplatePage{});
        report.pages.last().elements
            << text(margin, 1.0, pageWidth - 2 * margin, QLatin1String(title), 14, true)
            << text(margin, 1.75, pageWidth - 2 * margin,
                    day.toString(QStringLiteral("dd/MM/yyyy")), 11)
            << text(margin, 3.0, pageWidth - 2 * margin,
                    QStringLiteral("Nenhum horario neste dia."), 11);
    }
    const int pages = int(report.pages.size());
    for (int i = 0; i < pages; ++i) {
        TemplateElement footer = text(margin, 19.8, pageWidth - 2 * margin,
                                      QStringLiteral("Pagina %1 de %2").arg(i + 1).arg(pages), 8);
        footer.align = TemplateElement::Align::Right;
        report.pages[i].elements << footer;
    }
    return report;
}
