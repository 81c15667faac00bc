#pragma once
#include <QString>

// Values one window leaves for the next one it opens. Only windows include
// this header (it lives in the window library), so no service can come to
// depend on what a window happened to leave here. New windows take their
// values through constructors or opening requests and give them back through
// accessors; these remain for the older windows until they are ported.
extern QString gOpenerTag;
extern QString gPickerMode;
extern QString gLineEditMode;
extern QString gSelGoodsSn;
extern QString gSelSupplierSn;
extern QString gSelPartySn;
extern QString gQueryKey;
extern QString gSelWarehouse;
extern QString gSettleMode;
extern QString gEditDocNo;
extern QString gPartyKind;

// Set by a document window's close guard: false while it refuses to close.
extern bool gAllowClose;
