/*
 * Builds the windows of a partner register (list, add and modify, search, types, copy) once for
 * customers and suppliers alike. The PartnerKind given to each constructor selects the captions
 * and, through the small helpers at the top, the database column names. The windows leave the data
 * rules to PartnerRegister: they pass on what was typed, show a refusal and stay open, or keep the
 * returned code and close. The list opens the other windows through hooks such as openAdd and uses
 * the code it gets back to reload and find the row again. FormActivate resets a window at each
 * opening, so values from an earlier use do not linger.
 */
#include "masterdata/ui/partnerforms.h"

#include "core/querymodel.h"
#include "core/textutil.h"
#include "masterdata/zone.h"
#include "ui/fieldgrid.h"
#include "ui/inputfilter.h"
#include "masterdata/ui/partnerui.h"
#include "masterdata/ui/zonedialog.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "platform/displayformat.h"
#include "ui/moneybox.h"
#include "ui/reported.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool isCustomer(PartnerKind k) { return k == PartnerKind::Customer; }
// Customer columns start with kh and supplier columns with ghs; f() below adds the underscore and
// the rest.
QString prefixOf(PartnerKind k) { return isCustomer(k) ? QStringLiteral("kh") : QStringLiteral("ghs"); }
QString wordOf(PartnerKind k) { return isCustomer(k) ? QStringLiteral("客户") : QStringLiteral("供货商"); }
// The type columns have prefixes of their own, kt and gt, so they cannot be built with f().
QString typeColumn(PartnerKind k) { return isCustomer(k) ? QStringLiteral("kt_name") : QStringLiteral("gt_name"); }
QString typeSnColumn(PartnerKind k) { return isCustomer(k) ? QStringLiteral("kt_sn") : QStringLiteral("gt_sn"); }
QString typeDefaultColumn(PartnerKind k) { return isCustomer(k) ? QStringLiteral("kt_default") : QStringLiteral("gt_default"); }

// The copy window uses this to find its source: copying into customers reads suppliers, and the
// other way round.
PartnerKind otherKind(PartnerKind k) { return isCustomer(k) ? PartnerKind::Supplier : PartnerKind::Customer; }

// For example, f(k, "name") gives kh_name for a customer and ghs_name for a supplier.
QString f(PartnerKind k, const char *suffix) { return prefixOf(k) + QLatin1Char('_') + QLatin1String(suffix); }

}

// ---------------------------------------------------------------- list

PartnerListForm::PartnerListForm(PartnerKind kind, QWidget *parent)
    : ListForm(parent), m_kind(kind), m_prefix(prefixOf(kind)), m_rows(new QueryModel(this))
{
    // Only the window is put together here; the rows arrive with FormActivate.
    const QString word = wordOf(kind);
    setWindowTitle(word + QStringLiteral("信息"));
    // Wide enough for every column, 禁用 and a part of 备注, inside a 1024-wide screen.
    resize(1000, 560);

    // Names are looked for as they are stored, brackets, dashes and quotes
    // included, so the box takes every character.
    m_key = list()->addKeywordRow(QStringLiteral("请输入%1的相关信息进行查询：").arg(word), [this] { searchKeys(); });
    list()->keywordRow()->addWidget(new QLabel(isCustomer(kind) ? QStringLiteral("(被“禁用”的客户，做销售操作时将不再显示)")
                                                                : QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)")));

    // The shown amount breaks the naming pattern: suppliers use ghs_lwje2, not ghs_lwje, so the
    // name is written out for both kinds.
    const QString amountField = isCustomer(kind) ? QStringLiteral("kh_lwje") : QStringLiteral("ghs_lwje2");
    // The last four columns have no caption or width but are needed: the sn column identifies the
    // current row for modifying, deleting and forbidding, and the keyword search looks in sn and
    // jm too.
    grid()->setColumns({{f(kind, "name"), word + QStringLiteral("名称"), 160},
                        {f(kind, "lxr"), QStringLiteral("联系人"), 80},
                        {f(kind, "tele"), QStringLiteral("联系电话"), 100},
                        {typeColumn(kind), word + QStringLiteral("类型"), 90},
                        {QStringLiteral("z_name"), QStringLiteral("所属地区"), 80},
                        {amountField, isCustomer(kind) ? QStringLiteral("我方应收金额") : QStringLiteral("我方应付金额"), 100,
                         DisplayFormat::MoneyPattern},
                        {f(kind, "address"), QStringLiteral("联系地址"), 160},
                        {f(kind, "default"), isCustomer(kind) ? QStringLiteral("默认客户") : QStringLiteral("默认供货商"), 70, {}, false, true},
                        {f(kind, "forbid"), QStringLiteral("禁用"), 40, {}, false, true},
                        {f(kind, "note"), QStringLiteral("备注"), 60},
                        {QStringLiteral("id"), {}, 0, {}, true},
                        {f(kind, "sn"), {}, 0, {}, true},
                        {f(kind, "jm"), {}, 0, {}, true},
                        {f(kind, "pl"), {}, 0, {}, true}});
    grid()->setFooter({{f(kind, "name"), GridFooter::Count, isCustomer(kind) ? QStringLiteral("合计：") : QStringLiteral("合计：  ")}});
    // The remark gives up its room first: every other column, 禁用 last, stays whole.
    grid()->setStretchColumn(f(kind, "note"));

    list()->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { addPartner(); }, QStringLiteral("增加(&T)"));
    list()->addButton(QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { modifyPartner(); }, QStringLiteral("修改(&U)"));
    list()->addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { deletePartner(); }, QStringLiteral("删除(&V)"));
    // A checkable action has already changed its tick when it triggers, so isChecked() gives the
    // state the user wants, not the old one.
    m_forbid = grid()->addMenuAction(QStringLiteral("禁用(&W)"), [this] { toggleForbidden(m_forbid->isChecked()); });
    m_forbid->setCheckable(true);
    list()->addMenuSeparator();
    list()->addButton(QStringLiteral("btnFind"), QStringLiteral("查找"), [this] {
        // Closing the search window without confirming gives no value, and the present filter
        // stays.
        if (const auto c = openSearch())
            filterData(c->name, c->contact, c->telephone, c->address);
    },
                      QStringLiteral("查找(&X)"));
    // Clearing a box that is already empty gives no change signal, so the search is run
    // explicitly.
    grid()->addMenuAction(QStringLiteral("全部(&Y)"), [this] {
        m_key->clear();
        searchKeys();
    });
    m_copy = list()->addButton(QStringLiteral("btnCopy"), QStringLiteral("复制"), [this] {
        // The returned code lets the list land on the partner just copied.
        if (const auto copied = openCopy())
            reload(*copied);
    });
    // The supplier list keeps its copy button out of sight.
    m_copy->setVisible(isCustomer(kind));
    // openImport returns nothing, so the list cannot tell whether rows were added and reloads
    // every time.
    list()->addButton(QStringLiteral("btnImport"), QStringLiteral("导入"), [this] {
        openImport();
        reload();
    });
    list()->addButton(QStringLiteral("btnPrint"), QStringLiteral("打印"), [this] { printPartners(); }, QStringLiteral("打印(&Z)"));
    list()->addButton(QStringLiteral("btnExport"), QStringLiteral("导出"), [this] {
        if (!list()->isEmpty())
            list()->exportList();
    });
    list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    connect(grid(), &QilanGrid::rowDoubleClicked, this, &PartnerListForm::modifyPartner);
    // The menu's tick is set from the current row each time the menu opens, so choosing the entry
    // flips that row's own state.
    connect(grid(), &QilanGrid::menuAboutToShow, this, [this] {
        if (!list()->isEmpty())
            m_forbid->setChecked(gridValueIsOn(list()->value(f(m_kind, "forbid"))));
    });
}

void PartnerListForm::FormActivate()
{
    reload();
}

void PartnerListForm::FormClose()
{
    m_rows->close();
}

// Opens the query afresh and, if a code was given, moves to that row. With an empty code, or if
// the list could not be shown, there is no search for a row.
void PartnerListForm::reload(const QString &code)
{
    const bool ok = list()->show([this] {
        // This has to run ahead of openList: rows that have already been read would not show what
        // it changes.
        if (!isCustomer(m_kind))
            PartnerRegister::syncSupplierShownAmounts();
        PartnerRegister::openList(*m_rows, m_kind);
        return m_rows;
    });
    if (ok && !code.isEmpty())
        grid()->locate(f(m_kind, "sn"), code);
}

// One keyword is looked for in six columns, among them sn and jm, which the grid does not show.
// The text goes through storedText first, so it is compared in the form in which names are stored.
void PartnerListForm::searchKeys()
{
    grid()->setKeyword(storedText(m_key->text()),
                       {f(m_kind, "sn"), f(m_kind, "name"), f(m_kind, "jm"), f(m_kind, "lxr"), f(m_kind, "tele"), f(m_kind, "address")});
}

// Turns the search window's four texts into grid conditions, leaving out the empty ones. With only
// name and telephone filled in for customers, the grid gets two conditions, on kh_name and
// kh_tele.
void PartnerListForm::filterData(const QString &name, const QString &contact, const QString &telephone, const QString &address)
{
    // The two arrays are matched by position, so a new search field has to be added to both, and
    // to the loop's limit of 4.
    const QString values[] = {storedText(name), storedText(contact), storedText(telephone), storedText(address)};
    const QString fields[] = {f(m_kind, "name"), f(m_kind, "lxr"), f(m_kind, "tele"), f(m_kind, "address")};
    QList<GridCondition> conditions;
    for (int i = 0; i < 4; ++i)
        if (!values[i].isEmpty())
            conditions.append({fields[i], values[i]});
    // Four empty texts mean no restriction, so this goes back to an empty keyword search instead
    // of setting an empty condition list.
    if (conditions.isEmpty()) {
        m_key->clear();
        searchKeys();
        return;
    }
    grid()->setConditions(conditions);
}

// A cancelled window gives no code, and the list is then left alone.
void PartnerListForm::addPartner()
{
    if (const auto saved = openAdd())
        reload(*saved);
}

// The code is read before the window opens and finds the row again afterwards, even if the name
// has changed. The window's answer is not looked at: the list reloads after a cancel too.
void PartnerListForm::modifyPartner()
{
    if (list()->isEmpty())
        return;
    const QString code = grid()->value(f(m_kind, "sn")).toString();
    openModify(code);
    reload(code);
}

// Whether the partner may be deleted is settled before the question is asked, so the user never
// confirms something that is then refused on those grounds. The list reloads only after a
// successful removal.
void PartnerListForm::deletePartner()
{
    if (list()->isEmpty())
        return;
    const QString code = grid()->value(f(m_kind, "sn")).toString();
    if (const QString refusal = PartnerRegister::deleteRefusal(m_kind, code); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (!Msg::ask(this, QStringLiteral("您确定要删除当前%1吗！").arg(wordOf(m_kind))))
        return;
    if (PartnerUi::report(this, PartnerRegister::remove(m_kind, code)))
        reload();
}

// When the change is refused the list is not reloaded. The menu's tick may then differ from the
// row for a moment, but it is set again the next time the menu opens.
void PartnerListForm::toggleForbidden(bool on)
{
    if (list()->isEmpty())
        return;
    const QString code = grid()->value(f(m_kind, "sn")).toString();
    if (PartnerUi::report(this, PartnerRegister::setForbidden(m_kind, code, on)))
        reload(code);
}

void PartnerListForm::printPartners()
{
    if (list()->isEmpty())
        return;
    const QString word = wordOf(m_kind);
    // Captions and fields are two lists matched by position and have to keep the same length and
    // order.
    list()->printList(word + QStringLiteral("信息"), QStringLiteral("打印日期："),
              {word + QStringLiteral("名称"), QStringLiteral("联系人"), QStringLiteral("联系电话"), QStringLiteral("联系地址"), QStringLiteral("备注")},
              {f(m_kind, "name"), f(m_kind, "lxr"), f(m_kind, "tele"), f(m_kind, "address"), f(m_kind, "note")});
}

// ---------------------------------------------------------------- add / modify

PartnerEditDialog::PartnerEditDialog(PartnerKind kind, bool modify, QWidget *parent)
    : QilanForm(parent), m_kind(kind), m_modify(modify)
{
    // The same form serves adding and modifying, for both kinds; `c` and `modify` decide the texts
    // and whether the hint appears.
    const bool c = isCustomer(kind);
    const QString word = wordOf(kind);
    setWindowTitle(modify ? QStringLiteral("修改") + word : (c ? QStringLiteral("增加客户") : QStringLiteral("添加供货商")));

    m_name = PartnerUi::edit(this, f(kind, "name"), 64);
    m_contact = PartnerUi::edit(this, f(kind, "lxr"), 16, false);
    m_tele = PartnerUi::edit(this, f(kind, "tele"), 32, false);
    m_address = PartnerUi::edit(this, f(kind, "address"), 64, false);
    m_note = PartnerUi::edit(this, f(kind, "note"), 255);
    m_amount = PartnerUi::amountEdit(this, f(kind, "lwje"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("comType"));
    m_zone = new QComboBox(this);
    m_zone->setObjectName(QStringLiteral("comZone"));
    auto *btnType = PartnerUi::button(this, QStringLiteral("btnType"), QStringLiteral("..."));
    auto *btnZone = PartnerUi::button(this, QStringLiteral("btnZone"), QStringLiteral("..."));
    m_default = new QCheckBox(c ? QStringLiteral("默认客户") : QStringLiteral("默认供货商"), this);
    m_default->setObjectName(QStringLiteral("chkDefault"));
    m_forbid = new QCheckBox(QStringLiteral("禁用"), this);
    m_forbid->setObjectName(QStringLiteral("chkForbid"));

    auto *typeBox = new QHBoxLayout;
    typeBox->addWidget(m_type, 1);
    typeBox->addWidget(btnType);
    auto *zoneBox = new QHBoxLayout;
    zoneBox->addWidget(m_zone, 1);
    zoneBox->addWidget(btnZone);

    auto *form = new QGridLayout;
    PartnerUi::addRow(form, 0, word + QStringLiteral("名称："), m_name);
    form->addWidget(new QLabel(word + QStringLiteral("类型：")), 1, 0);
    form->addLayout(typeBox, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("所属地区：")), 2, 0);
    form->addLayout(zoneBox, 2, 1);
    PartnerUi::addRow(form, 3, QStringLiteral("联系人："), m_contact);
    PartnerUi::addRow(form, 4, QStringLiteral("联系电话："), m_tele);
    PartnerUi::addRow(form, 5, c ? QStringLiteral("期初应收：") : QStringLiteral("期初应付："), m_amount);
    PartnerUi::addRow(form, 6, QStringLiteral("联系地址："), m_address);
    PartnerUi::addRow(form, 7, QStringLiteral("备        注："), m_note);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_default);
    flags->addWidget(m_forbid);
    flags->addStretch();
    form->addLayout(flags, 8, 1);

    // saveValue is handed over as the confirm action. The returned layout is used below to slip
    // the hint in at index 1.
    QVBoxLayout *layout = PartnerUi::finishDialog(this, form, QStringLiteral("确定(F5)"), QStringLiteral("取消(Esc)"), [this] { saveValue(); });
    // The hint explains the opening amount. Customers see it in both modes, suppliers only when
    // one is being added.
    if (c || !modify) {
        auto *hint = new QLabel(c ? QStringLiteral("(期初应收:新增此客户时,此客户目前欠我方的货款金额.)")
                                  : QStringLiteral("(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.)"));
        hint->setWordWrap(true);
        layout->insertWidget(1, hint);
    }
    // Wide enough for an address or a note without scrolling it.
    setMinimumWidth(480);
    connect(btnType, &QPushButton::clicked, this, &PartnerEditDialog::chooseType);
    connect(btnZone, &QPushButton::clicked, this, &PartnerEditDialog::chooseZone);
}

// Both combo boxes are filled before the record's values are selected, because a name can be
// selected only once it is in the list. When adding, the record stays default-constructed, so the
// same lines set the form to its starting state.
void PartnerEditDialog::FormActivate()
{
    PartnerUi::fillNames(m_type, PartnerRegister::typeNames(m_kind));
    PartnerUi::fillNames(m_zone, Zone::names());
    // Cleared at the start so that a cancelled opening does not hand back the code saved the time
    // before.
    m_saved.clear();
    PartnerRecord rec;
    if (m_modify)
        runReported(this, [&] { rec = PartnerRegister::load(m_kind, m_code); });
    const PartnerInput &v = rec.values;
    m_name->setText(v.name);
    m_contact->setText(v.contact);
    m_tele->setText(v.telephone);
    m_address->setText(v.address);
    m_note->setText(v.note);
    m_amount->setValue(v.opening.toDouble());
    PartnerUi::selectText(m_type, v.typeName);
    PartnerUi::selectText(m_zone, v.zoneName);
    m_default->setChecked(v.isDefault);
    m_forbid->setChecked(v.forbidden);
    // Once the partner has business its name and opening amount are fixed.
    m_name->setEnabled(!rec.locked);
    m_amount->setEnabled(!rec.locked);
    m_name->setFocus();
}

// Collects the form as it stands, without trimming or checking; accepting or refusing the values
// is left to PartnerRegister.
PartnerInput PartnerEditDialog::input() const
{
    PartnerInput in;
    in.name = m_name->text();
    in.contact = m_contact->text();
    in.telephone = m_tele->text();
    in.address = m_address->text();
    in.note = m_note->text();
    in.typeName = m_type->currentText();
    in.zoneName = m_zone->currentText();
    in.opening = amountOf(m_amount);
    in.isDefault = m_default->isChecked();
    in.forbidden = m_forbid->isChecked();
    return in;
}

// Modifying needs m_code, which must be set before the window is opened; adding does without it. A
// refusal is reported and leaves the window open with everything typed still in place.
bool PartnerEditDialog::saveValue()
{
    const Documents::PostingOutcome r = m_modify ? PartnerRegister::modify(m_kind, m_code, input()) : PartnerRegister::add(m_kind, input());
    if (!PartnerUi::report(this, r))
        return false;
    // On success the outcome's number holds the partner's code; it is stored before accept() ends
    // the window, for the opener to fetch.
    m_saved = r.number;
    accept();
    return true;
}

// If no type is chosen, the box is left untouched. Otherwise its names are read again before
// selecting, as the chosen type may have been created in that window just now.
void PartnerEditDialog::chooseType()
{
    const auto chosen = openTypes();
    if (!chosen)
        return;
    PartnerUi::fillNames(m_type, PartnerRegister::typeNames(m_kind));
    PartnerUi::selectText(m_type, *chosen);
}

// Unlike the types, the zones are read again even when nothing was chosen, since the zone window
// may have changed them. In that case the former text is selected again.
void PartnerEditDialog::chooseZone()
{
    const QString before = m_zone->currentText();
    const std::optional<QString> chosen = TF_Zone::open(this);
    PartnerUi::fillNames(m_zone, Zone::names());
    PartnerUi::selectText(m_zone, chosen.value_or(before));
}

// ---------------------------------------------------------------- search

PartnerSearchDialog::PartnerSearchDialog(PartnerKind kind, QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(wordOf(kind) + QStringLiteral("查找"));
    m_name = PartnerUi::edit(this, QStringLiteral("tname"), 64);
    m_contact = PartnerUi::edit(this, QStringLiteral("tlxr"), 16, false);
    m_tele = PartnerUi::edit(this, QStringLiteral("ttele"), 32, false);
    m_address = PartnerUi::edit(this, QStringLiteral("taddress"), 64, false);
    auto *form = new QGridLayout;
    PartnerUi::addRow(form, 0, wordOf(kind) + QStringLiteral("名称："), m_name);
    addFields(form, {{"联系人：", m_contact}, {"联系电话：", m_tele}, {"联系地址：", m_address}}, 1, 1);
    PartnerUi::finishDialog(this, form, QStringLiteral("确定(F5)"), QStringLiteral("取消(Esc)"), [this] { searchData(); });
}

// Every search starts with empty fields; the criteria of the previous one are not kept.
void PartnerSearchDialog::FormActivate()
{
    for (QLineEdit *e : {m_name, m_contact, m_tele, m_address})
        e->clear();
    m_name->setFocus();
}

// The values are given by position, so the order must match the members of PartnerSearch: name,
// contact, telephone, address.
PartnerSearch PartnerSearchDialog::criteria() const
{
    return {m_name->text(), m_contact->text(), m_tele->text(), m_address->text()};
}

// Only closes the window with a positive answer; the filtering itself is done by the list, in
// filterData.
void PartnerSearchDialog::searchData()
{
    accept();
}

// ---------------------------------------------------------------- types

PartnerTypeDialog::PartnerTypeDialog(PartnerKind kind, QWidget *parent)
    : ListForm(parent), m_kind(kind), m_rows(new QueryModel(this))
{
    // Types are edited in a panel below the grid rather than in a window of their own. m_mode
    // remembers whether the panel was opened to add or to modify, and save() goes by it.
    setWindowTitle(QStringLiteral("基本资料设置"));
    const QString word = wordOf(kind);
    grid()->setColumns({{typeSnColumn(kind), QStringLiteral("编号"), 70},
                        {typeColumn(kind), word + QStringLiteral("类型"), 140},
                        {typeDefaultColumn(kind), QStringLiteral("默认选择"), 70, {}, false, true},
                        {QStringLiteral("id"), {}, 0, {}, true}});
    m_add = list()->addButton(QStringLiteral("btnAdd"), QStringLiteral("添加"), [this] {
        // The mode is set along with blank fields, so that nothing from a type modified earlier
        // shows in the panel.
        m_mode = QStringLiteral("Add");
        m_name->clear();
        m_default->setChecked(false);
        setBtnStatus(false);
        m_name->setFocus();
    });
    m_modi = list()->addButton(QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { setModiValue(); });
    auto *btnDel = list()->addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { removeType(); });
    list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { leave(); });
    grid()->mirrorButtons({m_add, m_modi, btnDel});

    m_panel = new QGroupBox(list());
    m_panel->setObjectName(QStringLiteral("panelEdit"));
    // The caption reads "供货商类型：" for both kinds, as the dialog always did.
    m_name = PartnerUi::edit(m_panel, QStringLiteral("tname"), 32);
    m_default = new QCheckBox(QStringLiteral("默认选择"), m_panel);
    m_default->setObjectName(QStringLiteral("chkDefault"));
    auto *btnOK = PartnerUi::button(m_panel, QStringLiteral("btnOK"), QStringLiteral("确定"));
    auto *btnBack = PartnerUi::button(m_panel, QStringLiteral("btnBack"), QStringLiteral("退出"));
    auto *panelLayout = new QHBoxLayout(m_panel);
    panelLayout->addWidget(new QLabel(QStringLiteral("供货商类型：")));
    panelLayout->addWidget(m_name, 1);
    panelLayout->addWidget(m_default);
    panelLayout->addWidget(btnOK);
    panelLayout->addWidget(btnBack);
    list()->belowGrid()->addWidget(m_panel);
    auto *page = new QGroupBox(word + QStringLiteral("类型设置"), this);
    placeListIn(page, page);
    resize(420, 380);

    connect(grid(), &QilanGrid::rowDoubleClicked, this, &PartnerTypeDialog::setModiValue);
    connect(btnOK, &QPushButton::clicked, this, &PartnerTypeDialog::save);
    // Going back only hides the panel. What was typed may stay in it, because adding and modifying
    // both set the fields anew.
    connect(btnBack, &QPushButton::clicked, this, [this] { setBtnStatus(true); });
}

// Mode and choice are reset before the rows are loaded, and the panel is hidden last, so the
// window opens for browsing however it was left.
void PartnerTypeDialog::FormActivate()
{
    m_mode.clear();
    m_chosen.clear();
    list()->show([this] {
        PartnerRegister::openTypes(*m_rows, m_kind);
        return m_rows;
    });
    setBtnStatus(true);
}

void PartnerTypeDialog::FormClose()
{
    m_rows->close();
}

// Browsing and editing exclude each other: with `browsing` true the add and modify buttons work
// and the panel is hidden, with false it is the reverse.
void PartnerTypeDialog::setBtnStatus(bool browsing)
{
    m_add->setEnabled(browsing);
    m_modi->setEnabled(browsing);
    m_panel->setVisible(!browsing);
}

// Fills the panel from the current row. It serves the button and a double click alike, so it has
// to cope with an empty list itself.
void PartnerTypeDialog::setModiValue()
{
    if (list()->isEmpty())
        return;
    m_mode = QStringLiteral("Modi");
    m_name->setText(grid()->value(typeColumn(m_kind)).toString());
    m_default->setChecked(gridValueIsOn(grid()->value(typeDefaultColumn(m_kind))));
    setBtnStatus(false);
}

// A refused save leaves the panel open with its input. After a successful one the list reloads on
// the saved type and the panel closes.
void PartnerTypeDialog::save()
{
    // An empty number tells saveType that a new type is meant; otherwise the current row's number
    // names the type to change.
    const QString sn = m_mode == QLatin1String("Add") ? QString() : grid()->value(typeSnColumn(m_kind)).toString();
    const Documents::PostingOutcome r = PartnerRegister::saveType(m_kind, sn, m_name->text(), m_default->isChecked());
    if (!PartnerUi::report(this, r))
        return;
    list()->reload(typeSnColumn(m_kind), r.number);
    setBtnStatus(true);
}

// The check whether a type may go takes its name, while the removal itself takes its number. As
// with partners, a refusal comes before the question.
void PartnerTypeDialog::removeType()
{
    if (list()->isEmpty())
        return;
    const QString refusal = PartnerRegister::typeDeleteRefusal(m_kind, grid()->value(typeColumn(m_kind)).toString());
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (!Msg::askSystem(this, QStringLiteral("您确定要删除当前类型吗！")))
        return;
    if (PartnerUi::report(this, PartnerRegister::removeType(m_kind, grid()->value(typeSnColumn(m_kind)).toString())))
        list()->reload();
}

// Leaving counts as choosing: the current row's type name becomes the answer and the window is
// accepted, not rejected. With an empty list the answer is an empty text.
void PartnerTypeDialog::leave()
{
    m_chosen = !list()->isEmpty() ? grid()->value(typeColumn(m_kind)).toString() : QString();
    accept();
}

// ---------------------------------------------------------------- copy

PartnerCopyDialog::PartnerCopyDialog(PartnerKind target, QWidget *parent)
    : QilanForm(parent), m_target(target), m_rows(new QueryModel(this))
{
    // The window shows the register that is copied from, not the one that is filled. With
    // customers as target the source is the suppliers, so the prefix is ghs and the grid reads
    // ghs_name and gt_name.
    const PartnerKind source = otherKind(target);
    m_prefix = prefixOf(source);
    const QString word = wordOf(source);
    setWindowTitle(isCustomer(target) ? QStringLiteral("复制供货商信息到客户资料") : QStringLiteral("复制客户资料到供货商信息"));
    resize(760, 460);
    m_key = PartnerUi::edit(this, QStringLiteral("tkey"), 64);
    m_grid = new QilanGrid(this);
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    // The three columns without a caption are not shown: saveValue reads sn from the chosen row,
    // and the search also looks in jm.
    m_grid->setColumns({{f(source, "name"), word + QStringLiteral("名称"), 160},
                        {f(source, "lxr"), QStringLiteral("联系人"), 80},
                        {f(source, "tele"), QStringLiteral("联系电话"), 100},
                        {f(source, "address"), QStringLiteral("联系地址"), 160},
                        {typeColumn(source), word + QStringLiteral("类型"), 90},
                        {QStringLiteral("z_name"), QStringLiteral("所属地区"), 80},
                        {f(source, "note"), {}, 0, {}, true},
                        {f(source, "sn"), {}, 0, {}, true},
                        {f(source, "jm"), {}, 0, {}, true}});
    auto *btnOK = PartnerUi::button(this, QStringLiteral("btnOK"), QStringLiteral("确定(F5)"));
    auto *btnExit = PartnerUi::button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入%1信息查找：").arg(word)));
    top->addWidget(m_key, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(PartnerUi::buttonRow({btnOK, btnExit}));

    // The grid narrows with every keystroke. `source` is captured by value because it is a local
    // of this constructor, while the handler runs long after it.
    connect(m_key, &QLineEdit::textChanged, this, [this, source](const QString &text) {
        m_grid->setKeyword(text.trimmed(), {f(source, "jm"), f(source, "name"), f(source, "lxr"), f(source, "tele")});
    });
    connect(btnOK, &QPushButton::clicked, this, &PartnerCopyDialog::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_grid, &QilanGrid::rowDoubleClicked, this, &PartnerCopyDialog::saveValue);
}

// The former answer and search text are dropped first. The model is given to the grid only if the
// query opened, and the filter is cleared last so that all the rows are on offer.
void PartnerCopyDialog::FormActivate()
{
    m_copied.clear();
    m_key->clear();
    // Only partners in use are offered.
    if (runReported(this, [&] { PartnerRegister::openInUse(*m_rows, otherKind(m_target)); }))
        m_grid->setSourceModel(m_rows);
    m_grid->clearFilter();
}

void PartnerCopyDialog::FormClose()
{
    m_rows->close();
}

// With no row in the grid there is nothing to copy, so confirming acts as a cancel. A refused copy
// is reported and leaves the window open for another choice.
bool PartnerCopyDialog::saveValue()
{
    if (m_grid->rowCount() == 0) {
        reject();
        return false;
    }
    // The code belongs to the source register, hence the source's prefix, while m_target says
    // which register receives the copy.
    const Documents::PostingOutcome r = PartnerRegister::copyFrom(m_target, m_grid->value(m_prefix + QStringLiteral("_sn")).toString());
    if (!PartnerUi::report(this, r))
        return false;
    // The number returned by the copy is kept for the opener, whose list then moves to that
    // partner.
    m_copied = r.number;
    accept();
    return true;
}
