#include "documents/lineimport.h"

#include "core/linerange.h"
#include "core/datamodule.h"
#include "documents/stagedlines.h"
#include "platform/workbook.h"

namespace Documents::LineImport {

bool blank(const QStringList &cells)
{
    for (const QString &c : cells)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

Examined stageTable(const WorkbookTable &table, const QString &operatorName, const Examine &examine, int failedFrom)
{
    Examined result;
    QList<Staged> rows;
    Money total;
    try {
        for (int i = 0; i < table.rows.size(); ++i) {
            if (blank(table.rows.at(i)))
                continue;
            Staged row;
            const int sheetRow = i + 2; // below the title row, counted from 1
            result.error = examine(table, i, sheetRow, &row);
            if (result.error.isEmpty() && !row.skipped) {
                total += Money::fromVariant(row.amount);
                if (!lineRangeError(Money::fromVariant(row.price), Money::fromVariant(row.quantity)).isEmpty())
                    result.error = OutOfRangeRowMessage.arg(sheetRow);
                else if (!total.fitsAccountSet())
                    result.error = OutOfRangeTotalMessage;
            }
            if (!result.error.isEmpty())
                break;
            if (!row.skipped)
                rows.append(row);
        }
        Transaction tx;
        StagedLines::removeAllOf(operatorName);
        if (result.error.isEmpty()) {
            for (const Staged &r : rows) {
                dm().execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name) "
                                            "values (?,?,?,?,?,?,?)"),
                             {r.code, r.price, r.quantity, r.amount, r.status, r.note, operatorName});
                if (r.status >= failedFrom)
                    ++result.failures;
            }
            result.total = int(rows.size());
        }
        tx.commit();
    } catch (const DbError &e) {
        result.error = e.message();
    }
    if (!result.error.isEmpty())
        result.total = result.failures = 0;
    return result;
}

Examined stageWorkbook(const QString &path, const QString &operatorName, const Examine &examine, int failedFrom)
{
    WorkbookTable table;
    QString error;
    if (!WorkbookReader::read(path, &table, &error)) {
        Examined result = stageTable(WorkbookTable(), operatorName, examine, failedFrom);
        result.error = error;
        return result;
    }
    return stageTable(table, operatorName, examine, failedFrom);
}

QString copyStaged(const QString &sql, const QVariantList &params, const QString &operatorName)
{
    try {
        Transaction tx;
        dm().execSql(sql, params);
        StagedLines::removeAllOf(operatorName);
        tx.commit();
        return QString();
    } catch (const DbError &e) {
        return e.message();
    }
}

QString summary(int total, int failures)
{
    return QStringLiteral("导入完毕\n\n共%1条记录\n\n成功导入%2条\n\n失败%3条").arg(total).arg(total - failures).arg(failures);
}

}
