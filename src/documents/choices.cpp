/*
 * Supplies the choices and facts a document window needs, in three ways. The party functions open
 * a statement in a model the caller owns, the ComboSource functions only describe a table with its
 * name and code columns and read nothing themselves, and the rest query through dm() at once and
 * return plain values. Rows are read by column position, so a select list and the code reading it
 * must change together.
 */
#include "documents/choices.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/querymodel.h"
#include "core/schema.h"
#include "documents/documentkind.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Documents {

namespace Choices {

namespace {

// The recent suppliers come from the receipt headers through the
// (ghs_sn, j_sn) index, so the list opens without touching the movements.
const QString RecentSuppliers = QStringLiteral(
    "select a.*,b.djh from jxc_ghsxx a join (select ghs_sn,max(j_sn) as djh from jxc_jhd group by ghs_sn) b "
    "on a.ghs_sn=b.ghs_sn where a.ghs_forbid=0 order by b.djh desc");

}

// Reopens the caller's model on one kind's table. Forbidden customers and suppliers are left out;
// the member statement has no such filter.
void openParties(QueryModel &into, PartyKind kind)
{
    switch (kind) {
    case PartyKind::Customer:
        into.open(QStringLiteral("select * from jxc_khxx where kh_forbid=0 order by id"));
        break;
    case PartyKind::Member:
        into.open(QStringLiteral("select * from jxc_hyxx order by id"));
        break;
    case PartyKind::Supplier:
        into.open(QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0 order by id"));
        break;
    }
}

bool hasRecentParties(PartyKind kind) { return kind == PartyKind::Supplier; }

// A kind without a recent list closes the model, so rows of a kind shown earlier do not stay in
// it.
void openRecentParties(QueryModel &into, PartyKind kind)
{
    if (hasRecentParties(kind))
        into.open(RecentSuppliers);
    else
        into.close();
}

int partyNameLength(PartyKind kind)
{
    // A member or a customer is typed as the card shows it.
    return kind == PartyKind::Supplier ? Schema::columnWidth(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name")) : 32;
}

int barcodeLength() { return Schema::columnWidth(QStringLiteral("jxc_goods"), QStringLiteral("g_sptm")); }

ComboSource warehouses() { return {QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn")}; }

ComboSource paymentAccounts() { return {QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn")}; }

ComboSource paymentKinds() { return {QStringLiteral("jxc_fkfs"), QStringLiteral("fk_name"), QStringLiteral("fk_sn")}; }

// Starts from the employee table and adds a complete "where" clause. Sales, for instance, gives
// "where u_xs<>0 and u_name<>'' and u_name is not null"; Any keeps just the name test.
ComboSource handlers(HandlerRole role)
{
    ComboSource s{QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn")};
    const QString named = QStringLiteral("u_name<>'' and u_name is not null");
    switch (role) {
    case HandlerRole::Purchasing:
        s.condition = QStringLiteral("where u_cg<>0 and ") + named;
        break;
    case HandlerRole::Sales:
        s.condition = QStringLiteral("where u_xs<>0 and ") + named;
        break;
    case HandlerRole::Stock:
        s.condition = QStringLiteral("where u_kc<>0 and ") + named;
        break;
    case HandlerRole::Any:
        s.condition = QStringLiteral("where ") + named;
        break;
    }
    return s;
}

// Unlike handlers(), sets no condition, so the source itself leaves out no operator.
ComboSource operators() { return {QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn")}; }

// Picks the statement by kind and binds the code as a parameter, so quotes in it cannot change the
// SQL. Each statement must select exactly five columns, in the order the card shows them.
QStringList partyCard(PartyKind kind, const QString &sn)
{
    QString sql;
    switch (kind) {
    case PartyKind::Supplier:
        sql = QStringLiteral("select ghs_name,ghs_lxr,ghs_tele,ghs_address,ghs_note from jxc_ghsxx where ghs_sn=?");
        break;
    case PartyKind::Customer:
        sql = QStringLiteral("select kh_name,kh_lxr,kh_tele,kh_address,kh_note from jxc_khxx where kh_sn=?");
        break;
    case PartyKind::Member:
        sql = QStringLiteral("select hy_name,hy_bh,hy_tele,hy_address,hy_mobile from jxc_hyxx where hy_sn=?");
        break;
    }
    // Filled with five empty texts first, so a caller can index all five even when no row is
    // found.
    QStringList card(5);
    QSqlQuery q = dm().openSelect(sql, {sn});
    if (q.next())
        for (int i = 0; i < card.size(); ++i)
            card[i] = q.value(i).toString();
    return card;
}

// The test gc_pid<>0 drops the root. Rows come by id and not by depth, so code building a tree
// should not count on a parent preceding its children.
QList<GoodsClass> goodsClasses()
{
    QList<GoodsClass> nodes;
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select gc_cid,gc_pid,gc_name,gc_sn from jxc_goodsclass where gc_pid<>0 order by id"));
    while (q.next())
        nodes.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    return nodes;
}

// The result holds either no values or eight, so check for empty before indexing. Values stay
// QVariants and keep their database types, and the loop's 8 must match the select list.
QVariantList goodsFacts(const QString &goodsSn)
{
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select g_sn,g_name,gg_name,dw_name,color_name,g_bz,g_sccs,g_scjj from jxc_goods where g_sn=?"),
        {goodsSn});
    QVariantList values;
    if (q.next())
        for (int i = 0; i < 8; ++i)
            values << q.value(i);
    return values;
}

}

}
