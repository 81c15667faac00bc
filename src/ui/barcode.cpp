/*
 * Turns a text and a kind of barcode into a QImage through libzint. render() checks its input, has
 * zintSymbology() choose the zint code, encodes and draws in one call, then copies the pixels out.
 * Failures come back as a null image rather than an exception.
 */
#include "ui/barcode.h"

#include <zint.h>

#include <cstring>
#include <memory>

namespace {
// Several kinds share one symbology: zint tells EAN-8, EAN-13 and the 2- and 5-digit supplements
// apart by the length of the data, and picks the Code 128 subsets itself.
int zintSymbology(Barcode::Kind kind, const QString &data)
{
    using namespace Barcode;
    switch (kind) {
    case Code25Interleaved: return BARCODE_C25INTER;
    case Code25Industrial: return BARCODE_C25IND;
    case Code25Matrix: return BARCODE_C25STANDARD;
    case Code39: return BARCODE_CODE39;
    case Code39Extended: return BARCODE_EXCODE39;
    case Code128A: case Code128B: case Code128C: return BARCODE_CODE128;
    case Code93: case Code93Extended: return BARCODE_CODE93;
    case CodeMSI: return BARCODE_MSI_PLESSEY;
    case CodePostNet: return BARCODE_POSTNET;
    case CodeCodabar: return BARCODE_CODABAR;
    case EAN8: case EAN13: case UPC_Supp2: case UPC_Supp5: return BARCODE_EANX;
    case UPC_A: return BARCODE_UPCA;
    case UPC_E0: case UPC_E1: return BARCODE_UPCE;
    case EAN128A: case EAN128B: case EAN128C:
        // GS1-128 needs application identifiers; a plain goods barcode is
        // printed as Code 128 rather than refused.
        return data.startsWith(QLatin1Char('[')) ? BARCODE_GS1_128 : BARCODE_CODE128;
    case KindCount: break;
    }
    return BARCODE_CODE128;
}
}

namespace Barcode {

QImage render(Kind kind, const QString &data, const Options &options, QString *error)
{
    if (data.isEmpty() || kind < 0 || kind >= KindCount) {
        if (error)
            *error = QStringLiteral("条码内容为空！");
        return {};
    }
    // The deleter frees the symbol together with its bitmap on return, so the image needs its own
    // copy of the pixels.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> sym(ZBarcode_Create(), ZBarcode_Delete);
    if (!sym)
        return {};
    sym->symbology = zintSymbology(kind, data);
    sym->scale = float(options.moduleWidth) / 2.0f; // zint's raster X-dimension is 2 pixels
    sym->height = float(options.height);
    sym->show_hrt = options.showText ? 1 : 0;
    sym->whitespace_width = options.quietZone;
    if (sym->symbology == BARCODE_GS1_128)
        sym->input_mode = GS1_MODE;
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer(sym.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                              int(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings; the symbol is still drawn and gets used.
    if (rc >= ZINT_ERROR || !sym->bitmap) {
        if (error)
            *error = QString::fromUtf8(sym->errtxt);
        return {};
    }
    QImage img(sym->bitmap_width, sym->bitmap_height, QImage::Format_RGB888);
    const int lineBytes = sym->bitmap_width * 3;
    // Copied row by row because QImage pads its lines to a multiple of 4 bytes while zint packs
    // them: 95 pixels take 285 bytes in zint and 288 in the image.
    for (int y = 0; y < sym->bitmap_height; ++y)
        std::memcpy(img.scanLine(y), sym->bitmap + std::size_t(y) * lineBytes, lineBytes);
    return img.convertToFormat(QImage::Format_RGB32);
}

}
