/*
 * Adapts the shared document choices for vouchers: handlers maps its argument to a role, while
 * methods and accounts set the caller's text as the extra item on the source they return.
 */
#include "accounts/voucherchoices.h"

#include "core/lookup.h"
#include "documents/choices.h"

namespace VoucherChoices {

ComboSource handlers(Handlers who)
{
    return Documents::Choices::handlers(who == Handlers::Purchasing ? Documents::HandlerRole::Purchasing
                                                                    : Documents::HandlerRole::Sales);
}

ComboSource methods(const QString &addItem)
{
    ComboSource source = Documents::Choices::paymentKinds();
    source.extraItem = addItem;
    return source;
}

ComboSource accounts(const QString &addItem)
{
    ComboSource source = Documents::Choices::paymentAccounts();
    source.extraItem = addItem;
    return source;
}

}
