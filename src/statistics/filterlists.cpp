/*
 * Supplies filter boxes and pick lists: the combo functions only describe a source and its extra
 * item, while the others run a select at once on the data module's connection and return its rows.
 */
#include "statistics/filterlists.h"

#include "core/datamodule.h"
#include "documents/choices.h"

namespace FilterLists {

namespace {
ComboSource withAll(const QString &table, const QString &shown, const QString &key, const QString &allItem)
{
    ComboSource s{table, shown, key};
    s.extraItem = allItem;
    return s;
}

QueryResult rows(const QString &sql, const QVariantList &params = {})
{
    return FastQuery::read(dm().db(), sql, params);
}
}

ComboSource warehouses(const QString &allItem)
{
    // Built on the documents' own choices, so a change there shows here too; only the extra item
    // is set on this copy.
    ComboSource s = Documents::Choices::warehouses();
    s.extraItem = allItem;
    return s;
}

ComboSource employees(const QString &allItem)
{
    ComboSource s = Documents::Choices::handlers(Documents::HandlerRole::Any);
    s.extraItem = allItem;
    return s;
}

ComboSource supplierTypes(const QString &allItem)
{
    return withAll(QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"), QStringLiteral("gt_sn"), allItem);
}

ComboSource zones(const QString &allItem)
{
    return withAll(QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("z_sn"), allItem);
}

QueryResult activeCustomers()
{
    // A NULL kh_forbid fails the comparison as well, so that customer is left out.
    return rows(QStringLiteral("select kh_sn,kh_name,kh_jm from jxc_khxx where kh_forbid=0 order by id"));
}

QueryResult activeSuppliers()
{
    return rows(QStringLiteral("select ghs_sn,ghs_name,ghs_jm from jxc_ghsxx where ghs_forbid=0 order by id"));
}

// Unlike activeSuppliers, this keeps forbidden suppliers.
QueryResult suppliers()
{
    return rows(QStringLiteral("select ghs_sn,ghs_name,ghs_lxr,ghs_tele,ghs_address,ghs_jm from jxc_ghsxx order by id"));
}

QueryResult currentMembers(const QDate &day)
{
    // Dates compare as text, which yyyy-MM-dd keeps in calendar order: for day 2024-05-31, hy_dqrq
    // 2024-05-31 is still listed and 2024-05-30 is not. A NULL or empty hy_dqrq sets no limit.
    return rows(QStringLiteral("select hy_sn,hy_bh,hy_name,hy_tele,hy_mobile,hy_address,hy_jm from jxc_hyxx "
                               "where hy_status<>0 and (hy_dqrq is null or hy_dqrq='' or hy_dqrq>=?) "
                               "order by hy_sn"),
                {day.toString(QStringLiteral("yyyy-MM-dd"))});
}

QueryResult goods()
{
    // The inner join leaves out goods whose class has no row in jxc_goodsclass.
    return rows(QStringLiteral("select a.g_sn,a.g_name,a.g_jm,b.gc_name,a.dw_name,a.gg_name,a.color_name,"
                               "a.g_sccs,a.g_bz from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn "
                               "and a.g_jy=0 and a.g_sn<>'00000000' order by a.g_sn"));
}

}
