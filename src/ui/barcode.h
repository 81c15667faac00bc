#pragma once
#include <QImage>
#include <QString>

// Barcodes drawn by libzint into an image.
namespace Barcode {
// The symbologies of the label layout, in the order of its list
// (index 0 "bcCode_2_5_interleave" ... 14 "bcCodeEAN13" ... 22 "bcCodeEAN128C").
enum Kind {
    Code25Interleaved, Code25Industrial, Code25Matrix, Code39, Code39Extended,
    Code128A, Code128B, Code128C, Code93, Code93Extended, CodeMSI, CodePostNet,
    CodeCodabar, EAN8, EAN13, UPC_A, UPC_E0, UPC_E1, UPC_Supp2, UPC_Supp5,
    EAN128A, EAN128B, EAN128C, KindCount
};

struct Options {
    int moduleWidth = 2;   // pixels per narrow bar
    int height = 50;       // bar height in modules
    bool showText = true;  // human-readable line under the bars
    int quietZone = 10;    // modules of white left and right
};

// Empty image and a message in *error when the data does not fit the kind
// (a letter in an EAN, a wrong length). EAN-13 takes 12 digits, or 13 with a
// correct check digit.
QImage render(Kind kind, const QString &data, const Options &options, QString *error = nullptr);
inline QImage render(Kind kind, const QString &data, QString *error = nullptr)
{
    return render(kind, data, Options(), error);
}
}
