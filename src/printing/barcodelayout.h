#pragma once

#include <QList>
#include <QRectF>
#include <QString>

enum class BarcodeKind
{
    Code128,
    Interleaved2of5
};

// The bars of one symbol, in centimetres from the symbol's top-left corner.
struct BarcodeLayout
{
    QList<QRectF> bars;
    QString digits; // what the symbol encodes, as printed under it
    double width = 0;
    double barHeight = 0;
    QString error; // why nothing could be encoded; empty for an empty value
};

// One hundredth of an inch, the narrow bar of every printed symbol.
inline constexpr double narrowBarCm = 0.0254;

double barHeightCm(BarcodeKind kind);

// Encodes with Zint; an empty value gives no bars and no error.
BarcodeLayout layoutBarcode(BarcodeKind kind, const QString &value);
