/*
 * Tops up a member's stored value and lays out the slip for it. The member code is set before the
 * window runs; FormActivate then reads the card and its factor, and each change of the paid amount
 * works out the credited one. Saving runs in a fixed order: check the amounts, take the payment,
 * post, and only then print. The slip reads the card again, so it must be built after posting to
 * show the new balance.
 */
#include "members/ui/hyxf.h"

#include "ui/fieldgrid.h"
#include "ui/moneybox.h"
#include "ui/named.h"
#include "documents/ui/programcontext.h"
#include "masterdata/ui/partnerui.h"
#include "members/membercard.h"
#include "members/ui/hygl_sf.h"
#include "members/ui/memberui.h"
#include "platform/displayformat.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/clock.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>


using namespace PartnerUi;

TF_Hyxf::TF_Hyxf(QWidget *parent) : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Hyxf"));
    setWindowTitle(QStringLiteral("储值续费"));
    auto *card = MemberUi::cardPanel(this, QStringLiteral("会员卡信息"),
                                     {{&hy_bh, "hy_bh", "会员卡号："}, {&hy_name, "hy_name", "会员姓名："},
                                      {&hy_ye, "hy_ye", "卡内余额："}, {&hh_name, "hh_name", "优惠方式："}});

    tje = amountEdit(this, QStringLiteral("tje"));
    // Negative amounts can be typed; whether a paid and credited pair is acceptable is left to
    // checkTopUp.
    tje->setRange(-99999.99, 99999.99);
    tsjje = amountEdit(this, QStringLiteral("tsjje"));
    tnote = edit(this, QStringLiteral("tnote"), 64, false);
    chkXp = named(new QCheckBox(QStringLiteral("保存后打印小票"), this), "chkXp");
    auto *form = new QGridLayout;
    form->addWidget(card, 0, 0, 1, 2);
    addFields(form, {{"续费金额：", tje}, {"实际续费：", tsjje}, {"备注信息：", tnote}}, 1, 1);
    // The card panel takes row 0 and the three fields rows 1 to 3, so another field means moving
    // this box down.
    form->addWidget(chkXp, 4, 1);
    auto *btnSave = button(this, QStringLiteral("btnSave"), QStringLiteral("保存(F5)"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    connect(btnSave, &QPushButton::clicked, this, &TF_Hyxf::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({btnSave, btnExit}));
    // The link runs one way: paying 100 with a factor of 1.2 sets 120 as credited. The credited
    // amount can then be altered by hand, but the next change of the paid amount overwrites it.
    connect(tje, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        tsjje->setValue((Money::fromDouble(v) * m_factor).toDouble());
    });
}

bool TF_Hyxf::open(QWidget *parent, const QString &memberSn)
{
    Windows::Opening<TF_Hyxf> w(parent);
    w->setMember(memberSn);
    return w.run();
}

void TF_Hyxf::FormActivate()
{
    const Members::MemberCard c = Members::readCard(m_memberSn);
    hy_bh->setText(c.card);
    hy_name->setText(c.name);
    hh_name->setText(c.cardTypeName);
    hy_ye->setText(DisplayFormat::money(c.stored.toDouble()));
    // Loaded before the amounts are touched, because setting tje can run the handler that
    // multiplies by this factor.
    m_factor = Members::StoredValue::factorOf(m_memberSn);
    tje->setValue(0);
    // Cleared on its own because tje emits nothing when it was already 0, which would leave an old
    // credited amount standing.
    tsjje->setValue(0);
    tnote->clear();
    chkXp->setChecked(false);
    tje->setFocus();
    // With the 0 selected, the first digit typed replaces it.
    tje->selectAll();
}

bool TF_Hyxf::save()
{
    // Both amounts are read once, so the check, the payment, the posting and the slip all work
    // with the same figures.
    const Money paid = amountOf(tje);
    const Money credited = amountOf(tsjje);
    const QString refusal = Members::StoredValue::checkTopUp(paid, credited);
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return false;
    }
    // Without a payment nothing is posted and the window stays open with its entries.
    const auto payment = TF_Hygl_Sf::take(this, paid);
    if (!payment)
        return false;
    const auto res = Members::StoredValue::topUp({m_memberSn, paid, credited, tnote->text(), *payment},
                                                 programPostingContext(), MemberUi::programTopUpPoints());
    // The posting can still be refused after the payment step; the reason is shown and the entries
    // stay for another try.
    if (!res.ok) {
        Msg::info(this, res.error);
        return false;
    }
    // The top-up stands whatever the printer does; a problem is only said.
    if (chkXp->isChecked())
        printService().printDirect(topUpSlip(m_memberSn, paid, credited, tnote->text().trimmed()), 1, this);
    accept();
    return true;
}

Report TF_Hyxf::topUpSlip(const QString &memberSn, Money paid, Money credited, const QString &note)
{
    const Members::MemberCard c = Members::readCard(memberSn);
    const auto &company = currentSettings().company;
    QString rows;
    // Texts are escaped on the way in, so a shop name or remark with an ampersand or angle bracket
    // prints as written and does not break the HTML.
    auto centre = [&rows](const QString &text) {
        rows += QStringLiteral("<p align=\"center\">%1</p>\n").arg(Report::escape(text));
    };
    auto pair = [&rows](const QString &left, const QString &right) {
        // Both texts go into one arg call, so a percent sign followed by a digit in a name or
        // remark is not taken for a placeholder.
        rows += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>\n")
                    .arg(Report::escape(left), Report::escape(right));
    };
    QString t = QStringLiteral("<meta name=\"paper\" content=\"80xroll\">\n<meta name=\"margins\" content=\"4,3,4,3\">\n"
                               "<html><body style=\"font-size: 12px;\">\n");
    // A blank shop name falls back to the title of the slip, so the heading is never empty.
    t += QStringLiteral("<p align=\"center\"><b style=\"font-size: 130%;\">%1</b></p>\n")
             .arg(Report::escape(company.name.trimmed().isEmpty() ? QStringLiteral("储值续费") : company.name.trimmed()));
    centre(QStringLiteral("储值续费"));
    if (!company.tel.trimmed().isEmpty())
        centre(QStringLiteral("电话：") + company.tel.trimmed());
    // The rows made by pair are valid only inside this table, so every pair call belongs between
    // here and the closing tag.
    rows += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n");
    pair(QStringLiteral("会员卡号："), c.card);
    pair(QStringLiteral("会员姓名："), c.name);
    pair(QStringLiteral("续费金额："), DisplayFormat::money(paid.toDouble()));
    pair(QStringLiteral("实际续费："), DisplayFormat::money(credited.toDouble()));
    pair(QStringLiteral("卡内余额："), DisplayFormat::money(c.stored.toDouble()));
    if (!note.isEmpty())
        pair(QStringLiteral("备注："), note);
    pair(QStringLiteral("日期："), Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    pair(QStringLiteral("操作员："), session().operatorName);
    rows += QStringLiteral("</table>\n");
    t += rows + QStringLiteral("<p>&nbsp;</p>\n</body></html>\n");
    Report report;
    report.setTemplate(t, QStringLiteral("储值续费小票"));
    return report;
}
