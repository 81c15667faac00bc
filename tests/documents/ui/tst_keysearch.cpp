#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/keysearch.h"
#include "core/pagedquerymodel.h"
#include "core/querymodel.h"
#include "documents/documentkind.h"
#include "documents/documentline.h"
#include "masterdata/goods.h"
#include "ui/gridmodel.h"
#include "sales/countermember.h"
#include "statistics/documentquery.h"
#include "testmain.h"
#include "waitforwork.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QtTest>

// A list as the windows search it: its statement, the fields a keyword
// searches, those whose index finds a key at their start, and the fields
// that name a row. Outside the anonymous namespace, as the test class's
// lambdas capture one (-Wsubobject-linkage).
struct SearchedList {
    const char *name;
    QString sql;
    QVariantList params;
    QStringList fields, prefix, id;
};

namespace {

QList<SearchedList> searchedLists()
{
    return {
        {"counter goods", Sales::CounterMember::quickGoodsSql(), {Documents::DiscountGoodsSn},
         {"g_jm", "g_name", "g_sn", "g_sptm"}, {"g_sn", "g_sptm"}, {"g_sn", "ck_sn"}},
        {"goods list", Goods::listSql(false), {}, {"g_jm", "g_name", "g_sn"}, {"g_sn"}, {"g_sn"}},
        {"documents", DocumentQuery::listSql(), {}, {"djh", "djh2", "dnote"}, {"djh"}, {"djh"}},
    };
}

QString keysearchRowId(const QueryResult &r, int row, const QStringList &id)
{
    QStringList parts;
    for (const QString &f : id)
        parts << r.value(row, r.indexOf(f)).toString();
    return parts.join('/');
}

QStringList keysearchIds(const QueryResult &r, const QStringList &id)
{
    QStringList out;
    for (int row = 0; row < r.rowCount(); ++row)
        out << keysearchRowId(r, row, id);
    return out;
}

// The rows the grid's own filter keeps of the model, in the grid's order.
QStringList filtered(QueryModel &model, const QString &key, const QStringList &fields, const QStringList &id)
{
    GridModel grid;
    grid.setSourceModel(&model);
    grid.setKeyword(key, fields);
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r)
        out << keysearchRowId(model.result(), grid.sourceRow(r), id);
    return out;
}

}

// The database's answer to a keyword is the grid's filter of the whole list:
// the same rows in the same order, for codes, barcodes, names and numbers.
class TestKeySearch : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // 450 goods: names holding codes and ASCII words in capitals, the
        // wildcard characters in some mnemonics, a barcode on most; every
        // goods in the main warehouse, every third one in a second.
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,gc_sn,g_jy,g_sj,g_cgpl) "
                     "with recursive n(i) as (select 1 union all select i+1 from n where i<450) "
                     "select printf('2%07d',i),case i%4 when 0 then '机油滤清器 型号'||i when 1 then '刹车片 2000012'||(i%10) "
                     "when 2 then 'Spark Plug '||i else '雨刮器' end,case i%9 when 0 then 'a_b'||i when 1 then '50%'||i "
                     "else 'JM'||i end,case i%11 when 0 then null when 1 then '' else 6900000000000+i end,"
                     "'',0,9,i%7 from n");
        dm().execSql("update jxc_goods set g_jy=1 where g_sn='20000444'");
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) select 5,4,0,g_sn,'100001' from jxc_goods "
                     "where g_sn like '2%'");
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) select 2,4,0,g_sn,'100002' from jxc_goods "
                     "where g_sn like '2%' and id%3=0");
        // Documents of several kinds with numbers, earlier numbers and notes.
        for (int i = 1; i <= 120; ++i) {
            const QString n = QString::number(i).rightJustified(4, '0');
            dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,gl_djh2) "
                         "values (?,'100001','100001','2026-11-05',1,1,'100001',?,'admin',?)",
                         {"XS261105" + n, i % 5 ? QString() : "退回XS2611050012", i % 7 ? QString() : "CJ2611" + n});
            dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_sn2) "
                         "values (?,'100001','100001','2026-11-05',1,1,'100001',?,'admin','')",
                         {"CJ261105" + n, i % 4 ? QString() : "Xs_" + n});
        }
    }
    void cleanup() { m_set.reset(); }

    void sameAsTheFilter_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("whole code") << "20000123";
        QTest::newRow("code prefix") << "2000012";
        QTest::newRow("barcode") << "6900000000123";
        QTest::newRow("name fragment") << "滤清器";
        QTest::newRow("capitals") << "SPARK PLUG 1";
        QTest::newRow("underscore") << "a_b";
        QTest::newRow("percent") << "50%";
        QTest::newRow("number prefix") << "XS2611050";
        QTest::newRow("number inside a note") << "2611050012";
        QTest::newRow("nothing") << "不存在的商品";
    }
    void sameAsTheFilter()
    {
        QFETCH(QString, key);
        const QString lower = key.toLower();
        for (const SearchedList &l : searchedLists()) {
            QueryModel whole;
            whole.open(l.sql, l.params);
            const QStringList expected = filtered(whole, key, l.fields, l.id);
            const KeySearch::Statement all = KeySearch::containing(l.sql, l.params, lower, l.fields);
            QCOMPARE(keysearchIds(FastQuery::read(dm().db(), all.sql, all.params), l.id), expected);

            // The indexed answer: those rows whose indexed field starts with
            // the key, in the same order.
            QStringList starting;
            for (int r = 0; r < expected.size(); ++r) {
                const int row = [&] {
                    for (int w = 0; w < whole.rowCount(); ++w)
                        if (keysearchRowId(whole.result(), w, l.id) == expected.at(r))
                            return w;
                    return -1;
                }();
                for (const QString &f : l.prefix)
                    if (whole.value(row, f).toString().toLower().startsWith(lower)) {
                        starting << expected.at(r);
                        break;
                    }
            }
            const KeySearch::Statement first = KeySearch::startingWith(l.sql, l.params, lower, l.prefix, 200);
            QCOMPARE(keysearchIds(FastQuery::read(dm().db(), first.sql, first.params), l.id), starting);
        }
    }

    // A model reading its rest answers a code at once and a name when its
    // worker has read the rows; the grid then shows what the whole list's
    // filter shows, and the first rows come back when the key is cleared.
    void modelAnswersWhileReading()
    {
        const SearchedList l = searchedLists().first();
        QueryModel whole;
        whole.open(l.sql, l.params);

        QueryModel model;
        model.setDatabaseSearch(l.prefix);
        readFirstScreen(&model, l.sql, l.params, 20);
        QVERIFY(!model.isComplete());
        GridModel grid;
        grid.setSourceModel(&model);
        const auto shown = [&] {
            QStringList out;
            for (int r = 0; r < grid.rowCount(); ++r)
                out << keysearchRowId(model.result(), grid.sourceRow(r), l.id);
            return out;
        };

        grid.setKeyword("6900000000400", l.fields);
        QVERIFY(model.showsSearch());
        QCOMPARE(shown(), QStringList{"20000400/100001"});

        grid.setKeyword("滤清器", l.fields);
        QVERIFY(!model.showsSearch()); // no code starts so: the first rows' matches
        QCOMPARE(shown(), QStringList({"20000004/100001", "20000008/100001", "20000008/100002", "20000012/100001"}));
        QSignalSpy searched(&model, &QueryModel::searchShown);
        QSignalSpy completed(&model, &QueryModel::completed);
        waitForWork([&] { return searched.count() + completed.count() > 0; });
        QCOMPARE(shown(), filtered(whole, "滤清器", l.fields, l.id));

        if (!model.isComplete()) {
            grid.setKeyword(QString(), l.fields);
            QVERIFY(!model.showsSearch());
            QCOMPARE(grid.rowCount(), 20);
        }
        model.waitComplete();
        grid.setKeyword("2000012", l.fields);
        QCOMPARE(shown(), filtered(whole, "2000012", l.fields, l.id));
    }
};

QILAN_TEST_MAIN(TestKeySearch)
#include "tst_keysearch.moc"
