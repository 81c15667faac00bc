/*
 * Checks the dialog that changes the cost price of a goods in one warehouse, both from the stock
 * query and opened by itself. The same goods lies in two warehouses at different costs, so a
 * change that reached the wrong row would show. Values are typed key by key where the box's input
 * limits matter and set directly where they do not. Results are read from the grid and from
 * jxc_kcsp.
 */
#include "widgethelpers.h"
#include "testmain.h"
#include "openwindow.h"
#include "stockworld.h"
#include "inventory/ui/kccx.h"
#include "inventory/ui/kccx_jj.h"
#include "ui/grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace stockfixture;

class TestKccxJj : public StockFixture {
    Q_OBJECT

private slots:
    void init()
    {
        openStock();
        lay(Main, "10000001", "10", "5");
        lay(Second, "10000001", "30", "1234.56");
    }
    void cleanup()
    {
        close();
    }

    void newCostLandsInTheList()
    {
        QVERIFY(whileOpen<TF_Kccx>([&](TF_Kccx *w) {
            // Narrows the list to the first warehouse, leaving one row; the dialog must then carry
            // that warehouse's number, Main.
            w->comCk->setCurrentIndex(1);
            QCOMPARE(w->cxGrid1View->rowCount(), 1);
            w->cxGrid1View->setCurrentRow(0);

            QString seen;
            onNextModal([&seen](QWidget *m) {
                auto *d = qobject_cast<TF_Kccx_Jj *>(m);
                QVERIFY(d);
                // Gathered into one string while the dialog is open and compared after it has
                // closed, when the expected warehouse name can be taken from the query's own box.
                seen = QStringList({d->gsn->text(), d->gname->text(), d->gkc->text(), d->gbz->text(), d->txjj->text(),
                                    d->RSN->text()})
                           .join('/');
                d->txjj->clear();
                // Typed rather than set, because setText() bypasses a validator. The third decimal
                // is refused, so 7.255 stays at 7.25.
                QTest::keyClicks(d->txjj, "7.255");
                QCOMPARE(d->txjj->text(), QStringLiteral("7.25"));
                QTest::keyClick(d, Qt::Key_F5);
            });
            w->btn_Xgjj->click();
            QCOMPARE(seen, QStringLiteral("10000001/机油滤芯/%1/5/5/%2").arg(w->comCk->currentText(), Main));
            QCOMPARE(FieldText::text(w->cxGrid1View->value(0, "cbjj"), false), QStringLiteral("7.25"));
            // The same goods in the other warehouse keeps its cost.
            QCOMPARE(dm().queryScalar("select kc_cbj from jxc_kcsp where ck_sn=?", {Second}), QStringLiteral("1234.56"));

            // Esc leaves without saving what was typed.
            onNextModal([](QWidget *m) {
                auto *d = qobject_cast<TF_Kccx_Jj *>(m);
                QVERIFY(d);
                // Opening again presets the cost just saved, so the dialog works from the
                // refreshed row and not from the old 5.
                QCOMPARE(d->txjj->text(), QStringLiteral("7.25"));
                d->txjj->setText(QStringLiteral("9"));
                QTest::keyClick(d, Qt::Key_Escape);
            });
            w->btn_Xgjj->click();
            QCOMPARE(dm().queryScalar("select kc_cbj from jxc_kcsp where ck_sn=?", {Main}), QStringLiteral("7.25"));
        }));
    }

    void longCurrentCostIsPresetWhole()
    {
        // The preset 1234.56 has seven characters and must not be cut, although typing stops
        // sooner, as the next case shows.
        QVERIFY(whileOpen<TF_Kccx_Jj>([] { TF_Kccx_Jj::open(nullptr, {"10000001", "机油滤芯", "二号仓库", "1234.56", Second}); },
                                      [](TF_Kccx_Jj *d) { QCOMPARE(d->txjj->text(), QStringLiteral("1234.56")); }));
        QVERIFY(whileOpen<TF_Kccx_Jj>([] { TF_Kccx_Jj::open(nullptr, {"10000001", "机油滤芯", "一号仓库", "5", Main}); },
                                      [](TF_Kccx_Jj *d) {
                                          d->txjj->clear();
                                          // Typing ends after five characters: "1000." fills the
                                          // box and "50" is not taken.
                                          QTest::keyClicks(d->txjj, "1000.50");
                                          QCOMPARE(d->txjj->text(), QStringLiteral("1000."));
                                      }));
    }
};

QILAN_TEST_MAIN(TestKccxJj)
#include "tst_kccx_jj.moc"
#include "core/datamodule.h"
