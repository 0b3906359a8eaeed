#pragma once

#include "barcodelayout.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A report layout as data; every length is in centimetres from the page's top-left corner.
struct TemplateFont
{
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
};

struct TemplateElement
{
    enum class Kind
    {
        Text,
        Memo,
        Line,
        Picture,
        Barcode
    };
    enum class Align
    {
        Left,
        Center,
        Right,
        Justify
    };

    Kind kind = Kind::Text;
    double left = 0;
    double top = 0;
    double width = 0; // a line's length is its width (horizontal) or its height (vertical)
    double height = 0;
    TemplateFont font;
    Align align = Align::Left;
    QString text;          // fixed text or memo text
    QString param;         // parameter name when the element is bound to "Param.<name>"
    double lineHeight = 0; // memo line pitch; 0 keeps the font's own line height
    bool vertical = false;
    int penPixels = 1;
    QString image;
    bool stretch = false; // picture: fill the box, or match the width keeping proportions
    BarcodeKind symbology = BarcodeKind::Code128;
    bool showDigits = false;
};

struct TemplatePage
{
    QList<TemplateElement> elements;
};

struct ReportTemplate
{
    static constexpr int formatVersion = 1;

    QString name;
    QDateTime taken; // when this copy of the layout was taken
    bool a4 = false; // otherwise a custom size of paperWidth x paperHeight
    double paperWidth = 0;
    double paperHeight = 0;
    bool landscape = false;
    QList<TemplatePage> pages;
    QString sourceDir; // where pictures are looked up before the built-in ones

    QStringList parameterNames() const;
};
