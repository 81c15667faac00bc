#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

#include <QLabel>
#include <QLineEdit>
#include <optional>

class QLabel;
class QLineEdit;

// "供货商供货情况高级查询": a goods keyword for the supply and goods-sales
// pages, shown with the period and supplier it will narrow.
class TF_WlzwGhs_GhsGh : public QilanForm {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_GhsGh(QWidget *parent = nullptr);
    // Opened on the period and the supplier text it narrows: the trimmed
    // keyword once confirmed, nothing when cancelled.
    static std::optional<QString> open(QWidget *parent, const QString &period, const QString &supplier)
    {
        return ask<TF_WlzwGhs_GhsGh>(parent, period, supplier);
    }
    void FormActivate() override;

    QLabel *LCxsj, *LGhsName;
    QLineEdit *tkey;

protected:
    // The texts that differ between the supplier's and the customer's dialog;
    // empty ones are left out.
    struct Captions {
        QString title, party, heading, keyLabel;
    };
    TF_WlzwGhs_GhsGh(const Captions &captions, QWidget *parent);

    // The entry of each kind: the dialog of class T opened on the period
    // and the party text.
    template <class T> static std::optional<QString> ask(QWidget *parent, const QString &period, const QString &party)
    {
        Windows::Opening<T> w(parent);
        w->LCxsj->setText(period);
        w->LGhsName->setText(party);
        if (!w.run())
            return std::nullopt;
        return w->tkey->text().trimmed();
    }
};
