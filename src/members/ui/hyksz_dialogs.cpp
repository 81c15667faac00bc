/*
 * Builds the entry dialogs for member levels, card types and marked goods, and passes what was
 * typed to the services. Each dialog fills its edits in FormActivate, and its save gathers them
 * into one call whose outcome closeSaved turns into an accepted dialog or a message. A modify
 * dialog needs its code, and a goods dialog its row, before it is run, because FormActivate reads
 * them. After an added level or card type, m_sn holds the new code for the opener to fetch.
 */
#include "members/ui/hyksz_dialogs.h"
#include "members/memberquery.h"

#include "core/dberror.h"
#include "core/fieldtext.h"
#include "documents/choices.h"
#include "documents/ui/goodsgrids.h"
#include "ui/fieldgrid.h"
#include "ui/priceedit.h"
#include "members/goodsmarks.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/reported.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Members;
using namespace Members::CardSettings;

namespace {

// Two limits work together: the validator bounds the value and maxLength bounds the characters,
// the minus sign included. With a maxLength of 5, as for tjf, the largest entry is 99999 and the
// smallest -9999, although the validator alone would allow more.
QLineEdit *wholeNumberEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = named(new QLineEdit(parent), name);
    // The edit is the validator's parent, so the validator is destroyed together with it.
    e->setValidator(new QIntValidator(-99999, 999999999, e));
    e->setMaxLength(maxLength);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLabel *hint(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color:#0000c0"));
    return l;
}

// "保存(F5)" and "退出(Esc)" at the right of the row.
QHBoxLayout *saveExitRow(QDialog *form, QPushButton **save, QPushButton **exit)
{
    *save = GoodsGrids::button(form, QStringLiteral("btnSave"), QStringLiteral("保存(F5)"));
    *exit = GoodsGrids::button(form, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    // close sends the form a close event, so the form still has a chance to refuse.
    QObject::connect(*exit, &QPushButton::clicked, form, &QDialog::close);
    return GoodsGrids::buttonRow({*save, *exit});
}

// A saved entry closes the dialog, an added one handing its code to
// `addedSn`; a refusal or failure is shown and the dialog stays. True when
// it was saved.
bool closeSaved(QDialog *dialog, const Documents::PostingOutcome &outcome, QString *addedSn = nullptr)
{
    // On a refusal the code is left untouched, so m_sn stays empty in an add dialog and the next
    // attempt is again an add.
    if (!outcome.ok) {
        Msg::info(dialog, outcome.error);
        return false;
    }
    // A modified entry passes null here because it keeps the code it was opened with.
    if (addedSn)
        *addedSn = outcome.number;
    dialog->accept();
    return true;
}

} // namespace

TF_Hyfl_Add::TF_Hyfl_Add(QWidget *parent, bool modify) : QilanForm(parent), m_modify(modify)
{
    setWindowTitle(modify ? QStringLiteral("修改会员等级") : QStringLiteral("增加会员等级"));
    tname = named(new QLineEdit(this), "tname");
    tname->setMaxLength(32);
    // The rate is a multiplier, not a percentage taken off: 1 leaves the price as it is and 0.8
    // charges 80 for goods priced 100. It takes two decimals, while the points bounds below are
    // whole numbers.
    tzk = priceEdit(this, "tzk", 2);
    tjfxx = priceEdit(this, "tjfxx", 0);
    tjfsx = priceEdit(this, "tjfsx", 0);
    chkPfsp = named(new QCheckBox(QStringLiteral("批发商品"), this), "chkPfsp");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("级别名称："), tname);
    auto *rate = new QHBoxLayout;
    rate->addWidget(tzk);
    rate->addWidget(hint(QStringLiteral("1表示无折扣，\n0.8表示八折"), this));
    form->addRow(QStringLiteral("级别折扣："), rate);
    auto *bounds = new QHBoxLayout;
    bounds->addWidget(tjfxx);
    bounds->addWidget(new QLabel(QStringLiteral("至"), this));
    bounds->addWidget(tjfsx);
    form->addRow(QStringLiteral("积分区间："), bounds);
    form->addRow(QString(), chkPfsp);
    form->addRow(QString(), hint(QStringLiteral("批发商品是该等级的会员可以在批发销售中消费商品,\n"
                                                "并且可以有往来账务的发生,属于更高一级的会员。"),
                                 this));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(saveExitRow(this, &btnSave, &btnExit));
    connect(btnSave, &QPushButton::clicked, this, &TF_Hyfl_Add::save);
    resize(440, 260);
    // Has to follow the creation of the edits, since it works on the widgets the form has by then.
    watchEdits(this);
}

void TF_Hyfl_Add::FormActivate()
{
    // A default Level supplies the starting rate, bounds and wholesale flag of an added entry, so
    // changing those defaults changes what the add dialog first shows.
    Level l;
    if (m_modify) {
        runReported(this, [&] { l = CardSettings::level(m_sn); });
    } else {
        // A code left from an earlier save would otherwise be sent along with the next added
        // level.
        m_sn.clear();
        l.name.clear();
    }
    tname->setText(l.name);
    tzk->setText(l.rate.toFixed(2));
    // The bounds are rounded to whole points to match edits that take no decimals.
    tjfxx->setText(l.pointsFrom.rounded(0).toString());
    tjfsx->setText(l.pointsTo.rounded(0).toString());
    chkPfsp->setChecked(l.wholesale);
    tname->setFocus();
    // Comes after the last setText, so that filling the form does not count as a change by the
    // user.
    markSaved();
}

bool TF_Hyfl_Add::save()
{
    // The name is checked first, as the service would.
    if (!tname->text().trimmed().isEmpty() && tzk->text().trimmed().isEmpty()) {
        // Blankness is tested on the text because the Level built below carries the rate as a
        // number and can no longer show that nothing was typed. With the name blank as well, this
        // test is skipped and the service gives its own answer.
        Msg::info(this, QStringLiteral("折扣必须填写！"));
        return false;
    }
    // Initialised by position, so the order must follow the members of Level: code, name, rate,
    // lower bound, upper bound, wholesale flag.
    Level l{m_sn, tname->text(), priceOf(tzk), priceOf(tjfxx), priceOf(tjfsx), chkPfsp->isChecked()};
    // Only an add hands over m_sn to be filled; updateLevel finds its level by the code already in
    // l.
    return closeSaved(this, m_modify ? updateLevel(l) : addLevel(l), m_modify ? nullptr : &m_sn);
}

TF_Hyyh_Add::TF_Hyyh_Add(QWidget *parent, bool modify) : QilanForm(parent), m_modify(modify)
{
    setWindowTitle(QStringLiteral("优惠方式设置"));
    tname = named(new QLineEdit(this), "tname");
    tname->setMaxLength(32);
    comZl = named(new QComboBox(this), "comZl");
    // The order of the items must match the values of CardKind: save casts the combo index to the
    // enum, FormActivate casts the enum to an index, and showKind tests for 0 and 1.
    comZl->addItems({kindName(CardKind::TopUpFactor), kindName(CardKind::SpendingToCash)});
    tyh1 = priceEdit(this, "tyh1", 2);
    tyh2 = priceEdit(this, "tyh2", 2);
    tyh3 = priceEdit(this, "tyh3", 2);
    // Each kind keeps its labels and edits in a widget of its own, so that showKind can switch
    // them with one call per panel.
    RzPanel1 = named(new QWidget(this), "RzPanel1");
    auto *p1 = new QHBoxLayout(RzPanel1);
    p1->addWidget(new QLabel(QStringLiteral("实际存款=所存金额 X "), RzPanel1));
    // The factor multiplies the amount paid in: with 1.2 a payment of 100 is credited as 120.
    p1->addWidget(tyh1);
    RzPanel2 = named(new QWidget(this), "RzPanel2");
    auto *p2 = new QHBoxLayout(RzPanel2);
    p2->addWidget(new QLabel(QStringLiteral("累计消费"), RzPanel2));
    p2->addWidget(tyh2);
    p2->addWidget(new QLabel(QStringLiteral("转换现金"), RzPanel2));
    p2->addWidget(tyh3);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("会员卡名称："), tname);
    form->addRow(QStringLiteral("优惠种类："), comZl);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(RzPanel1);
    layout->addWidget(RzPanel2);
    layout->addStretch();
    layout->addLayout(saveExitRow(this, &btnSave, &btnExit));
    connect(btnSave, &QPushButton::clicked, this, &TF_Hyyh_Add::save);
    // activated fires only when the user chooses an item, not on setCurrentIndex, so loading a
    // stored card type does not reset its numbers.
    connect(comZl, &QComboBox::activated, this, [this](int kind) { showKind(kind, true); });
    resize(440, 220);
    watchEdits(this);
}

// The reset gives all three numbers neutral values because save sends all of them, including those
// in the hidden panel. Switching from a factor of 1.5 to the spending kind thus stores a factor of
// 1, not a forgotten 1.5.
void TF_Hyyh_Add::showKind(int kind, bool resetNumbers)
{
    RzPanel1->setVisible(kind == 0);
    RzPanel2->setVisible(kind == 1);
    if (resetNumbers) {
        tyh1->setText(QStringLiteral("1"));
        tyh2->setText(QStringLiteral("0"));
        tyh3->setText(QStringLiteral("0"));
    }
}

void TF_Hyyh_Add::FormActivate()
{
    CardType t;
    if (m_modify)
        runReported(this, [&] { t = cardType(m_sn); });
    else
        m_sn.clear();
    tname->setText(t.name);
    comZl->setCurrentIndex(int(t.kind));
    // Setting the index above did not emit activated, so the panels have to be switched here. The
    // numbers need no reset, as they are filled from t right after.
    showKind(int(t.kind), false);
    tyh1->setText(t.factor.toString());
    tyh2->setText(t.threshold.toString());
    tyh3->setText(t.cash.toString());
    tname->setFocus();
    markSaved();
}

bool TF_Hyyh_Add::save()
{
    // All three numbers are sent whatever the kind, again by position: factor, threshold, cash.
    const CardType t{m_sn, tname->text(), CardKind(comZl->currentIndex()), priceOf(tyh1), priceOf(tyh2), priceOf(tyh3)};
    return closeSaved(this, m_modify ? updateCardType(t) : addCardType(t), m_modify ? nullptr : &m_sn);
}

// The two flags make four dialogs out of one class: gift selects the points field, the wording and
// the service called, and modify decides whether the stored points are shown.
GoodsMarkDialog::GoodsMarkDialog(QWidget *parent, bool gift, bool modify)
    : QilanForm(parent), m_gift(gift), m_modify(modify)
{
    setWindowTitle(gift ? QStringLiteral("赠品设置") : QStringLiteral("特殊商品积分"));
    auto *info = new QGroupBox(QStringLiteral("商品信息"), this);
    // Takes the addresses of the label members and fills them in, so the labels must not be used
    // before this call.
    addValueRows(new QFormLayout(info), info, plainValueLabel,
                 {{&gsn, "gsn", "商品编号："},
                  {&gname, "gname", "商品名称："},
                  {&ggname, "ggname", "规格型号："},
                  {&dwname, "dwname", "单位："},
                  {&gsccs, "gsccs", "生产厂商："},
                  {&colorname, "colorname", "颜色："},
                  {&gkc, "gkc", "当前库存："},
                  {&gbz, "gbz", "备注："}});

    tjf = wholeNumberEdit(this, "tjf", 5);
    auto *points = new QHBoxLayout;
    points->addWidget(new QLabel(gift ? QStringLiteral("该商品赠送一件需") : QStringLiteral("该商品消费一件积"), this));
    points->addWidget(tjf);
    points->addWidget(new QLabel(QStringLiteral("分"), this));
    points->addStretch();
    chkClass = named(new QCheckBox(QStringLiteral("将此项特殊商品作用于该类别中所有商品"), this), "chkClass");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(points);
    // comCk is created only for gifts and stays null otherwise, which FormActivate tests before
    // using it.
    if (gift) {
        comCk = named(new QComboBox(this), "comCk");
        auto *ck = new QHBoxLayout;
        ck->addWidget(new QLabel(QStringLiteral("出货仓库："), this));
        ck->addWidget(comCk, 1);
        layout->addLayout(ck);
    }
    layout->addWidget(chkClass);
    btnCancel = GoodsGrids::button(this, QStringLiteral("btnCancel"), QStringLiteral("退出(Esc)"));
    btnOK = GoodsGrids::button(this, QStringLiteral("btnOK"), QStringLiteral("确定(F5)"));
    layout->addLayout(GoodsGrids::buttonRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &GoodsMarkDialog::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    // clicked is not emitted by setChecked, so the reset in FormActivate brings up no warning;
    // only ticking by the user does.
    connect(chkClass, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            Msg::info(this, QStringLiteral("此设置将作用于该类别的所有商品，请慎重选择！"));
    });
    resize(420, 400);
    watchEdits(this);
}

// Must be called before the dialog runs. The row is kept as a copy, so the dialog does not depend
// on the list staying on that row.
void GoodsMarkDialog::setGoods(const QSqlRecord &goods, bool classChosen)
{
    m_goods = goods;
    m_classChosen = classChosen;
}

void GoodsMarkDialog::FormActivate()
{
    auto text = [this](const char *field) { return FieldText::text(m_goods.value(QLatin1String(field)), false); };
    gsn->setText(text("g_sn"));
    gname->setText(text("g_name"));
    ggname->setText(text("gg_name"));
    dwname->setText(text("dw_name"));
    gsccs->setText(text("g_sccs"));
    colorname->setText(text("color_name"));
    gkc->setText(text("g_kc"));
    gbz->setText(text("g_bz"));
    // The tick is dropped at every activation, so a choice for a whole class never carries over
    // from an earlier use.
    chkClass->setChecked(false);
    // Modifying keeps the class choice open: the goods' class is known from the row.
    chkClass->setEnabled(m_modify || m_classChosen);
    const char *pointsField = m_gift ? "g_zpjf" : "g_tsjf";
    // An add starts at 0 even if the row already holds points. When modifying, a null field also
    // reads as 0 through toInt.
    tjf->setText(m_modify ? QString::number(m_goods.value(QLatin1String(pointsField)).toInt()) : QStringLiteral("0"));
    if (comCk) {
        // Emptied first, as a second activation would otherwise list every warehouse twice.
        comCk->clear();
        runReported(this, [&] {
            for (const ComboItem &w : comboItems(Documents::Choices::warehouses()))
                comCk->addItem(w.text, w.key);
        });
        // A gift whose warehouse is gone shows none chosen.
        comCk->setCurrentIndex(m_modify ? comCk->findData(text("g_zpck")) : (comCk->count() ? 0 : -1));
    }
    tjf->setFocus();
    tjf->selectAll();
    markSaved();
}

bool GoodsMarkDialog::save()
{
    // A blank edit or a lone minus sign does not convert and gives 0 points.
    const int points = tjf->text().toInt();
    const QString goods = m_goods.value(QStringLiteral("g_sn")).toString();
    // A disabled box never widens the mark to the class, even if it were ticked.
    const bool wholeClass = chkClass->isEnabled() && chkClass->isChecked();
    // Only the chosen branch is evaluated, so the null comCk of a special goods dialog is not
    // touched. With no warehouse chosen, currentData is invalid and an empty code is passed.
    const Documents::PostingOutcome result = m_gift ? GoodsMarks::markGift(goods, points, comCk->currentData().toString(), wholeClass)
                                  : GoodsMarks::markSpecial(goods, points, wholeClass);
    return closeSaved(this, result);
}
