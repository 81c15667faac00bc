/*
 * Defines the program's shared settings as plain globals without a lock, each holding its initial
 * value until other code assigns it. Static initialisers elsewhere must not read them, as
 * construction order across files is unspecified.
 */
#include "core/globals.h"

QString gOperatorName;
QString gOperatorRole;
// This file, the name below and "0" together describe the default account set, so change them
// together.
QString gDatabaseFile = QStringLiteral("jxc.mdb");
QString gAccountSetName = QStringLiteral("系统默认帐套");
QString gAccountSetChosen = QStringLiteral("0");
bool gShiftEnded = true;

QString gCompanyName;
QString gCompanyTel;
QString gCompanyAddress;
QString gCompanyShortName;

// Null until loaded: equal to neither "True" nor "False", while toInt() gives 0, which here would
// read as average price.
QString gParamPurchasePriceMode;
QString gParamSalesPriceMode;
QString gParamAllowPriceEdit;
QString gParamAllowZeroStock;
QString gParamOriginalDocNo;
QString gParamAutoGoodsCode;
QString gParamReturnOnlySupplied;
QString gParamReturnOnlySold;
QString gParamShdj;
QString gParamCashBank;
QString gParamCostMethod;
QString gParamPosPriceEdit;
QString gParamAutoPrintDoc;
QString gParamAutoPrintCopies;
QString gParamAutoBarcode;
QString gParamBarcodeMethod;
QString gParamSpecialPricePoints;
QString gParamPosPayDecimals;
QString gParamPosHoldTodayOnly;
QString gParamStdBarcodeLib;
QString gParamBarcodeDuplicates;
QString gParamZeroCostSale;

QString gBackupAuto;
QString gBackupOnExit;
// An int has no null state, so 0 also means no row.
int gBackupHours = 0;

QString gPointsRule;
QString gPointsAmountPerPoint;
QString gPointsMultiLevel;
QString gPointsReferrerRatio;
QString gPointsReferralBonus;
QString gPointsMultiple;
QString gPointsMultipleFrom;
QString gPointsMultipleTo;
QString gPointsCarryRemainder;
QString gMemberCardOnly;
QString gMemberAutoClear;
QString gMemberAllowTotalEdit;
QString gIcCardEnabled;
QString gIcCardType;
