#include "reportrenderer.h"

#include "templatestore.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

namespace {

using Element = TemplateElement;

class Units
{
public:
    explicit Units(const QPaintDevice *device)
        : perCmX(device->logicalDpiX() / 2.54), perCmY(device->logicalDpiY() / 2.54)
    {}
    double x(double cm) const { return cm * perCmX; }
    double y(double cm) const { return cm * perCmY; }
    QRectF rect(double left, double top, double width, double height) const
    {
        return QRectF(x(left), y(top), x(width), y(height));
    }

private:
    double perCmX;
    double perCmY;
};

// Qt rounds a font's size to whole device pixels; drawing text at this many times its size
// under a matching scale keeps sizes and widths true even at a label printer's resolution.
constexpr double textOversample = 8;

QFont makeFont(const TemplateFont &style)
{
    QFont font(style.family);
    // Arial is drawn with its metric twin; naming it keeps the PDF from embedding another face.
    font.setFamilies({style.family, QStringLiteral("Liberation Sans")});
    font.setPointSizeF(style.size * textOversample);
    font.setBold(style.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Draws in font units: origin at (x, y) device pixels, lengths textOversample times larger.
class TextSpace
{
public:
    TextSpace(QPainter &painter, double x, double y) : painter(painter)
    {
        painter.save();
        painter.translate(x, y);
        painter.scale(1 / textOversample, 1 / textOversample);
    }
    ~TextSpace() { painter.restore(); }

private:
    QPainter &painter;
};

void drawLineOfText(QPainter &painter, const Units &units, const Element &element,
                    const QString &text)
{
    if (text.isEmpty())
        return;
    const QFont font = makeFont(element.font);
    const QFontMetricsF metrics(font, painter.device());
    const double advance = metrics.horizontalAdvance(text) / textOversample;
    double x = units.x(element.left);
    if (element.align == Element::Align::Center)
        x += (units.x(element.width) - advance) / 2;
    else if (element.align == Element::Align::Right)
        x += units.x(element.width) - advance;
    const TextSpace space(painter, x, units.y(element.top));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The element's top is the top of its line, not the baseline.
    painter.drawText(QPointF(0, metrics.ascent()), text);
}

void drawMemo(QPainter &painter, const Units &units, const Element &element)
{
    const QFont font = makeFont(element.font);
    QTextOption option(Qt::AlignJustify);
    option.setWrapMode(QTextOption::WordWrap);
    const TextSpace space(painter, units.x(element.left), units.y(element.top));
    painter.setPen(Qt::black);
    const double width = units.x(element.width) * textOversample;
    const double pitch = units.y(element.lineHeight) * textOversample;
    double y = 0;
    // One layout per paragraph keeps the template's own line breaks.
    for (const QString &paragraph : element.text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, painter.device());
        layout.setTextOption(option);
        layout.beginLayout();
        double height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += pitch > 0 ? pitch : line.height();
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(0, y));
        y += height;
    }
}

void drawRule(QPainter &painter, const Units &units, const Element &element)
{
    // Printer pixels, whatever the device's resolution.
    const double thickness = element.penPixels;
    const QRectF rule = element.vertical ? QRectF(units.x(element.left), units.y(element.top),
                                                  thickness, units.y(element.height))
                                         : QRectF(units.x(element.left), units.y(element.top),
                                                  units.x(element.width), thickness);
    painter.fillRect(rule, Qt::black);
}

void drawPicture(QPainter &painter, const Units &units, const ReportTemplate &report,
                 const Element &element)
{
    const QImage image(TemplateStore::picturePath(report, element.image));
    if (image.isNull()) {
        qWarning("report picture %s not found", qPrintable(element.image));
        return;
    }
    QRectF target = units.rect(element.left, element.top, element.width, element.height);
    if (!element.stretch)
        target.setHeight(target.width() * image.height() / image.width());
    painter.drawImage(target, image);
}

void drawBarcode(QPainter &painter, const Units &units, const Element &element,
                 const QString &value)
{
    const BarcodeLayout layout = layoutBarcode(element.symbology, value);
    if (!layout.error.isEmpty())
        qWarning("bar code for \"%s\": %s", qPrintable(value), qPrintable(layout.error));
    if (layout.bars.isEmpty())
        return;
    for (const QRectF &bar : layout.bars)
        painter.fillRect(
            units.rect(element.left + bar.x(), element.top + bar.y(), bar.width(), bar.height()),
            Qt::black);
    if (element.showDigits) {
        Element digits;
        digits.left = element.left;
        digits.top = element.top + layout.barHeight;
        digits.font.size = 8;
        drawLineOfText(painter, units, digits, layout.digits);
    }
}

} // namespace

void ReportRenderer::preparePrinter(QPrinter &printer, const ReportTemplate &report)
{
    printer.setFullPage(true);
    if (report.a4) {
        printer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4),
            report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
        return;
    }
    // A custom size is already shaped as it prints; calling it landscape would swap it again.
    const QPageSize size(QSizeF(report.paperWidth * 10, report.paperHeight * 10),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
}

QString ReportRenderer::render(const ReportTemplate &report, const ReportParams &params,
                               QPrinter &printer, const std::function<void(int)> &onPage)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return printer.outputFileName().isEmpty()
                   ? QStringLiteral("Nao foi possivel imprimir em \"%1\"")
                         .arg(printer.printerName())
                   : QStringLiteral("Nao foi possivel gravar \"%1\"").arg(printer.outputFileName());
    for (int page = 0; page < report.pages.size(); ++page) {
        if (page > 0)
            printer.newPage();
        if (onPage)
            onPage(page + 1);
        drawPage(painter, report, page, params);
    }
    painter.end();
    return {};
}

QString ReportRenderer::renderPdf(const ReportTemplate &report, const ReportParams &params,
                                  const QString &path, const QString &title,
                                  const std::function<void(int)> &onPage)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Printer pixels of the rules are those of a common label and sheet printer.
    printer.setResolution(300);
    printer.setCreator(QStringLiteral("Tolvana"));
    printer.setDocName(title.isEmpty() ? report.name : title);
    preparePrinter(printer, report);
    return render(report, params, printer, onPage);
}

void ReportRenderer::drawPage(QPainter &painter, const ReportTemplate &report, int pageIndex,
                              const ReportParams &params)
{
    const Units units(painter.device());
    const QList<Element> &elements = report.pages.at(pageIndex).elements;
    for (const Element &element : elements) {
        switch (element.kind) {
        case Element::Kind::Text:
            drawLineOfText(painter, units, element,
                           element.param.isEmpty() ? element.text : params.value(element.param));
            break;
        case Element::Kind::Memo:
            drawMemo(painter, units, element);
            break;
        case Element::Kind::Line:
            drawRule(painter, units, element);
            break;
        case Element::Kind::Picture:
            drawPicture(painter, units, report, element);
            break;
        case Element::Kind::Barcode:
            break;
        }
    }
    // Bar codes go last: a picture drawn over a symbol, even over one bar, makes it unreadable.
    for (const Element &element : elements)
        if (element.kind == Element::Kind::Barcode)
            drawBarcode(painter, units, element, params.value(element.param));
}
