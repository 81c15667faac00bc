/*
 * Changes the prices, the discount, the stop mark and the special offer of one goods. adjustPrices
 * sets the goods and runs the dialog; FormActivate loads the terms into the boxes and keeps the
 * loaded code in m_code; saveValue reads the boxes back through terms() and saves them under that
 * code. enablePeriod leaves the period editors usable only while both the special offer and its
 * time limit are ticked. Item discounts open in a dialog of their own, by button or F3.
 */
#include "masterdata/ui/tjgl.h"

#include "core/session.h"
#include "masterdata/ui/partnerui.h"
#include "masterdata/ui/reminderui.h"
#include "masterdata/ui/tjgl_dxdz.h"
#include "platform/clock.h"
#include "ui/datemenuui.h"
#include "ui/fieldgrid.h"
#include "ui/windowentry.h"
#include "ui/reported.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace PartnerUi;

namespace {

// Shows hours and minutes on the 24-hour clock; terms() cuts the value to the same precision.
QTimeEdit *timeEdit(QWidget *parent, const QString &objectName)
{
    auto *t = new QTimeEdit(parent);
    t->setObjectName(objectName);
    t->setDisplayFormat(QStringLiteral("HH:mm"));
    return t;
}

QCheckBox *checkBox(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(objectName);
    return c;
}

}

TF_Spxxgl_Tj::TF_Spxxgl_Tj(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("调价管理"));
    tsn = edit(this, QStringLiteral("tsn"), 32);
    tname = edit(this, QStringLiteral("tname"), 64);
    tsn->setReadOnly(true);
    tname->setReadOnly(true);
    tjj = priceEdit(this, QStringLiteral("tjj"));
    tsj = priceEdit(this, QStringLiteral("tsj"));
    tzk = priceEdit(this, QStringLiteral("tzk"), 2);
    // Four characters hold a rate such as 0.85. The rate is a factor: 0.9 takes a tenth off and 1
    // leaves the price as it is.
    tzk->setMaxLength(4);
    chkJy = checkBox(this, QStringLiteral("chkJy"), QStringLiteral("该商品停止使用"));
    auto *form = new QGridLayout;
    addFields(form, {{"商品编号：", tsn}, {"商品名称：", tname}, {"商品进价：", tjj}, {"商品售价：", tsj}, {"商品折扣：", tzk}}, 2);
    form->addWidget(new QLabel(QStringLiteral("0.9为9折,1为不打折"), this), 2, 2, 1, 2);
    form->addWidget(chkJy, 3, 1, 1, 3);

    gbTjsp = new QGroupBox(QStringLiteral("该商品是特价商品"), this);
    gbTjsp->setObjectName(QStringLiteral("gbTjsp"));
    // A checkable group box enables and disables its child widgets with its own tick, so the
    // offer's boxes need no code for that apart from the period editors.
    gbTjsp->setCheckable(true);
    ttj = priceEdit(gbTjsp, QStringLiteral("ttj"));
    thyj = priceEdit(gbTjsp, QStringLiteral("thyj"));
    chkTjqx = checkBox(gbTjsp, QStringLiteral("chkTjqx"), QStringLiteral("该商品有特价期限"));
    tks = dayPicker(gbTjsp, "tks");
    tjs = dayPicker(gbTjsp, "tjs");
    tksTime = timeEdit(gbTjsp, QStringLiteral("tksTime"));
    tjsTime = timeEdit(gbTjsp, QStringLiteral("tjsTime"));
    auto *special = new QGridLayout(gbTjsp);
    addRow(special, 0, QStringLiteral("普通特价："), ttj);
    addRow(special, 0, QStringLiteral("会员特价："), thyj, 2);
    special->addWidget(chkTjqx, 1, 0, 1, 4);
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("期限从："), gbTjsp));
    period->addWidget(tks);
    period->addWidget(tksTime);
    period->addWidget(new QLabel(QStringLiteral("至："), gbTjsp));
    period->addWidget(tjs);
    period->addWidget(tjsTime);
    special->addLayout(period, 2, 0, 1, 4);

    auto *gbDxdz = new QGroupBox(QStringLiteral("单项打折"), this);
    btnDxdz = button(gbDxdz, QStringLiteral("btnDxdz"), QStringLiteral("单项打折(F3)"));
    auto *dxdz = new QHBoxLayout(gbDxdz);
    dxdz->addWidget(btnDxdz);
    dxdz->addStretch();

    auto *notes = new QGroupBox(QStringLiteral("详细说明"), this);
    auto *noteText = new QLabel(
        QStringLiteral("使用会员卡:如果不启用特价商品,则零售折扣与会员卡的折扣比较,取会员\n卡的折扣;如果启用特价商品,"
                       "则直接取会员特价,折扣一律按1折。\n\n不使用会员卡:如果不启用特价商品,则商品折扣按零售折扣走;"
                       "如果启用特\n价商品,则直接取普通特价,折扣一律按1折。"),
        notes);
    auto *notesLayout = new QVBoxLayout(notes);
    notesLayout->addWidget(noteText);

    btnOK = button(this, QStringLiteral("btnOK"), QStringLiteral("保存(F5)"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(gbTjsp);
    layout->addWidget(gbDxdz);
    layout->addWidget(notes);
    layout->addLayout(buttonRow({btnOK, btnExit}));

    // The period editors depend on both ticks, so both signals lead to enablePeriod. The group box
    // has already switched its children when toggled arrives, so enablePeriod has the last word on
    // the four editors.
    connect(gbTjsp, &QGroupBox::toggled, this, &TF_Spxxgl_Tj::enablePeriod);
    connect(chkTjqx, &QCheckBox::toggled, this, &TF_Spxxgl_Tj::enablePeriod);
    connect(btnDxdz, &QPushButton::clicked, this, &TF_Spxxgl_Tj::openItemDiscounts);
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Tj::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

// Both boxes are read-only from the constructor on, so enabling them does not make them editable;
// it decides whether they are greyed out and can take the focus.
void TF_Spxxgl_Tj::setGoodsFieldsEnabled(bool on)
{
    tsn->setEnabled(on);
    tname->setEnabled(on);
}

void TF_Spxxgl_Tj::FormActivate()
{
    // Cleared before the load, so that a failed load does not leave the code of an earlier goods
    // for saveValue.
    m_code.clear();
    PriceAdjust::Goods goods;
    bool found = false;
    runReported(this, [&] { found = PriceAdjust::load(m_goods, &goods); });
    const PriceAdjust::Terms &t = goods.terms;
    if (found) {
        m_code = goods.code;
        tsn->setText(goods.code);
        tname->setText(goods.name);
        tjj->setText(t.purchasePrice.toString());
        tsj->setText(t.salePrice.toString());
        // A stored rate of 0.853 appears as 0.85, which fits the four characters of the box.
        tzk->setText(t.discountRate.rounded(2).toString());
        chkJy->setChecked(t.stopped);
    }
    const QDate today = Clock::today();
    gbTjsp->setChecked(found && t.special);
    ttj->setText(t.special ? t.specialPrice.toString() : QStringLiteral("0"));
    thyj->setText(t.special ? t.memberPrice.toString() : QStringLiteral("0"));
    const bool period = found && t.special && t.period;
    chkTjqx->setChecked(period);
    // Without a valid stored bound the editors offer the whole of today, 00:00 to 23:59. Each
    // bound is tested by itself, so a stored start is kept even when the end is missing.
    tks->setDate(period && t.periodFrom.isValid() ? t.periodFrom.date() : today);
    tksTime->setTime(period && t.periodFrom.isValid() ? t.periodFrom.time() : QTime(0, 0));
    tjs->setDate(period && t.periodTo.isValid() ? t.periodTo.date() : today);
    tjsTime->setTime(period && t.periodTo.isValid() ? t.periodTo.time() : QTime(23, 59));
    // setChecked emits toggled only on a change, so this call settles the editors when both ticks
    // stayed as they were.
    enablePeriod();
}

void TF_Spxxgl_Tj::enablePeriod()
{
    const bool on = gbTjsp->isChecked() && chkTjqx->isChecked();
    // The list mixes date and time editors, so its type is spelled out: the compiler cannot deduce
    // one from pointers to different classes.
    for (QWidget *w : std::initializer_list<QWidget *>{tks, tksTime, tjs, tjsTime})
        w->setEnabled(on);
}

// Prices and dates are read whatever the ticks say; the special and period flags tell whether they
// apply.
PriceAdjust::Terms TF_Spxxgl_Tj::terms() const
{
    PriceAdjust::Terms t;
    t.purchasePrice = priceOf(tjj);
    t.salePrice = priceOf(tsj);
    t.discountRate = priceOf(tzk);
    t.stopped = chkJy->isChecked();
    t.special = gbTjsp->isChecked();
    t.specialPrice = priceOf(ttj);
    t.memberPrice = priceOf(thyj);
    // A period counts only within a special offer: chkTjqx can still be ticked after gbTjsp was
    // switched off, and the result is then false.
    t.period = t.special && chkTjqx->isChecked();
    // Only hour and minute are taken, so a time of 08:30:45 becomes 08:30:00, in line with the
    // HH:mm display.
    t.periodFrom = QDateTime(tks->date(), QTime(tksTime->time().hour(), tksTime->time().minute()));
    t.periodTo = QDateTime(tjs->date(), QTime(tjsTime->time().hour(), tjsTime->time().minute()));
    return t;
}

bool TF_Spxxgl_Tj::saveValue()
{
    // Saves under the code that FormActivate loaded. When the save is refused, the dialog stays
    // open with the entries.
    if (!report(this, PriceAdjust::save(m_code, terms(), session().operatorName)))
        return false;
    accept();
    return true;
}

void TF_Spxxgl_Tj::openItemDiscounts()
{
    showItemDiscounts(this, tsn->text());
}

void TF_Spxxgl_Tj::keyPressEvent(QKeyEvent *event)
{
    // Only F3 without modifiers counts; Ctrl+F3 and other keys go on to QilanForm. click() does
    // nothing on a disabled button, so the key obeys the button's state.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        btnDxdz->click();
        return;
    }
    QilanForm::keyPressEvent(event);
}

bool adjustPrices(QWidget *parent, const PriceAdjustRequest &request)
{
    Windows::Opening<TF_Spxxgl_Tj> dialog(parent);
    // The goods has to be set before run(), because FormActivate loads the terms by it. The flag
    // is turned round here: a request to lock the fields disables them.
    dialog->setGoods(request.goodsCode);
    dialog->setGoodsFieldsEnabled(!request.lockGoodsFields);
    return dialog.run();
}
