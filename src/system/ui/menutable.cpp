/*
 * Holds the tables that tie the main window's controls to a right and a window, and opens those
 * windows. Rights are addressed by group column and 1-based position, so the rows of the control
 * tables have to agree with the order of the group lists. Windows are reached through an array of
 * functions indexed by the Window enum: install() fills a slot, and open() calls it or tells the
 * operator that the window is unavailable. The start guide and the windows shown after log-in go
 * through that same open(). The tables are built on first use and do not change afterwards, so
 * references into them stay valid.
 */
#include "system/ui/menutable.h"

#include "ui/windowentry.h"
#include "ui/messages.h"

#include <array>

namespace MenuTable {

// The place of a caption in its list is the position of the right: 清除日志 is the twelfth of "qtcz",
// and the log viewer asks for 12. New captions therefore belong at the end of a group; one
// inserted in the middle would shift the meaning of the positions after it, both in the tables
// below and in rights already granted.
const QList<Group> &groups()
{
    // Built at the first call, so code that runs during static initialisation elsewhere can use it
    // too.
    static const QList<Group> g = {
        {QStringLiteral("cggl"), QStringLiteral("采购管理"),
         {QStringLiteral("采购进货"), QStringLiteral("采购退货"), QStringLiteral("往来账务"),
          QStringLiteral("采购单据查询"), QStringLiteral("当前库存查询")}},
        {QStringLiteral("xsgl"), QStringLiteral("销售管理"),
         {QStringLiteral("批发销售"), QStringLiteral("销售退货"), QStringLiteral("批发账务"),
          QStringLiteral("销售单据查询"), QStringLiteral("当前库存查询"), QStringLiteral("POS销售"),
          QStringLiteral("零售销售")}},
        {QStringLiteral("kcgl"), QStringLiteral("库存管理"),
         {QStringLiteral("库存调拨"), QStringLiteral("库存盘点"), QStringLiteral("库存报损报溢"),
          QStringLiteral("库存报警"), QStringLiteral("拆分、捆绑"), QStringLiteral("库存变动"),
          QStringLiteral("库存成本统计")}},
        {QStringLiteral("tjgl"), QStringLiteral("统计报表"),
         {QStringLiteral("供货商统计"), QStringLiteral("商品采购统计"), QStringLiteral("业务员采购统计"),
          QStringLiteral("批发会员账务"), QStringLiteral("商品销售统计"), QStringLiteral("业务员销售统计"),
          QStringLiteral("库存变动查询"), QStringLiteral("库存成本统计"), QStringLiteral("营业分析"),
          QStringLiteral("商品销售排行"), QStringLiteral("单据查询")}},
        {QStringLiteral("rcgl"), QStringLiteral("日常管理"),
         {QStringLiteral("供货商管理"), QStringLiteral("业务员管理"), QStringLiteral("会员卡设置"),
          QStringLiteral("事件提醒"), QStringLiteral("会员管理"), QStringLiteral("费用及收入"),
          QStringLiteral("现金银行"), QStringLiteral("固定资产"), QStringLiteral("财务报表"),
          QStringLiteral("库存变动查询")}},
        {QStringLiteral("qtcz"), QStringLiteral("其它操作"),
         {QStringLiteral("商品管理"), QStringLiteral("供货商设置"), QStringLiteral("会员卡设置"),
          QStringLiteral("员工设置"), QStringLiteral("仓库设置"), QStringLiteral("会员管理"),
          QStringLiteral("价格管理"), QStringLiteral("操作员设置"), QStringLiteral("系统设置"),
          QStringLiteral("备份/恢复数据库"), QStringLiteral("查看日志"), QStringLiteral("清除日志"),
          QStringLiteral("商品期初建账"), QStringLiteral("报表设计"), QStringLiteral("条码打印")}},
    };
    return g;
}

// The comparison is exact, including case: "kcgl" gives 2, while an empty column, as unguarded
// items have, gives -1. Callers must test for that before using it as an index.
int groupIndex(const QString &column)
{
    const QList<Group> &g = groups();
    for (int i = 0; i < g.size(); ++i)
        if (g.at(i).column == column)
            return i;
    return -1;
}

namespace {
// Shorthands keep the table one row per line, as it reads on paper.
using W = Window;
// Takes its arguments in the order of Item's fields. The texts are read as UTF-8, so this source
// has to stay in that encoding or the captions and control names come out wrong.
Item C(int panel, const char *control, const char *group, int pos, const char *caption, Window window,
       const char *windowCaption, Item::Kind kind = Item::Centre)
{
    return Item{panel, QString::fromUtf8(control), QString::fromUtf8(group), pos, QString::fromUtf8(caption),
                window, QString::fromUtf8(windowCaption), kind};
}
// Short names for the last column; a row without one is a Centre item.
constexpr Item::Kind P = Item::Picture;
constexpr Item::Kind B = Item::Bottom;
constexpr Item::Kind T = Item::Top;
}

// The right belongs to the control, not to the window: Window::Kccx is opened under "cggl" 5,
// "xsgl" 5, "kcgl" 6, "tjgl" 7 and "rcgl" 10, depending on the panel. An empty group with position
// 0 marks an item without a right, such as the system maintenance button.
const QList<Item> &items()
{
    // Row order matters twice: itemsOfPanel() hands the rows out in it, and open() names a window
    // after the first row that opens it. A button's number is not its position: btn_Menu2_Btn3
    // asks for position 1 of "xsgl". A picture row repeats the group and position of the button
    // for the same window, so both have to be changed together.
    static const QList<Item> rows = {
        // Purchasing
        C(1, "btn_Menu1_Btn1", "cggl", 1, "采购进货", W::Cgjh, "采购进货"),
        C(1, "btn_Menu1_Btn2", "cggl", 2, "采购退货", W::Cgth, "采购退货"),
        C(1, "btn_Menu1_Btn3", "cggl", 3, "往来账务", W::WlzwGhs, "往来账务(供货商)"),
        C(1, "btn_Menu1_Btn4", "cggl", 4, "采购单据查询", W::CgthZdth, "采购单据查询"),
        C(1, "btn_Menu1_Btn5", "cggl", 5, "当前库存查询", W::Kccx, "当前库存查询"),
        C(1, "img_Menu1_Cangku", "cggl", 5, "当前库存查询", W::Kccx, "当前库存查询", P),
        C(1, "img_Menu1_Center_Bottom_Menu1", "qtcz", 1, "商品管理", W::Spxxgl, "商品信息管理", B),
        C(1, "img_Menu1_Center_Bottom_Menu2", "qtcz", 2, "供货商设置", W::Ghsgl, "供货商信息", B),
        C(1, "img_Menu1_Center_Bottom_Menu3", "qtcz", 5, "仓库设置", W::Ckgl, "仓库管理", B),
        C(1, "img_Menu1_Center_Bottom_Menu4", "qtcz", 4, "员工设置", W::User, "员工信息", B),
        // Sales
        C(2, "btn_Menu2_Btn1", "xsgl", 6, "零售销售", W::Qtxs, "前台销售"),
        C(2, "btn_Menu2_Btn3", "xsgl", 1, "批发销售", W::Spxs, "商品销售"),
        C(2, "btn_Menu2_Btn4", "xsgl", 2, "销售退货", W::Xsth, "顾客退货"),
        C(2, "btn_Menu2_Btn5", "xsgl", 3, "批发账务", W::Pfzw, "批发会员账务"),
        C(2, "btn_Menu2_Btn6", "xsgl", 4, "销售单据查询", W::Xsdjcx, "销售单据查询"),
        C(2, "btn_Menu2_Btn7", "xsgl", 5, "当前库存查询", W::Kccx, "当前库存查询"),
        C(2, "img_Menu2_Cangku", "xsgl", 5, "当前库存查询", W::Kccx, "当前库存查询", P),
        C(2, "img_Menu2_Center_Bottom_Menu1", "qtcz", 1, "商品管理", W::Spxxgl, "商品信息管理", B),
        C(2, "img_Menu2_Center_Bottom_Menu2", "rcgl", 5, "会员管理", W::Hygl, "会员管理", B),
        C(2, "img_Menu2_Center_Bottom_Menu3", "qtcz", 5, "仓库设置", W::Ckgl, "仓库管理", B),
        C(2, "img_Menu2_Center_Bottom_Menu4", "qtcz", 4, "员工设置", W::User, "员工信息", B),
        // Inventory
        C(3, "btn_Menu3_Btn1", "kcgl", 1, "库存调拨", W::Kcdb, "库存调拨"),
        C(3, "btn_Menu3_Btn2", "kcgl", 5, "拆分、捆绑", W::Cfkb, "商品拆分捆绑"),
        C(3, "btn_Menu3_Btn3", "kcgl", 3, "库存报损报溢", W::Bsby, "商品报损/报溢"),
        C(3, "btn_Menu3_Btn4", "kcgl", 2, "库存盘点", W::Kcpd, "库存盘点"),
        C(3, "btn_Menu3_Btn5", "kcgl", 6, "库存变动情况", W::Kccx, "当前库存查询"),
        C(3, "img_Menu3_Cangku", "kcgl", 6, "库存变动情况", W::Kccx, "当前库存查询", P),
        C(3, "btn_Menu3_Btn6", "kcgl", 4, "库存报警查询", W::Kcbj, "库存报警查询"),
        C(3, "img_Menu3_Center_Bottom_Menu1", "qtcz", 1, "商品管理", W::Spxxgl, "商品信息管理", B),
        C(3, "img_Menu3_Center_Bottom_Menu2", "qtcz", 5, "仓库设置", W::Ckgl, "仓库管理", B),
        C(3, "img_Menu3_Center_Bottom_Menu3", "kcgl", 7, "库存成本统计", W::Kccb, "库存成本统计", B),
        // Statistics
        C(4, "btn_Menu4_Btn1", "tjgl", 1, "供货商统计", W::WlzwGhs, "往来账务(供货商)"),
        C(4, "btn_Menu4_Btn2", "tjgl", 2, "商品采购统计", W::Spcgtj, "商品采购统计"),
        C(4, "btn_Menu4_Btn3", "tjgl", 3, "业务员采购统计", W::Ywycgtj, "业务员采购统计"),
        C(4, "btn_Menu4_Btn4", "tjgl", 8, "库存成本统计", W::Kccb, "库存成本统计"),
        C(4, "btn_Menu4_Btn5", "tjgl", 7, "库存变动查询", W::Kccx, "当前库存查询"),
        C(4, "img_Menu4_Cangku", "tjgl", 7, "库存变动查询", W::Kccx, "当前库存查询", P),
        C(4, "btn_Menu4_Btn6", "tjgl", 4, "批发会员账务", W::Pfzw, "批发会员账务"),
        C(4, "btn_Menu4_Btn7", "tjgl", 6, "业务员销售统计", W::Ywyxstj, "业务员销售统计"),
        C(4, "btn_Menu4_Btn8", "tjgl", 5, "商品销售统计", W::Spxstj, "商品销售统计"),
        C(4, "btn_Menu4_Btn9", "tjgl", 10, "商品销售排行", W::Spxsph, "商品销售排行"),
        C(4, "btn_Menu4_BtnA", "tjgl", 9, "营业分析", W::Yyfx, "营业分析"),
        // Daily business
        C(5, "btn_Menu5_Btn1", "rcgl", 1, "供货商管理", W::GhsZhgl, "供货商管理"),
        C(5, "btn_Menu5_Btn3", "rcgl", 2, "业务员管理", W::Ywygl, "业务员管理"),
        C(5, "btn_Menu5_Btn5", "rcgl", 3, "会员卡设置", W::Hyksz, "会员卡设置"),
        C(5, "btn_Menu5_Btn6", "rcgl", 4, "事件提醒", W::Sjtx, "今日事件提醒"),
        C(5, "btn_Menu5_Btn8", "rcgl", 5, "会员管理", W::Hygl, "会员管理"),
        C(5, "img_Menu5_Cangku", "rcgl", 10, "库存变动查询", W::Kccx, "当前库存查询", P),
        C(5, "img_Menu5_Center_Bottom_Menu1", "rcgl", 6, "费用及收入", W::Fyjsr, "财务报表管理--费用及收入", B),
        C(5, "img_Menu5_Center_Bottom_Menu2", "rcgl", 7, "现金银行", W::Xjyh, "财务报表管理--现金银行", B),
        C(5, "img_Menu5_Center_Bottom_Menu3", "rcgl", 8, "固定资产", W::Gdzc, "财务报表管理--固定资产", B),
        C(5, "img_Menu5_Center_Bottom_Menu4", "rcgl", 9, "财务报表", W::Cwbb, "财务报表管理", B),
        // Other operations
        C(6, "btn_Menu6_Btn1", "qtcz", 1, "商品管理", W::Spxxgl, "商品信息管理"),
        C(6, "btn_Menu6_Btn2", "qtcz", 2, "供货商设置", W::Ghsgl, "供货商信息"),
        C(6, "btn_Menu6_Btn3", "qtcz", 8, "操作员设置", W::Admin, "操作员设置"),
        C(6, "btn_Menu6_Btn4", "qtcz", 9, "系统设置", W::Xtcs, "系统设置"),
        C(6, "btn_Menu6_Btn5", "qtcz", 5, "仓库设置", W::Ckgl, "仓库管理"),
        C(6, "btn_Menu6_Btn6", "qtcz", 7, "价格管理", W::Sptj, "商品调价"),
        C(6, "btn_Menu6_Btn7", "qtcz", 4, "员工设置", W::User, "员工信息"),
        C(6, "btn_Menu6_Btn8", "qtcz", 6, "会员管理", W::Hygl, "会员管理"),
        C(6, "btn_Menu6_Btn9", "", 0, "系统维护", W::Xtwh, "系统维护"),
        C(6, "btn_Menu6_Btn10", "qtcz", 3, "会员卡设置", W::Hyksz, "会员卡设置"),
        // Top bar
        C(0, "btn_Hbgl", "", 0, "交班管理", W::None, "操作员交班记录", T),
        C(0, "btn_Djcx", "tjgl", 11, "单据查询", W::Djcx, "单据查询", T),
        C(0, "btn_Kcgl", "tjgl", 9, "营业分析", W::Yyfx, "营业分析", T),
        C(0, "btn_Rjbz", "", 0, "软件帮助", W::Rjbz, "软件帮助", T),
        C(0, "btn_Tcxt", "", 0, "退出系统", W::None, "", T),
    };
    return rows;
}

QList<Item> itemsOfPanel(int panel)
{
    // The rows are copied, so the caller may change its list without touching the table. A panel
    // number that no row carries gives an empty list.
    QList<Item> out;
    for (const Item &i : items())
        if (i.panel == panel)
            out << i;
    return out;
}

const Item *find(const QString &control)
{
    // The loop must go by reference, since the address of the row itself is returned. The pointer
    // goes into the static table: it stays valid for the whole run, and the caller must not delete
    // it.
    for (const Item &i : items())
        if (i.control == control)
            return &i;
    return nullptr;
}

const QList<MaintenanceItem> &maintenanceItems()
{
    // Two buttons may share one right: btnJz and btnZt both ask for position 13. The refusal is
    // kept apart from the caption because they can differ; the log viewer's button reads 清空 but is
    // refused as 清除日志. That viewer finds its row by the control name btn_Dele, so the name has to
    // stay the same in both places.
    static const QList<MaintenanceItem> rows = {
        {QStringLiteral("btnBackup"), QStringLiteral("备份/恢复数据"), QStringLiteral("qtcz"), 10,
         QStringLiteral("备份/恢复数据库")},
        {QStringLiteral("btnJz"), QStringLiteral("期初建账"), QStringLiteral("qtcz"), 13, QStringLiteral("期初建账")},
        {QStringLiteral("btnLog"), QStringLiteral("查看日志"), QStringLiteral("qtcz"), 11, QStringLiteral("查看日志")},
        {QStringLiteral("btnTm"), QStringLiteral("条码打印"), QStringLiteral("qtcz"), 15, QStringLiteral("条码打印")},
        {QStringLiteral("btnZt"), QStringLiteral("帐套管理"), QStringLiteral("qtcz"), 13, QStringLiteral("帐套管理")},
        {QStringLiteral("btnReport"), QStringLiteral("报表设计"), QStringLiteral("qtcz"), 14, QStringLiteral("报表设计")},
        // The log viewer's clear button asks the same way.
        {QStringLiteral("btn_Dele"), QStringLiteral("清空"), QStringLiteral("qtcz"), 12, QStringLiteral("清除日志")},
    };
    return rows;
}

const QList<GuideWindow> &guideSetupWindows()
{
    // The numbers are part of the captions, so moving a row means renumbering them. Window::Khgl
    // has no row in items(), so open() finds no name for it there; its caption has to be passed
    // for the unavailable message to name it.
    static const QList<GuideWindow> rows = {
        {QStringLiteral("（1）设置操作员"), Window::Admin},
        {QStringLiteral("（2）设置供货商信息"), Window::Ghsgl},
        {QStringLiteral("（3）设置客户信息"), Window::Khgl},
        {QStringLiteral("（4）设置仓库信息"), Window::Ckgl},
        {QStringLiteral("（5）设置员工信息"), Window::User},
        {QStringLiteral("（6）设置商品信息"), Window::Spxxgl},
        {QStringLiteral("（7）系统参数设置"), Window::Xtcs},
    };
    return rows;
}

bool openGuideWindow(GuideStep step, QWidget *parent)
{
    // Opening stock brings its own caption because no row of items() opens Window::Qcjz. The other
    // two have rows, so an empty caption is enough and open() looks their names up.
    switch (step) {
    case GuideStep::Employees: return open(Window::User, QString(), parent);
    case GuideStep::OpeningStock: return open(Window::Qcjz, QStringLiteral("库存商品期初建帐"), parent);
    case GuideStep::FirstReceipt: return open(Window::Cgjh, QString(), parent);
    }
    // Reached only with a value outside the enum. The switch has no default, which lets a compiler
    // warn when a new step is left out.
    return false;
}

QString refusalText(const QString &item)
{
    // Passed on to Windows, so that a refusal reads the same whether it starts from the menu or
    // from a window.
    return Windows::refusalText(item);
}

QString unavailableText(const QString &caption)
{
    return Windows::unavailableText(caption);
}

QString adminOnlyText()
{
    return QStringLiteral("只有系统管理员才能使用此功能！");
}

namespace {
// One slot for each enum value, which works only while Count stays last and no value is given a
// number by hand. The slots start as empty functions, and that is how a window without an entry is
// recognised. Being local to the function, the array exists as soon as the first install() asks
// for it, however early that is.
std::array<Entry, size_t(Window::Count)> &entries()
{
    static std::array<Entry, size_t(Window::Count)> e;
    return e;
}
}

void install(Window window, Entry entry)
{
    // A second install for the same window replaces the first, and an empty function makes the
    // window unavailable again. The index is not checked, so Window::Count itself must not be
    // passed.
    entries()[size_t(window)] = std::move(entry);
}

bool provided(Window window)
{
    // A std::function converts to true only when it holds something to call.
    return bool(entries()[size_t(window)]);
}

bool open(Window window, const QString &caption, QWidget *parent)
{
    // The entry has to be tested first, since calling an empty std::function throws
    // std::bad_function_call.
    if (!provided(window)) {
        // A caption that was passed in wins. With an empty one, the first row for the window fills
        // the name and the emptiness test then skips the rest; the window caption is preferred to
        // the menu caption. Window::User thus becomes 员工信息, not 员工设置.
        QString named = caption;
        // Opened from a window, not from its menu item: named as the menu
        // names it.
        for (const Item &i : items())
            if (named.isEmpty() && i.window == window)
                named = i.windowCaption.isEmpty() ? i.caption : i.windowCaption;
        Msg::info(parent, unavailableText(named));
        return false;
    }
    // A copy: the entry may install another while its window is open.
    const Entry entry = entries()[size_t(window)];
    // Control comes back when the entry returns. The true below says only that an entry was
    // called, not what the operator did in the window.
    entry(parent);
    return true;
}

void openStartUpWindow(StartUpWindow window, QWidget *parent)
{
    // The tip of the day has no row in items() and so brings its caption, while the reminders are
    // found there as 今日事件提醒. The result of open() is dropped: if the window is unavailable, the
    // operator has already seen the message.
    if (window == StartUpWindow::TipOfDay)
        open(Window::Mryt, QStringLiteral("每日一贴"), parent);
    else
        open(Window::Sjtx, QString(), parent);
}

}
