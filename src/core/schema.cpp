/*
 * Turns the compact text descriptions of the tables into one parsed registry and derives from it
 * the DDL, the default rows and the bring-up of older account sets. registry() parses everything
 * on first use, and a fault in a description ends the program there. create() sends its statements
 * through a Target, so the same code serves the open account set and the separate account-set
 * list. An older set goes through createMissingTables first and createMissingIndexes after it,
 * because an index may name a column the first step adds.
 */
#include "core/schema.h"

#include "core/keptsummaries.h"

#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "core/money.h"
#include "core/schema_tables.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSqlQuery>
#include <QSet>
#include <functional>

Q_LOGGING_CATEGORY(lcSchema, "qilan.schema")

namespace Schema {

namespace {

// The order in which recreateAllTables creates the tables; the business
// recreate keeps the same relative order. No table refers to another, so the
// order matters only to whoever reads the statements.
constexpr const char *kCreationOrder[] = {
    "jxc_skin", "jxc_goodsclass", "jxc_goods", "jxc_color", "jxc_dw", "jxc_ggxh", "jxc_ckxx",
    "jxc_kcsp", "jxc_goodstmp", "jxc_ghsxx", "jxc_goodsprice", "jxc_import", "jxc_importchk",
    "jxc_importdata", "jxc_goodsremind", "jxc_ghstype", "jxc_zone", "jxc_ghsfk", "jxc_khxx",
    "jxc_khtype", "jxc_khfk", "jxc_user", "jxc_admin", "jxc_company", "jxc_goodslist",
    "jxc_djbz", "jxc_jhsp", "jxc_jhd", "jxc_tempspbd", "jxc_tempspxf", "jxc_tempyyfx",
    "jxc_xjyh", "jxc_shdj", "jxc_shsp", "jxc_ghsbj", "jxc_thd", "jxc_thsp", "jxc_log",
    "jxc_fkfs", "jxc_fkmx", "jxc_lsxssp", "jxc_lsxsd", "jxc_xsthsp", "jxc_xsthd", "jxc_khbj",
    "jxc_lsxssptemp", "jxc_hyfl", "jxc_hyxx", "jxc_hyjbxx", "jxc_posxsd", "jxc_posxssp",
    "jxc_jfsz", "jxc_jfdh", "jxc_posprint", "jxc_gnb", "jxc_posfont", "jxc_yhzh", "jxc_kcdbd",
    "jxc_dbsp", "jxc_cfd", "jxc_cfsp", "jxc_kbd", "jxc_kbsp", "jxc_yyfy", "jxc_cfsptmp",
    "jxc_bsd", "jxc_bssp", "jxc_byd", "jxc_bysp", "jxc_kcpd", "jxc_kcpdtemp", "jxc_ckjth",
    "jxc_kcjs", "jxc_htgl", "jxc_khhtgl", "jxc_ghslx", "jxc_khlx", "jxc_ywyrz", "jxc_jhgl",
    "jxc_tx", "jxc_fylx", "jxc_zcmx", "jxc_gdzc", "jxc_backup", "jxc_fd", "jxc_lsfdxx",
    "jxc_nj", "jxc_tm", "jxc_tmdy", "jxc_role", "jxc_mryt", "jxc_jbgl", "jxc_xtcs",
    "jxc_txdisp", "jxc_dxdz", "jxc_czxf", "jxc_postable", "jxc_posthsp", "jxc_posthd",
    "jxc_hyxssp", "jxc_hyxsd", "jxc_poskx", "jxc_dhd", "jxc_dhzp", "jxc_crk", "jxc_rjd",
    "jxc_rjsp", "jxc_sptjtmp", "jxc_sptjb", "jxc_tkc", "jxc_zpxx", "jxc_zpjh", "jxc_zsd",
    "jxc_zszp", "jxc_hyyh", "jxc_hyzdy", "jxc_hycs", "jxc_hyxf", "jxc_hycstmp", "jxc_hycsjl",
    "jxc_hyzp", "jxc_jbgl2", "jxc_zdth", "jxc_djjf", "jxc_spljhz", "jxc_spnhz",
    "jxc_xsrhz", "jxc_hyjs", "jxc_hyqkd", "jxc_hyqkhz",
};

// Tables that joined the registry after account sets were in use: a set
// without them still passes validation and gets them when it is opened.
constexpr const char *kAddedLater[] = {"jxc_zdth", "jxc_djjf", "jxc_spnhz", "jxc_hyjs"};

// Indexes an index of more columns took over: an older set drops them once
// it has the new one, so a write keeps one index up to date, not both.
constexpr const char *kReplacedIndexes[] = {
    "ix_jxc_goodslist_gl_flag_gl_kdrq_g_sn_gl_sl_gl_zje_gl_lr",
    "ix_jxc_jhsp_j_sn",
    "ix_jxc_lsxssp_gl_djh",
    "ix_jxc_goods_g_sn_g_jy_g_jj",
    "ix_jxc_kcsp_g_sn_ck_sn_kc_sl_kc_cbj",
    "ix_jxc_kcsp_ck_sn_g_sn_kc_sl_kc_cbj",
};

// Recreated after the business tables when goods are kept but stock per
// warehouse, suppliers and customers start again.
constexpr const char *kKeepGoodsExtra[] = {
    "jxc_kcsp", "jxc_ghsxx", "jxc_ghstype", "jxc_zone", "jxc_khxx", "jxc_khtype",
};

// isAccountSet wants every one of these, so a name from kAddedLater must not stand here: a set
// from before that table would no longer pass as an account set.
constexpr const char *kIdentifying[] = {
    "jxc_admin", "jxc_role", "jxc_xtcs", "jxc_company", "jxc_skin", "jxc_log",
};

// Absent from kCreationOrder and so from tables(): recreating or upgrading an account set does not
// touch it. The default row gives its seven values in the order of the seven names above it, and
// parseTable stops the program when the counts differ.
const Data::TableDef kAccountSetList = {
    "jxc_xtzt", Data::Kept,
    "zt_sn:v8 zt_name:v32 zt_default:B zt_forbid:B zt_note:v32 zt_dbname:v64 zt_dbpwd:v32",
    "",
    "zt_sn zt_name zt_default zt_forbid zt_note zt_dbname zt_dbpwd",
    // The stored password text is filled in from its setting when the row is written.
    {{"100001", "系统默认帐套", "1", "0", "", "jxc.mdb", ""}},
};

// The tables' descriptions do not make a schema: a fault of the program
// itself, which stops before it opens any set.
[[noreturn]] void schemaFault(const QString &what)
{
    // fatal() does not return, which [[noreturn]] relies on. The "%s" keeps a percent sign inside
    // the message from being read as a format.
    QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, lcSchema().categoryName())
        .fatal("%s", qPrintable(what));
}

[[noreturn]] void badDefinition(const char *table, const QString &what)
{
    schemaFault(QStringLiteral("schema of %1: %2").arg(QLatin1String(table), what));
}

// Surplus spaces do no harm, but a space forgotten between two joined literals does: "u_sn:v8" and
// "a_name:v32" would become one word, whose width "8a_name:v32" is no number, and parseColumn
// rejects it.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Reads "name:code", with a width after the code for text only: "gl_djh:v16" gives a Text column
// of width 16, "j_qk:B" a Bit. A capital V or B also sets notNull.
Column parseColumn(const char *table, const QString &spec)
{
    const int colon = spec.indexOf(QLatin1Char(':'));
    // Position -1 means no colon and 0 an empty name; a colon in last place leaves no code, and
    // the at() below would read past the end.
    if (colon <= 0 || colon == spec.size() - 1)
        badDefinition(table, spec);
    Column c;
    c.name = spec.left(colon);
    const QChar code = spec.at(colon + 1);
    const QString rest = spec.mid(colon + 2);
    switch (code.toLatin1()) {
    case 'V':
        c.notNull = true;
        [[fallthrough]];
    case 'v':
        c.type = Type::Text;
        c.width = rest.toInt();
        // toInt gives 0 for a width that is absent or not a number, so this one test covers both.
        if (c.width <= 0)
            badDefinition(table, spec);
        return c;
    case 'i': c.type = Type::Int; break;
    case 'm': c.type = Type::Money; break;
    case 'B': c.notNull = true; [[fallthrough]];
    case 'b': c.type = Type::Bit; break;
    case 't': c.type = Type::Memo; break;
    case 'd': c.type = Type::DateTime; break;
    default: badDefinition(table, spec);
    }
    // Only text has a width; anything after another code, as in "fk_je:m4", counts as a slip in
    // the description.
    if (!rest.isEmpty())
        badDefinition(table, spec);
    return c;
}

// Columns are parsed first because the index entries and default rows are checked against them.
// The id column is added here for every table, so a description that lists it as well fails the
// check for repeated names.
Table parseTable(const Data::TableDef &def)
{
    Table t;
    t.name = QString::fromLatin1(def.name);
    t.keptOnCleanUp = def.keep == Data::Kept;
    t.columns.append(Column{QStringLiteral("id"), Type::Counter, 0, true});
    for (const QString &spec : words(def.columns))
        t.columns.append(parseColumn(def.name, spec));

    // Compared in lower case because SQLite ignores case in column names, and Table::column would
    // find only the first of two such columns.
    QSet<QString> seen;
    for (const Column &c : std::as_const(t.columns))
        seen.insert(c.name.toLower());
    if (seen.size() != t.columns.size())
        badDefinition(def.name, QStringLiteral("a column name repeats"));

    // Entries are parted by semicolons, a leading "!" meaning unique. For jxc_hyjs, "js_gd where
    // js_gd<>0 as fixed" gives the column js_gd, the condition js_gd<>0 and the label fixed, hence
    // the name ix_jxc_hyjs_js_gd_fixed. A condition cannot hold a semicolon itself.
    for (QString entry : QString::fromUtf8(def.indexes).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        entry = entry.trimmed();
        Index ix;
        ix.unique = entry.startsWith(QLatin1Char('!'));
        if (ix.unique)
            entry.remove(0, 1);
        // A partial index keeps the rows its condition holds for; its label
        // names it beside the columns.
        QString label;
        // The condition is cut off before the entry is split at commas, since it may hold commas
        // of its own, as in coalesce(ls_yfje,0).
        if (const qsizetype at = entry.indexOf(QLatin1String(" where ")); at >= 0) {
            // The last " as " starts the label, so a cast inside the condition does not end it
            // early. When there is none the position is -1, which the next test catches too.
            const qsizetype as = entry.lastIndexOf(QLatin1String(" as "));
            if (as < at)
                badDefinition(def.name, QStringLiteral("a partial index without a label"));
            ix.where = entry.mid(at + 7, as - at - 7).trimmed();
            label = entry.mid(as + 4).trimmed();
            entry = entry.left(at);
        }
        ix.columns = entry.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString &c : ix.columns) {
            c = c.trimmed();
            if (c.endsWith(QLatin1String(" desc"))) {
                c.chop(5);
                c = c.trimmed();
                ix.descending << c;
            }
            if (!t.column(c))
                badDefinition(def.name, QStringLiteral("index on unknown column ") + c);
        }
        // The name carries neither direction, uniqueness nor the condition itself.
        // createMissingIndexes goes by name alone, so an index changed in one of these under the
        // same name stays as it was in existing sets.
        ix.name = QStringLiteral("ix_%1_%2").arg(t.name, ix.columns.join(QLatin1Char('_')))
                  + (label.isEmpty() ? QString() : QLatin1Char('_') + label);
        t.indexes.append(ix);
    }

    t.rowColumns = words(def.rowColumns);
    // Default rows may not set id: SQLite numbers them in the order they are listed.
    for (const QString &c : std::as_const(t.rowColumns))
        if (!t.column(c) || c == QLatin1String("id"))
            badDefinition(def.name, QStringLiteral("default row names unknown column ") + c);
    for (const auto &row : def.rows) {
        if (int(row.size()) != t.rowColumns.size())
            badDefinition(def.name, QStringLiteral("default row of %1 values for %2 columns")
                                        .arg(row.size()).arg(t.rowColumns.size()));
        QStringList values;
        for (const char *v : row)
            values.append(QString::fromUtf8(v));
        t.rows.append(values);
    }
    return t;
}

// byName holds positions rather than pointers, because the list may move its tables while it
// grows. The account-set list stands apart, so table() does not find it.
struct Registry {
    QList<Table> tables;
    QHash<QString, int> byName; // lower-case name -> index
    Table accountSetList;
};

// Built once, at the first call from anywhere. The pointers and references the lookups hand out
// lead into this object and stay valid for the rest of the run. Nothing called while it is being
// built may call registry() or tables() again, as that would re-enter the initialisation of the
// static.
const Registry &registry()
{
    static const Registry r = [] {
        Registry reg;
        QHash<QString, const Data::TableDef *> defs;
        for (const auto *group : {&Data::masterDataTables(), &Data::documentTables(), &Data::stockTables(),
                                  &Data::accountTables(), &Data::memberTables(), &Data::settingTables()})
            for (const Data::TableDef &d : *group)
                defs.insert(QString::fromLatin1(d.name), &d);
        // A new table needs both a description and a place in kCreationOrder. A description
        // without a place, or two under one name, shows in this count; a place without a
        // description is caught in the loop below.
        if (defs.size() != int(std::size(kCreationOrder)))
            schemaFault(QStringLiteral("schema: %1 tables described, %2 in the creation order")
                            .arg(defs.size())
                            .arg(std::size(kCreationOrder)));
        for (const char *name : kCreationOrder) {
            const Data::TableDef *d = defs.value(QString::fromLatin1(name));
            if (!d)
                schemaFault(QStringLiteral("schema: %1 has no description").arg(QLatin1String(name)));
            reg.byName.insert(QString::fromLatin1(name), int(reg.tables.size()));
            reg.tables.append(parseTable(*d));
        }
        reg.accountSetList = parseTable(kAccountSetList);
        // Bit columns are handed over by bare name, without their table, so a name used for a bit
        // should not serve another type in a different table.
        QSet<QString> bits;
        for (const Table &t : std::as_const(reg.tables) + QList<Table>{reg.accountSetList})
            for (const Column &c : t.columns)
                if (c.type == Type::Bit)
                    bits.insert(c.name);
        FieldText::registerBitColumns(bits);
        return reg;
    }();
    return r;
}

// Serves both "create table" and "alter table add column". SQLite refuses to add a NOT NULL column
// without a default to a table that has rows, so a bit can join an existing table but a V column
// cannot. Text widths are not part of the DDL; the database itself does not enforce them. NOCASE
// makes a unique index treat "a1" and "A1" as the same key.
QString columnDefinition(const Column &c)
{
    switch (c.type) {
    case Type::Counter: return c.name + QLatin1String(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case Type::Text:
        return c.name + (c.notNull ? QLatin1String(" TEXT NOT NULL COLLATE NOCASE") : QLatin1String(" TEXT COLLATE NOCASE"));
    case Type::Int: return c.name + QLatin1String(" INTEGER");
    case Type::Money: return c.name + QLatin1String(" REAL");
    case Type::Bit: return c.name + QLatin1String(" INTEGER NOT NULL DEFAULT 0");
    case Type::Memo:
    case Type::DateTime: return c.name + QLatin1String(" TEXT");
    }
    return c.name;
}

// Converts a default value by column type without reporting bad text: an Int that is no number
// becomes 0, and for a Bit everything except "0" becomes 1.
QVariant storedValue(const Column &c, const QString &text)
{
    switch (c.type) {
    case Type::Int: return text.toLongLong();
    case Type::Money: return Money::fromString(text).toVariant();
    case Type::Bit: return text == QLatin1String("0") ? 0 : 1;
    default: return text;
    }
}

// Where the statements of a creation go: the account set or the list file.
struct Target {
    std::function<void(const QString &)> drop;
    std::function<void(const QString &, const Params &)> exec;
};

// Destroys an existing table with its rows, and SQLite drops its indexes and triggers along with
// it. It opens no transaction, so the caller must hold one, or a failure halfway leaves the table
// gone or incomplete.
void create(const Table &t, const Target &target)
{
    target.drop(t.name);
    target.exec(createTableSql(t), {});
    if (!t.rows.isEmpty()) {
        QStringList marks;
        QList<const Column *> cols;
        // The pointers lead into t.columns and are not null, since parseTable has checked each
        // name.
        for (const QString &name : t.rowColumns) {
            marks.append(QStringLiteral("?"));
            cols.append(t.column(name));
        }
        const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                                .arg(t.name, t.rowColumns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        for (const QStringList &row : t.rows) {
            Params values;
            values.reserve(row.size());
            for (int i = 0; i < row.size(); ++i)
                values.append(storedValue(*cols.at(i), row.at(i)));
            target.exec(sql, values);
        }
    }
    for (const QString &sql : createIndexSql(t))
        target.exec(sql, {});
}

// Both functions hold dm by reference, so the Target must not outlive it.
Target accountSetTarget(TF_DataModule &dm)
{
    return {[&dm](const QString &name) { dm.dropTableIfExists(name); },
            [&dm](const QString &sql, const Params &p) { dm.execSql(sql, p); }};
}

const Table &tableOrThrow(const QString &name)
{
    const Table *t = table(name);
    if (!t)
        throw DbError(QStringLiteral("未知的数据表：%1").arg(name));
    return *t;
}

// Runs one recreate operation: every query closed, one transaction.
void recreate(TF_DataModule &dm, const std::function<void(const Target &)> &work)
{
    dm.closeAllQueries();
    Transaction tx(dm);
    work(accountSetTarget(dm));
    // The kept summaries follow whatever was made anew.
    for (const KeptSummaries::Kept &k : KeptSummaries::all())
        k.rebuild(dm);
    // Reached only when all tables and all kept summaries were made; a DbError on the way skips
    // the commit.
    tx.commit();
}

void createBusinessTables(const Target &target)
{
    for (const Table &t : tables())
        if (!t.keptOnCleanUp)
            create(t, target);
}

} // namespace

// Ignores case, as SQLite does. The pointer is valid only while the table's column list is left
// unchanged.
const Column *Table::column(const QString &name) const
{
    for (const Column &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList Table::columnNames() const
{
    QStringList names;
    for (const Column &c : columns)
        names.append(c.name);
    return names;
}

const QList<Table> &tables()
{
    return registry().tables;
}

// Only the name asked for is put in lower case; the keys are spelled as in kCreationOrder, so
// names there must be lower case or they are not found.
const Table *table(const QString &name)
{
    const Registry &r = registry();
    const auto it = r.byName.constFind(name.toLower());
    return it == r.byName.constEnd() ? nullptr : &r.tables.at(*it);
}

QStringList tableNames()
{
    QStringList names;
    for (const Table &t : registry().tables)
        names.append(t.name);
    return names;
}

QStringList columnNames(const QString &tableName)
{
    const Table *t = table(tableName);
    return t ? t->columnNames() : QStringList();
}

// Knows the account-set list too, which table() does not: zt_name of jxc_xtzt gives 32.
int columnWidth(const QString &tableName, const QString &columnName)
{
    const Table *t = table(tableName);
    if (!t && tableName.compare(QLatin1String("jxc_xtzt"), Qt::CaseInsensitive) == 0)
        t = &registry().accountSetList;
    const Column *c = t ? t->column(columnName) : nullptr;
    return c && c->type == Type::Text ? c->width : 0;
}

const Table &accountSetListTable()
{
    return registry().accountSetList;
}

QStringList identifyingTables()
{
    QStringList names;
    for (const char *n : kIdentifying)
        names.append(QString::fromLatin1(n));
    return names;
}

// Building the registry registers the bits, so a first call does the work and later ones find it
// done.
void registerBitColumns()
{
    registry();
}

// For jxc_hyqkhz: "create table jxc_hyqkhz (id INTEGER PRIMARY KEY AUTOINCREMENT, hy_sn TEXT
// COLLATE NOCASE, qk_n INTEGER, qk_je INTEGER)". It fails when the table exists, which is why
// create() drops first.
QString createTableSql(const Table &t)
{
    QStringList defs;
    for (const Column &c : t.columns)
        defs.append(columnDefinition(c));
    return QStringLiteral("create table %1 (%2)").arg(t.name, defs.join(QStringLiteral(", ")));
}

namespace {

// ifMissing goes in just before the index name and must end in a space when it is not empty. The
// jxc_hyjs example gives "create index ix_jxc_hyjs_js_gd_fixed on jxc_hyjs (js_gd) where
// js_gd<>0".
QStringList indexSql(const Table &t, const QString &ifMissing)
{
    QStringList out;
    for (const Index &ix : t.indexes) {
        QStringList terms;
        for (const QString &c : ix.columns)
            terms << (ix.descending.contains(c) ? c + QStringLiteral(" desc") : c);
        out.append(QStringLiteral("create %1index %2%3 on %4 (%5)")
                       .arg(ix.unique ? QStringLiteral("unique ") : QString(), ifMissing, ix.name, t.name,
                            terms.join(QLatin1Char(',')))
                   + (ix.where.isEmpty() ? QString() : QStringLiteral(" where ") + ix.where));
    }
    return out;
}

}

QStringList createIndexSql(const Table &t)
{
    return indexSql(t, QString());
}

namespace {

// The steps of SQLite's virtual machine an index takes for each row of its
// table: some 8, and one for each of its columns (SQLite 3.40: the row's
// values read and sorted, then written in order).
qint64 indexStepsPerRow(const Index &ix)
{
    // The index j_sn,id,jh_sl,jh_zje of jxc_jhsp has four columns, so 12 steps a row, or 12,000
    // for 1,000 rows.
    return 8 + ix.columns.size();
}

QStringList namesOf(TF_DataModule &dm, const char *pragma, const QString &table)
{
    QStringList names;
    QSqlQuery q = dm.openSelect(QStringLiteral("select name from %1(?)").arg(QLatin1String(pragma)), {table});
    while (q.next())
        names << q.value(0).toString().toLower();
    return names;
}

}

namespace {

// The columns each table of an older set lacks, added (empty); their names
// ("table.column"). A table the set lacks altogether is not made here.
QStringList addMissingColumns(TF_DataModule &dm)
{
    QStringList added;
    for (const Table &t : tables()) {
        const QStringList present = namesOf(dm, "pragma_table_info", t.name);
        if (present.isEmpty())
            continue;
        for (const Column &c : t.columns)
            if (!present.contains(c.name.toLower())) {
                // SQLite appends the column at the end, so the order in an upgraded set can differ
                // from the registry's. Types of columns already there are not compared or changed.
                dm.execSql(QStringLiteral("alter table %1 add column %2").arg(t.name, columnDefinition(c)));
                added << t.name + QLatin1Char('.') + c.name;
            }
    }
    return added;
}

}

// Works in two passes within one transaction: the first only reads and adds up the estimate, so
// that `expect` hears the total before the second writes anything.
void createMissingIndexes(TF_DataModule &dm, const KeptSummary::Expect &expect)
{
    Transaction tx(dm);
    struct Present {
        const Table *table;
        QStringList columns;
    };
    QList<Present> present;
    qint64 work = 0;
    for (const Table &t : tables()) {
        const QStringList columns = namesOf(dm, "pragma_table_info", t.name);
        // A table the set lacks altogether is not made here.
        if (columns.isEmpty())
            continue;
        present.append({&t, columns});
        const QStringList indexes = namesOf(dm, "pragma_index_list", t.name);
        // A table lacking an index of two columns and one of three counts 10 + 11 = 21 steps a
        // row, multiplied by its row span. Tables that lack none are not measured.
        qint64 perRow = 0;
        for (const Index &ix : t.indexes)
            if (!indexes.contains(ix.name.toLower()))
                perRow += indexStepsPerRow(ix);
        if (perRow > 0)
            work += perRow * KeptSummary::rowSpan(dm, t.name);
    }
    // Not called when no index is missing, so an up-to-date set announces no work.
    if (expect && work > 0)
        expect(work);
    for (const Present &p : std::as_const(present)) {
        const Table &t = *p.table;
        // Made by the step before; here too for a set whose tables step was
        // not done, from the columns read above.
        for (const Column &c : t.columns)
            if (!p.columns.contains(c.name.toLower()))
                dm.execSql(QStringLiteral("alter table %1 add column %2").arg(t.name, columnDefinition(c)));
        // All indexes of the table are sent; those present by name are skipped by "if not exists".
        for (const QString &sql : indexSql(t, QStringLiteral("if not exists ")))
            dm.execSql(sql);
    }
    // A name the registry still produces must not be in this list: it would be built above and
    // dropped here at every call.
    for (const char *replaced : kReplacedIndexes)
        dm.execSql(QStringLiteral("drop index if exists %1").arg(QLatin1String(replaced)));
    tx.commit();
}

bool addedLater(const QString &name)
{
    for (const char *later : kAddedLater)
        if (name.compare(QLatin1String(later), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Makes only tables named in kAddedLater; any other absent table stays absent, and
// addMissingColumns passes over it. Tables made here already have all their columns, so the column
// step adds nothing to them.
QStringList createMissingTables(TF_DataModule &dm, const std::function<void(const QStringList &made)> &made)
{
    Transaction tx(dm);
    QStringList tables;
    for (const char *name : kAddedLater)
        if (!dm.tableExists(QString::fromLatin1(name))) {
            create(tableOrThrow(QString::fromLatin1(name)), accountSetTarget(dm));
            tables << QString::fromLatin1(name);
        }
    // The columns a table of an older set lacks are added (empty), before
    // any step reads them or an index names them.
    tables << addMissingColumns(dm);
    // Called even when the list is empty. An exception from it skips the commit, so the new tables
    // and columns do not stay without the work that belongs to them.
    if (made)
        made(tables);
    tx.commit();
    return tables;
}

void createTable(TF_DataModule &dm, const QString &name)
{
    // Looked up before recreate() starts, so an unknown name throws while the open queries are
    // still untouched.
    const Table &t = tableOrThrow(name);
    recreate(dm, [&](const Target &target) { create(t, target); });
}

void recreateAllTables(TF_DataModule &dm)
{
    recreate(dm, [](const Target &target) {
        for (const Table &t : tables())
            create(t, target);
    });
}

void recreateBusinessTables(TF_DataModule &dm)
{
    recreate(dm, createBusinessTables);
}

// Tables marked Kept stay as they are except those in kKeepGoodsExtra, which are emptied back to
// their default rows in the same transaction.
void recreateBusinessTablesKeepGoods(TF_DataModule &dm)
{
    recreate(dm, [](const Target &target) {
        createBusinessTables(target);
        for (const char *name : kKeepGoodsExtra)
            create(tableOrThrow(QString::fromLatin1(name)), target);
    });
}

void createAllTables(TF_DataModule &dm)
{
    recreateAllTables(dm);
}

void createAccountSetList(TF_DataModule &dm)
{
    // A copy, so the password text goes into the row written here and not into the shared
    // registry.
    Table t = registry().accountSetList;
    t.rows[0][t.rowColumns.indexOf(QStringLiteral("zt_dbpwd"))] = AccountSet::dbPasswordText();
    const Target target{[&dm](const QString &name) { dm.execSqlZT(QStringLiteral("drop table if exists ") + name); },
                        [&dm](const QString &sql, const Params &p) { dm.execSqlZT(sql, p); }};
    // Takes the write lock at once, so a list file busy with another writer fails here, before the
    // old table is dropped.
    dm.execSqlZT(QStringLiteral("begin immediate"));
    try {
        create(t, target);
        dm.execSqlZT(QStringLiteral("commit"));
    } catch (const DbError &) {
        // A failing rollback is swallowed so that the caller gets the error that caused it; the
        // throw below passes on that first one.
        try {
            dm.execSqlZT(QStringLiteral("rollback"));
        } catch (const DbError &) {
        }
        throw;
    }
}

bool isAccountSet(TF_DataModule &dm)
{
    for (const QString &name : identifyingTables())
        if (!dm.tableExists(name))
            return false;
    return true;
}

}
