/*
 * Lets the operator set a separate discount rate per customer class for one goods item, using two
 * windows. TF_Spxxgl_Dxdz lists the classes; modifyDiscount opens TF_Spxxgl_Dxdz2 on the current
 * one and files the rate it answers in m_pending under the class's hl_sn. After each change
 * fillClasses rebuilds the operator's scratch rows with m_pending and reads them back into the
 * grid, so the list shows rates that are not saved yet. Only TF_Spxxgl_Dxdz::saveValue hands the
 * pending rates to ItemDiscount::save. Goods code, class name and sale price must be set before a
 * window is shown, because FormActivate works from them.
 */
#include "masterdata/ui/tjgl_dxdz.h"

#include "core/session.h"
#include "core/querymodel.h"
#include "masterdata/ui/partnerui.h"
#include "masterdata/ui/tjgl.h"
#include "platform/displayformat.h"
#include "ui/fieldgrid.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "platform/displayformat.h"
#include "ui/reported.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PartnerUi;

TF_Spxxgl_Dxdz::TF_Spxxgl_Dxdz(QWidget *parent) : QilanForm(parent), m_classes(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("单项打折"));
    resize(560, 360);
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblSj = new QLabel(this);
    lblSj->setObjectName(QStringLiteral("lblSj"));
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    head->addWidget(lblName, 1);
    head->addWidget(new QLabel(QStringLiteral("商品售价："), this));
    head->addWidget(lblSj);

    cxGrid1 = new QilanGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The last column is hidden; it carries hl_sn, the key under which modifyDiscount files a
    // rate.
    cxGrid1->setColumns({{"hl_name", QStringLiteral("顾客分类"), 120},
                         {"sp_zk", QStringLiteral("顾客折扣"), 80, QStringLiteral("0.00")},
                         {"sp_zzzk", QStringLiteral("最终折扣"), 80, QStringLiteral("0.00")},
                         {"sp_dxdz", QStringLiteral("单项折扣"), 80},
                         {"sp_zzdj", QStringLiteral("最终单价"), 100, DisplayFormat::MoneyPattern},
                         {"hl_sn", {}, 0, {}, true}});

    auto *btnModi = button(this, QStringLiteral("btnModi"), QStringLiteral("修改折扣(F3)"));
    auto *btnOK = button(this, QStringLiteral("btnOK"), QStringLiteral("保存(F5)"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(buttonRow({btnModi, btnOK, btnExit}));
    connect(btnModi, &QPushButton::clicked, this, &TF_Spxxgl_Dxdz::modifyDiscount);
    connect(cxGrid1, &QilanGrid::rowDoubleClicked, this, &TF_Spxxgl_Dxdz::modifyDiscount);
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Dxdz::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Spxxgl_Dxdz::FormActivate()
{
    // The load, the scratch rows and the save all use this copy of the code, so setGoods must have
    // run before.
    m_code = m_goods;
    m_pending.clear();
    PriceAdjust::Goods goods;
    runReported(this, [&] { PriceAdjust::load(m_code, &goods); });
    m_salePrice = goods.terms.salePrice;
    lblName->setText(goods.name);
    lblSj->setText(m_salePrice.toString());
    fillClasses();
}

void TF_Spxxgl_Dxdz::FormClose()
{
    m_classes->close();
}

void TF_Spxxgl_Dxdz::fillClasses()
{
    // Writing and reading the scratch rows must use the same operator name, or the grid would show
    // other rows than those just filled. If either step fails, the grid is not given the model
    // again.
    if (!report(this, ItemDiscount::fillScratch(m_code, session().operatorName, m_pending)))
        return;
    if (!runReported(this, [&] { ItemDiscount::openScratch(*m_classes, session().operatorName); }))
        return;
    cxGrid1->setSourceModel(m_classes);
}

void TF_Spxxgl_Dxdz::modifyDiscount()
{
    if (cxGrid1->rowCount() == 0)
        return;
    // fillClasses reloads the rows, so the position is remembered here and restored afterwards. An
    // empty answer from the dialog leaves m_pending and the list untouched.
    const int row = cxGrid1->currentRow();
    const QString level = cxGrid1->value(QStringLiteral("hl_sn")).toString();
    if (const std::optional<Money> rate = TF_Spxxgl_Dxdz2::open(this, cxGrid1->value(QStringLiteral("hl_name")).toString(), m_salePrice)) {
        m_pending.insert(level, *rate);
        fillClasses();
        cxGrid1->setCurrentRow(row);
    }
}

bool TF_Spxxgl_Dxdz::saveValue()
{
    // A failed save keeps the window open with m_pending intact, so the operator can try again.
    if (!report(this, ItemDiscount::save(m_code, m_pending)))
        return false;
    m_pending.clear();
    accept();
    return true;
}

void TF_Spxxgl_Dxdz::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        modifyDiscount();
        return;
    }
    QilanForm::keyPressEvent(event);
}

TF_Spxxgl_Dxdz2::TF_Spxxgl_Dxdz2(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("单项打折"));
    chkDxdz = new QCheckBox(this);
    chkDxdz->setObjectName(QStringLiteral("chkDxdz"));
    lblSj = new QLabel(this);
    lblSj->setObjectName(QStringLiteral("lblSj"));
    tzk = priceEdit(this, QStringLiteral("tzk"));
    tdj = priceEdit(this, QStringLiteral("tdj"));
    auto *form = new QGridLayout;
    form->addWidget(chkDxdz, 0, 0, 1, 2);
    addFields(form, {{"商品售价：", lblSj}, {"单项折扣：", tzk}, {"单项售价：", tdj}}, 1, 1);
    auto *btnOK = button(this, QStringLiteral("btnOK"), QStringLiteral("保存(F5)"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({btnOK, btnExit}));

    connect(chkDxdz, &QCheckBox::toggled, this, [this](bool on) {
        tzk->setEnabled(on);
        tdj->setEnabled(on);
    });
    // textEdited fires for typing but not for setText, so the two boxes can fill each other
    // without looping. With a sale price of 20, typing the rate 0.8 puts 16 in the price box.
    connect(tzk, &QLineEdit::textEdited, this, [this] { tdj->setText((m_salePrice * priceOf(tzk)).toString()); });
    connect(tdj, &QLineEdit::textEdited, this, [this] {
        // The reverse way: a price of 15 on a sale price of 20 gives the rate 0.75. A sale price
        // of zero or below is never divided by; it is copied into the rate box instead, and
        // saveValue refuses such a rate.
        tzk->setText(m_salePrice > Money() ? (priceOf(tdj) / m_salePrice).toString() : m_salePrice.toString());
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Dxdz2::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Spxxgl_Dxdz2::setClass(const QString &className, Money salePrice)
{
    chkDxdz->setText(QStringLiteral("对") + className + QStringLiteral("单项打折"));
    m_salePrice = salePrice;
    lblSj->setText(salePrice.toString());
}

void TF_Spxxgl_Dxdz2::FormActivate()
{
    tdj->setText(m_salePrice.toString());
    tzk->setText(QStringLiteral("1"));
    chkDxdz->setChecked(false);
    // setChecked(false) emits toggled only if the box was ticked, so both fields are also disabled
    // directly here.
    tzk->setEnabled(false);
    tdj->setEnabled(false);
    // Leaving the window without saving must answer no rate.
    m_rate.reset();
}

bool TF_Spxxgl_Dxdz2::saveValue()
{
    // With the box unticked the window still closes as accepted, but m_rate stays empty and the
    // caller records nothing.
    if (chkDxdz->isChecked()) {
        bool ok = false;
        // Only the rate box is read; a typed price counts through the rate it was converted to.
        const Money rate = Money::fromString(tzk->text(), &ok);
        // A rate of 0 or below would sell the goods for nothing.
        if (!ok || rate <= Money()) {
            Msg::info(this, QStringLiteral("单项折扣必须大于0！"));
            return false;
        }
        m_rate = rate;
    }
    accept();
    return true;
}

void showItemDiscounts(QWidget *parent, const QString &goodsCode)
{
    Windows::Opening<TF_Spxxgl_Dxdz> dialog(parent);
    dialog->setGoods(goodsCode);
    dialog.run();
}

std::optional<Money> TF_Spxxgl_Dxdz2::open(QWidget *parent, const QString &levelName, const Money &salePrice)
{
    Windows::Opening<TF_Spxxgl_Dxdz2> dialog(parent);
    dialog->setClass(levelName, salePrice);
    dialog.run();
    // The result of run() is not needed, because m_rate is filled only by a successful saveValue.
    return dialog.window() ? dialog->rate() : std::nullopt;
}
