#pragma once
#include "documents/ui/documentfilter.h"
#include "sales/salesquery.h"

#include <optional>

// "查找": period, customer name, warehouse and operator for the return
// history and the sales query; the caller runs its lists with the filter.
class TF_Xsth_Search : public DocumentFilterDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Search(QWidget *parent = nullptr);
    // The conditions chosen with "查询(F5)" (their period in from and to);
    // "所有仓库" and "所有操作员" add none, nor a blank name; nothing after
    // "退出(Esc)".
    static std::optional<Sales::SalesQuery::Filter> open(QWidget *parent);
};

// The customer picker of the search: customers not forbidden, filtered by a
// typed key; the chosen name goes into the search.
class TF_Xsth_Search_KhSele : public NamePicker {
    Q_OBJECT
public:
    explicit TF_Xsth_Search_KhSele(QWidget *parent = nullptr);
};
