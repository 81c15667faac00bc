/*
 * Writes and removes the tie between a return and the document it took back whole; untying also
 * resets the returned mark on that document.
 */
#include "documents/wholereturn.h"

#include "core/datamodule.h"

namespace Documents::WholeReturn {

void tie(const QString &returnNo, const QString &documentNo)
{
    dm().execSql(QStringLiteral("insert into jxc_zdth (th_djh,gl_djh) values (?,?)"), {returnNo, documentNo});
}

void untie(const QString &returnNo)
{
    // The return's number tells its side; each statement finds nothing on the other.
    dm().execSql(QStringLiteral("update jxc_lsxsd set ls_th=0 where gl_djh in (select gl_djh from jxc_zdth where th_djh=?)"),
                 {returnNo});
    dm().execSql(QStringLiteral("update jxc_jhd set j_th=0 where j_sn in (select gl_djh from jxc_zdth where th_djh=?)"),
                 {returnNo});
    // The tie goes last: both updates above find the document through it.
    dm().execSql(QStringLiteral("delete from jxc_zdth where th_djh=?"), {returnNo});
}

}
