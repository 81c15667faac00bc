/*
 * Lists the warehouses in a grid and lets the user filter, add, change, delete and print them.
 * Whatever fills the grid passes through showList, which opens a query on the shared m_rows; after
 * a save or a delete the rows are read again rather than patched. The add and modify dialogs share
 * one body and differ by a flag, and the warehouse code ck_sn ties a dialog to its row. The search
 * dialog only collects texts, which the list then turns into a query.
 */
#include "masterdata/ui/ckgl.h"

#include "core/querymodel.h"
#include "ui/fieldgrid.h"
#include "ui/inputfilter.h"
#include "masterdata/ui/partnerui.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Ckgl::TF_Ckgl(QWidget *parent) : ListForm(parent), m_rows(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("仓库管理"));
    resize(820, 500);
    m_key = list()->addKeywordRow(QStringLiteral("请输入仓库的相关信息进行查询："), [this] { search2Value(); });
    TypingFilter::install(m_key);
    // The last three columns have no caption or width. ck_sn must stay among them, because modify
    // and remove read the code from it and reload finds the row by it.
    grid()->setColumns({{"ck_name", QStringLiteral("仓库名称"), 140},
                        {"ck_fzr", QStringLiteral("负责人"), 80},
                        {"ck_tele", QStringLiteral("联系电话"), 100},
                        {"ck_address", QStringLiteral("仓库地址"), 160},
                        {"ck_default", QStringLiteral("默认仓库"), 70, {}, false, true},
                        {"ck_pos", QStringLiteral("默认POS仓库"), 80, {}, false, true},
                        {"ck_note", QStringLiteral("备注"), 160},
                        {"id", {}, 0, {}, true},
                        {"ck_sn", {}, 0, {}, true},
                        {"ck_jm", {}, 0, {}, true}});
    grid()->setFooter({{"ck_name", GridFooter::Count, QStringLiteral("合计:")}});

    // Leaving the dialog without saving yields no code and the grid stays as it is. After a save
    // the list is reloaded without a keyword, so a filter in force cannot keep the new row from
    // being located.
    list()->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] {
        if (const auto saved = TF_Ckgl_Add::open(this))
            reload(*saved);
    }, QStringLiteral("增加(&T)"));
    list()->addButton(QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { modify(); }, QStringLiteral("修改(&V)"));
    list()->addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { remove(); }, QStringLiteral("删除(&W)"));
    list()->addMenuSeparator();
    list()->addButton(QStringLiteral("btnFind"), QStringLiteral("查找"), [this] {
        if (const auto c = TF_Ckgl_Search::open(this)) {
            // The criteria are captured by value, because c ends with this block and the callback
            // must not depend on it.
            showList([c](QueryModel &rows) { WarehouseRegister::openSearch(rows, c->name, c->keeper, c->telephone, c->address); });
            // These rows no longer come from the keyword, so an old one left in the box would
            // describe them wrongly.
            m_key->clear();
        }
    }, QStringLiteral("查找(&X)"));
    // The box is emptied first because search2Value takes its keyword from there.
    grid()->addMenuAction(QStringLiteral("全部(&Y)"), [this] {
        m_key->clear();
        search2Value();
    });
    // Captions and field names are paired by position, five of each, so a printed column has to be
    // added to both lists at the same place.
    list()->addButton(QStringLiteral("btnPrint"), QStringLiteral("打印"), [this] {
        if (!list()->isEmpty())
            list()->printList(QStringLiteral("仓库信息"), QStringLiteral("报表日期："),
                              {QStringLiteral("仓库名称"), QStringLiteral("负责人"), QStringLiteral("联系电话"), QStringLiteral("仓库地址"), QStringLiteral("备注")},
                              {"ck_name", "ck_fzr", "ck_tele", "ck_address", "ck_note"});
    }, QStringLiteral("打印(&Z)"));
    list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    connect(grid(), &QilanGrid::rowDoubleClicked, this, &TF_Ckgl::modify);
}

void TF_Ckgl::FormActivate()
{
    reload();
}

// Only the query is closed here; the model object is a child of the window and goes with it.
void TF_Ckgl::FormClose()
{
    m_rows->close();
}

// Rows are read first and the cursor placed second, since locate can only find what the grid
// already holds. An empty code skips the second step.
void TF_Ckgl::reload(const QString &code)
{
    showList([](QueryModel &rows) { WarehouseRegister::openList(rows); });
    if (!code.isEmpty())
        grid()->locate(QStringLiteral("ck_sn"), code);
}

// The inner callback keeps its own copy of `open`, runs it on m_rows and hands that model to the
// list.
void TF_Ckgl::showList(std::function<void(QueryModel &)> open)
{
    list()->show([this, open] {
        open(*m_rows);
        return m_rows;
    });
}

void TF_Ckgl::search2Value()
{
    // The keyword is copied at the moment of the call, so the query does not change with later
    // typing in the box.
    showList([key = m_key->text()](QueryModel &rows) { WarehouseRegister::openList(rows, key); });
}

void TF_Ckgl::modify()
{
    if (list()->isEmpty())
        return;
    // The code is read before the dialog opens and used again after the reload, which puts the
    // cursor back on the same warehouse.
    const QString code = list()->value(QStringLiteral("ck_sn")).toString();
    if (TF_Ckgl_Modi::open(this, code))
        reload(code);
}

void TF_Ckgl::remove()
{
    if (list()->isEmpty())
        return;
    // The question comes first, the refusals after it.
    if (!Msg::ask(this, QStringLiteral("您确定要删除该仓库信息吗！")))
        return;
    // The list is read again only when report answers true, and without a code, as the deleted row
    // can no longer be located.
    if (PartnerUi::report(this, WarehouseRegister::remove(list()->value(QStringLiteral("ck_sn")).toString())))
        reload();
}

// The modify flag picks the title here, decides in FormActivate whether a record is loaded, and
// selects the register call in saveValue.
WarehouseEditDialog::WarehouseEditDialog(bool modify, QWidget *parent) : QilanForm(parent), m_modify(modify)
{
    setWindowTitle(modify ? QStringLiteral("修改仓库") : QStringLiteral("增加仓库"));
    m_name = PartnerUi::edit(this, QStringLiteral("tname"), 32);
    m_keeper = PartnerUi::edit(this, QStringLiteral("tfzr"), 16, false);
    m_tele = PartnerUi::edit(this, QStringLiteral("ttele"), 32, false);
    m_address = PartnerUi::edit(this, QStringLiteral("taddress"), 32, false);
    m_note = PartnerUi::edit(this, QStringLiteral("tnote"), 64);
    m_default = new QCheckBox(QStringLiteral("默认仓库"), this);
    m_default->setObjectName(QStringLiteral("chkDefault"));
    m_pos = new QCheckBox(QStringLiteral("默认POS仓库"), this);
    m_pos->setObjectName(QStringLiteral("chkPos"));
    auto *form = new QGridLayout;
    addFields(form, {{"仓库名称：", m_name}, {"负  责  人：", m_keeper}, {"联系电话：", m_tele}, {"仓库地址：", m_address},
                     {"备        注：", m_note}});
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_default);
    flags->addWidget(m_pos);
    // Row 5, counted from 0, comes after the five fields above; another field there means moving
    // this row down.
    form->addLayout(flags, 5, 1);
    PartnerUi::finishDialog(this, form, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { saveValue(); });
}

// When adding, the boxes show a freshly built WarehouseInput; when modifying, they show the record
// of m_code, which therefore has to be set before the dialog runs.
void WarehouseEditDialog::FormActivate()
{
    WarehouseInput in;
    if (m_modify)
        WarehouseRegister::load(m_code, &in);
    m_name->setText(in.name);
    m_keeper->setText(in.keeper);
    m_tele->setText(in.telephone);
    m_address->setText(in.address);
    m_note->setText(in.note);
    m_default->setChecked(in.isDefault);
    m_pos->setChecked(in.isPos);
    m_name->setFocus();
}

bool WarehouseEditDialog::saveValue()
{
    // The values are matched by position: five texts, then two flags. Two swapped texts would
    // still compile and be stored under the wrong field.
    const WarehouseInput in{m_name->text(), m_keeper->text(), m_tele->text(), m_address->text(), m_note->text(),
                            m_default->isChecked(), m_pos->isChecked()};
    const Documents::PostingOutcome r = m_modify ? WarehouseRegister::modify(m_code, in) : WarehouseRegister::add(in);
    // On a refusal the dialog stays open with the typed texts, and m_saved is left alone.
    if (!PartnerUi::report(this, r))
        return false;
    m_saved = r.number;
    accept();
    return true;
}

TF_Ckgl_Search::TF_Ckgl_Search(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("仓库查找"));
    m_name = PartnerUi::edit(this, QStringLiteral("tname"), 32);
    m_keeper = PartnerUi::edit(this, QStringLiteral("tfzr"), 16, false);
    m_tele = PartnerUi::edit(this, QStringLiteral("ttele"), 32, false);
    m_address = PartnerUi::edit(this, QStringLiteral("taddress"), 32, false);
    auto *form = new QGridLayout;
    addFields(form, {{"仓库名称：", m_name}, {"负  责  人：", m_keeper}, {"联系电话：", m_tele}, {"仓库地址：", m_address}});
    PartnerUi::finishDialog(this, form, QStringLiteral("查询(F5)"), QStringLiteral("退出(Esc)"), [this] { searchValue(); });
}

std::optional<QString> TF_Ckgl_Add::open(QWidget *parent)
{
    Windows::Opening<TF_Ckgl_Add> w(parent);
    if (!w.run())
        return std::nullopt;
    return w->savedCode();
}

bool TF_Ckgl_Modi::open(QWidget *parent, const QString &code)
{
    Windows::Opening<TF_Ckgl_Modi> w(parent);
    // The code goes in before run, because FormActivate loads the record by it.
    w->setCode(code);
    return w.run();
}

std::optional<TF_Ckgl_Search::Criteria> TF_Ckgl_Search::open(QWidget *parent)
{
    // One copy serves every opening for as long as the program runs, whichever window asks.
    static Criteria kept;
    Windows::Opening<TF_Ckgl_Search> w(parent);
    w->setCriteria(kept);
    const bool searched = w.run();
    // Without a window there are no boxes left to read, so the kept texts stay as they were.
    if (!w.window())
        return std::nullopt;
    // The texts are kept before the answer is checked. Someone who types a name and leaves with
    // Esc gets no search, but finds that name in the box next time.
    kept = w->criteria();
    if (!searched)
        return std::nullopt;
    return kept;
}

TF_Ckgl_Search::Criteria TF_Ckgl_Search::criteria() const
{
    return {m_name->text(), m_keeper->text(), m_tele->text(), m_address->text()};
}

void TF_Ckgl_Search::setCriteria(const Criteria &c)
{
    m_name->setText(c.name);
    m_keeper->setText(c.keeper);
    m_tele->setText(c.telephone);
    m_address->setText(c.address);
}

// Accepting is all that happens here; open then returns the texts and the warehouse list runs the
// query.
void TF_Ckgl_Search::searchValue()
{
    accept();
}
