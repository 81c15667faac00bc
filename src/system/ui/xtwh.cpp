/*
 * Lays out the maintenance buttons and turns a click on one into the opening of its window.
 * Buttons and branch menu items carry only a control name; runButton() finds the row of that name
 * in kEntries, applies its check and then calls the row's opener or hands its window id to
 * MenuTable. Right-guarded controls take caption, right and refusal text from the menu table, so
 * the two tables are joined by control name and must spell it alike.
 */
#include "system/ui/xtwh.h"
#include "system/ui/menutable.h"
#include "ui/named.h"

#include "core/rights.h"
#include "ui/messages.h"
#include "system/ui/backup.h"
#include "system/ui/fdexport.h"
#include "system/ui/fdsz.h"
#include "system/ui/logview.h"
#include "system/ui/nzjs.h"
#include "system/ui/pwdmodi.h"
#include "system/ui/reportlist.h"
#include "system/ui/role.h"
#include "system/ui/sjql.h"
#include "system/ui/tmdy.h"
#include "system/ui/ztgl.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum class Check { None, Administrator, Right };

// What each control opens and how it is guarded. The rights and the refusal
// texts of the right-guarded controls come from the menu table. The opening
// stock and the skins live in libraries above this one: the menu's table
// opens them.
struct Entry {
    // Lookup key, and also the object name given to the button or menu action.
    const char *control;
    const char *caption; // the menu table's caption when the control is right-guarded
    Check check;
    void (*open)(QWidget *parent);
    // Used only when `open` is null; rows with their own opener leave it at None.
    MenuTable::Window window = MenuTable::Window::None;
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr.
constexpr Entry kEntries[] = {
    {"btnBackup", nullptr, Check::Right, [](QWidget *p) { TF_Backup::open(p); }},
    {"btnClear", "软件数据清理", Check::Administrator, [](QWidget *p) { TF_Sjql::open(p); }},
    {"btnModi", "修改密码", Check::None, [](QWidget *p) { TF_PwdModi::open(p); }},
    {"btnRole", "角色管理", Check::Administrator, [](QWidget *p) { TF_Role::open(p); }},
    {"mnuFdsz", "分店名设置", Check::Administrator, [](QWidget *p) { TF_Fdsz::open(p); }},
    {"mnuFdExport", "本店数据导出", Check::Administrator, [](QWidget *p) { TF_FdExport::open(p); }},
    {"btnJz", nullptr, Check::Right, nullptr, MenuTable::Window::Qcjz},
    {"btnJs", "年终结算", Check::Administrator, [](QWidget *p) { TF_Nzjs::open(p); }},
    {"btnLog", nullptr, Check::Right, [](QWidget *p) { TF_ViewLog::open(p); }},
    {"btnTm", nullptr, Check::Right, [](QWidget *p) { TF_Tmdy::open(p); }},
    {"btnGhpf", "更换皮肤", Check::None, nullptr, MenuTable::Window::Skin},
    {"btnZt", nullptr, Check::Right, [](QWidget *p) { TF_Ztgl::open(p); }},
    {"btnReport", nullptr, Check::Right, [](QWidget *p) { TF_Bbsj::open(p); }},
};

// The match is exact and case-sensitive; null for a name without a row.
const Entry *entry(const QString &control)
{
    for (const Entry &e : kEntries)
        if (control == QLatin1String(e.control))
            return &e;
    return nullptr;
}

// The pointer leads into the list maintenanceItems() hands out, so it is good only as long as that
// list is.
const MenuTable::MaintenanceItem *guarded(const QString &control)
{
    for (const MenuTable::MaintenanceItem &i : MenuTable::maintenanceItems())
        if (i.control == control)
            return &i;
    return nullptr;
}

// The row's own caption wins; without one the menu table is asked, and a control unknown there
// gets an empty caption.
QString captionOf(const Entry &e)
{
    if (e.caption)
        return QString::fromUtf8(e.caption);
    const MenuTable::MaintenanceItem *i = guarded(QLatin1String(e.control));
    return i ? i->caption : QString();
}

}

TF_Xtwh::TF_Xtwh(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("系统维护"));
    auto *grid = new QGridLayout;
    // The result of entry() is dereferenced unchecked, so a name passed here must have a row in
    // kEntries. The click handler keeps the bare pointer, which holds because the names are string
    // literals.
    const auto add = [&](const char *control, int row, int column) {
        auto *b = named(new QPushButton(captionOf(*entry(QLatin1String(control))), this), control);
        b->setMinimumSize(120, 48);
        connect(b, &QPushButton::clicked, this, [this, control] { runButton(QLatin1String(control)); });
        grid->addWidget(b, row, column);
        return b;
    };
    add("btnBackup", 0, 0);
    add("btnClear", 0, 1);
    add("btnModi", 0, 2);
    add("btnRole", 0, 3);

    auto *btnSub = named(new QToolButton(this), "btnSub");
    btnSub->setText(QStringLiteral("分店管理"));
    btnSub->setMinimumSize(120, 48);
    btnSub->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A click only drops the menu down, so btnSub itself needs no row in kEntries.
    btnSub->setPopupMode(QToolButton::InstantPopup);
    auto *subMenu = new QMenu(btnSub);
    const auto item = [&](const char *control, const QString &text) {
        QAction *a = subMenu->addAction(text);
        a->setObjectName(QLatin1String(control));
        connect(a, &QAction::triggered, this, [this, control] { runButton(QLatin1String(control)); });
    };
    item("mnuFdsz", QStringLiteral("分店名设置(&Y)"));
    item("mnuFdExport", QStringLiteral("本店数据导出(&Z)"));
    btnSub->setMenu(subMenu);
    grid->addWidget(btnSub, 1, 0);

    add("btnJz", 1, 1);
    add("btnJs", 1, 2);
    add("btnLog", 1, 3);
    add("btnTm", 2, 0);
    add("btnGhpf", 2, 1);
    // Account sets and report templates are not offered to the operator:
    // these two stay hidden.
    add("btnZt", 2, 2)->hide();
    // An explicit hide() lasts when the window is shown later: Qt shows child widgets with their
    // parent except those hidden this way.
    add("btnReport", 2, 3)->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
}

void TF_Xtwh::dispMsg(const QString &item)
{
    Msg::info(this, MenuTable::refusalText(item));
}

void TF_Xtwh::dispMsg2()
{
    Msg::info(this, MenuTable::adminOnlyText());
}

void TF_Xtwh::runButton(const QString &control)
{
    // Unknown names are ignored without a message.
    const Entry *e = entry(control);
    if (!e)
        return;
    switch (e->check) {
    case Check::None:
        break;
    case Check::Administrator:
        // Tested at the click, not when the window is built, so the buttons stay enabled for
        // operators who will be refused.
        if (!Rights::isAdministrator()) {
            dispMsg2();
            return;
        }
        break;
    case Check::Right: {
        const MenuTable::MaintenanceItem *i = guarded(control);
        // A right-guarded row missing from the menu table is refused, not let through; the message
        // is then built from its caption, as there is no refusal item.
        if (!i || !hasRight(i->group, i->position)) {
            dispMsg(i ? i->refusal : captionOf(*e));
            return;
        }
        break;
    }
    }
    // A null opener marks a window of a library above this one, reached through its id.
    if (e->open)
        e->open(this);
    else
        MenuTable::open(e->window, captionOf(*e), this);
}
