/*
 * Three dialogs for an existing member: editing the data, replacing the card and setting a new
 * password. In each, open() hands over the member's key before the window runs, FormActivate()
 * reads the member by that key and fills the inputs, and save() passes them to MemberService. The
 * service answers with an error text, and MemberDialog::finish() turns it into either a message
 * with the window left open or a closed window. The editing dialog also tracks dates it could not
 * show, so that a picker's stand-by day is not taken for the member's own.
 */
#include "members/ui/hygl_modi.h"

#include "documents/ui/programcontext.h"
#include "masterdata/ui/partnerui.h"
#include "members/memberservice.h"
#include "members/ui/membereditor.h"
#include "members/ui/memberui.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/fieldgrid.h"
#include "ui/messages.h"
#include "ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

using namespace PartnerUi;
using namespace Members;
using MemberUi::passwordEdit;

namespace {

// "" when the text is a date the picker shows, else the text itself.
QString showDate(QDateEdit *picker, const QString &stored)
{
    // Only the first ten characters are parsed, so anything stored after the day, such as a time,
    // is ignored. When they are no valid date the picker keeps the day it had.
    const QDate d = QDate::fromString(stored.left(10), DisplayFormat::DayFormat);
    if (d.isValid())
        picker->setDate(d);
    return d.isValid() ? QString() : stored;
}

// Only the exit button is connected here. Each constructor finds the other one by its object name
// "btnSave" and connects its own save(), so this call must come first and the name must stay.
QVBoxLayout *dialogLayout(QDialog *dialog, QWidget *body, const QString &okCaption)
{
    auto *btnSave = button(dialog, QStringLiteral("btnSave"), okCaption);
    auto *btnExit = button(dialog, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    QObject::connect(btnExit, &QPushButton::clicked, dialog, &QDialog::close);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(body, 1);
    layout->addLayout(buttonRow({btnSave, btnExit}));
    return layout;
}

}

// An empty error means success. On an error the window stays open with its inputs, so the user can
// correct them; an empty success text closes it without a message.
bool MemberDialog::finish(const QString &error, const QString &success)
{
    if (!error.isEmpty()) {
        Msg::info(this, error);
        return false;
    }
    if (!success.isEmpty())
        Msg::info(this, success);
    accept();
    return true;
}

// ------------------------------------------------------------ modification

TF_Hygl_Modi::TF_Hygl_Modi(QWidget *parent) : MemberDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Modi"));
    setWindowTitle(QStringLiteral("修改会员信息"));
    resize(780, 540);
    auto *body = new QWidget(this);
    editor = new MemberEditor(body, {QStringLiteral("电子邮件"), QStringLiteral("证件类型"), QStringLiteral("证件号码"),
                                     QStringLiteral("单位职业"), QStringLiteral("联系地址"), QStringLiteral("其他信息")});
    auto *inner = named(new QTabWidget(body), "cxInner");
    inner->addTab(editor->detailPage, QStringLiteral("详细信息(可选)"));
    auto *help = new QLabel(QStringLiteral("1. 会员卡号、加入日期和介绍人不能修改。\n"
                                           "2. 密码留空表示不修改原密码。\n"
                                           "3. 已发生消费的会员不能修改积分；卡内金额只能通过续费、消费和转账改变。\n"
                                           "4. 勾选“该会员卡按积分自动升级”后，会员等级随会员积分自动确定。"),
                            inner);
    help->setWordWrap(true);
    inner->addTab(help, QStringLiteral("操作提示"));
    // The introducer is fixed once the member exists, so the button for choosing one is hidden.
    editor->btnJsr->hide();
    auto *bl = new QVBoxLayout(body);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(editor->memberGroup);
    bl->addWidget(inner, 1);
    dialogLayout(this, body, QStringLiteral("保存(F5)"));
    connect(findChild<QPushButton *>(QStringLiteral("btnSave")), &QPushButton::clicked, this, &TF_Hygl_Modi::save);
    watchEdits(this);
}

bool TF_Hygl_Modi::open(QWidget *parent, const QString &memberSn)
{
    // Being static, this carries the last birthday shown from one opening to the next while the
    // program runs.
    static Kept kept;
    Windows::Opening<TF_Hygl_Modi> w(parent);
    w->setMember(memberSn);
    w->m_kept = kept;
    const bool saved = w.run();
    // The birthday is remembered whether or not the member was saved, provided the window still
    // exists after run().
    if (w.window())
        kept.birthday = w->editor->hy_sr->date();
    return saved;
}

void TF_Hygl_Modi::FormActivate()
{
    MemberEditor &e = *editor;
    // Filling mode must be switched off again below; an early return between the two calls would
    // leave the editor in it.
    e.setFilling(true);
    e.fillLists();
    const MemberView v = MemberService::read(m_memberSn);
    const MemberData &m = v.data;
    e.hy_bh->setText(m.card);
    e.hy_name->setText(m.name);
    e.hy_jf->setValue(int(m.points.toDouble()));
    e.hy_zhje->setValue(m.stored.toDouble());
    // findText() gives -1 for a name that is not in the list, and max() turns that into row 0, so
    // neither box is left without a selection.
    e.comHyyh->setCurrentIndex(std::max(0, e.comHyyh->findText(v.cardTypeName)));
    e.comHyfl->setCurrentIndex(std::max(0, e.comHyfl->findText(v.levelName)));
    e.chkStatus->setChecked(m.enabled);
    e.chkSj->setChecked(m.followsPoints);
    // A sex never entered stays unchosen (and is saved empty); one the list
    // does not offer is shown and kept as it was.
    if (!m.sex.isEmpty() && e.comSex->findText(m.sex) < 0)
        e.comSex->addItem(m.sex);
    e.comSex->setCurrentIndex(e.comSex->findText(m.sex));
    // A year from today is the day offered when a member without expiry gets one. A readable
    // stored expiry replaces it below; an unreadable one leaves it standing.
    e.hy_dqrq->setDate(Clock::today().addMonths(12));
    e.chkQx->setChecked(m.hasExpiry);
    e.hy_dqrq->setEnabled(m.hasExpiry);
    if (m.hasExpiry)
        showDate(e.hy_dqrq, m.expiry);
    // Set before the stored birthday is shown, so the remembered day remains visible only for a
    // member whose own birthday is empty or unreadable.
    if (m_kept.birthday.isValid())
        e.hy_sr->setDate(m_kept.birthday);
    // showDate() returns an empty text both for a date it showed and for an empty stored value,
    // hence the second test. A valid birthday gives false; an empty one gives true through the
    // second test, and a text that is no date gives true through the first.
    m_keepBirthday = !showDate(e.hy_sr, m.birthday).isEmpty() || m.birthday.isEmpty();
    // Read back from the picker, so save() compares with what was really displayed.
    m_shownBirthday = e.hy_sr->date();
    // Stays empty for a readable or a missing join date; only a text that is no date is kept here,
    // and save() checks for it.
    m_badJoined = showDate(e.hy_jrrq, m.joined);
    e.hy_tele->setText(m.tele);
    e.hy_mobile->setText(m.mobile);
    e.hy_note->setText(m.note);
    // The order has to match both the captions given to the editor in the constructor and
    // customEdits(). Swapping two entries would show, for example, the address under the e-mail
    // caption.
    const QStringList custom = {m.email, m.zjlx, m.zjhm, m.dwzy, m.address, m.qtxx};
    for (int i = 0; i < 6; ++i)
        e.customEdits().at(i)->setText(custom.at(i));
    e.tjsr->setText(v.introducerName);
    e.hy_mm->clear();
    e.hy_mm1->clear();
    // Once the member has a sale, points and stored value are both greyed out.
    e.hy_jf->setEnabled(!v.hasSale);
    e.hy_zhje->setEnabled(!v.hasSale);
    // Money moves only through the journals: the stored value is shown, never edited here.
    e.hy_zhje->setReadOnly(true);
    e.hy_bh->setEnabled(false);
    e.hy_jrrq->setEnabled(false);
    e.tjsr->setEnabled(false);
    e.setFilling(false);
    e.hy_name->setFocus();
    // Comes last, so that the values just filled in count as the saved state and not as edits by
    // the user.
    markSaved();
}

bool TF_Hygl_Modi::save()
{
    MemberData m = editor->data();
    // A birthday that was empty or no date stays so unless the picker was changed.
    if (m_keepBirthday && editor->hy_sr->date() == m_shownBirthday)
        m.birthday.clear();
    // The picker never took over an unreadable join date, so the day it shows is not the member's
    // and must not be passed on.
    if (!m_badJoined.isEmpty())
        m.joined.clear();
    return finish(MemberService::update(m_memberSn, m, programPostingContext()).error);
}

// ------------------------------------------------------------ card replacement

TF_Hygl_Hk::TF_Hygl_Hk(QWidget *parent) : MemberDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Hk"));
    setWindowTitle(QStringLiteral("会员换卡"));
    auto *body = new QWidget(this);
    // The panel receives the addresses of the label pointers. Nothing else here sets them, so
    // FormActivate() depends on this call having listed each label it fills.
    auto *card = MemberUi::cardPanel(body, QStringLiteral("会员卡信息"),
                                     {{&hy_bh, "hy_bh", "会员卡号："}, {&hy_name, "hy_name", "会员姓名："},
                                      {&hy_zhje, "hy_zhje", "卡内余额："}, {&hh_name, "hh_name", "优惠类型："},
                                      {&hl_name, "hl_name", "会员等级："}, {&hy_jf, "hy_jf", "会员积分："}});
    tbh = edit(body, QStringLiteral("tbh"), 32, false);
    toldmm = passwordEdit(body, QStringLiteral("toldmm"));
    tmm = passwordEdit(body, QStringLiteral("tmm"));
    tmm1 = passwordEdit(body, QStringLiteral("tmm1"));
    auto *entry = new QGridLayout;
    addFields(entry, {{"新的卡号：", tbh}, {"旧卡密码：", toldmm}, {"新卡密码：", tmm}, {"确认密码：", tmm1}});
    auto *bl = new QVBoxLayout(body);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(card);
    bl->addLayout(entry);
    dialogLayout(this, body, QStringLiteral("确定(F5)"));
    connect(findChild<QPushButton *>(QStringLiteral("btnSave")), &QPushButton::clicked, this, &TF_Hygl_Hk::save);
    watchEdits(this);
}

bool TF_Hygl_Hk::open(QWidget *parent, const QString &memberSn)
{
    Windows::Opening<TF_Hygl_Hk> w(parent);
    // Must precede run(), because FormActivate() reads the member by this key.
    w->setMember(memberSn);
    return w.run();
}

void TF_Hygl_Hk::FormActivate()
{
    const MemberView v = MemberService::read(m_memberSn);
    hy_bh->setText(v.data.card);
    hy_name->setText(v.data.name);
    hy_zhje->setText(DisplayFormat::money(v.data.stored.toDouble()));
    hh_name->setText(v.cardTypeName);
    hl_name->setText(v.levelName);
    hy_jf->setText(v.data.points.toString());
    // Nothing typed for one card may carry over to the next, so all four entries start empty.
    for (QLineEdit *e : {tbh, toldmm, tmm, tmm1})
        e->clear();
    tbh->setFocus();
    markSaved();
}

bool TF_Hygl_Hk::save()
{
    // The entries go out unchecked, and the service decides. The four texts share one type, so the
    // compiler would not notice a swapped order: new card number, old password, new password,
    // confirmation.
    return finish(MemberService::replaceCard(m_memberSn, tbh->text(), toldmm->text(), tmm->text(), tmm1->text(),
                                             programPostingContext()).error,
                  QStringLiteral("换卡成功！"));
}

// ------------------------------------------------------------ password

TF_Hygl_Pwd::TF_Hygl_Pwd(QWidget *parent) : MemberDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Pwd"));
    setWindowTitle(QStringLiteral("修改会员密码"));
    auto *body = new QWidget(this);
    auto *card = MemberUi::cardPanel(body, QStringLiteral("转出卡信息"),
                                     {{&hy_bh, "hy_bh", "会员卡号："}, {&hy_name, "hy_name", "会员姓名："},
                                      {&hh_name, "hh_name", "优惠类型："}, {&hl_name, "hl_name", "会员等级："}});
    // The old password is not asked for here, unlike in the card replacement.
    hy_mm = passwordEdit(body, QStringLiteral("hy_mm"));
    hy_mm1 = passwordEdit(body, QStringLiteral("hy_mm1"));
    auto *entry = new QGridLayout;
    addRow(entry, 0, QStringLiteral("新  密  码："), hy_mm);
    addRow(entry, 1, QStringLiteral("确认密码："), hy_mm1);
    auto *bl = new QVBoxLayout(body);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(card);
    bl->addLayout(entry);
    dialogLayout(this, body, QStringLiteral("确定(F5)"));
    connect(findChild<QPushButton *>(QStringLiteral("btnSave")), &QPushButton::clicked, this, &TF_Hygl_Pwd::save);
    watchEdits(this);
}

bool TF_Hygl_Pwd::open(QWidget *parent, const QString &memberSn)
{
    Windows::Opening<TF_Hygl_Pwd> w(parent);
    w->setMember(memberSn);
    return w.run();
}

// Shows whose password is being changed and empties both entries; the current password is not
// displayed.
void TF_Hygl_Pwd::FormActivate()
{
    const MemberView v = MemberService::read(m_memberSn);
    hy_bh->setText(v.data.card);
    hy_name->setText(v.data.name);
    hh_name->setText(v.cardTypeName);
    hl_name->setText(v.levelName);
    hy_mm->clear();
    hy_mm1->clear();
    hy_mm->setFocus();
    markSaved();
}

bool TF_Hygl_Pwd::save()
{
    // Both entries are passed on, so comparing them is left to the service. If it reports an
    // error, the window stays open with the typed texts still in place.
    return finish(MemberService::setPassword(m_memberSn, hy_mm->text(), hy_mm1->text(), programPostingContext()).error,
                  QStringLiteral("密码修改成功"));
}
