/*
 * Moves a sale's draft lines between jxc_lsxssp, where a document number groups them, and
 * jxc_lsxssptemp, where Flag and, for parking, the operator do. Both moves copy the rows first and
 * delete the source afterwards, inside one saveInOneTransaction call. The parked rows carry no
 * document number, so restoring needs a number from the caller.
 */
#include "sales/parkedsale.h"

#include "core/datamodule.h"
#include "documents/smallsave.h"

namespace Sales::ParkedSale {

namespace {
const QString Flag = QStringLiteral("XS");
}

bool anyParked()
{
    return !dm().queryScalar(QStringLiteral("select g_sn from jxc_lsxssptemp limit 1")).isEmpty();
}

bool hasParked(const QString &operatorName)
{
    try {
        return !dm().queryScalar(QStringLiteral("select g_sn from jxc_lsxssptemp where ls_flag=? and a_name=? limit 1"),
                                 {Flag, operatorName})
                    .isEmpty();
    } catch (const DbError &) {
        // A failed query answers the same as no parked lines; anyParked lets the DbError through
        // instead.
        return false;
    }
}

Documents::PostingOutcome park(const QString &number, const QString &operatorName)
{
    return Documents::saveInOneTransaction([&] {
        // Has to run before the insert: afterwards it would also delete the operator's rows just
        // parked.
        dm().execSql(QStringLiteral("delete from jxc_lsxssptemp where ls_flag=? and a_name=?"), {Flag, operatorName});
        dm().execSql(QStringLiteral("insert into jxc_lsxssptemp (g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,ls_flag) "
                                    "select g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,? from jxc_lsxssp "
                                    "where gl_djh=? order by id"),
                     {Flag, number});
        dm().execSql(QStringLiteral("delete from jxc_lsxssp where gl_djh=?"), {number});
    });
}

Documents::PostingOutcome restore(const QString &number)
{
    return Documents::saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) "
                                    "select ?,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name from jxc_lsxssptemp "
                                    "where ls_flag=? order by id"),
                     {number, Flag});
        // Uses the insert's own condition, so the rows removed are the ones just copied, whichever
        // operator parked them.
        dm().execSql(QStringLiteral("delete from jxc_lsxssptemp where ls_flag=?"), {Flag});
    });
}

}
