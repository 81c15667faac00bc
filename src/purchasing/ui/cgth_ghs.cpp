/*
 * Shows one party's contact data and account figures in read-only labels: a supplier, a customer
 * or a member. The static open() stores kind and number in the window before running it, and
 * FormActivate reads both to pick captions and data source. Contact text goes through showCard()
 * for the three kinds, while the figures are filled by FormActivate for partners and by
 * showMember() for members. A DbError is swallowed in both paths, so the window still opens.
 */
#include "purchasing/ui/cgth_ghs.h"

#include "platform/figures.h"
#include "core/lookup.h"
#include "documents/choices.h"
#include "ui/windowentry.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Cgth_Ghs::TF_Cgth_Ghs(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Cgth_Ghs"));
    setWindowTitle(QStringLiteral("往来单位信息"));
    auto *box = new QGroupBox(QStringLiteral("基本信息"), this);
    auto *form = new QFormLayout(box);
    // Room for a partner's name or address beside the captions; the labels
    // alone would size the dialog to its captions and cut every value.
    const int valueWidth = box->fontMetrics().horizontalAdvance(QString(20, QChar(0x56FD)));
    // Sets the member pointer through the reference and adds the row. Because addRow gets text,
    // the form layout makes the caption label itself; FormActivate later finds it through
    // labelForField().
    auto label = [&](QLabel *&l, const char *name, const QString &caption) {
        l = new QLabel(box);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(valueWidth);
        form->addRow(caption, l);
    };
    label(lname, "lname", QStringLiteral("单位名称："));
    label(lxr, "lxr", QStringLiteral("联  系  人："));
    label(tele, "tele", QStringLiteral("联系电话："));
    label(address, "address", QStringLiteral("联系地址："));
    label(note, "note", QStringLiteral("备        注："));
    label(yfje, "yfje", QStringLiteral("应  付  款："));
    label(sfje, "sfje", QStringLiteral("实  付  款："));
    label(wfje, "wfje", QStringLiteral("欠款："));
    auto *btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *v = new QVBoxLayout(this);
    v->addWidget(box);
    v->addWidget(btnCancel, 0, Qt::AlignRight);
}

void TF_Cgth_Ghs::open(QWidget *parent, const QString &kind, const QString &partySn)
{
    Windows::Opening<TF_Cgth_Ghs> w(parent);
    w->openFor(kind, partySn);
    w.run();
}

void TF_Cgth_Ghs::FormActivate()
{
    const bool member = m_kind == QLatin1String("hy");
    // A member is shown under a member's captions; the others under the partner's.
    static const QStringList memberCaptions{QStringLiteral("会员名称："), QStringLiteral("会员卡号："),
                                            QStringLiteral("联系电话："), QStringLiteral("联系地址："),
                                            QStringLiteral("手机号码："), QStringLiteral("累计消费："),
                                            QStringLiteral("卡内金额："), QStringLiteral("会员折扣：")};
    // The order must match memberCaptions entry by entry: index 5 is yfje, which a member sees as
    // "累计消费：".
    const QList<QLabel *> fields{lname, lxr, tele, address, note, yfje, sfje, wfje};
    auto *form = qobject_cast<QFormLayout *>(lname->parentWidget()->layout());
    for (int i = 0; i < fields.size(); ++i)
        if (auto *caption = qobject_cast<QLabel *>(form->labelForField(fields.at(i)))) {
            // The constructor's caption is saved once, before the first overwrite. Saving it again
            // on a later activation could store a member's caption as the partner's.
            if (!caption->property("partnerCaption").isValid())
                caption->setProperty("partnerCaption", caption->text());
            caption->setText(member ? memberCaptions.at(i) : caption->property("partnerCaption").toString());
        }
    if (member) {
        showMember();
        return;
    }
    // Any kind other than "hy", "ghs" and "kh" returns before a value label is written.
    const bool supplier = m_kind == QLatin1String("ghs");
    if (!supplier && m_kind != QLatin1String("kh"))
        return;
    using Documents::PartyKind;
    // Five empty strings, one for each label showCard() fills. They stay in place if partyCard()
    // throws; if only the balance read throws, the card already read is still shown.
    QStringList card(5);
    PartyBalance balance;
    try {
        card = Documents::Choices::partyCard(supplier ? PartyKind::Supplier : PartyKind::Customer, m_partySn);
        balance = supplier ? supplierBalance(m_partySn) : customerBalance(m_partySn);
    } catch (const DbError &) {
        // An unreadable partner shows empty labels, as a missing one does.
    }
    showCard(card);
    yfje->setText(DisplayFormat::moneyText(balance.due.toDouble()));
    sfje->setText(DisplayFormat::moneyText(balance.paid.toDouble()));
    wfje->setText(DisplayFormat::moneyText(balance.opening.toDouble()));
}

void TF_Cgth_Ghs::showMember()
{
    // A customer return's party is a member: its own data and account.
    QStringList card(5);
    PartyBalance balance;
    try {
        card = Documents::Choices::partyCard(Documents::PartyKind::Member, m_partySn);
        balance = memberAccount(m_partySn);
    } catch (const DbError &) {
        // An unreadable member shows empty labels, as a missing one does.
    }
    showCard(card);
    yfje->setText(DisplayFormat::moneyText(balance.due.toDouble()));
    sfje->setText(DisplayFormat::moneyText(balance.paid.toDouble()));
    // Set as it stands, without moneyText(): for a member this label is captioned "会员折扣：", a
    // discount and not an amount.
    wfje->setText(balance.opening);
}

void TF_Cgth_Ghs::showCard(const QStringList &card)
{
    const QList<QLabel *> labels{lname, lxr, tele, address, note};
    // value(i) gives an empty string past the end of the list, so a card with fewer than five
    // entries blanks the remaining labels.
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(card.value(i));
}
