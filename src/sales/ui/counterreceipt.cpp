#include "sales/ui/counterreceipt.h"

#include "core/dberror.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "platform/figures.h"
#include "platform/ui/messages.h"
#include "platform/ui/printservice.h"
#include "sales/counterprintsettings.h"
#include "sales/memberfigures.h"
#include "sales/salesprints.h"
#include "sales/ui/salesdocprint.h"

#include <QPrinterInfo>

namespace CounterReceipt {

std::optional<Report> historyReport(const QString &number)
{
    const QString series = number.left(2).toUpper();
    const bool sale = series == QLatin1String("XS");
    if (!sale && series != QLatin1String("XT"))
        return std::nullopt;
    Sales::SalePrintValues v;
    v.companyName = currentSettings().company.name;
    v.companyTel = currentSettings().company.tel;
    v.companyAddress = currentSettings().company.address;
    // A header not found leaves its values empty; the lines still print.
    const Sales::SalesPrints::Header h =
        sale ? Sales::SalesPrints::saleHeader(number) : Sales::SalesPrints::returnHeader(number);
    Sales::SalesPrints::takeHeader(h, v);
    if (h.found)
        v.member = Sales::memberSnapshot(h.customerSn);
    SalesDocPrint::Document d;
    d.number = number;
    if (sale) {
        // Lines at a rate of 0 are the sale's discount line: not on the receipt.
        d.skipZeroRate = true;
        return SalesDocPrint::report(d, v);
    }
    d.templateName = QStringLiteral("xsth");
    d.returnLines = true;
    Report r = SalesDocPrint::report(d, v);
    // A return's receipt shows neither the points nor the telephone.
    r.setVariable(QStringLiteral("hyjf"), QString());
    r.setVariable(QStringLiteral("hytele"), QString());
    return r;
}


namespace {

const QString WalkIn = QStringLiteral("100001");

QString esc(const QString &t) { return Report::escape(t); }

// A row of the slip: the caption left, the figure right.
QString pair(const QString &caption, const QString &figure)
{
    return QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>\n").arg(esc(caption), esc(figure));
}

QString rule() { return QStringLiteral("<hr/>\n"); }

}

std::optional<Report> tillSlip(const QString &number, const Checkout &checkout)
{
    if (number.left(2).toUpper() != QLatin1String("XS"))
        return std::nullopt;
    const Sales::PosPrintSettings settings = Sales::loadPosPrintSettings();
    const std::optional<Sales::SalesPrints::TillHeader> h = Sales::SalesPrints::tillHeader(number);
    if (!h)
        return std::nullopt;
    const QString &stamp = h->stamp;
    const QString &note = h->note;
    const Money due = h->due, charged = h->charged, discount = h->discount;
    const Money cash = h->cash, stored = h->stored, card = h->card, voucher = h->voucher;
    const QString &memberSn = h->memberSn;
    const QString &handler = h->handlerName;
    const bool cardUse = h->payKind == 6;
    auto money = [](const Money &m) { return DisplayFormat::money(m.toDouble()); };

    bool sizeOk = false;
    const int fontPx = Sales::SalesPrints::tillFontSize().toInt(&sizeOk);
    QString t = QStringLiteral("<meta name=\"paper\" content=\"80xroll\">\n<meta name=\"margins\" content=\"4,3,4,3\">\n");
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (settings.printer >= 0 && settings.printer < printers.size())
        t += QStringLiteral("<meta name=\"printer\" content=\"%1\">\n").arg(esc(printers.at(settings.printer)));
    t += QStringLiteral("<html><body style=\"font-size: %1px;\">\n").arg(sizeOk && fontPx >= 8 && fontPx <= 24 ? fontPx : 12);
    const QString title = settings.title1.trimmed().isEmpty() ? currentSettings().company.name : settings.title1.trimmed();
    t += QStringLiteral("<p align=\"center\"><b style=\"font-size: 130%;\">%1</b></p>\n").arg(esc(title));
    if (!settings.title2.trimmed().isEmpty())
        t += QStringLiteral("<p align=\"center\">%1</p>\n").arg(esc(settings.title2.trimmed()));
    if (title != currentSettings().company.name && !currentSettings().company.name.isEmpty())
        t += QStringLiteral("<p align=\"center\">%1</p>\n").arg(esc(currentSettings().company.name));
    if (!currentSettings().company.tel.trimmed().isEmpty())
        t += QStringLiteral("<p align=\"center\">电话：%1</p>\n").arg(esc(currentSettings().company.tel.trimmed()));
    t += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n");
    t += pair(QStringLiteral("单号："), number);
    t += pair(QStringLiteral("日期："), stamp.left(19));
    t += pair(QStringLiteral("收银员："), handler);
    t += QStringLiteral("</table>\n") + rule();

    // The lines: name, then quantity × price and the amount.
    t += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n");
    double pieces = 0;
    for (const Sales::SalesPrints::TillLine &l : Sales::SalesPrints::tillLines(number, cardUse)) {
        pieces += l.quantity;
        t += QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>\n").arg(esc(l.name));
        if (cardUse) {
            const double left = Sales::SalesPrints::countCardUsesLeft(memberSn, l.goodsSn);
            t += pair(QStringLiteral("  本次使用 %1 次").arg(DisplayFormat::quantity(l.quantity)),
                      QStringLiteral("剩余 %1 次").arg(DisplayFormat::quantity(left)));
        } else {
            t += pair(QStringLiteral("  %1%2 × %3")
                          .arg(DisplayFormat::quantity(l.quantity), l.unit, DisplayFormat::editMoney(l.netPrice)),
                      DisplayFormat::editMoney(l.amount));
        }
    }
    t += QStringLiteral("</table>\n") + rule();
    t += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n");
    t += pair(QStringLiteral("数量合计："), DisplayFormat::quantity(pieces));
    if (!cardUse) {
        t += pair(QStringLiteral("合计："), money(due));
        if (discount != Money())
            t += pair(QStringLiteral("优惠："), money(discount));
        t += pair(QStringLiteral("实收："), money(charged));
        // The payment split: each part that was paid.
        const std::pair<const char *, Money> parts[] = {
            {"储值卡：", stored}, {"现金：", cash}, {"银行卡：", card}, {"代金券：", voucher}};
        for (const auto &[caption, amount] : parts)
            if (amount != Money())
                t += pair(QString::fromUtf8(caption), money(amount));
        if (checkout.tendered && cash != Money()) {
            t += pair(QStringLiteral("收现："), money(*checkout.tendered));
            t += pair(QStringLiteral("找零："), money(*checkout.tendered - cash));
        }
        if (settings.amountInCapitals)
            t += QStringLiteral("<tr><td colspan=\"2\">大写：%1</td></tr>\n")
                     .arg(esc(amountInCapitals(charged.toFixed(2))));
    }
    if (!memberSn.isEmpty() && memberSn != WalkIn) {
        const Sales::MemberSnapshot m = Sales::memberSnapshot(memberSn);
        if (m.exists) {
            t += QStringLiteral("<tr><td colspan=\"2\"><hr/></td></tr>\n");
            t += pair(QStringLiteral("会员卡号："), m.cardNumber);
            t += pair(QStringLiteral("会员名称："), m.name);
            if (checkout.points)
                t += pair(QStringLiteral("本次积分："), DisplayFormat::quantity(checkout.points->toDouble()));
            t += pair(QStringLiteral("当前积分："), DisplayFormat::quantity(m.points.toDouble()));
            t += pair(QStringLiteral("卡内余额："), money(m.stored));
        }
    }
    t += QStringLiteral("</table>\n");
    if (settings.remark && !note.isEmpty())
        t += QStringLiteral("<p>备注：%1</p>\n").arg(esc(note));
    t += rule();
    for (const QString &footer : {settings.footer1.trimmed(), settings.footer2.trimmed()})
        if (!footer.isEmpty())
            t += QStringLiteral("<p align=\"center\">%1</p>\n").arg(esc(footer));
    const int blank = qBound(0, settings.blankLines.trimmed().isEmpty() ? 5 : settings.blankLines.toInt(), 20);
    for (int i = 0; i < blank; ++i)
        t += QStringLiteral("<p>&nbsp;</p>\n");
    t += QStringLiteral("</body></html>\n");
    Report r;
    r.setTemplate(t, QStringLiteral("小票") + number);
    return r;
}


void printAfterCheckout(const QString &number, const Checkout &checkout, QWidget *parent)
{
    try {
        const Sales::PosPrintSettings settings = Sales::loadPosPrintSettings();
        if (!settings.printAfterCheckout)
            return;
        const int copies = settings.copies.trimmed().toInt();
        if (const auto report = tillSlip(number, checkout))
            printService().printDirect(*report, copies > 0 ? copies : 1, parent);
    } catch (const DbError &e) {
        Msg::warn(parent, e.message());
    }
}

}
