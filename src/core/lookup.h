#pragma once
#include "core/sqlparams.h"

#include <QList>
#include <QString>

// Small look-ups shared by every window: the rows of a drop-down list, the
// default record of a list, stock figures, the last sale price and the
// balances of a party. Names of tables and columns come from code; every
// value is bound.

// --- drop-down lists -----------------------------------------------------
// One description serves every list: plain or keyed, with or without an
// extra item ("所有仓库", "新增经办人.....") and an empty item.
struct ComboSource {
    QString table;
    QString shownColumn;
    QString keyColumn;     // empty: the rows carry no key
    QString condition;     // whole clause from code ("where u_name<>?"), values in params
    Params params;
    QString order = QStringLiteral("id");
    QString extraItem;     // carries the key "-1"; nothing when empty
    enum class ExtraAt { First, Last };
    // Last: after the rows, and only when a condition is given (the handler
    // lists of the document windows append "新增经办人....." this way).
    ExtraAt extraAt = ExtraAt::First;
    bool blankItem = false;       // an empty item without a key
    bool blankAfterExtra = false; // extra item first, then the blank (else the blank leads)
};

struct ComboItem {
    QString text;
    QString key; // "-1" for the extra item, "" where there is none
};

// The items in their order. Throws DbError.
QList<ComboItem> comboItems(const ComboSource &source);

inline const QString kExtraItemKey = QStringLiteral("-1");

// --- existence and defaults --------------------------------------------------
// True when the first row of "select column from table <condition>" holds a
// non-empty value.
bool rowExists(const QString &table, const QString &column, const QString &condition, const Params &params = {});

QString defaultEmployeeSn();
QString defaultEmployeeName();
QString defaultSupplierSn();
QString defaultSupplierName();
QString defaultCustomerName();
QString defaultMemberSn();
QString defaultMemberName();
QString firstWholesaleMemberSn();
QString firstWholesaleMemberName();
QString defaultWarehouseSn();
QString defaultWarehouseName();

// Column of the import catalogue behind a sheet header.
QString importFieldId(const QString &caption, const QString &table);
// Price of the goods' newest retail line; "" when never sold.
QString lastRetailPrice(const QString &goodsSn);

// Stock of a goods in a warehouse; without a stock row there its total stock;
// "0" when neither exists.
QString stockInWarehouse(const QString &warehouseSn, const QString &goodsSn);
// Scope "all": the total stock; otherwise the warehouse's stock only. "0" when empty.
QString stockQty(const QString &warehouseSn, const QString &goodsSn, const QString &scope);

// Opens the shared supplier (Q_Ghsxx) or customer (Q_Khxx) list when closed.
void reopenSupplierList();
void reopenCustomerList();

// A party's account figures as text: due, paid and opening (for a member:
// total spend, stored value and discount rate). A party that does not exist
// gives found == false and empty figures.
struct PartyBalance {
    bool found = false;
    QString due;
    QString paid;
    QString opening;
};
PartyBalance supplierBalance(const QString &supplierSn);
PartyBalance customerBalance(const QString &customerSn);
PartyBalance memberAccount(const QString &memberSn);
