#include "../customerworld.h"
#include "testmain.h"
#include "accounts/documentprint.h"
#include "accounts/partypayment.h"

#include "accounts/ui/emptylist.h"
#include "accounts/ui/forms.h"
#include "accounts/ui/supplierpickpanel.h"
#include "accounts/ui/wlzwkh.h"
#include "accounts/ui/wlzwkh_consume.h"
#include "accounts/ui/wlzwkh_cx.h"
#include "accounts/ui/wlzwkh_sk.h"
#include "accounts/ui/wlzwkh_stats.h"
#include "masterdata/ui/forms.h"
#include "gridfit.h"
#include "modal.h"
#include "openwindow.h"
#include "accounts/ui/wlzwkh_analysis.h"
#include "platform/displayformat.h"
#include "ui/chart.h"
#include "ui/gridmodel.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/printfake.h"
#include "ui/skins.h"
#include "platform/workbook.h"
#include "purchasing/ui/forms.h"
#include "sales/ui/forms.h"
#include "sales/ui/spxs.h"
#include "typing.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QComboBox>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QHelpEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>

using namespace customerworld;

namespace {

QAction *wlzwkhItem(QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// The chart's month labels and, for a line, its values.
QStringList chartMonths(QilanChart *c)
{
    for (QAbstractAxis *a : c->chart()->axes(Qt::Horizontal))
        if (auto *x = qobject_cast<QBarCategoryAxis *>(a))
            return x->categories();
    return {};
}

// "确定(F5)" of the goods-keyword dialog with the text typed, or Esc.
void answerKeyword(const QString &text, bool confirm)
{
    onNextModal([text, confirm](QWidget *m) {
        auto *d = qobject_cast<TF_WlzwKh_Cx *>(m);
        QVERIFY(d);
        QVERIFY(d->tkey->text().isEmpty());
        typeText(d->tkey, text);
        QTest::keyClick(d, confirm ? Qt::Key_F5 : Qt::Key_Escape);
    });
}

}

class TestWlzwKh : public SalesFixture {
    Q_OBJECT
    RecordingPrintService m_print;
    PrintService *m_previous = nullptr;

    // A sale of 100 to member 200002 on 2024-03-20, nothing paid, with a
    // sales handler to choose for the payment; its number ("" when refused).
    static QString owingOnThe20th()
    {
        dm().execSql("update jxc_user set u_xs=1 where u_sn='100002'");
        auto owing = sale({saleLine("10000001", "10", "10")}, "0", QString(), QStringLiteral("200002"));
        owing.number = QStringLiteral("XS240320010001");
        owing.date = QDate(2024, 3, 20);
        const auto posted = Sales::postSale(owing, programPostingContext());
        if (!posted.ok)
            qWarning() << "sale" << posted.error;
        return posted.ok ? posted.number : QString();
    }

    // The request of an opening on tab 1 searched for the key (none: the menu's opening).
    static TF_WlzwKh::Request on(const QString &key = QString())
    {
        return TF_WlzwKh::Request{key.isEmpty() ? TF_WlzwKh::Request::None : TF_WlzwKh::Request::Documents, key};
    }
    // What the member 李推荐's card took in: a sale overpaid onto the card
    // (存入￥28.75) and a payment beyond what it owed (存入￥50.00, answered).
    // Every amount of the documents and receipts the window lists, times scale.
    static void scaleAmounts(int scale)
    {
        for (const char *table : {"jxc_lsxsd", "jxc_xsthd", "jxc_khfk"}) {
            const QString amounts = scalar(QStringLiteral("select group_concat(name||'='||name||'*'||?,',') from pragma_table_info(?) "
                                                          "where type='REAL'"),
                                           {scale, QString::fromLatin1(table)});
            QVERIFY(!amounts.isEmpty());
            dm().execSql(QStringLiteral("update %1 set %2").arg(QString::fromLatin1(table), amounts));
        }
    }

    // A member's voucher for 200002, spread over its open sales.
    static TF_WlzwKh_SK::Request memberVoucher()
    {
        TF_WlzwKh_SK::Request r;
        r.partySn = QStringLiteral("200002");
        r.member = true;
        return r;
    }
    // The next modal steps of a save: the difference left owing, the
    // question answered yes.
    static void leaveOwingAndConfirm(ModalSteps &steps)
    {
        steps.then(QString(), [](QWidget *m) {
                 auto *c = qobject_cast<TF_Wlzwkh_Sk_Chae2 *>(m);
                 QVERIFY(c);
                 c->rQk->setChecked(true);
                 m->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
             })
            .answer(QMessageBox::Yes);
    }

    // With the amounts times scale.
    static PartyPayment::Outcome putOnTheCard(int scale = 1)
    {
        dm().execSql("update jxc_lsxsd set pos_xj=38.75*?,pos_czk=-28.75*?,ls_sfje=ls_yfje where gl_djh=?", {scale, scale, MemberOnly});
        PartyPayment::Request r;
        r.partySn = QStringLiteral("200002");
        r.amount = Money::fromInt(50 * scale);
        r.method = r.accountName = QStringLiteral("现金");
        r.handlerSn = QStringLiteral("100002");
        r.date = QDate(2024, 3, 20);
        return PartyPayment::post(PartyPayment::Party::Member, r, programPostingContext());
    }

private slots:
    void initTestCase()
    {
        MasterdataUi::registerForms();
        PurchasingUi::registerForms();
        SalesUi::registerForms();
        AccountsUi::registerForms();
        m_previous = setPrintService(&m_print);
        QilanGrid::setExportHandler([](const QAbstractItemModel &m, const QString &path, QString *error) {
            return GridExport::toXlsx(m, path, error);
        });
    }
    void cleanupTestCase() { setPrintService(m_previous); }
    void init()
    {
        openSales();
        customerworld::seed();
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        m_print.clear();
    }
    void cleanup()
    {
        closeSales();
    }

    // "客户往来帐务(&W)" of the sales window opens tab 1 through the registry
    // with the window's member: that customer's documents of the month.
    void openedFromTheSalesWindow()
    {
        QVERIFY(whileOpen<TF_Spxs>([](TF_Spxs *form) {
            form->tghs->setText(QStringLiteral("王会员"));
            QString tab, key;
            int rows = -1;
            QVERIFY(whileOpen<TF_WlzwKh>([form] { form->btnDetail->menu()->actions().at(1)->trigger(); },
                                         [&](TF_WlzwKh *w) {
                                             tab = w->cxPage->currentWidget()->objectName();
                                             key = w->tKhName1->text();
                                             rows = w->cxGrid11->rowCount();
                                         }));
            QCOMPARE(tab, QStringLiteral("cxTab1"));
            QCOMPARE(key, QStringLiteral("王会员"));
            QCOMPARE(rows, 3); // the member's sales and return this month; the same-coded customer's vouchers not
            form->close();
        }));
    }

    // Filters on the loaded rows, sort by type, a customer picked by typing,
    // the details of a sale and a voucher, the pick panel's "all customers".
    void filterSortPickAndDetails()
    {
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on()); }, [&](TF_WlzwKh *w) {
            QCOMPARE(w->tab(), TF_WlzwKh::DocumentsTab);
            QCOMPARE(w->tdate11->date(), QDate(2024, 3, 1));
            QCOMPARE(w->cxGrid11->rowCount(), 9);

            wlzwkhItem(w->PopupMenu_Filter, QStringLiteral("欠款单据查询(&Y)"))->trigger();
            // Draw, opening, money left (negative); the card covered the part-paid sale.
            QCOMPARE(w->cxGrid11->rowCount(), 3);
            QCOMPARE(w->cxGrid11->footerText(QStringLiteral("wfje")), QStringLiteral("￥110.00"));
            wlzwkhItem(w->PopupMenu_Filter, QStringLiteral("收款单(&X)"))->trigger();
            QCOMPARE(w->cxGrid11->rowCount(), 5);
            wlzwkhItem(w->PopupMenu_Filter, QStringLiteral("所有单据(&U)"))->trigger();
            QCOMPARE(w->cxGrid11->rowCount(), 9);

            w->rSortLx->click();
            QCOMPARE(w->cxGrid11->model()->index(0, 0).siblingAtColumn(
                         w->cxGrid11->model()->columnOf(QStringLiteral("fktype"))).data().toString(),
                     QStringLiteral("商品销售付款"));
            w->rSortRq->click();

            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), customerworld::PartPaid));
            QVERIFY(w->khmsg->text().contains(QStringLiteral("出货仓库：主仓库")));
            QCOMPARE(w->cxGrid12->rowCount(), 1);
            QCOMPARE(w->cxGrid13->rowCount(), 3);
            QVERIFY(w->cxPageDetail->isTabVisible(1));

            // The customer sharing the member's code has its vouchers only: the
            // sales and the return are the member's.
            QTest::keyClicks(w->tKhName1, QStringLiteral("wkh"));
            QVERIFY(w->RzPanel_Kh->isVisible());
            QCOMPARE(w->RzPanel_Kh->grid()->rowCount(), 1);
            QTest::keyClick(w->tKhName1, Qt::Key_F5);
            QVERIFY(!w->RzPanel_Kh->isVisible());
            QCOMPARE(w->tKhName1->text(), QStringLiteral("王客户"));
            QCOMPARE(w->chosenParty(), customerworld::Customer);
            QCOMPARE(w->cxGrid11->rowCount(), 5);
            QVERIFY(!w->cxGrid11->locate(QStringLiteral("djh"), customerworld::PartPaid));
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), customerworld::OpenVoucher));
            QCOMPARE(w->cxGrid12->rowCount(), 0);
            QVERIFY(!w->cxPageDetail->isTabVisible(1));

            QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnGhsSele")), Qt::LeftButton);
            QVERIFY(w->RzPanel_Kh->isVisible());
            w->RzPanel_Kh->chkAll->click();
            QCOMPARE(w->tKhName1->text(), QStringLiteral("全部客户"));
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(w->cxGrid11->rowCount(), 9);

            // A voucher is never held: the deletion dialog asks for the reason.
            QString title;
            onNextModal([&](QWidget *m) {
                title = m->findChild<QLabel *>(QStringLiteral("lTitle"))->text();
                qobject_cast<QDialog *>(m)->reject();
            });
            QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
            QCOMPARE(title, QStringLiteral("即将删除销售收款单："));
            QCOMPARE(scalar("select count(*) from jxc_khfk where kf_sn=?", {customerworld::OpenVoucher}), QStringLiteral("1"));
            w->close();
        }));
    }

    // A voucher spent in full on the sale it was taken for shows no money
    // (the sale's 实收 holds it) and says what it was and where it went; the
    // footer adds up the rows as shown.
    void spentVoucherSaysWhereItWent()
    {
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on()); }, [&](TF_WlzwKh *w) {
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), ForSale));
            const int r = w->cxGrid11->currentRow();
            const GridModel *m = w->cxGrid11->model();
            for (const char *money : {"yfje", "sfje", "wfje", "yhje"})
                QCOMPARE(m->index(r, m->columnOf(QLatin1String(money))).data().toString(), QString());
            QCOMPARE(w->cxGrid11->value(r, QStringLiteral("dnote")).toString(),
                     QStringLiteral("￥30.00已核销到") + customerworld::PartPaid);
            double owing = 0;
            for (int row = 0; row < w->cxGrid11->rowCount(); ++row)
                owing += w->cxGrid11->value(row, QStringLiteral("wfje")).toDouble();
            QCOMPARE(w->cxGrid11->footerText(QStringLiteral("wfje")), DisplayFormat::money(owing));
            if (!qEnvironmentVariableIsEmpty("WLZWKH_SHOTS")) {
                w->resize(1024, 740);
                w->grab().save(qEnvironmentVariable("WLZWKH_SHOTS") + QStringLiteral("/wlzwkh-spent.png"));
            }
            // The other columns keep to their figures and the note takes the
            // room they leave; its cell's tip carries the whole text.
            QCoreApplication::processEvents();
            const QString note = w->cxGrid11->value(r, QStringLiteral("dnote")).toString();
            const int noteColumn = m->columnOf(QStringLiteral("dnote"));
            QTableView *view = w->cxGrid11->view();
            int others = 0;
            for (int c = 0; c < m->columnCount(); ++c)
                others += c == noteColumn ? 0 : view->horizontalHeader()->sectionSize(c);
            QCOMPARE(view->horizontalHeader()->sectionSize(noteColumn), view->viewport()->width() - others);
            // The card's column beside the money leaves the note some 210
            // pixels, enough for a voucher on one document.
            QVERIFY2(view->horizontalHeader()->sectionSize(noteColumn) >= 210,
                     qPrintable(QString::number(view->horizontalHeader()->sectionSize(noteColumn))));
            // A voucher spent on one sale reads whole in its cell.
            QVERIFY2(view->fontMetrics().horizontalAdvance(note) + 8 <= view->horizontalHeader()->sectionSize(noteColumn),
                     qPrintable(note + QLatin1Char(' ') + QString::number(view->fontMetrics().horizontalAdvance(note))));
            const QRect cell = view->visualRect(m->index(r, noteColumn));
            QHelpEvent ask(QEvent::ToolTip, cell.center(), view->viewport()->mapToGlobal(cell.center()));
            QCoreApplication::sendEvent(view->viewport(), &ask);
            QCOMPARE(QToolTip::text(), note);
            QToolTip::hideText();
            // A voucher with money left lists that part, as before.
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), customerworld::OpenVoucher));
            QCOMPARE(w->cxGrid11->value(w->cxGrid11->currentRow(), QStringLiteral("sfje")).toDouble(), 100.0);
            w->close();
        }));
    }

    // What a member's card took in reads as put on the card, as the sales
    // document query and the sale's copy say it: a sale overpaid onto the
    // card and a member's payment beyond what it owed, in the list, the
    // events and the deletion dialog; the lists still fit at 1024×768.
    void storedValueReadsAsPutOnTheCard()
    {
        const auto paid = putOnTheCard();
        QVERIFY2(paid.ok, qPrintable(paid.error));
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on()); }, [&](TF_WlzwKh *w) {
            w->resize(1024, 740);
            auto card = [](QilanGrid *g, const QString &number) {
                const int row = g->model()->find(QStringLiteral("djh"), number);
                return row < 0 ? QStringLiteral("not listed")
                               : g->model()->textAt(row, g->model()->columnOf(QStringLiteral("czkje")));
            };
            QCOMPARE(card(w->cxGrid11, MemberOnly), QStringLiteral("存入￥28.75"));
            QCOMPARE(card(w->cxGrid11, paid.number), QStringLiteral("存入￥50.00"));
            QStringList faults = gridFitFaults(w, QStringLiteral("单据"));
            if (!qEnvironmentVariableIsEmpty("QILAN_SHOTS"))
                w->grab().save(qEnvironmentVariable("QILAN_SHOTS") + QStringLiteral("/wlzwkh-stored.png"));
            w->setTab(TF_WlzwKh::EventsTab);
            QCOMPARE(card(w->eventsPage->grid, MemberOnly), QStringLiteral("存入￥28.75"));
            faults << gridFitFaults(w, QStringLiteral("事件"));
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            w->setTab(TF_WlzwKh::DocumentsTab);
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), MemberOnly));
            QString shown;
            onNextModal([&](QWidget *d) {
                shown = d->findChild<QLabel *>(QStringLiteral("lczk"))->text();
                if (!qEnvironmentVariableIsEmpty("QILAN_SHOTS"))
                    d->grab().save(qEnvironmentVariable("QILAN_SHOTS") + QStringLiteral("/wlzwkh-dele-stored.png"));
                d->close();
            });
            QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
            QCOMPARE(shown, QStringLiteral("存入￥28.75"));
            w->close();
        }));
    }

    // Beside the card's parts, a voucher spent on one sale reads whole in its
    // note at 1024 wide, plain and in the skin, the list not scrolling
    // sideways: the lists reach the page's sides, and the documents' count
    // stands with its caption under their numbers. At a shop's figures the
    // line under the list reads the note whole.
    void aVoucherNoteReadsWholeBesideTheCard_data()
    {
        QTest::addColumn<bool>("skinned");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("settled"); // what the note says the voucher settled
        QTest::newRow("plain") << false << 1 << "￥30.00";
        QTest::newRow("in the skin") << true << 1 << "￥30.00";
        QTest::newRow("a shop's figures, plain") << false << 1000 << "￥30,000.00";
        QTest::newRow("a shop's figures, in the skin") << true << 1000 << "￥30,000.00";
    }
    void aVoucherNoteReadsWholeBesideTheCard()
    {
        QFETCH(bool, skinned);
        QFETCH(int, scale);
        QFETCH(QString, settled);
        scaleAmounts(scale);
        const auto paid = putOnTheCard(scale);
        QVERIFY2(paid.ok, qPrintable(paid.error));
        if (skinned)
            QVERIFY(Skins::apply(QStringLiteral("Blue")));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on()); }, [&](TF_WlzwKh *w) {
            w->resize(1024, 740);
            QCoreApplication::processEvents();
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), ForSale));
            const QString note = w->cxGrid11->value(w->cxGrid11->currentRow(), QStringLiteral("dnote")).toString();
            QCOMPARE(note, settled + QStringLiteral("已核销到") + customerworld::PartPaid);
            if (!qEnvironmentVariableIsEmpty("QILAN_SHOTS"))
                w->grab().save(qEnvironmentVariable("QILAN_SHOTS")
                               + QStringLiteral("/wlzwkh-note-%1-%2.png").arg(skinned ? "skin" : "plain").arg(scale));
            // The line under the list reads the current document's whole note.
            QVERIFY2(w->khmsg->text().endsWith(QStringLiteral("  备注：") + note), qPrintable(w->khmsg->text()));
            QVERIFY2(w->khmsg->fontMetrics().horizontalAdvance(w->khmsg->text()) <= w->khmsg->contentsRect().width(),
                     qPrintable(w->khmsg->text()));
            // At the world's figures the column has room for it too; at a
            // shop's the figures take it, and the list still never scrolls.
            QTableView *view = w->cxGrid11->view();
            const int width = view->horizontalHeader()->sectionSize(w->cxGrid11->model()->columnOf(QStringLiteral("dnote")));
            if (scale == 1)
                QVERIFY2(view->fontMetrics().horizontalAdvance(note) + 8 <= width,
                         qPrintable(QStringLiteral("%1 in %2 px").arg(view->fontMetrics().horizontalAdvance(note)).arg(width)));
            QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
            QCOMPARE(w->cxGrid11->footerText(QStringLiteral("djh")), QStringLiteral("单据合计：10"));
            w->close();
        }));
    }

    // Every list of every tab and view, as a user clicks through them with
    // the month's documents loaded: captions and cells whole, nothing
    // scrolling sideways; also with a shop's figures (tens of thousands),
    // where the note still shows a voucher's whole. A return's date, saved
    // with its time, shows its day like every other row.
    void everyListFitsTheWindow_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("the world's figures") << 1;
        QTest::newRow("a shop's figures") << 1000;
    }
    void everyListFitsTheWindow()
    {
        QFETCH(int, scale);
        scaleAmounts(scale);
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on()); }, [&](TF_WlzwKh *w) {
            QCOMPARE(w->cxGrid11->rowCount(), 9);
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), customerworld::Return));
            QCOMPARE(w->cxGrid11->model()->index(w->cxGrid11->currentRow(), 1).data().toString(),
                     QStringLiteral("2024-03-15"));
            QStringList faults;
            for (int t = TF_WlzwKh::DocumentsTab; t <= TF_WlzwKh::EventsTab; ++t) {
                w->setTab(TF_WlzwKh::Tab(t));
                const QString tab = w->cxPage->tabText(t);
                faults << gridFitFaults(w, tab);
                // WLZWKH_SHOTS=<folder> keeps each tab for a look by eye.
                if (!qEnvironmentVariableIsEmpty("WLZWKH_SHOTS"))
                    w->grab().save(qEnvironmentVariable("WLZWKH_SHOTS") + QStringLiteral("/wlzwkh-tab%1.png").arg(t));
                QWidget *page = w->cxPage->currentWidget();
                for (QRadioButton *view : page->findChildren<QRadioButton *>()) {
                    if (!view->isVisible())
                        continue;
                    view->click();
                    faults << gridFitFaults(w, tab + QLatin1Char('/') + view->text());
                }
                for (QTabWidget *inner : page->findChildren<QTabWidget *>())
                    for (int i = 0; i < inner->count(); ++i) {
                        inner->setCurrentIndex(i);
                        faults << gridFitFaults(w, tab + QLatin1Char('/') + inner->tabText(i));
                    }
            }
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            w->close();
        }));
    }

    // A customer without documents: every action of tab 1 and the prints and
    // exports of the goods and analysis tabs say why they do nothing; on the
    // monthly chart print and export ask for a list.
    void actionsOnEmptyListsSayWhy()
    {
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on(QStringLiteral("没有这个客户"))); }, [&](TF_WlzwKh *w) {
            QCOMPARE(w->cxGrid11->rowCount(), 0);
            for (QPushButton *b : {w->btn_FuKuan, w->btn_ChaKan, w->btn_Dele, w->btn_Zdth, w->btn_Prin, w->btn_Export})
                QCOMPARE(boxTextDuring([b] { b->click(); }), EmptyListMessage);

            w->setTab(TF_WlzwKh::ConsumptionTab);
            CustomerGoodsPage *c = w->consumePage;
            c->tKhName->setText(QStringLiteral("没有这个客户"));
            c->search();
            QCOMPARE(c->summaryGrid->rowCount(), 0);
            QCOMPARE(boxTextDuring([c] { c->btnPrin->click(); }), EmptyListMessage);
            c->rTjt->click();
            for (QPushButton *b : {c->btnPrin, c->btnExport})
                QCOMPARE(boxTextDuring([b] { b->click(); }),
                         QStringLiteral("统计图界面不能进行此操作，请切换到汇总表或流水表！"));
            QVERIFY(m_print.jobs.isEmpty());

            w->setTab(TF_WlzwKh::AnalysisTab);
            CustomerAnalysisPage *a = w->analysisPage;
            a->cxPage6->setCurrentIndex(2);
            QCOMPARE(a->lostGrid->rowCount(), 0);
            for (QPushButton *b : {a->btn_Prin6, a->btn_Export6})
                QCOMPARE(boxTextDuring([b] { b->click(); }), EmptyListMessage);
            QVERIFY(m_print.jobs.isEmpty());

            for (auto [tab, page] : {std::pair{TF_WlzwKh::ReceiptsTab, w->receiptsPage},
                                     std::pair{TF_WlzwKh::EventsTab, w->eventsPage}}) {
                w->setTab(tab);
                page->tKhName->setText(QStringLiteral("没有这个客户"));
                page->search();
                QCOMPARE(page->grid->rowCount(), 0);
                auto *view = page->findChild<QPushButton *>(
                    tab == TF_WlzwKh::ReceiptsTab ? QStringLiteral("btn_ChaKan5") : QStringLiteral("btn_ChaKan7"));
                QVERIFY(view);
                for (QPushButton *b : {view, page->btnPrin, page->btnExport})
                    QCOMPARE(boxTextDuring([b] { b->click(); }), EmptyListMessage);
            }
            QVERIFY(m_print.jobs.isEmpty());
            w->close();
        }));
    }

    // Tab 1 exported and read back; the statement prints the filtered rows;
    // a sale, a return (positive) and a voucher viewed with the row's values.
    void exportPrintAndView()
    {
        // The shared code finds the member's and the customer's rows.
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on(QStringLiteral("200001"))); }, [&](TF_WlzwKh *w) {
            QCOMPARE(w->cxGrid11->rowCount(), 8);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("客户往来.xlsx"));
            QString error;
            QVERIFY2(w->cxGrid11->exportTo(path, &error), qPrintable(error));
            WorkbookTable t;
            QVERIFY2(WorkbookReader::read(path, &t, &error), qPrintable(error));
            QCOMPARE(t.rows.size(), 8);
            QVERIFY(t.headers.contains(QStringLiteral("应收金额")));

            w->filterPopUpMenu(QString(), 1);
            QTest::mouseClick(w->btn_Prin, Qt::LeftButton);
            QCOMPARE(m_print.jobs.size(), 1);
            const QString statement = m_print.jobs.at(0).report.html();
            // A code both a member and a customer hold stays as typed.
            QVERIFY(statement.contains(QStringLiteral("200001往来账务")));
            // The period and the hour it was printed at.
            QVERIFY2(statement.contains(QStringLiteral("打印时间：2024-03-20 09:00:00")), qPrintable(statement));
            // The open rows only: the card covered the part-paid sale.
            QVERIFY(statement.contains(customerworld::OpenVoucher) && statement.contains(Opening));
            QVERIFY(!statement.contains(customerworld::PartPaid) && !statement.contains(customerworld::Discounted) && !statement.contains(customerworld::SpentVoucher));

            w->filterPopUpMenu(QString(), 0);
            for (const QString &n : {customerworld::PartPaid, customerworld::Return, customerworld::OpenVoucher}) {
                QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), n));
                QTest::mouseClick(w->btn_ChaKan, Qt::LeftButton);
            }
            QCOMPARE(m_print.jobs.size(), 4);
            const Report &sale = m_print.jobs.at(1).report;
            QCOMPARE(sale.name(), QStringLiteral("spxs"));
            // The sale's party is its member, as on its every copy.
            QVERIFY(sale.html().contains(QStringLiteral("王会员")));
            QCOMPARE(m_print.jobs.at(2).report.variable(QStringLiteral("yf")), QStringLiteral("肆拾伍元整"));
            const Report &voucher = m_print.jobs.at(3).report;
            QCOMPARE(voucher.name(), QStringLiteral("khsk"));
            QVERIFY(voucher.missingTemplateMessage().isEmpty());
            // The amount received, as the voucher's every copy states it.
            QCOMPARE(voucher.variable(QStringLiteral("bai")), QStringLiteral("3"));
            QVERIFY(voucher.html().contains(QStringLiteral("王客户")));
            w->close();
        }));
    }

    // The account summary of the month, the owing filter hiding a customer
    // whose vouchers exceed what was sold, the jump to the receipts keeping
    // the summary's period and customer, and the summary's print.
    void accountSummaryOwingAndReceipts()
    {
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on()); }, [&](TF_WlzwKh *w) {
            w->setTab(TF_WlzwKh::AccountsTab);
            CustomerStatsPage *a = w->accountsPage;
            QCOMPARE(a->tdateFrom->date(), QDate(2024, 3, 1));
            a->tKhName->setText(QStringLiteral("wkh"));
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(a->grid->rowCount(), 1);
            QCOMPARE(a->grid->value(QStringLiteral("qkje")).toDouble(), 110.0); // the customer's vouchers only
            QTest::mouseClick(a->chkQk, Qt::LeftButton);
            QCOMPARE(a->grid->rowCount(), 1);
            a->setPeriod(QDate(2024, 3, 16), QDate(2024, 3, 16));
            QTest::mouseClick(a->btnSearch, Qt::LeftButton);
            QVERIFY(!a->chkQk->isChecked());
            QCOMPARE(a->grid->rowCount(), 1);
            QTest::mouseClick(a->chkQk, Qt::LeftButton);
            QCOMPARE(a->grid->rowCount(), 0); // 100 received beyond the sales: nothing owed

            QTest::mouseClick(a->btnHkmx, Qt::LeftButton);
            QCOMPARE(w->tab(), TF_WlzwKh::ReceiptsTab);
            QCOMPARE(w->receiptsPage->tdateFrom->date(), QDate(2024, 3, 16));
            QCOMPARE(w->receiptsPage->tKhName->text(), QStringLiteral("wkh"));
            QCOMPARE(w->receiptsPage->grid->rowCount(), 2); // the two vouchers of that day, one of 0

            w->setTab(TF_WlzwKh::AccountsTab); // afresh: this month, all customers
            QVERIFY(a->tKhName->text().isEmpty());
            QTest::mouseClick(a->chkQk, Qt::LeftButton);
            QTest::mouseClick(a->btnPrin, Qt::LeftButton);
            QCOMPARE(m_print.jobs.size(), 1);
            QVERIFY(m_print.jobs.at(0).report.html().contains(QStringLiteral("客户财务表")));
            QVERIFY(m_print.jobs.at(0).report.html().contains(QStringLiteral("王客户")));
            // The sales less the returns, and what is still to be received,
            // each under its own heading.
            QCOMPARE(m_print.jobs.at(0).report.html().count(QStringLiteral("相差金额")), 1);
            QCOMPARE(m_print.jobs.at(0).report.html().count(QStringLiteral("未收金额")), 1);

            a->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
            a->tKhName->setText(QStringLiteral("王会员"));
            QTest::mouseClick(a->btnXsmx, Qt::LeftButton);
            QCOMPARE(w->tab(), TF_WlzwKh::DocumentsTab);
            QCOMPARE(w->tdate12->date(), QDate(2024, 3, 31));
            QCOMPARE(w->cxGrid11->rowCount(), 2); // the two sales of 王会员
            w->close();
        }));
    }

    // Tab 2 opens on this month's summary of the default customer; a goods
    // keeps its lines of everyone; the advanced query refuses an empty box,
    // narrows on confirmation and keeps the list on cancel; the flow with
    // its profit, the chart over twelve months as bars and as a line of the
    // quantity; prints and the jump to the sales.
    void consumptionTab()
    {
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on()); }, [&](TF_WlzwKh *w) {
            w->setTab(TF_WlzwKh::ConsumptionTab);
            CustomerGoodsPage *p = w->consumePage;
            QCOMPARE(p->tKhName->text(), QStringLiteral("普通客户")); // the default customer, who bought nothing
            QCOMPARE(p->tdateFrom->date(), QDate(2024, 3, 1));
            QVERIFY(p->rHzb->isChecked());
            QCOMPARE(p->summaryGrid->rowCount(), 0);
            p->tKhName->setText(QStringLiteral("王会员"));
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(p->summaryGrid->rowCount(), 2); // the goods and the discount line
            QVERIFY(p->summaryGrid->locate(QStringLiteral("g_sn"), QStringLiteral("10000001")));
            QCOMPARE(p->gname->text(), QStringLiteral("机油滤芯"));
            QCOMPARE(p->linesGrid->rowCount(), 4); // two sales, 李推荐's sale, the return
            QCOMPARE(p->summaryGrid->footerText(QStringLiteral("zje")), QStringLiteral("￥145.00"));

            p->tKhName->clear();
            QString said;
            onNextModal([&](QWidget *m) {
                said = m->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
                qobject_cast<QMessageBox *>(m)->accept();
            });
            QTest::mouseClick(p->btnGjcx, Qt::LeftButton);
            QCOMPARE(said, QStringLiteral("请选择客户！"));
            QTest::keyClick(w, Qt::Key_F2); // an empty box is the default customer
            QCOMPARE(p->tKhName->text(), QStringLiteral("普通客户"));
            QCOMPARE(p->summaryGrid->rowCount(), 0);
            p->tKhName->setText(QStringLiteral("王会员"));
            QTest::keyClick(w, Qt::Key_F2);
            answerKeyword(QStringLiteral("机油"), true);
            QTest::mouseClick(p->btnGjcx, Qt::LeftButton);
            QCOMPARE(p->summaryGrid->rowCount(), 1);
            QCOMPARE(p->gname->text(), QStringLiteral("机油滤芯"));
            QCOMPARE(p->linesGrid->rowCount(), 4);
            answerKeyword(QStringLiteral("刹车"), false);
            QTest::mouseClick(p->btnGjcx, Qt::LeftButton);
            QCOMPARE(p->summaryGrid->rowCount(), 1);
            QTest::mouseClick(p->btnPrin, Qt::LeftButton);
            QCOMPARE(m_print.jobs.size(), 1);
            QVERIFY(m_print.jobs.at(0).report.html().contains(QStringLiteral("商品销售汇总表")));
            QVERIFY(!m_print.jobs.at(0).report.html().contains(QStringLiteral("00000000")));

            QTest::mouseClick(p->rLsb, Qt::LeftButton);
            QCOMPARE(p->flowGrid->rowCount(), 3); // the keyword went with the new search
            QVERIFY(p->flowGrid->locate(QStringLiteral("gl_djh"), customerworld::PartPaid));
            QCOMPARE(p->flowGrid->value(QStringLiteral("lrl")).toDouble(), 20.0);

            QTest::mouseClick(p->rTjt, Qt::LeftButton);
            QCOMPARE(chartMonths(p->DBChart_Tjh), QStringList{QStringLiteral("2024-03")});
            dm().execSql("update jxc_goodslist set gl_kdrq='2023-05-02' where gl_djh=?", {customerworld::Discounted});
            wlzwkhItem(p->btnMenu->menu(), QStringLiteral("最近12个月(&1)"))->trigger();
            QCOMPARE(p->tdateFrom->date(), QDate(2023, 3, 1));
            QCOMPARE(chartMonths(p->DBChart_Tjh), QStringList({QStringLiteral("2023-05"), QStringLiteral("2024-03")}));
            QVERIFY(qobject_cast<QStackedBarSeries *>(p->DBChart_Tjh->chart()->series().value(0)));
            QTest::mouseClick(p->rQxt, Qt::LeftButton);
            p->comNr->setCurrentText(QStringLiteral("销售总数量"));
            auto *line = qobject_cast<QLineSeries *>(p->DBChart_Tjh->chart()->series().value(0));
            QVERIFY(line);
            QCOMPARE(line->at(0).y(), 5.0);
            QCOMPARE(line->at(1).y(), 10.0);
            QCOMPARE(boxTextDuring([p] { p->btnPrin->click(); }),
                     QStringLiteral("统计图界面不能进行此操作，请切换到汇总表或流水表！"));
            QCOMPARE(m_print.jobs.size(), 1); // nothing printed from the chart

            p->setView(CustomerGoodsPage::Summary);
            p->summaryGrid->menu()->actions().at(0)->trigger(); // 销售明细(&X)
            QCOMPARE(w->tab(), TF_WlzwKh::DocumentsTab);
            QCOMPARE(w->tdate11->date(), QDate(2023, 3, 1));
            QCOMPARE(w->tKhName1->text(), QStringLiteral("王会员"));
            QCOMPARE(w->cxGrid11->rowCount(), 2);
            w->close();
        }));
    }

    // Tab 3: the returns negated, the goods' return lines of the customers
    // in the box only, a customer picked from the shared panel, the period
    // menu, and "回款明细" keeping the tab's period and customer.
    void returnsTab()
    {
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on()); }, [&](TF_WlzwKh *w) {
            w->setTab(TF_WlzwKh::ReturnsTab);
            CustomerGoodsPage *p = w->returnsPage;
            p->tKhName->setText(QStringLiteral("王会员"));
            QTest::mouseClick(p->btnSearch, Qt::LeftButton);
            QVERIFY(p->summaryGrid->locate(QStringLiteral("g_sn"), QStringLiteral("10000001")));
            QCOMPARE(p->summaryGrid->value(QStringLiteral("zje")).toDouble(), -50.0);
            QCOMPARE(p->linesGrid->rowCount(), 1);
            p->tKhName->setText(QStringLiteral("200003"));
            p->setGoodsList(); // lines follow the box, as typed
            QCOMPARE(p->linesGrid->rowCount(), 0);

            p->tKhName->clear();
            QTest::keyClicks(p->tKhName, QStringLiteral("wkh"));
            QVERIFY(w->RzPanelKh->isVisible());
            QTest::keyClick(p->tKhName, Qt::Key_F5);
            QVERIFY(!w->RzPanelKh->isVisible());
            QCOMPARE(p->tKhName->text(), QStringLiteral("王客户"));
            QCOMPARE(p->summaryGrid->rowCount(), 0); // the returns are the member's, not the customer's
            p->tKhName->setText(QStringLiteral("王会员"));
            QTest::mouseClick(p->btnSearch, Qt::LeftButton);
            QCOMPARE(p->summaryGrid->rowCount(), 2);

            wlzwkhItem(p->btnMenu->menu(), QStringLiteral("昨天(&U)"))->trigger();
            QCOMPARE(p->tdateTo->date(), QDate(2024, 3, 19));
            QCOMPARE(p->summaryGrid->rowCount(), 0);
            wlzwkhItem(p->btnMenu->menu(), QStringLiteral("本月(&Y)"))->trigger();
            QTest::mouseClick(p->rLsb, Qt::LeftButton);
            QCOMPARE(p->flowGrid->rowCount(), 2);
            QTest::mouseClick(p->btnPrin, Qt::LeftButton);
            QCOMPARE(m_print.jobs.size(), 1);
            QVERIFY(m_print.jobs.at(0).report.html().contains(QStringLiteral("王会员销售退货流水表")));

            p->flowGrid->menu()->actions().at(2)->trigger(); // 回款明细(&Z)
            QCOMPARE(w->tab(), TF_WlzwKh::ReceiptsTab);
            QCOMPARE(w->receiptsPage->tKhName->text(), QStringLiteral("王会员"));
            QCOMPARE(w->receiptsPage->tdateTo->date(), QDate(2024, 3, 20));
            QCOMPARE(w->receiptsPage->grid->rowCount(), 3); // 王会员's of March: its two sales and the refund
            w->close();
        }));
    }

    // The key boxes of tabs 4, 5 and 7 open the shared customer panel as
    // those of tabs 2 and 3 do: typing narrows it and F5 takes the customer
    // into that tab's box and searches; the button beside the box shows it
    // and Esc puts it away without closing the window; Enter searches with
    // the text as typed and the panel goes.
    void customerPanelOnTheSummaryTabs_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("picked"); // rows for 王客户 in March: its vouchers (the sales are the member's)
        QTest::addColumn<int>("typed");  // rows for the text "普通"
        QTest::newRow("accounts") << int(TF_WlzwKh::AccountsTab) << 1 << 1;
        QTest::newRow("receipts") << int(TF_WlzwKh::ReceiptsTab) << 5 << 0;
        QTest::newRow("events") << int(TF_WlzwKh::EventsTab) << 4 << 0;
    }
    void customerPanelOnTheSummaryTabs()
    {
        QFETCH(int, tab);
        QFETCH(int, picked);
        QFETCH(int, typed);
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on()); }, [&](TF_WlzwKh *w) {
            w->setTab(TF_WlzwKh::Tab(tab));
            CustomerStatsPage *p = tab == TF_WlzwKh::AccountsTab   ? w->accountsPage
                                   : tab == TF_WlzwKh::ReceiptsTab ? w->receiptsPage
                                                                   : w->eventsPage;
            QCOMPARE(p->btnKhSele->objectName(), QStringLiteral("btnKhSele%1").arg(tab + 1));
            QTest::keyClicks(p->tKhName, QStringLiteral("wkh"));
            QVERIFY(w->RzPanelKh->isVisible());
            QCOMPARE(w->RzPanelKh->grid()->rowCount(), 1);
            QTest::keyClick(p->tKhName, Qt::Key_F5);
            QVERIFY(!w->RzPanelKh->isVisible());
            QCOMPARE(p->tKhName->text(), QStringLiteral("王客户"));
            QCOMPARE(w->chosenParty(), customerworld::Customer);
            QCOMPARE(p->grid->rowCount(), picked);

            QTest::mouseClick(p->btnKhSele, Qt::LeftButton);
            QVERIFY(w->RzPanelKh->isVisible());
            if (qEnvironmentVariableIsSet("QILAN_SHOTS"))
                w->grab().save(qEnvironmentVariable("QILAN_SHOTS") + QStringLiteral("/wlzwkh_tab%1_panel.png").arg(tab + 1));
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->RzPanelKh->isVisible());
            QVERIFY(w->isVisible());

            p->tKhName->clear();
            typeText(p->tKhName, QStringLiteral("普通"));
            QVERIFY(w->RzPanelKh->isVisible());
            QTest::keyClick(p->tKhName, Qt::Key_Return);
            QVERIFY(!w->RzPanelKh->isVisible());
            QCOMPARE(p->grid->rowCount(), typed);
            w->close();
        }));
    }

    // The period menus of tabs 4, 5 and 7 set their own tab's period and
    // search it: nothing was received in February.
    void periodMenusOfTheSummaryTabs()
    {
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on()); }, [&](TF_WlzwKh *w) {
            for (CustomerStatsPage *p : {w->accountsPage, w->receiptsPage, w->eventsPage}) {
                w->setTab(p == w->accountsPage ? TF_WlzwKh::AccountsTab
                          : p == w->receiptsPage ? TF_WlzwKh::ReceiptsTab
                                                 : TF_WlzwKh::EventsTab);
                p->search();
                auto *menu = p->findChild<QToolButton *>(p->objectName().replace(QStringLiteral("cxTab"), QStringLiteral("btnMenu")));
                QVERIFY(menu);
                wlzwkhItem(menu->menu(), QStringLiteral("上月(&Z)"))->trigger();
                QCOMPARE(p->tdateFrom->date(), QDate(2024, 2, 1));
                QCOMPARE(p->tdateTo->date(), QDate(2024, 2, 29));
            }
            QCOMPARE(w->receiptsPage->grid->rowCount(), 0);
            QCOMPARE(w->eventsPage->grid->rowCount(), 0);
            QVERIFY(w->accountsPage->grid->locate(QStringLiteral("kh_name"), QStringLiteral("王客户")));
            QCOMPARE(w->accountsPage->grid->value(QStringLiteral("xsje")).toDouble(), 0.0); // 145 in March
            w->close();
        }));
    }

    // "客户消费情况高级查询": the period and customer shown, typed signs
    // dropped, the trimmed text returned on F5.
    void keywordDialogReturnsTheKeyword()
    {
        std::optional<QString> keyword;
        QVERIFY(whileOpen<TF_WlzwKh_Cx>(
            [&] { keyword = TF_WlzwKh_Cx::open(nullptr, QStringLiteral("2024-03-01 至 2024-03-20"), QStringLiteral("王客户")); },
            [](TF_WlzwKh_Cx *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("客户消费情况高级查询"));
                QCOMPARE(d->LGhsName->text(), QStringLiteral("王客户"));
                QStringList captions;
                for (QLabel *l : d->findChildren<QLabel *>())
                    captions << l->text();
                for (const QString &c : {QStringLiteral("以下是您所选择的查询条件："), QStringLiteral("客户名称："),
                                         QStringLiteral("商品信息：")})
                    QVERIFY2(captions.contains(c), qPrintable(c));
                QTest::keyClicks(d->tkey, QStringLiteral(" ab!%'c "));
                QTest::keyClick(d, Qt::Key_F5);
            }));
        QCOMPARE(keyword, std::optional<QString>(QStringLiteral("abc")));
        // Esc answers nothing.
        QVERIFY(whileOpen<TF_WlzwKh_Cx>([&] { keyword = TF_WlzwKh_Cx::open(nullptr, QString(), QString()); },
                                        [](TF_WlzwKh_Cx *d) { QTest::keyClick(d, Qt::Key_Escape); }));
        QVERIFY(!keyword);
    }

    // "我方收款" on a member's sale still owed: the mode dialog, the member's
    // voucher with the sale's open amount proposed, 30 of 90 received and left
    // owing; the list shows the rest and the sale's receipts the new voucher.
    void receiveForTheSaleOfTheRow()
    {
        dm().execSql("update jxc_user set u_xs=1 where u_sn='100002'"); // a sales handler to choose
        // 100 of goods, nothing paid: the 10 left on the card covers 10.
        // The member gives a mobile only; the customer sharing its code has a telephone of its own.
        dm().execSql("update jxc_hyxx set hy_tele='',hy_mobile='13900000009' where hy_sn='200001'");
        auto owing = sale({saleLine("10000001", "10", "10")}, "0");
        owing.number = QStringLiteral("XS240315010009");
        const auto posted = Sales::postSale(owing, programPostingContext());
        QVERIFY2(posted.ok, qPrintable(posted.error));
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on(QStringLiteral("王会员"))); }, [&](TF_WlzwKh *w) {
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), posted.number));
            QString modeCaption, title, owed, question;
            ModalSteps steps;
            steps.then(QString(), [&](QWidget *m) {
                     auto *d = qobject_cast<TF_Wlzwkh_Skfs *>(m);
                     modeCaption = d ? d->rDj->text() : QString();
                     m->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                 })
                .then(QString(), [&](QWidget *m) {
                    auto *v = qobject_cast<TF_WlzwKh_SK *>(m);
                    title = v ? v->windowTitle() : QString();
                    owed = v ? v->qkje->text() : QString();
                    QTest::keyClick(v, Qt::Key_F8); // printed before it is saved
                    v->tfkje->setValue(30);
                    v->btnOK->click();
                })
                .then(QString(), [](QWidget *m) {
                    auto *c = qobject_cast<TF_Wlzwkh_Sk_Chae2 *>(m);
                    QVERIFY(c && c->rQk->isChecked());
                    m->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                })
                .answer(QMessageBox::Yes, &question);
            steps.start();
            QTest::mouseClick(w->btn_FuKuan, Qt::LeftButton);
            QCOMPARE(modeCaption, QStringLiteral("为单据") + posted.number + QStringLiteral("收款"));
            QCOMPARE(title, QStringLiteral("收款单(会员)"));
            QCOMPARE(owed, QStringLiteral("￥90.00"));
            QVERIFY(question.startsWith(QStringLiteral("单据保存后不能修改")));
            QCOMPARE(m_print.jobs.size(), 1);
            const Report &print = m_print.jobs.first().report;
            QCOMPARE(print.name(), QStringLiteral("khsk"));
            QCOMPARE(print.variable(QStringLiteral("khName")), QStringLiteral("王会员"));
            QCOMPARE(print.variable(QStringLiteral("shi")), QStringLiteral("9"));
            // The saved copy and the print before saving name the same party the same way.
            const DocumentPrint::Content saved =
                DocumentPrint::content(scalar("select kf_sn from jxc_khfk order by id desc limit 1"));
            for (const char *k : {"khName", "khTele", "khAddress"})
                QCOMPARE(print.variable(QLatin1String(k)), saved.variables.value(QLatin1String(k)));
            QCOMPARE(print.variable(QStringLiteral("khTele")), QStringLiteral("13900000009"));
            QCOMPARE(scalar("select ls_sfje from jxc_lsxsd where gl_djh=?", {posted.number}).toDouble(), 40.0);
            QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'").toDouble(), -60.0);
            QCOMPARE(w->cxGrid11->value(QStringLiteral("djh")).toString(), posted.number);
            QCOMPARE(Money::fromVariant(w->cxGrid11->value(QStringLiteral("wfje"))).toString(), QStringLiteral("60"));
            QCOMPARE(w->cxGrid13->rowCount(), 2);
            w->close();
        }));
    }

    // A member's payment dated back before the sale it would settle puts its
    // money on the card at its place, which the sale then takes: moving the
    // date shows what the save then puts on the card, as the save writes it.
    void movingTheDateShowsWhatGoesOnTheCard()
    {
        const QString saleNo = owingOnThe20th();
        QVERIFY(!saleNo.isEmpty());
        const TF_WlzwKh_SK::Request r = memberVoucher();
        QString today, datedBack;
        ModalSteps steps;
        leaveOwingAndConfirm(steps);
        QVERIFY(whileOpen<TF_WlzwKh_SK>([&] { TF_WlzwKh_SK::open(nullptr, r); }, [&](TF_WlzwKh_SK *v) {
            v->tfkje->setValue(30);
            today = v->crje->text();
            v->tdate->setDate(QDate(2024, 3, 19));
            datedBack = v->crje->text();
            steps.start();
            v->btnOK->click();
        }));
        QCOMPARE(today, QStringLiteral("￥0.00"));
        QCOMPARE(datedBack, QStringLiteral("￥30.00"));
        QCOMPARE(scalar("select kf_fkje from jxc_khfk where kf_sn like 'KF240319%' and hy_sn='200002'").toDouble(), 30.0);
    }

    // A member's payment dated back keeps the day chosen for it: its copy
    // printed before saving and the saved voucher carry it, as its number
    // does. Dated between two of the member's sales, its write-off takes off
    // only what was owed at its place, and 保存后欠款 says what each choice
    // of 差额处理 leaves.
    void datedBackPaymentKeepsItsDate()
    {
        QVERIFY(!owingOnThe20th().isEmpty());
        auto earlier = sale({saleLine("10000001", "10", "5")}, "0", QString(), QStringLiteral("200002"));
        earlier.number = QStringLiteral("XS240318010001");
        earlier.date = QDate(2024, 3, 18);
        const auto posted = Sales::postSale(earlier, programPostingContext());
        QVERIFY2(posted.ok, qPrintable(posted.error));
        const TF_WlzwKh_SK::Request r = memberVoucher();
        QString owed, left, number;
        ModalSteps steps;
        leaveOwingAndConfirm(steps);
        QVERIFY(whileOpen<TF_WlzwKh_SK>([&] { TF_WlzwKh_SK::open(nullptr, r); }, [&](TF_WlzwKh_SK *v) {
            owed = v->qkje->text();
            v->tfkje->setValue(30);
            v->tdate->setDate(QDate(2024, 3, 19));
            left = v->syqk->text();
            number = v->ldjh->text();
            QTest::keyClick(v, Qt::Key_F8);
            steps.start();
            v->btnOK->click();
        }));
        QCOMPARE(owed, QStringLiteral("￥150.00"));
        QCOMPARE(left, QStringLiteral("￥120.00（优惠后￥100.00）"));
        QVERIFY2(number.startsWith(QStringLiteral("KF240319")), qPrintable(number));
        QCOMPARE(m_print.jobs.size(), 1);
        QCOMPARE(m_print.jobs.first().report.variable(QStringLiteral("kpDate")), QStringLiteral("2024-03-19"));
        QCOMPARE(m_print.jobs.first().report.variable(QStringLiteral("djh")), number);
        QCOMPARE(scalar("select kf_fkrq from jxc_khfk where kf_sn=?", {number}), QStringLiteral("2024-03-19"));
        QCOMPARE(scalar("select substr(xf_rq,1,10) from jxc_hyxf where xf_id=?", {number}), QStringLiteral("2024-03-19"));
    }

    // A member's payment for one sale, dated before that sale: nothing is
    // owed at its place, so the difference dialog does not offer to write
    // the rest off (the choice kept from its last use notwithstanding) and
    // the save leaves it owing, nothing written off.
    void oneSalePaymentDatedBeforeItsSale()
    {
        const QString saleNo = owingOnThe20th();
        QVERIFY(!saleNo.isEmpty());
        TF_WlzwKh_SK::Request r;
        r.partySn = QStringLiteral("200002");
        r.documentNo = saleNo;
        r.member = true;
        TF_Wlzwkh_Sk_Chae2::kept().writeOff = true;
        bool offered = true, owingChosen = false;
        ModalSteps steps;
        steps.then(QString(), [&](QWidget *m) {
                 auto *c = qobject_cast<TF_Wlzwkh_Sk_Chae2 *>(m);
                 QVERIFY(c);
                 offered = c->rYh->isEnabled();
                 owingChosen = c->rQk->isChecked();
                 m->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
             })
            .answer(QMessageBox::Yes);
        QVERIFY(whileOpen<TF_WlzwKh_SK>([&] { TF_WlzwKh_SK::open(nullptr, r); }, [&](TF_WlzwKh_SK *v) {
            v->tfkje->setValue(30);
            v->tdate->setDate(QDate(2024, 3, 19));
            steps.start();
            v->btnOK->click();
        }));
        TF_Wlzwkh_Sk_Chae2::kept() = {};
        QVERIFY(!offered);
        QVERIFY(owingChosen);
        const QString voucher = scalar("select kf_sn from jxc_khfk where kf_sn like 'KF240319%' and hy_sn='200002'");
        QVERIFY(!voucher.isEmpty());
        QCOMPARE(scalar("select count(*) from jxc_fkmx where fk_sn=? and fk_lx=0", {voucher}), QStringLiteral("0"));
        QCOMPARE(scalar("select ls_yfje-ls_sfje from jxc_lsxsd where gl_djh=?", {saleNo}).toDouble(), 70.0);
    }

    // The walk-in member keeps no account: "我方收款" on its sale says so
    // instead of opening a voucher.
    void noReceiptForTheWalkInMember()
    {
        const auto walkIn = Sales::postSale(sale({saleLine("10000001", "10", "1")}, "10", QString(),
                                                 QStringLiteral("100001")),
                                            programPostingContext());
        QVERIFY2(walkIn.ok, qPrintable(walkIn.error));
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on()); }, [&](TF_WlzwKh *w) {
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), walkIn.number));
            QCOMPARE(boxTextDuring([w] { w->btn_FuKuan->click(); }), PartyPayment::WalkInMessage);
            QCOMPARE(scalar("select count(*) from jxc_khfk"), QStringLiteral("5"));
            w->close();
        }));
    }

    // Choosing the account summary, the receipts or the events shows this
    // month of all customers at once, whatever the tab held before.
    void statisticsTabsSearchWhenChosen()
    {
        QVERIFY(whileOpen<TF_WlzwKh>([&] { TF_WlzwKh::open(nullptr, on()); }, [&](TF_WlzwKh *w) {
            const QList<std::pair<TF_WlzwKh::Tab, CustomerStatsPage *>> tabs{{TF_WlzwKh::AccountsTab, w->accountsPage},
                                                                             {TF_WlzwKh::ReceiptsTab, w->receiptsPage},
                                                                             {TF_WlzwKh::EventsTab, w->eventsPage}};
            for (const auto &[tab, page] : tabs) {
                page->tKhName->setText(QStringLiteral("没有这个客户"));
                page->setPeriod(QDate(2020, 1, 1), QDate(2020, 1, 2));
                w->setTab(TF_WlzwKh::DocumentsTab);
                w->setTab(tab);
                QVERIFY(page->tKhName->text().isEmpty());
                QCOMPARE(page->tdateFrom->date(), QDate(2024, 3, 1));
                QCOMPARE(page->tdateTo->date(), QDate(2024, 3, 20));
                QVERIFY2(page->grid->rowCount() > 0, qPrintable(w->cxPage->tabText(tab)));
            }
            w->close();
        }));
    }

    // Where the write-off would take off less than the rest (a payment dated
    // before part of the debt), the write-off's caption says what it takes
    // off and the owing one the whole rest.
    void twoChoiceDialogNamesThePlacedWriteOff()
    {
        QString writeOff, owing;
        QVERIFY(whileOpen<TF_Wlzwkh_Sk_Chae2>(
            [] { TF_Wlzwkh_Sk_Chae2::open(nullptr, Money::fromInt(27), true, Money::fromInt(20)); },
            [&](TF_Wlzwkh_Sk_Chae2 *d) {
                writeOff = d->rYh->text();
                owing = d->rQk->text();
                QTest::keyClick(d, Qt::Key_Escape);
            }));
        QCOMPARE(writeOff, QStringLiteral("该单据对用客欠款20.00元进行核销"));
        QVERIFY2(owing.contains(QStringLiteral("27.00元")), qPrintable(owing));
    }

    // The two-choice dialog keeps the choice of its last use; where the
    // write-off is not allowed it falls back to leaving the rest owing.
    void twoChoiceDialogKeepsItsChoice()
    {
        TF_Wlzwkh_Sk_Chae2::kept() = {};
        QString caption;
        bool writeOffOffered = true, owingChosen = false;
        auto run = [&](bool allowed, bool pickWriteOff) {
            std::optional<QString> mode;
            const bool shown = whileOpen<TF_Wlzwkh_Sk_Chae2>(
                [&] { mode = TF_Wlzwkh_Sk_Chae2::open(nullptr, Money::fromInt(400), allowed); },
                [&](TF_Wlzwkh_Sk_Chae2 *d) {
                    caption = d->rYh->text();
                    writeOffOffered = d->rYh->isEnabled();
                    owingChosen = d->rQk->isChecked();
                    if (pickWriteOff)
                        d->rYh->setChecked(true);
                    d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                });
            return shown ? mode.value_or(QStringLiteral("cancelled")) : QStringLiteral("not shown");
        };
        QCOMPARE(run(true, true), QStringLiteral("yh"));
        QCOMPARE(caption, QStringLiteral("该单据对用客欠款400.00元进行核销"));
        QCOMPARE(run(true, false), QStringLiteral("yh")); // still selected from last time
        QCOMPARE(run(false, false), QStringLiteral("qk"));
        QVERIFY(!writeOffOffered && owingChosen);
        // A cancelled use answers nothing and keeps what it closed on.
        QVERIFY(whileOpen<TF_Wlzwkh_Sk_Chae2>([] { QVERIFY(!TF_Wlzwkh_Sk_Chae2::open(nullptr, Money::fromInt(5), true)); },
                                              [](TF_Wlzwkh_Sk_Chae2 *d) {
                                                  d->rYh->setChecked(true);
                                                  QTest::keyClick(d, Qt::Key_Escape);
                                              }));
        QVERIFY(TF_Wlzwkh_Sk_Chae2::kept().writeOff);
        TF_Wlzwkh_Sk_Chae2::kept() = {};
    }
};

QILAN_TEST_MAIN(TestWlzwKh)
#include "tst_wlzwkh.moc"
#include "core/datamodule.h"
