/*
 * Drives a LineDialog through its public widgets against a temporary account set: what it shows
 * when opened on a goods line, how history and quote rows fill price and quantity, and what F5
 * does. Both tests hand over the same history and quote descriptions before open(), and their
 * queries read the rows seeded in init(). One test passes a save callback and checks the values it
 * receives, the other passes none.
 */
#include "core/datamodule.h"
#include "core/querymodel.h"
#include "testmain.h"
#include "documents/ui/linedialog.h"
#include "ui/grid.h"
#include "testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class TestLineDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

    // Newest purchase first, so JH2 is listed above JH1. The field names after the columns tell
    // the dialog what identifies a row and what gives price and quantity: takeHistoryRow() finds
    // JH1 by j_sn, not by its position.
    static LineDialog::History history()
    {
        return {QStringLiteral("记录"), QStringLiteral("history"),
                [](QueryModel &into, const QString &goodsSn) {
                    into.open(QStringLiteral("select j_sn,jh_dj,jh_sl from jxc_jhsp where g_sn=? order by id desc"), {goodsSn});
                },
                {{QStringLiteral("j_sn"), QStringLiteral("单据号"), 120},
                 {QStringLiteral("jh_dj"), QStringLiteral("单价"), 80},
                 {QStringLiteral("jh_sl"), QStringLiteral("数量"), 60}},
                QStringLiteral("j_sn"), QStringLiteral("jh_dj"), QStringLiteral("jh_sl"), QStringLiteral("jh_sl")};
    }
    static LineDialog::Quotes quotes()
    {
        return {QStringLiteral("报价"), QStringLiteral("quotes"),
                [](QueryModel &into, const QString &goodsSn, const QString &supplierSn) {
                    // Goods and partner must both match, so the one seeded quote of 100002 does
                    // not turn up for partner 100009.
                    into.open(QStringLiteral("select gb_bj,gb_note from jxc_ghsbj where g_sn=? and ghs_sn=? order by id"),
                              {goodsSn, supplierSn});
                },
                {{QStringLiteral("gb_bj"), QStringLiteral("报价"), 80}, {QStringLiteral("gb_note"), QStringLiteral("备注"), 80}},
                QStringLiteral("gb_bj")};
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        dm().execSql("insert into jxc_goods (g_sn,g_name,gg_name,dw_name,g_kc) values ('10000001','火花塞','F6','个',4)");
        dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje) values ('JH1','10000001',7,2,14)");
        dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje) values ('JH2','10000001',9,5,45)");
        dm().execSql("insert into jxc_ghsbj (g_sn,ghs_sn,gb_bj,gb_note) values ('10000001','100002',6.5,'')");
    }
    void cleanup() { m_set.reset(); }

    // Opened on a line: the goods, its stock and the proposed values;
    // a history row gives price and quantity, a quote only the price; the
    // values typed reach the opener's save once, and the dialog closes.
    void showsTakesAndSaves()
    {
        LineDialog dlg({QStringLiteral("Line"), QStringLiteral("商品信息")});
        dlg.setHistory(history());
        dlg.setQuotes(quotes());
        QList<QPair<Money, Money>> saved;
        // The price 8 is proposed; the quantity is an empty Money, which has to show as a blank
        // field and not as 0.
        dlg.open({"10000001", "100002", Money::fromInt(8), Money(), Money::fromInt(4), {}, {}},
                 [&](const Money &p, const Money &q) {
                     // An empty string tells the dialog that the save succeeded, and it then
                     // closes.
                     saved.append({p, q});
                     return QString();
                 });
        dlg.show();
        QCOMPARE(dlg.findChild<QLabel *>("g_name")->text(), QString("火花塞"));
        QCOMPARE(dlg.lkc->text(), QString("4"));
        QCOMPARE(dlg.tgpjjj->text(), QString("8.00"));
        QVERIFY(dlg.tsl->text().isEmpty());
        QCOMPARE(dlg.historyGrid->rowCount(), 2);
        QVERIFY(dlg.tabs->isTabVisible(1));

        // JH1 was bought at 7 for a quantity of 2, so both fields change; a number that is not in
        // the list returns false.
        QVERIFY(dlg.takeHistoryRow("JH1"));
        QCOMPARE(dlg.price(), Money::fromInt(7));
        QCOMPARE(dlg.quantity(), Money::fromInt(2));
        QVERIFY(!dlg.takeHistoryRow("JH9"));
        // Emitting the signal stands for a double click: 6.5 replaces the price, and the 2 from
        // the history row stays.
        emit dlg.quoteGrid->rowDoubleClicked(0);
        QCOMPARE(dlg.tgpjjj->text(), QString("6.50"));
        QCOMPARE(dlg.quantity(), Money::fromInt(2));

        // The field still holds the 2 from JH1; the 3 is appended to it, so 23 is also the
        // quantity the save must get.
        QTest::keyClicks(dlg.tsl, "-3");
        QCOMPARE(dlg.tsl->text(), QString("23")); // no "-" in a quantity
        QTest::keyClick(&dlg, Qt::Key_F5);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first, Money::fromString(QStringLiteral("6.5")));
        QCOMPARE(saved.first().second, Money::fromInt(23));
        QVERIFY(!dlg.isVisible());
    }

    // Without a save the line is only shown: F5 writes nothing and the
    // dialog stays; the quotes tab hides when the partner has none.
    void lookOnly()
    {
        LineDialog dlg({QStringLiteral("Line"), QStringLiteral("商品信息")});
        dlg.setHistory(history());
        dlg.setQuotes(quotes());
        // Partner 100009 has no seeded quote, and the null callback makes this a line to look at
        // only.
        dlg.open({"10000001", "100009", Money::fromInt(8), Money::fromInt(1), Money(), {}, {}}, nullptr);
        dlg.show();
        QVERIFY(!dlg.tabs->isTabVisible(1));
        QTest::keyClick(&dlg, Qt::Key_F5);
        QVERIFY(dlg.isVisible());
    }
};

QILAN_TEST_MAIN(TestLineDialog)
#include "tst_linedialog.moc"
