/*
 * Reads what the counter shows about a member and the goods that can be sold to or taken back from
 * that member, and saves the member's note. The two finders share one column list and one row
 * reader, which work by position and must change together. The history joins sales and returns in
 * one result, and a row's number then decides which line table is read. The lists are opened into
 * models the caller passes in, with their values bound in the order of the placeholders.
 */
#include "sales/countermember.h"
#include "core/querymodel.h"

#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "documents/smallsave.h"
#include "core/pagedquerymodel.h"
#include "core/textutil.h"
#include "documents/documentline.h"
#include "core/readrow.h"

#include <QSqlQuery>

namespace Sales::CounterMember {

namespace {

QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}

namespace {

// readShown takes these columns by position: 0 to 4 texts, 5 the status, 6 to 18 the figures and
// details, 19 the level's rate. A column added in the middle shifts everything behind it. The left
// joins keep a member whose level or card type has no row, and the closing space lets a where
// clause follow.
const QString ShownColumns = QStringLiteral(
    "select a.hy_sn,a.hy_bh,a.hy_name,c.hh_name,b.hl_name,a.hy_status,a.hy_jf,a.hy_zje,a.hy_zhje,"
    "a.hy_cs,a.hy_jrrq,a.hy_zjhm,a.hy_tele,a.hy_email,a.hy_mobile,a.hy_dwzy,a.hy_address,a.hy_qtxx,"
    "a.hy_note,b.hl_zk from jxc_hyxx a left join jxc_hyfl b on a.hl_sn=b.hl_sn left join jxc_hyyh c on "
    "a.hh_sn=c.hh_sn ");

// The goods on sale with their stock rows, each named by its warehouse, as a
// goods stocked in two is listed twice (bound: the discount goods): the
// quick goods of the checkout and of the member's return.
const QString QuickGoods = QStringLiteral(
    "select a.g_sn,a.g_name,a.g_jm,a.g_sptm,a.dw_name,a.gg_name,a.color_name,a.g_sj,b.kc_sl as kc,"
    "b.ck_sn,(select c.ck_name from jxc_ckxx c where c.ck_sn=b.ck_sn) as ck_name from jxc_goods a,"
    "jxc_kcsp b where a.g_sn=b.g_sn and a.g_sn<>? and a.g_jy=0");

std::optional<Shown> readShown(QSqlQuery &q)
{
    if (!q.next())
        return std::nullopt;
    Shown s;
    readRow(q, s.memberSn, s.card, s.name, s.cardType, s.level);
    s.enabled = FieldText::isOn(FieldText::text(q.value(5), true));
    readRowFrom(q, 6, s.points, s.spend, s.stored, s.timesLeft, s.joined, s.idNo, s.tele, s.email, s.mobile, s.work,
                s.address, s.other, s.note);
    // A NULL rate leaves levelRate without a value, which keeps "no rate" apart from a stored rate
    // of 0.
    if (!q.value(19).isNull())
        s.levelRate = Money::fromVariant(q.value(19));
    // Ends the member's select before the count runs; column values have to be read before this
    // point.
    q.finish();
    s.saleCount = dm().queryScalar(QStringLiteral("select count(*) from jxc_lsxsd where hy_sn=?"), {s.memberSn}).toLongLong();
    return s;
}

}

std::optional<Shown> findByCard(const QString &card, const QDate &today)
{
    // Blank input becomes the walk-in card, so this search does not run with an empty card number.
    const QString wanted = card.trimmed().isEmpty() ? QStringLiteral("0000") : card.trimmed();
    // Expiry is compared as "yyyy-MM-dd" text, and a card expiring today still matches. If several
    // rows carry the card number, the lowest id wins.
    QSqlQuery q = dm().openSelect(
        ShownColumns + QStringLiteral("where a.hy_bh=? and (a.hy_dqrq is null or a.hy_dqrq='' or a.hy_dqrq>=?) "
                                      "order by a.id limit 1"),
        {wanted, dayText(today)});
    return readShown(q);
}

std::optional<Shown> findByMember(const QString &memberSn)
{
    // Unlike findByCard there is no expiry condition, so a member already on screen can be read
    // again after the card has run out.
    QSqlQuery q = dm().openSelect(ShownColumns + QStringLiteral("where a.hy_sn=? limit 1"), {memberSn});
    return readShown(q);
}

Documents::PostingOutcome saveNote(const QString &memberSn, const QString &note)
{
    return Documents::saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_hyxx set hy_note=? where hy_sn=?"),
                     {sanitizeSearchText(note.trimmed()), memberSn});
    });
}

QString pickListSql()
{
    // These are inner joins: a member without a matching level or card type is missing from this
    // list, although findByCard still finds it.
    return QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,a.hy_tele,a.hy_jf,a.hy_jm,b.hl_name,c.hh_name,a.hy_mobile,"
                          "a.hy_address from jxc_hyxx a,jxc_hyfl b,jxc_hyyh c where a.hl_sn=b.hl_sn and a.hh_sn=c.hh_sn "
                          "and a.hy_status<>0 and (a.hy_dqrq is null or a.hy_dqrq>=? or a.hy_dqrq='') order by a.hy_sn");
}

void openPickList(QueryModel &into, const QString &day)
{
    into.open(pickListSql(), {day});
}

namespace {

// A member's counter sales (dsort 1) and counter returns (dsort 2).
const QString HistorySales = QStringLiteral(
    "select gl_djh,ls_xsrq as xsrq,ls_sfje as sfje,pos_xfcs,ls_note as dnote,1 as dsort "
    "from jxc_lsxsd where hy_sn=? and ls_zt='qtxs'");
// A union matches columns by position, so this select mirrors HistorySales column for column, with
// 0 filling the place of pos_xfcs.
const QString HistoryReturns = QStringLiteral(
    "select gl_djh,th_xsrq as xsrq,th_sfje as sfje,0 as pos_xfcs,th_note as dnote,2 as dsort "
    "from jxc_xsthd where hy_sn=? and th_zt='qtxs'");

}

QString historySql()
{
    return HistorySales + QStringLiteral(" union all ") + HistoryReturns + QStringLiteral(" order by dsort,xsrq desc");
}

// Limiting each half is enough, because the first rows of the whole can only come from the first
// rows of each kind. With 50 rows asked for, 20 sales and 80 returns, the halves give 20 and 50,
// and the outer sort and limit keep the 20 sales and the 30 newest returns.
QString historyFirstRowsSql(int rows)
{
    // Each kind's newest rows come from its (member, date) index and stop
    // after a page; the whole history sorts every row of the member.
    return QStringLiteral("select * from (%1 order by ls_xsrq desc limit %3) union all select * from (%2 "
                          "order by th_xsrq desc limit %3) order by dsort,xsrq desc limit %3")
        .arg(HistorySales, HistoryReturns)
        .arg(rows);
}

void openHistory(PagedQueryModel &into, const QString &memberSn)
{
    // Each statement has one placeholder in its sales half and one in its returns half, hence the
    // member twice for both.
    into.open(historyFirstRowsSql(FirstScreenRows), {memberSn, memberSn}, historySql(), {memberSn, memberSn});
}

QString historyLinesSql(const QString &number)
{
    // A number starting with "XT" in either case reads the th_ columns of jxc_xsthsp; any other
    // number reads the ls_ columns of jxc_lsxssp. Only these fixed names are put into the text,
    // while the number itself is bound.
    const bool isReturn = number.startsWith(QLatin1String("XT"), Qt::CaseInsensitive);
    return QStringLiteral("select a.gl_djh,a.%1_dj as dj,a.%1_sl as sl,a.%1_dzl as dzl,a.%1_zje as zje,a.g_sn,"
                          "b.g_name,b.dw_name,b.gg_name from %2 a,jxc_goods b where a.g_sn=b.g_sn and "
                          "a.gl_djh=? order by a.id")
        .arg(isReturn ? QStringLiteral("th") : QStringLiteral("ls"),
             isReturn ? QStringLiteral("jxc_xsthsp") : QStringLiteral("jxc_lsxssp"));
}

void openHistoryLines(QueryModel &into, const QString &number)
{
    into.open(historyLinesSql(number), {number});
}

QString checkoutLinesSql()
{
    return QStringLiteral("select a.id,a.g_sn,b.g_name,b.dw_name,b.gg_name,b.color_name,a.ts_dj,a.ts_sl,a.ts_dzl,"
                          "a.ts_zhdj,a.ts_zje from jxc_tempspxf a,jxc_goods b where a.g_sn=b.g_sn and a.a_name=? "
                          "order by a.id");
}

void openCheckoutLines(QueryModel &into, const QString &operatorName)
{
    into.open(checkoutLinesSql(), {operatorName});
}

QString quickGoodsSql()
{
    // The warehouse after the code: an order with no ties is one a search
    // of the database gives the same way as the whole list.
    return QuickGoods + QStringLiteral(" order by b.g_sn,b.ck_sn");
}

namespace {

// Extends an existing where clause of a query that names the goods table a, and adds one
// placeholder for the member. It tests only that the goods were bought at some time; how many may
// still come back is worked out by CounterLines::returnable.
QString boughtAtCounterCondition()
{
    // Nothing else can come back at the counter.
    return QStringLiteral(" and exists (select 1 from jxc_lsxssp d,jxc_lsxsd c where c.gl_djh=d.gl_djh and d.g_sn=a.g_sn "
                          "and c.ls_zt='qtxs' and c.hy_sn=?)");
}

}

void narrowToBoughtAtCounter(Documents::GoodsList::Query &query, const QString &memberSn)
{
    // The condition and its value must be added together, since the parameters are matched to the
    // placeholders by order.
    query.narrowing += boughtAtCounterCondition();
    query.narrowingParams << memberSn;
}

void openQuickGoods(QueryModel &into)
{
    readFirstScreen(&into, quickGoodsSql(), {Documents::DiscountGoodsSn});
}

void openQuickReturnGoods(QueryModel &into, const QString &warehouseSn, const QString &memberSn)
{
    // The values follow the text: the goods left out in QuickGoods, then the warehouse, then the
    // member of the bought-at-counter condition.
    readFirstScreen(&into,
                    QuickGoods + QStringLiteral(" and b.ck_sn=?") + boughtAtCounterCondition() + QStringLiteral(" order by a.g_sn"),
                    {Documents::DiscountGoodsSn, warehouseSn, memberSn});
}

}
