#pragma once
#include "core/sqlparams.h"

#include <QDate>
#include <QString>

#include <functional>

// Record codes, member card numbers, goods-class and goods codes and document
// numbers, each computed from the largest one stored. Table and column names
// come from code; a full series is refused with a Refusal carrying the
// message for the operator.

// Six-digit record code: "100001", then the numeric largest + 1.
QString nextSerial(const QString &table, const QString &column);
// Six-digit record codes for a run of inserts into one table (an import):
// the largest stored code is read once, at the first next(), and counted up
// from there. Use it inside the run's transaction, which keeps every other
// writer out meanwhile, so the codes are those nextSerial would give.
class SerialSequence {
public:
    SerialSequence(const QString &table, const QString &column);
    QString next();

private:
    QString m_table, m_column;
    qint64 m_last = -1; // -1: not read yet
};
// The same on the account-set list.
QString nextSerialZT(const QString &table, const QString &column);
// "HY" card number: "HY100001", then the numeric largest + 1.
QString nextMemberCardNo(const QString &table = QStringLiteral("jxc_hyxx"),
                         const QString &column = QStringLiteral("hy_bh"));

// Document number: prefix + yymmdd + "0" + five-digit counter (10001..99999).
// "CJ" also looks at jxc_shdj; "XS" at jxc_shdj, jxc_posxsd and jxc_lsxssptemp;
// every series at the records the books name numbers in (below).
QString nextDocumentNo(const QString &table, const QString &column, const QString &prefix);
QString nextDocumentNoForDate(const QString &table, const QString &column, const QString &prefix,
                              const QDate &date);
// The date as the windows show it ("yyyy-MM-dd").
QString nextDocumentNoForDate(const QString &table, const QString &column, const QString &prefix,
                              const QString &dateText);
// True when a posted document (the given table, or the pending and counter
// headers that share the series) already carries the number.
bool documentNoTaken(const QString &table, const QString &column, const QString &prefix,
                     const QString &number);
// For the save: the number the form showed when it is still free, otherwise
// the next free one of the document's date. Call it inside the saving
// transaction (which holds the write lock), right before the header is
// written, so that two saves never share a number.
QString takeDocumentNo(const QString &table, const QString &column, const QString &prefix,
                       const QDate &date, const QString &shown);

// A look at records beyond a series' own tables that name document numbers
// (a voucher's allocation rows, a member's settlement rows, the note a
// voucher's money left on a document). A number one of them still names is
// never given again, so that a number names one document in everything the
// set keeps: the books that keep such records add their look once, before a
// set is opened (Ledger::addNamedNumberLooks), and the numbering above asks
// every look added. Both read on the open set and throw DbError.
struct NamedNumberLook {
    QString name; // a look added again under its name replaces the first
    // The largest well-formed number of the series (prefix + yymmdd) the
    // records name, "" when none; empty for a look that cannot tell it (a
    // note is searched for one number), whose `names` is asked of the
    // number about to be given instead.
    std::function<QString(const QString &series)> largest;
    // Whether the records name the number.
    std::function<bool(const QString &number)> names;
};
void addNamedNumberLook(const NamedNumberLook &look);
// For a look at number columns, the statements the numbering runs on a
// series' own tables: the largest well-formed number of a series in a
// column (a range an index on the column answers; bound to
// seriesBounds(series)), and a row holding one number (bound to it).
QString largestNumberSql(const QString &table, const QString &column);
Params seriesBounds(const QString &series);
QString numberInSql(const QString &table, const QString &column);

// Code of a goods-class node (gc_cid): "1000".. for a top-level class,
// parent's code + "100".. below.
QString nextGoodsClassSn(const QString &cid);
// Next eight-digit goods code under a class node.
QString nextGoodsSn(const QString &cid);
// Gives a newly added class node its code and mnemonic; returns the code.
QString saveNewGoodsClassCode(int cid);
// Renames a class node and renews its mnemonic.
void renameGoodsClass(int cid, const QString &name);
