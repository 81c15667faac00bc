/*
 * Exercises posting a purchase return and the steps before it: copying a receipt, staging lines,
 * and choosing or discarding a draft. Each test starts from a fresh temporary account set with one
 * supplier, one handler and two goods. Draft lines are put in the database under a return number,
 * a Doc carries the header for post, and scalar queries then read what the posting wrote. For
 * refusals and injected failures, the tests compare a text dump of the tables before and after the
 * call, so a partial write shows up.
 */
#include "core/session.h"
#include "testmain.h"
#include "core/money.h"
#include "platform/clock.h"
#include "purchasing/purchasereturn.h"
#include "purchasing/purchasereturnpick.h"
#include "purchasing/zdth.h"
#include "faultinject.h"
#include "testsupport.h"

#include <QSqlRecord>
#include <QtTest>

using namespace PurchaseReturn;

namespace {

// Amounts come in as decimal text, not as double literals, so values such as 0.0001 or
// 500000000000.0001 reach Money without binary rounding.
Money purchasereturnM(const char *text) { return Money::fromString(QString::fromLatin1(text)); }
// Results are compared as text, so the expected values must match the way a column is rendered:
// "7.5" for a quantity, "False" for a flag. Where a query can return several rows, its order
// decides which value is checked.
QString val(const QString &sql, const Params &p = {}) { return dm().queryScalar(sql, p); }

// Every row of the tables a posting may touch, as text, to compare before and after.
QStringList snapshot()
{
    // The log and the receipt header are on the list too: a refused posting may neither leave a
    // log entry nor mark a receipt as returned. A table that posting newly writes to has to be
    // added here, or the before and after checks will not notice it.
    static const QStringList tables = {"jxc_user", "jxc_thd", "jxc_thsp", "jxc_yhzh", "jxc_xjyh", "jxc_ghsxx",
                                       "jxc_tempyyfx", "jxc_kcjs", "jxc_kcsp", "jxc_goods", "jxc_goodslist",
                                       "jxc_tempspbd", "jxc_jhd", "jxc_log"};
    QStringList rows;
    for (const QString &t : tables) {
        // The fixed order by id makes two snapshots of unchanged data equal as lists.
        QSqlQuery q = dm().openSelect(QStringLiteral("select * from %1 order by id").arg(t));
        while (q.next()) {
            // The table name leads each row, so a difference in a failed comparison can be traced
            // to its table and like rows of two tables stay distinct.
            QStringList cells{t};
            // The column count comes from the result itself, so columns added to a table later are
            // compared without a change here.
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

} // namespace

class TestPurchaseReturn : public QObject {
    Q_OBJECT
private:
    // Replaced by init and dropped by cleanup, so no test sees the numbers, balances or log
    // entries of another.
    std::unique_ptr<TempAccountSet> m_set;

    // Sets only the total stock in g_kc; the stock of a warehouse needs setStock. g_scjj and
    // g_pjjj both start at 5, so a test can tell the price a posting overwrites from the one it
    // leaves alone.
    void addGoods(const QString &sn, const QString &name, const char *stock)
    {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_kc,g_cgpl,g_scjj,g_pjjj,g_jy) "
                     "values (?,?,?,'个','规格','红',?,0,5,5,0)",
                     {sn, name, name.left(1), purchasereturnM(stock).toVariant()});
    }
    // Inserts a row for warehouse 100001 and does not touch g_kc, so the caller keeps both figures
    // in step. It is meant to be called once per goods, as it never updates an existing row.
    void setStock(const QString &goods, const char *qty, const char *cost)
    {
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,?,'100001')",
                     {purchasereturnM(qty).toVariant(), purchasereturnM(cost).toVariant(), goods});
    }
    // Writes a draft line as a form would leave it: quantity and amount are positive here, and
    // posting turns the sign in the header and the movements. The amount is price times quantity,
    // so 4 and 2.5 give 10.
    void addLine(const QString &number, const QString &goods, const char *price, const char *qty)
    {
        dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values (?,?,?,?,?,'admin')",
                     {number, goods, purchasereturnM(price).toVariant(), purchasereturnM(qty).toVariant(), (purchasereturnM(price) * purchasereturnM(qty)).toVariant()});
    }
    // A posted receipt with lines (goods, price, qty) and its paid amount.
    void addReceipt(const QString &no, const QList<std::tuple<QString, const char *, const char *>> &lines, const char *paid)
    {
        // The payable is summed from the lines while the paid amount is passed in, so a receipt
        // can be partly paid: lines of 10 x 3 and 4 x 1 make 34, of which the whole return test
        // pays 30.
        Money total;
        for (const auto &[g, p, q] : lines) {
            dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values (?,?,?,?,?,'admin')",
                         {no, g, purchasereturnM(p).toVariant(), purchasereturnM(q).toVariant(), (purchasereturnM(p) * purchasereturnM(q)).toVariant()});
            total += purchasereturnM(p) * purchasereturnM(q);
        }
        // Only the receipt's header and lines are written. Stock, balances and movements stay as
        // init left them, so later expectations count from those values alone.
        dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_th,j_qk) "
                     "values (?,'100002','100001','2026-12-01',?,?,'100002','原备注','admin',0,0)",
                     {no, total.toVariant(), purchasereturnM(paid).toVariant()});
    }
    // A complete header that passes the checks; tests then spoil or extend single fields. lineIds
    // and wholeReturnOf keep their defaults, so the return is tied to no receipt unless a test
    // sets it.
    Doc doc(const QString &number, const char *refund)
    {
        Doc d;
        d.number = number;
        d.supplierSn = "100002";
        d.supplierName = "华东配件";
        d.warehouseSn = "100001";
        d.warehouseName = "主仓库";
        d.handlerSn = "100002";
        d.handlerName = "张三";
        d.date = QDate(2026, 12, 12);
        d.refund = purchasereturnM(refund);
        d.remark = "坏件";
        d.accountName = "现金";
        d.operatorName = "admin";
        return d;
    }

private slots:
    void init()
    {
        // The account set must exist before the first statement below, since the seed rows go into
        // it.
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        editSession().operatorName = "admin";
        // The frozen day matches the document date and the 261212 inside the return numbers, so
        // the results do not depend on the day the tests run.
        Clock::freezeAt(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // The supplier starts with a balance of -500 and a count of 3. A posting moves the balance
        // up by the part of the payable that is not refunded, and raises the count by one.
        dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lwje,ghs_pl,ghs_forbid,ghs_default) "
                     "values ('100002','华东配件','HDPJ',-500,3,0,0)");
        dm().execSql("insert into jxc_user (u_sn,u_name,u_cgpl,u_cg) values ('100002','张三',0,1)");
        addGoods("10010001", "刹车片", "10");
        // The second goods has no stock and gets no warehouse row, so posting it has to create
        // that row, while the first goods takes the update path.
        addGoods("10010002", "机油", "0");
        setStock("10010001", "10", "8");
    }
    void cleanup() { m_set.reset(); }

    void refundAgainstPayable_data()
    {
        QTest::addColumn<QString>("refund");
        QTest::addColumn<QString>("lwje");
        QTest::addColumn<QString>("yyCgje");
        QTest::addColumn<QString>("jsCgje");
        // The payable is 100 in both rows. A refund of 100 leaves the balance at -500; no refund
        // settles the 100 against the debt, giving -500 + 100 = -400.
        QTest::newRow("refund equals payable") << "100" << "-500" << "-100" << "-100";
        QTest::newRow("no refund") << "0" << "-400" << "0" << "0";
    }
    void refundAgainstPayable()
    {
        QFETCH(QString, refund);
        QFETCH(QString, lwje);
        QFETCH(QString, yyCgje);
        QFETCH(QString, jsCgje);
        addLine("CT261212010001", "10010001", "10", "10");
        const Result r = post(doc("CT261212010001", refund.toLatin1().constData()));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.number, QString("CT261212010001"));
        QCOMPARE(val("select th_yfje from jxc_thd"), QString("-100"));
        // Zero is spelled out because putting a minus sign before the text "0" would give "-0",
        // which does not match the stored value.
        QCOMPARE(val("select th_sfje from jxc_thd"), refund == "0" ? QString("0") : QString("-" + refund));
        // The flag stays False in both rows, even when nothing of the 100 is refunded.
        QCOMPARE(val("select th_qk from jxc_thd"), QString("False"));
        QCOMPARE(val("select ghs_lwje from jxc_ghsxx where ghs_sn='100002'"), lwje);
        QCOMPARE(val("select ghs_pl from jxc_ghsxx where ghs_sn='100002'"), QString("4"));
        QCOMPARE(val("select yh_zje from jxc_yhzh where yh_name='现金'"), refund);
        QCOMPARE(val("select xj_je from jxc_xjyh where gl_djh='CT261212010001' and xj_dlx='采购退货'"), refund);
        QCOMPARE(val("select yy_cgje from jxc_tempyyfx where yy_rq='2026-12-12'"), yyCgje);
        // The day's quantity falls by the ten pieces whether or not money came back, unlike the
        // day's amount above, which follows the refund.
        QCOMPARE(val("select yy_cgsl from jxc_tempyyfx where yy_rq='2026-12-12'"), QString("-10"));
        // The month's stock value goes down by the payable whatever the refund.
        QCOMPARE(val("select js_cgje from jxc_kcjs where js_rq='2026-12' and ck_sn='100001'"), jsCgje);
        // The opening stock of 10 pieces at cost 8 is worth 80; less the payable of 100 that gives
        // -20, the same for both refunds.
        QCOMPARE(val("select js_zje from jxc_kcjs where js_rq='2026-12' and ck_sn='100001'"), QString("-20"));
        QCOMPARE(val("select u_cgpl from jxc_user where u_sn='100002'"), QString("1"));
        QCOMPARE(val("select log_note from jxc_log order by id desc"), QString("增加采购退货单CT261212010001，共1种商品"));
    }

    // The lines come to 4 x 2.5 = 10 and 3 x 3.5 = 10.5, so the refund of 20.5 covers them in
    // full. Quantities with a fraction must arrive unrounded in each table that keeps them.
    void fractionalQuantityIsExactEverywhere()
    {
        addLine("CT261212010001", "10010001", "4", "2.5");
        addLine("CT261212010001", "10010002", "3", "3.5"); // no stock row in the warehouse
        QVERIFY(post(doc("CT261212010001", "20.5")).ok);
        QCOMPARE(val("select kc_sl from jxc_kcsp where g_sn='10010001'"), QString("7.5"));
        QCOMPARE(val("select g_kc from jxc_goods where g_sn='10010001'"), QString("7.5"));
        // Posting does not ask for enough stock: the missing warehouse row is created and goes
        // straight to -3.5.
        QCOMPARE(val("select kc_sl from jxc_kcsp where g_sn='10010002'"), QString("-3.5"));
        // A new stock row has no cost of its own yet and takes the line's price, 3; the existing
        // row below keeps its cost of 8 although its line was priced 4.
        QCOMPARE(val("select kc_cbj from jxc_kcsp where g_sn='10010002'"), QString("3"));
        QCOMPARE(val("select kc_cbj from jxc_kcsp where g_sn='10010001'"), QString("8")); // cost untouched
        QCOMPARE(val("select gl_sl from jxc_goodslist where g_sn='10010001'"), QString("-2.5"));
        QCOMPARE(val("select gl_sysl from jxc_goodslist where g_sn='10010001'"), QString("-2.5"));
        QCOMPARE(val("select gl_zje from jxc_goodslist where g_sn='10010001'"), QString("-10"));
        QCOMPARE(val("select gl_flag from jxc_goodslist where g_sn='10010001'"), QString("ct"));
        QCOMPARE(val("select gl_sl from jxc_goodslist where g_sn='10010002'"), QString("-3.5"));
        QCOMPARE(val("select gl_sysl from jxc_goodslist where g_sn='10010002'"), QString("-3.5"));
        // This table holds the returned quantity as a positive number, while the movement list
        // holds the same quantity as -3.5.
        QCOMPARE(val("select t_ct from jxc_tempspbd where g_sn='10010002'"), QString("3.5"));
        // The line's price replaces g_scjj, while g_pjjj stays at the 5 it was seeded with.
        QCOMPARE(val("select g_scjj from jxc_goods where g_sn='10010002'"), QString("3"));
        QCOMPARE(val("select g_pjjj from jxc_goods where g_sn='10010002'"), QString("5"));
        QCOMPARE(val("select ghs_sn from jxc_goods where g_sn='10010002'"), QString("100002"));
        QCOMPARE(val("select yy_cgsl from jxc_tempyyfx where yy_rq='2026-12-12'"), QString("-6"));
    }

    // Lines of the same goods are not merged: each one takes its own stock (10 - 1 - 2 = 7), adds
    // its own movement and counts once in g_cgpl. The later line is handled last, so its price of
    // 12 is the one that stays.
    void twoLinesOfOneGoods()
    {
        addLine("CT261212010001", "10010001", "10", "1");
        addLine("CT261212010001", "10010001", "12", "2");
        QVERIFY(post(doc("CT261212010001", "34")).ok);
        QCOMPARE(val("select kc_sl from jxc_kcsp where g_sn='10010001'"), QString("7"));
        QCOMPARE(val("select g_cgpl from jxc_goods where g_sn='10010001'"), QString("2"));
        QCOMPARE(val("select g_scjj from jxc_goods where g_sn='10010001'"), QString("12"));
        QCOMPARE(val("select count(*) from jxc_goodslist where g_sn='10010001'"), QString("2"));
        QCOMPARE(val("select count(*) from jxc_tempspbd where g_sn='10010001'"), QString("2"));
        // The number in the log text counts lines, so two lines of one goods are logged as 2.
        QCOMPARE(val("select log_note from jxc_log order by id desc"), QString("增加采购退货单CT261212010001，共2种商品"));
    }

    // Without an account the cash entry is still written with its 10, but with no account name,
    // and no account balance moves.
    void emptyAccountMovesNoBalance()
    {
        addLine("CT261212010001", "10010001", "10", "1");
        Doc d = doc("CT261212010001", "10");
        d.accountName.clear();
        QVERIFY(post(d).ok);
        QCOMPARE(val("select sum(yh_zje) from jxc_yhzh"), QString("0"));
        // The coalesce lets the check hold whether the name is stored as null or as empty text.
        QCOMPARE(val("select coalesce(xj_kmmc,'') from jxc_xjyh"), QString());
        QCOMPARE(val("select xj_je from jxc_xjyh"), QString("10"));
    }

    // The discount goods is a line of quantity 0 and amount -5. It lowers the payable, 10 x 2 - 5
    // = 15, but must create no stock row and leave the goods' own price, count and stock at 0.
    void discountLineKeepsOnlyItsMovement()
    {
        addLine("CT261212010001", "10010001", "10", "2");
        dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) "
                     "values ('CT261212010001','00000000',-5,0,-5,'admin')");
        QVERIFY(post(doc("CT261212010001", "15")).ok);
        QCOMPARE(val("select th_yfje from jxc_thd"), QString("-15"));
        QCOMPARE(val("select count(*) from jxc_kcsp where g_sn='00000000'"), QString("0"));
        QCOMPARE(val("select g_scjj from jxc_goods where g_sn='00000000'"), QString("0"));
        QCOMPARE(val("select g_cgpl from jxc_goods where g_sn='00000000'"), QString("0"));
        QCOMPARE(val("select g_kc from jxc_goods where g_sn='00000000'"), QString("0"));
        // The movement turns the sign of the line's amount, so the discount of -5 appears as 5.
        QCOMPARE(val("select gl_zje from jxc_goodslist where g_sn='00000000'"), QString("5"));
        QCOMPARE(val("select ghs_lwje from jxc_ghsxx where ghs_sn='100002'"), QString("-500"));
    }

    // The number in the first column picks the one thing that is spoiled in an otherwise valid
    // return; 0 leaves out the lines altogether.
    void checksStopBeforeAnyWrite_data()
    {
        QTest::addColumn<int>("missing");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines") << 0 << "没有可保存的商品！";
        QTest::newRow("no supplier") << 1 << "请选择供货商！";
        QTest::newRow("no handler") << 2 << "请选择经办人！";
        QTest::newRow("no warehouse") << 3 << "请选择仓库！";
        QTest::newRow("negative price") << 4 << "单价不能为负数！";
        QTest::newRow("negative refund") << 5 << "实收金额不能为负数！";
        QTest::newRow("9999999 x 99999999") << 6 << "金额超出范围，请检查数量和单价！";
        // Each line is 10000000 x 20000 = 2e11 and the three add up to 6e11, so the total has to
        // be checked as well as the single line.
        QTest::newRow("three lines of 2e11") << 7 << "金额超出范围，请检查数量和单价！";
        // The lines are harmless here; the refund alone lies one ten-thousandth above
        // 500000000000.
        QTest::newRow("refund beyond the range") << 8 << "金额超出范围，请检查数量和单价！";
    }
    void checksStopBeforeAnyWrite()
    {
        QFETCH(int, missing);
        QFETCH(QString, message);
        if (missing == 4)
            addLine("CT261212010001", "10010001", "-3", "1");
        else if (missing == 6)
            addLine("CT261212010001", "10010001", "99999999", "9999999");
        else if (missing == 7)
            for (int i = 0; i < 3; ++i)
                addLine("CT261212010001", "10010001", "10000000", "20000");
        else if (missing != 0)
            addLine("CT261212010001", "10010001", "10", "1");
        Doc d = doc("CT261212010001", missing == 5 ? "-1" : missing == 8 ? "500000000000.0001" : "10");
        // A name of blanks counts as no supplier, even though supplierSn is still filled.
        if (missing == 1)
            d.supplierName = "  ";
        if (missing == 2)
            d.handlerSn.clear();
        if (missing == 3)
            d.warehouseSn.clear();
        // Taken after the draft lines are in place, so the comparison covers only what post does.
        const QStringList before = snapshot();
        const Result r = post(d);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, message);
        QCOMPARE(snapshot(), before);
    }

    // The number is already used when the second form is saved, so post gives it the next one,
    // CT261212010002, and moves its lines there. The caller must therefore use the number in the
    // result, not the one it passed in.
    void numberTakenMeanwhileMovesTheLines()
    {
        addLine("CT261212010001", "10010001", "10", "1");
        QVERIFY(post(doc("CT261212010001", "10")).ok);
        // A second return whose form still shows the number just posted.
        addLine("CT261212010001", "10010001", "10", "2");
        Doc d = doc("CT261212010001", "20");
        // Two lines now stand under the same number, one of them already posted. The id tells post
        // which line belongs to this form; the newest id is the line of quantity 2 just added.
        d.lineIds = {val("select max(id) from jxc_thsp").toLongLong()};
        const Result r = post(d);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.number, QString("CT261212010002"));
        QCOMPARE(val("select sum(th_sl) from jxc_thsp where gl_djh='CT261212010002'"), QString("2"));
        QCOMPARE(val("select sum(th_sl) from jxc_thsp where gl_djh='CT261212010001'"), QString("1"));
        QCOMPARE(val("select th_yfje from jxc_thd where gl_djh='CT261212010002'"), QString("-20"));
    }

    // Copying fills the draft and returns the header values, and posting with wholeReturnOf set is
    // what marks the receipt. The refusal is checked at both steps, since another return may be
    // posted between the copy and the save.
    void wholeReturnMarksTheReceiptOnce()
    {
        addReceipt("CJ261201010001", {{"10010001", "10", "3"}, {"10010002", "4", "1"}}, "30");
        CopyResult c = copyWholeReceipt("CJ261201010001", "CT261212010001", "admin");
        QVERIFY2(c.ok, qPrintable(c.error));
        QCOMPARE(c.source.payable, purchasereturnM("34"));
        // The proposed refund is what was paid, 30, not the payable of 34.
        QCOMPARE(c.source.refund, purchasereturnM("30"));
        QCOMPARE(c.source.supplierName, QString("华东配件"));
        QCOMPARE(c.source.handlerName, QString("张三"));
        QCOMPARE(c.source.remark, QString("原备注"));
        QCOMPARE(payableOf("CT261212010001"), purchasereturnM("34"));

        Doc d = doc("CT261212010001", "30");
        d.wholeReturnOf = "CJ261201010001";
        QVERIFY(post(d).ok);
        QVERIFY(isReturnedWhole("CJ261201010001"));
        // The 4 that were never paid come off the debt: -500 + (34 - 30) = -496.
        QCOMPARE(val("select ghs_lwje from jxc_ghsxx where ghs_sn='100002'"), QString("-496"));

        // A second whole return is refused when it is copied ...
        c = copyWholeReceipt("CJ261201010001", "CT261212010002", "admin");
        QVERIFY(!c.ok);
        QCOMPARE(c.error, AlreadyReturnedMessage);
        // The refused copy must not leave lines behind under the new number.
        QVERIFY(!hasDraftLines("CT261212010002"));
        // ... and when a return tied to it is saved after the first one.
        addLine("CT261212010002", "10010001", "10", "1");
        d = doc("CT261212010002", "10");
        d.wholeReturnOf = "CJ261201010001";
        const QStringList before = snapshot();
        const Result r = post(d);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, AlreadyReturnedMessage);
        QCOMPARE(snapshot(), before);
    }

    // A whole receipt is copied only into an empty return, so lines of two origins never mix. The
    // count of 1 is the line that was there before.
    void wholeReturnRefusedIntoAReturnWithLines()
    {
        addReceipt("CJ261201010001", {{"10010001", "10", "3"}}, "30");
        addLine("CT261212010001", "10010002", "4", "1");
        const CopyResult c = copyWholeReceipt("CJ261201010001", "CT261212010001", "admin");
        QVERIFY(!c.ok);
        QCOMPARE(c.error, SaveFirstMessage);
        QCOMPARE(val("select count(*) from jxc_thsp"), QString("1"));
    }

    // The copy alone does not mark the receipt. The second copy uses the same number, so it also
    // proves that discarding removed the draft lines; otherwise it would be refused as a return
    // with lines.
    void discardedWholeReturnLeavesTheReceiptOpen()
    {
        addReceipt("CJ261201010001", {{"10010001", "10", "3"}}, "30");
        QVERIFY(copyWholeReceipt("CJ261201010001", "CT261212010001", "admin").ok);
        QVERIFY(discardDraft("CT261212010001").ok);
        QVERIFY(!isReturnedWhole("CJ261201010001"));
        QVERIFY(copyWholeReceipt("CJ261201010001", "CT261212010001", "admin").ok);
    }

    void oneLineReturnTakesTheLineAndLeavesTheReceiptOpen()
    {
        addReceipt("CJ261201010001", {{"10010001", "10", "3"}, {"10010002", "4", "5"}}, "50");
        // addReceipt inserts lines in list order, so the highest id is the line of 4 x 5 = 20.
        const qint64 second = val("select max(id) from jxc_jhsp").toLongLong();
        const CopyResult c = copyReceiptLine(second, "CT261212010001", "admin");
        QVERIFY2(c.ok, qPrintable(c.error));
        QCOMPARE(c.source.payable, purchasereturnM("20"));
        QCOMPARE(c.source.refund, purchasereturnM("20"));
        QCOMPARE(c.source.receiptNo, QString("CJ261201010001"));
        QVERIFY(post(doc("CT261212010001", "20")).ok);
        // wholeReturnOf was left unset, so the receipt stays unmarked and can still be copied
        // whole afterwards.
        QVERIFY(!isReturnedWhole("CJ261201010001"));
        QCOMPARE(val("select th_yfje from jxc_thd"), QString("-20"));
        QVERIFY(copyWholeReceipt("CJ261201010001", "CT261212010002", "admin").ok);
    }

    // Any failing statement leaves the account set exactly as it was.
    void failureAnywhereLeavesNothing_data()
    {
        QTest::addColumn<QString>("table");
        for (const char *t : {"jxc_user", "jxc_thd", "jxc_yhzh", "jxc_xjyh", "jxc_ghsxx", "jxc_tempyyfx", "jxc_kcjs",
                              "jxc_kcsp", "jxc_goods", "jxc_goodslist", "jxc_tempspbd", "jxc_jhd", "jxc_log"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    // The data fits each listed table: the first goods updates its stock row, the second inserts
    // one, and wholeReturnOf makes posting reach the receipt header.
    void failureAnywhereLeavesNothing()
    {
        QFETCH(QString, table);
        addReceipt("CJ261201010001", {{"10010001", "10", "1"}}, "10");
        addLine("CT261212010001", "10010001", "10", "1");
        addLine("CT261212010001", "10010002", "4", "1");
        // Both kinds of statement are made to fail, as a table may be written by either. They are
        // set up after the receipt and lines, because addReceipt itself inserts into jxc_jhd, one
        // of the tables under test.
        FailingStatement failInsert(dm(), table, "insert", "注入的故障");
        FailingStatement failUpdate(dm(), table, "update", "注入的故障");
        Doc d = doc("CT261212010001", "14");
        d.wholeReturnOf = "CJ261201010001";
        const QStringList before = snapshot();
        const Result r = post(d);
        QVERIFY(!r.ok);
        // The injected text must appear in the error; without this check, a refusal by an ordinary
        // check before any write would pass the test too.
        QVERIFY2(r.error.contains("注入的故障"), qPrintable(r.error));
        QCOMPARE(snapshot(), before);
    }

    void pickAndStageUnderEachZeroStockSetting_data()
    {
        QTest::addColumn<QString>("allowZero");
        QTest::addColumn<QString>("costMethod");
        QTest::newRow("zero stock refused") << "False" << "0";
        QTest::newRow("zero stock allowed") << "True" << "0";
        QTest::newRow("allowed but costing 1") << "True" << "1";
        // With empty texts allowZeroStock keeps its default and the cost method becomes 0, so this
        // row fixes the default itself: zero stock is refused.
        QTest::newRow("no parameter row") << "" << "";
    }
    void pickAndStageUnderEachZeroStockSetting()
    {
        QFETCH(QString, allowZero);
        QFETCH(QString, costMethod);
        // Both conditions are needed: the setting must allow zero stock and the cost method must
        // not be 1.
        const bool zeroOffered = allowZero == "True" && costMethod != "1";
        SystemParameters params;
        if (!allowZero.isEmpty())
            params.allowZeroStock = allowZero == "True";
        params.costMethod = costMethod.toInt();
        QCOMPARE(pickRefusal(purchasereturnM("0"), params).isEmpty(), zeroOffered);
        QCOMPARE(pickRefusal(purchasereturnM("0.5"), params).isEmpty(), zeroOffered); // halves to even: 0
        QCOMPARE(pickRefusal(purchasereturnM("0.4"), params).isEmpty(), zeroOffered);
        // 0.6 rounds to 1, so the goods may be picked under every setting.
        QVERIFY(pickRefusal(purchasereturnM("0.6"), params).isEmpty());
        if (!zeroOffered)
            QCOMPARE(pickRefusal(purchasereturnM("0"), params), QString("库存为零不能退货！"));

        // The line dialog compares the exact total stock (10) with the quantity.
        QCOMPARE(PurchaseReturn::stageLine("10010001", purchasereturnM("8"), purchasereturnM("10"), "admin").error, QString());
        QCOMPARE(PurchaseReturn::stageLine("10010001", purchasereturnM("8"), purchasereturnM("11"), "admin").error, QString("库存数量小于退货数量，不能退货！"));
        // The zero stock setting has no say at this step: with a total stock of 0, even 0.0001 is
        // refused in all four rows.
        QCOMPARE(PurchaseReturn::stageLine("10010002", purchasereturnM("8"), purchasereturnM("0.0001"), "admin").error, QString("库存数量小于退货数量，不能退货！"));
        // Only the first of the three calls stored a row, 8 x 10 = 80; the refused ones left
        // nothing.
        QCOMPARE(val("select count(*) from jxc_tempspxf"), QString("1"));
        QCOMPARE(val("select ts_zje from jxc_tempspxf"), QString("80"));
    }

    // Staged rows belong to an operator. Taking them turns the operator's own rows into lines in
    // the order they were staged and removes them, while the row of "other" stays for its owner.
    void stagedRowsOfTheOperatorBecomeLines()
    {
        QVERIFY(PurchaseReturn::stageLine("10010001", purchasereturnM("8"), purchasereturnM("2"), "admin").ok);
        QVERIFY(PurchaseReturn::stageLine("10010001", purchasereturnM("9"), purchasereturnM("1"), "admin").ok);
        QVERIFY(PurchaseReturn::stageLine("10010001", purchasereturnM("7"), purchasereturnM("1"), "other").ok);
        QVERIFY(takeStaged("CT261212010001", "admin").ok);
        // The inner select fixes the order of the joined text. The amounts are 8 x 2 and 9 x 1,
        // and joining them inside the database shows them as 16.0 and 9.0 where a single column
        // read gives no trailing zero.
        QCOMPARE(val("select group_concat(th_zje) from (select * from jxc_thsp order by id)"), QString("16.0,9.0"));
        QCOMPARE(val("select group_concat(a_name) from jxc_tempspxf"), QString("other"));
        QCOMPARE(payableOf("CT261212010001"), purchasereturnM("25"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestPurchaseReturn)
#include "tst_purchasereturn.moc"
#include "core/datamodule.h"
