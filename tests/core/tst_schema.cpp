/*
 * Checks the table registry in Schema against the database made from it, and the operations that
 * create, empty or complete tables. One group compares the registry with SQLite's catalogue, the
 * default rows and the query plans. The recreate tests put a marker row in the registry's tables,
 * run an operation and see where the marker is left, while dumpDatabase turns a database into text
 * so that two states can be compared whole. The tests of older sets remove or narrow tables,
 * columns and indexes by hand and expect the schema calls to bring them back without touching
 * stored rows.
 */
#include "core/accountset.h"
#include "testmain.h"
#include "core/fieldtext.h"
#include "core/password.h"
#include "core/schema.h"
#include "testsupport.h"

#include <QSqlRecord>
#include <QtTest>

namespace {

// Gives the column type the database should declare. Counters, whole numbers and bits share
// INTEGER, and a type without a case of its own falls to TEXT, so a new numeric type needs a case
// here.
QString sqlType(Schema::Type t)
{
    switch (t) {
    case Schema::Type::Counter:
    case Schema::Type::Int:
    case Schema::Type::Bit: return "INTEGER";
    case Schema::Type::Money: return "REAL";
    default: return "TEXT";
    }
}

// Every row of every table with its storage classes, ids included, so two
// states compare exactly.
QStringList dumpDatabase(TF_DataModule &module)
{
    QStringList out;
    QStringList objects;
    // Takes in the SQL text of tables, indexes, views and triggers, so a changed definition shows
    // even where the rows are equal. Sorting by name makes the order independent of when an object
    // was created.
    QSqlQuery list = module.openSelect("select type, name, coalesce(sql,'') from sqlite_master order by name");
    while (list.next()) {
        objects << list.value(1).toString();
        out << list.value(0).toString() + " " + list.value(1).toString() + " " + list.value(2).toString();
    }
    // Releases the catalogue query before the tables themselves are read.
    list = QSqlQuery();
    for (const QString &name : std::as_const(objects)) {
        // The catalogue also lists objects that are not tables, such as indexes, which cannot be
        // selected from.
        if (!module.tableExists(name))
            continue;
        QSqlQuery q = module.openSelect("select * from " + name + " order by rowid");
        while (q.next()) {
            QStringList cells;
            const QSqlRecord r = q.record();
            // NULL is written out as a word; otherwise it would look like empty text and the two
            // states would compare equal.
            for (int i = 0; i < r.count(); ++i)
                cells << (q.value(i).isNull() ? "NULL" : q.value(i).toString());
            out << name + ": " + cells.join("|");
        }
    }
    return out;
}

// A marker row in every table of the registry (id 900000), so a recreate
// shows which tables it emptied.
void insertMarkers(TF_DataModule &module)
{
    for (const Schema::Table &t : Schema::tables()) {
        QStringList cols{"id"};
        Params values{900000};
        // Just these columns need a value. Bits are not null too but default to 0, and the
        // remaining columns accept NULL.
        for (const Schema::Column &c : t.columns)
            if (c.type == Schema::Type::Text && c.notNull) {
                cols << c.name;
                values << "M";
            }
        // One question mark per column name; cols and values grow together, so their counts match.
        module.execSql("insert into " + t.name + " (" + cols.join(',') + ") values (" +
                           QStringList(cols.size(), "?").join(',') + ")",
                       values);
    }
}

bool hasMarker(TF_DataModule &module, const QString &table)
{
    // The marker's id lies far above those of the default rows, the longest list of which ends at
    // 47, so it cannot be mistaken for one.
    return module.queryScalar("select count(*) from " + table + " where id=900000") == "1";
}

// Rows a new set holds in each table. A table not listed here is expected to be empty, because
// readers look it up with 0 as the fallback.
const QHash<QString, int> &defaultRowCounts()
{
    static const QHash<QString, int> counts = {
        {"jxc_skin", 1},   {"jxc_goodsclass", 1}, {"jxc_goods", 1}, {"jxc_color", 2},  {"jxc_dw", 2},
        {"jxc_ggxh", 2},   {"jxc_ckxx", 1},       {"jxc_ghsxx", 1}, {"jxc_import", 47}, {"jxc_ghstype", 3},
        {"jxc_zone", 3},   {"jxc_khxx", 1},       {"jxc_khtype", 3}, {"jxc_user", 1},   {"jxc_admin", 1},
        {"jxc_company", 1}, {"jxc_fkfs", 2},      {"jxc_hyfl", 1},  {"jxc_hyxx", 1},    {"jxc_jfsz", 1},
        {"jxc_gnb", 14},   {"jxc_posfont", 1},    {"jxc_yhzh", 3},  {"jxc_gdzc", 1},    {"jxc_fd", 1},
        {"jxc_tmdy", 1},   {"jxc_role", 1},       {"jxc_mryt", 16}, {"jxc_xtcs", 1},    {"jxc_txdisp", 1},
        {"jxc_hyyh", 1},   {"jxc_hyzdy", 6},
    };
    return counts;
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    // Several tests drop tables or plant foreign objects, so each test and data row needs a set of
    // its own.
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
    }
    void cleanup() { m_set.reset(); }

    void registryFacts()
    {
        const auto &tables = Schema::tables();
        // The totals 130 and 1266 pin the registry: adding or removing a table or column has to be
        // matched here.
        QCOMPARE(tables.size(), 130);
        int columns = 0;
        QStringList kept;
        for (const Schema::Table &t : tables) {
            columns += t.columns.size();
            // The id must come first in the registry; the database test then compares columns by
            // position.
            QCOMPARE(t.columns.first().name, QString("id"));
            if (t.keptOnCleanUp)
                kept << t.name;
        }
        QCOMPARE(columns, 1266);
        // Compared as a list, so the order of the registry counts as well as the flag. A table
        // wrongly flagged would keep its rows through a clean-up meant to empty it.
        QCOMPARE(kept, QStringList({"jxc_skin", "jxc_goodsclass", "jxc_goods", "jxc_color", "jxc_dw", "jxc_ggxh",
                                    "jxc_ckxx", "jxc_kcsp", "jxc_ghsxx", "jxc_import", "jxc_ghstype", "jxc_zone",
                                    "jxc_khxx", "jxc_khtype", "jxc_user", "jxc_admin", "jxc_company", "jxc_hyfl",
                                    "jxc_hyxx", "jxc_hyjbxx", "jxc_posprint", "jxc_gnb", "jxc_posfont",
                                    "jxc_backup", "jxc_role", "jxc_mryt", "jxc_xtcs"}));
        QCOMPARE(Schema::tableNames().first(), QString("jxc_skin"));
        QCOMPARE(Schema::tableNames().last(), QString("jxc_hyqkhz"));
        QCOMPARE(Schema::columnNames("jxc_admin"),
                 QStringList({"id", "a_sn", "a_name", "r_sn", "a_zreoje", "a_pwd", "a_fdmc"}));
        // Table names are looked up without regard to case, and an unknown table gives an empty
        // list, not an error.
        QCOMPARE(Schema::columnNames("JXC_SKIN"), QStringList({"id", "skin_name"}));
        QVERIFY(Schema::columnNames("jxc_nosuch").isEmpty());
        // The question is asked with the column name alone, so a name has to mean a bit wherever
        // it is used.
        QVERIFY(FieldText::isBitColumn("ck_pos"));
        QVERIFY(FieldText::isBitColumn("zt_default"));
        QVERIFY(!FieldText::isBitColumn("g_kc"));
    }

    // The columns that hold more than their first width allowed, and the
    // ones that keep theirs.
    void widths_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        QTest::newRow("return line operator") << "jxc_xsthsp" << "a_name" << 32;
        QTest::newRow("level price goods name") << "jxc_sptjtmp" << "g_name" << 64;
        QTest::newRow("count list warehouse") << "jxc_kcpdtemp" << "ck_name" << 64;
        QTest::newRow("journal colour") << "jxc_goodslist" << "color_name" << 64;
        QTest::newRow("journal unit") << "jxc_goodslist" << "dw_name" << 64;
        QTest::newRow("journal partner") << "jxc_goodslist" << "ghs_name" << 128;
        QTest::newRow("gift goods code") << "jxc_hyzp" << "g_sn" << 32;
        QTest::newRow("price log goods code") << "jxc_sptjb" << "g_sn" << 32;
        QTest::newRow("closing goods code") << "jxc_rjsp" << "g_sn" << 32;
        QTest::newRow("batch goods code") << "jxc_tkc" << "g_sn" << 32;
        QTest::newRow("operator password hash") << "jxc_admin" << "a_pwd" << 128;
        QTest::newRow("member password hash") << "jxc_hyxx" << "hy_mm" << 128;
        QTest::newRow("goods unit stays") << "jxc_goods" << "dw_name" << 16;
        QTest::newRow("case-insensitive lookup") << "JXC_GOODS" << "G_SN" << 32;
        QTest::newRow("account set name") << "jxc_xtzt" << "zt_name" << 32;
        // Width 0 means that no text limit applies. Money columns and names the registry does not
        // know give the same answer, so a caller cannot tell them apart by the width.
        QTest::newRow("money column") << "jxc_goods" << "g_kc" << 0;
        QTest::newRow("year-end quantity sold is money") << "jxc_nj" << "nj_xssl" << 0;
        QTest::newRow("unknown column") << "jxc_goods" << "nosuch" << 0;
        QTest::newRow("unknown table") << "nosuch" << "g_sn" << 0;
    }
    void widths()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, width);
        QCOMPARE(Schema::columnWidth(table, column), width);
    }

    // The created database against the registry: every table, every column in
    // order with its type, null and default, every index; nothing else.
    void databaseMatchesRegistry()
    {
        TF_DataModule &module = m_set->dm();
        QStringList expectedTables;
        for (const Schema::Table &t : Schema::tables()) {
            expectedTables << t.name;
            QSqlQuery info = module.openSelect("select name, type, \"notnull\", dflt_value, pk from pragma_table_info(?)",
                                               {t.name});
            int i = 0;
            while (info.next()) {
                // Checked before the registry is read at this position, which would be out of
                // range if the database had one column too many.
                QVERIFY2(i < t.columns.size(), qPrintable(t.name + " has extra columns"));
                const Schema::Column &c = t.columns.at(i++);
                const QString where = t.name + "." + c.name;
                QCOMPARE(info.value(0).toString(), c.name);
                QVERIFY2(info.value(1).toString() == sqlType(c.type), qPrintable(where));
                const bool bit = c.type == Schema::Type::Bit;
                // Two kinds of column refuse NULL: bits, and text flagged notNull. A notNull flag
                // on another type would not be expected in the database.
                QVERIFY2(info.value(2).toInt() == ((bit || (c.type == Schema::Type::Text && c.notNull)) ? 1 : 0),
                         qPrintable(where));
                // Bits default to 0, which is why an insert may leave them out. For the others the
                // default is NULL and reads here as empty text.
                QVERIFY2(info.value(3).toString() == (bit ? "0" : ""), qPrintable(where));
                QVERIFY2(info.value(4).toInt() == (c.name == "id" ? 1 : 0), qPrintable(where));
            }
            // Catches the opposite case: with columns missing, the loop above would simply end
            // early and pass.
            QVERIFY2(i == t.columns.size(), qPrintable(t.name + " lacks columns"));

            // Each index is turned into one text, such as "name unique a,b", so name, uniqueness
            // and column order are compared together.
            QStringList expectedIndexes, actualIndexes;
            for (const Schema::Index &ix : t.indexes)
                expectedIndexes << ix.name + (ix.unique ? " unique " : " ") + ix.columns.join(',');
            // Origin 'c' keeps the indexes made by CREATE INDEX and leaves out those SQLite makes
            // itself for constraints. The inner select is sorted by seqno because column order
            // decides which look-ups an index can serve.
            QSqlQuery ixq = module.openSelect(
                "select l.name, l.\"unique\", (select group_concat(name, ',') from "
                "(select name from pragma_index_info(l.name) order by seqno)) "
                "from pragma_index_list(?) l where l.origin='c' order by l.name",
                {t.name});
            while (ixq.next())
                actualIndexes << ixq.value(0).toString() + (ixq.value(1).toInt() ? " unique " : " ") +
                                     ixq.value(2).toString();
            // Only the expected list needs sorting, since the query already returns the other by
            // name.
            expectedIndexes.sort();
            QCOMPARE(actualIndexes, expectedIndexes);
        }
        expectedTables.sort();
        QStringList actualTables;
        // sqlite_sequence is SQLite's own table for AUTOINCREMENT and has no place in the
        // registry. Any other table not in the registry fails the comparison.
        QSqlQuery all = module.openSelect(
            "select name from sqlite_master where type='table' and name<>'sqlite_sequence' order by name");
        while (all.next())
            actualTables << all.value(0).toString();
        QCOMPARE(actualTables, expectedTables);
    }

    void hotLookupsUseIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("goods by code") << "select * from jxc_goods where g_sn='10010001'";
        QTest::newRow("goods by barcode") << "select * from jxc_goods where g_sptm='6901234567892'";
        QTest::newRow("stock of goods in warehouse") << "select * from jxc_kcsp where g_sn='1' and ck_sn='100001'";
        QTest::newRow("receipt lines") << "select * from jxc_jhsp where j_sn='CJ120101010001'";
        QTest::newRow("journal of a goods") << "select * from jxc_goodslist where g_sn='1' and gl_kdrq>='2012-01-01'";
        QTest::newRow("staged lines of operator") << "select * from jxc_tempspxf where a_name='admin'";
        QTest::newRow("member by card") << "select * from jxc_hyxx where hy_bh='0000'";
        QTest::newRow("month of a warehouse") << "select * from jxc_kcjs where js_rq='2012-01' and ck_sn='100001'";
    }
    void hotLookupsUseIndexes()
    {
        QFETCH(QString, sql);
        // Asks SQLite how it would run the statement without running it, so the tables need no
        // rows.
        QSqlQuery plan = m_set->dm().openSelect("explain query plan " + sql);
        QStringList details;
        // Column 3 of the plan holds the readable description of each step.
        while (plan.next())
            details << plan.value(3).toString();
        // An index that holds every column asked for is searched alone.
        const QString used = details.join(' ');
        // A plan that reads the table with no index has neither phrase and fails, with the plan as
        // the message.
        QVERIFY2(used.contains("USING INDEX") || used.contains("USING COVERING INDEX"), qPrintable(used));
    }

    // A document number may occur once among headers but many times among lines. The second insert
    // of the same header must raise DbError, while two lines with one number are both stored.
    void documentNumbersUniqueOnHeaders()
    {
        TF_DataModule &module = m_set->dm();
        module.execSql("insert into jxc_jhd (j_sn) values ('CJ120101010001')");
        QVERIFY_THROWS_EXCEPTION(DbError, module.execSql("insert into jxc_jhd (j_sn) values ('CJ120101010001')"));
        module.execSql("insert into jxc_lsxsd (gl_djh) values ('XS120101010001')");
        QVERIFY_THROWS_EXCEPTION(DbError, module.execSql("insert into jxc_lsxsd (gl_djh) values ('XS120101010001')"));
        // Lines share their document's number.
        module.execSql("insert into jxc_jhsp (j_sn) values ('CJ120101010001')");
        module.execSql("insert into jxc_jhsp (j_sn) values ('CJ120101010001')");
        QCOMPARE(module.queryScalar("select count(*) from jxc_jhsp"), QString("2"));
    }

    void defaultRowCounts()
    {
        TF_DataModule &module = m_set->dm();
        // Goes through the registry and not the map, so a table that should be empty is checked as
        // well.
        for (const Schema::Table &t : Schema::tables()) {
            const QString count = module.queryScalar("select count(*) from " + t.name);
            // The leading :: reaches the map at the top; inside the class the plain name means
            // this test function.
            QVERIFY2(count == QString::number(::defaultRowCounts().value(t.name, 0)),
                     qPrintable(t.name + " holds " + count));
        }
    }

    void defaultRowValues_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");
        // Left out of a default row: NULL, not empty text; a left-out bit is false.
        QTest::newRow("class root code is null") << "select typeof(gc_sn) from jxc_goodsclass" << "null";
        QTest::newRow("goods maker is empty text") << "select typeof(g_sccs) from jxc_goods" << "text";
        QTest::newRow("goods special period null") << "select typeof(g_ks) from jxc_goods" << "null";
        // A bit column selected by itself comes back as the words True or False, not as 1 or 0.
        // The checks that join columns in SQL see the stored digits instead.
        QTest::newRow("left-out bit is false") << "select ck_pos from jxc_ckxx" << "False";
        QTest::newRow("given bit is true") << "select ck_default from jxc_ckxx" << "True";
        QTest::newRow("employee without name") << "select typeof(u_name) from jxc_user where u_sn='100001'" << "null";
        QTest::newRow("company address null") << "select typeof(c_address) from jxc_company" << "null";
        QTest::newRow("member password null") << "select typeof(hy_mm) from jxc_hyxx" << "null";
        QTest::newRow("member card usable left out") << "select hy_status from jxc_hyxx" << "False";
        QTest::newRow("parameter not listed is null") << "select typeof(cs_cgyh) from jxc_xtcs" << "null";
        // Values as given.
        QTest::newRow("discount goods") << "select g_name||'/'||g_jm||'/'||gc_cid||'/'||ghs_sn from jxc_goods where g_sn='00000000'"
                                        << "优惠商品/YHSP/2/100001";
        QTest::newRow("discount goods disabled") << "select g_jy from jxc_goods" << "True";
        QTest::newRow("goods discount factor") << "select g_dzll from jxc_goods" << "1";
        // Typeof looks at the storage class of the value itself, which is not visible in the text
        // that queryScalar returns.
        QTest::newRow("money stored as real") << "select typeof(hl_zk) from jxc_hyfl" << "real";
        QTest::newRow("goods note") << "select g_bz from jxc_goods" << "在销售或进货有优惠时,平衡商品总额!";
        QTest::newRow("colour mnemonic with blank") << "select color_jm from jxc_color where color_sn='100002'" << "MKE B";
        // The trailing blank is part of the stored value. SQLite counts it in comparisons, so a
        // search for the text without it finds nothing, as the row on unmatched types below
        // expects.
        QTest::newRow("cash account type trailing blank") << "select yh_type from jxc_yhzh where yh_sn='100001'" << "现金 ";
        QTest::newRow("bank account type trailing blank") << "select yh_type from jxc_yhzh where yh_sn='100003'" << "全部银行合计 ";
        QTest::newRow("type without the blank matches nothing") << "select count(*) from jxc_yhzh where yh_type='现金'" << "0";
        QTest::newRow("member caption trailing blank") << "select hz_name from jxc_hyzdy where hz_sn='100001'" << "电子邮件 ";
        QTest::newRow("walk-in member") << "select hy_bh||'/'||hy_name||'/'||hl_sn||'/'||hh_sn from jxc_hyxx" << "0000/无卡客户/100001/100001";
        QTest::newRow("card type note") << "select hh_note from jxc_hyyh" << "实际款=所付存款*1";
        QTest::newRow("import first row") << "select i_fieldid||'/'||i_fieldname||'/'||i_tablename from jxc_import order by id limit 1"
                                          << "g_sn/商品编号/jxc_goods";
        QTest::newRow("import last row") << "select i_fieldid||'/'||i_fieldname||'/'||i_tablename from jxc_import order by id desc limit 1"
                                         << "db_sl/数量/jxc_dbsp";
        QTest::newRow("import colour names g_bzq") << "select i_fieldid from jxc_import where i_tablename='jxc_goods' and i_fieldname='颜色'" << "g_bzq";
        // The six group texts joined are 192 characters of '1', so one position not granted, or a
        // text of the wrong length, fails.
        QTest::newRow("administrator rights") << "select cggl||xsgl||kcgl||tjgl||rcgl||qtcz from jxc_role where r_sn='100001'"
                                              << QString(192, '1');
        QTest::newRow("administrator role") << "select r_sn from jxc_admin where a_name='admin'" << "100001";
        QTest::newRow("first tip") << "select substr(mr_ts,1,6)||'/'||mr_state||'/'||mr_rq from jxc_mryt order by id limit 1"
                                   << "同一个操作员/0/2011-1-1";
        QTest::newRow("tip 11 ends in blank") << "select mr_ts from jxc_mryt where id=11" << "系统对商品成本价，采用加权平均算法! ";
        // The backslashes belong to C++; the stored text itself starts with one quote and has two
        // in a row further on.
        QTest::newRow("tip 12 keeps its quotes") << "select substr(mr_ts,1,18) from jxc_mryt where id=12" << "\"在统计报表中点击\"\"供应商统计\"\"";
        QTest::newRow("tip 16 ends in blank") << "select substr(mr_ts,-3) from jxc_mryt where id=16" << "等! ";
        QTest::newRow("first counter key") << "select gn_name||gn_jz from jxc_gnb order by id limit 1" << "付款结账187";
        QTest::newRow("last counter key") << "select gn_name||gn_jz from jxc_gnb order by id desc limit 1" << "解挂120";
        QTest::newRow("parameters bit") << "select cs_xgdj from jxc_xtcs" << "True";
        QTest::newRow("parameters decimals") << "select cs_xsws from jxc_xtcs" << "2";
        QTest::newRow("parameters nullable bit given") << "select cs_posrq from jxc_xtcs" << "True";
        QTest::newRow("points per amount") << "select jf_mfje from jxc_jfsz" << "2";
        QTest::newRow("points for introducer") << "select jf_jsrjf from jxc_jfsz" << "10";
        QTest::newRow("IC card kind") << "select jf_icktype from jxc_jfsz" << "1";
        QTest::newRow("points period empty text") << "select typeof(jf_dbrq1) from jxc_jfsz" << "text";
        QTest::newRow("label layout") << "select tm_codetype||'/'||tm_foot from jxc_tmdy" << "14/麒澜软件脚注";
        // Two switches joined, so both have to be 1.
        QTest::newRow("start-up switches") << "select t_mryt||t_sjtx from jxc_txdisp" << "11";
        QTest::newRow("font size") << "select font_size from jxc_posfont" << "14";
        QTest::newRow("branch") << "select fd_name from jxc_fd" << "麒澜旗舰店";
        QTest::newRow("skin") << "select skin_name from jxc_skin" << "Blue";
        // Together with the count of 47 rows this shows numbering from 1 without gaps.
        QTest::newRow("ids count from 1") << "select min(id)||'-'||max(id) from jxc_import" << "1-47";
    }
    void defaultRowValues()
    {
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QCOMPARE(m_set->dm().queryScalar(sql), value);
    }

    // The default administrator has an empty password, yet a hash is stored and not an empty
    // field, so the normal check accepts "" and refuses other text.
    void administratorPasswordIsHashOfEmpty()
    {
        const QString stored = m_set->dm().queryScalar("select a_pwd from jxc_admin where a_name='admin'");
        QVERIFY(Password::isHash(stored));
        QVERIFY(Password::verify(stored, ""));
        QVERIFY(!Password::verify(stored, "admin"));
    }

    void accountSetList()
    {
        TF_DataModule &module = m_set->dm();
        // The list of account sets is opened through a connection of its own. The queryScalarZT
        // calls below go to it and need it open, and it is closed again at the end.
        QVERIFY(module.connectAccountSetList());
        QCOMPARE(module.queryScalarZT("select zt_sn||'/'||zt_name||'/'||zt_dbname||'/'||zt_dbpwd from jxc_xtzt"),
                 "100001/系统默认帐套/jxc.mdb/" + AccountSet::dbPasswordText());
        QCOMPARE(AccountSet::dbPasswordText(), QString("pwm417"));
        QCOMPARE(module.queryScalarZT("select zt_default from jxc_xtzt"), QString("True"));
        QCOMPARE(module.queryScalarZT("select zt_forbid from jxc_xtzt"), QString("False"));
        // An empty note is stored as text and not as NULL.
        QCOMPARE(module.queryScalarZT("select typeof(zt_note) from jxc_xtzt"), QString("text"));
        module.closeAccountSetList();
    }

    // The numbers select the call in recreateMatrix, and failureLeavesDatabaseAsItWas uses the
    // same rows, so a fourth operation needs a case in both switches.
    void recreateMatrix_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("all") << 0;
        QTest::newRow("business") << 1;
        QTest::newRow("business, goods kept") << 2;
    }
    void recreateMatrix()
    {
        QFETCH(int, operation);
        TF_DataModule &module = m_set->dm();
        insertMarkers(module);
        // The default goods row holds 0, so 5 at the end shows that the row was kept and 0 that it
        // was made anew.
        module.execSql("update jxc_goods set g_kc=5");
        // Leaves a named query open on a table that may be about to be replaced. SQLite will not
        // drop a table that is being read, so the operation has to cope with open queries.
        module.openQuery("Q_Goods", "select * from jxc_goods");
        // These tables are flagged keptOnCleanUp, and operation 1 keeps them, but operation 2
        // empties them although it keeps the goods.
        const QStringList keepGoodsExtra{"jxc_kcsp", "jxc_ghsxx", "jxc_ghstype", "jxc_zone", "jxc_khxx", "jxc_khtype"};
        switch (operation) {
        case 0: Schema::recreateAllTables(module); break;
        case 1: Schema::recreateBusinessTables(module); break;
        default: Schema::recreateBusinessTablesKeepGoods(module); break;
        }
        // Each operation must end its own transaction; one left open would swallow later writes.
        QVERIFY(!module.inTransaction());
        for (const Schema::Table &t : Schema::tables()) {
            // Operation 0 keeps nothing. For example, jxc_goods survives operations 1 and 2,
            // jxc_kcsp survives operation 1 only, and an unflagged table survives none.
            const bool kept = operation != 0 && t.keptOnCleanUp && !(operation == 2 && keepGoodsExtra.contains(t.name));
            QVERIFY2(hasMarker(module, t.name) == kept, qPrintable(t.name));
            // An emptied table is not necessarily without rows: it goes back to the default rows
            // of a new set.
            if (!kept)
                QVERIFY2(module.queryScalar("select count(*) from " + t.name) ==
                             QString::number(::defaultRowCounts().value(t.name, 0)),
                         qPrintable(t.name));
        }
        // Goods keep their stored total stock whenever they are kept.
        QCOMPARE(module.queryScalar("select g_kc from jxc_goods where g_sn='00000000'"), QString(operation ? "5" : "0"));
    }

    // Creating a table that exists replaces it: the marker goes and the single default row is
    // back. Other tables keep their rows, and a name not in the registry raises DbError.
    void createTableRecreatesOne()
    {
        TF_DataModule &module = m_set->dm();
        insertMarkers(module);
        Schema::createTable(module, "jxc_posfont");
        QCOMPARE(module.queryScalar("select count(*) from jxc_posfont"), QString("1"));
        QVERIFY(hasMarker(module, "jxc_gnb"));
        QVERIFY_THROWS_EXCEPTION(DbError, Schema::createTable(module, "jxc_nosuch"));
    }

    // Missing tables are created; a second run gives exactly the first's state.
    void twiceEqualsOnce()
    {
        TF_DataModule &module = m_set->dm();
        // One dropped table is without default rows and one has them, so recreating must work when
        // there is nothing to remove.
        module.execSql("drop table jxc_tx");
        module.execSql("drop table jxc_goods");
        Schema::recreateAllTables(module);
        const QStringList once = dumpDatabase(module);
        // Guards against an empty dump, which would make the later comparison pass for nothing.
        // The row also shows that the id starts at 1.
        QVERIFY(once.contains("jxc_posfont: 1|14"));
        // The second run starts from a different state, with ids of 900000 in the tables. Equal
        // dumps therefore show that the rows are replaced and that their numbering starts again at
        // 1.
        insertMarkers(module);
        Schema::recreateAllTables(module);
        QCOMPARE(dumpDatabase(module), once);
        QCOMPARE(module.queryScalar("select count(*) from jxc_poskx"), QString("0"));
    }

    // A set made before a column joined the registry gets it, with its
    // index, when opened; its rows keep their values, the new column empty.
    void olderSetGetsNewColumns()
    {
        TF_DataModule &module = m_set->dm();
        module.execSql("drop table jxc_khfk");
        // A cut-down table with four columns stands for the older form; the row inserted next has
        // to survive the change.
        module.execSql("create table jxc_khfk (id INTEGER PRIMARY KEY AUTOINCREMENT, kf_sn TEXT, kf_je REAL, kh_sn TEXT)");
        module.execSql("insert into jxc_khfk (kf_sn,kf_je,kh_sn) values ('KF1',5,'100001')");
        // Despite its name the call also adds missing columns, which has to happen first, as an
        // index cannot be made on a column that is not there yet.
        Schema::createMissingIndexes(module);
        QCOMPARE(module.queryScalar("select count(*) from pragma_table_info('jxc_khfk')"),
                 QString::number(Schema::columnNames("jxc_khfk").size()));
        // kf_je is a real, which SQLite turns into 5.0 when joining text. The dash stands for
        // NULL, so the new column was left empty and not filled with a default.
        QCOMPARE(module.queryScalar("select kf_sn||'/'||kf_je||'/'||coalesce(hy_sn,'-') from jxc_khfk"), QString("KF1/5.0/-"));
        QCOMPARE(module.queryScalar("select count(*) from sqlite_master where type='index' and tbl_name='jxc_khfk' "
                                    "and sql like '%hy_sn%'"),
                 QString("1"));
        Schema::createMissingIndexes(module); // nothing missing: nothing changes
    }

    // A set made with the narrower indexes the covering ones replaced gets
    // the covering ones in their place; the lines keep their order.
    void olderSetGetsCoveringIndexes()
    {
        TF_DataModule &module = m_set->dm();
        // Lists the index names of the four tables in sorted order, so the state before and after
        // can be compared as one text.
        const auto indexes = [&] {
            return module.queryScalar("select group_concat(name,' ') from (select name from sqlite_master where type='index' "
                                      "and tbl_name in ('jxc_lsxssp','jxc_jhsp','jxc_goodslist','jxc_kcsp') and name like 'ix_%' "
                                      "order by name)");
        };
        // Taken before the indexes are exchanged, as the state the call has to restore.
        const QString current = indexes();
        // Five covering indexes are dropped and five narrower ones made in their place.
        module.execSql("drop index ix_jxc_lsxssp_gl_djh_id_ls_sl_ls_zje");
        module.execSql("drop index ix_jxc_jhsp_j_sn_id_jh_sl_jh_zje");
        module.execSql("drop index ix_jxc_goodslist_gl_flag_gl_kdrq_g_sn_gl_sl_gl_zje_gl_lr_ck_sn");
        module.execSql("drop index ix_jxc_kcsp_g_sn_ck_sn_kc_sl_kc_cbj_kc_xssl");
        module.execSql("drop index ix_jxc_kcsp_ck_sn_g_sn_kc_sl_kc_cbj_kc_xssl");
        module.execSql("create index ix_jxc_lsxssp_gl_djh on jxc_lsxssp (gl_djh)");
        module.execSql("create index ix_jxc_kcsp_g_sn_ck_sn_kc_sl_kc_cbj on jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj)");
        module.execSql("create index ix_jxc_kcsp_ck_sn_g_sn_kc_sl_kc_cbj on jxc_kcsp (ck_sn,g_sn,kc_sl,kc_cbj)");
        module.execSql("create index ix_jxc_jhsp_j_sn on jxc_jhsp (j_sn)");
        module.execSql("create index ix_jxc_goodslist_gl_flag_gl_kdrq_g_sn_gl_sl_gl_zje_gl_lr on jxc_goodslist "
                       "(gl_flag,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr)");
        // B goes in before A, so reading by id gives "BA" whereas an order by goods code would
        // give "AB".
        module.execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zje) values ('XS1','B',2,9),('XS1','A',1,5)");
        Schema::createMissingIndexes(module);
        // Equality means that the narrower indexes are removed as well; if they stayed, the list
        // would hold five more names.
        QCOMPARE(indexes(), current);
        QCOMPARE(module.queryScalar("select group_concat(g_sn,'') from (select g_sn from jxc_lsxssp where gl_djh='XS1' "
                                    "order by id)"),
                 QString("BA"));
    }

    // A table that cannot be created half-way through (an object of its name
    // that is no table) stops the operation; every table stays as it was.
    void failureLeavesDatabaseAsItWas_data() { recreateMatrix_data(); }
    // Recreating drops and fills many tables, so a failure in the middle must undo the ones
    // already done. The markers and the dump show whether it did.
    void failureLeavesDatabaseAsItWas()
    {
        QFETCH(int, operation);
        TF_DataModule &module = m_set->dm();
        insertMarkers(module);
        module.execSql("drop table jxc_tx");
        // The view occupies the name jxc_tx, so the table cannot be created there and the
        // operation fails part of the way through.
        module.execSql("create view jxc_tx as select 1 as id");
        // Taken after the view is planted, so the view belongs to the state that must come back.
        const QStringList before = dumpDatabase(module);
        switch (operation) {
        case 0: QVERIFY_THROWS_EXCEPTION(DbError, Schema::recreateAllTables(module)); break;
        case 1: QVERIFY_THROWS_EXCEPTION(DbError, Schema::recreateBusinessTables(module)); break;
        default: QVERIFY_THROWS_EXCEPTION(DbError, Schema::recreateBusinessTablesKeepGoods(module)); break;
        }
        // The failed operation has to roll back its transaction itself, and the database must be
        // usable for the dump that follows.
        QVERIFY(!module.inTransaction());
        QCOMPARE(dumpDatabase(module), before);
        // Equal dumps alone would not show that the markers were there to lose; this confirms that
        // an unkept table still has its row.
        QVERIFY(hasMarker(module, "jxc_goodslist"));
    }

    void identifiesAccountSets()
    {
        TF_DataModule &module = m_set->dm();
        QVERIFY(Schema::isAccountSet(module));
        // Checks the file by its path while the module still has it open.
        QVERIFY(AccountSet::validateFile(m_set->dbPath()));
        // Without jxc_admin the database is no longer taken for an account set, and the message
        // from validateFile names the missing table.
        module.execSql("drop table jxc_admin");
        QVERIFY(!Schema::isAccountSet(module));
        QString why;
        QVERIFY(!AccountSet::validateFile(m_set->dbPath(), &why));
        QCOMPARE(why, QString("文件不是帐套数据库（缺少数据表jxc_admin）"));
    }

    // A set made before the return ties and the document points were kept
    // is still an account set, and opening it makes the two tables.
    void setWithoutLaterTablesOpens()
    {
        // Unlike jxc_admin, these two tables may be missing from a set that still passes the
        // default check; otherwise it would be refused before they could be made.
        m_set->dm().execSql("drop table jxc_zdth");
        m_set->dm().execSql("drop table jxc_djjf");
        QString why;
        QVERIFY2(AccountSet::validateFile(m_set->dbPath(), &why), qPrintable(why));
        Schema::createMissingTables(m_set->dm());
        QVERIFY(m_set->dm().tableExists("jxc_zdth"));
        QVERIFY(m_set->dm().tableExists("jxc_djjf"));
        // The check with Check::Full is asked for once the two tables are back.
        QVERIFY(AccountSet::validateFile(m_set->dbPath(), &why, AccountSet::Check::Full));
    }

    // The document points kept before their card bonus was: the set opens,
    // the rows keep their points and their bonus stays unknown (NULL).
    void documentPointsGetTheBonusColumn()
    {
        TF_DataModule &module = m_set->dm();
        module.execSql("drop table jxc_djjf");
        // The older form lacks jf_fxje, and the file must still pass validation like this, because
        // the column is added later.
        module.execSql("create table jxc_djjf (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT, hy_sn TEXT, jf_jf REAL, "
                       "jf_fx REAL, jf_ye REAL)");
        module.execSql("insert into jxc_djjf (gl_djh,hy_sn,jf_jf,jf_fx,jf_ye) values ('XS1','200001',12,0,3)");
        QString why;
        QVERIFY2(AccountSet::validateFile(m_set->dbPath(), &why), qPrintable(why));
        Schema::createMissingIndexes(module);
        // The points read 12.0 because they are a real, and the dash shows NULL in the added
        // column. A 0 there would claim a known bonus of nothing.
        QCOMPARE(module.queryScalar("select jf_jf||'/'||coalesce(jf_fxje,'-') from jxc_djjf"), QString("12.0/-"));
    }

private:
    std::unique_ptr<TempAccountSet> m_set;
};

QILAN_TEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
#include "core/datamodule.h"
