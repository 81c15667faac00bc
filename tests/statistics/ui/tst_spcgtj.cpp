#include "../goodspurchasefixture.h"
#include "testmain.h"
#include "modal.h"
#include "testsupport.h"

#include "core/session.h"
#include "inventory/ui/kccx_ghs.h"
#include "platform/clock.h"
#include "ui/chart.h"
#include "ui/classtree.h"
#include "ui/grid.h"
#include "ui/printfake.h"
#include "statistics/ui/spcgtj.h"
#include "statistics/ui/yyfx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class tst_Spcgtj : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;
    std::unique_ptr<TF_Spcgtj> m_form;

    QStringList column(int page, const char *field) const
    {
        QilanGrid *g = m_form->grid(page);
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, QString::fromLatin1(field)).toString();
        return out;
    }
    QStringList numbers() const { return column(0, "gl_djh"); }
    void press(const char *button) { QTest::mouseClick(m_form->findChild<QPushButton *>(button), Qt::LeftButton); }
    QTabWidget *pages() const { return m_form->findChild<QTabWidget *>(QStringLiteral("cxTabs")); }
    // "高级查找" with the dialog answered by `fill`, then "确定(F5)".
    void find(std::function<void(TF_Spcgtj_Cx *)> fill)
    {
        onNextModal([fill](QWidget *w) {
            auto *d = qobject_cast<TF_Spcgtj_Cx *>(w);
            QVERIFY(d);
            fill(d);
            QTest::keyClick(d, Qt::Key_F5);
        });
        press("btn_Search1");
    }

private slots:
    void init()
    {
        Clock::freezeAt(QDateTime(QDate(2026, 3, 31), QTime(20, 0)));
        QCOMPARE(GoodsPurchaseFixture::open(m_set), QString());
        m_form = std::make_unique<TF_Spcgtj>();
        m_form->resize(1024, 700);
        m_form->show();
        m_form->FormActivate();
    }
    void cleanup()
    {
        m_form.reset();
        m_set.reset();
        Clock::setSource({});
    }

    // Opening lists this month's lines, the last evening's too; the summary
    // nets the return; the class page ignores the goods box.
    void opensOnTheMonth()
    {
        QCOMPARE(numbers(), QStringList({"CJ3", "CJ2", "CJ5", "CT1", "CJ1"}));
        QCOMPARE(m_form->grid(0)->footerText(QStringLiteral("gl_kdrq")), QStringLiteral("5"));
        auto *tName = m_form->findChild<QLineEdit *>(QStringLiteral("tName"));
        QTest::keyClicks(tName, QStringLiteral("G1"));
        QTest::keyClick(tName, Qt::Key_Return);
        QCOMPARE(numbers(), QStringList({"CT1", "CJ1"}));
        pages()->setCurrentIndex(1);
        QCOMPARE(column(1, "sl"), QStringList({"15"}));
        pages()->setCurrentIndex(2);
        QCOMPARE(column(2, "gcname"), QStringList({"轮胎", "子轮胎", "机油"}));
        // A class from the tree: it and its sub-class, not "201001".
        auto *panel = m_form->findChild<QWidget *>(QStringLiteral("RzPanel_GClass"));
        QTest::mouseClick(m_form->findChild<QLineEdit *>(QStringLiteral("tsplb")), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QVERIFY(panel->findChild<ClassTree *>(QStringLiteral("DBTreeView"))->select(2));
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("btnOk2")), Qt::LeftButton);
        QCOMPARE(m_form->findChild<QLineEdit *>(QStringLiteral("tsplb"))->text(), QStringLiteral("轮胎"));
        QCOMPARE(column(2, "gcname"), QStringList({"轮胎", "子轮胎"}));
        pages()->setCurrentIndex(3);
        QCOMPARE(m_form->chart()->chart()->series().size(), 1);
        if (!qEnvironmentVariableIsEmpty("SPCGTJ_SHOT")) {
            QTest::qWait(200); // the chart draws its axes and title on the next paint
            m_form->grab().save(qEnvironmentVariable("SPCGTJ_SHOT") + QStringLiteral("/spcgtj_chart.png"));
            tName->clear();
            QTest::qWait(50);
            pages()->setCurrentIndex(0);
            m_form->grab().save(qEnvironmentVariable("SPCGTJ_SHOT") + QStringLiteral("/spcgtj.png"));
        }
    }

    // A found list lasts for one search: F2, a page change or a period from
    // the menu list without the find choices.
    void findActsOnce()
    {
        find([](TF_Spcgtj_Cx *d) { d->comDj->setCurrentText(QStringLiteral("退货单")); });
        QCOMPARE(numbers(), QStringList({"CT1"}));
        QTest::keyClick(m_form.get(), Qt::Key_F2);
        QCOMPARE(numbers().size(), 5);

        find([](TF_Spcgtj_Cx *d) { d->comUser->setCurrentText(QStringLiteral("李四")); });
        QCOMPARE(numbers(), QStringList({"CJ3", "CJ2"}));
        pages()->setCurrentIndex(1);
        QCOMPARE(column(1, "g_sn"), QStringList({"G1", "G2", "G3"}));

        pages()->setCurrentIndex(0);
        find([](TF_Spcgtj_Cx *d) {
            d->comCk->setCurrentIndex(d->comCk->findText(QStringLiteral("分仓")));
            QCOMPARE(d->comDj->currentIndex(), 0); // opens on "all" again
        });
        QCOMPARE(numbers(), QStringList({"CJ2"}));
        QVERIFY(m_form->pendingFind().isEmpty());
    }

    // Typed and not picked, the supplier text matches any code, mnemonic or
    // name holding it; picked from the list, only that supplier's code.
    void typedOrPickedSupplier()
    {
        find([](TF_Spcgtj_Cx *d) { QTest::keyClicks(d->tGhs, QStringLiteral("S1")); });
        QCOMPARE(numbers(), QStringList({"CJ3", "CJ2", "CT1", "CJ1"}));
        find([](TF_Spcgtj_Cx *d) {
            QTest::keyClicks(d->tGhs, QStringLiteral("S1"));
            QVERIFY(d->RzPanel_Ghs->isVisible());
            QVERIFY(d->RzPanel_Ghs->grid->locate(QStringLiteral("ghs_sn"), QStringLiteral("S1")));
            if (!qEnvironmentVariableIsEmpty("SPCGTJ_SHOT"))
                d->grab().save(qEnvironmentVariable("SPCGTJ_SHOT") + QStringLiteral("/spcgtj_cx.png"));
            QTest::mouseClick(d->RzPanel_Ghs->findChild<QPushButton *>(QStringLiteral("btnOk2")), Qt::LeftButton);
            QCOMPARE(d->tGhs->text(), QStringLiteral("甲供货商"));
        });
        QCOMPARE(numbers(), QStringList({"CT1", "CJ1"}));
    }

    // "查看单据" previews the receipt of the line; the list prints with its
    // period; on the class page "高级查找" opens nothing; the chart and the
    // summaries view no document and the chart prints nothing.
    void viewPrintAndTheOtherPages()
    {
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        QVERIFY(m_form->grid(0)->locate(QStringLiteral("gl_djh"), QStringLiteral("CJ1")));
        press("btn_ChaKan");
        QCOMPARE(fake.jobs.size(), 1);
        QCOMPARE(fake.jobs.first().report.name(), QStringLiteral("cgjh"));
        press("btn_Prin");
        QCOMPARE(fake.jobs.size(), 2);
        QCOMPARE(fake.jobs.last().report.variable(QStringLiteral("date1")), QStringLiteral("2026-03-01"));
        QVERIFY2(fake.jobs.last().report.html().contains(
                     QStringLiteral("采购日期：2026-03-01 至 2026-03-31    打印日期：2026-03-31 20:00:00")),
                 qPrintable(fake.jobs.last().report.html().left(600)));
        pages()->setCurrentIndex(2);
        press("btn_Search1");
        QVERIFY(!m_form->findChild<TF_Spcgtj_Cx *>());
        press("btn_ChaKan");
        pages()->setCurrentIndex(3);
        press("btn_Prin");
        QCOMPARE(fake.jobs.size(), 2);
    }

    // The business analysis's "采购情况" opens this window.
    void businessAnalysisLinkOpensIt()
    {
        editSession().operatorRole = QStringLiteral("100001");
        TF_Yyfx yyfx;
        QString opened;
        onNextModal([&](QWidget *w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        yyfx.openLink(QStringLiteral("cgqk"));
        QCOMPARE(opened, QStringLiteral("TF_Spcgtj"));
    }
};

QILAN_TEST_MAIN(tst_Spcgtj)
#include "tst_spcgtj.moc"
