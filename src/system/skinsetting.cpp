/*
 * Reads and replaces the skin name in jxc_skin; neither statement has a where clause, so the table
 * serves as one setting.
 */
#include "system/skinsetting.h"

#include "core/datamodule.h"
#include "documents/smallsave.h"

namespace SkinSetting {

QString stored()
{
    return dm().queryScalar(QStringLiteral("select skin_name from jxc_skin"));
}

Documents::PostingOutcome store(const QString &name)
{
    return Documents::saveInOneTransaction([&] { dm().execSql(QStringLiteral("update jxc_skin set skin_name=?"), {name}); });
}

}
