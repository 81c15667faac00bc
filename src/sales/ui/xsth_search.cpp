/*
 * Configures two shared dialogs for customer returns and turns the search's answer into a sales
 * query filter. Two setup functions fill in captions, widget names, fields and callbacks, and the
 * constructors pass them to the base classes, which run the windows. The search reaches the
 * customer picker through its pickParty callback, and open() copies the chosen conditions into the
 * filter it returns.
 */
#include "sales/ui/xsth_search.h"

#include "core/datemenu.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "documents/choices.h"
#include "masterdata/ui/khgl.h"

namespace {

DocumentFilterDialog::Setup searchSetup()
{
    DocumentFilterDialog::Setup s;
    s.objectName = QStringLiteral("TF_Xsth_Search");
    s.dateCaption = QStringLiteral("开单日期：");
    s.toCaption = QStringLiteral("至：");
    s.partyName = QStringLiteral("tkh");
    s.partyCaption = QStringLiteral("客户名称：");
    s.partyFirst = true;
    s.operatorName = QStringLiteral("comAdmin");
    // The period is computed from the date handed in when the callback runs, not fixed when the
    // setup is built.
    s.range = [](const QDate &today) { return DateMenu::range(DateMenu::Item::LastMonth, today); };
    s.pickParty = &NamePicker::pick<TF_Xsth_Search_KhSele>;
    return s;
}

NamePicker::Setup customerPicker()
{
    NamePicker::Setup s;
    s.objectName = QStringLiteral("TF_Xsth_Search_KhSele");
    s.title = QStringLiteral("选择客户");
    s.keyCaption = QStringLiteral("查找客户：");
    s.keyPlaceholder = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询");
    // The last column has no caption and zero width: it brings in the mnemonic kh_jm, which
    // keyFields below lists for matching although the operator does not see it.
    s.columns = {{"kh_sn", QStringLiteral("客户编号"), 70}, {"kh_name", QStringLiteral("客户名称"), 150},
                 {"kh_lxr", QStringLiteral("联系人"), 70}, {"kh_tele", QStringLiteral("联系电话"), 100},
                 {"kh_address", QStringLiteral("联系地址"), 150}, {"kh_jm", {}, 0, {}, true}};
    s.footer = {{"kh_name", GridFooter::Count, QStringLiteral("记录数：")}};
    s.keyFields = {"kh_name", "kh_jm", "kh_sn", "kh_tele", "kh_address"};
    s.nameField = QStringLiteral("kh_name");
    s.codeField = QStringLiteral("kh_sn");
    s.okName = QStringLiteral("btnKhOK");
    s.modifyName = QStringLiteral("btnKhModi");
    s.exitName = QStringLiteral("btnKhExit");
    s.read = [](QueryModel &into) { Documents::Choices::openParties(into, Documents::PartyKind::Customer); };
    s.modify = [](QWidget *parent, const QString &code) { return TF_Khgl_Modi::open(parent, code).has_value(); };
    return s;
}

}

TF_Xsth_Search::TF_Xsth_Search(QWidget *parent)
    : DocumentFilterDialog(searchSetup(), parent)
{
}

std::optional<Sales::SalesQuery::Filter> TF_Xsth_Search::open(QWidget *parent)
{
    const std::optional<Choice> chosen = choose<TF_Xsth_Search>(parent);
    // An empty optional tells the caller that the dialog ended without a choice, as distinct from
    // a filter whose conditions are blank.
    if (!chosen)
        return std::nullopt;
    Sales::SalesQuery::Filter f;
    f.from = chosen->from;
    f.to = chosen->to;
    // The party name goes through sanitizeSearchText() first; the warehouse key and operator name
    // are copied as they come.
    f.memberName = sanitizeSearchText(chosen->party);
    f.warehouseSn = chosen->warehouseKey;
    f.operatorName = chosen->operatorName;
    return f;
}

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget *parent)
    : NamePicker(customerPicker(), parent)
{
}
