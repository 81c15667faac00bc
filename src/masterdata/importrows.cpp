/*
 * Turns one sheet row into an insert into the target table. Cells finds a cell by its target
 * column and hands it out raw, trimmed or in its stored form. importGoods and
 * PartnerImport::import make all their checks first and return the refusal text before writing; ""
 * means the row was written, and names new to the dictionary tables were added with it. Neither
 * opens a transaction, so the caller's must surround the whole run, and the name sets kept in
 * memory are valid only for that run.
 */
#include "masterdata/importrows.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/money.h"
#include "core/nocase.h"
#include "core/schema.h"
#include "core/textutil.h"

#include <QSqlQuery>

namespace Import::Rows {

// Looks for a cancel at each row and reports it by throwing, which makes the caller's transaction
// roll back. Without a job it does nothing.
void onRow(LongJob::Context *job, int row, int rows)
{
    if (!job)
        return;
    if (job->cancelled())
        throw Refusal(cancelledMessage());
    // The bar moves only at every 256th row (0, 256, 512), which keeps its cost low on long
    // sheets.
    if ((row & 255) == 0)
        job->progress(row, rows);
}

QString cancelledMessage()
{
    return QStringLiteral("导入已取消，数据未作改动。");
}


Cells::Cells(const WorkbookTable &sheet, const QStringList &mappedFields, int row)
    : m_sheet(sheet)
    , m_fields(mappedFields)
    , m_row(row)
{
}

// Unmapped columns stand in the list as "", so looking up an empty field would find the first of
// them instead of nothing. When two columns are mapped to one field, the first is used.
int Cells::column(const QString &field) const
{
    return field.isEmpty() ? -1 : int(m_fields.indexOf(field));
}

// The caption as the workbook has it, so that a refusal names the column in the user's own words.
QString Cells::header(const QString &field) const
{
    const int c = column(field);
    return c >= 0 ? m_sheet.headers.value(c) : QString();
}

// Gives "" both for an unmapped field and for an empty cell; the OrNull functions tell the two
// apart.
QString Cells::raw(const QString &field) const
{
    const int c = column(field);
    return c >= 0 ? m_sheet.cell(m_row, c) : QString();
}

QString Cells::text(const QString &field) const { return raw(field).trimmed(); }

QString Cells::stored(const QString &field) const { return storedText(raw(field)); }

// An unmapped field becomes a null value and is stored as NULL, while a mapped but empty cell is
// stored as "".
QVariant Cells::rawOrNull(const QString &field) const
{
    return mapped(field) ? QVariant(raw(field)) : QVariant(QMetaType(QMetaType::QString));
}

QVariant Cells::textOrNull(const QString &field) const
{
    return mapped(field) ? QVariant(text(field)) : QVariant(QMetaType(QMetaType::QString));
}

QVariant Cells::storedOrNull(const QString &field) const
{
    return mapped(field) ? QVariant(stored(field)) : QVariant(QMetaType(QMetaType::QString));
}

// Asks the schema once per column and keeps the answer, since the same few columns are measured
// for each row.
int ColumnWidths::of(const QString &column)
{
    auto it = m_widths.constFind(column);
    if (it == m_widths.constEnd())
        it = m_widths.insert(column, Schema::columnWidth(m_table, column));
    return *it;
}

// A width of 0 or less means no limit. With a width of 20, a text of 20 characters passes and one
// of 21 is refused. `field` supplies the caption for the message and `column` the width, because
// the two can differ, as with the colour of goods.
QString tooLong(const Cells &cells, const QString &field, const QString &value, ColumnWidths &widths, const QString &column)
{
    const int width = widths.of(column);
    if (width <= 0 || value.size() <= width)
        return QString();
    return QStringLiteral("导入失败,%1不能超过%2个字符!").arg(cells.header(field)).arg(width);
}

// Adds a name to a dictionary table unless it is there already. The table's names are read on
// first use and then looked up in memory by NoCase::key, so a long sheet does not need a query per
// row. A blank name adds nothing.
void Dictionaries::complete(const QString &table, const QString &codeColumn, const QString &nameColumn,
                            const QString &name, const QString &defaultColumn)
{
    if (name.trimmed().isEmpty())
        return;
    auto names = m_names.find(table);
    if (names == m_names.end()) {
        names = m_names.insert(table, {});
        QSqlQuery q = dm().openSelect(QStringLiteral("select %1 from %2 where %1 is not null").arg(nameColumn, table));
        while (q.next())
            names->insert(NoCase::key(q.value(0).toString()));
    }
    if (names->contains(NoCase::key(name)))
        return;
    const QString code = nextSerial(table, codeColumn);
    // When the table has a default column, the new row gets 0 there.
    if (defaultColumn.isEmpty())
        dm().execSql(QStringLiteral("insert into %1 (%2,%3) values (?,?)").arg(table, codeColumn, nameColumn), {code, name});
    else
        dm().execSql(QStringLiteral("insert into %1 (%2,%3,%4) values (?,?,0)").arg(table, codeColumn, nameColumn, defaultColumn),
                     {code, name});
    // Without this, the same new name in a later row would be inserted a second time.
    names->insert(NoCase::key(name));
}

namespace {

// A number cell: NULL when unmapped, 0 when empty; false for text that is no number.
bool numberCell(const Cells &cells, const QString &field, bool whole, QVariant *value)
{
    // Callers must use the value only when the answer is true; after false it holds no number from
    // the cell.
    if (!cells.mapped(field)) {
        *value = QVariant(QMetaType(QMetaType::Double));
        return true;
    }
    const QString text = cells.text(field);
    if (text.isEmpty()) {
        *value = 0;
        return true;
    }
    bool ok = false;
    // A whole number must convert as it stands, so "12" passes and "12.5" is refused; other
    // numbers go through Money.
    if (whole) {
        const int n = text.toInt(&ok);
        *value = n;
    } else {
        *value = Money::fromString(text, &ok).toVariant();
    }
    return ok;
}

// Takes the same `whole` as the failed numberCell call, so that the message asks for the kind of
// number that was tested.
QString numberRefusal(const Cells &cells, const QString &field, bool whole)
{
    return QStringLiteral("导入失败,%1必须是%2!").arg(cells.header(field), whole ? QStringLiteral("整数") : QStringLiteral("数字"));
}

struct TextCell {
    QString field;  // what the cell is mapped to
    QString column; // where it is stored
    QString value;
};

// The refusal of the first text that does not fit its column, "" when all fit.
QString firstTooLong(const Cells &cells, ColumnWidths &widths, const QList<TextCell> &texts)
{
    for (const TextCell &t : texts)
        if (QString r = tooLong(cells, t.field, t.value, widths, t.column); !r.isEmpty())
            return r;
    return QString();
}

} // namespace

// The order matters: empty cells, duplicates, numbers and widths are all checked before the first
// write, so a refused row leaves neither a goods nor a dictionary entry behind. With automatic
// numbers the sheet's own code is ignored.
QString importGoods(const Cells &c, const GoodsOptions &o, Dictionaries &dictionaries, ColumnWidths &widths)
{
    const QString code = c.text(QStringLiteral("g_sn"));
    const QString name = c.stored(QStringLiteral("g_name"));
    if (!o.autoNumber && code.isEmpty())
        return QStringLiteral("导入失败,商品编号不能为空!");
    if (name.isEmpty())
        return QStringLiteral("导入失败,商品名称不能为空!");
    if (c.text(QStringLiteral("dw_name")).isEmpty())
        return QStringLiteral("导入失败,单位不能为空!");
    // The query also sees rows inserted earlier in this run, so a code that appears twice in the
    // workbook is refused the second time.
    if (!o.autoNumber && !dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sn=? limit 1"), {code}).isEmpty())
        return QStringLiteral("导入失败,商品编号已经存在!");
    if (o.uniqueNames && !dm().queryScalar(QStringLiteral("select g_name from jxc_goods where g_name=? limit 1"), {name}).isEmpty())
        return QStringLiteral("导入失败,商品名称已经存在!");

    // The shipped catalogue files the header "颜色" under g_bzq, a column no
    // window reads; taken as the colour, the template's colours are kept.
    const QString colour = c.mapped(QStringLiteral("color_name")) ? QStringLiteral("color_name") : QStringLiteral("g_bzq");

    QVariant price, salePrice, minStock;
    if (!numberCell(c, QStringLiteral("g_jj"), false, &price))
        return numberRefusal(c, QStringLiteral("g_jj"), false);
    if (!numberCell(c, QStringLiteral("g_sj"), false, &salePrice))
        return numberRefusal(c, QStringLiteral("g_sj"), false);
    if (!numberCell(c, QStringLiteral("g_zdkc"), true, &minStock))
        return numberRefusal(c, QStringLiteral("g_zdkc"), true);

    // Each text is measured in the form the insert stores, whether raw, trimmed or stored(). A
    // form measured here but not written there could let through a value that does not fit.
    QList<TextCell> texts;
    texts.append({QStringLiteral("g_name"), QStringLiteral("g_name"), name});
    texts.append({QStringLiteral("g_sptm"), QStringLiteral("g_sptm"), c.text(QStringLiteral("g_sptm"))});
    for (const char *field : {"g_sccs", "g_bz"})
        texts.append({QLatin1String(field), QLatin1String(field), c.stored(QLatin1String(field))});
    for (const char *field : {"dw_name", "gg_name"})
        texts.append({QLatin1String(field), QLatin1String(field), c.raw(QLatin1String(field))});
    texts.append({colour, QStringLiteral("color_name"), c.raw(colour)});
    if (!o.autoNumber)
        texts.append({QStringLiteral("g_sn"), QStringLiteral("g_sn"), code});
    const QString longText = firstTooLong(c, widths, texts);
    if (!longText.isEmpty())
        return longText;

    // The number is asked for only after all checks, so a refused row uses none up.
    const QString sn = o.autoNumber ? nextGoodsSn(QString::number(o.classCid)) : code;
    // The first 18 columns are bound in this order and the other 16 are constants, 1 for g_dzll
    // and 0 for the rest. The one price from g_jj fills g_jj, g_scjj, g_cbj and g_pjjj. A new
    // column needs its place in the names, the values and the parameters alike.
    dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_scjj,g_cbj,g_pjjj,g_sj,g_zdkc,g_sptm,g_sccs,g_bz,"
                                "dw_name,gg_name,color_name,gc_cid,gc_sn,ghs_sn,g_dzll,g_kc,g_cgpl,g_xspl,g_jy,g_tjsp,g_tjqx,"
                                "g_iszp,g_hyj,g_tj,g_zpjf,g_dxdz,g_tclb,g_tc,g_tssp,g_tsjf) "
                                "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0)"),
                 {sn, name, pinyinInitials(name), price, price, price, price, salePrice, minStock,
                  c.textOrNull(QStringLiteral("g_sptm")), c.storedOrNull(QStringLiteral("g_sccs")),
                  c.storedOrNull(QStringLiteral("g_bz")), c.rawOrNull(QStringLiteral("dw_name")),
                  c.rawOrNull(QStringLiteral("gg_name")), c.rawOrNull(colour), o.classCid, o.classSn, o.supplierSn});

    // The names are passed raw, just as the goods row stores them, so both tables hold the same
    // text. The unit was checked above; a blank specification or colour is skipped by complete().
    dictionaries.complete(QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name"), c.raw(QStringLiteral("dw_name")));
    dictionaries.complete(QStringLiteral("jxc_ggxh"), QStringLiteral("gg_sn"), QStringLiteral("gg_name"), c.raw(QStringLiteral("gg_name")));
    dictionaries.complete(QStringLiteral("jxc_color"), QStringLiteral("color_sn"), QStringLiteral("color_name"), c.raw(colour));
    return QString();
}

// One class serves customers and suppliers, whose columns differ mainly in the prefix: "name"
// becomes kh_name or ghs_name. Members are initialised in the order the class declares them, so
// m_prefix and m_table must be declared before the members built from them.
PartnerImport::PartnerImport(bool customer)
    : m_customer(customer)
    , m_prefix(customer ? QStringLiteral("kh_") : QStringLiteral("ghs_"))
    , m_table(customer ? QStringLiteral("jxc_khxx") : QStringLiteral("jxc_ghsxx"))
    , m_typeColumn(customer ? QStringLiteral("kt_name") : QStringLiteral("gt_name"))
    , m_codes(m_table, m_prefix + QStringLiteral("sn"))
    , m_nameField(m_prefix + QStringLiteral("name"))
    , m_contactField(m_prefix + QStringLiteral("lxr"))
    , m_telephoneField(m_prefix + QStringLiteral("tele"))
    , m_addressField(m_prefix + QStringLiteral("address"))
    , m_noteField(m_prefix + QStringLiteral("note"))
    , m_zoneField(QStringLiteral("z_name"))
    , m_widths(m_table)
{
    // This order must match the values in import(): 12 columns for a customer, and a supplier's
    // ghs_lwje2 as the 13th at the end.
    QStringList columns;
    for (const char *c : {"sn", "name", "jm", "lxr", "tele", "address", "note"})
        columns << m_prefix + QLatin1String(c);
    columns << m_typeColumn << QStringLiteral("z_name");
    for (const char *c : {"default", "forbid", "lwje"})
        columns << m_prefix + QLatin1String(c);
    if (!customer)
        columns << QStringLiteral("ghs_lwje2");
    // The placeholders are made from the number of columns, so the two cannot drift apart.
    m_insertSql = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(m_table, columns.join(QLatin1Char(',')),
                           QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
}

// Needs m_names to be filled, which import() does before it calls this.
bool PartnerImport::exists(const QString &name) const
{
    return m_names->contains(NoCase::key(name));
}

QString PartnerImport::import(const Cells &c)
{
    // Each cell is read and changed once: the row's texts serve the width
    // checks and the insert alike.
    const QString name = c.stored(m_nameField);
    if (name.isEmpty())
        return m_customer ? QStringLiteral("导入失败,客户名称不能为空!") : QStringLiteral("导入失败,供货商名称不能为空!");
    // Read at the first row that has a name. Later rows are compared in memory, with the names
    // this run has added included, so a partner listed twice in the workbook is refused the second
    // time.
    if (!m_names) {
        m_names.emplace();
        QSqlQuery q = dm().openSelect(QStringLiteral("select %1 from %2 where %1 is not null").arg(m_nameField, m_table));
        while (q.next())
            m_names->insert(NoCase::key(q.value(0).toString()));
    }
    // A name stored as read by an earlier import counts as well.
    const QString nameKey = NoCase::key(name);
    const QString asRead = c.text(m_nameField);
    if (m_names->contains(nameKey) || (asRead != name && exists(asRead)))
        return m_customer ? QStringLiteral("导入失败,客户已经存在!") : QStringLiteral("导入失败,供货商已经存在!");

    const QString contact = c.stored(m_contactField), telephone = c.stored(m_telephoneField),
                  address = c.stored(m_addressField), type = c.text(m_typeColumn), zone = c.raw(m_zoneField);
    // The pairs hold references, not copies, so each entry must be a variable that outlives the
    // loop; a temporary would be gone by then.
    const std::pair<const QString &, const QString &> texts[] = {{m_nameField, name},       {m_contactField, contact},
                                                                 {m_telephoneField, telephone}, {m_addressField, address},
                                                                 {m_typeColumn, type},       {m_zoneField, zone}};
    // Here the field and the table column have the same name, so one string serves for both.
    for (const auto &[field, value] : texts)
        if (QString r = tooLong(c, field, value, m_widths, field); !r.isEmpty())
            return r;

    // Does what the OrNull functions of Cells do, but for texts that have already been read.
    const auto orNull = [&](const QString &field, const QString &value) {
        return c.mapped(field) ? QVariant(value) : QVariant(QMetaType(QMetaType::QString));
    };
    // The code is drawn only here, after the last check, so a refused row takes none. The three
    // zeros belong to the default, forbid and lwje columns.
    Params values{m_codes.next(), name, pinyinInitials(name), orNull(m_contactField, contact),
                  orNull(m_telephoneField, telephone), orNull(m_addressField, address), c.storedOrNull(m_noteField),
                  orNull(m_typeColumn, type), orNull(m_zoneField, zone), 0, 0, 0};
    if (!m_customer)
        values << 0;
    m_insert.exec(dm().db(), m_insertSql, values);
    // Recorded only after the insert has gone through, so the set holds no name without a row.
    m_names->insert(nameKey);

    // The type and the zone are added after the partner's row, so a refused partner brings no new
    // entries. New entries get 0 in their default column.
    if (m_customer)
        m_dictionaries.complete(QStringLiteral("jxc_khtype"), QStringLiteral("kt_sn"), m_typeColumn, type,
                                QStringLiteral("kt_default"));
    else
        m_dictionaries.complete(QStringLiteral("jxc_ghstype"), QStringLiteral("gt_sn"), m_typeColumn, type,
                                QStringLiteral("gt_default"));
    m_dictionaries.complete(QStringLiteral("jxc_zone"), QStringLiteral("z_sn"), m_zoneField, zone, QStringLiteral("z_default"));
    return QString();
}

} // namespace Import::Rows
