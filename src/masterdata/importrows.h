#pragma once
#include "core/codes.h"
#include "core/fastquery.h"
#include "core/longjob.h"
#include "platform/workbook.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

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

// The widths of a table's text columns, each looked up once per run.
class ColumnWidths {
public:
    explicit ColumnWidths(const QString &table) : m_table(table) {}
    // Characters the column holds; 0 when it is no text column of the table.
    int of(const QString &column);

private:
    QString m_table;
    QHash<QString, int> m_widths;
};

// The refusal of a text longer than its column, "" when it fits.
QString tooLong(const Cells &cells, const QString &field, const QString &value, ColumnWidths &widths,
                const QString &column);

// The small dictionaries (units, types, zones...) of one run: each table's
// names are read once, at its first use, and kept up with what the run adds.
class Dictionaries {
public:
    // Adds a name to the table unless it is there already.
    void complete(const QString &table, const QString &codeColumn, const QString &nameColumn, const QString &name,
                  const QString &defaultColumn = QString());

private:
    QHash<QString, QSet<QString>> m_names; // by table; names as the NOCASE columns compare them
};

struct GoodsOptions {
    int classCid = 0;
    QString classSn;
    bool autoNumber = true;
    bool uniqueNames = false;
    QString supplierSn;
};

// One goods row; widths are those of jxc_goods, kept for the run.
QString importGoods(const Cells &cells, const GoodsOptions &options, Dictionaries &dictionaries, ColumnWidths &widths);

// The customers or suppliers of one run, inside its transaction: the names
// on file are read once, the codes counted up from the largest, the insert
// prepared once.
class PartnerImport {
public:
    explicit PartnerImport(bool customer);
    QString import(const Cells &cells);

private:
    bool exists(const QString &name) const;

    bool m_customer;
    QString m_prefix, m_table, m_typeColumn;
    SerialSequence m_codes;
    QString m_nameField, m_contactField, m_telephoneField, m_addressField, m_noteField, m_zoneField;
    std::optional<QSet<QString>> m_names; // as the NOCASE name column compares them
    Dictionaries m_dictionaries;
    ColumnWidths m_widths;
    QString m_insertSql;
    FastQuery::KeptStatement m_insert;
};

} // namespace Import::Rows
