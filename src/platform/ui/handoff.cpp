/*
 * Defines the values windows leave for each other; strings start empty, closing starts allowed.
 */
#include "platform/ui/handoff.h"

QString gOpenerTag;
QString gPickerMode;
QString gLineEditMode;
QString gSelGoodsSn;
QString gSelSupplierSn;
QString gSelPartySn;
QString gQueryKey;
QString gSelWarehouse;
QString gSettleMode;
QString gEditDocNo;
QString gPartyKind;

bool gAllowClose = true;
