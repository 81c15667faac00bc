/*
 * Takes a receipt from a customer or a member and settles what it leaves unpaid. The voucher's
 * open() sets the member flags, then the request, then runs the window; save() picks the
 * difference dialogs that fit the party. Those dialogs answer with the chosen mode, or with
 * nothing when cancelled.
 */
#include "accounts/ui/wlzwkh_sk.h"

#include "accounts/partyledger.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/reported.h"
#include "platform/figures.h"

#include <QRadioButton>

namespace {

const QString kDifferenceText = QStringLiteral("收款金额小于该单据欠款金额，\n请在下面选项中对差额的处理做出选择：");

}

// ---- choice of mode ----------------------------------------------------------

TF_Wlzwkh_Skfs::TF_Wlzwkh_Skfs(QWidget *parent)
    : SpreadOrOneDocument(QStringLiteral("收款"), "rDj", parent)
    , rDj(m_one)
{
}

// ---- differences -------------------------------------------------------------

TF_Wlzwkh_Sk_Chae2::TF_Wlzwkh_Sk_Chae2(QWidget *parent)
    : SpreadDifference({kDifferenceText, QStringLiteral("该单据对用客欠款"), QStringLiteral("该单据客户欠款")}, "rYh", parent)
    , rYh(m_writeOff)
{
    rQk->setChecked(true);
}

// One static value shared by every use of the dialog; it starts on owing.
TF_Wlzwkh_Sk_Chae2::Kept &TF_Wlzwkh_Sk_Chae2::kept()
{
    static Kept kept;
    return kept;
}

std::optional<QString> TF_Wlzwkh_Sk_Chae2::open(QWidget *parent, const Money &difference, bool writeOffAllowed,
                                             const std::optional<Money> &writeOff)
{
    Windows::Opening<TF_Wlzwkh_Sk_Chae2> w(parent);
    (kept().writeOff ? w->rYh : w->rQk)->setChecked(true);
    // Comes after the kept choice is ticked, so that a write-off not allowed this time overrides
    // it.
    w->setDifference(difference, writeOffAllowed, writeOff);
    const bool confirmed = w.run();
    // The choice stays for the next use, confirmed or not.
    if (w.window())
        kept().writeOff = w->rYh->isChecked();
    if (!confirmed)
        return std::nullopt;
    return w->m_mode;
}

TF_WlzwKh_Sk_Chae::TF_WlzwKh_Sk_Chae(QWidget *parent)
    : OneDocumentDifference({kDifferenceText, QStringLiteral("从客户预付款中扣除"), QStringLiteral("该单据对用客欠款"),
                             QStringLiteral("该单据客户欠款")},
                            parent)
{
}

// ---- the voucher ---------------------------------------------------------------

TF_WlzwKh_SK::TF_WlzwKh_SK(QWidget *parent)
    : VoucherDialog({QStringLiteral("收款单(客户)"), QStringLiteral("收款"), QStringLiteral("kh"),
                     QStringLiteral("客户名称："), QStringLiteral("将会自动补齐差额的单据"),
                     VoucherChoices::Handlers::Sales, PartyPayment::Party::Customer},
                    parent)
{
}

// The card factor counts for members only: member false with cardFactor true still stores false.
void TF_WlzwKh_SK::setMember(bool member, bool cardFactor)
{
    m_member = member;
    m_cardFactor = member && cardFactor;
    setWindowTitle(member ? QStringLiteral("收款单(会员)") : QStringLiteral("收款单(客户)"));
}

bool TF_WlzwKh_SK::open(QWidget *parent, const Request &request)
{
    Windows::Opening<TF_WlzwKh_SK> w(parent);
    // Comes before setRequest because party(), cardFactor() and openOpenItems() answer from these
    // flags.
    w->setMember(request.member, request.cardFactor);
    w->setRequest(request);
    return w.run();
}

PartyPayment::Party TF_WlzwKh_SK::party() const
{
    return m_member ? PartyPayment::Party::Member : PartyPayment::Party::Customer;
}

void TF_WlzwKh_SK::openOpenItems()
{
    PartyLedger::openCustomerOpenItems(*m_openItems, m_partySn, m_member);
}

// The first dialog type serves a spread receipt, the second a receipt for one sale. Only a
// customer's single sale gets the dialog that also offers the advance.
bool TF_WlzwKh_SK::save()
{
    // Owing or written off are the only ways to settle a member's rest.
    if (m_member)
        return saveVoucher<TF_Wlzwkh_Sk_Chae2, TF_Wlzwkh_Sk_Chae2>();
    return saveVoucher<TF_Wlzwkh_Sk_Chae2, TF_WlzwKh_Sk_Chae>();
}
