#include "barcodelayout.h"

#include <zint.h>

#include <memory>

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

double barHeightCm(BarcodeKind kind)
{
    return kind == BarcodeKind::Code128 ? 0.59 : 1.04;
}

BarcodeLayout layoutBarcode(BarcodeKind kind, const QString &value)
{
    BarcodeLayout layout;
    layout.barHeight = barHeightCm(kind);
    if (value.isEmpty())
        return layout;

    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = kind == BarcodeKind::Code128 ? BARCODE_CODE128 : BARCODE_C25INTER;
    // Half scale makes one vector unit per narrow bar.
    symbol->scale = 0.5f;
    symbol->show_hrt = 0;
    // Interleaved 2 of 5 without check digit is Zint's default (option_2 = 0).
    const QByteArray data = value.toUtf8();
    const int encoded = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    if (encoded >= ZINT_ERROR) {
        layout.error = QString::fromUtf8(symbol->errtxt);
        return layout;
    }
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) {
        layout.error = QString::fromUtf8(symbol->errtxt);
        return layout;
    }

    double minX = 1e9, maxX = 0;
    for (auto *r = symbol->vector->rectangles; r; r = r->next) {
        minX = qMin(minX, double(r->x));
        maxX = qMax(maxX, double(r->x + r->width));
    }
    for (auto *r = symbol->vector->rectangles; r; r = r->next)
        layout.bars.append(
            QRectF((r->x - minX) * narrowBarCm, 0, r->width * narrowBarCm, layout.barHeight));
    layout.width = layout.bars.isEmpty() ? 0 : (maxX - minX) * narrowBarCm;
    layout.digits = QString::fromUtf8(reinterpret_cast<const char *>(symbol->text));
    return layout;
}
