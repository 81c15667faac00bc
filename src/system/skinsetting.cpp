#include "system/skinsetting.h"

#include "core/datamodule.h"
#include "core/onetransaction.h"

namespace SkinSetting {

QString stored()
{
    return dm().queryScalar(QStringLiteral("select skin_name from jxc_skin"));
}

QString store(const QString &name)
{
    return inOneTransaction([&] { dm().execSql(QStringLiteral("update jxc_skin set skin_name=?"), {name}); });
}

}
