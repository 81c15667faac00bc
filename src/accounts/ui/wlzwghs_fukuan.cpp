/*
 * Fits the shared payment dialogs to payments made to suppliers. The constructors hand captions
 * and settings to their base classes, and the voucher adds how the supplier's open items are read.
 * When it is saved, the shared saving code is given the two difference dialogs defined here.
 */
#include "accounts/ui/wlzwghs_fukuan.h"

#include "accounts/partyledger.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/reported.h"
#include "platform/figures.h"

#include <QRadioButton>

// ---- choice of mode ----------------------------------------------------------

TF_WlzwGhs_FK1::TF_WlzwGhs_FK1(QWidget *parent)
    : SpreadOrOneDocument(QStringLiteral("付款"), "rFk", parent)
    , rFk(m_one)
{
}

// ---- differences -------------------------------------------------------------

TF_WlzwGhs_Fukuan_Chae::TF_WlzwGhs_Fukuan_Chae(QWidget *parent)
    : SpreadDifference({QStringLiteral("付款金额小于我方欠款金额，\n请在下面选项中对差额的处理作出选择："),
                        QStringLiteral("对我方欠款"), QStringLiteral("我方欠款")},
                       "rHx", parent)
    , rHx(m_writeOff)
{
}

// The chosen mode is read from the window after run(); a cancelled dialog gives nothing, which the
// caller can tell from either mode.
std::optional<QString> TF_WlzwGhs_Fukuan_Chae::open(QWidget *parent, const Money &rest, bool writeOffAllowed,
                                             const std::optional<Money> &writeOff)
{
    Windows::Opening<TF_WlzwGhs_Fukuan_Chae> w(parent);
    w->setDifference(rest, writeOffAllowed, writeOff);
    // Checked after setDifference(), so this choice replaces whichever one that call may have left
    // selected.
    w->rQk->setChecked(true);
    if (!w.run())
        return std::nullopt;
    return w->m_mode;
}

void TF_WlzwGhs_Fukuan_Chae::FormActivate()
{
    SpreadDifference::FormActivate();
    // Set after the base class has done its own activation, so that the focus ends up here.
    rQk->setFocus();
}

TF_Wlzwghs_Fukuan_Chae2::TF_Wlzwghs_Fukuan_Chae2(QWidget *parent)
    : OneDocumentDifference({QStringLiteral("付款金额小于该单据欠款金额，\n请在下面选项中对差额的处理做出选择："),
                             QStringLiteral("从我方预付款中扣除"), QStringLiteral("该单据对我方欠款"),
                             QStringLiteral("该单据我方欠款")},
                            parent)
{
}

// ---- the voucher ---------------------------------------------------------------

TF_WlzwGhs_FuKuan::TF_WlzwGhs_FuKuan(QWidget *parent)
    : VoucherDialog({QStringLiteral("付款单(供货商)"), QStringLiteral("付款"), QStringLiteral("ghs"),
                     QStringLiteral("供货商名称："),
                     QStringLiteral("将会自动补齐差额的单据(说明：此处只对采购单进行差额处理)"),
                     VoucherChoices::Handlers::Purchasing, PartyPayment::Party::Supplier},
                    parent)
{
    // Only receipts take a difference: the other rows are shown plain black.
    cxGrid->setForeground([this](int sourceRow, const QString &) {
        // The callback gets a source row, so the number is read by source row too; the row's place
        // on screen may differ once the grid is sorted or filtered.
        const QString n = cxGrid->model()->sourceValue(sourceRow, QStringLiteral("djh")).toString().trimmed();
        return n.startsWith(QLatin1String("CJ")) ? QColor() : QColor(Qt::black);
    });
}

bool TF_WlzwGhs_FuKuan::open(QWidget *parent, const Request &request)
{
    Windows::Opening<TF_WlzwGhs_FuKuan> w(parent);
    w->setRequest(request);
    return w.run();
}

void TF_WlzwGhs_FuKuan::openOpenItems()
{
    PartyLedger::openOpenItems(*m_openItems, m_partySn);
}

bool TF_WlzwGhs_FuKuan::save()
{
    // The first dialog serves a payment spread over receipts, the second a payment put on one
    // receipt; swapping them would offer the wrong choices.
    return saveVoucher<TF_WlzwGhs_Fukuan_Chae, TF_Wlzwghs_Fukuan_Chae2>();
}
