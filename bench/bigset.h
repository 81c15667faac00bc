#pragma once
// A shop-sized account set for the benchmarks: goods in classes, suppliers,
// purchase receipts with their lines, the movement list of those lines and a
// stock row for every goods; and the sales side: members in three levels,
// sales with their lines and movement rows, two in three of them counter sales
// (a time of day on the header and the rows), the walk-in member buying a
// third of them, the daily figures and the sales summary per day and class.
// It is built once with bare prepared inserts shaped like the postings' rows
// and kept under /tmp (or QILAN_BIGSET_DIR), so every benchmark run after the
// first starts at once.
//
// QILAN_BIGSET_SCALE scales every count (default 1: 300,000 goods); 0.1 gives a
// tenth of the shop for a quick run. Each scale has its own folder.
#include "core/datamodule.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace BigSet {

struct Scale {
    double factor = 1.0;
    int goods = 300000;
    int classes = 410;          // 10 top-level classes, the rest below them
    int suppliers = 1000;       // with the default supplier
    int receipts = 100000;
    int linesPerReceipt = 10;   // receipts × lines = lines = movement rows
    int days = 730;             // receipts and sales spread evenly over these days
    int members = 50000;        // with the walk-in member 100001
    int sales = 200000;
    int linesPerSale = 5;       // sales × lines = sale lines = sale movement rows
    QDate lastDay() const { return QDate(2024, 12, 31); }
    QDate firstDay() const { return lastDay().addDays(1 - days); }
};

// The counts of this run (QILAN_BIGSET_SCALE applied).
Scale scale();

// Folder of the cached set (its data/ holds jxc.mdb and codeinfo.dll).
QString home();

// Builds the set when it is not there yet; returns false (with a message) when
// it cannot. Must run before the benchmark creates its data module.
bool ensure(QString *error = nullptr);

// Goods code of goods number i (0-based), class code of class number c.
QString goodsSn(int i);
int goodsClassCid(int i);
QString supplierSn(int s);
// Number of receipt r (0-based) and its day.
QString receiptNo(int r);
QDate receiptDay(int r);

// The sales side. Member number k (0 is the walk-in member 100001, who buys
// every third sale); sale r's number, day, member and kind.
inline const QString WalkInMemberSn = QStringLiteral("100001");
QString memberSn(int k);
QString saleNo(int r);
QDate saleDay(int r);
int saleMember(int r);
// Counter sales ("qtxs", stamped with a time) or wholesale sales ("pf", a day).
bool isCounterSale(int r);

} // namespace BigSet

// The big set opened on a fresh data module. Shared opens the cached file in
// place (for work that only reads); Copy opens a private copy in a temporary
// folder (for work that writes, so the cache stays as built).
class BigAccountSet {
public:
    enum class Mode { Shared, Copy };
    explicit BigAccountSet(Mode mode = Mode::Shared);
    ~BigAccountSet();
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString home() const;
    QString dbPath() const;
    TF_DataModule &dm() { return *m_dm; }

private:
    std::unique_ptr<QTemporaryDir> m_copy;
    std::unique_ptr<TF_DataModule> m_dm;
    bool m_ok = false;
    QString m_error;
};
