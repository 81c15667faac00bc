#pragma once
#include "core/money.h"
#include "ui/qilanform.h"
#include "sales/countersale.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

// "付款" in cash: the amount due, what the customer hands over and the
// change. Confirmed only when enough is handed over.
class TF_Qtxs_Fk : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Qtxs_Fk(QWidget *parent = nullptr);
    // The amount handed over, or nothing when the operator left the dialog.
    static std::optional<Money> ask(QWidget *parent, const Money &due);

    using QilanForm::open; // QDialog's own open() stays beside this one
    void open(const Money &due) { m_due = due; }
    void FormActivate() override;
    Money tendered() const;

    QLineEdit *tyfje, *tfkje, *tzlje;

    // "确定(F5)": closes confirmed unless the amounts are refused.
    void confirmPayment();

protected:
    void confirm() override { confirmPayment(); }

private:
    Money m_due;
};

// "付款" combined: parts on stored value, cash, bank card and voucher that
// add up exactly to the amount due, the stored-value part within the card.
class TF_Qtxs_Fk2 : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Qtxs_Fk2(QWidget *parent = nullptr);
    // The parts, or nothing when the operator left the dialog.
    static std::optional<Sales::CounterPayment> ask(QWidget *parent, const Money &due, const Money &stored);

    using QilanForm::open; // QDialog's own open() stays beside this one
    void open(const Money &due, const Money &stored)
    {
        m_due = due;
        m_stored = stored;
    }
    void FormActivate() override;
    Sales::CounterPayment payment() const;

    QLineEdit *tyfje, *tczk, *txj, *tyhk, *tdjq;
    QLabel *hy_zhje;
    QCheckBox *chkCzk, *chkXj, *chkYhk, *chkDjq;

    // "确定(F5)": closes confirmed unless the amounts are refused.
    void confirmPayment();

protected:
    void confirm() override { confirmPayment(); }

private:
    void tick(QCheckBox *box, QLineEdit *amount);

    Money m_due, m_stored;
};
