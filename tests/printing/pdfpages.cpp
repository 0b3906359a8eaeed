#include "pdfpages.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

constexpr double cmPerPoint = 2.54 / 72;

} // namespace

QString PdfPages::run(const QString &program, const QStringList &args, int *exitCode,
                      QString *error)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000)) {
        if (error)
            *error = program + QLatin1String(": ") + process.errorString();
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    if (exitCode)
        *exitCode = process.exitCode();
    if (error)
        *error = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<PdfWord> PdfPages::words() const
{
    QList<PdfWord> found;
    QXmlStreamReader xml(run("pdftotext", {"-bbox-layout", path, "-"}));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto attr = [&](const char *name) {
                return xml.attributes().value(QLatin1String(name)).toDouble() * cmPerPoint;
            };
            const QRectF box(QPointF(attr("xMin"), attr("yMin")),
                             QPointF(attr("xMax"), attr("yMax")));
            found.append({page, xml.readElementText(), box});
        }
    }
    return found;
}

int PdfPages::pageCount() const
{
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    return pages.match(run("pdfinfo", {path})).captured(1).toInt();
}

QSizeF PdfPages::pageSize(int page) const
{
    const QRegularExpression size(
        QStringLiteral("Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+) pts").arg(page));
    const QString info =
        run("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), path});
    const QRegularExpressionMatch match = size.match(info);
    return QSizeF(match.captured(1).toDouble() * cmPerPoint,
                  match.captured(2).toDouble() * cmPerPoint);
}

QList<PdfFont> PdfPages::fonts() const
{
    QList<PdfFont> found;
    const QStringList lines = run("pdffonts", {path}).split(QLatin1Char('\n'));
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // name ... emb sub uni object generation
        if (fields.size() >= 6)
            found.append({fields.first(), fields.at(fields.size() - 5) == QLatin1String("yes")});
    }
    return found;
}

QString PdfPages::rasterise(int page, const QRectF &area, const QString &folder) const
{
    const double dotsPerCm = 300 / 2.54;
    const QString image = folder + QLatin1String("/area");
    run("pdftoppm", {"-r", "300", "-gray", "-singlefile", "-f", QString::number(page), "-l",
                     QString::number(page), "-x", QString::number(qRound(area.x() * dotsPerCm)),
                     "-y", QString::number(qRound(area.y() * dotsPerCm)), "-W",
                     QString::number(qMax(1, qRound(area.width() * dotsPerCm))), "-H",
                     QString::number(qMax(1, qRound(area.height() * dotsPerCm))), path, image});
    return image + QLatin1String(".pgm");
}

QStringList PdfPages::barcodes(int page, const QRectF &area) const
{
    QTemporaryDir dir;
    const QString out =
        run("zbarimg", {"--nodbus", "-q", "-Si25.min-length=4", rasterise(page, area, dir.path())});
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString PdfPages::modules(int page, double left, double right, double y) const
{
    QTemporaryDir dir;
    const QImage line(rasterise(page, QRectF(left, y, right - left, 0), dir.path()));
    if (line.isNull())
        return QStringLiteral("no image");
    // At 300 dpi a module is 3 pixels; antialiased edges shift a run by one at most.
    QString pattern;
    int x = 0;
    while (x < line.width()) {
        const bool dark = qGray(line.pixel(x, 0)) < 128;
        int run = 0;
        while (x < line.width() && (qGray(line.pixel(x, 0)) < 128) == dark) {
            ++run;
            ++x;
        }
        pattern += QString((run + 1) / 3, dark ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return pattern;
}
