#pragma once
#include "core/money.h"

#include <QString>

#include <optional>

// The settings of the open account set, typed: the company row, the system
// parameters, the backup row and the member points row. loadSettings() reads
// them when an account set opens; windows read currentSettings(), postings
// get what they need through their PostingContext.
//
// A switch the program reads two ways (some readers take a missing row as
// on, others as off) is kept as std::optional<bool>: no value without a row.

struct Company {
    QString name;      // c_name
    QString tel;       // c_tele
    QString address;   // c_address
    QString shortName; // c_jc
};

struct SystemParameters {
    // The price a picked goods is proposed at: "0" average, "1" last, "2"
    // the reference price; "" without a row.
    QString purchasePriceMode;      // cs_cgdj
    QString salesPriceMode;         // cs_xsdj
    bool allowPriceEdit = false;    // cs_xgdj
    std::optional<bool> allowZeroStock; // cs_kc
    bool originalDocNo = false;     // cs_ysdh
    bool autoGoodsCode = false;     // cs_spbh
    bool returnOnlySupplied = false; // cs_ct
    bool returnOnlySold = false;    // cs_xt
    bool reviewPrices = false;      // cs_shdj
    std::optional<bool> cashBank;   // cs_xjyh
    int costMethod = 0;             // cs_cbjs: 1 needs stock on hand
    bool posPriceEdit = false;      // cs_posdj
    bool autoPrintDoc = false;      // cs_djzddy
    int autoPrintCopies = 0;        // cs_djzddysl
    bool autoBarcode = false;       // cs_tmzdsc
    QString barcodeMethod;          // cs_tmscff
    bool specialPricePoints = false; // cs_tjcyjf
    int posPayDecimals = 0;         // cs_posfkws
    bool posHoldTodayOnly = false;  // cs_poshooktoday
    bool stdBarcodeLib = false;     // cs_barcode
    bool barcodeDuplicates = false; // cs_barunique
    bool zeroCostSale = false;      // cs_zerocost
    int systemDecimals = 0;         // cs_xsws

    // Stock may go below what a warehouse holds: zero-stock business is not
    // switched off and the costing method does not need stock on hand.
    bool allowNegativeStock() const { return allowZeroStock.value_or(true) && costMethod != 1; }
};

struct BackupSettings {
    bool autoBackup = false; // back_auto
    bool onExit = false;     // back_exit
    int hours = 0;           // back_sj: hours between timed backups
};

struct MemberPointsSettings {
    std::optional<int> rule;          // jf_jfgz: 0 top-ups earn points, otherwise stored-value payments do
    Money amountPerPoint;             // jf_mfje
    bool multiLevel = false;          // jf_djjf
    Money referrerRatio;              // jf_jsrjf
    Money referralBonus;              // jf_jsrjl
    Money multiple;                   // jf_dbjf
    QString multipleFrom;             // jf_dbrq1 ("yyyy-MM-dd")
    QString multipleTo;               // jf_dbrq2
    bool carryRemainder = false;      // jf_yelj
    bool cardOnly = false;            // jf_hysk
    bool autoClear = false;           // jf_qchy
    bool allowTotalEdit = false;      // jf_xgxf
    bool icCardEnabled = false;       // jf_ick
    int icCardType = 0;               // jf_icktype

    bool topUpsEarn() const { return rule && *rule == 0; }
    bool storedValuePaymentsEarn() const { return rule && *rule != 0; }
};

struct Settings {
    Company company;
    SystemParameters params;
    BackupSettings backup;
    MemberPointsSettings points;
};

// Reads the four rows of the open account set; a missing row leaves that
// part at its defaults. Throws DbError when a table cannot be read.
Settings readSettings();
// readSettings() into the current settings. Returns false (with the message)
// when a table cannot be read; the current settings stay as they were.
bool loadSettings(QString *error = nullptr);

// The settings of the open account set.
const Settings &currentSettings();
// For the loader, a window that saved a row, and tests.
Settings &editSettings();
