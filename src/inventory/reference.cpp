/*
 * Keeps the rows of jxc_ckjth, one table for both lists, told apart by jt_flag. The reading side
 * is openList, goodsInfo and quantity; add, change and remove write, each inside its own
 * saveInOneTransaction call. The writes that take a flag check it before that call. add also goes
 * through goodsInfo, which gives it the code and the supplier name it stores.
 */
#include "inventory/reference.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "documents/smallsave.h"
#include "core/querymodel.h"
#include "platform/clock.h"

#include <QSqlQuery>
#include <QVariant>

namespace Inventory::Reference {

namespace {
bool validFlag(const QString &flag)
{
    return flag == QLatin1String("j") || flag == QLatin1String("t");
}

const QString BadFlag = QStringLiteral("参考类别无效。");
}

void openList(QueryModel &into, const QString &flag)
{
    // Any flag other than "j" opens the return list here, while add and change refuse an unknown
    // flag.
    into.open(QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_kc from jxc_ckjth a,"
                             "jxc_goods b where a.g_sn=b.g_sn and a.jt_flag=? order by a.id"),
              {flag == QLatin1String("j") ? QStringLiteral("j") : QStringLiteral("t")});
}

bool goodsInfo(const QString &goodsSn, GoodsInfo *info)
{
    // A goods whose supplier was removed is still shown; its row just gets
    // no supplier name.
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.g_sn,a.g_name,a.gg_name,a.dw_name,a.g_sccs,a.color_name,"
                                                 "a.g_kc,a.g_bz,b.ghs_name from jxc_goods a left join jxc_ghsxx b "
                                                 "on a.ghs_sn=b.ghs_sn where a.g_sn=?"),
                                  {goodsSn});
    if (!q.next())
        return false;
    auto text = [&q](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
    info->sn = text(0);
    info->name = text(1);
    info->spec = text(2);
    info->unit = text(3);
    info->maker = text(4);
    info->color = text(5);
    // A NULL stock stays an empty text, so it can be told from a stock of 0.
    info->stock = q.value(6).isNull() ? QString() : Money::fromVariant(q.value(6)).toString();
    info->note = text(7);
    info->supplier = text(8);
    return true;
}

QString parseQuantity(const QString &text, Money *quantity)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // The length limit counts a sign too: "12345" passes, "+12345" is refused. On refusal
    // *quantity keeps its old value.
    if (t.isEmpty() || !ok || t.size() > 5)
        return QStringLiteral("参考数量必须是不超过5位的整数。");
    *quantity = Money::fromInt(n);
    return QString();
}

Money quantity(const QString &goodsSn, const QString &flag)
{
    const QString v = dm().queryScalar(QStringLiteral("select jt_sl from jxc_ckjth where jt_flag=? and g_sn=?"),
                                       {flag, goodsSn});
    return v.isEmpty() ? Money::fromInt(1) : Money::fromString(v);
}

Documents::PostingOutcome add(const QString &goodsSn, const QString &flag, Money qty)
{
    if (!validFlag(flag))
        return Documents::PostingOutcome::refused(BadFlag);
    // The lookup, the duplicate check and the insert share one callback, and a Refusal thrown by
    // either check leaves it before the insert.
    return Documents::saveInOneTransaction([&] {
        GoodsInfo info;
        if (!goodsInfo(goodsSn, &info))
            throw Refusal(QStringLiteral("商品不存在：%1").arg(goodsSn));
        if (!dm().queryScalar(QStringLiteral("select g_sn from jxc_ckjth where g_sn=? and jt_flag=?"),
                              {goodsSn, flag}).isEmpty())
            throw Refusal(QStringLiteral("参考中已存在该商品。"));
        // The supplier's name is copied into the row, and openList shows that copy instead of
        // looking the supplier up again.
        dm().execSql(QStringLiteral("insert into jxc_ckjth (g_sn,ghs_name,jt_sl,jt_rq,jt_flag) values (?,?,?,?,?)"),
                     {info.sn, info.supplier, qty.toVariant(),
                      Clock::today().toString(QStringLiteral("yyyy-MM-dd")), flag});
    });
}

Documents::PostingOutcome change(const QString &goodsSn, const QString &flag, Money qty)
{
    if (!validFlag(flag))
        return Documents::PostingOutcome::refused(BadFlag);
    return Documents::saveInOneTransaction([&] {
        // A goods that is not on the list matches no row, and none is added for it.
        dm().execSql(QStringLiteral("update jxc_ckjth set jt_sl=? where jt_flag=? and g_sn=?"),
                     {qty.toVariant(), flag, goodsSn});
    });
}

Documents::PostingOutcome remove(qint64 id)
{
    return Documents::saveInOneTransaction([&] {
        // The id alone names the row, whichever list it is on, so no flag is needed.
        dm().execSql(QStringLiteral("delete from jxc_ckjth where id=?"), {id});
    });
}

}
