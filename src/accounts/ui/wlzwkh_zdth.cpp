/*
 * Checks that the current row of the list is a sale not yet returned whole, then hands its number
 * to a return window: the one that asked for it, or a newly opened one.
 */
#include "accounts/ui/wlzwkh_zdth.h"

#include "accounts/partyledger.h"
#include "accounts/ui/emptylist.h"
#include "accounts/ui/wlzwkh.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/reported.h"
#include "sales/salesreturnposting.h"
#include "sales/ui/xsth.h"

void returnSaleWhole(TF_WlzwKh *w)
{
    if (!listHasRows(w->cxGrid11, w))
        return;
    const QString number = w->cxGrid11->value(QStringLiteral("djh")).toString();
    if (PartyLedger::kindOf(number) != PartyLedger::DocKind::Sale) {
        Msg::info(w, QStringLiteral("单据") + number + QStringLiteral("不能退货，只有“XS”开头的单据才能退货！"));
        return;
    }
    bool returned = false;
    // On failure `returned` may still hold its initial false, so stopping here keeps an unanswered
    // check from passing as "not returned".
    if (!runReported(w, [&] { returned = PartyLedger::returnedWhole(number); }))
        return;
    if (returned) {
        Msg::info(w, Sales::ReturnedWholeMessage);
        return;
    }
    // The accounts window closes only when the callback accepts the sale; otherwise it stays open
    // for another choice.
    if (const auto &intoOpenReturn = w->request().intoOpenReturn) {
        // The return window that opened this one carries on with the lines.
        if (intoOpenReturn(w, number))
            w->close();
        return;
    }
    TF_Xsth::Request request;
    request.take = [number](TF_Xsth *ret) { return ret->takeSale(number); };
    if (const QString error = TF_Xsth::open(w, request); !error.isEmpty()) {
        Msg::info(w, error);
        return;
    }
    w->btnSearch1Click();
}
