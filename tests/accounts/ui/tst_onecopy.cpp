#include "businessfixture.h"
#include "testmain.h"
#include "testsupport.h"

#include "accounts/documentprint.h"
#include "accounts/ui/documentview.h"
#include "inventory/ui/ledgerreprint.h"
#include "purchasing/ui/purchasequerypanel.h"
#include "sales/ui/counterreceipt.h"
#include "sales/ui/salesdocprint.h"
#include "ui/printfake.h"
#include "ui/report.h"

#include <QTextDocument>
#include <QtTest>

using namespace BusinessFixture;

namespace {

// The text of a print's page, as the paper shows it.
QString onecopyPageText(const Report &r)
{
    QTextDocument d;
    d.setHtml(r.html());
    return d.toPlainText();
}

}

// A saved document prints one page whichever window asks for it: the
// document query and the salesman view, the accounts windows, the stock
// ledger, the sales query and till history, the documents' own query pages.
class tst_OneCopy : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        QCOMPARE(seedSalesBusiness(), QString());
        QCOMPARE(seedNineDocuments(), QString());
        // A sale paid in part from the card, so that its copies carry the
        // stored-value line.
        dm().execSql("update jxc_lsxsd set pos_xj=78,pos_czk=40 where gl_djh=?", {Sale});
    }
    void cleanup() { m_set.reset(); }

    void everyKindThroughEveryRoad()
    {
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        auto previewed = [&](const std::function<bool()> &open) {
            fake.jobs.clear();
            return open() && fake.jobs.size() == 1 ? std::optional<Report>(fake.jobs.at(0).report) : std::nullopt;
        };
        struct Road {
            const char *name;
            std::function<std::optional<Report>(const QString &)> print;
            QStringList kinds;
        };
        const QList<Road> roads{
            {"单据查询", [&](const QString &n) { return previewed([&] { return DocumentPrint::viewReprint(nullptr, n); }); },
             {"XS", "XT", "KF", "CJ", "CT", "GF"}},
            {"往来账务", [&](const QString &n) { return previewed([&] { return DocumentPrint::view(nullptr, n); }); },
             {"XS", "XT", "KF", "CJ", "CT", "GF"}},
            {"库存明细",
             [](const QString &n) {
                 Report r;
                 return LedgerReprint::report(n, &r) ? std::optional<Report>(r) : std::nullopt;
             },
             {"XS", "XT", "CJ", "CT"}},
            {"销售单据查询/退货查询", [](const QString &n) { return std::optional<Report>(SalesDocPrint::copy(n)); },
             {"XS", "XT"}},
            {"前台历史", [](const QString &n) { return CounterReceipt::historyReport(n); }, {"XS", "XT"}},
            {"进货查询/退货查询",
             [](const QString &n) {
                 return std::optional<Report>(PurchaseQueryUi::savedReport(
                     n.startsWith("CJ") ? PurchaseQuery::Kind::Receipts : PurchaseQuery::Kind::Returns, n));
             },
             {"CJ", "CT"}},
        };
        for (const QString &number : {Sale, CustomerReturn, CustomerVoucher, QString(BusinessFixture::Receipt),
                                      QString(BusinessFixture::PurchaseReturn), SupplierVoucher}) {
            QString first, firstRoad;
            int printed = 0;
            for (const Road &road : roads) {
                if (!road.kinds.contains(number.left(2)))
                    continue;
                const std::optional<Report> r = road.print(number);
                QVERIFY2(r, qPrintable(number + " " + QString::fromUtf8(road.name)));
                const QString page = onecopyPageText(*r);
                ++printed;
                if (first.isEmpty()) {
                    first = page;
                    firstRoad = QString::fromUtf8(road.name);
                    continue;
                }
                QVERIFY2(page == first, qPrintable(number + ": " + QString::fromUtf8(road.name) + " differs from "
                                                   + firstRoad + "\n" + page + "\n----\n" + first));
            }
            QVERIFY(printed >= 2);
            // QILAN_SHOTS=<folder> keeps the page for a look by eye.
            const QString shots = qEnvironmentVariable("QILAN_SHOTS");
            if (!shots.isEmpty())
                DocumentPrint::report(DocumentPrint::reprint(number)).exportPdf(shots + "/copy-" + number + ".pdf");
        }
    }

    // What the owner read wrong: a purchase return states what the supplier
    // owes back, positive; a customer return its figures beside their
    // capitals; a sale and a return the member's card number and telephone,
    // the day alone and the shop's telephone.
    void pagesStateWhatTheOwnerReads()
    {
        const QString ct = onecopyPageText(DocumentPrint::report(DocumentPrint::reprint(BusinessFixture::PurchaseReturn)));
        QVERIFY2(ct.contains(QStringLiteral("应收金额：￥300.00")) && !ct.contains(QStringLiteral("负")), qPrintable(ct));
        const QString xt = onecopyPageText(DocumentPrint::report(DocumentPrint::reprint(CustomerReturn)));
        QVERIFY2(xt.contains(QStringLiteral("应退金额：￥120.00")) && xt.contains(QStringLiteral("大写：壹佰贰拾元整")),
                 qPrintable(xt));
        for (const QString &number : {Sale, CustomerReturn}) {
            const QString page = onecopyPageText(DocumentPrint::report(DocumentPrint::content(number)));
            QVERIFY2(page.contains(QStringLiteral("会员卡号：8001")), qPrintable(page));
            QVERIFY2(page.contains(QStringLiteral("13800000001")), qPrintable(page));
            QVERIFY2(!page.contains(QStringLiteral(":00:")), qPrintable(page));
        }
        // A member with a mobile only: the copy gives the mobile.
        dm().execSql("update jxc_hyxx set hy_tele='',hy_mobile='13900000001' where hy_sn='200001'");
        const QString mobile = onecopyPageText(DocumentPrint::report(DocumentPrint::content(Sale)));
        QVERIFY2(mobile.contains(QStringLiteral("联系电话：13900000001")), qPrintable(mobile));
    }
};

QILAN_TEST_MAIN(tst_OneCopy)
#include "tst_onecopy.moc"
