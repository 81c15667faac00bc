#pragma once
#include "core/fastquery.h"
#include "core/lookup.h"

#include <QDate>
#include <QString>

// What the filters of the statistics windows offer: the drop-down lists
// (each with its "all" item first, keyed "-1") and the rows of the floating
// party and goods lists. The rows come in entry order unless said otherwise.
// Reading them throws DbError.
namespace FilterLists {

// --- drop-down lists ------------------------------------------------------------
ComboSource warehouses(const QString &allItem);
// Employees with a name.
ComboSource employees(const QString &allItem);
ComboSource supplierTypes(const QString &allItem);
ComboSource zones(const QString &allItem);

// --- floating lists -------------------------------------------------------------
// Customers not forbidden: kh_sn, kh_name, kh_jm.
QueryResult activeCustomers();
// Suppliers not forbidden: ghs_sn, ghs_name, ghs_jm.
QueryResult activeSuppliers();
// Every supplier: ghs_sn, ghs_name, ghs_lxr, ghs_tele, ghs_address, ghs_jm.
QueryResult suppliers();
// Members in use and not expired on the day, by code: hy_sn, hy_bh, hy_name,
// hy_tele, hy_mobile, hy_address, hy_jm.
QueryResult currentMembers(const QDate &day);
// Goods in use (not the placeholder goods), by code, with the class name:
// g_sn, g_name, g_jm, gc_name, dw_name, gg_name, color_name, g_sccs, g_bz.
QueryResult goods();

}
