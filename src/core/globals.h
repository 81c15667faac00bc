#pragma once
#include <QString>

// Program-wide values. Settings are kept as the text of their column ("True"
// or "False" for a bit, the decimal text of a number, "" for NULL or a missing
// row); loadSystemParameters (core/params.h) fills them.

// --- log-in -------------------------------------------------------------
extern QString gOperatorName;     // log-in name of the operator, stamped as a_name
extern QString gOperatorRole;     // role code (r_sn); "100001" is the administrator
extern QString gDatabaseFile;     // file of the open account set under data/ ("jxc.mdb")
extern QString gAccountSetName;   // name of the open account set ("系统默认帐套")
extern QString gAccountSetChosen; // "0" for the default account set
extern bool gShiftEnded;          // true after the shift row was closed

// --- company (jxc_company) ------------------------------------------------
extern QString gCompanyName;      // c_name
extern QString gCompanyTel;       // c_tele
extern QString gCompanyAddress;   // c_address
extern QString gCompanyShortName; // c_jc

// --- system parameters (jxc_xtcs) -------------------------------------------
extern QString gParamPurchasePriceMode;   // cs_cgdj: 0 average, 1 last, 2 reference purchase price
extern QString gParamSalesPriceMode;      // cs_xsdj
extern QString gParamAllowPriceEdit;      // cs_xgdj
extern QString gParamAllowZeroStock;      // cs_kc
extern QString gParamOriginalDocNo;       // cs_ysdh
extern QString gParamAutoGoodsCode;       // cs_spbh
extern QString gParamReturnOnlySupplied;  // cs_ct
extern QString gParamReturnOnlySold;      // cs_xt
extern QString gParamShdj;                // cs_shdj
extern QString gParamCashBank;            // cs_xjyh
extern QString gParamCostMethod;          // cs_cbjs
extern QString gParamPosPriceEdit;        // cs_posdj
extern QString gParamAutoPrintDoc;        // cs_djzddy
extern QString gParamAutoPrintCopies;     // cs_djzddysl
extern QString gParamAutoBarcode;         // cs_tmzdsc
extern QString gParamBarcodeMethod;       // cs_tmscff
extern QString gParamSpecialPricePoints;  // cs_tjcyjf
extern QString gParamPosPayDecimals;      // cs_posfkws
extern QString gParamPosHoldTodayOnly;    // cs_poshooktoday
extern QString gParamStdBarcodeLib;       // cs_barcode
extern QString gParamBarcodeDuplicates;   // cs_barunique
extern QString gParamZeroCostSale;        // cs_zerocost

// --- backup (jxc_backup) ----------------------------------------------------
extern QString gBackupAuto;   // "1" when on, "False" when off, "" without a row
extern QString gBackupOnExit; // the same
extern int gBackupHours;      // hours between timed backups; 0 without a row

// --- member points (jxc_jfsz) -------------------------------------------------
extern QString gPointsRule;            // jf_jfgz
extern QString gPointsAmountPerPoint;  // jf_mfje
extern QString gPointsMultiLevel;      // jf_djjf
extern QString gPointsReferrerRatio;   // jf_jsrjf
extern QString gPointsReferralBonus;   // jf_jsrjl
extern QString gPointsMultiple;        // jf_dbjf
extern QString gPointsMultipleFrom;    // jf_dbrq1
extern QString gPointsMultipleTo;      // jf_dbrq2
extern QString gPointsCarryRemainder;  // jf_yelj
extern QString gMemberCardOnly;        // jf_hysk
extern QString gMemberAutoClear;       // jf_qchy
extern QString gMemberAllowTotalEdit;  // jf_xgxf
extern QString gIcCardEnabled;         // jf_ick
extern QString gIcCardType;            // jf_icktype
