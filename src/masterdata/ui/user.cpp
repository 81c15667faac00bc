/*
 * Maintains the employee register through a list window, an add/modify dialog and a search dialog,
 * and offers a picker that hands one employee to a document form. TF_User and TF_User2 share the
 * grid setup, the keyword fields, openEmployees and editEmployee, and after an edit both reload on
 * the id that was saved. TF_User narrows its rows in two ways: a keyword filters the loaded rows
 * inside the grid, while the search criteria re-read the list, and m_searched records which kind
 * of list is loaded. The dialogs signal success with accept(), which their static open() turns
 * into a result for the caller.
 */
#include "masterdata/ui/user.h"

#include "core/querymodel.h"
#include "ui/fieldgrid.h"
#include "ui/inputfilter.h"
#include "masterdata/ui/partnerui.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// u_jm is a hidden column, so a keyword can match a row without the matching text being visible.
// The note is not searched.
const QStringList kKeywordFields{"u_name", "u_jm", "u_duty", "u_tele", "u_address"};

void setupEmployeeGrid(QilanGrid *grid)
{
    grid->setObjectName(QStringLiteral("cxGrid1"));
    // The hidden columns at the end are needed too: modifying and deleting read id from the
    // current row, and the picker reads u_sn as the employee's code.
    grid->setColumns({{"u_name", QStringLiteral("员工姓名"), 90},
                      {"u_duty", QStringLiteral("所任职务"), 90},
                      {"u_tc", QStringLiteral("提成比例"), 70, QStringLiteral("0.00%;-0.00%")},
                      {"u_tele", QStringLiteral("联系电话"), 100},
                      {"u_address", QStringLiteral("联系地址"), 160},
                      {"u_note", QStringLiteral("备注"), 160},
                      {"id", {}, 0, {}, true}, {"u_sn", {}, 0, {}, true}, {"u_jm", {}, 0, {}, true},
                      {"u_cgpl", {}, 0, {}, true}, {"u_xspl", {}, 0, {}, true}, {"u_cg", {}, 0, {}, true},
                      {"u_xs", {}, 0, {}, true}, {"u_kc", {}, 0, {}, true}, {"u_fdmc", {}, 0, {}, true}});
    grid->setFooter({{"u_name", GridFooter::Count, QStringLiteral("合计人数：")}});
}

// The list and the picker show every employee that has a name.
void openEmployees(ListPanel *list, QueryModel *rows, qint64 id)
{
    // The panel gets a callback that opens the query and returns its model, so the reading happens
    // inside show().
    list->show([rows] {
        EmployeeRegister::openList(*rows);
        return rows;
    });
    // The row can only be located once the rows are loaded. An id of 0 means there is no
    // particular row to go to.
    if (id > 0)
        list->grid()->locate(QStringLiteral("id"), id);
}

// Opens the add or modify dialog; the id of the row saved, 0 when nothing was.
qint64 editEmployee(QWidget *parent, bool modify, qint64 id)
{
    // Both branches answer in the same form, so callers can test the id and pass it straight to
    // reload(). For modifying, the id is the one passed in, returned only if the dialog saved.
    if (modify)
        return TF_User_Modi::open(parent, id) ? id : 0;
    return TF_User_Add::open(parent).value_or(0);
}

}

void TF_User::open(QWidget *parent)
{
    Windows::run<TF_User>(parent);
}

std::optional<qint64> TF_User_Add::open(QWidget *parent)
{
    Windows::Opening<TF_User_Add> w(parent);
    if (!w.run())
        return std::nullopt;
    // The id is read while the opening still holds the dialog, after a successful run.
    return w->savedId();
}

bool TF_User_Modi::open(QWidget *parent, qint64 id)
{
    Windows::Opening<TF_User_Modi> w(parent);
    // The id must be set before run(), because FormActivate loads the employee by it.
    w->setId(id);
    return w.run();
}

TF_User::TF_User(QWidget *parent) : ListForm(parent), m_rows(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("员工信息"));
    resize(820, 500);
    // The keyword is applied through this callback; unlike the picker, this window adds no
    // filtering on each keystroke itself.
    m_key = list()->addKeywordRow(QStringLiteral("请输入员工的相关信息进行查询："), [this] { searchKeys(); });
    m_key->setMaxLength(32);
    TypingFilter::install(m_key);
    setupEmployeeGrid(grid());

    auto *btnAdd = list()->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] {
        // An id of 0 means the dialog was left without saving, and the list then stays as it is.
        // Otherwise the list is re-read and the new row located.
        if (const qint64 id = editEmployee(this, false, 0))
            reload(id);
    });
    auto *btnModi = list()->addButton(QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { modify(); });
    auto *btnDel = list()->addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { remove(); });
    auto *btnFind = list()->addButton(QStringLiteral("btnFind"), QStringLiteral("查找"),
                                      [this] {
                                          if (const auto c = TF_User_Search::open(this))
                                              filterData(c->name, c->duty, c->telephone, c->address);
                                      });
    auto *btnAll = list()->addButton(QStringLiteral("btnAll"), QStringLiteral("全部"), [this] {
        // With the box empty, searchKeys applies an empty keyword, and it first re-reads the full
        // list if a search result is loaded.
        m_key->clear();
        searchKeys();
    });
    auto *btnPrint = list()->addButton(QStringLiteral("btnPrint"), QStringLiteral("打印"), [this] {
        if (list()->isEmpty())
            return;
        list()->printList(QStringLiteral("员工信息"), QStringLiteral("打印日期："),
                          {QStringLiteral("员工姓名"), QStringLiteral("职务"), QStringLiteral("提成比例"), QStringLiteral("联系电话"),
                           QStringLiteral("联系地址"), QStringLiteral("备注")},
                          {"u_name", "u_duty", "u_tc", "u_tele", "u_address", "u_note"});
        // After printing the list shows every row again.
        m_key->clear();
        searchKeys();
    });
    list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    connect(grid(), &QilanGrid::rowDoubleClicked, this, &TF_User::modify);
    grid()->mirrorButtons({btnAdd, btnModi, btnDel, nullptr, btnFind, btnAll, btnPrint});
}

void TF_User::FormActivate() { reload(); }
void TF_User::FormClose() { m_rows->close(); }
void TF_User::reload(qint64 id)
{
    // After this read the list is the full one again, so the next searchKeys can filter it without
    // reading it a second time.
    m_searched = false;
    openEmployees(list(), m_rows, id);
}

void TF_User::searchKeys()
{
    // The keyword filters the whole list, not the search dialog's result.
    if (m_searched)
        reload();
    grid()->setKeyword(m_key->text().trimmed(), kKeywordFields);
}

void TF_User::filterData(const QString &name, const QString &duty, const QString &telephone, const QString &address)
{
    // A row matching any one field is shown; the grid filter ORs a single
    // key only, so the list is re-read with one condition per field.
    const EmployeeSearch search{name, duty, telephone, address};
    // The keyword and the search criteria do not combine: starting a search empties the keyword
    // box.
    m_key->clear();
    // Confirming the search dialog with nothing typed brings back the whole list instead of an
    // unconditional search.
    if (search.isEmpty()) {
        reload();
        return;
    }
    // The criteria are captured by value, so the callback holds its own copy.
    const bool shown = list()->show([this, search] {
        EmployeeRegister::openList(*m_rows, search);
        return m_rows;
    });
    if (!shown)
        return;
    // A keyword filter left in the grid would hide some of the rows just found.
    grid()->clearFilter();
    // Set only after the result was shown, so a failed read does not mark the list as a search
    // result.
    m_searched = true;
}

void TF_User::modify()
{
    if (list()->isEmpty())
        return;
    // The id is taken before the dialog opens and identifies the row again after the reload,
    // whatever position it has then.
    const qint64 id = list()->value(QStringLiteral("id")).toLongLong();
    if (editEmployee(this, true, id))
        reload(id);
}

void TF_User::remove()
{
    if (list()->isEmpty())
        return;
    const qint64 id = list()->value(QStringLiteral("id")).toLongLong();
    // An empty text means the employee may be deleted. The check comes before the question, so the
    // operator is not asked to confirm a deletion that is then refused.
    if (const QString refusal = EmployeeRegister::deleteRefusal(id); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    // The order of the conditions matters: nothing is removed without a yes, and the list is
    // re-read only when the removal was reported as successful.
    if (Msg::ask(this, QStringLiteral("您确定要删除当前员工吗！")) && PartnerUi::report(this, EmployeeRegister::remove(id)))
        reload();
}

// ---------------------------------------------------------------- add / modify

EmployeeEditDialog::EmployeeEditDialog(bool modify, QWidget *parent) : QilanForm(parent), m_modify(modify)
{
    setWindowTitle(modify ? QStringLiteral("修改员工") : QStringLiteral("增加员工"));
    m_name = PartnerUi::edit(this, QStringLiteral("tname"), 16);
    m_duty = PartnerUi::edit(this, QStringLiteral("tduty"), 16, false);
    m_rate = PartnerUi::amountEdit(this, QStringLiteral("ttc"), true);
    m_tele = PartnerUi::edit(this, QStringLiteral("ttele"), 32, false);
    m_address = PartnerUi::edit(this, QStringLiteral("taddress"), 64, false);
    m_note = PartnerUi::edit(this, QStringLiteral("tnote"), 100);
    m_cg = new QCheckBox(QStringLiteral("进货管理"), this);
    m_cg->setObjectName(QStringLiteral("chkCg"));
    m_xs = new QCheckBox(QStringLiteral("销售管理"), this);
    m_xs->setObjectName(QStringLiteral("chkXs"));
    m_kc = new QCheckBox(QStringLiteral("库存管理"), this);
    m_kc->setObjectName(QStringLiteral("chkKc"));

    auto *form = new QGridLayout;
    PartnerUi::addRow(form, 0, QStringLiteral("员工姓名："), m_name);
    PartnerUi::addRow(form, 1, QStringLiteral("所任职务："), m_duty);
    auto *rate = new QHBoxLayout;
    rate->addWidget(m_rate);
    // The rate is typed in percent, as the hint beside the box says: 5 stands for 5%, not 0.05.
    rate->addWidget(new QLabel(QStringLiteral("（例如,输入5")));
    rate->addWidget(new QLabel(QStringLiteral("表示提成5%）")));
    form->addWidget(new QLabel(QStringLiteral("提成比例：")), 2, 0);
    form->addLayout(rate, 2, 1);
    addFields(form, {{"联系电话：", m_tele}, {"联系地址：", m_address}, {"备        注：", m_note}}, 1, 3);
    auto *rights = new QHBoxLayout;
    rights->addWidget(m_cg);
    rights->addWidget(m_xs);
    rights->addWidget(m_kc);
    form->addWidget(new QLabel(QStringLiteral("业务权限：")), 6, 0);
    form->addLayout(rights, 6, 1);

    PartnerUi::finishDialog(this, form, QStringLiteral("确定(F5)"), QStringLiteral("取消(Esc)"), [this] { saveValue(); });
}

void EmployeeEditDialog::FormActivate()
{
    // Adding and modifying fill the boxes through the same lines. An add shows these blank
    // defaults with a rate of 0, while a modify has them overwritten by the stored employee.
    EmployeeInput in;
    in.commission = QStringLiteral("0");
    if (m_modify)
        EmployeeRegister::load(m_id, &in);
    m_name->setText(in.name);
    m_duty->setText(in.duty);
    m_rate->setValue(in.commission.toDouble());
    m_tele->setText(in.telephone);
    m_address->setText(in.address);
    m_note->setText(in.note);
    m_cg->setChecked(in.purchase);
    m_xs->setChecked(in.sales);
    m_kc->setChecked(in.stock);
    m_name->setFocus();
}

bool EmployeeEditDialog::saveValue()
{
    // The values are matched to EmployeeInput by position, so their order must follow its fields:
    // telephone and address come before the note, and the rate after it. Swapping two texts would
    // still compile. The rate is passed as text with two decimals, so 5 becomes "5.00".
    const EmployeeInput in{m_name->text(), m_duty->text(), m_tele->text(), m_address->text(), m_note->text(),
                           QString::number(m_rate->value(), 'f', 2), m_cg->isChecked(), m_xs->isChecked(), m_kc->isChecked()};
    const Documents::PostingOutcome r = m_modify ? EmployeeRegister::modify(m_id, in) : EmployeeRegister::add(in);
    // When the register refuses the input, the dialog stays open with everything the operator
    // typed.
    if (!PartnerUi::report(this, r))
        return false;
    // A modified row keeps its id, while for a new employee the id is looked up from the number in
    // the outcome. It must be stored before the dialog closes, as TF_User_Add::open returns it.
    m_saved = m_modify ? m_id : EmployeeRegister::idOf(r.number);
    accept();
    return true;
}

// ---------------------------------------------------------------- search

TF_User_Search::TF_User_Search(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("员工查询"));
    m_name = PartnerUi::edit(this, QStringLiteral("tname"), 16);
    m_duty = PartnerUi::edit(this, QStringLiteral("tduty"), 16, false);
    m_tele = PartnerUi::edit(this, QStringLiteral("ttele"), 32, false);
    m_address = PartnerUi::edit(this, QStringLiteral("taddress"), 64, false);
    auto *form = new QGridLayout;
    addFields(form, {{"员工姓名：", m_name}, {"所任职务：", m_duty}, {"联系电话：", m_tele}, {"联系地址：", m_address}});
    PartnerUi::finishDialog(this, form, QStringLiteral("确定(F5)"), QStringLiteral("取消(Esc)"), [this] { searchData(); });
}

void TF_User_Search::FormActivate()
{
    // Each showing starts with blank criteria, so nothing from an earlier search is carried along.
    for (QLineEdit *e : {m_name, m_duty, m_tele, m_address})
        e->clear();
    m_name->setFocus();
}

std::optional<TF_User_Search::Criteria> TF_User_Search::open(QWidget *parent)
{
    Windows::Opening<TF_User_Search> w(parent);
    if (!w.run())
        return std::nullopt;
    // The criteria are the box texts as typed, and they are returned only after the dialog was
    // accepted.
    return w->criteria();
}

TF_User_Search::Criteria TF_User_Search::criteria() const
{
    return {m_name->text(), m_duty->text(), m_tele->text(), m_address->text()};
}

void TF_User_Search::searchData()
{
    // No field is required: TF_User::filterData handles the case where all four are empty.
    accept();
}

// ---------------------------------------------------------------- picker

TF_User2::TF_User2(QWidget *parent) : QilanForm(parent), m_list(new ListPanel(this)), m_rows(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("选择经办人"));
    resize(700, 420);
    // The picker filters as the operator types; F2 stays the lock key here.
    auto filter = [this] { m_list->grid()->setKeyword(m_key->text().trimmed(), kKeywordFields); };
    // The filter reads m_key only when it runs, so it can be passed to the very call whose result
    // is assigned to m_key.
    m_key = m_list->addKeywordRow(QStringLiteral("请输入员工信息查询："), filter, QStringLiteral("查询"));
    m_key->setMaxLength(32);
    TypingFilter::install(m_key);
    setupEmployeeGrid(m_list->grid());
    m_list->addButton(QStringLiteral("btnAdd"), QStringLiteral("添加(F8)"), [this] { addEmployee(); });
    m_list->addButton(QStringLiteral("btnModi"), QStringLiteral("修改(F9)"), [this] { modifyEmployee(); });
    m_list->addButton(QStringLiteral("btnOK"), QStringLiteral("确定(F5)"), [this] { choose(); });
    m_list->addButton(QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), [this] { close(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    // textChanged also fires when the program changes the text, so clearing the box lifts the
    // filter as well.
    connect(m_key, &QLineEdit::textChanged, this, filter);
    connect(m_list->grid(), &QilanGrid::rowDoubleClicked, this, &TF_User2::choose);
}

QilanGrid *TF_User2::grid() const
{
    return m_list->grid();
}

void TF_User2::FormActivate()
{
    // An earlier choice is forgotten before the list is shown again, so the accessors cannot
    // return it for this opening.
    m_chosen.clear();
    m_chosenCode.clear();
    m_key->clear();
    reload();
}

void TF_User2::FormClose() { m_rows->close(); }

void TF_User2::reload(qint64 id)
{
    openEmployees(m_list, m_rows, id);
    // The keyword is applied again after each read, so the rows keep matching what stands in the
    // box, for example after an employee was added or modified.
    grid()->setKeyword(m_key->text().trimmed(), kKeywordFields);
}

void TF_User2::keyPressEvent(QKeyEvent *event)
{
    // F8 and F9 work only without modifier keys; every other key press goes on to QilanForm.
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F8)
        addEmployee();
    else if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F9)
        modifyEmployee();
    else
        QilanForm::keyPressEvent(event);
}

void TF_User2::addEmployee()
{
    if (const qint64 id = editEmployee(this, false, 0))
        reload(id);
}

void TF_User2::modifyEmployee()
{
    if (m_list->isEmpty())
        return;
    const qint64 id = grid()->value(QStringLiteral("id")).toLongLong();
    // If the dialog is left without saving, the picker keeps its rows and its current position.
    if (editEmployee(this, true, id))
        reload(id);
}

std::optional<PickedEmployee> TF_User2::open(QWidget *parent, const EmployeePick &request)
{
    Windows::Opening<TF_User2> w(parent);
    w->setRole(request.role);
    if (!w.run())
        return std::nullopt;
    // Code and name are copied out while the opening still holds the window.
    return PickedEmployee{w->chosenCode(), w->chosenName()};
}

std::optional<PickedEmployee> pickEmployee(QWidget *parent, const EmployeePick &request)
{
    return TF_User2::open(parent, request);
}

void TF_User2::pickInto(QWidget *caller, const QString &role, QComboBox *comUser, const std::function<void()> &refill)
{
    if (const auto chosen = pickEmployee(caller, EmployeePick{role})) {
        // The refill has to come before the lookup, because an employee just added in the picker
        // is not among the old items. If the refilled list lacks the code, findData gives -1 and
        // setCurrentIndex(-1) leaves nothing selected. When the picker is left without a choice,
        // the box is not touched.
        refill();
        comUser->setCurrentIndex(comUser->findData(chosen->code));
    }
}

void TF_User2::choose()
{
    // With no row to take, the picker stays open instead of answering an empty employee.
    if (m_list->isEmpty())
        return;
    // Both values come from the current row and must be stored before accept(), since open() reads
    // them once run() returns.
    m_chosen = grid()->value(QStringLiteral("u_name")).toString();
    m_chosenCode = grid()->value(QStringLiteral("u_sn")).toString();
    accept();
}
