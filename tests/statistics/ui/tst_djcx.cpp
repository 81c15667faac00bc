#include "businessfixture.h"
#include "testmain.h"
#include "testsupport.h"
#include "typing.h"

#include "core/fastquery.h"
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
                                                    "销售及退货　应收：-￥2.00　实收：-￥2.00"));
        auto *key = w.findChild<QLineEdit *>(QStringLiteral("tname"));
        auto *label = w.findChild<QLabel *>(QStringLiteral("xxnr"));
        QVERIFY(key && label);

        // Part of the remark, typed in Chinese, then F2.
        typeText(key, QStringLiteral("加急"));
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(shown(grid), QStringList{Sale});
        // The totals follow the rows shown.
        QCOMPARE(w.totals()->text(), QStringLiteral("采购及退货　应付：￥0.00　实付：￥0.00　　　"
                                                    "销售及退货　应收：￥118.00　实收：￥118.00"));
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
        QVERIFY(fake.jobs.at(0).report.variable(QStringLiteral("sf")).startsWith(QStringLiteral("负")));
        QVERIFY(!DocumentPrint::viewReprint(nullptr, QStringLiteral("ZZ1")));
        QCOMPARE(fake.jobs.size(), 1);
    }
};

QILAN_TEST_MAIN(tst_Djcx)
#include "tst_djcx.moc"
#include "core/datamodule.h"
