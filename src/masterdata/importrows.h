#pragma once
#include "core/longjob.h"
#include "platform/workbook.h"

class SerialSequence;

#include <QString>
#include <QStringList>
#include <QVariant>

// The row checks and inserts of each import, called by Import::Session
// inside the run's transaction. Each returns "" when the row was imported,
// else the status text of its refusal; a failing statement throws DbError.
namespace Import::Rows {

// A row of a run on a long job's worker: its place goes on the bar, and a
// cancel asked for stops the run here (DbError, so its transaction rolls
// back). Nothing without a job.
void onRow(LongJob::Context *job, int row, int rows);
// What a cancelled import says.
QString cancelledMessage();

// The cells of one workbook row, reached by the target column they are
// mapped to (the mapping lists the sheet's columns in order).
class Cells {
public:
    Cells(const WorkbookTable &sheet, const QStringList &mappedFields, int row);

    bool mapped(const QString &field) const { return column(field) >= 0; }
    // The header of the column mapped to the field ("" when none).
    QString header(const QString &field) const;
    QString raw(const QString &field) const;  // as read
    QString text(const QString &field) const; // trimmed
    // Trimmed and changed as a typed name is before it is stored, so the
    // lists' searches find it as it reads in the sheet.
    QString stored(const QString &field) const;
    // NULL when no column is mapped to the field.
    QVariant rawOrNull(const QString &field) const;
    QVariant textOrNull(const QString &field) const;
    QVariant storedOrNull(const QString &field) const;

private:
    int column(const QString &field) const;

    const WorkbookTable &m_sheet;
    const QStringList &m_fields;
    int m_row;
};

// The refusal of a text longer than its column, "" when it fits.
QString tooLong(const Cells &cells, const QString &field, const QString &value, const QString &table,
                const QString &column);

// Adds a name to a small dictionary table unless it is there already.
void completeDictionary(const QString &table, const QString &codeColumn, const QString &nameColumn,
                        const QString &name, const QString &defaultColumn = QString());

struct GoodsOptions {
    int classCid = 0;
    QString classSn;
    bool autoNumber = true;
    bool uniqueNames = false;
    QString supplierSn;
};

QString importGoods(const Cells &cells, const GoodsOptions &options);
// The partner's code is the next of codes, a sequence over the partner
// table that lives as long as the import's transaction.
QString importPartner(bool customer, const Cells &cells, SerialSequence &codes);

} // namespace Import::Rows
