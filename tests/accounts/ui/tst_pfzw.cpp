/*
 * Works the wholesale member accounts window from end to end: members with their lines on the
 * first page, wholesale sales and returns on the second, payments on the third. The clock, the
 * recording print service and the export handler are set once, while each test gets a newly seeded
 * account set because payments change the balances. Dialogs are answered by steps queued before
 * the click that opens them. What the steps read is kept in local variables and compared later
 * with the screen, the database and the recorded prints.
 */
#include "accounts/ui/pfzw.h"
#include "core/settings.h"
#include "testmain.h"
#include "waitforwork.h"
#include "core/querymodel.h"
#include "core/session.h"
#include "members/ui/hygl_gjcx.h"
#include "accounts/ui/wlzwkh_sk.h"
#include "modal.h"
#include "openwindow.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/printfake.h"
#include "purchaseworld.h"
#include "widgethelpers.h"

#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>

#include <tuple>

// The wholesale member accounts window over a member at -300, one owing a
// cent and two that owe nothing, with a wholesale sale, a wholesale return,
// a counter sale and a count-card top-up.
class TestPfzw : public WindowTest {
    Q_OBJECT
    RecordingPrintService m_print;
    // Put back in cleanupTestCase; m_print is a member, so leaving it installed would leave a
    // pointer to a destroyed object.
    PrintService *m_previous = nullptr;

    static void member(const char *sn, const char *card, const char *name, double balance, double points)
    {
        // Members start with hh_sn 100002, whose factor is 1; the tests about a factor move theirs
        // to another one afterwards. Points are bound before balance, as the columns stand.
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,"
                     "hy_qx,hy_cs,hy_status,hy_jrrq) values (?,'',?,?,'','100002','100002',?,?,0,0,0,0,0,1,'2024-01-02')",
                     {sn, card, name, points, balance});
    }
    // Writes one document in two places: the sale or return with its goods, which the second page
    // lists, and a jxc_goodslist row, which the grid under the members shows. Writing only one of
    // them would leave one of the two views without it.
    static void sale(bool ret, const char *number, const char *memberSn, const char *kind, double qty)
    {
        const QString p = ret ? "th" : "ls";
        dm().execSql(QStringLiteral("insert into %1 (gl_djh,hy_sn,%2_xsrq,%2_zt) values (?,?,'2024-03-10 09:00:00',?)")
                         .arg(ret ? "jxc_xsthd" : "jxc_lsxsd", p),
                     {number, memberSn, kind});
        // The price is fixed at 10, so a quantity of 3 makes a total of 30. A return is stored
        // positive as well.
        dm().execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2_dj,%2_sl,%2_dzl,%2_zje,a_name) "
                                    "values (?,(select min(g_sn) from jxc_goods where g_sn<>'00000000'),10,?,1,?,'admin')")
                         .arg(ret ? "jxc_xsthsp" : "jxc_lsxssp", p),
                     {number, qty, 10 * qty});
        // The member's number goes into ghs_sn here; the lines under the member list are found by
        // it.
        dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_sl,gl_zje,ghs_sn) "
                     "values (?,?,'2024-03-10 09:00:00','G1','配件',10,?,?,?)",
                     {ret ? "xt" : "xs", number, qty, 10 * qty, memberSn});
    }

    // "会员付款" on the current member: the voucher, the amount, the owing
    // choice and the question answered; what the voucher showed on opening.
    static void pay(TF_Pfzw *w, const char *amount, QString *title = nullptr, QString *name = nullptr,
                    QString *owed = nullptr)
    {
        // The chain expects the voucher, then the question about the difference, then a Yes. It
        // therefore suits a payment that leaves a debt, such as 100 toward 300; one that covers
        // the debt, as in paymentAtFactorSplitsWhatGoesOnTheCard, brings no such question. The
        // steps live in this function, so they must all be done when the click returns.
        ModalSteps steps;
        steps.then(QString(), [=](QWidget *m) {
                 auto *v = qobject_cast<TF_WlzwKh_SK *>(m);
                 QVERIFY(v);
                 // The title, name and debt are read before the amount is typed, so they are what
                 // the voucher proposed by itself.
                 if (title)
                     *title = v->windowTitle();
                 if (name)
                     *name = v->partyName->text();
                 if (owed)
                     *owed = v->qkje->text();
                 v->tfkje->setValue(QString::fromLatin1(amount).toDouble());
                 v->btnOK->click();
             })
            .then(QString(), [](QWidget *m) {
                auto *c = qobject_cast<TF_Wlzwkh_Sk_Chae2 *>(m);
                // The choice that leaves the rest owing must already be selected; the step
                // confirms it without choosing.
                QVERIFY(c && c->rQk->isChecked());
                m->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
            })
            .answer(QMessageBox::Yes);
        steps.start();
        click(w, "btn_FuKuan");
    }

    // The values of one column from top to bottom, so a comparison checks the order of the rows
    // along with their content.
    static QString column(QilanGrid *g, const char *field)
    {
        QStringList values;
        for (int r = 0; r < g->rowCount(); ++r)
            values << g->value(r, QLatin1String(field)).toString();
        return values.join(QLatin1Char(','));
    }

private slots:
    void initTestCase()
    {
        Clock::freezeAt(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        m_previous = setPrintService(&m_print);
        // The grid does not write files itself but calls this handler, so exportTo in
        // periodPagesPrintAndExport depends on it.
        QilanGrid::setExportHandler([](const QAbstractItemModel &m, const QString &path, QString *error) {
            return GridExport::toXlsx(m, path, error);
        });
    }
    void cleanupTestCase()
    {
        setPrintService(m_previous);
        Clock::setSource({});
    }
    void init()
    {
        QVERIFY(openSet());
        purchasefixture::seed();
        dm().execSql("update jxc_user set u_xs=1 where u_sn='100002'"); // a sales handler for the voucher
        editSession().operatorName = QStringLiteral("admin");
        editSettings().points.rule = 0;
        editSettings().points.amountPerPoint = Money::fromInt(0);
        dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values ('100002','批发会员',1,0,99,0)");
        // A factor of 1 gives no bonus, so 100 paid is listed as 100.00 stored.
        dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','储值',0,1,0,0)");
        member("200001", "8001", "王批发", -0.01, 50);
        member("200002", "8002", "李批发", 0, 150);
        member("200003", "8003", "赵批发", 0.01, 10);
        member("200004", "8004", "钱批发", -300, 500);
        sale(false, "PF1", "200004", "pf", 3);
        sale(true, "PT1", "200004", "pf", 1);
        sale(false, "LS1", "200004", "ls", 5);
        // Dated inside the current month, so only its kind can keep it off the payments page.
        dm().execSql("insert into jxc_hyxf (hy_sn,xf_rq,xf_je,xf_yhje,xf_zt) values ('200002','2024-03-05','80','0','计次卡续费')");
        // The recorder is shared by the tests; emptied here, each test counts its prints from
        // zero.
        m_print.clear();
    }
    void cleanup() { closeSet(); }

    // The owing filter, the member's lines under the list, the walk-in
    // member refused, and a payment of 100 showing -200 on the same row.
    void owingMembersAndPayment()
    {
        QVERIFY(whileOpen<TF_Pfzw>([&](TF_Pfzw *w) {
            QCOMPARE(w->cxPage->currentIndex(), 0);
            QCOMPARE(w->comHyfl->currentText(), QStringLiteral("所有等级"));
            QCOMPARE(w->comQk->currentText(), QStringLiteral("所有"));
            // The four members added by init and the walk-in member.
            QCOMPARE(w->cxGrid11->rowCount(), 5);
            w->comQk->setCurrentText(QStringLiteral("欠款"));
            // Changing the choice is followed by F2, which runs the search with it.
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(column(w->cxGrid11, "hy_bh"), QStringLiteral("8001,8004"));
            // The sum of -0.01 and -300.
            QCOMPARE(w->cxGrid11->footerText(QStringLiteral("hy_zhje")), QStringLiteral("净额：-￥300.01"));

            QVERIFY(w->cxGrid11->locate(QStringLiteral("hy_sn"), QStringLiteral("200004")));
            QCOMPARE(w->gname->text(), QStringLiteral("钱批发"));
            // The three documents carry the same time, so their order is the reverse of the order
            // in which init wrote them.
            QCOMPARE(column(w->cxGrid12, "gl_djh"), QStringLiteral("LS1,PT1,PF1"));

            // The member's receipt voucher proposes what the member owes; 100
            // of it paid, the rest left owing.
            QString title, name, owed;
            pay(w, "100", &title, &name, &owed);
            QCOMPARE(title, QStringLiteral("收款单(会员)"));
            QCOMPARE(name + "/" + owed, QStringLiteral("钱批发/￥300.00"));
            // The list has been read again with the owing filter still on. At -200 the member
            // still belongs to it and must stay the current row.
            QCOMPARE(w->cxGrid11->value(QStringLiteral("hy_sn")).toString(), QStringLiteral("200004"));
            QCOMPARE(w->cxGrid11->value(QStringLiteral("hy_zhje")).toDouble(), -200.0);
            // The voucher is written for the member with an empty document number.
            QCOMPARE(scalar("select hy_sn||'/'||kf_je||'/'||coalesce(gl_djh,'') from jxc_khfk"), QStringLiteral("200004/100.0/"));

            // The walk-in member is not in the owing list, so the filter is opened again before
            // looking for it.
            w->comQk->setCurrentText(QStringLiteral("所有"));
            w->btnSearch1Click();
            QVERIFY(w->cxGrid11->locate(QStringLiteral("hy_sn"), QStringLiteral("100001")));
            QString message;
            answerNextBox(&message);
            click(w, "btn_FuKuan");
            QCOMPARE(message, QStringLiteral("默认会员不能续费！"));
            w->close();
        }));
    }

    // Page 2 lists wholesale sales and returns (negative) of this month,
    // never the counter sale; page 3 the payment with its amount stored,
    // never the count-card top-up; each page prints and exports.
    // The walk-in member stands first with a long history: its first page
    // shows with the footers waiting, the rest comes when the operator
    // scrolls to its end, newest first as a whole read gives it.
    void longHistoryReadWhenAsked()
    {
        // 250 lines of 2 each for the walk-in member, numbered QT1 to QT250 and sharing one time.
        dm().execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<250) "
                     "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_sl,gl_zje,ghs_sn) "
                     "select 'xs','QT'||i,'2024-03-01 10:00:00','G1','配件',2,1,2,'100001' from n");
        QVERIFY(whileOpen<TF_Pfzw>([&](TF_Pfzw *w) {
            QCOMPARE(w->cxGrid11->value(QStringLiteral("hy_sn")).toString(), QStringLiteral("100001"));
            QCOMPARE(w->cxGrid12->rowCount(), FirstScreenRows);
            // With equal times the line written last comes first, which puts QT1 at row 249 once
            // everything is read.
            QCOMPARE(w->cxGrid12->value(0, "gl_djh").toString(), QStringLiteral("QT250"));
            // A sum over part of the rows would be wrong, so the footer shows a mark until the
            // last row is in.
            QCOMPARE(w->cxGrid12->footerText(QStringLiteral("gl_zje")), QStringLiteral("…"));
            QTest::qWait(50); // nothing is read behind the operator's back
            QCOMPARE(w->cxGrid12->rowCount(), FirstScreenRows);

            QScrollBar *bar = w->cxGrid12->view()->verticalScrollBar();
            // A scroll bar limits its value to its range, so before the grid is laid out, with a
            // maximum of 0, the move to the end would do nothing.
            QTRY_VERIFY(bar->maximum() > 0);
            bar->setValue(bar->maximum());
            // Reaching the end only starts the reading; rows and footer are compared once the
            // source is complete.
            waitForWork([w] { return w->cxGrid12->model()->sourceComplete(); });
            QCOMPARE(w->cxGrid12->rowCount(), 250);
            QCOMPARE(w->cxGrid12->value(249, "gl_djh").toString(), QStringLiteral("QT1"));
            QCOMPARE(w->cxGrid12->footerText(QStringLiteral("gl_zje")), QStringLiteral("￥500.00"));
            w->close();
        }));
    }

    // Goes through the second and third pages and back to the first. Each print adds one job to
    // the same recorder, so the counts 1, 2 and 3 hold only in this order of steps.
    void periodPagesPrintAndExport()
    {
        QVERIFY(whileOpen<TF_Pfzw>([&](TF_Pfzw *w) {
            QVERIFY(w->cxGrid11->locate(QStringLiteral("hy_sn"), QStringLiteral("200004")));
            // Paid before the pages are opened, so that the payments page has a row dated on the
            // frozen day.
            pay(w, "100");

            w->cxPage->setCurrentIndex(TF_Pfzw::ConsumptionPage);
            // The period starts as the first of the month up to today, which is 20 March by the
            // frozen clock.
            QCOMPARE(w->tdate21->date(), QDate(2024, 3, 1));
            QCOMPARE(w->tdate22->date(), QDate(2024, 3, 20));
            // PF1 with 3 and PT1 with -1; the counter sale of 5 is missing. At a price of 10 the
            // footer gives 30 less 10, that is 20.
            QCOMPARE(column(w->cxGrid21, "sl"), QStringLiteral("3,-1"));
            QCOMPARE(w->cxGrid21->footerText(QStringLiteral("zje")), QStringLiteral("￥20.00"));
            w->tHyName2->setText(QStringLiteral("王批"));
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(w->cxGrid21->rowCount(), 0);
            click(w, "btn_Prin3"); // prints even when empty
            QCOMPARE(m_print.jobs.size(), 1);
            QVERIFY(m_print.jobs.last().report.html().contains(QStringLiteral("会员消费总金额：")));

            w->cxPage->setCurrentIndex(TF_Pfzw::PaymentsPage);
            // The top-up of 80 by 8002 on 5 March lies in the period too and must not appear.
            QCOMPARE(column(w->cxGrid3, "hy_bh"), QStringLiteral("8004"));
            QCOMPARE(w->cxGrid3->footerText(QStringLiteral("sjje")), QStringLiteral("￥100.00"));
            click(w, "btn_Prin5");
            QCOMPARE(m_print.jobs.size(), 2);
            const QString html = m_print.jobs.last().report.html();
            QVERIFY(html.contains(QStringLiteral("会员续费情况表")));
            QVERIFY(html.contains(QStringLiteral("查询日期：2024-03-01 至 2024-03-20")));
            // The row count once, in the total row; the sums under the table;
            // its pages laid out a page at a time, as every list's.
            QCOMPARE(html.count(QStringLiteral("记录数：")), 1);
            QVERIFY2(html.contains(QStringLiteral("实际存入：￥100.00")), qPrintable(html.right(600)));
            QVERIFY(m_print.jobs.last().report.listSheet());

            QTemporaryDir dir;
            QString error;
            QVERIFY2(w->cxGrid3->exportTo(dir.filePath("pay.xlsx"), &error), qPrintable(error));
            QVERIFY(QFileInfo(dir.filePath("pay.xlsx")).size() > 0);

            // "昨天" on page 3 moves the period and searches.
            const auto actions = w->PopupMenu_Date->actions();
            for (QAction *a : actions)
                if (a->text() == QStringLiteral("昨天(&U)"))
                    a->trigger();
            // The payment was made on the 20th, so moving the period to the 19th must empty the
            // list.
            QCOMPARE(w->tdate31->date(), QDate(2024, 3, 19));
            QCOMPARE(w->cxGrid3->rowCount(), 0);

            w->cxPage->setCurrentIndex(TF_Pfzw::MembersPage);
            click(w, "btn_Prin1");
            QCOMPARE(m_print.jobs.size(), 3);
            QCOMPARE(m_print.jobs.last().report.name(), QStringLiteral("hyxx"));
            QVERIFY(m_print.jobs.last().report.html().contains(QStringLiteral("钱批发")));
            w->close();
        }));
    }

    // A payment at the card type's factor 1.1 toward 76 owed on three sales,
    // one dated back: before it is saved the voucher lists the sales oldest
    // first with 实付 the money alone beside the card's part, shows the bonus
    // of 5 and the 21 left owing, marks the two sales it settles, and prints
    // the note its save writes; the save then writes just that.
    void paymentAtFactorShowsWhatItSaves()
    {
        member("200005", "8005", "孙批发", -76, 0);
        dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100003','储值九折',0,1.1,0,0)");
        dm().execSql("update jxc_hyxx set hh_sn='100003' where hy_sn='200005'");
        // Open amounts are 52 - 6 - 10 = 36, then 10 and 30, together the 76 of the balance. The
        // last one has the highest number but the earliest date, so sorting by number would give
        // another order than sorting by date.
        for (const auto &[number, day, payable, cash, card] :
             {std::tuple{"XS240312010001", "2024-03-12 10:00:00", 52, 6, 10},
              std::tuple{"XS240315010001", "2024-03-15 10:00:00", 10, 0, 0},
              std::tuple{"XS240315010002", "2024-03-08 10:00:00", 30, 0, 0}})
            dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ls_zt,ck_sn,ls_xsrq,ls_yfje,ls_sfje,pos_xj,pos_czk,ls_yhje,"
                         "u_sn,a_name,ls_note) values (?,'200005','200005','pf','100001',?,?,?,?,?,0,'100002','admin','')",
                         {number, day, payable, cash + card, cash, card});
        QString order, money, stored, owed, bonus, toCard, left, marked, caption;
        QVERIFY(whileOpen<TF_Pfzw>([&](TF_Pfzw *w) {
            QVERIFY(w->cxGrid11->locate(QStringLiteral("hy_sn"), QStringLiteral("200005")));
            ModalSteps steps;
            steps.then(QString(), [&](QWidget *m) {
                     auto *v = qobject_cast<TF_WlzwKh_SK *>(m);
                     QVERIFY(v);
                     // Read before an amount is entered: these columns show the sales as they
                     // stand, not what the payment will do.
                     order = column(v->cxGrid, "djh");
                     money = column(v->cxGrid, "sfje");
                     stored = column(v->cxGrid, "czkje");
                     owed = v->qkje->text();
                     // 50 at factor 1.1 counts as 55: a bonus of 5, nothing for the card, and 76 -
                     // 55 = 21 left owing.
                     v->tfkje->setValue(50);
                     bonus = v->zsje->text();
                     toCard = v->crje->text();
                     left = v->syqk->text();
                     QStringList rows;
                     // A sale the payment reaches is marked by a background colour in the model; a
                     // row without one yields an invalid value.
                     for (int r = 0; r < v->cxGrid->rowCount(); ++r)
                         rows << (v->cxGrid->model()->index(r, 0).data(Qt::BackgroundRole).isValid() ? "1" : "0");
                     marked = rows.join(',');
                     // F8 prints while the voucher is still unsaved, so the note on paper is
                     // worked out in advance and can be compared with the saved one below.
                     QTest::keyClick(v, Qt::Key_F8);
                     v->btnOK->click();
                 })
                .then(QString(), [&](QWidget *m) {
                    auto *c = qobject_cast<TF_Wlzwkh_Sk_Chae2 *>(m);
                    QVERIFY(c);
                    caption = c->rQk->text();
                    m->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                })
                .answer(QMessageBox::Yes);
            steps.start();
            click(w, "btn_FuKuan");
            w->close();
        }));
        QCOMPARE(order, QStringLiteral("XS240315010002,XS240312010001,XS240315010001"));
        // The second sale has 16 stored as paid in ls_sfje, but only the 6 of money belongs in
        // this column; the 10 from the card stands in the next.
        QCOMPARE(money, QStringLiteral("0,6,0"));
        QCOMPARE(stored, QStringLiteral("0,10,0"));
        QCOMPARE(owed, QStringLiteral("￥76.00"));
        // 保存后欠款 says what each choice of 差额处理 leaves: 21 owing, none
        // once written off.
        QCOMPARE(bonus + "/" + toCard + "/" + left, QStringLiteral("￥5.00/￥0.00/￥21.00（优惠后￥0.00）"));
        // The 55 covers the 30 of the oldest sale and puts 25 toward the 36 of the second. Nothing
        // is left for the third, which stays unmarked.
        QCOMPARE(marked, QStringLiteral("1,1,0"));
        QCOMPARE(caption, QStringLiteral("该单据客户欠款21.00元"));

        QCOMPARE(m_print.jobs.size(), 1);
        // The voucher number also finds the payment record below, where it is kept as xf_id.
        const QString kf = scalar("select kf_sn from jxc_khfk where hy_sn='200005'");
        QCOMPARE(m_print.jobs.first().report.variable(QStringLiteral("pnote")), QStringLiteral("销售单合计收款50元，储值卡赠送5元"));
        QCOMPARE(scalar("select kf_note from jxc_khfk where kf_sn=?", {kf}),
                 m_print.jobs.first().report.variable(QStringLiteral("pnote")));
        // The balance rises by money and bonus together: -76 + 55 = -21.
        QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200005'").toDouble(), -21.0);
        QCOMPARE(scalar("select xf_je||'/'||xf_yhje from jxc_hyxf where xf_id=?", {kf}), QStringLiteral("50.0/5.0"));
        // Read by date: the oldest sale has nothing open, the second 36 - 25 = 11 and the third
        // its full 10, which again adds up to 21.
        QCOMPARE(scalar("select group_concat(gl_djh||':'||(ls_yfje-ls_sfje),',') from "
                        "(select * from jxc_lsxsd where hy_sn='200005' order by ls_xsrq)"),
                 QStringLiteral("XS240315010002:0.0,XS240312010001:11.0,XS240315010001:10.0"));
    }

    // At the card type's factor 1.1, 300 paid toward 76 owed: the voucher
    // shows the bonus of 30 beside the 224 its money puts on the card, as
    // its print and the payment record say it, and the record says that 76
    // of it paid the sale (实际存入 keeps money and bonus: 330).
    void paymentAtFactorSplitsWhatGoesOnTheCard()
    {
        member("200006", "8006", "周批发", -76, 0);
        dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100003','储值九折',0,1.1,0,0)");
        dm().execSql("update jxc_hyxx set hh_sn='100003' where hy_sn='200006'");
        // A single sale of 76 with nothing paid on it, equal to the member's debt.
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ls_zt,ck_sn,ls_xsrq,ls_yfje,ls_sfje,pos_xj,pos_czk,ls_yhje,"
                     "u_sn,a_name,ls_note) values ('XS240312010009','200006','200006','pf','100001','2024-03-12 10:00:00',"
                     "76,0,0,0,0,'100002','admin','')");
        QString bonus, toCard, left, remark, credited;
        QColor markShown;
        QVERIFY(whileOpen<TF_Pfzw>([&](TF_Pfzw *w) {
            QVERIFY(w->cxGrid11->locate(QStringLiteral("hy_sn"), QStringLiteral("200006")));
            ModalSteps steps;
            // The payment covers the debt, so no question about a difference comes between the
            // voucher and the final Yes.
            steps.then(QString(), [&](QWidget *m) {
                     auto *v = qobject_cast<TF_WlzwKh_SK *>(m);
                     QVERIFY(v);
                     // 300 at factor 1.1 is worth 330. 76 of the money settles the sale and 224
                     // goes on the card, with the bonus of 30 shown apart.
                     v->tfkje->setValue(300);
                     // The one open sale, the grid's first row, shows the
                     // mark that it will be settled.
                     QTableView *view = v->cxGrid->view();
                     // Takes the picture as painted, where the test before this one asks the
                     // model; a colour set in the model but not drawn would be noticed here. The
                     // point read lies 3 pixels inside the cell, away from its edge.
                     const QImage shot = view->viewport()->grab().toImage();
                     markShown = shot.pixelColor(view->columnViewportPosition(1) + 3, view->rowViewportPosition(0) + 3);
                     bonus = v->zsje->text();
                     toCard = v->crje->text();
                     left = v->syqk->text();
                     QTest::keyClick(v, Qt::Key_F8);
                     v->btnOK->click();
                 })
                .answer(QMessageBox::Yes);
            steps.start();
            click(w, "btn_FuKuan");
            // Opened after the payment is saved, so the new record is in the list.
            w->cxPage->setCurrentIndex(TF_Pfzw::PaymentsPage);
            QVERIFY(w->cxGrid3->locate(QStringLiteral("hy_bh"), QStringLiteral("8006")));
            // textAt gives the cell as the grid displays it, with currency sign and two decimals,
            // which is what the comparison below expects.
            credited = w->cxGrid3->model()->textAt(w->cxGrid3->currentRow(), w->cxGrid3->model()->columnOf(QStringLiteral("sjje")));
            remark = w->cxGrid3->model()->textAt(w->cxGrid3->currentRow(), w->cxGrid3->model()->columnOf(QStringLiteral("dnote")));
            w->close();
        }));
        QCOMPARE(markShown, QColor(0xd6, 0xef, 0xc7));
        QCOMPARE(bonus + "/" + toCard + "/" + left, QStringLiteral("￥30.00/￥224.00/￥0.00"));
        QCOMPARE(m_print.jobs.size(), 1);
        QCOMPARE(m_print.jobs.first().report.variable(QStringLiteral("pnote")),
                 QStringLiteral("销售单合计收款300元，储值卡赠送30元，存入储值卡224元"));
        // The voucher keeps only the part of the money that went on the card, without the bonus.
        QCOMPARE(scalar("select kf_fkje from jxc_khfk where hy_sn='200006'").toDouble(), 224.0);
        QCOMPARE(credited, QStringLiteral("￥330.00"));
        QCOMPARE(remark, QStringLiteral("￥76.00已核销到XS240312010009，￥224.00存入储值卡"));
    }

    // "高级查询" with points > 100 confirmed narrows once; F2 lists again
    // without it; a cancelled dialog searches nothing.
    void advancedQueryOnce()
    {
        QVERIFY(whileOpen<TF_Pfzw>([&](TF_Pfzw *w) {
            QCOMPARE(w->cxGrid11->rowCount(), 5);
            // Set up before the click, since the click waits for the dialog to close. The box has
            // to be ticked as well as the comparison and value filled in.
            onNextModal([](QWidget *dlg) {
                dlg->findChild<QCheckBox *>("chkJf")->setChecked(true);
                dlg->findChild<QComboBox *>("comJf")->setCurrentText(QStringLiteral(">"));
                dlg->findChild<QSpinBox *>("tjf")->setValue(100);
                click(dlg, "btnOK");
            });
            click(w, "btn_Search1");
            // Points of 150 and 500 pass; 50 and 10 do not.
            QCOMPARE(column(w->cxGrid11, "hy_bh"), QStringLiteral("8002,8004"));
            onNextModal([](QWidget *dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
            click(w, "btn_Search1");
            // Still the two rows of the last query: had the cancelled dialog searched with nothing
            // chosen, all five would be back.
            QCOMPARE(w->cxGrid11->rowCount(), 2);
            // F2 searches with the fields of the page alone, so the points condition no longer
            // applies.
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(w->cxGrid11->rowCount(), 5);
            w->close();
        }));
    }
};

QILAN_TEST_MAIN(TestPfzw)
#include "tst_pfzw.moc"
#include "core/datamodule.h"
