/*
 * Runs the role window and its two entry dialogs, where a role is a name plus a set of menu
 * permissions. The permissions travel as a list of strings, one per menu group, with '1' or '0'
 * for each item; setChkTree() turns them into check boxes and rights() turns the boxes back. Both
 * depend on the order of MenuTable::groups() and of the items in each group. Saving goes through
 * the virtual save() to Roles, whose empty answer means success. The list window works on an
 * AdminList and queries it again after changes.
 */
#include "admin/ui/role.h"

#include "admin/roles.h"
#include "admin/ui/listkit.h"
#include "core/datamodule.h"
#include "core/ui/inputfilter.h"
#include "core/ui/menutable.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

QILAN_REGISTER_FORM(TF_Role);
QILAN_REGISTER_FORM(TF_Role_Add);
QILAN_REGISTER_FORM(TF_Role_Modi);


// ---- entry dialogs ---------------------------------------------------------

RoleEntryDialog::RoleEntryDialog(const QString &caption, QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(caption);
    setModal(true);
    resize(380, 560);
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("角色名称："), this));
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(16);
    TypingFilter::install(tname);
    nameRow->addWidget(tname, 1);
    layout->addLayout(nameRow);

    auto *group = new QGroupBox(QStringLiteral("操作权限"), this);
    auto *g = new QVBoxLayout(group);
    chkTree = new QTreeWidget(group);
    chkTree->setObjectName(QStringLiteral("chkTree"));
    chkTree->setHeaderHidden(true);
    g->addWidget(chkTree, 1);
    chkSele = new QCheckBox(QStringLiteral("全选"), group);
    chkSele->setObjectName(QStringLiteral("chkSele"));
    g->addWidget(chkSele);
    layout->addWidget(group, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = adminButton(QStringLiteral("btnOK"), QStringLiteral("确定(F5)"), this);
    btnCancel = adminButton(QStringLiteral("btnCancel"), QStringLiteral("取消(Esc)"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &RoleEntryDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected to clicked and not toggled: setChkTree() resets this box from code, and that must
    // not clear the rights it has just ticked.
    connect(chkSele, &QCheckBox::clicked, this, &RoleEntryDialog::chkSeleClick);
}

// Rebuilds the tree from the menu table, so it has every current item whatever the stored strings
// contain. With "101" for a group of four items, the first and third are ticked; the second is '0'
// and the fourth lies beyond the string, so both stay clear.
void RoleEntryDialog::setChkTree(const QStringList &rights)
{
    chkTree->clear();
    const QList<MenuTable::Group> &groups = MenuTable::groups();
    for (int gi = 0; gi < groups.size(); ++gi) {
        const MenuTable::Group &group = groups.at(gi);
        auto *node = new QTreeWidgetItem(chkTree, {group.caption});
        // With auto-tristate the group's box follows its items, and ticking it ticks them all. No
        // state of its own is stored.
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        node->setData(0, Qt::UserRole, group.column);
        // value() gives an empty string when the list is shorter than the groups, so an empty list
        // means no rights at all.
        const QString granted = rights.value(gi);
        for (int pos = 1; pos <= group.items.size(); ++pos) {
            auto *item = new QTreeWidgetItem(node, {group.items.at(pos - 1)});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(0, pos <= granted.size() && granted.at(pos - 1) == QLatin1Char('1') ? Qt::Checked
                                                                                                  : Qt::Unchecked);
        }
    }
    chkTree->expandAll();
    chkSele->setChecked(false);
}

// The reverse of setChkTree(): groups and items are read in tree order. Each string gets one
// character per item, so a stored "10" for a group of three comes back as "100".
QStringList RoleEntryDialog::rights() const
{
    QStringList out;
    for (int gi = 0; gi < chkTree->topLevelItemCount(); ++gi) {
        const QTreeWidgetItem *node = chkTree->topLevelItem(gi);
        QString s;
        for (int i = 0; i < node->childCount(); ++i)
            s += node->child(i)->checkState(0) == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
        out << s;
    }
    return out;
}

// Sets only the items; the group boxes follow through their auto-tristate flag.
void RoleEntryDialog::chkSeleClick(bool checked)
{
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    for (int gi = 0; gi < chkTree->topLevelItemCount(); ++gi) {
        QTreeWidgetItem *node = chkTree->topLevelItem(gi);
        for (int i = 0; i < node->childCount(); ++i)
            node->child(i)->setCheckState(0, state);
    }
}

// The name is passed as typed; whether it is acceptable is decided behind save(), and a refusal
// leaves the dialog open with its ticks.
void RoleEntryDialog::btnOKClick()
{
    closeUnlessRefused(this, save(tname->text(), rights()));
}

TF_Role_Add::TF_Role_Add(QWidget *parent)
    : RoleEntryDialog(QStringLiteral("增加角色"), parent)
{
    setObjectName(QStringLiteral("TF_Role_Add"));
}

// Starts with an empty name and, through the empty list, with every permission clear.
void TF_Role_Add::FormActivate()
{
    tname->clear();
    setChkTree({});
    tname->setFocus();
}

QString TF_Role_Add::save(const QString &name, const QStringList &rights)
{
    return Roles::add(name, rights);
}

TF_Role_Modi::TF_Role_Modi(QWidget *parent)
    : RoleEntryDialog(QStringLiteral("修改角色"), parent)
{
    setObjectName(QStringLiteral("TF_Role_Modi"));
}

// Only stores the role; FormActivate() fills the boxes from it. So it has to be called before
// exec(), as btn_ModiClick does.
void TF_Role_Modi::setRole(const QString &sn, const QString &name)
{
    m_sn = sn;
    m_name = name;
}

void TF_Role_Modi::FormActivate()
{
    tname->setText(m_name);
    try {
        // The rights are read from storage at activation, by number, since the list row carries
        // only the role's number and name.
        setChkTree(Roles::rightsOf(m_sn));
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    tname->setFocus();
}

// The role is identified by the stored number, so its name can be changed freely in the box.
QString TF_Role_Modi::save(const QString &name, const QStringList &rights)
{
    return Roles::modify(m_sn, name, rights);
}

// ---- list ------------------------------------------------------------------

TF_Role::TF_Role(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Role"));
    setWindowTitle(QStringLiteral("角色管理"));
    resize(520, 420);
    auto *layout = new QVBoxLayout(this);
    const ListButtons buttons = addListButtons(layout, this);
    btn_Add = buttons.add;
    btn_Modi = buttons.modi;
    btn_Dele = buttons.dele;
    btn_Exit = buttons.exit;
    m_list = new AdminList(this, QStringLiteral("记录数："));
    layout->addWidget(m_list->view(), 1);
    layout->addWidget(m_list->footer());

    connect(btn_Add, &QPushButton::clicked, this, &TF_Role::btn_AddClick);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Role::btn_ModiClick);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Role::btn_DeleClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through btn_ModiClick and so meets the same check as the button.
    connect(m_list->view(), &QTableView::doubleClicked, this, &TF_Role::btn_ModiClick);
}

// No keyword is set in this window, so the proxy lets all rows through. A database error ends in a
// warning and the window stays open.
void TF_Role::FormActivate()
{
    try {
        m_list->open(QStringLiteral("Q_Role"), Roles::listSql(),
                     {{QStringLiteral("r_sn"), QStringLiteral("角色编号")},
                      {QStringLiteral("r_name"), QStringLiteral("角色名称")}});
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

// Closes the query by the name given to open(); if the list was never opened, nothing is closed.
void TF_Role::FormClose()
{
    m_list->close();
}

void TF_Role::btn_AddClick()
{
    // Only an accepted dialog has stored something, so a cancelled one leaves the list and its
    // selected row alone.
    if (Forms::showModal(QStringLiteral("TF_Role_Add"), this) == QDialog::Accepted)
        m_list->reopen();
}

void TF_Role::btn_ModiClick()
{
    if (!m_list->hasCurrent())
        return;
    const QString sn = m_list->current(QStringLiteral("r_sn"));
    // The protected role is recognised by its number, compared as text, so renaming it would not
    // lift the block.
    if (sn == QLatin1String("100001")) {
        Msg::info(this, QStringLiteral("系统管理员不能修改！"));
        return;
    }
    auto *dlg = Forms::get<TF_Role_Modi>(QStringLiteral("TF_Role_Modi"), this);
    // Must come before exec(), because the dialog fills itself from these values when it is
    // activated.
    dlg->setRole(sn, m_list->current(QStringLiteral("r_name")));
    if (dlg->exec() == QDialog::Accepted)
        m_list->reopen();
}

void TF_Role::btn_DeleClick()
{
    if (!m_list->hasCurrent())
        return;
    // Kept in a variable so that check, question and deletion refer to one role even if the
    // selection moves.
    const QString sn = m_list->current(QStringLiteral("r_sn"));
    // Comes before the question, so a role that cannot go is refused without asking for
    // confirmation.
    if (const QString refusal = Roles::canRemove(sn); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (!Msg::ask(this, QStringLiteral("您确定要删除选中的角色吗？")))
        return;
    if (const QString error = Roles::remove(sn); !error.isEmpty())
        Msg::info(this, error);
    // Reloads after a failure as well, so the grid matches what is stored.
    m_list->reopen();
}
