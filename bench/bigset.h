#pragma once
// A shop-sized account set for the benchmarks: goods in classes, suppliers,
// purchase receipts with their lines, the movement list of those lines and a
// stock row for every goods. It is built once with bare prepared inserts and
// kept under /tmp (or QILAN_BIGSET_DIR), so every benchmark run after the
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
    int days = 730;             // receipts spread evenly over these days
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
