#pragma once
#include "core/longjob.h"
#include "documents/postingoutcome.h"
#include "platform/workbook.h"

#include <QList>
#include <QString>

// The Excel import wizard's work, shared by the goods, customer and supplier
// imports: read a workbook, map its columns onto the target table
// (jxc_importchk), stage its rows (jxc_importdata), then import the ticked
// rows. A run imports in one transaction: a refused row only gets its status
// and the run goes on, but a failing statement undoes the whole run.
class QueryModel;

namespace Import {

// Members have their own staging and rows (members/memberimport.h) on this
// session's mapping.
enum class Target { Goods, Customers, Suppliers, Members };

// Status codes of a staged row (id_image).
enum Status { Staged = 1, Imported = 2, Refused = 3 };

// One row of the column catalogue: a column of the target table and the
// header the workbook names it by.
struct CatalogueEntry {
    QString fieldId;
    QString caption;
};

// One workbook column in the mapping.
struct MappingRow {
    qint64 id = 0;
    QString excelField;
    QString fieldId; // "" when unmapped
    bool taken = false;
};

struct Summary {
    int total = 0;
    int imported = 0;
    int cancelled = 0;
    int failed() const { return total - cancelled - imported; }
    // "导入完毕 … 共n条记录 … 成功导入n条 … 失败n条 … 取消导入n条".
    QString text() const;
};

// The class that imported goods are filed under.
struct GoodsClassChoice {
    int cid = 0;
    QString sn;
    QString name;
};

QString targetTable(Target target);
// The target columns of the mapping, in sheet-column order.
QStringList mappedFields();
QString emptyDataMessage(); // "模板中没有数据，不能进行导入操作！"
// Opens the staged rows, in the order staged.
void openStaged(QueryModel &into);

// The state of one import under way: the workbook read, the staged rows and
// the goods import's options. Each step answers the outcome: a database
// failure or a refusal comes back as its message, with nothing written.
class Session {
public:
    explicit Session(Target target);

    Target target() const { return m_target; }

    // --- goods options ---------------------------------------------------
    void setGoodsClass(const GoodsClassChoice &choice) { m_class = choice; }
    const GoodsClassChoice &goodsClass() const { return m_class; }
    void setAutoNumber(bool on) { m_autoNumber = on; }
    void setUniqueNames(bool on) { m_uniqueNames = on; }

    // --- mapping ---------------------------------------------------------
    // Empties the mapping and forgets the workbook.
    Documents::PostingOutcome clearMapping();
    // Reads the workbook's sheet and lists its columns in the mapping, each
    // ticked and mapped when the catalogue knows its header. On a file that
    // is not a workbook the mapping is left as it was. On a job, its bar
    // follows the reading.
    Documents::PostingOutcome openWorkbook(const QString &path, LongJob::Context *job = nullptr);
    bool hasWorkbook() const { return m_hasWorkbook; }
    int columnCount() const { return m_sheet.headers.size(); }
    const WorkbookTable &sheet() const { return m_sheet; }
    QList<CatalogueEntry> catalogue() const;
    QList<MappingRow> mapping() const;
    // Unticking also unmaps the column.
    Documents::PostingOutcome setMappingTaken(qint64 id, bool taken);
    Documents::PostingOutcome setMappingField(qint64 id, const QString &fieldId);

    // --- staged rows -----------------------------------------------------
    // Lists the workbook rows that carry a name (goods: a name and a code) in
    // jxc_importdata, all ticked or all unticked.
    // On a long job's worker (`job`), the rows go on the bar and a cancel
    // leaves the staged list as it was.
    Documents::PostingOutcome stage(bool tickAll, LongJob::Context *job = nullptr);
    int stagedCount() const { return m_staged.size(); }
    Documents::PostingOutcome setAllTicked(bool on);
    Documents::PostingOutcome setRowTicked(qint64 id, bool on);
    bool anyTicked() const;

    // ok with the summary, or why nothing was imported in `error`.
    struct Outcome : Documents::PostingOutcome {
        Summary summary;
    };
    // Imports the ticked staged rows; rows imported by an earlier run are
    // passed over, so a second click imports nothing twice. On a long job's
    // worker (`job`), the rows go on the bar and a cancel undoes the run.
    Outcome importRows(LongJob::Context *job = nullptr);

private:
    struct StagedRow {
        qint64 id = 0;
        int sheetRow = 0;
    };

    Target m_target;
    GoodsClassChoice m_class;
    bool m_autoNumber = true;
    bool m_uniqueNames = false;
    bool m_hasWorkbook = false;
    WorkbookTable m_sheet;
    QList<StagedRow> m_staged;
};

} // namespace Import
