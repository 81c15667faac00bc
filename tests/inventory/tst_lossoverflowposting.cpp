/*
 * Exercises the posting of stock loss and overflow documents against a real account set and checks
 * the resulting rows with SQL. A test lays opening stock, builds a document, has it confirmed for
 * a ticket and posts it with that ticket. It then reads back the warehouse stock, goods total,
 * month row, expense row, document lines and log. Confirming must come first, because posting
 * without a matching ticket is refused. Other tests cover refused input, reuse of a ticket, a
 * number already taken, and a fault in the middle of posting.
 */
#include "stockworld.h"
#include "core/session.h"
#include "testmain.h"
#include "documents/ui/programcontext.h"

#include "inventory/lossoverflowposting.h"

using namespace stockfixture;
using Inventory::LossOverflow;
using Inventory::LossOverflowKind;
using Inventory::LossOverflowLine;

class TestLossOverflowPosting : public StockFixture {
    Q_OBJECT

    static LossOverflowKind kindOf(const QString &k) { return k == "loss" ? LossOverflowKind::Loss : LossOverflowKind::Overflow; }

    // The amount is derived here from price and quantity, so the expected expense follows from the
    // line: 3 at 40 gives 120, and a quantity of -2 at 8 gives -16. Quantity and price come in as
    // text, so fractions such as 1.25 are parsed by Money and do not pass through a double.
    LossOverflowLine line(const QString &goods, const char *qty, const char *price, const QString &note = QString())
    {
        LossOverflowLine l;
        l.goodsSn = goods;
        l.quantity = Money::fromString(QString::fromLatin1(qty));
        l.price = Money::fromString(QString::fromLatin1(price));
        l.amount = l.price * l.quantity;
        l.note = note;
        return l;
    }

    // Builds a document that passes confirmation as it stands, so a test changes only the field it
    // is about. The kind selects both the table the next number is taken from and the number's
    // prefix; the two must agree with the table that posting writes to.
    LossOverflow document(LossOverflowKind kind, const QList<LossOverflowLine> &lines)
    {
        LossOverflow d;
        d.kind = kind;
        const bool loss = kind == LossOverflowKind::Loss;
        // The number is worked out for Day. A test that moves the document to another date has to
        // derive the number again, as earlierMonthRowsMadeFirst does.
        d.number = nextDocumentNoForDate(loss ? "jxc_bsd" : "jxc_byd", "gl_djh", loss ? "BS" : "BY", Day);
        d.warehouseSn = Main;
        d.handlerSn = QStringLiteral("100002");
        d.date = Day;
        // The blanks around the note are deliberate: headerLinesAndLog expects the stored note
        // without them.
        d.note = QStringLiteral(" 盘点发现 ");
        d.lines = lines;
        d.operatorName = session().operatorName;
        return d;
    }

    // Confirms and posts, as the window does after "确定(F5)" and Yes.
    Inventory::PostingResult confirmAndPost(const LossOverflow &d)
    {
        // Confirmation yields the ticket that posting asks for. If it refuses, its error is passed
        // on in a posting result with an empty number, so callers read res.error whichever step
        // failed.
        const auto c = Inventory::confirmLossOverflow(d, programPostingContext());
        if (!c.ok)
            return {false, c.error, QString()};
        return Inventory::postLossOverflow(d, c.ticket, programPostingContext());
    }

private slots:
    // Qt Test runs init and cleanup around each test function and around each data row. The
    // queries below that count or read a table without a filter depend on this, since they expect
    // only the rows of their own posting.
    void init() { openStock(); }
    void cleanup() { close(); }

    // Warehouse row before (absent when its quantity is empty), goods total,
    // one line; the row, total, month row and expense row after.
    void stockAndExpense_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("whSl");
        QTest::addColumn<QString>("whCbj");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("expRow");   // kc_sl/kc_cbj/kc_xssl
        QTest::addColumn<QString>("expKc");    // g_kc
        QTest::addColumn<QString>("expMonth"); // js_sl/js_zje
        // %1 stands for the document number, which is known only once the document is built; the
        // test fills it in before comparing.
        QTest::addColumn<QString>("expFy");    // fy_rq/fy_lx/fy_je/u_sn/fy_note/a_name/fy_sc, "" for none
        // 2 - 3 leaves -1 at the unchanged warehouse cost 5, so the month value is -1 * 5 = -5.
        // The expense uses the line price instead: 3 * 40 = 120, booked as -120.
        QTest::newRow("loss beyond the stock goes negative")
            << "loss" << "2" << "5" << "3" << "40" << "-1/5/0" << "-1" << "-1/-5"
            << "2024-03-15/商品报损支出/-120/100002/报损单%1成本差额/admin/费用";
        // With no warehouse row there is no cost to keep, so the line price 8 becomes the cost: 0
        // - 3 = -3, and the month value is -3 * 8 = -24.
        QTest::newRow("loss without a row inserts one at the line price")
            << "loss" << "" << "" << "3" << "8" << "-3/8/0" << "-3" << "-3/-24"
            << "2024-03-15/商品报损支出/-24/100002/报损单%1成本差额/admin/费用";
        // The amount is 1.25 * 0 = 0, so no expense row is expected, yet the stock still moves: 10
        // - 1.25 = 8.75, worth 8.75 * 5 = 43.75.
        QTest::newRow("loss priced 0 books nothing")
            << "loss" << "10" << "5" << "1.25" << "0" << "8.75/5/0" << "8.75" << "8.75/43.75" << "";
        // The line price 40 does not enter the cost: 2 + 3 = 5 pieces stay at 5, worth 25. It
        // shows only in the income of 3 * 40 = 120.
        QTest::newRow("overflow keeps the warehouse cost")
            << "overflow" << "2" << "5" << "3" << "40" << "5/5/0" << "5" << "5/25"
            << "2024-03-15/商品报溢收入/120/100002/报溢单%1成本差额/admin/收入";
        QTest::newRow("overflow without a row takes the line price")
            << "overflow" << "" << "" << "0.5" << "8" << "0.5/8/0" << "0.5" << "0.5/4"
            << "2024-03-15/商品报溢收入/4/100002/报溢单%1成本差额/admin/收入";
        // A negative quantity corrects the other way: a loss of -2 puts 2 back.
        QTest::newRow("loss of a negative quantity")
            << "loss" << "10" << "5" << "-2" << "8" << "12/5/0" << "12" << "12/60"
            << "2024-03-15/商品报损支出/16/100002/报损单%1成本差额/admin/费用";
        // The mirror case: 10 - 2 = 8 pieces at 5 are worth 40, and the income is -2 * 8 = -16.
        // The type stays income; only the sign turns.
        QTest::newRow("overflow of a negative quantity")
            << "overflow" << "10" << "5" << "-2" << "8" << "8/5/0" << "8" << "8/40"
            << "2024-03-15/商品报溢收入/-16/100002/报溢单%1成本差额/admin/收入";
    }
    void stockAndExpense()
    {
        QFETCH(QString, kind);
        QFETCH(QString, whSl);
        QFETCH(QString, whCbj);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, expFy);
        // Nothing is laid for an empty quantity, so posting has to insert the warehouse row.
        // Laying a quantity of 0 would test a different case, as a row with its own cost would
        // then exist.
        if (!whSl.isEmpty())
            lay(Main, "10000001", whSl, whCbj);
        // The byte arrays made by toLatin1 live until the end of this statement, which is long
        // enough because line() turns the text into Money before it returns.
        const auto d = document(kindOf(kind), {line("10000001", qty.toLatin1(), price.toLatin1())});
        const auto res = confirmAndPost(d);
        QVERIFY2(res.ok, qPrintable(res.error));
        // The number was free, so posting must keep it. takenNumberMovesToTheNextFree covers the
        // other case.
        QCOMPARE(res.number, d.number);

        // QTEST compares with the named column of the current data row, which is why expRow, expKc
        // and expMonth are not fetched above.
        QTEST(row("select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where ck_sn=? and g_sn='10000001'", {Main}), "expRow");
        QTEST(scalar("select g_kc from jxc_goods where g_sn='10000001'"), "expKc");
        QTEST(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-03' and ck_sn=?", {Main}), "expMonth");
        // The query has no filter, so an empty expected text also proves that the posting left no
        // expense row at all.
        QCOMPARE(row("select fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc from jxc_yyfy"),
                 expFy.isEmpty() ? QString() : expFy.arg(d.number));
        // Neither kind writes movements or the daily figures.
        QCOMPARE(scalar("select count(*) from jxc_goodslist"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_tempspbd"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_tempyyfx"), QString("0"));
    }

    void headerLinesAndLog_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("loss") << "loss";
        QTest::newRow("overflow") << "overflow";
    }
    void headerLinesAndLog()
    {
        QFETCH(QString, kind);
        const bool loss = kind == "loss";
        lay(Main, "10000001", "10", "5");
        lay(Main, "10000002", "4", "50");
        // The two amounts are 1 * 8 = 8 and 2 * 50 = 100, which give the 108 expected below in the
        // lines and, with the sign of the kind, in the expense row. Only the first line has a
        // note.
        const auto d = document(kindOf(kind), {line("10000001", "1", "8", "破损"), line("10000002", "2", "50")});
        // A stale draft under the number is replaced by the lines handed in.
        dm().execSql(QString("insert into %1 (gl_djh,g_sn,%2,a_name) values (?,'10000003',9,'admin')")
                         .arg(loss ? "jxc_bssp" : "jxc_bysp", loss ? "bs_sl" : "by_sl"),
                     {d.number});
        QVERIFY2(confirmAndPost(d).ok, "posting failed");
        const QString p = loss ? "bs" : "by";
        QCOMPARE(row(QString("select ck_sn,%1,%2,u_sn,a_name from %3 where gl_djh=?")
                         .arg(loss ? "bs_bsrq" : "by_byrq", p + "_note", loss ? "jxc_bsd" : "jxc_byd"),
                     {d.number}),
                 QString("100001/2024-03-15/盘点发现/100002/admin"));
        // Had the draft line of 10000003 with quantity 9 survived, this would read 3 lines and a
        // quantity of 12 instead of 2 and 3.
        QCOMPARE(row(QString("select count(*),sum(%1_sl),sum(%1_zje),max(%1_note) from %2 where gl_djh=?")
                         .arg(p, loss ? "jxc_bssp" : "jxc_bysp"),
                     {d.number}),
                 QString("2/3/108/破损"));
        // One expense row carries the sum of both lines: negative for a loss, positive for an
        // overflow.
        QCOMPARE(scalar("select fy_je from jxc_yyfy"), QString(loss ? "-108" : "108"));
        QCOMPARE(scalar("select log_note from jxc_log order by id desc limit 1"),
                 QString(loss ? "增加商品报损单" : "增加商品报溢单") + d.number + "，共2种商品");
    }

    void confirmationShowsTotalStock()
    {
        // Total stock 10, of which the chosen warehouse holds only 2.
        lay(Main, "10000001", "2", "5");
        lay(Second, "10000001", "8", "5");
        dm().execSql("insert into jxc_cfsptmp (g_sn,g_name) values ('x','left from a split')");
        // The second goods has no stock laid, so its preview has to start from 0.
        const auto d = document(LossOverflowKind::Loss, {line("10000001", "3", "8"), line("10000002", "1", "50")});
        const auto c = Inventory::confirmLossOverflow(d, programPostingContext());
        QVERIFY2(c.ok, qPrintable(c.error));
        QCOMPARE(c.warehouseName, QString("主仓库"));
        // 3 * 8 + 1 * 50 = 74.
        QCOMPARE(c.total.toString(), QString("74"));
        QCOMPARE(c.rows.size(), 2);
        // Two rows, one for each line, show that confirming first clears what another use left in
        // the shared scratch table.
        QCOMPARE(dump("jxc_cfsptmp").size(), 2);
        // The stock shown is the total of both warehouses, 2 + 8 = 10, and the stock after it is
        // 10 - 3 = 7. Counting the chosen warehouse alone would give 2 and -1.
        QCOMPARE(row("select g_sn,g_name,tmp_cksl,tmp_ckje,tmp_currkc,tmp_kc from jxc_cfsptmp order by id"),
                 QString("10000001/机油滤芯/3/8/10/7"));
        // Reading in descending order brings up the second line: 0 in stock, 0 - 1 = -1 after
        // posting.
        QCOMPARE(row("select tmp_currkc,tmp_kc from jxc_cfsptmp order by id desc"), QString("0/-1"));
        // Confirming writes nothing but the scratch rows.
        QCOMPARE(scalar("select count(*) from jxc_bsd"), QString("0"));
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='10000001'"), QString("10"));
    }

    void confirmationServesOnePosting()
    {
        lay(Main, "10000001", "10", "5");
        const auto d = document(LossOverflowKind::Loss, {line("10000001", "1", "8")});
        // No confirmation: nothing posts.
        auto res = Inventory::postLossOverflow(d, 0, programPostingContext());
        QVERIFY(!res.ok);
        QCOMPARE(res.error, QString("请先确认报损信息！"));

        const auto c = Inventory::confirmLossOverflow(d, programPostingContext());
        QVERIFY(c.ok);
        // A confirmation of another document does not serve this one.
        auto other = d;
        // Only the number differs, so the ticket must be tied to the document it was issued for
        // and not just be a known value.
        other.number = "BS240315019999";
        QCOMPARE(Inventory::postLossOverflow(other, c.ticket, programPostingContext()).error, QString("请先确认报损信息！"));

        // The refused attempt above used the same ticket, so this also proves that a mismatch does
        // not spend it.
        QVERIFY(Inventory::postLossOverflow(d, c.ticket, programPostingContext()).ok);
        // A spent ticket gets its own message, distinct from the one for a missing confirmation,
        // so a repeated save can be told from a skipped step.
        res = Inventory::postLossOverflow(d, c.ticket, programPostingContext());
        QVERIFY(!res.ok);
        QCOMPARE(res.error, QString("该报损单已经保存，不能重复保存！"));
        QCOMPARE(scalar("select count(*) from jxc_bsd"), QString("1"));
        // 10 - 1 = 9. A second posting would have left 8, along with a second document and a
        // second expense row.
        QCOMPARE(scalar("select kc_sl from jxc_kcsp where ck_sn=?", {Main}), QString("9"));
        QCOMPARE(scalar("select count(*) from jxc_yyfy"), QString("1"));
    }

    void takenNumberMovesToTheNextFree()
    {
        lay(Main, "10000001", "10", "5");
        const auto first = document(LossOverflowKind::Overflow, {line("10000001", "1", "8")});
        QVERIFY(confirmAndPost(first).ok);
        // The copy keeps the number that is now taken. It is confirmed afresh, so this is a new
        // document that collides with a stored one, not a repeated save.
        auto second = first;
        second.lines = {line("10000001", "2", "8")};
        const auto res = confirmAndPost(second);
        QVERIFY2(res.ok, qPrintable(res.error));
        QVERIFY(res.number != first.number);
        // Posting replaces the lines found under its number, as the draft in headerLinesAndLog
        // shows. The first document's line must survive, so the new number has to be settled
        // before old lines are deleted.
        QCOMPARE(row("select count(*),sum(by_sl) from jxc_bysp where gl_djh=?", {first.number}), QString("1/1"));
        QCOMPARE(row("select count(*),sum(by_sl) from jxc_bysp where gl_djh=?", {res.number}), QString("1/2"));
        // Texts built from the number must use the one finally assigned, not the one the caller
        // handed in.
        QCOMPARE(scalar("select fy_note from jxc_yyfy order by id desc limit 1"), "报溢单" + res.number + "成本差额");
    }

    // Dated in a month without rows: they are made from the stock before
    // the document, once, and then moved.
    void earlierMonthRowsMadeFirst()
    {
        lay(Main, "10000001", "10", "5");
        auto d = document(LossOverflowKind::Loss, {line("10000001", "3", "8")});
        d.date = QDate(2024, 2, 10);
        // document() derived its number for Day, so it is derived again for the February date.
        d.number = nextDocumentNoForDate("jxc_bsd", "gl_djh", "BS", d.date);
        const auto res = confirmAndPost(d);
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(scalar("select count(*) from jxc_kcjs where js_rq='2024-02' and ck_sn=?", {Main}), QString("1"));
        // The row starts from the stock before the document, 10, and is then moved once: 10 - 3 =
        // 7, worth 7 * 5 = 35. Made from the stock already reduced and then moved, it would show
        // 4.
        QCOMPARE(row("select js_sl,js_zje from jxc_kcjs where js_rq='2024-02' and ck_sn=?", {Main}), QString("7/35"));
        // Only the month of the document's date gets rows; the month of Day stays without any.
        QCOMPARE(scalar("select count(*) from jxc_kcjs where js_rq='2024-03'"), QString("0"));
    }

    void refused_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines") << 0 << "请选择商品！";
        QTest::newRow("no handler") << 1 << "请选择经办人！";
        QTest::newRow("no warehouse") << 2 << "请选择仓库！";
        // An unknown warehouse number gives the same message as an empty one, so confirmation must
        // look the number up and not merely test for text.
        QTest::newRow("unknown warehouse") << 3 << "请选择仓库！";
        QTest::newRow("quantity 0") << 4 << "数量不能为0，重新输入！";
        QTest::newRow("handler is the new-handler item") << 5 << "请选择经办人！";
    }
    void refused()
    {
        QFETCH(int, which);
        lay(Main, "10000001", "10", "5");
        auto d = document(LossOverflowKind::Loss, {line("10000001", "1", "8")});
        // Each case spoils exactly one field of a document that is otherwise valid, so the message
        // can come only from that field.
        switch (which) {
        case 0: d.lines.clear(); break;
        case 1: d.handlerSn.clear(); break;
        case 2: d.warehouseSn.clear(); break;
        case 3: d.warehouseSn = "999999"; break;
        case 4: d.lines[0].quantity = Money(); break;
        case 5: d.handlerSn = "-1"; break;
        }
        const auto c = Inventory::confirmLossOverflow(d, programPostingContext());
        QVERIFY(!c.ok);
        QTEST(c.error, "message");
        QCOMPARE(scalar("select count(*) from jxc_bsd"), QString("0"));
        // A refusal must come before the scratch rows are written, or a rejected document would
        // leave its preview behind.
        QCOMPARE(scalar("select count(*) from jxc_cfsptmp"), QString("0"));
    }

    void discountGoodsMovesNoStock()
    {
        lay(Main, "10000001", "10", "5");
        const auto res = confirmAndPost(document(LossOverflowKind::Overflow,
                                                 {line("10000001", "1", "8"), line("00000000", "1", "5")}));
        QVERIFY2(res.ok, qPrintable(res.error));
        QCOMPARE(scalar("select count(*) from jxc_kcsp where g_sn='00000000'"), QString("0"));
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='00000000'"), QString("0"));
        // The lines come to 8 + 5 = 13, but only the 8 of the ordinary goods is booked. The line
        // of 00000000 therefore counts neither in stock nor in the expense.
        QCOMPARE(scalar("select fy_je from jxc_yyfy"), QString("8"));
    }

    // A loss beyond the warehouse's stock under each zero-stock setting; an
    // overflow is never limited.
    void stockLimit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("allowZero");
        QTest::addColumn<QString>("costMethod");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("after"); // the warehouse's stock after posting
        // The warehouse holds 2 and the loss is 2.5, so the stock ends at -0.5 in each loss row;
        // the settings change only whether the question is asked.
        QTest::newRow("loss, allowed") << "loss" << "1" << "0" << false << "-0.5";
        QTest::newRow("loss, forbidden 0") << "loss" << "0" << "0" << true << "-0.5";
        QTest::newRow("loss, forbidden False") << "loss" << "False" << "0" << true << "-0.5";
        // Even with the setting on True, costing option 1 brings the question back.
        QTest::newRow("loss, costing option 1") << "loss" << "True" << "1" << true << "-0.5";
        QTest::newRow("overflow, forbidden 0") << "overflow" << "0" << "0" << false << "4.5";
    }
    // A loss found is booked even below zero: where stock may not go below
    // zero the confirmation carries the question the window asks first.
    void stockLimit()
    {
        QFETCH(QString, kind);
        QFETCH(QString, allowZero);
        QFETCH(QString, costMethod);
        QFETCH(bool, asked);
        // The settings have to be in place before confirming, since the question is part of the
        // confirmation's result.
        allowNegativeStock(allowZero, costMethod);
        lay(Main, "10000001", "2", "5");
        lay(Second, "10000001", "8", "5"); // the total would cover it; the warehouse does not
        const auto d = document(kindOf(kind), {line("10000001", "2.5", "8")});
        const auto c = Inventory::confirmLossOverflow(d, programPostingContext());
        QVERIFY2(c.ok, qPrintable(c.error));
        // The confirmation is ok in both cases. A shortfall is a question for the caller and not
        // an error, and an empty text means there is nothing to ask.
        QCOMPARE(c.shortfall,
                 asked ? QString("商品“机油滤芯”的库存数量为2，小于报损数量2.5，保存后库存将小于零，是否继续？") : QString());
        // Posting takes no answer to the question: the ticket alone is enough, so asking it is up
        // to the caller.
        const auto res = Inventory::postLossOverflow(d, c.ticket, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        QTEST(scalar("select kc_sl from jxc_kcsp where ck_sn=?", {Main}), "after");
    }

    // Lists the writes of a posting as pairs of table and event, so that each can be made to fail
    // in turn. There are three for the kind's own tables and seven common ones, giving 10 rows for
    // each kind. A new write in the posting needs a pair here and its table in the list checked
    // below.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        const QList<QPair<const char *, const char *>> common = {
            {"jxc_kcjs", "insert"}, {"jxc_kcjs", "update"}, {"jxc_kcsp", "update"}, {"jxc_kcsp", "insert"},
            {"jxc_goods", "update"}, {"jxc_yyfy", "insert"}, {"jxc_log", "insert"}};
        for (const char *kind : {"loss", "overflow"}) {
            // The QByteArray makes this a comparison of text; two plain char pointers would be
            // compared by address.
            const bool loss = QByteArray(kind) == "loss";
            QList<QPair<const char *, const char *>> writes = {
                {loss ? "jxc_bssp" : "jxc_bysp", "delete"}, {loss ? "jxc_bssp" : "jxc_bysp", "insert"},
                {loss ? "jxc_bsd" : "jxc_byd", "insert"}};
            writes += common;
            for (const auto &w : writes)
                QTest::newRow(qPrintable(QString("%1 %2 %3").arg(kind, w.first, w.second)))
                    << QString(kind) << QString(w.first) << QString(w.second);
        }
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QString, event);
        const bool loss = kind == "loss";
        // One goods the warehouse holds (update), one it does not (insert);
        // a draft under the number (delete); the month rows are new.
        lay(Main, "10000001", "10", "5");
        // The document is shaped so that each listed write really happens; a fault set on a
        // statement that never runs would prove nothing.
        const auto d = document(kindOf(kind), {line("10000001", "2", "8"), line("10000002", "1", "50")});
        dm().execSql(QString("insert into %1 (gl_djh,g_sn,a_name) values (?,'10000001','admin')").arg(loss ? "jxc_bssp" : "jxc_bysp"),
                     {d.number});
        // Confirmed before the fault is set, so that the fault can strike only the posting.
        const auto c = Inventory::confirmLossOverflow(d, programPostingContext());
        QVERIFY(c.ok);
        // The posting is handed over as a lambda because it must run while the fault is in force.
        // It uses the same ticket as the retry below.
        expectFailureLeavesNothing(table, event,
                                   {loss ? "jxc_bssp" : "jxc_bysp", loss ? "jxc_bsd" : "jxc_byd", "jxc_kcjs", "jxc_kcsp",
                                    "jxc_goods", "jxc_yyfy", "jxc_log"},
                                   [&] { return Inventory::postLossOverflow(d, c.ticket, programPostingContext()); });
        // The confirmation still serves once the fault is gone.
        const auto res = Inventory::postLossOverflow(d, c.ticket, programPostingContext());
        // A ticket is spent only by a posting that succeeds; after a failure the user can save
        // again without confirming anew.
        QVERIFY2(res.ok, qPrintable(res.error));
    }
};

QILAN_TEST_GUILESS_MAIN(TestLossOverflowPosting)
#include "tst_lossoverflowposting.moc"
#include "core/datamodule.h"
