#pragma once
#include <QMap>
#include <QString>

// The settings the program runs under are read by loadSettings()
// (core/settings.h).

// What the settings window shows and saves.
struct SystemSettings {
    QString companyName;      // c_name
    QString companyShortName; // c_jc
    QString companyTel;       // c_tele
    QString companyAddress;   // c_address
    int purchasePriceMode = 0; // cs_cgdj
    bool allowPriceEdit = false;       // cs_xgdj
    bool allowZeroStock = false;       // cs_kc
    bool originalDocNo = false;        // cs_ysdh
    bool autoGoodsCode = false;        // cs_spbh
    bool returnOnlySupplied = false;   // cs_ct
    bool returnOnlySold = false;       // cs_xt
    bool specialPricePoints = false;   // cs_tjcyjf
    bool posPriceEdit = false;         // cs_posdj
    bool cashBank = false;             // cs_xjyh
    bool posHoldTodayOnly = false;     // cs_poshooktoday
    bool stdBarcodeLib = false;        // cs_barcode
    bool zeroCostSale = false;         // cs_zerocost
    bool barcodeDuplicates = false;    // cs_barunique
    int posPayDecimals = 0;            // cs_posfkws
    int systemDecimals = 0;            // cs_xsws
};

// Reads the company row and the parameter row (defaults when missing).
SystemSettings readSystemSettings();
// Writes the company row and the shown parameter columns in place, in one
// transaction; the columns the window does not show keep their values.
// Refuses an empty full or short name with "公司信息必须填写！".
bool saveSystemSettings(const SystemSettings &settings, QString *error = nullptr);

// The backup row, written in place (created when missing).
bool saveBackupSettings(bool autoBackup, int hours, const QString &path, bool onExit, QString *error = nullptr);

// Report variables of every printed document: "comName", "comTele",
// "comAddress" and "aName".
QMap<QString, QString> companyReportVariables();
