/*
 * Takes a workbook from its file to rows in the target table, one Session step after another:
 * openWorkbook, stage, importRows. What the user can change, the mapping and the ticks, lives in
 * database tables, while the sheet's cells and the link from a staged id to its sheet row live
 * only in the session. The mapping is read afresh both when staging and when importing. Work that
 * writes runs in one transaction per step, and session state that depends on new rows is set only
 * after it has succeeded.
 */
#include "masterdata/import.h"

#include "core/onetransaction.h"
#include "documents/smallsave.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/lookup.h"
#include "core/querymodel.h"
#include "masterdata/goods.h"
#include "masterdata/goodsclass.h"
#include "masterdata/importrows.h"

#include <QHash>
#include <QSqlQuery>
#include <functional>

namespace Import {

using Documents::PostingOutcome;
using Documents::saveInOneTransaction;

namespace {

// For reads that need no transaction. The callers here pass no error pointer, so a failed query
// leaves them with whatever was collected up to then, often an empty list.
bool guarded(const std::function<void()> &work, QString *error)
{
    try {
        work();
        return true;
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}


// The column whose cell decides whether a sheet row is staged at all; stage() skips rows where it
// is empty.
QString nameField(Target t)
{
    switch (t) {
    case Target::Goods: return QStringLiteral("g_name");
    case Target::Customers: return QStringLiteral("kh_name");
    case Target::Suppliers: return QStringLiteral("ghs_name");
    case Target::Members: return QStringLiteral("hy_name");
    }
    return QString();
}

// The automatic code after `code`, kept at its width.
QString followingCode(const QString &code)
{
    // The conversion to a number loses leading zeros and the padding puts them back: "0099"
    // becomes 100 and then "0100".
    return QString::number(code.toLongLong() + 1).rightJustified(code.size(), QLatin1Char('0'));
}

// Goods are filed under one class without sub-classes; the root has no code,
// and goods under it would be missing from every class of the goods list.
QString goodsClassRefusal(int cid)
{
    GoodsClass::Node node;
    // A class that cannot be found gets the same message as the root.
    if (!GoodsClass::find(cid, &node) || node.isRoot())
        return QStringLiteral("请选择要导入的商品类别！");
    if (!dm().queryScalar(QStringLiteral("select id from jxc_goodsclass where gc_pid=? limit 1"), {cid}).isEmpty())
        return QStringLiteral("只能向没有下级类别的商品类别导入商品！");
    return QString();
}

} // namespace

// The position in this list is the sheet column, because openWorkbook writes one row per header in
// order. Unmapped columns stay in as "", or the later ones would shift: g_sn, "", g_name puts
// g_name at column 2. The tick is not read here; a column is left out by its empty i_fieldid.
QStringList mappedFields()
{
    QStringList fields;
    QSqlQuery q = dm().openSelect(QStringLiteral("select i_fieldid from jxc_importchk order by id"));
    while (q.next())
        fields << q.value(0).toString();
    return fields;
}

// The failures are what remains: of 10 rows with 7 imported and 2 cancelled, 1 is shown as failed.
QString Summary::text() const
{
    return QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条\r\n\r\n取消导入%4条")
        .arg(total)
        .arg(imported)
        .arg(failed())
        .arg(cancelled);
}

// The name also selects the target's entries in the column catalogue, where it is compared with
// i_tablename.
QString targetTable(Target target)
{
    switch (target) {
    case Target::Goods: return QStringLiteral("jxc_goods");
    case Target::Customers: return QStringLiteral("jxc_khxx");
    case Target::Suppliers: return QStringLiteral("jxc_ghsxx");
    case Target::Members: return QStringLiteral("jxc_hyxx");
    }
    return QString();
}

QString emptyDataMessage() { return QStringLiteral("模板中没有数据，不能进行导入操作！"); }

void openStaged(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_importdata order by id"));
}

Session::Session(Target target)
    : m_target(target)
{
}

// With the staged list empty, importRows refuses to run until a workbook has been opened and
// staged again.
PostingOutcome Session::clearMapping()
{
    m_hasWorkbook = false;
    m_sheet = WorkbookTable();
    m_staged.clear();
    return saveInOneTransaction([] { dm().execSql(QStringLiteral("delete from jxc_importchk")); });
}

// Reads into a local sheet first and changes the session only after the new mapping is stored. If
// the reading or the storing fails, the earlier workbook stays in the session together with its
// own mapping.
PostingOutcome Session::openWorkbook(const QString &path, LongJob::Context *job)
{
    WorkbookTable sheet;
    const auto progress = [job](qint64 done, qint64 total) {
        if (job)
            job->progress(done, total);
    };
    QString unread;
    if (!WorkbookReader::read(path, &sheet, &unread, progress))
        return PostingOutcome::refused(unread);
    const QString table = targetTable(m_target);
    const PostingOutcome mapped = saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("delete from jxc_importchk"));
        for (const QString &header : sheet.headers) {
            // A header the catalogue does not know gives "" and is listed unticked, so that the
            // user can still map it by hand.
            const QString field = importFieldId(header, table);
            dm().execSql(QStringLiteral("insert into jxc_importchk (i_fieldid,i_excelfield,i_sele,i_image) values (?,?,?,0)"),
                         {field, header, field.isEmpty() ? 0 : 1});
        }
    });
    if (!mapped.ok)
        return mapped;
    dm().connectExcel(path);
    m_sheet = sheet;
    m_hasWorkbook = true;
    // Staged rows point to row numbers of the previous sheet and would pick wrong cells from the
    // new one.
    m_staged.clear();
    return mapped;
}

QList<CatalogueEntry> Session::catalogue() const
{
    QList<CatalogueEntry> out;
    guarded([&] {
        QSqlQuery q = dm().openSelect(QStringLiteral("select i_fieldid,i_fieldname from jxc_import where i_tablename=? order by id"),
                                      {targetTable(m_target)});
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toString()});
    }, nullptr);
    return out;
}

QList<MappingRow> Session::mapping() const
{
    QList<MappingRow> out;
    guarded([&] {
        QSqlQuery q = dm().openSelect(QStringLiteral("select id,i_excelfield,i_fieldid,i_sele from jxc_importchk order by id"));
        while (q.next())
            out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() != 0});
    }, nullptr);
    return out;
}

PostingOutcome Session::setMappingTaken(qint64 id, bool taken)
{
    return saveInOneTransaction([&] {
        // Ticking again does not bring the field back, since unticking has cleared it;
        // setMappingField has to name it anew.
        if (taken)
            dm().execSql(QStringLiteral("update jxc_importchk set i_sele=1 where id=?"), {id});
        else
            dm().execSql(QStringLiteral("update jxc_importchk set i_sele=0,i_fieldid='' where id=?"), {id});
    });
}

PostingOutcome Session::setMappingField(qint64 id, const QString &fieldId)
{
    return saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_importchk set i_fieldid=? where id=?"), {fieldId, id});
    });
}

// Replaces the whole staged list in one transaction. Emptying the table, the class check and the
// inserts succeed or fail together, so a refusal or a cancel half way does not leave a mixed list
// in the table.
PostingOutcome Session::stage(bool tickAll, LongJob::Context *job)
{
    QList<StagedRow> staged;
    const bool goods = m_target == Target::Goods;
    const PostingOutcome done = saveInOneTransaction([&] {
        if (goods) {
            // The lambda has no result, so a refusal can leave it only as an exception, which also
            // stops the transaction from committing.
            if (const QString refusal = goodsClassRefusal(m_class.cid); !refusal.isEmpty())
                throw Refusal(refusal);
        }
        dm().execSql(QStringLiteral("delete from jxc_importdata"));
        const QStringList fields = mappedFields();
        // The codes listed are a preview; the import numbers the rows it
        // actually takes.
        QString code;
        // Asked once and then counted on in memory: staging adds nothing to jxc_goods, so asking
        // again for the next row would give the same code.
        if (goods && m_autoNumber)
            code = nextGoodsSn(QString::number(m_class.cid));
        for (int row = 0; row < m_sheet.rows.size(); ++row) {
            Rows::onRow(job, row, int(m_sheet.rows.size()));
            const Rows::Cells cells(m_sheet, fields, row);
            const QString name = cells.raw(nameField(m_target));
            QString key = name;
            if (goods) {
                const QString rowCode = m_autoNumber ? code : cells.raw(QStringLiteral("g_sn"));
                // The code moves on before the name is checked, so a skipped row uses up a preview
                // code: after 12000001 and a row without a name, the third row shows 12000003.
                if (m_autoNumber)
                    code = followingCode(code);
                if (rowCode.isEmpty())
                    continue;
                key = QLatin1Char('[') + rowCode + QLatin1Char(']') + name;
            }
            if (name.isEmpty())
                continue;
            dm().execSql(QStringLiteral("insert into jxc_importdata (id_exceldata,id_sele,id_image) values (?,?,?)"),
                         {key, tickAll ? 1 : 0, int(Staged)});
            // Skipped rows make the place in the staged list differ from the place in the sheet,
            // so the sheet row is kept with the id. The id has to be read straight after its
            // insert.
            staged.append({dm().lastInsertId(), row});
        }
    });
    // The collected ids exist in the table only if the transaction was committed.
    m_staged = done.ok ? staged : QList<StagedRow>();
    return done;
}

PostingOutcome Session::setAllTicked(bool on)
{
    return saveInOneTransaction([&] { dm().execSql(QStringLiteral("update jxc_importdata set id_sele=?"), {on ? 1 : 0}); });
}

PostingOutcome Session::setRowTicked(qint64 id, bool on)
{
    return saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_importdata set id_sele=? where id=?"), {on ? 1 : 0, id});
    });
}

// A failed query counts as nothing ticked.
bool Session::anyTicked() const
{
    bool any = false;
    guarded([&] { any = !dm().queryScalar(QStringLiteral("select id from jxc_importdata where id_sele<>0 limit 1")).isEmpty(); },
            nullptr);
    return any;
}

// A row's refusal comes back as text, becomes its status and lets the run go on. An exception
// leaves the lambda and undoes the run, the statuses written so far included, which is why the
// summary is handed out only on success.
Session::Outcome Session::importRows(LongJob::Context *job)
{
    Outcome out;
    if (m_staged.isEmpty()) {
        out.error = emptyDataMessage();
        return out;
    }
    Summary summary;
    out.ok = runInOneTransaction([&] {
        const QStringList fields = mappedFields();
        Rows::GoodsOptions goods{m_class.cid, m_class.sn, m_autoNumber, m_uniqueNames, QString()};
        if (m_target == Target::Goods) {
            // Checked again because the class, or the classes below it, can have changed since the
            // rows were staged.
            if (const QString refusal = goodsClassRefusal(m_class.cid); !refusal.isEmpty())
                throw Refusal(refusal);
            goods.supplierSn = Goods::defaultSupplierSn();
        }
        // These helpers remember names and widths and live for one run only. Kept longer, they
        // would still hold names whose rows a failed run has rolled back.
        Rows::Dictionaries dictionaries;
        Rows::ColumnWidths goodsWidths(QStringLiteral("jxc_goods"));
        Rows::PartnerImport partners(m_target == Target::Customers);
        // The staged rows' tick and state, read in one pass.
        struct Flags {
            bool ticked = false;
            bool done = false;
        };
        QHash<qint64, Flags> flags;
        {
            // The block ends this query before the loop starts to update the same table.
            QSqlQuery q = dm().openSelect(QStringLiteral("select id,id_sele,id_image from jxc_importdata"));
            while (q.next())
                flags.insert(q.value(0).toLongLong(), {q.value(1).toInt() != 0, q.value(2).toInt() == Imported});
        }
        const QString statusSql = QStringLiteral("update jxc_importdata set id_image=?,id_status=? where id=?");
        FastQuery::KeptStatement status;
        int at = 0;
        for (const StagedRow &staged : m_staged) {
            // Counts passed-over rows too, so the bar runs to the full number of staged rows.
            Rows::onRow(job, at++, int(m_staged.size()));
            const auto row = flags.constFind(staged.id);
            // Passed over before counting: of 5 staged rows with 2 imported earlier, the summary
            // speaks of 3. Rows refused earlier are not marked done and are tried again.
            if (row == flags.constEnd() || row->done)
                continue;
            ++summary.total;
            if (!row->ticked) {
                ++summary.cancelled;
                continue;
            }
            const Rows::Cells cells(m_sheet, fields, staged.sheetRow);
            const QString refusal = m_target == Target::Goods ? Rows::importGoods(cells, goods, dictionaries, goodsWidths)
                                                              : partners.import(cells);
            if (refusal.isEmpty())
                ++summary.imported;
            status.exec(dm().db(), statusSql,
                        {int(refusal.isEmpty() ? Imported : Refused),
                         refusal.isEmpty() ? QStringLiteral("导入成功") : refusal, staged.id});
        }
    }, &out.error);
    // A cancel also arrives as an exception, so the job is asked which of the two it was; only a
    // real failure gets the text about undone data before its message.
    if (out.ok)
        out.summary = summary;
    else if (job && job->cancelled())
        out.error = Rows::cancelledMessage();
    else
        out.error = QStringLiteral("导入时出错，本次导入的数据已全部撤销！\r\n\r\n") + out.error;
    // Reached after success and failure alike. The cells come from m_sheet in memory, so another
    // run does not need this connection.
    dm().closeExcel();
    return out;
}

} // namespace Import
