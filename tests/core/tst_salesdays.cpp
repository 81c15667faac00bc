/*
 * Compares the summary table jxc_xsrhz, which triggers keep up to date, with sums taken straight
 * from the sale and return lines. direct and summed work out the same figure from the two sources,
 * and difference runs them over the periods and classes and returns the first mismatch as text.
 * The tests write through dm(), then ask difference or compare summaryRows. The helpers are static
 * and work on the account set that init opened, so they need init to have run. Dropped or altered
 * triggers are expected back after a clean-up or a new opening.
 */
#include "testsupport.h"
#include "testmain.h"

#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/money.h"
#include "core/salesdays.h"
#include "core/schema.h"

#include <QRandomGenerator>
#include <QtTest>

// The day summary against the statements it stands for: net sales of all
// goods and of a class (sub-classes too) over the lines joined to their
// headers (and goods), for a period the header's date begins with.
class tst_SalesDays : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    static const QStringList &periods()
    {
        // Periods are prefixes of the header's date: "2026-03" takes the whole month, and
        // "2026-03-31" also takes "2026-03-31 23:59:59".
        static const QStringList p{"2025", "2026", "2026-03", "2026-04", "2026-03-05", "2026-03-31"};
        return p;
    }
    static const QStringList &classes()
    {
        // Class "10" takes in 1001 and 100101. The empty class becomes the pattern "%", which
        // matches goods with a class that is not NULL; that differs from all goods, where lines of
        // goods not on file count too.
        static const QStringList c{"10", "1001", "20", ""};
        return c;
    }

    // The statement: "" for all goods, else the class.
    static Money direct(const QString &period, const QString *cls, bool amount)
    {
        const QString col = amount ? QStringLiteral("zje") : QStringLiteral("sl");
        const QString goods = cls ? QStringLiteral(",jxc_goods z") : QString();
        const QString inClass = cls ? QStringLiteral(" and x.g_sn=z.g_sn and z.gc_sn like ?") : QString();
        Params params;
        // The statement has one part for sales and one for returns, each with its own
        // placeholders, so the values are added twice. The class goes before the period because
        // its condition stands first in each part.
        for (int i = 0; i < 2; ++i) {
            if (cls)
                params << *cls + QLatin1Char('%');
            params << period + QLatin1Char('%');
        }
        // The joins settle the edge cases the summary must copy: a line without a header drops
        // out, and with a class given, a line whose goods are not on file drops out while one
        // whose code is twice on file can count twice. Each sum has its own coalesce, because a
        // sum over no rows is NULL and would make the whole difference NULL.
        const QString sql =
            QStringLiteral("select (select coalesce(sum(x.ls_%1),0) from jxc_lsxssp x,jxc_lsxsd y%2 where "
                           "x.gl_djh=y.gl_djh%3 and y.ls_xsrq like ?)-(select coalesce(sum(x.th_%1),0) from "
                           "jxc_xsthsp x,jxc_xsthd y%2 where x.gl_djh=y.gl_djh%3 and y.th_xsrq like ?)")
                .arg(col, goods, inClass);
        return Money::fromVariant(dm().queryScalar(sql, params));
    }
    static Money summed(const QString &period, const QString *cls, bool amount)
    {
        const QString col = amount ? QStringLiteral("zje") : QStringLiteral("sl");
        const QString sql = QStringLiteral("select coalesce(sum(xs_%1-th_%1),0) from jxc_xsrhz where lx=? and "
                                           "gc_sn like ? and rq like ?")
                                .arg(col);
        // All goods are held under lx 0 with an empty class, and single classes under lx 1, where
        // the prefix adds up the sub-classes. The summary holds raw Money integers, hence fromRaw
        // here, whereas direct reads plain amounts with fromVariant.
        return Money::fromRaw(dm().queryScalar(sql, {cls ? 1 : 0, cls ? *cls + QLatin1Char('%') : QString(""),
                                                     period + QLatin1Char('%')})
                                  .toLongLong());
    }
    // Every period, for all goods and each class: the summary equals the
    // statement. Returns the first difference.
    static QString difference()
    {
        for (const QString &period : periods())
            for (int c = -1; c < int(classes().size()); ++c)
                for (bool amount : {false, true}) {
                    // The pointer stays valid because classes() returns a static list.
                    const QString *cls = c < 0 ? nullptr : &classes()[c];
                    const Money want = direct(period, cls, amount), got = summed(period, cls, amount);
                    if (want != got)
                        return QStringLiteral("%1 %2 %3: %4 in the summary, %5 in the lines")
                            .arg(period, cls ? *cls : QStringLiteral("all"), amount ? "amount" : "quantity",
                                 got.toFixed(4), want.toFixed(4));
                }
        return {};
    }
    static QStringList summaryRows()
    {
        QStringList rows;
        // Ordered by class and day rather than by insertion, so a rebuilt table gives the same
        // list as one grown write by write.
        QSqlQuery q = dm().openSelect(QStringLiteral(
            "select rq,lx,gc_sn,xs_sl,xs_zje,xs_n,th_sl,th_zje,th_n from jxc_xsrhz order by lx,gc_sn,rq"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 9; ++i)
                cells << q.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // True for side writes a sale, false a return. The header goes in first, then a single line
    // under the same number.
    static void sale(bool side, const QString &djh, const QVariant &date, const QString &goods, double sl, double zje)
    {
        dm().execSql(side ? QStringLiteral("insert into jxc_lsxsd(gl_djh,ls_xsrq) values(?,?)")
                          : QStringLiteral("insert into jxc_xsthd(gl_djh,th_xsrq) values(?,?)"),
                     {djh, date});
        dm().execSql(side ? QStringLiteral("insert into jxc_lsxssp(gl_djh,g_sn,ls_sl,ls_zje) values(?,?,?,?)")
                          : QStringLiteral("insert into jxc_xsthsp(gl_djh,g_sn,th_sl,th_zje) values(?,?,?,?)"),
                     {djh, goods, sl, zje});
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // A new set must already have the summary and its triggers, or the tests below would start
        // from a broken state.
        QVERIFY(SalesDays::intact(dm()));
    }
    void cleanup() { m_set.reset(); }

    // Random writes of every kind the triggers answer: lines before and
    // after their header, lines of goods not on file, goods in classes, with
    // no class, with a code in another case and twice on file, changes of
    // date, number, goods, class and figures, deletions of each; amounts to
    // four places and empty. After each step the summary matches the
    // statements, and at the end it equals one built from scratch.
    void followsEveryWrite()
    {
        // The last entry is a typed NULL. A header without a date matches no period, so its lines
        // must stay out of the compared sums.
        const QVariantList dates{"2025-12-31", "2026-03-05", "2026-03-05 10:00:00", "2026-03-31 23:59:59",
                                 "2026-04-01", QVariant(QMetaType(QMetaType::QString))};
        const QVariantList classCodes{"10", "1001", "100101", "20", "", QVariant(QMetaType(QMetaType::QString))};
        // The first six codes are put on file with the class code at the same index, so G4 gets
        // the empty class and G5 gets NULL. GX stays off file until a random step adds it or gives
        // its code to other goods.
        const QStringList goods{"G0", "G1", "G2", "g3", "G4", "G5", "GX"};
        for (int i = 0; i < 6; ++i)
            dm().execSql(QStringLiteral("insert into jxc_goods(g_sn,g_name,gc_sn) values(?,'商品',?)"),
                         {goods[i], classCodes[i]});
        // Puts G5 on file a second time, now in class 1001 beside the entry with no class, so one
        // sale line joins two goods rows.
        dm().execSql(QStringLiteral("insert into jxc_goods(g_sn,g_name,gc_sn) values('G5','同号','1001')"));
        // The fixed seed gives the same writes in each run, so the step number in a failure
        // message can be reached again.
        QRandomGenerator rng(20261213);
        const auto pick = [&](const auto &list) { return list.at(int(rng.bounded(int(list.size())))); };
        // About one figure in twelve is NULL; the others run from 0.0001 to 199.9999, which uses
        // all four decimal places.
        const auto amount = [&]() -> QVariant {
            if (rng.bounded(12) == 0)
                return QVariant(QMetaType(QMetaType::Double));
            return double(rng.bounded(1, 2000000)) / 10000.0;
        };
        for (int step = 0; step < 400; ++step) {
            // Two steps in three work on sales, the rest on returns, and the same cases serve both
            // through the table and column names chosen here.
            const bool sales = rng.bounded(3) != 0;
            const QString lines = sales ? "jxc_lsxssp" : "jxc_xsthsp", heads = sales ? "jxc_lsxsd" : "jxc_xsthd";
            const QString date = sales ? "ls_xsrq" : "th_xsrq", sl = sales ? "ls_sl" : "th_sl",
                          zje = sales ? "ls_zje" : "th_zje";
            // Twelve numbers a side are few enough for lines, headers and changes to meet often; a
            // larger range would leave many updates and deletions without a row.
            const QString djh = QStringLiteral("%1%2").arg(sales ? "S" : "T").arg(rng.bounded(12));
            QString what;
            // Three of the eleven cases add a line and one deletes a line, so the tables tend to
            // fill rather than stay empty.
            switch (rng.bounded(11)) {
            case 0:
            case 1:
            case 2:
                what = "line";
                // About one line in eight carries its number in lower case. Whether it belongs to
                // the header is for the statement to settle, and the summary must agree.
                dm().execSql(QStringLiteral("insert into %1(gl_djh,g_sn,%2,%3) values(?,?,?,?)").arg(lines, sl, zje),
                             {rng.bounded(8) == 0 ? djh.toLower() : djh, pick(goods), amount(), amount()});
                break;
            case 3:
                what = "header";
                // Document numbers are unique on headers, so a number already taken leaves the
                // stored header as it is.
                dm().execSql(QStringLiteral("insert or ignore into %1(gl_djh,%2) values(?,?)").arg(heads, date),
                             {djh, pick(dates)});
                break;
            case 4:
                what = "line figures";
                // With no line under the number, min(id) is NULL and nothing is updated; such a
                // step must leave the summary unchanged too.
                dm().execSql(QStringLiteral("update %1 set %2=?,%3=? where id=(select min(id) from %1 where gl_djh=?)")
                                 .arg(lines, sl, zje),
                             {amount(), amount(), djh});
                break;
            case 5:
                what = "line goods and document";
                // Moves the newest line to other goods and another document in one update, so its
                // figures must leave the old day and class and join the new ones.
                dm().execSql(QStringLiteral("update %1 set g_sn=?,gl_djh=? where id=(select max(id) from %1)").arg(lines),
                             {pick(goods), djh});
                break;
            case 6:
                what = "line deleted";
                dm().execSql(QStringLiteral("delete from %1 where id=(select min(id) from %1 where gl_djh=?)").arg(lines),
                             {djh});
                break;
            case 7:
                what = "header date";
                dm().execSql(QStringLiteral("update %1 set %2=? where gl_djh=?").arg(heads, date), {pick(dates), djh});
                break;
            case 8:
                what = "header deleted or renumbered";
                // Deleting or renumbering a header leaves its lines behind without one. A new
                // number can also pick up lines already waiting under it, and is skipped if
                // another header holds it.
                if (rng.bounded(2))
                    dm().execSql(QStringLiteral("delete from %1 where gl_djh=?").arg(heads), {djh});
                else
                    dm().execSql(QStringLiteral("update or ignore %1 set gl_djh=? where gl_djh=?").arg(heads),
                                 {QStringLiteral("%1%2").arg(sales ? "S" : "T").arg(rng.bounded(12)), djh});
                break;
            case 9:
                what = "goods class";
                dm().execSql(QStringLiteral("update jxc_goods set gc_sn=? where id=(select max(id) from jxc_goods "
                                            "where g_sn=?)"),
                             {pick(classCodes), pick(goods)});
                break;
            case 10:
                what = "goods added, deleted or recoded";
                // Adding, deleting and recoding each come up about a third of the time. Adding may
                // put a code on file again, and recoding can attach existing lines to other goods.
                if (rng.bounded(3) == 0)
                    dm().execSql(QStringLiteral("insert into jxc_goods(g_sn,g_name,gc_sn) values(?,'商品',?)"),
                                 {pick(goods), pick(classCodes)});
                else if (rng.bounded(2))
                    dm().execSql(QStringLiteral("delete from jxc_goods where id=(select max(id) from jxc_goods "
                                                "where g_sn=?)"),
                                 {pick(goods)});
                else
                    dm().execSql(QStringLiteral("update jxc_goods set g_sn=? where id=(select min(id) from "
                                                "jxc_goods where g_sn=?)"),
                                 {pick(goods), pick(goods)});
                break;
            }
            const QString diff = difference();
            if (!diff.isEmpty())
                QFAIL(qPrintable(QStringLiteral("step %1 (%2): %3").arg(step).arg(what, diff)));
        }
        // Makes sure the run left enough class rows for the comparison with a rebuilt summary to
        // mean something.
        QVERIFY(scalar("select count(*) from jxc_xsrhz where lx=1").toInt() > 5);
        const QStringList kept = summaryRows();
        // The commit is needed: a Transaction that goes out of scope without one undoes its work,
        // as the next test relies on.
        Transaction tx;
        SalesDays::rebuild(dm());
        tx.commit();
        QCOMPARE(summaryRows(), kept);
    }

    // A posting that fails leaves the summary as it was; a sale and its
    // deletion leave no row behind.
    void rolledBackAndDeleted()
    {
        dm().execSql("insert into jxc_goods(g_sn,g_name,gc_sn) values('A1','甲','10')");
        sale(true, "S1", "2026-03-05", "A1", 2, 30);
        const QStringList before = summaryRows();
        // One sale makes two rows for its day, one for all goods and one for class 10.
        QCOMPARE(before.size(), 2);
        {
            Transaction tx;
            sale(true, "S2", "2026-03-06", "A1", 1, 10);
            sale(false, "T1", "2026-03-05", "A1", 1, 15);
            // The sale on the 6th adds two rows, while the return falls on the 5th and changes the
            // two already there: 2 + 2 = 4. The block then ends without a commit.
            QCOMPARE(summaryRows().size(), 4);
        }
        QCOMPARE(summaryRows(), before);
        sale(true, "S3", "2026-03-07", "A1", 1, 10);
        // With the line gone nothing is sold on the 7th, so its two rows must disappear instead of
        // staying with zeros.
        dm().execSql("delete from jxc_lsxssp where gl_djh='S3'");
        dm().execSql("delete from jxc_lsxsd where gl_djh='S3'");
        QCOMPARE(summaryRows(), before);
    }

    // Made again wherever the tables are: on the clean-up and at opening
    // when a trigger is missing or differs.
    void madeAgainOnCleanUpAndOpening()
    {
        dm().execSql("insert into jxc_goods(g_sn,g_name,gc_sn) values('A1','甲','10')");
        sale(true, "S1", "2026-03-05", "A1", 2, 30);
        // Empties the documents but keeps A1 on file. That is why S1 can be written again below,
        // though header numbers are unique, and no goods are inserted.
        Schema::recreateBusinessTablesKeepGoods(dm());
        QVERIFY(SalesDays::intact(dm()));
        QCOMPARE(scalar("select count(*) from jxc_xsrhz"), QString("0"));
        sale(true, "S1", "2026-03-05", "A1", 2, 30);
        QCOMPARE(difference(), QString());

        // Three kinds of damage: a trigger missing, one with the right name but another body, and
        // one whose name is not expected.
        dm().execSql("drop trigger tr_xsrhz_xs_line_ins");
        dm().execSql("drop trigger tr_xsrhz_goods_upd");
        dm().execSql("create trigger tr_xsrhz_goods_upd after update of gc_sn on jxc_goods begin select 1; end");
        dm().execSql("create trigger tr_xsrhz_old after delete on jxc_goods begin select 1; end");
        QVERIFY(!SalesDays::intact(dm()));
        sale(true, "S2", "2026-03-06", "A1", 1, 10); // missed by the summary
        // The replaced trigger does nothing, so the summary still holds A1 under class 10 while
        // the statements find it under 20.
        dm().execSql("update jxc_goods set gc_sn='20' where g_sn='A1'");
        QVERIFY(!difference().isEmpty());
        // The repair belongs to opening a set, so the connection has to be closed and the same
        // file opened again.
        dm().disconnectDatabase();
        QString error;
        QVERIFY2(AccountSet::openDefault(dm(), &error), qPrintable(error));
        QVERIFY(SalesDays::intact(dm()));
        QCOMPARE(scalar("select count(*) from sqlite_master where name='tr_xsrhz_old'"), QString("0"));
        QCOMPARE(difference(), QString());
        // Index 2 is class "20", where A1 now belongs: 30 from S1 and 10 from S2, the sale the
        // summary had missed, make 40.
        QCOMPARE(summed("2026", &classes()[2], true), Money::fromInt(40));

        // A set made before the summary: no table, no triggers.
        QStringList triggers;
        QSqlQuery q = dm().openSelect("select name from sqlite_master where type='trigger' and name like 'tr_xsrhz_%'");
        while (q.next())
            triggers << q.value(0).toString();
        // Lets go of the select before the drops, as SQLite refuses to drop a table while a
        // statement is still reading.
        q = QSqlQuery();
        // The count is fixed here, so adding or removing a summary trigger means changing it.
        QCOMPARE(triggers.size(), 15);
        for (const QString &t : std::as_const(triggers))
            dm().execSql(QStringLiteral("drop trigger ") + t);
        dm().execSql("drop table jxc_xsrhz");
        // Written while neither table nor triggers exist, so opening must work this return out
        // from the stored lines: 40 - 5 = 35.
        sale(false, "T1", "2026-03-07", "A1", 1, 5);
        dm().disconnectDatabase();
        QVERIFY2(AccountSet::openDefault(dm(), &error), qPrintable(error));
        QVERIFY(SalesDays::intact(dm()));
        QCOMPARE(difference(), QString());
        QCOMPARE(summed("2026", &classes()[2], true), Money::fromInt(35));
    }
};

QILAN_TEST_GUILESS_MAIN(tst_SalesDays)
#include "tst_salesdays.moc"
