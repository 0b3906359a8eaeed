#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// What poppler and zbar read back from a PDF, in centimetres from the page's top-left corner.
struct PdfWord
{
    int page; // from 1
    QString text;
    QRectF box;
};

struct PdfFont
{
    QString name;
    bool embedded;
};

class PdfPages
{
public:
    explicit PdfPages(const QString &path) : path(path) {}

    QList<PdfWord> words() const;        // pdftotext -bbox-layout
    int pageCount() const;               // pdfinfo
    QSizeF pageSize(int page = 1) const; // pdfinfo
    QList<PdfFont> fonts() const;        // pdffonts
    // pdftoppm at 300 dpi over the area, then zbarimg; "CODE-128:123" and the like.
    QStringList barcodes(int page, const QRectF &area) const;
    // The modules (hundredths of an inch) along a line at y from left to right, as printed at
    // 300 dpi: "1" dark, "0" light.
    QString modules(int page, double left, double right, double y) const;

    // Runs a tool; a missing tool or a failure fails the caller's QVERIFY on error.
    static QString run(const QString &program, const QStringList &args, int *exitCode = nullptr,
                       QString *error = nullptr);

private:
    // pdftoppm at 300 dpi over the area into folder; returns the image's path.
    QString rasterise(int page, const QRectF &area, const QString &folder) const;

    QString path;
};
