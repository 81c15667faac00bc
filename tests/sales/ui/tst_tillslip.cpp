// The counter's till slip: a roll of the receipt printer's width with the
// shop, the lines, the payment split, tendered and change, the member's card,
// points and stored value after the sale, the handler, date and number; a
// count-card use with its uses and the uses left.
#include "memberworld.h"
#include "testmain.h"
#include "core/session.h"
#include "core/settings.h"
#include "documents/ui/programcontext.h"
#include "sales/countercarduse.h"
#include "sales/counterlines.h"
#include "sales/counterprintsettings.h"
#include "sales/countersale.h"
#include "sales/ui/counterreceipt.h"

#include <QPageSize>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace salesfixture;

namespace {
// The slip's text as printed, without markup, a caption and its figure
// run together.
QString textOf(const Report &r)
{
    QTextDocument d;
    d.setHtml(r.html());
    return d.toPlainText().remove(QLatin1Char('\n'));
}
}

class TestTillSlip : public SalesFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openSales();
        editSettings().points.amountPerPoint = Money::fromInt(10);
        editSettings().company.name = QStringLiteral("麒澜汽配");
        dm().execSql("update jxc_hyxx set hy_zhje=200 where hy_sn='200001'");
        dm().execSql("update jxc_user set u_name='李收银' where u_sn='100002'");
    }
    void cleanup()
    {
        editSettings().company.name.clear();
        closeSales();
    }

    // 108 paid from the card (80) and in cash (28), 30 handed over.
    void saleSlipHoldsTheWholeCheckout()
    {
        Sales::PosPrintSettings settings;
        settings.title2 = QStringLiteral("欢迎光临");
        settings.footer1 = QStringLiteral("谢谢惠顾");
        settings.amountInCapitals = true;
        QCOMPARE(Sales::savePosPrintSettings(settings), QString());
        QCOMPARE(Sales::CounterLines::stage(session().operatorName, "200001", "10000002", Money::fromInt(36), Money::fromInt(1),
                                            Money::fromInt(3)),
                 QString());
        Sales::CounterSale s;
        s.memberSn = QStringLiteral("200001");
        s.warehouseSn = QStringLiteral("100001");
        s.handlerSn = QStringLiteral("100002");
        s.charged = Money::fromInt(108);
        s.payment.kind = Sales::CounterPayKind::Combined;
        s.payment.stored = Money::fromInt(80);
        s.payment.cash = Money::fromInt(28);
        s.operatorName = session().operatorName;
        const Sales::CounterSaleResult res = Sales::postCounterSale(s, programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));

        const auto slip = CounterReceipt::tillSlip(res.number, {Money::fromInt(30), res.member.points});
        QVERIFY(slip);
        const QString text = textOf(*slip);
        const QString member = scalar("select hy_bh from jxc_hyxx where hy_sn='200001'");
        for (const QString &part :
             {QStringLiteral("麒澜汽配"), QStringLiteral("欢迎光临"), res.number, QStringLiteral("2024-03-15"),
              QStringLiteral("李收银"), QStringLiteral("刹车片3套 × 36.00108.00"),
              QStringLiteral("合计：￥108.00"), QStringLiteral("储值卡：￥80.00"), QStringLiteral("现金：￥28.00"),
              QStringLiteral("收现：￥30.00"), QStringLiteral("找零：￥2.00"), QStringLiteral("大写：壹佰零捌元整"),
              QStringLiteral("会员卡号：") + member, QStringLiteral("卡内余额：￥120.00"), QStringLiteral("谢谢惠顾")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + text));
        QVERIFY2(text.contains(QStringLiteral("当前积分：") + scalar("select hy_jf from jxc_hyxx where hy_sn='200001'")),
                 qPrintable(text));
        // A roll 80 mm wide, as long as the slip; and the PDF of it.
        const QSizeF mm = slip->page().size.size(QPageSize::Millimeter);
        QCOMPARE(mm.width(), 80.0);
        QVERIFY2(mm.height() > 80.0 && mm.height() < 400.0, qPrintable(QString::number(mm.height())));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("slip.pdf");
        QVERIFY(slip->exportPdf(pdf));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("/MediaBox [0 0 227.")); // 80 mm in points
        // A walk-in customer's slip names no card; another series has none.
        QVERIFY(!CounterReceipt::tillSlip(QStringLiteral("XT240315010001")));
        if (!qEnvironmentVariableIsEmpty("QILAN_SHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("QILAN_SHOTS") + QStringLiteral("/tillslip.pdf"));
    }

    // A count-card use: each item with the uses now and the uses left.
    void countCardSlipShowsUsesLeft()
    {
        dm().execSql("insert into jxc_hycs (hy_sn,g_sn,hc_rq,hc_cs,hc_sycs,hc_sele,hc_je,hc_note,a_name) "
                     "values ('200001','10000001','2024-03-01',5,2,1,0,'','admin')");
        const Documents::PostingOutcome res =
            Sales::CountCardUse::use(QStringLiteral("200001"), QString(), programPostingContext());
        QVERIFY2(res.ok, qPrintable(res.error));
        const auto slip = CounterReceipt::tillSlip(res.number);
        QVERIFY(slip);
        const QString text = textOf(*slip);
        QVERIFY2(text.contains(QStringLiteral("本次使用 2 次")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("剩余 3 次")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("合计：￥")), qPrintable(text));
    }
};

QILAN_TEST_MAIN(TestTillSlip)
#include "tst_tillslip.moc"
#include "core/datamodule.h"
