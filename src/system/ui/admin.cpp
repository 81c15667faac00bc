/*
 * Lists the operators and lets them be searched, added, changed, deleted and copied. TF_Admin
 * loads its list through Operators::openList() and opens one of two dialogs, which share the boxes
 * and the saving path of AdminEntryDialog: saveValue() collects the boxes into an entry and passes
 * it to the derived dialog's save(), which calls Operators::add() or Operators::modify(). Once a
 * dialog reports success the list is reloaded at the row concerned. Refusals come back as outcome
 * texts and are shown here.
 */
#include "system/ui/admin.h"

#include "core/querymodel.h"
#include "core/textutil.h"
#include "ui/combofill.h"
#include "ui/inputfilter.h"
#include "ui/moneybox.h"
#include "ui/named.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/listform.h"
#include "ui/messages.h"
#include "ui/reported.h"
#include "system/roles.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QLineEdit *passwordBox(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(16);
    return e;
}
}

// ---- entry dialogs ---------------------------------------------------------

AdminEntryDialog::AdminEntryDialog(const QString &caption, QWidget *parent)
    : QilanForm(parent)
{
    // Builds the boxes both dialogs share. The role box stays empty here: each derived dialog
    // calls fillRoles() itself, before it chooses a role.
    setWindowTitle(caption);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("操作员信息"), this);
    auto *form = new QFormLayout(group);
    form->setVerticalSpacing(10);
    tname = new QLineEdit(group);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(16);
    TypingFilter::install(tname);
    comRole = new QComboBox(group);
    comRole->setObjectName(QStringLiteral("comRole"));
    tpwd = passwordBox(QStringLiteral("tpwd"), group);
    tpwd1 = passwordBox(QStringLiteral("tpwd1"), group);
    tzreoje = new QDoubleSpinBox(group);
    tzreoje->setObjectName(QStringLiteral("tzreoje"));
    tzreoje->setDecimals(2);
    // The spin box also holds values set by code to this range, so setting 1200 would show 999.99.
    tzreoje->setRange(0, 999.99);
    tzreoje->setPrefix(QStringLiteral("￥"));
    form->addRow(QStringLiteral("用户名称："), tname);
    form->addRow(QStringLiteral("所属角色："), comRole);
    form->addRow(QStringLiteral("用户密码："), tpwd);
    form->addRow(QStringLiteral("验证密码："), tpwd1);
    form->addRow(QStringLiteral("抹零金额："), tzreoje);
    layout->addWidget(group);
    btnOK = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("取消(Esc)"), this), "btnCancel");
    layout->addLayout(buttonsAtRight({btnOK, btnCancel}));
    setMinimumWidth(340);
    connect(btnOK, &QPushButton::clicked, this, &AdminEntryDialog::saveValue);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    watchEdits(this);
}

void AdminEntryDialog::fillRoles()
{
    // A failed load is only reported; the dialog stays open with whatever the role box then holds.
    QString error;
    if (!fillCombo(comRole, Roles::comboSource(), &error))
        Msg::warn(this, error);
}

Operators::Entry AdminEntryDialog::entry() const
{
    // Nothing is checked here. The name goes on as typed and both passwords are handed over, so
    // any refusal has to come out of save().
    Operators::Entry e;
    e.name = tname->text();
    e.roleSn = comboKey(comRole);
    e.password = tpwd->text();
    e.password2 = tpwd1->text();
    e.waiver = amountOf(tzreoje);
    return e;
}

void AdminEntryDialog::saveValue()
{
    // The outcome's error text decides whether the dialog closes; after a refusal the entries are
    // still in the boxes to be corrected.
    acceptUnlessRefused(this, save(entry()).error);
}

TF_Admin_Add::TF_Admin_Add(QWidget *parent)
    : AdminEntryDialog(QStringLiteral("增加操作员"), parent)
{
    setObjectName(QStringLiteral("TF_Admin_Add"));
}

std::optional<QString> TF_Admin_Add::open(QWidget *parent)
{
    // The answer is m_saved, the name set in save(); btn_AddClick() takes an empty optional to
    // mean that nothing was added.
    return Windows::answer<TF_Admin_Add>(parent, &TF_Admin_Add::m_saved);
}

void TF_Admin_Add::FormActivate()
{
    tname->clear();
    tpwd->clear();
    tpwd1->clear();
    // The roles must be loaded before one is chosen. The first is preselected; index -1 means no
    // selection when there are none.
    fillRoles();
    comRole->setCurrentIndex(comRole->count() > 0 ? 0 : -1);
    tzreoje->setValue(0);
    tname->setFocus();
    // Comes after the boxes have been given their starting values, so that those are what counts
    // as saved.
    markSaved();
}

Documents::PostingOutcome TF_Admin_Add::save(const Operators::Entry &entry)
{
    // open() hands this name back and the list looks for the new row by it. It is set before the
    // outcome is known; after a refusal the next attempt overwrites it.
    m_saved = entry.name.trimmed();
    return Operators::add(entry);
}

TF_Admin_Modi::TF_Admin_Modi(QWidget *parent)
    : AdminEntryDialog(QStringLiteral("修改操作员"), parent)
{
    setObjectName(QStringLiteral("TF_Admin_Modi"));
    // Stored passwords are hashes: the boxes start empty and an empty box
    // keeps the password as it is.
    tpwd->setPlaceholderText(QStringLiteral("不修改请留空"));
    tpwd1->setPlaceholderText(QStringLiteral("不修改请留空"));
}

bool TF_Admin_Modi::open(QWidget *parent, const Row &row)
{
    Windows::Opening<TF_Admin_Modi> w(parent);
    // The row is put into the boxes before the dialog runs; FormActivate() then leaves name, role
    // and amount alone.
    w->setRow(row);
    return w.run();
}

void TF_Admin_Modi::setRow(const Row &row)
{
    m_id = row.id;
    // Has to come before findText(), which searches the loaded roles. A role name that is not
    // among them gives -1, and the box then shows no role.
    fillRoles();
    tname->setText(row.name);
    comRole->setCurrentIndex(comRole->findText(row.roleName));
    // The amount arrives as text and passes through Money to two decimals before it becomes the
    // double the box needs.
    tzreoje->setValue(Money::fromString(row.waiver).toFixed(2).toDouble());
}

void TF_Admin_Modi::FormActivate()
{
    // Only the password boxes are cleared. Clearing the others, as the adding dialog does, would
    // wipe what setRow() filled in.
    tpwd->clear();
    tpwd1->clear();
    tname->setFocus();
    markSaved();
}

Documents::PostingOutcome TF_Admin_Modi::save(const Operators::Entry &entry)
{
    // The row is found by the id kept in setRow(), so the name itself may be changed.
    return Operators::modify(m_id, entry);
}

// ---- list ------------------------------------------------------------------

TF_Admin::TF_Admin(QWidget *parent)
    : ListForm(parent, QStringLiteral("cxGrid"))
    , m_list(new QueryModel(this))
{
    setObjectName(QStringLiteral("TF_Admin"));
    setWindowTitle(QStringLiteral("操作员设置"));
    resize(720, 480);
    btn_Add = list()->addButton(QStringLiteral("btn_Add"), QStringLiteral("增加"), [this] { btn_AddClick(); },
                                QStringLiteral("增加(&V)"));
    btn_Modi = list()->addButton(QStringLiteral("btn_Modi"), QStringLiteral("修改"), [this] { btn_ModiClick(); },
                                 QStringLiteral("修改(&W)"));
    btn_Dele = list()->addButton(QStringLiteral("btn_Dele"), QStringLiteral("删除"), [this] { btn_DeleClick(); },
                                 QStringLiteral("删除(&X)"));
    btn_Exit = list()->addButton(QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { reject(); });
    list()->addMenuSeparator();
    grid()->addMenuAction(QStringLiteral("复制操作员(&Y)"), [this] { copyClick(); });
    QAction *paste = grid()->addMenuAction(QStringLiteral("粘贴操作员(&Z)"), [this] { pasteClick(); });
    grid()->menu()->setObjectName(QStringLiteral("PopupMenu1"));
    // Set each time the menu is about to open, because m_copied changes while the window is in
    // use.
    connect(grid(), &QilanGrid::menuAboutToShow, this, [this, paste] { paste->setEnabled(m_copied); });

    tkey = list()->addKeywordRow(QStringLiteral("请输入操作员的相关信息进行查询："), [this] { searchKeys(); });
    TypingFilter::install(tkey);
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Admin::searchKeys);

    // The id column has no title and no width; it is there so that current() can give changing,
    // deleting and copying the row's id.
    grid()->setColumns({{QStringLiteral("a_sn"), QStringLiteral("编号"), 150},
                        {QStringLiteral("a_name"), QStringLiteral("用户名称"), 150},
                        {QStringLiteral("r_name"), QStringLiteral("所属角色"), 150},
                        {QStringLiteral("a_zreoje"), QStringLiteral("最多抹零金额"), 150, DisplayFormat::MoneyPattern},
                        {QStringLiteral("id"), {}, 0, {}, true}});
    grid()->setFooter({{QStringLiteral("a_sn"), GridFooter::Count, QStringLiteral("数量：")}});
    connect(grid(), &QilanGrid::rowDoubleClicked, this, &TF_Admin::btn_ModiClick);
}

void TF_Admin::FormActivate()
{
    // A copy from an earlier showing is dropped: m_buffer keeps its content, but pasteClick() does
    // nothing until a row is copied again.
    m_copied = false;
    if (list()->show([this] {
            Operators::openList(*m_list);
            // The search runs again after a successful load, so a keyword still in the box applies
            // to the fresh rows.
            return m_list;
        }))
        searchKeys();
}

void TF_Admin::FormClose()
{
    m_list->close();
}

void TF_Admin::searchKeys()
{
    // Hands the cleaned keyword to the grid, to be looked for in name and code; no new query is
    // opened here.
    grid()->setKeyword(sanitizeSearchText(tkey->text().trimmed()), {QStringLiteral("a_name"), QStringLiteral("a_sn")});
}

QString TF_Admin::current(const QString &field) const
{
    return list()->value(field).toString();
}

void TF_Admin::btn_AddClick()
{
    // The dialog gives back a name and no id, so the new row is looked up by a_name.
    // btn_ModiClick() uses the id instead, since the name may just have changed.
    if (const auto added = TF_Admin_Add::open(this))
        list()->reload(QStringLiteral("a_name"), *added);
}

void TF_Admin::btn_ModiClick()
{
    if (list()->isEmpty())
        return;
    // Tests the operator's name, not the role: another operator who holds the administrator role
    // can still be opened.
    if (current(QStringLiteral("a_name")) == QLatin1String("admin")) {
        Msg::info(this, QStringLiteral("系统管理员不能修改！"));
        return;
    }
    const qint64 id = current(QStringLiteral("id")).toLongLong();
    if (TF_Admin_Modi::open(this, {id, current(QStringLiteral("a_name")), current(QStringLiteral("r_name")),
                                   current(QStringLiteral("a_zreoje"))}))
        list()->reload(QStringLiteral("id"), id);
}

void TF_Admin::btn_DeleClick()
{
    if (list()->isEmpty())
        return;
    const qint64 id = current(QStringLiteral("id")).toLongLong();
    // Asked before the confirmation, so nobody confirms a deletion that is then refused.
    if (const QString refusal = Operators::canRemove(id); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (!Msg::ask(this, QStringLiteral("您确定要删除当前操作员吗！")))
        return;
    // The deletion can still be refused or fail after the first check. The list is reloaded either
    // way and shows what the table now holds.
    if (const Documents::PostingOutcome removed = Operators::remove(id); !removed)
        Msg::info(this, removed.error);
    list()->reload();
}

void TF_Admin::copyClick()
{
    if (list()->isEmpty())
        return;
    // The operator is read at the moment of copying, so selecting another row later does not
    // change what is pasted. The flag is set only once the buffer is filled.
    m_buffer = Operators::copyOf(current(QStringLiteral("id")).toLongLong());
    m_copied = true;
}

void TF_Admin::pasteClick()
{
    // The menu entry is already disabled without a copy; this guards the method itself. m_copied
    // stays set afterwards, so the same copy can be pasted again.
    if (!m_copied)
        return;
    if (const Documents::PostingOutcome pasted = Operators::paste(m_buffer); !pasted)
        Msg::info(this, pasted.error);
    list()->reload();
}
