#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>

class QueryModel;
struct ComboSource;

// What the customers bought, net of their returns, read from the sale and
// return lines of the movement list: per customer type or region with the
// customers of one group, and the customers who have done no business for
// a number of days with their lines. Each opens the window's model with its
// values bound; each throws DbError.
//
// Sale and return lines carry the member code of the sale as the party;
// customers and members share their codes. A code is named by its customer
// record, else by the member; a member without a customer record has no type
// and no region. A code found in neither is left out.
namespace CustomerConsumption {

enum class Grouping { Type, Region };

struct Filter {
    Grouping grouping = Grouping::Type;
    QDate from, to; // both days included
    // Part of a type or region name as chosen; empty for all.
    QString group;
};

// The caption of the group of customers without a type or region.
QString noGroupCaption(Grouping g);
// The customer types (regions) for a drop-down list, by id, after
// "所有类型" ("所有地区", key "-1").
ComboSource groupChoices(Grouping g);

// khtype (the group's caption), xssl, xsje, xslr: one row per group with
// business in the period. Customers whose type or region is empty or
// missing form the group "无类型" / "无地区".
QString groupsSql(const Filter &f, QVariantList &params);
void openGroups(QueryModel &into, const Filter &f);

// kh_sn, kh_name, xssl, xsje, xslr of the customers in the group captioned
// `caption` (as groupsSql names it) with business in the period.
QString groupCustomersSql(Grouping g, const QString &caption, const QDate &from, const QDate &to,
                          QVariantList &params);
void openGroupCustomers(QueryModel &into, Grouping g, const QString &caption, const QDate &from, const QDate &to);

// The first day on which business keeps a customer: `days` before today.
QDate lostCutoff(int days, const QDate &today);
// kh_sn, kh_name, kh_lxr, kh_tele, kt_name, z_name and the sums xssl, xsje,
// xslr of every line of the customers who have sale or return lines, none of
// them on or after the cutoff day; ordered by code.
QString lostSql(int days, const QDate &today, QVariantList &params);
void openLost(QueryModel &into, int days, const QDate &today);
// The sale and return lines of one customer dated before the cutoff day,
// newest first.
QString lostLinesSql(const QString &customerSn, int days, const QDate &today, QVariantList &params);
void openLostLines(QueryModel &into, const QString &customerSn, int days, const QDate &today);

}
