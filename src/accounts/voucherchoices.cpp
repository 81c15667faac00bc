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
    ComboSource source{QStringLiteral("jxc_fkfs"), QStringLiteral("fk_name"), QStringLiteral("fk_sn")};
    source.extraItem = addItem;
    return source;
}

ComboSource accounts(const QString &addItem)
{
    ComboSource source{QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn")};
    source.extraItem = addItem;
    return source;
}

}
