#include "businessfixture.h"
#include "testmain.h"
#include "testsupport.h"
#include "typing.h"

#include "core/fastquery.h"
#include "core/keysearch.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "accounts/ui/documentview.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "statistics/documentquery.h"
#include "masterdata/ui/directiontotals.h"
#include "statistics/ui/djcx.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

// The purchase return below is spelled out: purchasing has a namespace of that
// name, which a file compiled in the same batch may bring in.
using namespace BusinessFixture;

class tst_Djcx : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

    static QueryModel *list()
    {
        QueryModel *m = dm().openQuery(QStringLiteral("Q_Djcx1"), DocumentQuery::listSql());
        m->waitComplete();
        return m;
    }
    static int rowOf(QueryModel *m, const QString &number)
    {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->value(r, QStringLiteral("djh")).toString() == number)
                return r;
        return -1;
    }
    static QString money(QueryModel *m, int row, const char *field)
    {
        return Money::fromVariant(m->value(row, QString::fromLatin1(field))).toFixed(2);
    }
    static QStringList shown(QilanGrid *g)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, QStringLiteral("djh")).toString();
        return out;
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        QCOMPARE(seedSalesBusiness(), QString());
        QCOMPARE(seedNineDocuments(), QString());
    }
    void cleanup()
    {
        dm().closeAllQueries();
        m_set.reset();
    }

    void listOfTheNineKinds()
    {
        // A second voucher that took money back, and a sale whose member is
        // gone: both still listed.
        dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gl_djh,gf_je,u_sn,a_name,ghs_sn) values "
                     "('GF240503010002','2024-05-03','期初应付',-300,'','',-300,?,'admin',?)",
                     {Salesman, Supplier});
        dm().execSql("delete from jxc_hyxx where hy_sn=?", {WholesaleMember});
        QueryModel *m = list();
        QCOMPARE(m->rowCount(), 10);
        const QStringList order = {Receipt, BusinessFixture::PurchaseReturn, SupplierVoucher, "GF240503010002", Sale,
                                   CustomerReturn, CustomerVoucher, Transfer, Loss, Overflow};
        for (int r = 0; r < order.size(); ++r)
            QCOMPARE(m->value(r, QStringLiteral("djh")).toString(), order.at(r));

        struct Row { QString number, kind, party, warehouse, original, due, paid; };
        const QString main = scalar("select ck_name from jxc_ckxx where ck_sn='100001'");
        const QList<Row> rows = {
            {Receipt, "采购进货单", "东风配件", main, "YS-001", "160.00", "100.00"},
            {BusinessFixture::PurchaseReturn, "采购退货单", "东风配件", main, "", "-300.00", "-300.00"},
            {SupplierVoucher, "现金", "东风配件", "------", "------", "0.00", "80000.00"},
            {"GF240503010002", "期初应付", "东风配件", "------", "------", "300.00", "0.00"},
            {Sale, "商品销售单", "", main, "ORIG-9", "118.00", "118.00"},
            {CustomerReturn, "顾客退货单", "", main, "", "-120.00", "-120.00"},
            {CustomerVoucher, "银行转账", "顺达汽修", "------", "------", "0.00", "1234.50"},
            {Transfer, "库存调拨单", "---------", main, "------", "0.00", "0.00"},
            {Loss, "商品报损单", "---------", main, "------", "0.00", "0.00"},
        };
        for (const Row &e : rows) {
            const int r = rowOf(m, e.number);
            QVERIFY2(r >= 0, qPrintable(e.number));
            QCOMPARE(m->value(r, QStringLiteral("zflx")).toString(), e.kind);
            QCOMPARE(m->value(r, QStringLiteral("ghskh")).toString(), e.party);
            QCOMPARE(m->value(r, QStringLiteral("ck_name")).toString(), e.warehouse);
            QCOMPARE(m->value(r, QStringLiteral("djh2")).toString(), e.original);
            QCOMPARE(money(m, r, "yfje"), e.due);
            QCOMPARE(money(m, r, "sfje"), e.paid);
            QCOMPARE(m->value(r, QStringLiteral("u_name")).toString(), QStringLiteral("李销售"));
        }
        // An employee row gone: the document stays, its handler empty.
        dm().execSql("delete from jxc_user where u_sn=?", {Salesman});
        m = list();
        QCOMPARE(m->rowCount(), 10);
        QCOMPARE(m->value(rowOf(m, Transfer), QStringLiteral("u_name")).toString(), QString());
    }

    // The window's first screen is the start of the whole list, however
    // many rows it takes and wherever it stops among the kinds.
    void firstRowsStartTheWholeList()
    {
        dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gl_djh,gf_je,u_sn,a_name,ghs_sn) values "
                     "('GF240503010002','2024-05-03','期初应付',-300,'','',-300,?,'admin',?)",
                     {Salesman, Supplier});
        const QueryResult whole = FastQuery::read(dm().db(), DocumentQuery::listSql());
        QCOMPARE(whole.rowCount(), 10);
        for (int rows : {1, 3, 4, 9, 10, 200}) {
            const QueryResult first = FastQuery::read(dm().db(), DocumentQuery::firstRowsSql(rows));
            QCOMPARE(first.rowCount(), qMin(rows, 10));
            QCOMPARE(first.fields, whole.fields);
            for (int r = 0; r < first.rowCount(); ++r)
                for (int c = 0; c < whole.columnCount(); ++c)
                    QCOMPARE(first.value(r, c), whole.value(r, c));
        }
    }

    // The whole list reads each kind through its number index, one kind
    // after the other: the same rows in the same order as every document
    // sorted by kind and number, whatever order they were written in, with
    // the member names looked up as before.
    // A number typed before the list is in is found through the number
    // indexes, and each name through its code index: the search's plan
    // reads no table (nor a copy of one) through for the documents found.
    void typedNumberSearchReadsThroughIndexes()
    {
        const KeySearch::Statement s = KeySearch::startingWith(DocumentQuery::listSql(), {}, QStringLiteral("xs2406"),
                                                               {QStringLiteral("djh")}, FirstScreenRows);
        const QueryResult plan = FastQuery::read(dm().db(), QStringLiteral("explain query plan ") + s.sql, s.params);
        const int detail = plan.indexOf(QStringLiteral("detail"));
        QVERIFY(plan.rowCount() > 9);
        for (int r = 0; r < plan.rowCount(); ++r) {
            const QString step = plan.value(r, detail).toString();
            QVERIFY2(!step.startsWith(QLatin1String("SCAN ")) || step.startsWith(QLatin1String("SCAN (subquery")),
                     qPrintable(step));
            QVERIFY2(!step.startsWith(QLatin1String("MATERIALIZE")), qPrintable(step));
        }
    }

    void wholeListIsSortedByKindAndNumber()
    {
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name) values "
                     "('XS240601010009','',?,'100001','2024-06-01 10:00:00',5,5,?,'','admin'),"
                     "('xs240101010001','',?,'100001','2024-01-01 10:00:00',7,7,?,'','admin')",
                     {RetailMember, Salesman, WholesaleMember, Salesman});
        dm().execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,u_sn,bs_note,a_name) values "
                     "('BS250101010001','100001','2025-01-01',?,'','admin'),('BS230101010001','100001','2023-01-01',?,'','admin')",
                     {Salesman, Salesman});
        const QueryResult whole = FastQuery::read(dm().db(), DocumentQuery::listSql());
        const QueryResult sorted = FastQuery::read(
            dm().db(), QStringLiteral("select * from (") + DocumentQuery::listSql() + QStringLiteral(") order by dsort,djh"));
        QCOMPARE(whole.rowCount(), 13);
        QCOMPARE(whole.fields, sorted.fields);
        for (int r = 0; r < whole.rowCount(); ++r)
            for (int c = 0; c < whole.columnCount(); ++c)
                QCOMPARE(whole.value(r, c), sorted.value(r, c));
        const auto party = [&](const QString &number) {
            for (int r = 0; r < whole.rowCount(); ++r)
                if (whole.value(r, 0).toString() == number)
                    return whole.value(r, whole.indexOf(QStringLiteral("ghskh"))).toString();
            return QStringLiteral("(missing)");
        };
        QCOMPARE(party(QStringLiteral("XS240601010009")), QStringLiteral("陈零售"));
        QCOMPARE(party(QStringLiteral("xs240101010001")), QStringLiteral("王批发"));
    }

    // The two parts of the list are read on two connections: a change
    // committed after the first part's read began and before the second's
    // (a sale deleted below the cut, one added above it) would give a list
    // of two moments. It is read again, and is the list as it is after.
    void listReadApartIsOneMoment()
    {
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name) values "
                     "('XS230101010001','',?,'100001','2023-01-01 10:00:00',1,1,?,'','admin'),"
                     "('XS230101010002','',?,'100001','2023-01-01 11:00:00',2,2,?,'','admin'),"
                     "('XS230101010003','',?,'100001','2023-01-01 12:00:00',3,3,?,'','admin'),"
                     "('XS230101010004','',?,'100001','2023-01-01 13:00:00',4,4,?,'','admin')",
                     {RetailMember, Salesman, RetailMember, Salesman, RetailMember, Salesman, RetailMember, Salesman});
        const int before = FastQuery::read(dm().db(), DocumentQuery::listSql()).rowCount();
        int changes = 0;
        const QueryResult apart = DocumentQuery::readListApart(m_set->dbPath(), nullptr, [&] {
            ++changes;
            Transaction t;
            dm().execSql("delete from jxc_lsxsd where gl_djh='XS230101010001'");
            dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name) "
                         "values ('XS991231010001','',?,'100001','2099-12-31 10:00:00',9,9,?,'','admin')",
                         {RetailMember, Salesman});
            t.commit();
        });
        QCOMPARE(changes, 1);
        const QueryResult after = FastQuery::read(dm().db(), DocumentQuery::listSql());
        QCOMPARE(after.rowCount(), before);
        QCOMPARE(apart.rowCount(), after.rowCount());
        for (int r = 0; r < after.rowCount(); ++r)
            for (int c = 0; c < after.columnCount(); ++c)
                QCOMPARE(apart.value(r, c), after.value(r, c));
    }

    // The window's worker reads the list without its look-ups and puts the
    // names in from their tables: the same rows, cells and types as the
    // statement, for codes written in another letter case, a member code
    // entered twice (the document listed twice, as the join lists it), a
    // name that is NULL, a party, employee or warehouse that is gone, a
    // document without codes, a sale without a number, and receipt vouchers
    // of a member or a customer.
    void listReadApartMatchesTheStatement()
    {
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_name) values ('hyA1','大小写会员'),(?,'重号会员'),('HYNULL',null)",
                     {RetailMember});
        dm().execSql("insert into jxc_user (u_sn,u_name) values ('ux1','小写员')");
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name) values "
                     "('XS240601010001','','HYa1','100001','2024-06-01 10:00:00',5,5,'UX1','','admin'),"
                     "('XS240601010002','',?,'100001','2024-06-01 11:00:00',6,6,?,'','admin'),"
                     "('XS240601010003','','hynull','999','2024-06-01 12:00:00',7,7,null,null,'admin'),"
                     "('XS240601010004','',null,null,'2024-06-01 13:00:00',null,8,'nobody','','admin'),"
                     "(null,'',null,'100001','2024-06-01 14:00:00',9,9,'nobody','','admin')",
                     {RetailMember, Salesman});
        dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name) values "
                     "('CJ240601010001','399999','100002','2024-06-01',10,0,?,'','admin')",
                     {Salesman});
        dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,kf_note,gl_djh,u_sn,a_name,kh_sn,hy_sn) values "
                     "('KF240601010001','2024-06-01','现金',10,10,'','',?,'admin',?,''),"
                     "('KF240601010002','2024-06-01','现金',20,20,'','',?,'admin',?,'HYA1'),"
                     "('KF240601010003','2024-06-01','现金',30,30,'','',?,'admin','499999',null),"
                     "('KF240601010004','2024-06-01','现金',40,40,'','',?,'admin',?,'hynull')",
                     {Salesman, Customer, Salesman, Customer, Salesman, Salesman, Customer});
        dm().execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,u_sn,db_note,a_name) values "
                     "('DB240601010001','999','100001','2024-06-01',?,'','admin')",
                     {Salesman});
        dm().execSql("delete from jxc_ghsxx where ghs_sn=?", {Supplier});
        const auto same = [](const QueryResult &apart, const QueryResult &joined) {
            QCOMPARE(apart.fields, joined.fields);
            QCOMPARE(apart.rowCount(), joined.rowCount());
            for (int r = 0; r < joined.rowCount(); ++r)
                for (int c = 0; c < joined.columnCount(); ++c) {
                    const QVariant a = apart.value(r, c), j = joined.value(r, c);
                    QVERIFY2(a == j && a.typeId() == j.typeId() && a.isNull() == j.isNull(),
                             qPrintable(QStringLiteral("row %1 %2: %3 / %4")
                                            .arg(r)
                                            .arg(joined.fields.at(c), a.toString(), j.toString())));
                }
        };
        const QueryResult joined = FastQuery::read(dm().db(), DocumentQuery::listSql());
        QCOMPARE(joined.rowCount(), 21);
        same(DocumentQuery::readList(Connections::handleOf(dm().db())), joined);
        // Read in two parts at once, the sales cut at their middle number.
        same(DocumentQuery::readListApart(m_set->dbPath()), joined);
        const auto party = [&](const QString &number) {
            QStringList out;
            for (int r = 0; r < joined.rowCount(); ++r)
                if (joined.value(r, 0).toString() == number)
                    out << joined.value(r, joined.indexOf(QStringLiteral("ghskh"))).toString();
            return out;
        };
        QCOMPARE(party(QStringLiteral("XS240601010001")), QStringList{QStringLiteral("大小写会员")});
        // A member code entered twice: both names, in name order.
        QCOMPARE(party(QStringLiteral("XS240601010002")), (QStringList{QStringLiteral("重号会员"), QStringLiteral("陈零售")}));
        QCOMPARE(party(QStringLiteral("KF240601010001")), QStringList{QStringLiteral("顺达汽修")});
        QCOMPARE(party(QStringLiteral("KF240601010002")), QStringList{QStringLiteral("大小写会员")});
        QCOMPARE(party(QStringLiteral("KF240601010004")), QStringList{QString()});

        // Past a first screen the window's model reads the rest on its
        // worker, apart, to the same rows.
        Transaction tx;
        for (int i = 0; i < FirstScreenRows + 50; ++i)
            dm().execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,u_sn,bs_note,a_name) values (?,'100001','2024-07-01',?,'','admin')",
                         {QStringLiteral("BS2407010%1").arg(i, 5, 10, QLatin1Char('0')), Salesman});
        tx.commit();
        QueryModel model;
        DocumentQuery::openList(model);
        QVERIFY(!model.isComplete());
        QCOMPARE(model.rowCount(), FirstScreenRows);
        model.waitComplete();
        QCOMPARE(model.restError(), QString());
        same(model.result(), FastQuery::read(dm().db(), DocumentQuery::listSql()));
        QCOMPARE(model.rowCount(), 21 + FirstScreenRows + 50);
    }

    // The totals per direction read a query model's amounts by column and
    // any other model's through their values: both come to the same cents,
    // amounts that a double holds only nearly included.
    void totalsAlikeOverAQueryModelAndAnyOther()
    {
        const QList<QList<QVariant>> rows = {
            {1, 0.1, 0.2},       {2, -0.3, 1e8 + 0.01}, {4, 2.675, 1.005},   {5, -0.015, QVariant()},
            {3, 999.0, 999.0},   {4, qlonglong(12), QStringLiteral("3.50")}, {5, 1.23456789, -7.00005},
            {9, 5.0, 5.0},       {1, 123456789.0049, 0.00005},
        };
        QueryResult result;
        result.fields = {QStringLiteral("djh"), QStringLiteral("dsort"), QStringLiteral("yfje"), QStringLiteral("sfje")};
        QStandardItemModel plain(0, 4);
        plain.setHorizontalHeaderLabels(result.fields);
        for (int r = 0; r < rows.size(); ++r) {
            const QList<QVariant> &row = rows.at(r);
            const QString number = QStringLiteral("N%1").arg(r);
            const QByteArray numberText = number.toUtf8();
            result.appendText(numberText.constData(), int(numberText.size()));
            QList<QStandardItem *> items{new QStandardItem(number)};
            result.appendInteger(row.at(0).toInt());
            for (int c = 0; c < 3; ++c) {
                const QVariant &v = row.at(c);
                if (c > 0) {
                    if (v.isNull())
                        result.appendNull();
                    else if (v.typeId() == QMetaType::QString) {
                        const QByteArray text = v.toString().toUtf8();
                        result.appendText(text.constData(), int(text.size()));
                    }
                    else if (v.typeId() == QMetaType::LongLong)
                        result.appendInteger(v.toLongLong());
                    else
                        result.appendReal(v.toDouble());
                }
                auto *item = new QStandardItem;
                item->setData(v, Qt::EditRole);
                items << item;
            }
            plain.appendRow(items);
        }
        QueryModel query;
        query.setResult(result);
        const QList<GridColumn> columns = {{"djh", QStringLiteral("单据号"), 80},
                                           {"yfje", QStringLiteral("应付金额"), 80},
                                           {"sfje", QStringLiteral("实付金额"), 80},
                                           {"dsort", {}, 0, {}, true}};
        QilanGrid byColumn, byValue;
        byColumn.setColumns(columns);
        byValue.setColumns(columns);
        byColumn.setSourceModel(&query);
        byValue.setSourceModel(&plain);
        DirectionTotals fast(&byColumn, false, nullptr), slow(&byValue, false, nullptr);
        QCOMPARE(fast.text(), slow.text());
        QCOMPARE(fast.text(), QStringLiteral("采购及退货　应付：￥123,456,788.80　实付：￥100,000,000.21　　　"
                                             "销售及退货　应收：￥15.89　实收(含储值卡)：-￥2.50"));
        // Narrowed to one sale: both follow the rows shown.
        byColumn.setKeyword(QStringLiteral("N2"), {QStringLiteral("djh")});
        byValue.setKeyword(QStringLiteral("N2"), {QStringLiteral("djh")});
        QCOMPARE(fast.text(), slow.text());
    }

    void linesOfAKind_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("goods");
        QTest::newRow("CJ") << Receipt << QStringList{"30000001"};
        QTest::newRow("CT") << BusinessFixture::PurchaseReturn << QStringList{"30000002"};
        QTest::newRow("XS keeps the gift") << Sale << QStringList{"30000001", "30000002", "30000003"};
        QTest::newRow("XT") << CustomerReturn << QStringList{"30000002"};
        QTest::newRow("DB") << Transfer << QStringList{"30000001"};
        QTest::newRow("BS") << Loss << QStringList{"30000002"};
        QTest::newRow("BY") << Overflow << QStringList{"30000006"};
    }
    void linesOfAKind()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, goods);
        const QString sql = DocumentQuery::linesSql(number);
        QVERIFY(!sql.isEmpty());
        QueryModel *m = dm().openQuery(QStringLiteral("Q_Djcx2"), sql, {number});
        m->waitComplete();
        QStringList got;
        for (int r = 0; r < m->rowCount(); ++r)
            got << m->value(r, QStringLiteral("g_sn")).toString();
        QCOMPARE(got, goods);
        QVERIFY(DocumentQuery::linesSql(SupplierVoucher).isEmpty());
        QVERIFY(DocumentQuery::linesSql(CustomerVoucher).isEmpty());
        QVERIFY(DocumentQuery::linesSql(QStringLiteral("ZZ1")).isEmpty());
    }

    void windowFiltersShowsLinesAndPrints()
    {
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        TF_Djcx w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.FormActivate();
        QilanGrid *grid = w.list();
        QCOMPARE(grid->rowCount(), 9);
        QCOMPARE(grid->footerText(QStringLiteral("djh")), QStringLiteral("单据合计："));
        // Purchases with their returns and sales with theirs are summed
        // apart; vouchers and stock documents count in neither.
        QCOMPARE(w.totals()->text(), QStringLiteral("采购及退货　应付：-￥140.00　实付：-￥200.00　　　"
                                                    "销售及退货　应收：-￥2.00　实收(含储值卡)：-￥2.00"));
        auto *key = w.findChild<QLineEdit *>(QStringLiteral("tname"));
        auto *label = w.findChild<QLabel *>(QStringLiteral("xxnr"));
        QVERIFY(key && label);

        // Part of the remark, typed in Chinese, then F2.
        typeText(key, QStringLiteral("加急"));
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(shown(grid), QStringList{Sale});
        // The totals follow the rows shown.
        QCOMPARE(w.totals()->text(), QStringLiteral("采购及退货　应付：￥0.00　实付：￥0.00　　　"
                                                    "销售及退货　应收：￥118.00　实收(含储值卡)：￥118.00"));
        QCOMPARE(label->text(), DocumentQuery::detailCaption(Sale));
        QCOMPARE(w.lines()->rowCount(), 3);

        // Original number in another case; a number part across all kinds.
        key->setText(QStringLiteral("ys"));
        QTest::keyClick(key, Qt::Key_Return);
        QCOMPARE(shown(grid), QStringList{Receipt});
        key->setText(QStringLiteral("2405"));
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(grid->rowCount(), 9);

        // A "%" that reaches the keyword is the full-width sign: it matches
        // only a remark holding one.
        dm().execSql("update jxc_bsd set bs_note='损耗5％' where gl_djh=?", {Loss});
        w.FormActivate();
        grid->setKeyword(sanitizeSearchText(QStringLiteral("5%")),
                         {QStringLiteral("djh"), QStringLiteral("djh2"), QStringLiteral("dnote")});
        QCOMPARE(shown(grid), QStringList{Loss});

        // Nothing found: the label empties, the lines close, "查看单据" does nothing.
        key->setText(QStringLiteral("没有这张单"));
        w.btnSearch3Click();
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(label->text(), QString());
        QCOMPARE(w.lines()->rowCount(), 0);
        w.findChild<QPushButton *>(QStringLiteral("btnChakan2"))->click();
        QCOMPARE(fake.jobs.size(), 0);

        // A voucher row names itself and closes the lines; the preview gets its number.
        w.FormActivate();
        QVERIFY(grid->locate(QStringLiteral("djh"), CustomerVoucher));
        w.setDjDetail();
        QCOMPARE(label->text(), QStringLiteral("单据") + CustomerVoucher + QStringLiteral("的详细内容："));
        QCOMPARE(w.lines()->rowCount(), 0);
        w.findChild<QPushButton *>(QStringLiteral("btnChakan2"))->click();
        QCOMPARE(fake.jobs.size(), 1);
        QCOMPARE(fake.jobs.at(0).action, QStringLiteral("preview"));
        QCOMPARE(fake.jobs.at(0).report.name(), QStringLiteral("khsk"));
        QCOMPARE(fake.jobs.at(0).report.variable(QStringLiteral("khName")), QStringLiteral("顺达汽修"));

        // A double-click on the sale previews its lines without the gift.
        QVERIFY(grid->locate(QStringLiteral("djh"), Sale));
        emit grid->rowDoubleClicked(grid->currentRow());
        QCOMPARE(fake.jobs.size(), 2);
        QCOMPARE(fake.jobs.at(1).report.name(), QStringLiteral("spxs"));
        QCOMPARE(fake.jobs.at(1).report.dataset().rows.size(), 2);

        // Esc closes.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // The salesman view and the other windows reach the same reprint.
    void viewerShowsTheReprint()
    {
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        QVERIFY(DocumentPrint::viewReprint(nullptr, BusinessFixture::PurchaseReturn));
        QCOMPARE(fake.jobs.size(), 1);
        QCOMPARE(fake.jobs.at(0).report.name(), QStringLiteral("cgth"));
        // A return states what the supplier owes back: no "负".
        QVERIFY(!fake.jobs.at(0).report.variable(QStringLiteral("sf")).startsWith(QStringLiteral("负")));
        QVERIFY(!DocumentPrint::viewReprint(nullptr, QStringLiteral("ZZ1")));
        QCOMPARE(fake.jobs.size(), 1);
    }
};

QILAN_TEST_MAIN(tst_Djcx)
#include "tst_djcx.moc"
#include "core/datamodule.h"
