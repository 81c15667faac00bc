/*
 * Two dialogs that work on groups of members: one gathers optional filter conditions, the other
 * has a group's mobile numbers written to a text file. In the first, ask() runs the window and,
 * once it is confirmed, criteria() copies the state of the inputs into a plain value; no query
 * runs here. In the second, save() asks for a file name, turns the checked radio button into a
 * group and leaves the writing to MobileExport. Both rely on FormActivate() to bring the inputs
 * into a consistent starting state, because the constructors only connect the signals that enable
 * or disable them.
 */
#include "members/ui/hygl_gjcx.h"
#include "members/memberquery.h"

#include "masterdata/ui/partnerui.h"
#include "members/mobileexport.h"
#include "members/ui/memberui.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/combofill.h"
#include "ui/datemenuui.h"
#include "ui/filedialogs.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/windowentry.h"
#include "ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using namespace PartnerUi;
using Members::MemberCriteria;

namespace {

// The item order is a contract with compareOf(), which uses the row number as the enum value: "="
// is 0, ">" is 1 and "<" is 2. Adding or moving an item here needs the matching change in
// MemberCriteria::Compare.
QComboBox *compareBox(QWidget *parent, const char *name)
{
    auto *c = named(new QComboBox(parent), name);
    c->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<")});
    return c;
}

MemberCriteria::Compare compareOf(const QComboBox *c)
{
    // The cast has no range check. A box without a selection would give -1, so FormActivate()
    // selects row 0 in each of the three compare boxes before criteria() reads them.
    return MemberCriteria::Compare(c->currentIndex());
}

}

TF_Hygl_Gjcx::TF_Hygl_Gjcx(QWidget *parent) : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Gjcx"));
    setWindowTitle(QStringLiteral("高级查询"));
    auto *box = new QGroupBox(QStringLiteral("查询条件"), this);
    const auto tick = [box](const QString &caption, const char *name) { return named(new QCheckBox(caption, box), name); };
    chkHyyh = tick(QStringLiteral("优惠方式"), "chkHyyh");
    chkJf = tick(QStringLiteral("会员积分"), "chkJf");
    chkXf = tick(QStringLiteral("累计消费"), "chkXf");
    chkJe = tick(QStringLiteral("卡内金额"), "chkJe");
    chkSr = tick(QStringLiteral("出生日期"), "chkSr");
    chkJr = tick(QStringLiteral("加入日期"), "chkJr");
    chkSx = tick(QStringLiteral("失效日期"), "chkSx");
    chkTele = tick(QStringLiteral("联系电话"), "chkTele");
    chkAddress = tick(QStringLiteral("联系地址"), "chkAddress");
    comHyyh = named(new QComboBox(box), "comHyyh");
    comJf = compareBox(box, "comJf");
    comXf = compareBox(box, "comXf");
    comJe = compareBox(box, "comJe");
    tjf = named(new QSpinBox(box), "tjf");
    // The lower bound is negative here and in both amount boxes, so a condition such as points
    // below zero can be entered.
    tjf->setRange(-9999, 99999);
    txf = amountEdit(box, QStringLiteral("txf"));
    txf->setRange(-999999.99, 9999999.99);
    tje = amountEdit(box, QStringLiteral("tje"));
    tje->setRange(-999999.99, 9999999.99);
    tSr1 = dayPicker(box, "tSr1");
    tSr2 = dayPicker(box, "tSr2");
    tJr1 = dayPicker(box, "tJr1");
    tJr2 = dayPicker(box, "tJr2");
    tSx1 = dayPicker(box, "tSx1");
    tSx2 = dayPicker(box, "tSx2");
    tTele = edit(box, QStringLiteral("tTele"), 32);
    tAddress = edit(box, QStringLiteral("tAddress"), 64);

    auto *g = new QGridLayout(box);
    int row = 0;
    // Lays one condition per grid row: the tick box in column 0, its inputs from column 1 on. For
    // {tSr1, tSr2} the first date lands in column 1, the label in 2 and the second date in 3; for
    // {comJf, tjf} the inputs take columns 1 and 2. A single input such as tTele spans columns 1
    // to 3.
    const auto line = [&](QCheckBox *c, QList<QWidget *> inputs) {
        g->addWidget(c, row, 0);
        int col = 1;
        for (int i = 0; i < inputs.size(); ++i) {
            // The "to" label appears only before a second input that is a date, so a compare box
            // and its number stay side by side.
            if (i == 1 && qobject_cast<QDateEdit *>(inputs.at(i)))
                g->addWidget(new QLabel(QStringLiteral("至"), box), row, col++);
            g->addWidget(inputs.at(i), row, col++, 1, inputs.size() == 1 ? 3 : 1);
        }
        // toggled is emitted only when the state changes, so connecting it does not disable
        // anything yet. The inputs of an unticked box stay enabled until FormActivate() flips each
        // box.
        for (QWidget *w : inputs)
            connect(c, &QCheckBox::toggled, w, &QWidget::setEnabled);
        ++row;
    };
    line(chkHyyh, {comHyyh});
    line(chkJf, {comJf, tjf});
    line(chkXf, {comXf, txf});
    line(chkJe, {comJe, tje});
    line(chkSr, {tSr1, tSr2});
    line(chkJr, {tJr1, tJr2});
    line(chkSx, {tSx1, tSx2});
    line(chkTele, {tTele});
    line(chkAddress, {tAddress});
    // Columns 1 and 3 hold the two ends of a date range; stretching both alike keeps them growing
    // together while the label between them stays narrow.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // Qt makes radio buttons with the same parent exclusive. These three hang on the dialog and
    // not on the group box, and form one group of their own.
    rAll = named(new QRadioButton(QStringLiteral("全部"), this), "rAll");
    rKy = named(new QRadioButton(QStringLiteral("可用"), this), "rKy");
    rBky = named(new QRadioButton(QStringLiteral("不可用"), this), "rBky");
    auto *status = new QHBoxLayout;
    status->addWidget(new QLabel(QStringLiteral("会员状态："), this));
    for (QRadioButton *r : {rAll, rKy, rBky})
        status->addWidget(r);
    status->addStretch();

    auto *btnOK = button(this, QStringLiteral("btnOK"), QStringLiteral("确定"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("取消"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(status);
    layout->addLayout(buttonRow({btnOK, btnExit}));
}

// The window object outlives run(), so its inputs can still be read after it has closed.
// criteria() returns a value, which stays valid when the window is gone.
std::optional<MemberCriteria> TF_Hygl_Gjcx::ask(QWidget *parent)
{
    Windows::Opening<TF_Hygl_Gjcx> w(parent);
    if (!w.run())
        return std::nullopt;
    return w->criteria();
}

void TF_Hygl_Gjcx::FormActivate()
{
    QString error;
    // A failed fill is reported but does not stop the dialog; the other conditions remain usable.
    if (!fillCombo(comHyyh, Members::MemberLists::cardTypes(), &error))
        Msg::info(this, error);
    comHyyh->setCurrentIndex(0);
    for (QCheckBox *c : {chkHyyh, chkJf, chkXf, chkJe, chkSr, chkJr, chkSx, chkTele, chkAddress}) {
        c->setChecked(true); // so that unticking disables its inputs whatever the state was
        c->setChecked(false);
    }
    for (QComboBox *c : {comJf, comXf, comJe})
        c->setCurrentIndex(0);
    tjf->setValue(0);
    txf->setValue(0);
    tje->setValue(0);
    const QDate today = Clock::today();
    // 360 months are 30 years, so the birthday range opens as the last 30 years up to today.
    tSr1->setDate(today.addMonths(-360));
    for (QDateEdit *d : {tSr2, tJr1, tJr2, tSx1})
        d->setDate(today);
    // The expiry range opens as today up to three days ahead, which picks out cards about to run
    // out.
    tSx2->setDate(today.addDays(3));
    tTele->clear();
    tAddress->clear();
    rAll->setChecked(true);
}

// Values are copied whether or not their box is ticked, so a reader must test the matching "by"
// flag before using one. With chkJf unticked the result still carries points 0 and "=", but
// byPoints is false.
MemberCriteria TF_Hygl_Gjcx::criteria() const
{
    MemberCriteria c;
    c.byCardType = chkHyyh->isChecked();
    c.cardTypeSn = comboKey(comHyyh);
    c.byPoints = chkJf->isChecked();
    c.pointsCompare = compareOf(comJf);
    c.points = tjf->value();
    c.bySpent = chkXf->isChecked();
    c.spentCompare = compareOf(comXf);
    c.spent = txf->value();
    c.byStored = chkJe->isChecked();
    c.storedCompare = compareOf(comJe);
    c.stored = tje->value();
    c.byBirthday = chkSr->isChecked();
    c.birthdayFrom = tSr1->date();
    c.birthdayTo = tSr2->date();
    c.byJoined = chkJr->isChecked();
    c.joinedFrom = tJr1->date();
    c.joinedTo = tJr2->date();
    c.byExpiry = chkSx->isChecked();
    c.expiryFrom = tSx1->date();
    c.expiryTo = tSx2->date();
    c.byTele = chkTele->isChecked();
    c.tele = tTele->text();
    c.byAddress = chkAddress->isChecked();
    c.address = tAddress->text();
    // rAll is not tested: whenever neither of the other two buttons is checked, the status is left
    // open.
    c.status = rKy->isChecked() ? MemberCriteria::Enabled : rBky->isChecked() ? MemberCriteria::Disabled : MemberCriteria::AnyStatus;
    return c;
}

// ------------------------------------------------------------ mobile numbers

TF_Hygl_Mobile::TF_Hygl_Mobile(QWidget *parent) : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Mobile"));
    setWindowTitle(QStringLiteral("导出手机号"));
    auto *box = new QGroupBox(QStringLiteral("导出选项"), this);
    rAll = named(new QRadioButton(QStringLiteral("导出所有会员的手机号"), box), "rAll");
    rJf = named(new QRadioButton(QStringLiteral("导出指定积分会员的手机号"), box), "rJf");
    rWjf = named(new QRadioButton(QStringLiteral("导出无积分会员的手机号"), box), "rWjf");
    rSr = named(new QRadioButton(QStringLiteral("导出今天生日会员的手机号"), box), "rSr");
    tjf = named(new QSpinBox(box), "tjf");
    tjf->setRange(0, 999999);
    auto *g = new QGridLayout(box);
    g->addWidget(rAll, 0, 0, 1, 3);
    g->addWidget(rJf, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("积分大于"), box), 1, 1);
    g->addWidget(tjf, 1, 2);
    g->addWidget(rWjf, 2, 0, 1, 3);
    g->addWidget(rSr, 3, 0, 1, 3);
    // Leaving this choice empties the threshold as well as locking it, so save() passes 0 for the
    // other groups. Typing 500, switching to another group and coming back shows 0 again.
    connect(rJf, &QRadioButton::toggled, this, [this](bool on) {
        tjf->setEnabled(on);
        if (!on)
            tjf->setValue(0);
    });
    auto *btnSave = button(this, QStringLiteral("btnSave"), QStringLiteral("确定(F5)"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Mobile::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttonRow({btnSave, btnExit}));
}

void TF_Hygl_Mobile::FormActivate()
{
    // Checking rJf first makes sure it really changes state when rAll takes over. With rAll alone,
    // a fresh window would never see rJf toggle, and the number box would stay enabled although
    // its group is not chosen.
    rJf->setChecked(true);
    rAll->setChecked(true);
}

// Returns true only after the file was written. A cancelled file dialog or a write error returns
// false and leaves this dialog open, with the chosen group and threshold intact for another try.
bool TF_Hygl_Mobile::save()
{
    using Members::MobileExport::Group;
    const QString chosen = FileDialogs::getSaveFileName(this, QStringLiteral("导出手机号"), QString(),
                                                        QStringLiteral("文本文件 (*.txt)"));
    if (chosen.isEmpty())
        return false;
    // The tests run in order and the last branch catches everything else, so rAll needs no test of
    // its own.
    const Group group = rJf->isChecked() ? Group::PointsAtLeast
                        : rWjf->isChecked() ? Group::NoPoints
                        : rSr->isChecked()  ? Group::BirthdayToday
                                            : Group::All;
    // An empty error text means success. The threshold is handed over for each group, but it can
    // differ from 0 only while rJf is checked.
    const QString error = Members::MobileExport::write(chosen, group, tjf->value(), Clock::today()).error;
    if (!error.isEmpty()) {
        Msg::info(this, error);
        return false;
    }
    Msg::info(this, QStringLiteral("导出成功！"));
    accept();
    return true;
}
