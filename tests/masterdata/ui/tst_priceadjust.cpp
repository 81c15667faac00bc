/*
 * Checks the price adjustment window and the per-level discount dialogs reached from it, against
 * one goods and a frozen clock. The first test follows an adjustment from typed values to the
 * goods row and the change log; the second follows a discount through two nested dialogs to its
 * table. whileTj opens the window through adjustPrices and runs a body on it, and type enters text
 * as an operator would. Handlers for modal dialogs are armed before the click that opens them.
 */
#include "core/session.h"
#include "testmain.h"
#include "masterdata/ui/tjgl.h"
#include "masterdata/ui/tjgl_dxdz.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "openwindow.h"
#include "widgethelpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QGroupBox>
#include <QLineEdit>

class TestPriceAdjustWindows : public WindowTest {
    Q_OBJECT

    // Runs body on "调价管理" opened for the goods 10000001; true when it
    // showed. *saved (when given) is what the entry answered.
    static bool whileTj(const std::function<void(TF_Spxxgl_Tj *)> &body, bool *saved = nullptr)
    {
        // The first lambda opens the window and the second works on it. adjustPrices answers once
        // the entry is over, so *saved is to be read after whileTj has returned, not inside body.
        return whileOpen<TF_Spxxgl_Tj>(
            [saved] {
                const bool s = adjustPrices(nullptr, {QStringLiteral("10000001")});
                if (saved)
                    *saved = s;
            },
            body);
    }
    // Typing over a selection replaces the old text and sends real key events, which pass the
    // box's validator and count as edits, unlike setText. An empty text would type nothing and
    // leave the old content.
    static void type(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
    }

private slots:
    void init()
    {
        QVERIFY(openSet());
        // The log time and the default special-price period come from this moment, so the expected
        // strings below depend on it.
        Clock::freezeAt(QDateTime(QDate(2024, 5, 6), QTime(14, 30)));
        editSession().operatorName = "admin";
        // g_jy 1 makes the goods start as disabled, and g_tjsp 0 makes it start without a special
        // price; the first test changes both.
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jj,g_sj,g_dzll,g_jy,g_tjsp,g_tj,g_hyj,g_tjqx) "
                     "values ('10000001','机油',10,15.5,1,1,0,0,0,0)");
        // This level becomes the third row of the discount list, index 2 in the checks below.
        dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values ('100002','金卡',0.9,0,0,0)");
    }
    void cleanup()
    {
        closeSet();
        Clock::setSource({});
    }

    void adjustPricesAndSpecialTerms()
    {
        bool saved = false;
        QVERIFY(whileTj([&](TF_Spxxgl_Tj *w) {
            QCOMPARE(w->tname->text(), QString("机油"));
            QCOMPARE(w->tsj->text(), QString("15.5"));
            QVERIFY(w->chkJy->isChecked());
            QVERIFY(!w->gbTjsp->isChecked());
            QVERIFY(!w->ttj->isEnabled());

            // A rate of 0 is refused and nothing is written.
            type(w->tzk, "0");
            QString box;
            answerNextBox(&box);
            click(w, "btnOK");
            QCOMPARE(box, QString("商品折扣必须大于0！"));
            QCOMPARE(scalar("select count(*) from jxc_sptjb"), QString("0"));

            type(w->tzk, "0.9");
            type(w->tsj, "16");
            w->chkJy->setChecked(false);
            w->gbTjsp->setChecked(true);
            // The fields open in two steps: the group box releases the special price, while the
            // start date stays locked until the period is ticked as well.
            QVERIFY(w->ttj->isEnabled());
            QVERIFY(!w->tks->isEnabled());
            type(w->ttj, "12");
            w->chkTjqx->setChecked(true);
            QVERIFY(w->tks->isEnabled());
            QCOMPARE(w->tjsTime->time(), QTime(23, 59));
            click(w, "btnOK");
            QVERIFY(!w->isVisible());
        }, &saved));
        QVERIFY(saved);
        // The end time was never typed: g_js is the frozen day with the window's default of 23:59.
        QCOMPARE(scalar("select g_sj||'|'||g_dzll||'|'||g_tj||'|'||g_js from jxc_goods where g_sn='10000001'"),
                 QString("16.0|0.9|12.0|2024-05-06 23:59:00"));
        // Only changed values are logged, in old-to-new pairs joined by semicolons and closed with
        // a full stop. The price reads 15.5 to 16 here, while the column joined in SQL above gives
        // 16.0.
        QCOMPARE(scalar("select tj_rq||'|'||tj_nr from jxc_sptjb"),
                 QString("2024-05-06 14:30:00|\"预设售价\"由\"15.5\"调为\"16\";\"折扣率\"由\"1\"调为\"0.9\";"
                         "由\"停止使用\"调为\"使用\";调为\"特价商品\";\"商品特价\"由\"0\"调为\"12\";"
                         "调为\"有特价期限\";期限从\"2024-05-06 00:00:00\"至\"2024-05-06 23:59:00\"."));

        // Shown again, the stored period comes back.
        QVERIFY(whileTj([](TF_Spxxgl_Tj *w) {
            QVERIFY(w->gbTjsp->isChecked());
            QVERIFY(w->chkTjqx->isChecked());
            QCOMPARE(w->ttj->text(), QString("12"));
        }));
    }

    void itemDiscountsStoredOnlyOnSave()
    {
        QVERIFY(whileTj([&](TF_Spxxgl_Tj *tj) {
            // Picks the gold card row, then sets its rate in the second dialog. That handler is
            // armed while the first dialog's own handler is still running, so the two nest.
            auto setGoldRate = [](TF_Spxxgl_Dxdz *d, const QString &rate) {
                QVERIFY(d->cxGrid1->locate("hl_name", "金卡"));
                onNextModal([rate](QWidget *w2) {
                    auto *d2 = qobject_cast<TF_Spxxgl_Dxdz2 *>(w2);
                    QVERIFY(d2);
                    QCOMPARE(d2->chkDxdz->text(), QString("对金卡单项打折"));
                    QVERIFY(!d2->tzk->isEnabled());
                    d2->chkDxdz->setChecked(true);
                    type(d2->tzk, rate);
                    // Both sides go through Money, so they round alike: 15.5 times 0.8 gives 12.4.
                    QCOMPARE(d2->tdj->text(), (Money::fromString(u"15.5") * Money::fromString(rate)).toString());
                    click(d2, "btnOK");
                });
                click(d, "btnModi");
            };
            // Set, seen in the list, then left with "退出": nothing stored.
            onNextModal([&](QWidget *w) {
                auto *d = qobject_cast<TF_Spxxgl_Dxdz *>(w);
                QVERIFY(d);
                QCOMPARE(d->goods(), QString("10000001"));
                QCOMPARE(d->cxGrid1->rowCount(), 3);
                QCOMPARE(d->cxGrid1->value(2, "sp_dxdz").toString(), QString("无"));
                setGoldRate(d, "0.8");
                QCOMPARE(d->cxGrid1->value(2, "sp_dxdz").toString(), QString("0.8"));
                QCOMPARE(d->cxGrid1->value(2, "sp_zzdj").toDouble(), 12.4);
                click(d, "btnExit");
            });
            click(tj, "btnDxdz");
            QCOMPARE(scalar("select count(*) from jxc_dxdz"), QString("0"));

            onNextModal([&](QWidget *w) {
                auto *d = qobject_cast<TF_Spxxgl_Dxdz *>(w);
                QVERIFY(d);
                // Reopened, the list is back to no discount: the 0.8 lived only in the dialog that
                // was left.
                QCOMPARE(d->cxGrid1->value(2, "sp_dxdz").toString(), QString("无"));
                setGoldRate(d, "0.75");
                click(d, "btnOK");
            });
            click(tj, "btnDxdz");
            // Checked while the price window is still open, so the rate is written by this
            // dialog's btnOK and does not wait for the outer one.
            QCOMPARE(scalar("select hl_sn||'='||hl_dxzk from jxc_dxdz where g_sn='10000001'"), QString("100002=0.75"));
            QCOMPARE(scalar("select g_dxdz from jxc_goods where g_sn='10000001'"), QString("True"));
        }));
    }
};

QILAN_TEST_MAIN(TestPriceAdjustWindows)
#include "tst_priceadjust.moc"
#include "core/datamodule.h"
