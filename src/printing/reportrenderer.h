#pragma once

#include "reporttemplate.h"

#include <QMap>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;

using ReportParams = QMap<QString, QString>;

// Draws a layout with QPainter on any device, in centimetres from the paper's corner.
class ReportRenderer
{
public:
    // Paper size, orientation and no margins, so that the painter's origin is the corner.
    static void preparePrinter(QPrinter &printer, const ReportTemplate &report);

    // Draws every page; onPage hears each page number as it starts. Returns an error or empty.
    static QString render(const ReportTemplate &report, const ReportParams &params,
                          QPrinter &printer, const std::function<void(int)> &onPage = {});

    // A PDF file drawn as a 300 dpi printer would print it.
    static QString renderPdf(const ReportTemplate &report, const ReportParams &params,
                             const QString &path, const QString &title = {},
                             const std::function<void(int)> &onPage = {});

    static void drawPage(QPainter &painter, const ReportTemplate &report, int pageIndex,
                         const ReportParams &params);
};
