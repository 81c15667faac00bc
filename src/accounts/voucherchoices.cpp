#include "accounts/voucherchoices.h"

#include "core/lookup.h"

namespace VoucherChoices {

ComboSource handlers(Handlers who)
{
    const QString right = who == Handlers::Purchasing ? QStringLiteral("u_cg") : QStringLiteral("u_xs");
    return {QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
            QStringLiteral("where %1<>0 and u_name<>'' and u_name is not null").arg(right)};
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
