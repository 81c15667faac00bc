#pragma once
#include "core/money.h"
#include "documents/postingoutcome.h"

#include <QString>
#include <QStringList>

class QueryModel;
class QueryResult;
struct sqlite3;

// Goods records: creation with an optional opening stock, modification, the
// mnemonic code, disabling, deletion and the copy that the paste starts from.
// Every save is one transaction and answers the posting outcome: done, or the
// operator's message.
namespace Goods {

// The values of the add and modify dialogs, trimmed by the service.
struct Record {
    qint64 id = 0;
    QString code;
    QString name;
    QString barcode;
    int classCid = 0;
    QString classSn;
    QString className;
    QString unit;
    QString spec;
    QString colour;
    int minStock = 0;
    Money purchasePrice;
    Money salePrice;
    QString manufacturer;
    QString remark;
    int commissionKind = 0; // 0 "不提成", 1 "按金额提成", 2 "按比例提成"
    Money commission;
    Money openingStock;     // add only
    QString warehouseSn;    // add only: where the opening stock lies
};

// The first failing check of a new goods, "" when it may be saved.
QString checkNew(const Record &r);
// The first failing check of a modified goods ("" when none); names need not be unique.
QString checkModified(const Record &r);
// True when saving needs the operator's word first: opening stock at a purchase price of 0.
bool needsZeroPriceConfirmation(const Record &r);

// Inserts the goods, its opening stock and the month's stock summary, and
// (unless told not to) notes it in the list of goods saved since the add
// dialog opened.
Documents::PostingOutcome addGoods(const Record &r, bool noteInSavedList = true);
Documents::PostingOutcome modifyGoods(const Record &r);

// Reads one goods (with its class name); false when not found. A NULL price
// or stock reads as 0.
bool load(qint64 id, Record *r);
bool loadByCode(const QString &code, Record *r);

// The record a paste starts from: the copied goods with the next code of its
// class node and its total stock as opening stock.
bool copyForPaste(qint64 id, Record *r);

// Next code under a class node; "" for the root or an unknown node.
QString nextCode(int classCid);

// The barcode that a method gives for the code ("0" the code, "1" the class
// node number then the code); any other method or an empty code leaves the
// current barcode.
QString barcodeFor(const QString &method, const QString &classCid, const QString &code, const QString &current);

// The code box of the modify dialog is locked once a purchase receipt names the goods.
bool codeLocked(const QString &code);

// Hand-set mnemonic code: trimmed, upper case, safe text; empty accepted.
Documents::PostingOutcome setMnemonic(qint64 id, const QString &jm);
Documents::PostingOutcome setDisabled(qint64 id, bool disabled);

// "" when the goods may be deleted, else why not.
QString deleteBlocker(const QString &code);
Documents::PostingOutcome remove(const QString &code);

// The list of goods saved since the add dialog last opened.
void clearSavedList();
// Opens that list, the last saved first.
void openSavedList(QueryModel &into);

// A long list of goods beside their class names: the columns (the goods'
// own as a.<field>, the class name as b.gc_name, the class code a.gc_sn
// among them) of the goods in a class, where `where` holds on the goods,
// in the order added.
struct ListWithClass {
    QStringList columns;
    QString where; // on the goods (a.), or empty

    // The list as one statement, the goods joined to their classes: its
    // first screen, its searches, and the whole inside a transaction.
    QString sql() const;
    // The same rows read as the goods alone, with the classes read once
    // beside them and joined in memory: the join looks up every goods'
    // class in the classes' index, which costs a fourth of the whole read.
    QueryResult read(sqlite3 *connection) const;
    // Opens the list into the model with its first screen at once and the
    // whole read by read() on a worker; a code typed meanwhile is found at once.
    void open(QueryModel &into) const;
};

// The goods list's select for the goods in use, or for all goods: only the
// columns the list shows, filters on or prints, in the order added.
QString listSql(bool withDisabled);
// Opens that list with its first screen at once and the rest read on a worker.
void openList(QueryModel &into, bool withDisabled);
// Opens the price tags of one goods (by record id), or of every goods for
// id 0: code, name, spec, unit, sale price (0 when unset), class name and
// the company's name.
void openPriceTags(QueryModel &into, const QString &company, qint64 id);

// The default supplier stamped on new goods ("" when none is marked).
QString defaultSupplierSn();

} // namespace Goods
