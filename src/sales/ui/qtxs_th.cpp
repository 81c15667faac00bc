/*
 * Turns the counter's checkout window into a member return by overriding its steps. open() sets
 * the member, the base class keeps the lines and totals, and request() gathers the window's state
 * into one CounterReturn. Both the points preview and the posting start from request(), so they
 * see the same member, warehouse, handler and refund kind. The picker at the end offers goods the
 * member bought at the counter.
 */
#include "sales/ui/qtxs_th.h"
#include "sales/countermember.h"

#include "core/session.h"
#include "core/lookup.h"
#include "documents/documentline.h"
#include "documents/ui/programcontext.h"
#include "ui/combofill.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "sales/counterreturn.h"
#include "sales/salescommon.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TF_Qtxs_Th::TF_Qtxs_Th(QWidget *parent)
    : TF_Qtxs_Add(parent)
{
    setObjectName(QStringLiteral("TF_Qtxs_Th"));
    setWindowTitle(QStringLiteral("会员退货"));
    m_remarkTag = QStringLiteral("qtxs_th");
    // Another warehouse has other stock rows: the quick list is read again.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] { forgetQuickGoods(); });
}

bool TF_Qtxs_Th::open(QWidget *parent, const QString &memberSn)
{
    Windows::Opening<TF_Qtxs_Th> w(parent);
    w->setMember(memberSn);
    return w.run();
}

void TF_Qtxs_Th::FormActivate()
{
    TF_Qtxs_Add::FormActivate();
    // The quick list depends on the member as well as the warehouse, so one read for an earlier
    // member must not be shown here.
    forgetQuickGoods();
    // Cash is chosen before the card button may be disabled; otherwise a disabled button could
    // remain the checked one.
    rXj->setChecked(true);
    // The walk-in customer has no card to refund onto.
    rCzk->setEnabled(!walkIn());
    // request() knows stored value, voucher and cash. Any other button would be posted as cash, so
    // these two are closed.
    rYhk->setEnabled(false);
    rLhjz->setEnabled(false);
}

void TF_Qtxs_Th::openQuickGoods(QueryModel &into) const
{
    Sales::CounterMember::openQuickReturnGoods(into, comboKey(comCk), member());
}

QString TF_Qtxs_Th::pointsText(qint64 points) const
{
    return QStringLiteral("本次退货共退%1分").arg(points);
}

Money TF_Qtxs_Th::pointsFor(const Money &amount, const Money &perPoint) const
{
    Q_UNUSED(perPoint);
    Sales::CounterReturn r = request();
    // The asked amount replaces the window's own refund, so the points belong to that sum. A
    // database error is shown and counts as zero points.
    r.refund = amount;
    try {
        return Sales::counterReturnPoints(r, programPostingContext());
    } catch (const DbError &e) {
        Msg::warn(const_cast<TF_Qtxs_Th *>(this), e.message());
        return Money();
    }
}

Sales::CounterReturn TF_Qtxs_Th::request() const
{
    Sales::CounterReturn r;
    r.memberSn = member();
    r.warehouseSn = comboKey(comCk);
    r.handlerSn = comboKey(comUser);
    r.refund = charged();
    r.shownRate = Money::fromString(tjf->text());
    // Cash is the fallback: neither card nor voucher checked gives Cash.
    r.kind = rCzk->isChecked()   ? Sales::CounterRefundKind::StoredValue
             : rDjq->isChecked() ? Sales::CounterRefundKind::Voucher
                                 : Sales::CounterRefundKind::Cash;
    r.remark = comNote->currentText();
    r.operatorName = session().operatorName;
    return r;
}

void TF_Qtxs_Th::addGoods()
{
    TF_Qtxs_Th_Add::open(this, {QString(), comboKey(comCk), QString(), session().operatorName}, member(), levelRate());
    // Read again whatever the picker returned, so the grid shows the lines as they are now stored.
    reloadLines();
}

bool TF_Qtxs_Th::checkout()
{
    // With no lines the method stops without a message; the warehouse and handler checks follow,
    // and posting comes last. Each failure returns false and leaves the window open for
    // correction.
    if (cxGrid1View->rowCount() == 0)
        return false;
    if (comCk->currentText().isEmpty()) {
        Msg::info(this, QStringLiteral("请选择仓库！"));
        return false;
    }
    if (handlerRefused())
        return false;
    const Sales::CounterReturnResult result = Sales::postCounterReturn(request(), programPostingContext());
    if (!result.ok) {
        Msg::info(this, result.error);
        return false;
    }
    accept();
    return true;
}

TF_Qtxs_Th_Add::TF_Qtxs_Th_Add(QWidget *parent)
    : GoodsPickerEntry<TF_Qtxs_Th_Add, TF_Qtxs_Add2>(QStringLiteral("TF_Qtxs_Th_Add"),
                                                     QStringLiteral("前台销售退货(增加商品)"),
                                                     QStringLiteral("查询商品列表"), parent)
{
    m_returning = true;
}

void TF_Qtxs_Th_Add::narrowList(Documents::GoodsList::Query &query) const
{
    Sales::CounterMember::narrowToBoughtAtCounter(query, memberSn());
}
