/*
 * Runs the operator settings window and its two entry dialogs. The window reads its rows through
 * an AdminList and passes every change to Operators. A dialog gathers its boxes into an
 * Operators::Entry and hands it to the virtual save(), which adds or modifies; the text that comes
 * back is empty on success and otherwise the refusal to show. After an accepted dialog, a deletion
 * or a paste the list is queried again, so the grid shows stored data and not what was typed. The
 * copied operator lives in m_buffer and counts only while m_copied is true.
 */
#include "admin/ui/admin.h"

#include "admin/ui/listkit.h"
#include "core/datamodule.h"
#include "core/textutil.h"
#include "core/ui/combofill.h"
#include "core/ui/inputfilter.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/messages.h"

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

// btn_AddClick and btn_ModiClick ask the registry for the two dialogs by these class names written
// as text, so a renamed class needs its strings changed too.
QILAN_REGISTER_FORM(TF_Admin);
QILAN_REGISTER_FORM(TF_Admin_Add);
QILAN_REGISTER_FORM(TF_Admin_Modi);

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
    // The box keeps the amount between 0 and 999.99, and setValue() clamps to the same range: 1500
    // would arrive as 999.99.
    tzreoje->setRange(0, 999.99);
    tzreoje->setPrefix(QStringLiteral("￥"));
    form->addRow(QStringLiteral("用户名称："), tname);
    form->addRow(QStringLiteral("所属角色："), comRole);
    form->addRow(QStringLiteral("用户密码："), tpwd);
    form->addRow(QStringLiteral("验证密码："), tpwd1);
    form->addRow(QStringLiteral("抹零金额："), tzreoje);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = adminButton(QStringLiteral("btnOK"), QStringLiteral("确定(F5)"), this);
    btnCancel = adminButton(QStringLiteral("btnCancel"), QStringLiteral("取消(Esc)"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    setMinimumWidth(340);
    connect(btnOK, &QPushButton::clicked, this, &AdminEntryDialog::saveValue);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the roles from jxc_role, with r_name as the text shown and r_sn as the key that entry()
// later takes with comboKey(). A failed read is reported as a warning and does not close the
// dialog.
void AdminEntryDialog::fillRoles()
{
    QString error;
    if (!fillCombo(comRole, ComboSource{QStringLiteral("jxc_role"), QStringLiteral("r_name"), QStringLiteral("r_sn")},
                   &error))
        Msg::warn(this, error);
}

// Takes the boxes as they stand and checks nothing, not even that the two passwords agree; both go
// into the entry for Operators to judge.
Operators::Entry AdminEntryDialog::entry() const
{
    Operators::Entry e;
    e.name = tname->text();
    e.roleSn = comboKey(comRole);
    e.password = tpwd->text();
    e.password2 = tpwd1->text();
    // The spin box holds a binary double, so the amount goes through text with exactly two
    // decimals before it becomes Money: 0.1 is passed on as "0.10", without any binary remainder.
    e.waiver = Money::fromString(QString::number(tzreoje->value(), 'f', 2));
    return e;
}

// The derived dialog's save() does the storing. Its refusal keeps the dialog open with the input
// intact; an empty answer accepts it, which is what makes the list reload.
void AdminEntryDialog::saveValue()
{
    closeUnlessRefused(this, save(entry()));
}

TF_Admin_Add::TF_Admin_Add(QWidget *parent)
    : AdminEntryDialog(QStringLiteral("增加操作员"), parent)
{
    setObjectName(QStringLiteral("TF_Admin_Add"));
}

// Resets every input, so nothing typed for an earlier operator, passwords included, shows up in
// the next one.
void TF_Admin_Add::FormActivate()
{
    tname->clear();
    tpwd->clear();
    tpwd1->clear();
    fillRoles();
    // Preselects the first role; with no roles loaded the index is -1, which means no selection.
    comRole->setCurrentIndex(comRole->count() > 0 ? 0 : -1);
    tzreoje->setValue(0);
    tname->setFocus();
}

QString TF_Admin_Add::save(const Operators::Entry &entry)
{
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

// Call this before exec(). FormActivate() clears only the password boxes, so the name, role and
// amount set here stay, and m_id tells save() which operator to change.
void TF_Admin_Modi::setRow(qint64 id, const QString &name, const QString &roleName, const QString &waiver)
{
    m_id = id;
    fillRoles();
    tname->setText(name);
    // The roles must be loaded by now, because the list row carries the role's name and not its
    // key. A name that is not in the box gives -1 and leaves no role selected.
    comRole->setCurrentIndex(comRole->findText(roleName));
    // The text is parsed as Money first and reaches the spin box with two decimals: "12.5" becomes
    // "12.50" and then 12.5.
    tzreoje->setValue(Money::fromString(waiver).toFixed(2).toDouble());
}

void TF_Admin_Modi::FormActivate()
{
    tpwd->clear();
    tpwd1->clear();
    tname->setFocus();
}

QString TF_Admin_Modi::save(const Operators::Entry &entry)
{
    return Operators::modify(m_id, entry);
}

// ---- list ------------------------------------------------------------------

TF_Admin::TF_Admin(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Admin"));
    setWindowTitle(QStringLiteral("操作员设置"));
    resize(720, 480);
    auto *layout = new QVBoxLayout(this);

    const ListButtons buttons = addListButtons(layout, this);
    btn_Add = buttons.add;
    btn_Modi = buttons.modi;
    btn_Dele = buttons.dele;
    btn_Exit = buttons.exit;
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("请输入操作员的相关信息进行查询："), this));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    TypingFilter::install(tkey);
    search->addWidget(tkey, 1);
    btnSearch = adminButton(QStringLiteral("btnSearch"), QStringLiteral("查询(F2)"), this);
    search->addWidget(btnSearch);
    layout->addLayout(search);

    m_list = new AdminList(this, QStringLiteral("数量："));
    layout->addWidget(m_list->view(), 1);
    layout->addWidget(m_list->footer());
    // Without this policy the view would not emit customContextMenuRequested, and popup() would
    // not be called.
    m_list->view()->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(btn_Add, &QPushButton::clicked, this, &TF_Admin::btn_AddClick);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Admin::btn_ModiClick);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Admin::btn_DeleClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Admin::searchKeys);
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Admin::searchKeys);
    // A double click takes the same way as the button, so the check for the administrator's row
    // applies to it as well.
    connect(m_list->view(), &QTableView::doubleClicked, this, &TF_Admin::btn_ModiClick);
    connect(m_list->view(), &QWidget::customContextMenuRequested, this, &TF_Admin::popup);
}

void TF_Admin::FormActivate()
{
    // Each activation forgets the copied operator, so paste stays disabled until something is
    // copied again.
    m_copied = false;
    try {
        m_list->open(QStringLiteral("Q_Admin"), Operators::listSql(),
                     {{QStringLiteral("a_sn"), QStringLiteral("编号")},
                      {QStringLiteral("a_name"), QStringLiteral("用户名称")},
                      {QStringLiteral("r_name"), QStringLiteral("所属角色")},
                      {QStringLiteral("a_zreoje"), QStringLiteral("最多抹零金额")}});
        // Has to follow open(), because the field's column number is looked up in the opened
        // query.
        m_list->setMoneyColumn(QStringLiteral("a_zreoje"));
        // Applies whatever text is still in the search box, so the rows and the box agree after
        // activation.
        searchKeys();
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Admin::FormClose()
{
    m_list->close();
}

// Keeps the rows whose name or number contains the trimmed key; an empty key shows all rows. It
// filters the rows already loaded and runs no query.
void TF_Admin::searchKeys()
{
    m_list->setKeyword(sanitizeSearchText(tkey->text().trimmed()), {QStringLiteral("a_name"), QStringLiteral("a_sn")});
}

void TF_Admin::btn_AddClick()
{
    if (Forms::showModal(QStringLiteral("TF_Admin_Add"), this) == QDialog::Accepted)
        m_list->reopen();
}

void TF_Admin::btn_ModiClick()
{
    if (!m_list->hasCurrent())
        return;
    // The administrator is recognised by the exact, case-sensitive name "admin", before the dialog
    // is fetched.
    if (m_list->current(QStringLiteral("a_name")) == QLatin1String("admin")) {
        Msg::info(this, QStringLiteral("系统管理员不能修改！"));
        return;
    }
    auto *dlg = Forms::get<TF_Admin_Modi>(QStringLiteral("TF_Admin_Modi"), this);
    // The id is not among the captioned columns, but hidden columns can still be read through
    // current().
    dlg->setRow(m_list->current(QStringLiteral("id")).toLongLong(), m_list->current(QStringLiteral("a_name")),
                m_list->current(QStringLiteral("r_name")), m_list->current(QStringLiteral("a_zreoje")));
    if (dlg->exec() == QDialog::Accepted)
        m_list->reopen();
}

void TF_Admin::btn_DeleClick()
{
    if (!m_list->hasCurrent())
        return;
    // Read once, so the check, the question and the deletion all concern the same operator.
    const qint64 id = m_list->current(QStringLiteral("id")).toLongLong();
    // Asked before the confirmation, so the user does not confirm a deletion that is then refused.
    if (const QString refusal = Operators::canRemove(id); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (!Msg::ask(this, QStringLiteral("您确定要删除当前操作员吗！")))
        return;
    const QString error = Operators::remove(id);
    if (!error.isEmpty())
        Msg::info(this, error);
    // Runs after a failed deletion too, so the grid shows what is really stored.
    m_list->reopen();
}

// Keeps a copy taken now from the current row's id; selecting another row afterwards does not
// change what gets pasted.
void TF_Admin::copyClick()
{
    if (!m_list->hasCurrent())
        return;
    m_buffer = Operators::copyOf(m_list->current(QStringLiteral("id")).toLongLong());
    m_copied = true;
}

// The flag is not cleared here, so one copy can be pasted several times.
void TF_Admin::pasteClick()
{
    if (!m_copied)
        return;
    const QString error = Operators::paste(m_buffer);
    if (!error.isEmpty())
        Msg::info(this, error);
    m_list->reopen();
}

void TF_Admin::popup(const QPoint &pos)
{
    // The menu can live on the stack because exec() returns only after it has closed.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    menu.addAction(QStringLiteral("增加(&V)"), this, &TF_Admin::btn_AddClick);
    menu.addAction(QStringLiteral("修改(&W)"), this, &TF_Admin::btn_ModiClick);
    menu.addAction(QStringLiteral("删除(&X)"), this, &TF_Admin::btn_DeleClick);
    menu.addSeparator();
    menu.addAction(QStringLiteral("复制操作员(&Y)"), this, &TF_Admin::copyClick);
    QAction *paste = menu.addAction(QStringLiteral("粘贴操作员(&Z)"), this, &TF_Admin::pasteClick);
    paste->setEnabled(m_copied);
    // The position arrives in the coordinates of the view's viewport, so it is the viewport that
    // must map it to the screen.
    menu.exec(m_list->view()->viewport()->mapToGlobal(pos));
}

void TF_Admin::keyPressEvent(QKeyEvent *event)
{
    // F2 does the same as the search button; other keys go on to QilanForm.
    if (event->key() == Qt::Key_F2) {
        searchKeys();
        return;
    }
    QilanForm::keyPressEvent(event);
}
