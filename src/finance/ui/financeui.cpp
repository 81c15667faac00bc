/*
 * Gives the finance windows their shared parts: the amount box, the employee and account lists,
 * the period pickers and the printed voucher. A window builds its pickers with period, places them
 * with addPeriod and can set them to the current month with thisMonth; all three work on the same
 * Period, which only points to the widgets. The voucher is a fixed HTML layout whose named places
 * are filled from the entry's texts and amount just before the preview.
 */
#include "finance/ui/financeui.h"

#include "finance/cashbank.h"

#include "core/datemenu.h"
#include "core/textutil.h"
#include "platform/displayformat.h"
#include "ui/datemenuui.h"
#include "ui/named.h"
#include "platform/clock.h"
#include "ui/combofill.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace FinanceUi {

namespace {

// The names in double braces must match the variable names set in previewVoucher. The table is
// fourteen columns wide: a label, the amount in capitals and twelve digit cells. The column spans
// of the other rows add up to that number, so a digit column added or removed means changing them
// too.
const char *VoucherLayout = R"(<meta name="paper" content="210x140">
<meta name="orientation" content="portrait">
<meta name="margins" content="10,8,10,8">
<html><body style="font-size: 10pt;">
<h2 align="center" style="font-size: 16pt;">{{bTitle}}</h2>
<p align="right">开票日期：{{printDate}}</p>
<table width="100%" border="1" cellspacing="0" cellpadding="3" style="border-collapse: collapse;">
<tr><td>费用名称</td><td colspan="5">{{fymc}}</td><td colspan="2">付款账户</td><td colspan="6">{{fkfs}}</td></tr>
<tr><td rowspan="2">人民币<br>(大写)</td><td rowspan="2" colspan="1">{{sf}}</td><td align="center">十</td><td align="center">亿</td><td align="center">千</td><td align="center">百</td><td align="center">十</td><td align="center">万</td><td align="center">千</td><td align="center">百</td><td align="center">十</td><td align="center">元</td><td align="center">角</td><td align="center">分</td></tr>
<tr><td align="center">{{shiyi}}</td><td align="center">{{yi}}</td><td align="center">{{qianwan}}</td><td align="center">{{baiwan}}</td><td align="center">{{shiwan}}</td><td align="center">{{wan}}</td><td align="center">{{qian}}</td><td align="center">{{bai}}</td><td align="center">{{shi}}</td><td align="center">{{yuan}}</td><td align="center">{{jiao}}</td><td align="center">{{fen}}</td></tr>
<tr><td>附加说明</td><td colspan="13">{{pnote}}</td></tr>
</table>
<table width="100%" cellspacing="0" cellpadding="2">
<tr><td>经办人：{{uname}}</td><td align="right">操作员：{{aname}}</td></tr>
</table>
</body></html>
)";

}

QDoubleSpinBox *amountBox(QWidget *parent)
{
    auto *b = new QDoubleSpinBox(parent);
    b->setObjectName(QStringLiteral("tfyje"));
    b->setPrefix(QStringLiteral("￥"));
    b->setDecimals(2);
    // Negative amounts can be typed; whether one is accepted is decided when the entry is posted.
    b->setRange(-9999999.99, 9999999.99);
    b->setGroupSeparatorShown(true);
    b->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return b;
}

// A failed fill is reported but does not stop the window. Whatever the list then holds, its first
// item is selected, which is the item for all employees when allItem asks for it; an empty list
// gets no selection.
void fillEmployees(QComboBox *combo, bool allItem)
{
    QString error;
    if (!fillCombo(combo, Finance::CashBank::handlerChoices(allItem), &error))
        Msg::warn(combo->window(), error);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void fillAccounts(QComboBox *combo)
{
    QString error;
    if (!fillCombo(combo, Finance::CashBank::accountChoices(), &error))
        Msg::warn(combo->window(), error);
    // Index -1 means no selection, for a list that came back empty.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void previewVoucher(QWidget *parent, const VoucherText &v)
{
    Report report;
    report.setTemplate(QString::fromUtf8(VoucherLayout), QStringLiteral("voucher"));
    // The voucher shows the size of the amount without its direction, so -80 prints as 80. The
    // capitals and the digit cells both use this value and therefore agree.
    const Money positive = v.amount < Money() ? -v.amount : v.amount;
    report.setVariables({{QStringLiteral("bTitle"), v.title},
                         {QStringLiteral("aname"), v.operatorName},
                         {QStringLiteral("uname"), v.handlerName},
                         {QStringLiteral("fymc"), v.item},
                         {QStringLiteral("fkfs"), v.account},
                         {QStringLiteral("pnote"), v.note.trimmed()},
                         {QStringLiteral("sf"), amountInCapitals(positive.toString())},
                         {QStringLiteral("printDate"), Clock::today().toString(QStringLiteral("yyyy-MM-dd"))}});
    // Fills the digit cells, which the named texts above do not cover. By the headings, 1234.56
    // has its 4 under 元, its 5 under 角 and its 6 under 分.
    report.setVariables(voucherDigits(positive));
    printService().preview(report, parent);
}

Period period(QWidget *parent, const std::function<void()> &run)
{
    // The three names identify the from date, the to date and the menu button; run is handed on to
    // the pickers.
    const PeriodPickers p = buildPeriodPickers(parent, "tdate11", "tdate12", "btnMenu1", run);
    p.menu->setArrowType(Qt::DownArrow);
    return {p.from, p.to, p.menu};
}

void addPeriod(QHBoxLayout *row, const Period &p)
{
    // The labels get the same parent as the date box, so they belong to the window the pickers
    // were built for.
    QWidget *parent = p.from->parentWidget();
    row->addWidget(new QLabel(QStringLiteral("查询日期："), parent));
    row->addWidget(p.from);
    row->addWidget(new QLabel(QStringLiteral("至"), parent));
    row->addWidget(p.to);
    row->addWidget(p.menu);
}

// Sets both ends from one reading of today's date and does not call the period's run itself.
void thisMonth(const Period &p)
{
    const auto range = DateMenu::range(DateMenu::Item::ThisMonth, Clock::today());
    p.from->setDate(range.first);
    p.to->setDate(range.second);
}

}
