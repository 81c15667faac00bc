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
#include "platform/figures.h"
#include "ui/printfake.h"

#include <QPageSize>
#include <QStringEncoder>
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

// Brake pads at 36 a set to member 200001 at the counter.
Sales::CounterSaleResult sellBrakePads(int sets, const Sales::CounterPayment &paid)
{
    const QString staged = Sales::CounterLines::stage(session().operatorName, "200001", "10000002", Money::fromInt(36),
                                                      Money::fromInt(1), Money::fromInt(sets)).error;
    if (!staged.isEmpty()) {
        Sales::CounterSaleResult refused;
        refused.error = staged;
        return refused;
    }
    Sales::CounterSale s;
    s.memberSn = QStringLiteral("200001");
    s.warehouseSn = QStringLiteral("100001");
    s.handlerSn = QStringLiteral("100002");
    s.charged = Money::fromInt(36 * sets);
    s.payment = paid;
    s.operatorName = session().operatorName;
    return Sales::postCounterSale(s, programPostingContext());
}

// 108 for three sets: 80 from the card, 28 in cash.
Sales::CounterPayment cardAndCash()
{
    Sales::CounterPayment paid;
    paid.kind = Sales::CounterPayKind::Combined;
    paid.stored = Money::fromInt(80);
    paid.cash = Money::fromInt(28);
    return paid;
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
        settings.paymentKinds = true;
        settings.memberFigures = true;
        QCOMPARE(Sales::savePosPrintSettings(settings).error, QString());
        const Sales::CounterSaleResult res = sellBrakePads(3, cardAndCash());
        QVERIFY2(res.ok, qPrintable(res.error));

        const auto slip = CounterReceipt::tillSlip(res.number, CounterReceipt::Checkout{Money::fromInt(30), res.member.points});
        QVERIFY(slip);
        const QString text = textOf(*slip);
        const QString member = scalar("select hy_bh from jxc_hyxx where hy_sn='200001'");
        for (const QString &part :
             {QStringLiteral("麒澜汽配"), QStringLiteral("欢迎光临"), res.number, QStringLiteral("2024-03-15"),
              QStringLiteral("李收银"), QStringLiteral("刹车片3套 × ￥36.00￥108.00"),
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
        // The half sheet of the same sale: every amount has its capitals, a
        // debt of nothing too.
        const auto sheet = CounterReceipt::historyReport(res.number);
        QVERIFY(sheet);
        QCOMPARE(sheet->variable("qk"), QStringLiteral("零元整"));
        // The money received, and the card's part beside it.
        QCOMPARE(sheet->variable("sf"), QStringLiteral("贰拾捌元整"));
        QCOMPARE(sheet->variable("czkje"), QStringLiteral("￥80.00"));

        // Without the payment kinds and the member's figures the slip has
        // neither the split nor the member's block.
        settings.paymentKinds = false;
        settings.memberFigures = false;
        QCOMPARE(Sales::savePosPrintSettings(settings).error, QString());
        const QString bare = textOf(*CounterReceipt::tillSlip(res.number, CounterReceipt::Checkout{Money::fromInt(30), res.member.points}));
        // The card paid 80 of it: the total received says it holds the card's part.
        QVERIFY2(bare.contains(QStringLiteral("实收(含储值卡)：￥108.00")), qPrintable(bare));
        for (const char *gone : {"储值卡：", "现金：", "找零：", "会员卡号：", "当前积分：", "卡内余额："})
            QVERIFY2(!bare.contains(QString::fromUtf8(gone)), qPrintable(QString::fromUtf8(gone) + " in:\n" + bare));

        // Another series has no slip.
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
        const auto slip = CounterReceipt::tillSlip(res.number, CounterReceipt::Checkout{});
        QVERIFY(slip);
        const QString text = textOf(*slip);
        QVERIFY2(text.contains(QStringLiteral("本次使用 2 次")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("剩余 3 次")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("合计：￥")), qPrintable(text));
        // No employee handled it: the operator at the till is the cashier.
        QVERIFY2(text.contains(QStringLiteral("收银员：") + session().operatorName), qPrintable(text));
        // A copy printed later: the uses left are today's, so it leaves them out.
        const QString copy = textOf(*CounterReceipt::tillSlip(res.number));
        QVERIFY2(copy.contains(QStringLiteral("（重打）")) && copy.contains(QStringLiteral("本次使用 2 次")), qPrintable(copy));
        QVERIFY2(!copy.contains(QStringLiteral("剩余")), qPrintable(copy));
    }

    // A copy of a sale's slip printed after the member has bought again
    // states what was true of that sale and nothing of the member's figures
    // now; the slip of the checkout itself states them.
    void copyStatesTheSaleNotToday()
    {
        Sales::PosPrintSettings settings;
        settings.paymentKinds = true;
        settings.memberFigures = true;
        QCOMPARE(Sales::savePosPrintSettings(settings).error, QString());
        const Sales::CounterSaleResult first = sellBrakePads(3, cardAndCash());
        QVERIFY2(first.ok, qPrintable(first.error));
        QVERIFY(first.member.points > Money());
        const QString earned = QStringLiteral("本次积分：") + DisplayFormat::quantity(first.member.points.toDouble());
        const QString own =
            textOf(*CounterReceipt::tillSlip(first.number, CounterReceipt::Checkout{Money::fromInt(30), first.member.points}));
        QVERIFY2(own.contains(QStringLiteral("卡内余额：￥120.00")) && !own.contains(QStringLiteral("重打")), qPrintable(own));
        Sales::CounterPayment card;
        card.kind = Sales::CounterPayKind::StoredValue;
        const Sales::CounterSaleResult second = sellBrakePads(2, card);
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(scalar("select hy_zhje from jxc_hyxx where hy_sn='200001'"), QStringLiteral("48"));

        const QString copy = textOf(*CounterReceipt::tillSlip(first.number));
        for (const QString &part : {QStringLiteral("（重打）"), first.number, QStringLiteral("实收(含储值卡)：￥108.00"),
                                    QStringLiteral("储值卡：￥80.00"), earned})
            QVERIFY2(copy.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + copy));
        for (const char *gone : {"当前积分：", "卡内余额：", "收现：", "找零："})
            QVERIFY2(!copy.contains(QString::fromUtf8(gone)), qPrintable(QString::fromUtf8(gone) + " in:\n" + copy));
    }

    // The receipt printer: a queue that takes raw data gets the slip in
    // ESC/POS with the drawer pulse and the cut the settings ask for; a
    // driver's queue gets the page; a reprint leaves the drawer shut.
    void receiptPrinterCommandsFollowTheSettings()
    {
        RecordingPrintService fake;
        fake.printers = {QStringLiteral("HP办公"), QStringLiteral("POS80")};
        fake.rawPrinters = {QStringLiteral("POS80")};
        PrintServiceGuard guard(&fake);
        Sales::CounterPayment paid;
        paid.tendered = Money::fromInt(36);
        const Sales::CounterSaleResult res = sellBrakePads(1, paid);
        QVERIFY2(res.ok, qPrintable(res.error));

        const QByteArray pulse("\x1b\x70\x00\x19\xfa", 5), cut("\x1d\x56\x42\x00", 4);
        QStringEncoder gb("GB18030");
        const QByteArray charged = gb.encode(QStringLiteral("实收："));
        struct Case {
            const char *what;
            int mode, printer;
            bool drawer, cutPaper;
            QString action;
            bool pulsed, cutAtEnd;
        };
        const Case cases[] = {
            {"POS printer, raw queue, drawer and cut", 1, 1, true, true, "raw", true, true},
            {"POS printer, raw queue, neither", 1, 1, false, false, "raw", false, false},
            {"POS printer behind a driver", 1, 0, true, true, "direct", false, false},
            {"ordinary printer mode", 0, 1, true, true, "direct", false, false},
        };
        for (const Case &c : cases) {
            Sales::PosPrintSettings settings;
            settings.printAfterCheckout = true;
            settings.printMode = c.mode;
            settings.printer = c.printer;
            settings.openDrawer = c.drawer;
            settings.cutPaper = c.cutPaper;
            settings.copies = QStringLiteral("2");
            QCOMPARE(Sales::savePosPrintSettings(settings).error, QString());
            fake.clear();
            CounterReceipt::printAfterCheckout(res.number, {}, nullptr);
            QVERIFY2(fake.jobs.size() == 1, c.what);
            const auto &job = fake.jobs.first();
            QVERIFY2(job.action == c.action, c.what);
            QCOMPARE(job.copies, 2);
            if (c.action == u"raw") {
                QCOMPARE(job.path, QStringLiteral("POS80"));
                QVERIFY2(job.data.startsWith(QByteArray("\x1b\x40", 2)), c.what);
                QVERIFY2(job.data.contains(pulse) == c.pulsed, c.what);
                QVERIFY2(job.data.endsWith(cut) == c.cutAtEnd, c.what);
                QVERIFY2(job.data.contains(charged), c.what);
            } else {
                QVERIFY2(textOf(job.report).contains(QStringLiteral("实收：￥36.00")), c.what);
            }
        }
        // The history's reprint: the slip cut, the drawer shut.
        Sales::PosPrintSettings settings;
        settings.printMode = 1;
        settings.printer = 1;
        settings.openDrawer = settings.cutPaper = true;
        QCOMPARE(Sales::savePosPrintSettings(settings).error, QString());
        fake.clear();
        CounterReceipt::reprintSlip(res.number, nullptr);
        QCOMPARE(fake.jobs.size(), 1);
        QCOMPARE(fake.jobs.first().copies, 1);
        QVERIFY(!fake.jobs.first().data.contains(pulse));
        QVERIFY(fake.jobs.first().data.endsWith(cut));
        // The End key's drawer: the pulse alone.
        fake.clear();
        CounterReceipt::openDrawer(nullptr);
        QCOMPARE(fake.jobs.size(), 1);
        QCOMPARE(fake.jobs.first().data, QByteArray("\x1b\x40", 2) + pulse);
    }
};

QILAN_TEST_MAIN(TestTillSlip)
#include "tst_tillslip.moc"
#include "core/datamodule.h"
