#pragma once
#include "documents/postingoutcome.h"

#include <QString>

// The receipt-printer settings of the counter: the single row of
// jxc_posprint, read as it stands and saved in place in one transaction.
namespace Sales {

struct PosPrintSettings {
    bool printAfterCheckout = false; // pp_zjdy
    bool openDrawer = false;         // pp_dkqx
    bool cutPaper = false;           // pp_zdqz
    bool memberFigures = false;      // pp_xfjf
    bool paymentKinds = false;       // pp_fkfs
    bool amountInCapitals = false;   // pp_jedx
    bool remark = false;             // pp_bzxx
    QString title1, title2, footer1, footer2;
    QString blankLines;              // pp_khs, digits; "5" when empty
    QString copies;                  // pp_fs, digits; "1" when empty
    int printMode = 0;               // pp_dyfs: 0 ordinary, 1 POS printer
    int printer = -1;                // pp_dyj: position in the printer list
};

// The stored row; the defaults (first print mode, no printer) when there is
// none. *exists says which. Throws DbError.
PosPrintSettings loadPosPrintSettings(bool *exists = nullptr);
// Saves the settings, or refuses them with the message (blank lines and
// copies take digits only).
Documents::PostingOutcome savePosPrintSettings(PosPrintSettings s);

}
