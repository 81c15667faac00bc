/*
 * Turns a counter document's number into paper. For a sale or count-card use, buildSlip gathers
 * header, lines, totals, member figures and settings into a Slip of plain rows; slipReport then
 * renders the rows as HTML for a driver, or slipBytes as ESC/POS for a raw queue, and sendSlip
 * chooses between the two. A Checkout passed along marks a fresh slip and its absence a reprint,
 * and several rows depend on that. The drawer functions work from the same printer settings. The
 * functions that answer a report or bytes let DbError through, while the printing and drawer entry
 * points show it as a message.
 */
#include "sales/ui/counterreceipt.h"

#include "core/dberror.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "platform/escpos.h"
#include "platform/figures.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "sales/counterprintsettings.h"
#include "sales/memberfigures.h"
#include "sales/salesprints.h"
#include "sales/ui/salesdocprint.h"


namespace CounterReceipt {

std::optional<Report> historyReport(const QString &number)
{
    // The series is the first two characters, compared without regard to case: "xt0012" passes as
    // XT, "CG0012" answers nullopt. The number itself goes on to the copy as it was given.
    const QString series = number.left(2).toUpper();
    if (series != QLatin1String("XS") && series != QLatin1String("XT"))
        return std::nullopt;
    // A header not found leaves its values empty; the lines still print.
    return SalesDocPrint::copy(number);
}


namespace {

// The member serial that stands for a customer without a card; writeMember prints no member block
// for it. The counter window compares against the same literal, so the two must stay equal.
const QString WalkIn = QStringLiteral("100001");
// Columns of an 80 mm roll in the printer's standard font.
constexpr int RollColumns = 48;

// Row texts and the printer name pass through here before they enter the HTML, since a "<" or "&"
// in a goods name would otherwise be read as markup.
QString esc(const QString &t) { return Report::escape(t); }

// One row of the slip, laid out the same on a driver's page and in ESC/POS.
struct SlipRow {
    // Pair uses left and right, Title, Centre and Line only left, Rule neither. slipReport and
    // slipBytes each switch over the kinds, so a new kind needs a branch in both.
    enum Kind { Title, Centre, Pair, Line, Rule };
    Kind kind;
    QString left, right;
};

// The device-independent slip: rows in printing order plus the output choices that choosePrinter
// fills in.
struct Slip {
    QList<SlipRow> rows;
    int blankLines = 5;
    QString printer; // the receipt printer the settings name, "" = the default
    int fontPx = 12;
    bool rawQueue = false; // the printer takes ESC/POS
};

using TillHeader = Sales::SalesPrints::TillHeader;

// Appends rows to a slip.
struct SlipWriter {
    // A reference into the Slip being built, so the writer must not outlive that slip.
    QList<SlipRow> &rows;
    void pair(const QString &caption, const QString &figure) { rows.append({SlipRow::Pair, caption, figure}); }
    void line(const QString &text) { rows.append({SlipRow::Line, text, {}}); }
    void centre(const QString &text) { rows.append({SlipRow::Centre, text, {}}); }
    void rule() { rows.append({SlipRow::Rule, {}, {}}); }
};

// Sums and differences are worked out in Money beforehand; the double serves the formatting alone.
QString money(const Money &m) { return DisplayFormat::money(m.toDouble()); }

// settings.printer is a position in the list of installed printers, not a name. With three
// printers 0 to 2 are accepted; -1 or 3 leaves the name empty, which means the default printer.
void choosePrinter(Slip &slip, const Sales::PosPrintSettings &settings)
{
    const QStringList printers = printService().printerNames();
    if (settings.printer >= 0 && settings.printer < printers.size())
        slip.printer = printers.at(settings.printer);
    // Both conditions are needed: the settings must ask for POS mode, and the queue must accept
    // raw data. Otherwise the slip goes through the driver.
    slip.rawQueue = settings.printMode == 1 && printService().takesRawData(slip.printer);
    bool sizeOk = false;
    // The size is kept as text. "14" gives 14, while "7", "30" or text that is no number falls
    // back to 12.
    const int fontPx = Sales::SalesPrints::tillFontSize().toInt(&sizeOk);
    slip.fontPx = sizeOk && fontPx >= 8 && fontPx <= 24 ? fontPx : 12;
    // Blank text means 5 lines, but a typed 0 stays 0. The result is held between 0 and 20: "50"
    // gives 20 and "-2" gives 0.
    slip.blankLines = qBound(0, settings.blankLines.trimmed().isEmpty() ? 5 : settings.blankLines.toInt(), 20);
}

void writeHead(SlipWriter &w, const QString &number, const TillHeader &h, bool copy,
               const Sales::PosPrintSettings &settings)
{
    // The first title line replaces the company's name as the heading. The name then follows in a
    // centred row of its own further down, and only when it differs from the heading, so it does
    // not appear twice.
    const QString title = settings.title1.trimmed().isEmpty() ? currentSettings().company.name : settings.title1.trimmed();
    w.rows.append({SlipRow::Title, title, {}});
    if (!settings.title2.trimmed().isEmpty())
        w.centre(settings.title2.trimmed());
    if (copy)
        w.centre(QStringLiteral("（重打）"));
    if (title != currentSettings().company.name && !currentSettings().company.name.isEmpty())
        w.centre(currentSettings().company.name);
    if (!currentSettings().company.tel.trimmed().isEmpty())
        w.centre(QStringLiteral("电话：") + currentSettings().company.tel.trimmed());
    w.pair(QStringLiteral("单号："), number);
    // Nineteen characters is the length of yyyy-MM-dd hh:mm:ss; whatever follows the seconds is
    // cut off.
    w.pair(QStringLiteral("日期："), h.stamp.left(19));
    // The handler the sale names; a count-card use names none: who was at the till.
    w.pair(QStringLiteral("收银员："), h.handlerName.trimmed().isEmpty() ? h.operatorName : h.handlerName);
    w.rule();
}

// The lines: name, then quantity × price and the amount. Answers the pieces.
double writeLines(SlipWriter &w, const QString &number, const TillHeader &h, bool atCheckout)
{
    // Pay kind 6 is a count-card use: its lines state uses instead of prices, and buildSlip leaves
    // out the totals for the same kind.
    const bool cardUse = h.payKind == 6;
    double pieces = 0;
    for (const Sales::SalesPrints::TillLine &l : Sales::SalesPrints::tillLines(number, cardUse)) {
        // Adds up quantities, not lines: one line of 2 and one of 1.5 give 3.5, which buildSlip
        // prints as the quantity total.
        pieces += l.quantity;
        w.line(l.name);
        if (cardUse) {
            // The uses left are today's: only the slip of the use itself states them.
            const QString used = QStringLiteral("  本次使用 %1 次").arg(DisplayFormat::quantity(l.quantity));
            if (atCheckout)
                w.pair(used, QStringLiteral("剩余 %1 次").arg(DisplayFormat::quantity(
                                                              Sales::SalesPrints::countCardUsesLeft(h.memberSn, l.goodsSn))));
            else
                w.line(used);
        } else {
            // A line of 2 件 at 5 has "  2件 × 5" at the left and the amount 10 at the right, prices
            // in the money format. The indent sets it under the goods name.
            w.pair(QStringLiteral("  %1%2 × %3").arg(DisplayFormat::quantity(l.quantity), l.unit, DisplayFormat::money(l.netPrice)),
                   DisplayFormat::money(l.amount));
        }
    }
    return pieces;
}

// Writes the money rows from the saved header. A discount of zero gets no row, but the total and
// the amount received are printed even at zero.
void writeTotals(SlipWriter &w, const TillHeader &h, const std::optional<Checkout> &checkout,
                 const Sales::PosPrintSettings &settings)
{
    w.pair(QStringLiteral("合计："), money(h.due));
    if (h.discount != Money())
        w.pair(QStringLiteral("优惠："), money(h.discount));
    // 实收 alone is the money received, as on the sale's sheet; a total
    // the card paid part of says so.
    w.pair(h.stored > Money() ? QStringLiteral("实收(含储值卡)：") : QStringLiteral("实收："), money(h.charged));
    if (settings.paymentKinds) {
        // The payment split: each part that was paid, and the change.
        const std::pair<const char *, Money> parts[] = {
            {"储值卡：", h.stored}, {"现金：", h.cash}, {"信用卡：", h.card}, {"代金券：", h.voucher}};
        for (const auto &[caption, amount] : parts)
            if (amount != Money())
                w.pair(QString::fromUtf8(caption), money(amount));
        // Needs the cash handed over, which only a checkout knows, and a cash part to set it
        // against. With 100 tendered and a cash part of 86.50 the change is 13.50. Without payment
        // kinds in the settings neither row appears.
        if (checkout && checkout->tendered && h.cash != Money()) {
            w.pair(QStringLiteral("收现："), money(*checkout->tendered));
            w.pair(QStringLiteral("找零："), money(*checkout->tendered - h.cash));
        }
    }
    // Spells out the same charged amount as the received row, from its text with two decimals, so
    // the two agree.
    if (settings.amountInCapitals)
        w.line(QStringLiteral("大写：") + amountInCapitals(h.charged.toFixed(2)));
}

// Appends the member block, or nothing at all for a sale without a member, for the walk-in serial
// or for a member no longer found. The separating rule comes after these checks, so an absent
// block leaves no stray rule.
void writeMember(SlipWriter &w, const QString &number, const TillHeader &h, const std::optional<Checkout> &checkout)
{
    if (h.memberSn.isEmpty() || h.memberSn == WalkIn)
        return;
    const Sales::MemberSnapshot m = Sales::memberSnapshot(h.memberSn);
    if (!m.exists)
        return;
    w.rule();
    w.pair(QStringLiteral("会员卡号："), m.cardNumber);
    w.pair(QStringLiteral("会员名称："), m.name);
    // The member's points and stored value as they stand now are
    // the sale's own only at its checkout; a copy leaves them out
    // and states the points the sale earned, as kept with it.
    const std::optional<Money> earned = checkout ? checkout->points : Sales::SalesPrints::documentPoints(number);
    // Points that are unknown and points that are zero both leave the row out; the optional must
    // be tested before it is read.
    if (earned && *earned != Money())
        w.pair(QStringLiteral("本次积分："), DisplayFormat::quantity(earned->toDouble()));
    if (checkout) {
        w.pair(QStringLiteral("当前积分："), DisplayFormat::quantity(m.points.toDouble()));
        w.pair(QStringLiteral("卡内余额："), money(m.stored));
    }
}

// `checkout` is what the checkout knew; none for a copy printed later, which
// says so and states only what was true of the sale itself.
std::optional<Slip> buildSlip(const QString &number, const std::optional<Checkout> &checkout,
                              const Sales::PosPrintSettings &settings)
{
    // Only XS documents have a slip. Callers get nullopt for another series and also for a number
    // whose header is not found.
    if (number.left(2).toUpper() != QLatin1String("XS"))
        return std::nullopt;
    const std::optional<TillHeader> h = Sales::SalesPrints::tillHeader(number);
    if (!h)
        return std::nullopt;
    Slip slip;
    choosePrinter(slip, settings);
    // Writes straight into slip.rows, so the order of the calls below is the order on paper.
    SlipWriter w{slip.rows};
    writeHead(w, number, *h, !checkout, settings);
    const double pieces = writeLines(w, number, *h, checkout.has_value());
    w.rule();
    w.pair(QStringLiteral("数量合计："), DisplayFormat::quantity(pieces));
    // A count-card use takes no money at the till, so it ends with the number of uses.
    if (h->payKind != 6)
        writeTotals(w, *h, checkout, settings);
    if (settings.memberFigures)
        writeMember(w, number, *h, checkout);
    if (settings.remark && !h->note.isEmpty())
        w.line(QStringLiteral("备注：") + h->note);
    w.rule();
    for (const QString &footer : {settings.footer1.trimmed(), settings.footer2.trimmed()})
        if (!footer.isEmpty())
            w.centre(footer);
    return slip;
}

// Renders the rows as an HTML template, with paper, margins and printer in meta lines ahead of the
// body. The printer line is left out when no name is set.
Report slipReport(const Slip &slip, const QString &number)
{
    QString t = QStringLiteral("<meta name=\"paper\" content=\"80xroll\">\n<meta name=\"margins\" content=\"4,3,4,3\">\n");
    if (!slip.printer.isEmpty())
        t += QStringLiteral("<meta name=\"printer\" content=\"%1\">\n").arg(esc(slip.printer));
    t += QStringLiteral("<html><body style=\"font-size: %1px;\">\n").arg(slip.fontPx);
    bool inTable = false;
    // Opens or closes the table only when the state changes, so neighbouring Pair and Line rows
    // share one table and their columns align. Pair, Pair, Rule, Pair gives a table of two rows,
    // the rule, then a second table.
    auto table = [&t, &inTable](bool open) {
        if (open != inTable)
            t += open ? QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n")
                      : QStringLiteral("</table>\n");
        inTable = open;
    };
    for (const SlipRow &r : slip.rows) {
        switch (r.kind) {
        case SlipRow::Title:
            table(false);
            t += QStringLiteral("<p align=\"center\"><b style=\"font-size: 130%;\">%1</b></p>\n").arg(esc(r.left));
            break;
        case SlipRow::Centre:
            table(false);
            t += QStringLiteral("<p align=\"center\">%1</p>\n").arg(esc(r.left));
            break;
        case SlipRow::Pair:
            table(true);
            // Both texts are put in by one arg call. With two chained calls, a "%2" inside the
            // caption would be taken for the second placeholder.
            t += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>\n").arg(esc(r.left), esc(r.right));
            break;
        case SlipRow::Line:
            table(true);
            t += QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>\n").arg(esc(r.left));
            break;
        case SlipRow::Rule:
            table(false);
            t += QStringLiteral("<hr/>\n");
            break;
        }
    }
    // The last row may have left a table open.
    table(false);
    // An empty paragraph would collapse; the non-breaking space gives each one the height of a
    // line.
    for (int i = 0; i < slip.blankLines; ++i)
        t += QStringLiteral("<p>&nbsp;</p>\n");
    t += QStringLiteral("</body></html>\n");
    Report report;
    report.setTemplate(t, QStringLiteral("小票") + number);
    return report;
}

// Produces the same rows as slipReport, laid out in 48 columns of text instead of table cells. The
// font size has no part here.
QByteArray slipBytes(const Slip &slip, const Sales::PosPrintSettings &settings, bool openDrawer)
{
    QStringList text;
    for (const SlipRow &r : slip.rows) {
        switch (r.kind) {
        case SlipRow::Title:
        case SlipRow::Centre:
            text << EscPos::centred(r.left, RollColumns);
            break;
        case SlipRow::Pair:
            text << EscPos::pair(r.left, r.right, RollColumns);
            break;
        case SlipRow::Line:
            text << r.left;
            break;
        case SlipRow::Rule:
            text << QString(RollColumns, QLatin1Char('-'));
            break;
        }
    }
    for (int i = 0; i < slip.blankLines; ++i)
        text << QString();
    // The reset comes first so that modes left by an earlier job do not affect this slip. The
    // drawer pulse precedes the text, and the cut follows the blank lines, which therefore stay on
    // this slip.
    QByteArray out = EscPos::reset();
    // The caller and the settings must both agree: a reprint passes false and leaves the drawer
    // shut whatever the settings say.
    if (openDrawer && settings.openDrawer)
        out += EscPos::drawerPulse();
    out += EscPos::lines(text);
    if (settings.cutPaper)
        out += EscPos::cut(true);
    return out;
}

// The slip to the receipt printer: in its own commands where its queue takes
// them (with the drawer and the cut the settings ask for), else through its
// driver. "" or what went wrong.
QString sendSlip(const QString &number, const std::optional<Checkout> &checkout, const Sales::PosPrintSettings &settings,
                 int copies, bool openDrawer, QWidget *parent)
{
    // A document without a slip is no error: the answer is "" and nothing is printed.
    const std::optional<Slip> slip = buildSlip(number, checkout, settings);
    if (!slip)
        return QString();
    if (slip->rawQueue) {
        QString error;
        if (!printService().sendRaw(slip->printer, slipBytes(*slip, settings, openDrawer), copies, &error))
            return QStringLiteral("小票打印失败：") + error;
        return QString();
    }
    // printDirect hands no error back here, so the driver's path answers "".
    printService().printDirect(slipReport(*slip, number), copies, parent);
    return QString();
}

}

std::optional<Report> tillSlip(const QString &number, const std::optional<Checkout> &checkout)
{
    const std::optional<Slip> slip = buildSlip(number, checkout, Sales::loadPosPrintSettings());
    if (!slip)
        return std::nullopt;
    return slipReport(*slip, number);
}

// Does not ask whether the queue takes raw data; a caller that sends these bytes must have settled
// that.
QByteArray tillSlipBytes(const QString &number, const std::optional<Checkout> &checkout, bool openDrawer)
{
    const Sales::PosPrintSettings settings = Sales::loadPosPrintSettings();
    const std::optional<Slip> slip = buildSlip(number, checkout, settings);
    return slip ? slipBytes(*slip, settings, openDrawer) : QByteArray();
}

// The index is checked before it is used, so a true answer also tells openDrawer that
// settings.printer is a valid position.
bool receiptPrinterTakesCommands(const Sales::PosPrintSettings &settings)
{
    const QStringList printers = printService().printerNames();
    return settings.printMode == 1 && settings.printer >= 0 && settings.printer < printers.size()
        && printService().takesRawData(printers.at(settings.printer));
}

const QString DrawerNeedsRawPrinter =
    QStringLiteral("打开钱箱和自动切纸需要POS打印机（打印队列接收原始数据），请在“打印设置”中选择。");
const QString DrawerNeedsRawPrinterHere =
    QStringLiteral("打开钱箱和自动切纸需要POS打印机（打印队列接收原始数据），请将上面的“打印方式”设为“POS打印机”，"
                   "并选择接收原始数据的打印机。");

// The checks run from the general to the particular, and each message takes the earlier ones as
// passed: print mode, then whether any installed queue takes raw data, then whether a printer is
// chosen. What remains is a chosen printer that does not take it.
QString drawerNoteHere(const Sales::PosPrintSettings &settings)
{
    if (receiptPrinterTakesCommands(settings))
        return QString();
    if (settings.printMode != 1)
        return DrawerNeedsRawPrinterHere;
    const QStringList printers = printService().printerNames();
    bool anyRaw = false;
    for (const QString &p : printers)
        anyRaw = anyRaw || printService().takesRawData(p);
    if (!anyRaw)
        return QStringLiteral("打开钱箱和自动切纸需要打印队列接收原始数据的打印机，“选择打印机”中没有这样的打印机，"
                              "请先在系统中安装POS打印机（原始数据队列）。");
    if (settings.printer < 0 || settings.printer >= printers.size())
        return QStringLiteral("打开钱箱和自动切纸需要打印队列接收原始数据的打印机，请在“选择打印机”中选择。");
    return QStringLiteral("所选打印机的打印队列不接收原始数据，不能打开钱箱和自动切纸，请在“选择打印机”中选择"
                          "接收原始数据的打印机。");
}

// Sends a reset and the pulse with no text, so no paper is used. The drawer choice in the settings
// is not consulted: it governs only the pulse that goes with a slip.
void openDrawer(QWidget *parent)
{
    try {
        const Sales::PosPrintSettings settings = Sales::loadPosPrintSettings();
        if (!receiptPrinterTakesCommands(settings)) {
            Msg::info(parent, DrawerNeedsRawPrinter);
            return;
        }
        QString error;
        // at() requires a valid index, which the check above has established.
        const QString printer = printService().printerNames().at(settings.printer);
        if (!printService().sendRaw(printer, EscPos::reset() + EscPos::drawerPulse(), 1, &error))
            Msg::warn(parent, QStringLiteral("打开钱箱失败：") + error);
    } catch (const DbError &e) {
        Msg::warn(parent, e.message());
    }
}

void reprintSlip(const QString &number, QWidget *parent)
{
    try {
        // A reprint leaves the drawer shut.
        const QString error = sendSlip(number, std::nullopt, Sales::loadPosPrintSettings(), 1, false, parent);
        if (!error.isEmpty())
            Msg::warn(parent, error);
    } catch (const DbError &e) {
        Msg::warn(parent, e.message());
    }
}

void printAfterCheckout(const QString &number, const Checkout &checkout, QWidget *parent)
{
    try {
        const Sales::PosPrintSettings settings = Sales::loadPosPrintSettings();
        if (!settings.printAfterCheckout)
            return;
        // "3" prints three copies; empty text, "0", a negative number or text that is no number
        // prints one.
        const int copies = settings.copies.trimmed().toInt();
        const QString error = sendSlip(number, checkout, settings, copies > 0 ? copies : 1, true, parent);
        if (!error.isEmpty())
            Msg::warn(parent, error);
    } catch (const DbError &e) {
        Msg::warn(parent, e.message());
    }
}

}
