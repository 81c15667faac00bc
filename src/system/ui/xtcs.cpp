/*
 * Shows the company data and the system parameters on two pages and stores them together. The
 * parameter ticks are driven by a table: the constructor makes one box for each entry, and loading
 * and saving walk the same table by index. FormActivate fills the controls on each show, saveValue
 * collects them into fresh structures, and after a successful save btnOKClick loads the settings
 * again.
 */
#include "system/ui/xtcs.h"

#include "core/dberror.h"
#include "core/params.h"
#include "core/settings.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Hands the widget back with its own type, so it can be created, named and assigned in one
// expression.
template <class W> W *xtcsNamed(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Used for numbers of decimal places; only a single digit from 0 to 9 can be chosen.
QSpinBox *digitBox(QWidget *parent, const char *name)
{
    auto *box = xtcsNamed(new QSpinBox(parent), name);
    box->setRange(0, 9);
    return box;
}

// A tick of "采购、销售设置" and the parameter it shows: a flag, or one that
// may be unset (shown unticked).
struct Tick {
    const char *name;
    const char *caption;
    // Each entry in the table sets either flag or maybe and leaves the other null; the code tests
    // flag first and otherwise follows maybe without a check, so an entry with neither would
    // crash.
    bool SystemParameters::*flag;
    std::optional<bool> SystemParameters::*maybe = nullptr;
    bool hidden = false; // kept as it is, not shown
};

// The order here is the order of the boxes on the page and of m_ticks. An entry for an optional
// parameter has nullptr as its third value, as chkKc does.
const Tick Ticks[] = {
    {"chkXgdj", "销售时允许修改销售单价", &SystemParameters::allowPriceEdit},
    {"chkKc", "库存为零时允许采购退货、销售", nullptr, &SystemParameters::allowZeroStock},
    {"chkYsdh", "采购进货或销售时有原始单号", &SystemParameters::originalDocNo},
    {"chkSpbh", "增加商品基本信息时商品自动编号", &SystemParameters::autoGoodsCode},
    {"chkCt", "采购退货时只能退该供货商供应的商品", &SystemParameters::returnOnlySupplied},
    {"chkXt", "销售退货时只能退向该客户销售过的商品", &SystemParameters::returnOnlySold},
    {"chkPosdj", "POS前端允许修改单价和折扣", &SystemParameters::posPriceEdit},
    {"chkTjcyjf", "特价商品参与积分", &SystemParameters::specialPricePoints, nullptr, true},
    {"chkXjyh", "启用现金银行功能", nullptr, &SystemParameters::cashBank},
    {"chkPoshooktoday", "POS前端仅保存当天挂单信息", &SystemParameters::posHoldTodayOnly},
    {"chkBarcode", "使用标准条码商品库增加商品", &SystemParameters::stdBarcodeLib},
    {"chkZerocost", "商品成本价为零时允许销售", &SystemParameters::zeroCostSale},
    {"chkBarunique", "商品条码允许重复", &SystemParameters::barcodeDuplicates},
};
}

TF_Xtcs::TF_Xtcs(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TF_Xtcs"));
    setWindowTitle(QStringLiteral("系统设置"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    layout->addWidget(m_pages);

    auto *company = new QWidget(m_pages);
    auto *form = new QFormLayout(company);
    tname = xtcsNamed(new QLineEdit(company), "tname");
    tjc = xtcsNamed(new QLineEdit(company), "tjc");
    ttele = xtcsNamed(new QLineEdit(company), "ttele");
    taddress = xtcsNamed(new QLineEdit(company), "taddress");
    tname->setMaxLength(32);
    tjc->setMaxLength(32);
    ttele->setMaxLength(32);
    taddress->setMaxLength(128);
    form->addRow(QStringLiteral("公司全名："), tname);
    form->addRow(QStringLiteral("公司简名："), tjc);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    m_pages->addTab(company, QStringLiteral("公司信息"));

    auto *params = new QWidget(m_pages);
    auto *paramsLayout = new QVBoxLayout(params);
    auto *group = new QGroupBox(QStringLiteral("采购、销售设置"), params);
    paramsLayout->addWidget(group);
    auto *grid = new QVBoxLayout(group);
    auto *priceRow = new QHBoxLayout;
    comCgdj = xtcsNamed(new QComboBox(group), "comCgdj");
    comCgdj->addItems({QStringLiteral("平均进价"), QStringLiteral("最近进价"), QStringLiteral("预设进价")});
    priceRow->addWidget(new QLabel(QStringLiteral("采购进货、采购退货的单价显示为："), group));
    priceRow->addWidget(comCgdj);
    priceRow->addStretch();
    grid->addLayout(priceRow);

    for (const Tick &t : Ticks) {
        auto *box = xtcsNamed(new QCheckBox(QString::fromUtf8(t.caption), group), t.name);
        // A hidden entry still gets its box and its place in m_ticks. That keeps the indexes in
        // step with the table and carries its value from loading to saving unchanged.
        if (t.hidden)
            box->setVisible(false);
        grid->addWidget(box);
        m_ticks << box;
    }

    auto *digits = new QHBoxLayout;
    tPosfkws = digitBox(group, "tPosfkws");
    tXsws = digitBox(group, "tXsws");
    digits->addWidget(new QLabel(QStringLiteral("POS端结账小数位数："), group));
    digits->addWidget(tPosfkws);
    digits->addWidget(new QLabel(QStringLiteral("系统小数位数："), group));
    digits->addWidget(tXsws);
    digits->addStretch();
    grid->addLayout(digits);
    m_pages->addTab(params, QStringLiteral("系统参数"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = xtcsNamed(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    btnCancel = xtcsNamed(new QPushButton(QStringLiteral("取消(Esc)"), this), "btnCancel");
    // In a QDialog, Return would otherwise press an auto-default button, so finishing a text field
    // with Return could save and close the window.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Xtcs::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Xtcs::btnCancelClick);
    watchEdits(this);
}

// The class derives straight from QDialog, so it calls FormActivate itself; the stored settings
// are read again on each show.
void TF_Xtcs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Xtcs::FormActivate()
{
    m_pages->setCurrentIndex(0);
    Settings s;
    // A failed read ends here, before any field has been touched.
    if (!runReported(this, [&] {
            s = readSettings();
        }))
        return;
    const SystemParameters &p = s.params;
    tname->setText(s.company.name);
    tjc->setText(s.company.shortName);
    ttele->setText(s.company.tel);
    taddress->setText(s.company.address);
    // The mode is stored as text. Text that is no number gives 0, and numbers outside the list are
    // moved to its ends: "7" selects index 2, "-1" index 0.
    comCgdj->setCurrentIndex(qBound(0, p.purchasePriceMode.toInt(), 2));
    for (int i = 0; i < m_ticks.size(); ++i) {
        const Tick &t = Ticks[i];
        // p.*t.flag reads the member the entry points to. An optional parameter that is unset
        // shows as unticked.
        m_ticks.at(i)->setChecked(t.flag ? p.*t.flag : (p.*t.maybe).value_or(false));
    }
    tPosfkws->setValue(p.posPayDecimals);
    tXsws->setValue(p.systemDecimals);
    markSaved();
}

bool TF_Xtcs::saveValue()
{
    Company c;
    c.name = tname->text();
    c.shortName = tjc->text();
    c.tel = ttele->text();
    c.address = taddress->text();
    SystemParameters p;
    // With nothing selected the index is -1, which is stored as "0"; the third item is stored as
    // "2".
    p.purchasePriceMode = QString::number(qMax(0, comCgdj->currentIndex()));
    for (int i = 0; i < m_ticks.size(); ++i) {
        const Tick &t = Ticks[i];
        const bool on = m_ticks.at(i)->isChecked();
        // An optional parameter gets a definite true or false here, even if it was unset when
        // loaded.
        if (t.flag)
            p.*t.flag = on;
        else
            p.*t.maybe = on;
    }
    p.posPayDecimals = tPosfkws->value();
    p.systemDecimals = tXsws->value();
    QString error;
    if (!saveSystemSettings(c, p, &error)) {
        Msg::info(this, error);
        return false;
    }
    accept();
    return true;
}

// The settings are loaded again only after a successful save. The window is already accepted by
// then, so a failed load brings a warning but does not undo the save.
void TF_Xtcs::btnOKClick()
{
    if (!saveValue())
        return;
    QString error;
    if (!loadSettings(&error))
        Msg::warn(this, error);
}

void TF_Xtcs::btnCancelClick()
{
    reject();
}

// F5 and Escape take the same way as the two buttons, whatever modifiers are held.
void TF_Xtcs::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        btnOKClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        btnCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
