/*
 * Runs the setup wizard as five panels stacked in one layout, of which showPage leaves a single
 * one visible. The constructor builds each panel from a step's controls plus a common frame, and
 * the button handlers do the work of a step before they move on: company data is saved on leaving
 * page 2, data is cleared on leaving page 3. A handler that fails or is declined returns early, so
 * the user stays on the page. The choices of pages 3 and 5 outlive the window in a static Kept,
 * which open reads before the run and writes after it.
 */
#include "system/ui/guide.h"

#include "core/dberror.h"
#include "system/guide.h"
#include "ui/named.h"
#include "ui/messages.h"
#include "system/ui/backup2.h"
#include "system/ui/menutable.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Indexed by step number minus one; buildPage reads exactly five entries.
const char *const StepCaptions[] = {
    "第一步：使用方式", "第二步：单位信息", "第三步：清理数据", "第四步：基本信息", "第五步：建立库存",
};

// Joins stem and number, so objName("lTitle", 3) gives "lTitle3". FormActivate finds the labels
// again by these names, so both sides must use the same stems.
QString objName(const char *stem, int page)
{
    return QString::fromLatin1(stem) + QString::number(page);
}

QPushButton *pageButton(QWidget *parent, const char *stem, int page, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objName(stem, page));
    // Push buttons in a QDialog are auto-default; switching that off keeps Enter from picking this
    // one as the default.
    b->setAutoDefault(false);
    return b;
}

QLabel *note(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #16365c; font-weight: bold;"));
    return l;
}

// The content of a step: a column under the step's note (the last step has none).
QVBoxLayout *stepArea(QWidget *owner, QWidget **area, const QString &stepNote)
{
    *area = new QWidget(owner);
    auto *v = new QVBoxLayout(*area);
    if (!stepNote.isEmpty())
        v->addWidget(note(*area, stepNote));
    return v;
}

// One radio button to build: button points to the member that addChoices fills in, so the handlers
// can read the choice later.
struct Choice {
    QRadioButton **button;
    const char *name;
    QString caption;
};

// A step's choices, one group, one under another, the step empty below them.
void addChoices(QWidget *step, QVBoxLayout *v, std::initializer_list<Choice> choices)
{
    // The group is exclusive by default, so checking one button unchecks the others. It belongs to
    // the step widget and goes with it.
    auto *group = new QButtonGroup(step);
    for (const Choice &c : choices) {
        *c.button = named(new QRadioButton(c.caption, step), c.name);
        group->addButton(*c.button);
        v->addWidget(*c.button);
    }
    v->addStretch();
}
}

TF_Guide::TF_Guide(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("使用向导"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(720, 460);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // page1() to page5() run before the buildPage call that takes their result, so a step's
    // controls exist before its frame. The list order fixes the numbering: page n sits at index n
    // - 1.
    m_pages << buildPage(1, page1()) << buildPage(2, page2()) << buildPage(3, page3()) << buildPage(4, page4())
            << buildPage(5, page5());
    for (QWidget *p : m_pages)
        layout->addWidget(p);
    // Default values check rClear1 and rSele52, so both groups have a choice even when the window
    // is created without open.
    restore(Kept());
    showPage(1);
}

// Static, hence one copy shared by all openings until the program ends; returned by reference so
// that open can assign to it.
TF_Guide::Kept &TF_Guide::kept()
{
    static Kept k;
    return k;
}

// The choices are put back before the window runs and read again afterwards, whichever way the
// user left it. Cancelling therefore keeps them too.
void TF_Guide::open(QWidget *parent)
{
    Windows::Opening<TF_Guide> w(parent);
    w->restore(kept());
    w.run();
    // The controls can be read only while the window still exists.
    if (w.window())
        kept() = w->keptNow();
}

void TF_Guide::restore(const Kept &k)
{
    const QList<QRadioButton *> clearing{rClear1, rClear2, rClear3, rClear4};
    // The stored number counts from 1 and the list from 0: 3 becomes index 2, rClear3. The bound
    // keeps an out-of-range value usable, so 0 gives rClear1 and 9 gives rClear4.
    clearing.value(qBound(1, k.clearing, 4) - 1)->setChecked(true);
    (k.openingStock ? rSele51 : rSele52)->setChecked(true);
}

// The reverse of restore. If no clearing button is checked, k.clearing keeps its default of 1.
TF_Guide::Kept TF_Guide::keptNow() const
{
    const QList<QRadioButton *> clearing{rClear1, rClear2, rClear3, rClear4};
    Kept k;
    for (int i = 0; i < clearing.size(); ++i)
        if (clearing.at(i)->isChecked())
            k.clearing = i + 1;
    k.openingStock = rSele51->isChecked();
    return k;
}

// One page: the five steps on the left (this one marked), on the right the
// title, the footnote, the step's controls and the buttons.
QWidget *TF_Guide::buildPage(int page, QWidget *content)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(objName("RzPanel", page));
    auto *row = new QHBoxLayout(panel);

    auto *steps = new QVBoxLayout;
    for (int i = 1; i <= 5; ++i) {
        auto *l = new QLabel(QString::fromUtf8(StepCaptions[i - 1]), panel);
        // The name carries page and step, as in "lStep3_2" for the second caption on page 3,
        // because all five captions are repeated on each page.
        l->setObjectName(objName("lStep", page) + QLatin1Char('_') + QString::number(i));
        if (i == page)
            l->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
        steps->addWidget(l);
    }
    steps->addStretch();
    row->addLayout(steps);

    auto *right = new QVBoxLayout;
    auto *title = new QLabel(panel);
    title->setObjectName(objName("lTitle", page));
    title->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold;"));
    auto *foot = new QLabel(panel);
    foot->setObjectName(objName("lFoot", page));
    foot->setWordWrap(true);
    right->addWidget(title);
    right->addWidget(foot);
    // Adding the content to this layout moves it from the window to the panel, so hiding the panel
    // hides the step with it.
    right->addWidget(content, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    if (page > 1) {
        QPushButton *prev = pageButton(panel, "btnPrev", page, QStringLiteral("上一步"));
        // page is captured by value, as the click comes long after this call has returned.
        connect(prev, &QPushButton::clicked, this, [this, page] { showPage(page - 1); });
        buttons->addWidget(prev);
    }
    if (page == 1) {
        btnOK1 = pageButton(panel, "btnOK", 1, QStringLiteral("确定"));
        connect(btnOK1, &QPushButton::clicked, this, &TF_Guide::btnOK1Click);
        buttons->addWidget(btnOK1);
    } else {
        QPushButton *next = pageButton(panel, "btnNext", page, page == 5 ? QStringLiteral("完成") : QStringLiteral("下一步"));
        // Page 1 was handled above, so default means page 5. Page 4 has nothing to save or check
        // and moves straight on.
        switch (page) {
        case 2: connect(next, &QPushButton::clicked, this, &TF_Guide::btnNext2Click); break;
        case 3: connect(next, &QPushButton::clicked, this, &TF_Guide::btnNext3Click); break;
        case 4: connect(next, &QPushButton::clicked, this, [this] { showPage(5); }); break;
        default: connect(next, &QPushButton::clicked, this, &TF_Guide::btnNext5Click); break;
        }
        buttons->addWidget(next);
    }
    QPushButton *exit = pageButton(panel, "btnExit", page, QStringLiteral("取消(Esc)"));
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(exit);
    right->addLayout(buttons);
    row->addLayout(right, 1);
    return panel;
}

QWidget *TF_Guide::page1()
{
    QWidget *w;
    QVBoxLayout *v = stepArea(this, &w, QStringLiteral("注：第一步，选择使用方式"));
    addChoices(w, v,
               {{&rData, "rData", QStringLiteral("我要使用软件自带的数据来熟悉它的功能")},
                {&rUse, "rUse", QStringLiteral("我要正式使用本系统，并进行系统初始化")}});
    // btnOK1 does not exist yet when this runs, since buildPage creates it afterwards. The lambdas
    // read the member at click time, when it is set.
    connect(rData, &QRadioButton::clicked, this, [this] { btnOK1->setText(QStringLiteral("确定")); });
    connect(rUse, &QRadioButton::clicked, this, [this] { btnOK1->setText(QStringLiteral("下一步")); });
    return w;
}

QWidget *TF_Guide::page2()
{
    QWidget *w;
    QVBoxLayout *v = stepArea(this, &w, QStringLiteral("注：第二步，填写用户信息(用户可以不填写)！"));
    auto *form = new QFormLayout;
    tname = named(new QLineEdit(w), "tname");
    tjc = named(new QLineEdit(w), "tjc");
    ttele = named(new QLineEdit(w), "ttele");
    taddress = named(new QLineEdit(w), "taddress");
    // The widths of the company row's columns.
    tname->setMaxLength(32);
    tjc->setMaxLength(32);
    ttele->setMaxLength(32);
    taddress->setMaxLength(128);
    form->addRow(QStringLiteral("公司全名："), tname);
    form->addRow(QStringLiteral("公司简称："), tjc);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    v->addLayout(form);
    v->addStretch();
    return w;
}

QWidget *TF_Guide::page3()
{
    QWidget *w;
    QVBoxLayout *v = stepArea(this, &w, QStringLiteral("注：第三步，清除当前数据库中的数据！"));
    auto *warn = new QLabel(QStringLiteral("提醒：此操作是危险操作，将会删除数据库中您所选中项对应的数据信息。"), w);
    warn->setWordWrap(true);
    warn->setStyleSheet(QStringLiteral("color: #c00000;"));
    v->addWidget(warn);
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(new QLabel(QStringLiteral("建议您在清理数据库之前，先"), w));
    auto *btnUrl = named(new QPushButton(QStringLiteral("对数据库进行备份"), w), "btnUrl");
    btnUrl->setFlat(true);
    btnUrl->setCursor(Qt::PointingHandCursor);
    btnUrl->setStyleSheet(QStringLiteral("color: #0000ee; text-decoration: underline; border: none;"));
    linkRow->addWidget(btnUrl);
    linkRow->addWidget(new QLabel(QStringLiteral("操作。"), w));
    linkRow->addStretch();
    v->addLayout(linkRow);
    // The order matches the numbers 1 to 4 in Kept::clearing and the list in restore and keptNow;
    // change them together.
    addChoices(w, v,
               {{&rClear1, "rClear1", QStringLiteral("我要清除所有数据，然后重新录入。仅保留admin用户，且密码设置为空。")},
                {&rClear2, "rClear2", QStringLiteral("我准备保留商品基本信息(不包括库存信息)和操作员信息，其它的都清除。")},
                {&rClear3, "rClear3",
                 QStringLiteral("我需要保留供货商、客户、操作员、员工、仓库信息和会员信息，其它的都清除。")},
                {&rClear4, "rClear4", QStringLiteral("跳出该步骤，不清除任何数据。")}});
    connect(btnUrl, &QPushButton::clicked, this, [this] { TF_Backup2::open(this); });
    return w;
}

QWidget *TF_Guide::page4()
{
    QWidget *w;
    QVBoxLayout *v = stepArea(this, &w, QStringLiteral("注：第四步，设置基础数据(请根据按钮上面的数字序号进行设置)！"));
    // Numbers the buttons from 1 in table order, giving btnSet1, btnSet2 and so on.
    int n = 0;
    for (const MenuTable::GuideWindow &entry : MenuTable::guideSetupWindows()) {
        auto *b = new QPushButton(entry.caption, w);
        b->setObjectName(QStringLiteral("btnSet") + QString::number(++n));
        b->setAutoDefault(false);
        // entry is copied into the lambda because the loop's reference is gone by the time of the
        // click.
        connect(b, &QPushButton::clicked, this, [this, entry] { MenuTable::open(entry.window, QString(), this); });
        v->addWidget(b);
    }
    v->addStretch();
    return w;
}

QWidget *TF_Guide::page5()
{
    QWidget *w;
    QVBoxLayout *v = stepArea(this, &w, QString());
    addChoices(w, v,
               {{&rSele51, "rSele51", QStringLiteral("我已经有商品存货，对这些商品建立期初库存。")},
                {&rSele52, "rSele52", QStringLiteral("我有新的采购业务，进行商品采购开单操作。")}});
    return w;
}

// Resets page 1 and the shown page at each activation, but leaves the choices of pages 3 and 5 as
// restore set them.
void TF_Guide::FormActivate()
{
    rData->setChecked(true);
    // setChecked does not emit clicked, so the caption has to be set here by hand to match rData.
    btnOK1->setText(QStringLiteral("确定"));
    showPage(1);
    for (int page = 1; page <= 5; ++page) {
        if (auto *t = findChild<QLabel *>(objName("lTitle", page)))
            t->setText(QStringLiteral("欢迎使用麒澜进销存管理系统"));
        if (auto *f = findChild<QLabel *>(objName("lFoot", page)))
            f->setText(QStringLiteral("注：本向导适用于刚接触麒澜软件的用户。目的在于为用户展现软件的设置及使用顺序。"));
    }
}

// Tests isHidden rather than isVisible, because a page of a window not yet on screen is not
// visible even when it is the chosen one. Gives 0 if all pages are hidden.
int TF_Guide::currentPage() const
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (!m_pages[i]->isHidden())
            return i + 1;
    return 0;
}

// A number outside 1 to 5 would hide every page.
void TF_Guide::showPage(int page)
{
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(i + 1 == page);
}

void TF_Guide::btnOK1Click()
{
    if (rData->isChecked()) {
        close();
        return;
    }
    // The page is shown first, so a failed load leaves the user on page 2 with the message and the
    // fields as they were. Coming from page 1 again reloads the fields over unsaved typing; going
    // back from page 3 does not.
    showPage(2);
    setCompanyValue();
}

void TF_Guide::setCompanyValue()
{
    try {
        // All four values are fetched before the first field is changed, so a DbError from the
        // load never leaves them half filled.
        const Guide::Company c = Guide::loadCompany();
        tname->setText(c.name);
        tjc->setText(c.shortName);
        ttele->setText(c.tele);
        taddress->setText(c.address);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Guide::btnNext2Click()
{
    const Documents::PostingOutcome saved = Guide::saveCompany({tname->text(), tjc->text(), ttele->text(), taddress->text()});
    if (!saved) {
        // A refusal may come without a text; then only the focus moves.
        if (!saved.error.isEmpty())
            Msg::warn(this, saved.error);
        tname->setFocus();
        return;
    }
    showPage(3);
}

// Both branches ask before going on, and declining either question stays on page 3. Only a real
// clearing calls Guide::clear.
void TF_Guide::btnNext3Click()
{
    // Stays Nothing when rClear4 is chosen, as that button has no test of its own below.
    Guide::Clearing option = Guide::Clearing::Nothing;
    if (rClear1->isChecked())
        option = Guide::Clearing::All;
    else if (rClear2->isChecked())
        option = Guide::Clearing::KeepGoods;
    else if (rClear3->isChecked())
        option = Guide::Clearing::KeepPartners;

    if (option == Guide::Clearing::Nothing) {
        if (!Msg::ask(this, QStringLiteral("您确定不清除任何数据，准备进行下一步吗？")))
            return;
    } else {
        if (!Msg::ask(this, QStringLiteral("您确定要进行数据清理操做吗？")))
            return;
        // The clearing must succeed before page 4 appears; after a failure the same page can be
        // tried again.
        if (const Documents::PostingOutcome cleared = Guide::clear(option); !cleared) {
            Msg::warn(this, cleared.error);
            return;
        }
    }
    showPage(4);
}

// The employee check runs only for rSele52, since && stops at the first false. Declining the
// question, or coming back from the employee window, still leads on to the receipt. The guide
// closes after the call that opens the last window has returned.
void TF_Guide::btnNext5Click()
{
    // A first receipt needs a purchasing employee as its handler.
    if (rSele52->isChecked() && !Guide::hasPurchasingEmployee()
        && Msg::ask(this, QStringLiteral("还没有可以做经办人的采购员工，进货单需要经办人。现在到“员工设置”中添加吗？")))
        MenuTable::openGuideWindow(MenuTable::GuideStep::Employees, this);
    MenuTable::openGuideWindow(rSele51->isChecked() ? MenuTable::GuideStep::OpeningStock : MenuTable::GuideStep::FirstReceipt, this);
    close();
}
