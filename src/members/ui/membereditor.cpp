/*
 * Builds the input fields of one member in two containers of a dialog and gathers what was typed
 * into one MemberData. The widgets are public, so the dialog places the containers and loads
 * stored values itself. Points and level are tied together: while chkSj is ticked, a change of
 * hy_jf looks up the level holding that many points and selects it in comHyfl. That needs
 * fillLists() to have run first. A caller that loads values silences the tie with setFilling(true)
 * and switches it back on afterwards.
 */
#include "members/ui/membereditor.h"
#include "members/memberquery.h"
#include "members/ui/memberui.h"

#include "masterdata/ui/partnerui.h"
#include "platform/displayformat.h"
#include "ui/datemenuui.h"
#include "ui/fieldgrid.h"
#include "ui/combofill.h"
#include "ui/messages.h"
#include "ui/moneybox.h"
#include "ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>

using namespace PartnerUi;

using MemberUi::digitsEdit;
using MemberUi::passwordEdit;

// Leaves the two combo boxes for card type and level empty; fillLists() reads them, so that a
// failed read can be reported. The editor is a child of the dialog and is destroyed with it.
MemberEditor::MemberEditor(QWidget *dialog, const QStringList &customCaptions) : QObject(dialog), m_dialog(dialog)
{
    memberGroup = new QGroupBox(QStringLiteral("会员信息"), dialog);
    QWidget *g = memberGroup;
    hy_bh = edit(g, QStringLiteral("hy_bh"), 32, false);
    hy_name = edit(g, QStringLiteral("hy_name"), 16, false);
    hy_jf = named(new QSpinBox(g), "hy_jf");
    hy_jf->setRange(-9999999, 99999999);
    hy_zhje = amountEdit(g, QStringLiteral("hy_zhje"));
    hy_zhje->setRange(-9999999.99, 9999999.99);
    hy_mm = passwordEdit(g, QStringLiteral("hy_mm"));
    hy_mm1 = passwordEdit(g, QStringLiteral("hy_mm1"));
    chkStatus = named(new QCheckBox(QStringLiteral("启用该会员卡"), g), "chkStatus");
    comHyyh = named(new QComboBox(g), "comHyyh");
    comHyfl = named(new QComboBox(g), "comHyfl");
    chkSj = named(new QCheckBox(QStringLiteral("该会员卡按积分自动升级"), g), "chkSj");
    chkQx = named(new QCheckBox(QStringLiteral("该会员有失效日期"), g), "chkQx");
    hy_dqrq = dayPicker(g, "hy_dqrq");
    auto *gl = new QGridLayout(memberGroup);
    addFields(gl, {{"会员卡号：", hy_bh}, {"会员姓名：", hy_name}, {"会员积分：", hy_jf}, {"储值金额：", hy_zhje},
                   {"会员密码：", hy_mm}, {"确认密码：", hy_mm1}, {"优惠方式：", comHyyh}, {"会员等级：", comHyfl},
                   {"会员状态：", chkStatus}}, 2);
    // Nine fields at two to a row end on the left of row 4, which leaves column 3 of that row free
    // for this box.
    gl->addWidget(chkSj, 4, 3);
    gl->addWidget(chkQx, 5, 1);
    addRow(gl, 5, QStringLiteral("失效日期："), hy_dqrq, 2);
    gl->setColumnStretch(1, 1);
    gl->setColumnStretch(3, 1);

    detailPage = named(new QWidget(dialog), "cxTabDetail");
    QWidget *d = detailPage;
    comSex = named(new QComboBox(d), "comSex");
    comSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    hy_sr = dayPicker(d, "hy_sr");
    hy_tele = digitsEdit(d, QStringLiteral("hy_tele"), 32);
    hy_mobile = digitsEdit(d, QStringLiteral("hy_mobile"), 16);
    hy_jrrq = dayPicker(d, "hy_jrrq");
    hy_note = edit(d, QStringLiteral("hy_note"), 64, false);
    const char *names[6] = {"hy_email", "hy_zjlx", "hy_zjhm", "hy_dwzy", "hy_address", "hy_qtxx"};
    // Addresses of the member pointers, because the loop below assigns the members through them.
    // The order must match names, the captions given to setCaptions() and the list from
    // customEdits(), or a caption ends up beside the wrong box.
    QLineEdit **edits[6] = {&hy_email, &hy_zjlx, &hy_zjhm, &hy_dwzy, &hy_address, &hy_qtxx};
    for (int i = 0; i < 6; ++i) {
        *edits[i] = edit(d, QString::fromLatin1(names[i]), 64, false);
        lzdy[i] = named(new QLabel(d), QStringLiteral("lzdy%1").arg(i + 1).toLatin1().constData());
    }
    tjsr = edit(d, QStringLiteral("tjsr"), 32, false);
    // Shown but not typed into; data() does not carry the introducer, so a dialog that needs it
    // has to take it from elsewhere.
    tjsr->setReadOnly(true);
    btnJsr = named(new QToolButton(d), "btnJsr");
    btnJsr->setText(QStringLiteral("…"));
    auto *dl = new QGridLayout(detailPage);
    addFields(dl, {{"会员性别：", comSex}, {"会员生日：", hy_sr}, {"固定电话：", hy_tele}, {"移动电话：", hy_mobile},
                   {"加入日期：", hy_jrrq}}, 2);
    auto *jsr = new QHBoxLayout;
    jsr->addWidget(tjsr, 1);
    jsr->addWidget(btnJsr);
    dl->addWidget(new QLabel(QStringLiteral("介绍人："), d), 2, 2);
    dl->addLayout(jsr, 2, 3);
    for (int i = 0; i < 6; ++i) {
        // Two pairs to a row from row 3 on: i = 3 gives row 4, with the label in column 2 and its
        // box in column 3. The six pairs end in row 5, just above the note.
        dl->addWidget(lzdy[i], 3 + i / 2, (i % 2) * 2);
        dl->addWidget(*edits[i], 3 + i / 2, (i % 2) * 2 + 1);
    }
    dl->addWidget(new QLabel(QStringLiteral("备注信息："), d), 6, 0);
    dl->addWidget(hy_note, 6, 1, 1, 3);
    dl->setColumnStretch(1, 1);
    dl->setColumnStretch(3, 1);
    dl->setRowStretch(7, 1);
    setCaptions(customCaptions);

    connect(chkQx, &QCheckBox::toggled, hy_dqrq, &QWidget::setEnabled);
    // valueChanged also fires when code calls setValue(), not just on typing; this is why loading
    // a member needs setFilling(true).
    connect(hy_jf, &QSpinBox::valueChanged, this, &MemberEditor::pointsChanged);
    // Ticking brings the level into line with the points at once; unticking leaves the level as it
    // is.
    connect(chkSj, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            pointsChanged();
    });
}

bool MemberEditor::fillLists()
{
    QString error;
    // The && stops at the first failure: if the card types can't be read, the levels are not
    // tried, and error still holds the reason to show.
    const bool ok = fillCombo(comHyyh, Members::MemberLists::cardTypes(), &error)
                    && fillCombo(comHyfl, Members::MemberLists::levels(), &error);
    if (!ok)
        Msg::info(m_dialog, error);
    comHyyh->setCurrentIndex(0);
    comHyfl->setCurrentIndex(0);
    return ok;
}

void MemberEditor::setCaptions(const QStringList &captions)
{
    // value(i) gives an empty string past the end, so a list shorter than six leaves just the
    // colon on the remaining labels.
    for (int i = 0; i < 6; ++i)
        lzdy[i]->setText(captions.value(i) + QStringLiteral("："));
}

QList<QLineEdit *> MemberEditor::customEdits() const
{
    return {hy_email, hy_zjlx, hy_zjhm, hy_dwzy, hy_address, hy_qtxx};
}

// Typing points moves the level with them; a points value no level holds
// is the settings' fault, said once, and the chosen level stays.
void MemberEditor::pointsChanged()
{
    if (m_filling || !chkSj->isChecked())
        return;
    const QString level = Members::MemberService::levelHolding(Money::fromInt(hy_jf->value()));
    if (level.isEmpty()) {
        Msg::info(m_dialog, QStringLiteral("会员卡级别设置有误，会员卡升级没有成功！"));
        hy_jf->setFocus();
        return;
    }
    if (level != comboKey(comHyfl)) {
        // Whatever reacts to the new level by changing the points comes back into pointsChanged(),
        // which returns at once while the flag is set.
        m_filling = true;
        comHyfl->setCurrentIndex(comHyfl->findData(level));
        m_filling = false;
    }
}

// Nothing is checked here: both passwords are handed over as typed, and comparing them is left to
// the receiver.
Members::MemberData MemberEditor::data() const
{
    Members::MemberData m;
    m.card = hy_bh->text();
    m.name = hy_name->text();
    m.password = hy_mm->text();
    m.password2 = hy_mm1->text();
    m.stored = amountOf(hy_zhje);
    m.points = Money::fromInt(hy_jf->value());
    m.enabled = chkStatus->isChecked();
    m.followsPoints = chkSj->isChecked();
    m.hasExpiry = chkQx->isChecked();
    // Filled in even when the member has no expiry, since the date box always holds a date.
    // Readers must look at hasExpiry first.
    m.expiry = hy_dqrq->date().toString(DisplayFormat::DayFormat);
    m.levelSn = comboKey(comHyfl);
    m.cardTypeSn = comboKey(comHyyh);
    m.sex = comSex->currentText();
    m.birthday = hy_sr->date().toString(DisplayFormat::DayFormat);
    m.joined = hy_jrrq->date().toString(DisplayFormat::DayFormat);
    m.tele = hy_tele->text();
    m.mobile = hy_mobile->text();
    m.note = hy_note->text();
    m.email = hy_email->text();
    m.zjlx = hy_zjlx->text();
    m.zjhm = hy_zjhm->text();
    m.dwzy = hy_dwzy->text();
    m.address = hy_address->text();
    m.qtxx = hy_qtxx->text();
    return m;
}
