/*
 * Manages roles: a list form, and an entry dialog in two variants, one to add and one to modify.
 * The dialog turns rights strings into a tree of tick boxes on activation and reads them back from
 * the tree on OK, then hands name and rights to the variant's own save. The list opens the dialogs
 * and afterwards reloads onto the role concerned. Strings and tree match by position alone, so the
 * order of groups and items must be the same in both directions.
 */
#include "system/ui/role.h"

#include "system/roles.h"
#include "core/querymodel.h"
#include "ui/inputfilter.h"
#include "system/ui/menutable.h"
#include "ui/named.h"
#include "ui/grid.h"
#include "ui/listform.h"
#include "ui/messages.h"
#include "ui/reported.h"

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

    btnOK = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("取消(Esc)"), this), "btnCancel");
    layout->addLayout(buttonsAtRight({btnOK, btnCancel}));

    connect(btnOK, &QPushButton::clicked, this, &RoleEntryDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkSele, &QCheckBox::clicked, this, &RoleEntryDialog::chkSeleClick);
    // Ticks in the tree are no text edits, so the click itself reports the change.
    connect(chkTree, &QTreeWidget::itemClicked, this, [this] { markEdited(); });
    watchEdits(this);
}

// Rebuilds the whole tree from the menu table, one top node per group and one child per item. The
// string at index gi belongs to group gi, and its characters to the items in order.
void RoleEntryDialog::setChkTree(const QStringList &rights)
{
    chkTree->clear();
    const QList<MenuTable::Group> &groups = MenuTable::groups();
    for (int gi = 0; gi < groups.size(); ++gi) {
        const MenuTable::Group &group = groups.at(gi);
        auto *node = new QTreeWidgetItem(chkTree, {group.caption});
        // With auto-tristate the group's box follows from its children, and clicking it ticks or
        // clears them all; so only the children need a state of their own.
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        node->setData(0, Qt::UserRole, group.column);
        // value() gives an empty string for a missing index, so an empty list, as used when
        // adding, leaves everything unticked.
        const QString granted = rights.value(gi);
        for (int pos = 1; pos <= group.items.size(); ++pos) {
            auto *item = new QTreeWidgetItem(node, {group.items.at(pos - 1)});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            // A string shorter than the group counts as not granted for the rest: "101" with four
            // items ticks the first and third only.
            item->setCheckState(0, pos <= granted.size() && granted.at(pos - 1) == QLatin1Char('1') ? Qt::Checked
                                                                                                  : Qt::Unchecked);
        }
    }
    chkTree->expandAll();
    // setChecked does not emit clicked, so chkSeleClick does not run and the ticks just set
    // survive.
    chkSele->setChecked(false);
}

// Reads the tree back in the order it was built. Each string is as long as its group has items, so
// a stored "101" for four items comes back as "1010".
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

void RoleEntryDialog::chkSeleClick(bool checked)
{
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    for (int gi = 0; gi < chkTree->topLevelItemCount(); ++gi) {
        QTreeWidgetItem *node = chkTree->topLevelItem(gi);
        for (int i = 0; i < node->childCount(); ++i)
            node->child(i)->setCheckState(0, state);
    }
}

void RoleEntryDialog::btnOKClick()
{
    // save is the virtual step: the add dialog creates a role there, the modify dialog changes the
    // one it was opened for. The error text of its outcome decides whether the dialog closes.
    acceptUnlessRefused(this, save(tname->text(), rights()).error);
}

TF_Role_Add::TF_Role_Add(QWidget *parent)
    : RoleEntryDialog(QStringLiteral("增加角色"), parent)
{
    setObjectName(QStringLiteral("TF_Role_Add"));
}

std::optional<QString> TF_Role_Add::open(QWidget *parent)
{
    return Windows::answer<TF_Role_Add>(parent, &TF_Role_Add::m_saved);
}

void TF_Role_Add::FormActivate()
{
    tname->clear();
    setChkTree({});
    tname->setFocus();
    markSaved();
}

Documents::PostingOutcome TF_Role_Add::save(const QString &name, const QStringList &rights)
{
    // Kept even if the add below is refused, so it counts only once the dialog was accepted. It is
    // trimmed because the list looks the new role up by this name; add itself gets the text as
    // typed.
    m_saved = name.trimmed();
    return Roles::add(name, rights);
}

TF_Role_Modi::TF_Role_Modi(QWidget *parent)
    : RoleEntryDialog(QStringLiteral("修改角色"), parent)
{
    setObjectName(QStringLiteral("TF_Role_Modi"));
}

bool TF_Role_Modi::open(QWidget *parent, const QString &sn, const QString &name)
{
    Windows::Opening<TF_Role_Modi> w(parent);
    // Both must be set before run(), because FormActivate fills the dialog from them.
    w->m_sn = sn;
    w->m_name = name;
    return w.run();
}

void TF_Role_Modi::FormActivate()
{
    tname->setText(m_name);
    runReported(this, [this] { setChkTree(Roles::rightsOf(m_sn)); });
    tname->setFocus();
    // After the name and tree are filled, so that loading them does not count as an edit.
    markSaved();
}

Documents::PostingOutcome TF_Role_Modi::save(const QString &name, const QStringList &rights)
{
    // The role is identified by the stored m_sn, so the name is free to change.
    return Roles::modify(m_sn, name, rights);
}

// ---- list ------------------------------------------------------------------

TF_Role::TF_Role(QWidget *parent)
    : ListForm(parent, QStringLiteral("cxGrid"))
    , m_list(new QueryModel(this))
{
    setObjectName(QStringLiteral("TF_Role"));
    setWindowTitle(QStringLiteral("角色管理"));
    resize(520, 420);
    btn_Add = list()->addButton(QStringLiteral("btn_Add"), QStringLiteral("增加"), [this] { btn_AddClick(); });
    btn_Modi = list()->addButton(QStringLiteral("btn_Modi"), QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btn_Dele = list()->addButton(QStringLiteral("btn_Dele"), QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Exit = list()->addButton(QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { reject(); });
    grid()->mirrorButtons({btn_Add, btn_Modi, btn_Dele});
    grid()->setColumns({{QStringLiteral("r_sn"), QStringLiteral("角色编号"), 150},
                        {QStringLiteral("r_name"), QStringLiteral("角色名称"), 150}});
    grid()->setFooter({{QStringLiteral("r_sn"), GridFooter::Count, QStringLiteral("记录数：")}});
    connect(grid(), &QilanGrid::rowDoubleClicked, this, &TF_Role::btn_ModiClick);
}

void TF_Role::FormActivate()
{
    list()->show([this] {
        Roles::openList(*m_list);
        return m_list;
    });
}

void TF_Role::FormClose()
{
    m_list->close();
}

void TF_Role::btn_AddClick()
{
    // A new role is found again by name, since its number is not known here; a modified one is
    // found by number, since its name may have changed.
    if (const auto added = TF_Role_Add::open(this))
        list()->reload(QStringLiteral("r_name"), *added);
}

void TF_Role::btn_ModiClick()
{
    // Double-clicking a row leads here too, so this check and the one below hold for both ways in.
    if (list()->isEmpty())
        return;
    const QString sn = list()->value(QStringLiteral("r_sn")).toString();
    // The system administrator's role is fixed and never reaches the dialog.
    if (sn == QLatin1String("100001")) {
        Msg::info(this, QStringLiteral("系统管理员不能修改！"));
        return;
    }
    if (TF_Role_Modi::open(this, sn, list()->value(QStringLiteral("r_name")).toString()))
        list()->reload(QStringLiteral("r_sn"), sn);
}

void TF_Role::btn_DeleClick()
{
    if (list()->isEmpty())
        return;
    const QString sn = list()->value(QStringLiteral("r_sn")).toString();
    // Asked before the confirmation, so the operator does not confirm a deletion that is refused
    // anyway.
    if (const QString refusal = Roles::canRemove(sn); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (!Msg::ask(this, QStringLiteral("您确定要删除选中的角色吗？")))
        return;
    // The removal can still fail after the check above; the list is reloaded in both cases.
    if (const Documents::PostingOutcome removed = Roles::remove(sn); !removed)
        Msg::info(this, removed.error);
    list()->reload();
}
