#include "sales/salepaidparts.h"

namespace Sales {

QString storedValuePartSql(const QString &alias)
{
    return QStringLiteral("(case when %1.ls_zt='qtxs' then coalesce(%1.pos_czk,0) when %1.pos_xj is null then 0 "
                          "else round(min(coalesce(%1.pos_czk,0),%1.ls_sfje-%1.pos_xj),4) end)")
        .arg(alias);
}

}
