// The books every posting writes, against a real account set.
#include "core/fieldtext.h"
#include "testmain.h"
#include "documents/stagedlines.h"
#include "goodstotalscheck.h"
#include "ledger/cashbook.h"
#include "ledger/daybook.h"
#include "ledger/memberbook.h"
#include "ledger/movementbook.h"
#include "ledger/stockbook.h"
#include "ledger/pointsrules.h"
#include "testsupport.h"

#include <QSqlRecord>
#include <QtTest>

using namespace Ledger;

// Lets a test table carry an optional stock value through addColumn and QFETCH; movingAverage
// needs it to tell "no stock row" from a row holding 0. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(std::optional<StockAtCost>)

namespace {
// Every value of every row, as the windows see them, joined by ",".
QString values(const QString &sql)
{
    // Rows are not separated from each other: two rows of two columns read as four values in a
    // line. A null comes out as empty text, which is why some expected strings contain runs of
    // commas. Callers that expect several rows need an "order by".
    QStringList out;
    QSqlQuery q = dm().openSelect(sql);
    while (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            out << FieldText::text(q.value(i));
    return out.join(',');
}
}

// Calls the book functions directly and reads the tables back by SQL. Each test starts on a fresh
// account set, so counts and sums over whole tables can be compared with exact values.
class TestBooks : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // The default rows (warehouse, employee, account, walk-in member)
        // would blur the sums below.
        for (const char *t : {"jxc_ckxx", "jxc_user", "jxc_yhzh", "jxc_hyxx", "jxc_hyfl", "jxc_kcsp"})
            dm().execSql(QString("delete from ") + t);
    }
    void cleanup() { m_set.reset(); }

    // Asking again for a day that already has its row must add nothing, since each posting may
    // ask. A new row keeps the operator who caused it and starts its figures at 0.
    void dailyRowOncePerDay()
    {
        ensureDayRow("2024-03-05", "admin");
        ensureDayRow("2024-03-05", "admin");
        ensureDayRow("2024-03-06", "other");
        QCOMPARE(dm().queryScalar("select count(*) from jxc_tempyyfx where yy_rq='2024-03-05'"), QString("1"));
        QCOMPARE(values("select a_name,yy_cgsl,yy_xslr from jxc_tempyyfx where yy_rq='2024-03-05'"),
                 QString("admin,0,0"));
        QCOMPARE(dm().queryScalar("select a_name from jxc_tempyyfx where yy_rq='2024-03-06'"), QString("other"));
    }

    // A movement row takes its goods' own code and columns (of two goods
    // sharing a code in any case, the first), its profit against the goods'
    // reference price when asked; a code not on file writes no row. The goods
    // totals follow every row, inside the posting's transaction.
    void movementRowsTakeTheGoodsColumns()
    {
        // G1 and g1 differ only in case and have different reference prices, 2.5 and 9, so the
        // stored profit shows which of them was taken. G2 has neither a price nor the descriptive
        // columns.
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_jj,gg_name,color_name) values "
                     "('G1','名一','MY','个',2.5,'大','红'),('g1','名二','ME','盒',9,'小','蓝'),"
                     "('G2','名三',null,null,null,null,null)");
        // The price is derived from the amount, so qty must not be 0. For 10 / 3 it does not come
        // out even, which does no harm because the amount is passed separately and stored as 10.
        const auto row = [](const char *goods, double qty, double amount, bool atReference) {
            MovementRow r;
            r.flag = QStringLiteral("xs");
            r.number = QStringLiteral("XS1");
            r.day = QStringLiteral("2024-03-05");
            r.goodsSn = QString::fromUtf8(goods);
            r.price = Money::fromDouble(amount / qty);
            r.qty = Money::fromDouble(qty);
            r.amount = Money::fromDouble(amount);
            r.profitAtReference = atReference;
            r.warehouseSn = QStringLiteral("100001");
            r.shownQty = r.qty;
            return r;
        };
        {
            Transaction tx;
            MovementBook book;
            // The code g1 finds the first goods, G1: the profit is 10 - 3 × 2.5 = 2.5. Against the
            // second goods' price of 9 it would have been -17.
            book.record(row("g1", 3, 10, true));
            book.record(row("G2", 1.5, 4.5, true));  // no reference price: the whole amount
            book.record(row("G1", 1, 3, false));
            book.record(row("G9", 1, 3, true));      // not on file
            tx.commit();
        }
        // Three rows for four calls: G9 is left out without failing the posting. The third row has
        // profit 0 because it did not ask for the reference price.
        QCOMPARE(values("select g_sn,g_name,g_jm,dw_name,gg_name,color_name,gl_sl,gl_zje,gl_lr,ck_sn from jxc_goodslist "
                        "order by id"),
                 QString("G1,名一,MY,个,大,红,3,10,2.5,100001,"
                         "G2,名三,,,,,1.5,4.5,4.5,100001,"
                         "G1,名一,MY,个,大,红,1,3,0,100001"));
        // An empty text means that the totals kept for the goods agree with their movement rows.
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
    }

    // A whole document's movement rows and day's changes, written at once,
    // store the same values of the same kinds as the rows written one by
    // one: over more than one slice, with codes in another case, a goods
    // with empty columns, a goods twice and a code not on file.
    void rowsAtOnceAsOneByOne()
    {
        // The goods differ in what they leave empty: nulls, an empty colour next to a missing one,
        // and a price given as text. These are the places where writing in bulk could store
        // another kind of value than writing singly.
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_jj,gg_name,color_name) values "
                     "('G1','名一','MY','个',2.5,'大','红'),('g1','名二','ME','盒',9,'小','蓝'),"
                     "('G2','名三',null,null,null,null,null),('G3','名四','MS','只','1.25','中',''),"
                     "('G4','名五','MW','件',3,null,'黑')");
        // Six codes for 61 rows: g1 and G1 lead to the same goods, and G9 is not on file.
        const QStringList codes = {"g1", "G2", "G3", "G4", "G9", "G1"};
        QList<MovementRow> rows;
        GoodsChanges changes;
        // Flag, code, quantity, profit and multiplier repeat at different intervals (3, 6, 4, 2
        // and 5), so the rows mix these cases instead of repeating one pattern.
        for (int i = 0; i < 61; ++i) {
            MovementRow r;
            r.flag = i % 3 ? QStringLiteral("cj") : QStringLiteral("xs");
            r.day = QStringLiteral("2024-03-05");
            r.goodsSn = codes.at(i % codes.size());
            r.qty = Money::fromString(QString::number(1 + i % 4) + QStringLiteral(".25"));
            r.price = Money::fromString(QStringLiteral("3.37"));
            r.amount = r.price * r.qty;
            r.profitAtReference = i % 2;
            r.handlerName = QStringLiteral("张");
            r.operatorName = QStringLiteral("admin");
            r.warehouseSn = QStringLiteral("100001");
            r.warehouseName = QStringLiteral("主仓库");
            r.partySn = QStringLiteral("100002");
            r.partyName = QStringLiteral("供货商");
            r.shownQty = r.qty;
            // Each fifth row has no multiplier, so a null has to survive the bulk write as a null.
            r.multiplier = i % 5 ? QVariant(1) : QVariant();
            rows << r;
            changes << qMakePair(r.goodsSn, r.qty);
        }
        {
            Transaction tx;
            MovementBook book;
            // Taken by value, so that numbering the copy ONE leaves the list untouched for the
            // bulk pass. The loop further down takes references because there the new number has
            // to stay in the list.
            for (MovementRow r : rows) {
                r.number = QStringLiteral("ONE");
                book.record(r);
                book.dayGoods(QStringLiteral("2024-03-05"), r.goodsSn, DayColumn::PurchaseReturn, r.qty,
                              QStringLiteral("admin"));
            }
            for (MovementRow &r : rows)
                r.number = QStringLiteral("ALL");
            book.recordAll(rows);
            // The bulk changes go to the next day, which keeps them apart from those written
            // singly; otherwise both would land under one date and could not be compared.
            book.dayGoodsAll(QStringLiteral("2024-03-06"), DayColumn::PurchaseReturn, changes, QStringLiteral("admin"));
            tx.commit();
        }
        // Turns rows into text that shows the kind as well as the value of each column, so 1 and
        // '1', or null and '', do not pass as equal. The columns come from the table itself, so
        // one added later is compared too. Left out are the id and the one column that differs on
        // purpose.
        const auto rowsOf = [](const QString &table, const QString &skip, const QString &where) {
            QStringList columns;
            QSqlQuery c = dm().openSelect(QStringLiteral("select name from pragma_table_info(?) order by cid"), {table});
            while (c.next())
                if (c.value(0).toString() != QLatin1String("id") && c.value(0).toString() != skip)
                    columns << QStringLiteral("typeof(%1),quote(%1)").arg(c.value(0).toString());
            return values(QStringLiteral("select %1 from %2 where %3 order by id").arg(columns.join(','), table, where));
        };
        const QString one = rowsOf("jxc_goodslist", "gl_djh", "gl_djh='ONE'");
        // G9 comes up at i = 4, 10, ... 58, ten times, which leaves 61 - 10 = 51 rows. Without
        // this count two empty results would also compare as equal.
        QCOMPARE(dm().queryScalar("select count(*) from jxc_goodslist where gl_djh='ONE'"), QString("51"));
        QCOMPARE(rowsOf("jxc_goodslist", "gl_djh", "gl_djh='ALL'"), one);
        const QString oneDay = rowsOf("jxc_tempspbd", "t_rq", "t_rq='2024-03-05'");
        // Also 51: each change gets its own row even when the goods and day repeat, and a code not
        // on file gets none here either.
        QCOMPARE(dm().queryScalar("select count(*) from jxc_tempspbd where t_rq='2024-03-05'"), QString("51"));
        QCOMPARE(rowsOf("jxc_tempspbd", "t_rq", "t_rq='2024-03-06'"), oneDay);
        QCOMPARE(GoodsTotalsCheck::difference(), QString());
    }

    void monthRowsFromStock()
    {
        for (const char *ck : {"100001", "100002", "100003"})
            dm().execSql("insert into jxc_ckxx (ck_sn,ck_name) values (?,?)", {ck, ck});
        // The rows of the three goods are deliberately not grouped by warehouse, and 100003 has no
        // stock at all. Two rows lack a quantity or a cost.
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('a','100001',3,1.1), ('b','100001',2,0.3333),"
                     " ('a','100002',null,5), ('b','100002',4,null), ('c','100001',1,2)");
        ensureMonthStockRows("2024-03");
        QCOMPARE(dm().queryScalar("select count(*) from jxc_kcjs where js_rq='2024-03'"), QString("3"));
        // A warehouse's rows count wherever they lie among the others'.
        QCOMPARE(values("select js_sl,js_zje from jxc_kcjs where ck_sn='100001'"), QString("6,5.9666"));
        // A stock row without a quantity or cost counts as 0.
        QCOMPARE(values("select js_sl,js_zje from jxc_kcjs where ck_sn='100002'"), QString("4,0"));
        // A warehouse without stock still gets its row, filled with zeros.
        QCOMPARE(values("select js_sl,js_zje,js_cgsl from jxc_kcjs where ck_sn='100003'"), QString("0,0,0"));

        // Once the month has rows it is left alone.
        dm().execSql("update jxc_kcjs set js_cgsl=7 where ck_sn='100001'");
        // The new warehouse gets no row from the second call: the count stays 3, and the 7 set by
        // hand is not reset.
        dm().execSql("insert into jxc_ckxx (ck_sn,ck_name) values ('100004','x')");
        ensureMonthStockRows("2024-03");
        QCOMPARE(dm().queryScalar("select count(*) from jxc_kcjs"), QString("3"));
        QCOMPARE(dm().queryScalar("select js_cgsl from jxc_kcjs where ck_sn='100001'"), QString("7"));

        // A warehouse added after the month's rows were made starts its row
        // from 0 when a document first moves it.
        StockBook().moveMonth("2024-03", "100004", {Money::fromInt(2), Money::fromString(u"3.5")});
        // The row starts from 0 and takes the move at once, 0 + 2 and 0 + 3.5; the column the move
        // does not concern is 0, not null.
        QCOMPARE(values("select js_sl,js_zje,js_cgsl from jxc_kcjs where ck_sn='100004'"), QString("2,3.5,0"));
    }

    // One book serves a whole posting and answers repeated reads from what it
    // read and wrote; the rows must still end as the statements left them.
    void stockBookKeepsTrackOfItsOwnWrites()
    {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_cgpl) values ('A1','a',2,10,0), ('B1','b',0,0,0)");
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) values ('A1','100001',2,10,0)");
        StockBook stock;
        // The list holds A1 twice and B1 in lower case, which the book has to accept. B1 is a
        // known goods without a stock row, so held() must answer that nothing exists even after
        // the preload.
        stock.preload("100001", {"A1", "b1", "A1"});
        QVERIFY(stock.held("100001", "a1").exists);
        QVERIFY(!stock.held("100001", "B1").exists);
        // Two receipts of A1 average on each other, and B1's first row is new.
        stock.receive("100001", "A1", Money::fromInt(2), Money::fromInt(28), Money::fromInt(14), "100001");
        // Worked through: 2 at 10 plus 2 for 28 gives 48 / 4 = 12, then 4 at 12 plus 4 for 40
        // gives 88 / 8 = 11. The second step is right only if the book uses the result of the
        // first.
        stock.receive("100001", "a1", Money::fromInt(4), Money::fromInt(40), Money::fromInt(10), "100001");
        stock.receive("100001", "B1", Money::fromInt(1), Money::fromInt(3), Money::fromInt(3), "100001");
        stock.receive("100001", "B1", Money::fromInt(1), Money::fromInt(5), Money::fromInt(5), "100001");
        QCOMPARE(values("select kc_sl,kc_cbj from jxc_kcsp where g_sn='A1'"), QString("8,11"));
        // The first receipt creates B1's row at cost 3 and the second must find it: (3 + 5) / 2 =
        // 4. A count of 2 would mean that a second row had been inserted.
        QCOMPARE(values("select count(*),sum(kc_sl),max(kc_cbj) from jxc_kcsp where g_sn='B1'"), QString("1,2,4"));
        // The goods record follows the stock: quantity 8, average 11, and one purchase counted for
        // each of the two receipts.
        QCOMPARE(values("select g_kc,g_pjjj,g_cgpl from jxc_goods where g_sn='A1'"), QString("8,11,2"));
        // A sale moves the row by a statement; the next read sees it.
        stock.moveSold("100001", "A1", -Money::fromInt(3));
        // A sale is passed as a negative quantity: 8 - 3 = 5.
        QCOMPARE(stock.held("100001", "A1").qty, Money::fromInt(5));
        // (5 × 11 + 45) / 10 = 10. Had the book still held the quantity from before the sale, the
        // result would be (8 × 11 + 45) / 13, about 10.23.
        stock.receive("100001", "A1", Money::fromInt(5), Money::fromInt(45), Money::fromInt(9), "100001");
        QCOMPARE(values("select kc_sl,kc_cbj from jxc_kcsp where g_sn='A1'"), QString("10,10"));
    }

    // A count that was never set is treated as 0: null plus two sales gives 2, while the purchase
    // count goes from 2 to 3.
    void handlerCounts()
    {
        dm().execSql("insert into jxc_user (u_sn,u_name,u_cgpl,u_xspl) values ('100001','张',2,null)");
        DayBook day;
        day.countPurchase("100001");
        day.countSale("100001");
        day.countSale("100001");
        QCOMPARE(values("select u_cgpl,u_xspl from jxc_user"), QString("3,2"));
    }

    // The account is found by its name, not by its code. Amounts have to stay exact decimals:
    // 100.1 - 30.05 = 70.05, then + 0.2 = 70.25, with no trailing digits from binary fractions.
    void accountBalance()
    {
        dm().execSql("insert into jxc_yhzh (yh_sn,yh_name,yh_zje) values ('100001','现金',100.1)");
        CashBook cash;
        cash.moveAccount("现金", -Money::fromString(u"30.05"));
        QCOMPARE(dm().queryScalar("select yh_zje from jxc_yhzh"), QString("70.05"));
        cash.moveAccount("现金", Money::fromString(u"0.2"));
        QCOMPARE(dm().queryScalar("select yh_zje from jxc_yhzh"), QString("70.25"));
    }

    // A supplier's or customer's balance moves on every row of its code
    // (letter case aside), the supplier's count with it; one that would
    // leave what the account set holds fails the posting, whichever row.
    void partyBalances()
    {
        // Two suppliers share a code apart from case, and the second has null for both balance and
        // count, so a move has to reach both rows and start from 0 where nothing is stored.
        dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje,ghs_pl) values ('G1','甲',10,2),('g1','乙',null,null)");
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_lwje) values ('K1','丙',5)");
        CashBook cash;
        // moveSupplier changes balance and count together; the next two calls change one of them
        // each. For the first row that makes 10 + 2.5 - 1 = 11.5 and 2 + 1 + 1 = 4, for the second
        // 1.5 and 2.
        cash.moveSupplier("G1", Money::fromString(u"2.5"));
        cash.moveSupplierBalance("g1", -Money::fromInt(1));
        cash.countSupplier("G1");
        cash.moveCustomerBalance("K1", Money::fromString(u"0.25"));
        QCOMPARE(values("select ghs_lwje,ghs_pl from jxc_ghsxx where ghs_sn='G1' order by id"), QString("11.5,4,1.5,2"));
        QCOMPARE(dm().queryScalar("select kh_lwje from jxc_khxx where kh_sn='K1'"), QString("5.25"));
        // "collate binary" limits the update to the lower-case row. That row is now at the upper
        // edge while G1 stays at 11.5, so only one of the two rows a move touches can go out of
        // range.
        dm().execSql("update jxc_ghsxx set ghs_lwje=? where ghs_sn='g1' collate binary", {Money::fromString(u"500000000000").toVariant()});
        dm().execSql("update jxc_khxx set kh_lwje=? where kh_sn='K1'", {(-Money::fromString(u"500000000000")).toVariant()});
        // Runs one move in a transaction of its own and returns the error text, or an empty text
        // if the move was committed. On an error commit() is never reached, so the move leaves
        // nothing behind.
        const auto refusal = [](const std::function<void(CashBook &)> &move) {
            try {
                Transaction tx;
                CashBook cash;
                move(cash);
                tx.commit();
            } catch (const DbError &e) {
                return e.message();
            }
            return QString();
        };
        QCOMPARE(refusal([](CashBook &c) { c.moveSupplier("G1", Money::fromInt(1)); }), OutOfRangeMessage);
        QCOMPARE(refusal([](CashBook &c) { c.moveSupplierBalance("g1", Money::fromInt(1)); }), OutOfRangeMessage);
        QCOMPARE(refusal([](CashBook &c) { c.moveCustomerBalance("K1", -Money::fromInt(1)); }), OutOfRangeMessage);
        // Moving away from the edge is allowed, so it is the resulting balance that counts, not
        // the size of the stored one.
        QCOMPARE(refusal([](CashBook &c) { c.moveSupplier("G1", -Money::fromInt(1)); }), QString());
        // 11.5 - 1 = 10.5: only the accepted move shows. The refused +1 on G1 would have fitted
        // this row, yet it must not stick here when the other row of the code fails.
        QCOMPARE(dm().queryScalar("select ghs_lwje from jxc_ghsxx where ghs_sn='G1' collate binary"), QString("10.5"));
    }

    // The day row is written first and the unknown account comes after it. No day row may remain,
    // which shows that the error undoes the earlier writes of the same transaction too.
    void unknownAccountFailsThePosting()
    {
        dm().execSql("insert into jxc_yhzh (yh_sn,yh_name,yh_zje) values ('100001','现金',10)");
        QString message;
        try {
            Transaction tx;
            ensureDayRow("2024-03-05", "admin");
            CashBook().moveAccount("工商银行", -Money::fromInt(5));
            tx.commit();
        } catch (const DbError &e) {
            message = e.message();
        }
        QCOMPARE(message, QString("现金银行账户“工商银行”不存在！"));
        QCOMPARE(dm().queryScalar("select count(*) from jxc_tempyyfx"), QString("0"));
    }

    // The ratio is a divisor, and each referrer's share is worked out from the share before it,
    // cut to whole points: 100 / 10 = 10, 10 / 10 = 1, then 0.1 becomes 0.
    void referrerPoints_data()
    {
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("result"); // hy_jf of B, C, D (A referred by B, B by C, C by D)
        QTest::newRow("100 at 10") << "100" << "10" << "10,1,0";
        QTest::newRow("9 at 10: 0 and stop") << "9" << "10" << "0,0,0";
        QTest::newRow("1000 at 10") << "1000" << "10" << "100,10,1";
        // A ratio of 0 cannot be divided by; it means that nobody gets a share.
        QTest::newRow("ratio 0: nothing") << "100" << "0" << "0,0,0";
        // 25.5 / 2.5 = 10.2 gives 10, 10 / 2.5 gives 4, and 4 / 2.5 = 1.6 gives 1. The cut value
        // is the one passed on, and it is cut, not rounded.
        QTest::newRow("fraction truncated") << "25.5" << "2.5" << "10,4,1";
    }
    void referrerPoints()
    {
        QFETCH(QString, points);
        QFETCH(QString, ratio);
        QFETCH(QString, result);
        addMember("A", "B", 0, false, "1");
        addMember("B", "C", 0, false, "1");
        addMember("C", "D", 0, false, "1");
        addMember("D", "", 0, false, "1");
        MemberBook::shareWithReferrers("A", Money::fromString(points), Money::fromString(ratio));
        QCOMPARE(values("select hy_jf from jxc_hyxx where hy_sn<>'A' order by hy_sn"),
                 result);
        // The function hands out the referrers' shares only; the buyer's own points are not
        // touched by it.
        QCOMPARE(dm().queryScalar("select hy_jf from jxc_hyxx where hy_sn='A'"), QString("0"));
    }

    // Both referrers end with points in the range of level 2, but only the one marked as following
    // its points is moved there. B gets 100 / 10 = 10 and C gets 10 / 10 = 1, so C has 501 and
    // stays at level 1.
    void referrerLevels()
    {
        dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_jfxx,hl_jfsx) values ('1','普通',0,99), ('2','银卡',100,999)");
        addMember("A", "B", 0, false, "1");
        addMember("B", "C", 95, true, "1");   // follows its points: 95 + 10 → 银卡
        addMember("C", "", 500, false, "1");  // does not: keeps its level
        MemberBook::shareWithReferrers("A", Money::fromInt(100), Money::fromInt(10));
        QCOMPARE(values("select hy_jf,hl_sn from jxc_hyxx where hy_sn='B'"), QString("105,2"));
        QCOMPARE(values("select hy_jf,hl_sn from jxc_hyxx where hy_sn='C'"), QString("501,1"));
    }

    void referrerLoopEnds()
    {
        // A → B → C → A with a ratio of 1: every member of the loop gets its
        // share once, the buyer nothing.
        addMember("A", "B", 0, false, "1");
        addMember("B", "C", 0, false, "1");
        addMember("C", "A", 0, false, "1");
        // With a ratio of 1 the share stays 7 at each step and never falls to 0, so the walk has
        // to stop by noticing a member it has already met.
        MemberBook::shareWithReferrers("A", Money::fromInt(7), Money::fromInt(1));
        QCOMPARE(values("select hy_jf from jxc_hyxx order by hy_sn"), QString("0,7,7"));
        // A member referring itself.
        addMember("S", "S", 0, false, "1");
        // The shortest loop: the buyer is its own referrer and still gets nothing.
        MemberBook::shareWithReferrers("S", Money::fromInt(7), Money::fromInt(1));
        QCOMPARE(dm().queryScalar("select hy_jf from jxc_hyxx where hy_sn='S'"), QString("0"));
    }

    // Goes through award() instead of calling the sharing directly, so the ratio has to come from
    // the settings. One point per 1 spent makes 50 points for 50, and the referrer gets 50 / 5 =
    // 10.
    void ratioFromTheSettings()
    {
        addMember("A", "B", 0, false, "1");
        addMember("B", "", 0, false, "1");
        PointsSettings settings;
        settings.amountPerPoint = Money::fromInt(1);
        settings.multiLevel = true;
        settings.referrerRatio = Money::fromInt(5);
        MemberBook members(settings, QDate(2024, 3, 5));
        const PointsAward award = members.award(
            "A", members.read("A"), Ledger::PointsRules::forSale(settings, Money::fromInt(50), Money(), members.today()), +1);
        QCOMPARE(award.points, Money::fromInt(50));
        QCOMPARE(dm().queryScalar("select hy_jf from jxc_hyxx where hy_sn='B'"), QString("10"));
    }

    // Lines are removed by operator. Those another operator has staged in the same table must
    // survive.
    void clearsOnlyTheOperatorsLines()
    {
        dm().execSql("insert into jxc_tempspxf (g_sn,a_name) values ('1','admin'),('2','admin'),('3','张三')");
        Documents::StagedLines::removeAllOf("admin");
        QCOMPARE(dm().queryScalar("select group_concat(g_sn) from jxc_tempspxf"), QString("3"));
    }

    // The cost is (stock quantity × stock cost + amount) / new quantity. The price is passed in
    // for the cases where that division is impossible.
    void movingAverage_data()
    {
        QTest::addColumn<std::optional<StockAtCost>>("stock");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("cost");
        auto at = [](const char *q, const char *c) {
            return std::optional<StockAtCost>(StockAtCost{Money::fromString(QString(q)), Money::fromString(QString(c))});
        };
        // (10 × 10 + 120) / 20 = 11.
        QTest::newRow("10@10.00 + 10 for 120") << at("10", "10") << "10" << "120" << "12" << "11.00";
        // (3 × 1 + 1.02) / 4 = 1.005, and the half is rounded up to 1.01.
        QTest::newRow("3@1.00 + 1 for 1.02") << at("3", "1") << "1" << "1.02" << "1.02" << "1.01";
        QTest::newRow("quotient 1.0044") << at("0", "0") << "10000" << "10044" << "1" << "1.00";
        // Rounding 1.0046 straight to two decimals would give 1.00. The expected 1.01 comes from
        // rounding to three decimals first, 1.005, and then to two; the row above goes 1.004 and
        // then 1.00.
        QTest::newRow("quotient 1.0046") << at("0", "0") << "10000" << "10046" << "1" << "1.01";
        QTest::newRow("thirds") << at("1", "1") << "2" << "2.01" << "1.005" << "1.00";
        // -3 + 3 leaves a quantity of 0 to divide by, so the price of the document, 10, becomes
        // the cost.
        QTest::newRow("negative stock reaching 0") << at("-3", "5") << "3" << "30" << "10" << "10.00";
        // (-2 × 5 + 30) / 1 = 20: once the quantity is above 0 the plain formula applies, even
        // though the result is twice the price paid.
        QTest::newRow("negative stock, above 0") << at("-2", "5") << "3" << "30" << "10" << "20.00";
        QTest::newRow("return to 0") << at("4", "2.5") << "-4" << "-10" << "2.5" << "2.50";
        // Without a stock row the amount alone decides: 51 / 5 = 10.20.
        QTest::newRow("no stock row") << std::optional<StockAtCost>() << "5" << "51" << "10.2" << "10.20";
    }
    void movingAverage()
    {
        QFETCH(std::optional<StockAtCost>, stock);
        QFETCH(QString, qty);
        QFETCH(QString, amount);
        QFETCH(QString, price);
        QFETCH(QString, cost);
        // Compared as text with two decimals, so the table's "11.00" checks the rounding together
        // with the value.
        QCOMPARE(movingAverageCost(stock, Money::fromString(qty), Money::fromString(amount), Money::fromString(price)).toFixed(2),
                 cost);
    }

private:
    // hy_fsn holds the code of the member's referrer and hy_sj whether the level follows the
    // points. Referrers may be added after the members naming them, as the tests here do.
    static void addMember(const QString &sn, const QString &referrer, int points, bool followsPoints, const QString &level)
    {
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_jf,hy_sj,hl_sn) values (?,?,?,?,?)",
                     {sn, referrer, points, followsPoints ? 1 : 0, level});
    }
    // Held by pointer so that init() can build a new account set for each test and cleanup() can
    // destroy it before the next one.
    std::unique_ptr<TempAccountSet> m_set;
};

// Nothing in these tests opens a window, so the main without a GUI is enough.
QILAN_TEST_GUILESS_MAIN(TestBooks)
#include "tst_books.moc"
#include "core/datamodule.h"
