#include "../customerworld.h"

#include "accounts/ui/forms.h"
#include "accounts/ui/supplierpickpanel.h"
#include "accounts/ui/wlzwkh.h"
#include "masterdata/ui/forms.h"
#include "modal.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/handoff.h"
#include "platform/ui/printfake.h"
#include "platform/workbook.h"
#include "purchasing/ui/forms.h"
#include "sales/ui/forms.h"
#include "sales/ui/spxs.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace customerworld;

namespace {

QAction *item(QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

}

class TestWlzwKh : public SalesFixture {
    Q_OBJECT
    RecordingPrintService m_print;
    PrintService *m_previous = nullptr;

    TF_WlzwKh *openWindow(const QString &key = QString())
    {
        auto *w = Forms::get<TF_WlzwKh>(QStringLiteral("TF_WlzwKh"));
        w->setRequest({key.isEmpty() ? TF_WlzwKh::Request::None : TF_WlzwKh::Request::Documents, key, false});
        w->show();
        return w;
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
        Forms::destroyAll();
        closeSales();
    }

    // "客户往来帐务(&W)" of the sales window opens tab 1 through the registry
    // with the window's member: that customer's documents of the month.
    void openedFromTheSalesWindow()
    {
        auto *form = Forms::get<TF_Spxs>(QStringLiteral("TF_Spxs"));
        QVERIFY(form);
        form->show();
        form->tghs->setText(QStringLiteral("王会员"));
        QString tab, key;
        int rows = -1;
        onNextModal([&](QWidget *shown) {
            if (auto *w = qobject_cast<TF_WlzwKh *>(shown)) {
                tab = w->cxPage->currentWidget()->objectName();
                key = w->tKhName1->text();
                rows = w->cxGrid11->rowCount();
            }
            shown->close();
        });
        form->btnDetail->menu()->actions().at(1)->trigger();
        QCOMPARE(tab, QStringLiteral("cxTab1"));
        QCOMPARE(key, QStringLiteral("王会员"));
        QCOMPARE(rows, 8); // all of 王客户 this month, 李推荐 not
        QVERIFY(gOpenerTag.isEmpty() && gQueryKey.isEmpty());
        form->close();
    }

    // Filters on the loaded rows, sort by type, a customer picked by typing,
    // the details of a sale and a voucher, the pick panel's "all customers".
    void filterSortPickAndDetails()
    {
        TF_WlzwKh *w = openWindow();
        QCOMPARE(w->tab(), TF_WlzwKh::DocumentsTab);
        QCOMPARE(w->tdate11->date(), QDate(2024, 3, 1));
        QCOMPARE(w->cxGrid11->rowCount(), 9);

        item(w->PopupMenu_Filter, QStringLiteral("欠款单据查询(&Y)"))->trigger();
        QCOMPARE(w->cxGrid11->rowCount(), 4); // part-paid sale, draw, opening, money left (negative)
        QCOMPARE(w->cxGrid11->footerText(QStringLiteral("wfje")), QStringLiteral("￥150.00"));
        item(w->PopupMenu_Filter, QStringLiteral("收款单(&X)"))->trigger();
        QCOMPARE(w->cxGrid11->rowCount(), 5);
        item(w->PopupMenu_Filter, QStringLiteral("所有单据(&U)"))->trigger();
        QCOMPARE(w->cxGrid11->rowCount(), 9);

        w->rSortLx->click();
        QCOMPARE(w->cxGrid11->model()->index(0, 0).siblingAtColumn(
                     w->cxGrid11->model()->columnOf(QStringLiteral("fktype"))).data().toString(),
                 QStringLiteral("商品销售付款"));
        w->rSortRq->click();

        QTest::keyClicks(w->tKhName1, QStringLiteral("wkh"));
        QVERIFY(w->RzPanel_Kh->isVisible());
        QCOMPARE(w->RzPanel_Kh->grid()->rowCount(), 1);
        QTest::keyClick(w->tKhName1, Qt::Key_F5);
        QVERIFY(!w->RzPanel_Kh->isVisible());
        QCOMPARE(w->tKhName1->text(), QStringLiteral("王客户"));
        QCOMPARE(gSelPartySn, Customer);
        QCOMPARE(w->cxGrid11->rowCount(), 8);

        QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), PartPaid));
        QVERIFY(w->khmsg->text().contains(QStringLiteral("出货仓库：主仓库")));
        QCOMPARE(w->cxGrid12->rowCount(), 1);
        QCOMPARE(w->cxGrid13->rowCount(), 3);
        QVERIFY(w->cxPageDetail->isTabVisible(1));
        QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), OpenVoucher));
        QCOMPARE(w->cxGrid12->rowCount(), 0);
        QVERIFY(!w->cxPageDetail->isTabVisible(1));

        QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnGhsSele")), Qt::LeftButton);
        QVERIFY(w->RzPanel_Kh->isVisible());
        w->RzPanel_Kh->chkAll->click();
        QCOMPARE(w->tKhName1->text(), QStringLiteral("全部客户"));
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(w->cxGrid11->rowCount(), 9);

        QString said;
        onNextModal([&](QWidget *m) {
            said = m->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
            qobject_cast<QMessageBox *>(m)->accept();
        });
        QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
        QCOMPARE(said, Forms::unavailableText(QStringLiteral("删除单据")));
        w->close();
    }

    // Tab 1 exported and read back; the statement prints the filtered rows;
    // a sale, a return (positive) and a voucher viewed with the row's values.
    void exportPrintAndView()
    {
        TF_WlzwKh *w = openWindow(QStringLiteral("王客户"));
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
        QVERIFY(statement.contains(QStringLiteral("王客户往来账务")));
        QVERIFY(statement.contains(PartPaid) && statement.contains(OpenVoucher));
        QVERIFY(!statement.contains(Discounted) && !statement.contains(SpentVoucher));

        w->filterPopUpMenu(QString(), 0);
        for (const QString &n : {PartPaid, Return, OpenVoucher}) {
            QVERIFY(w->cxGrid11->locate(QStringLiteral("djh"), n));
            QTest::mouseClick(w->btn_ChaKan, Qt::LeftButton);
        }
        QCOMPARE(m_print.jobs.size(), 4);
        const Report &sale = m_print.jobs.at(1).report;
        QCOMPARE(sale.name(), QStringLiteral("spxs"));
        QVERIFY(sale.html().contains(QStringLiteral("王客户")));
        QCOMPARE(m_print.jobs.at(2).report.variable(QStringLiteral("yf")), QStringLiteral("肆拾伍元整"));
        const Report &voucher = m_print.jobs.at(3).report;
        QCOMPARE(voucher.name(), QStringLiteral("khsk"));
        QVERIFY(voucher.missingTemplateMessage().isEmpty());
        QCOMPARE(voucher.variable(QStringLiteral("bai")), QStringLiteral("1"));
        QVERIFY(voucher.html().contains(QStringLiteral("王客户")));
        w->close();
    }
};

QTEST_MAIN(TestWlzwKh)
#include "tst_wlzwkh.moc"
