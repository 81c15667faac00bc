#pragma once
#include "accounts/partypayment.h"
#include "accounts/voucherchoices.h"
#include "core/money.h"
#include "ui/messages.h"
#include "ui/qilanform.h"
#include "ui/reported.h"
#include "ui/windowentry.h"

#include <QDate>
#include <QRadioButton>
#include <functional>
#include <optional>
#include <type_traits>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QilanGrid;
class QueryModel;

// A group of choices with OK and Cancel under it, and the text above it when
// one is given; F5 and Esc act as the buttons do. The difference dialogs of
// both voucher kinds are built on it.
void choiceLayout(QilanForm *form, const QString &text, const QString &title, const QList<QWidget *> &widgets,
                  std::function<void()> onOk);

// "选择付款方式": a voucher spread over the party's open documents, or put on
// the one the operator stood on. The supplier payment and the customer
// receipt differ in their verb ("付款", "收款") and in the name of the
// second choice.
class SpreadOrOneDocument : public QilanForm {
    Q_OBJECT
public:
    QRadioButton *rZd;

protected:
    SpreadOrOneDocument(const QString &verb, const char *oneName, QWidget *parent);

    // The entry of each kind: the dialog of class T opened for the document
    // `number`; that number once confirmed on it, "" for a voucher spread
    // automatically, nothing when cancelled.
    template <class T> static std::optional<QString> ask(QWidget *parent, const QString &number)
    {
        Windows::Opening<T> w(parent);
        w->setDocument(number);
        if (!w.run())
            return std::nullopt;
        return w->rZd->isChecked() ? QString() : number;
    }

    QRadioButton *m_one;

private:
    // Captions the one-document choice and selects it.
    void setDocument(const QString &number);
    QString m_verb;
};

// "差额处理" of a voucher spread automatically that pays less than is owed:
// the rest written off, where that is allowed, or left owing.
class SpreadDifference : public QilanForm {
    Q_OBJECT
public:
    void FormActivate() override;
    QRadioButton *rQk;

protected:
    // The text above the choices, and the captions of the write-off and of
    // the rest owing, each followed by the amount (the write-off's then by
    // "进行核销").
    struct Captions {
        QString text, writeOff, owing;
    };
    SpreadDifference(const Captions &captions, const char *writeOffName, QWidget *parent);
    // `writeOff`: what the write-off takes off, where it is less than the
    // rest; unset, the rest.
    void setDifference(const Money &rest, bool writeOffAllowed, const std::optional<Money> &writeOff = std::nullopt);

    QRadioButton *m_writeOff;
    // "yh" or "qk" once confirmed.
    QString m_mode;

private:
    Captions m_captions;
};

// "差额处理" of a voucher for one document that pays less than it owes:
// from the party's advance, written off, or left owing with a reminder day.
class OneDocumentDifference : public QilanForm {
    Q_OBJECT
public:
    void FormActivate() override;
    QRadioButton *rYfk, *rYh, *rQk;
    QDateEdit *tdate;

protected:
    // The captions of the three choices, each followed by the amount.
    struct Captions {
        QString text, advance, writeOff, owing;
    };
    OneDocumentDifference(const Captions &captions, QWidget *parent);

    // The entry of each kind: the dialog of class T opened on the
    // difference; "yfk", "yh" or "qk" once confirmed, nothing when cancelled.
    template <class T> static std::optional<QString> ask(QWidget *parent, const Money &difference)
    {
        Windows::Opening<T> w(parent);
        w->setDifference(difference);
        if (!w.run())
            return std::nullopt;
        return w->m_mode;
    }

private:
    void setDifference(const Money &difference);
    Captions m_captions;
    QString m_mode;
};

// The screen a voucher of money between the shop and one party is entered
// on: the amount, method, account, handler, date and note, the party's open
// documents under it, and the print of what is on screen. The customer
// receipt and the supplier payment differ in their captions, tables and
// service; each is a subclass that names them.
class VoucherDialog : public QilanForm {
    Q_OBJECT
public:
    // What a voucher is opened for: the party, the document it is for
    // (empty: spread over the open ones) and the warehouse of the row it
    // starts from.
    struct Request {
        QString partySn;
        QString documentNo;
        QString warehouseName;
    };
    void FormActivate() override;
    void FormClose() override;
    // Checks, the difference choice, the question and the save; true when saved.
    virtual bool save() = 0;
    void print();

    QLabel *partyName, *qkje, *ldjh, *LYhzh;
    // A member's payment as the save will write it: the card type's bonus,
    // what goes onto the card, and what stays owed when the rest is left
    // owing; the sales it settles are marked in the list.
    QLabel *zsje, *crje, *syqk;
    QDoubleSpinBox *tfkje;
    QComboBox *comFkfs, *comYhzh, *comUser;
    QLineEdit *tnote;
    QDateEdit *tdate;
    QPushButton *btnOK, *btnCancel, *btnPrin;
    QilanGrid *cxGrid;

protected:
    // What tells one kind of voucher from the other on screen.
    struct Side {
        QString title;        // the window's caption
        QString verb;         // "收款" or "付款"
        QString party;        // table prefix of the party: "kh" or "ghs"
        QString partyCaption; // "客户名称："
        QString boxTitle;     // above the open documents
        VoucherChoices::Handlers handlers; // who may handle the voucher
        PartyPayment::Party kind;          // whose money, and the voucher's series
    };
    VoucherDialog(const Side &side, QWidget *parent);
    void setRequest(const Request &request);

    // The party the voucher is for now (the customer receipt also takes a
    // member's payment), and whether its money goes on the card at the card
    // type's factor.
    virtual PartyPayment::Party party() const { return m_side.kind; }
    virtual bool cardFactor() const { return false; }
    // The party's name and what it owes (on the one document, or in all).
    std::pair<QString, Money> owed();
    virtual void openOpenItems() = 0;

    // The request as the operator entered it.
    PartyPayment::Request request() const;
    // Asks the question every voucher asks before it is saved.
    bool confirmSave();

    // The save of any voucher: the request, the service's preview with its
    // refusal, the difference dialog of a voucher spread over the open
    // documents (AutoDifference) or of one document (OneDifference) when the
    // amount leaves something open, the question, then the posting. Where
    // both are one dialog (a member's), it offers what the save would write
    // off either way.
    template <class AutoDifference, class OneDifference> bool saveVoucher()
    {
        constexpr bool oneDialog = std::is_same_v<AutoDifference, OneDifference>;
        PartyPayment::Request r = request();
        PartyPayment::Preview v;
        if (!runReported(this, [&] { v = PartyPayment::preview(party(), r); }))
            return false;
        if (!v.refusal.isEmpty()) {
            Msg::info(this, v.refusal);
            return false;
        }
        if (!v.choices.isEmpty()) {
            const std::optional<QString> mode =
                m_documentNo.isEmpty() || oneDialog
                    ? AutoDifference::open(this, v.difference(), v.choices.contains(QStringLiteral("yh")), v.writeOff)
                    : OneDifference::open(this, v.difference());
            if (!mode)
                return false;
            r.settleMode = *mode;
        }
        if (!confirmSave())
            return false;
        const auto res = postVoucher(r);
        if (!res.ok) {
            Msg::info(this, res.error);
            return false;
        }
        return true;
    }
    PartyPayment::Outcome postVoucher(const PartyPayment::Request &r);
    // Reads the service's preview of the amount on screen and shows it.
    void showPreview();

    void keyPressEvent(QKeyEvent *event) override;

    QString m_partySn, m_documentNo, m_warehouseName;
    // The party's open documents under the entry.
    QueryModel *m_openItems;

private:
    // The constructor's parts, in this order: the entry's widgets, the
    // party's open documents, the layout of both with the buttons, and what
    // the buttons and boxes do.
    void buildEntry();
    void buildOpenItems();
    void layOut();
    void connectActions();
    void fillLists();
    Side m_side;
    bool m_filling = false;
    QFormLayout *m_right;
    // The sales the amount on screen settles.
    QStringList m_settled;
};
