#pragma once
#include "ui/qilanform.h"

class QLabel;
class QLineEdit;

// "供货商供货情况高级查询": a goods keyword for the supply and goods-sales
// pages, shown with the period and supplier it will narrow.
class TF_WlzwGhs_GhsGh : public QilanForm {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_GhsGh(QWidget *parent = nullptr);
    void setContext(const QString &period, const QString &supplier);
    void FormActivate() override;
    // The trimmed keyword once confirmed.
    QString keyword() const;

    QLabel *LCxsj, *LGhsName;
    QLineEdit *tkey;

protected:
    // The texts that differ between the supplier's and the customer's dialog;
    // empty ones are left out.
    struct Captions {
        QString title, party, heading, keyLabel;
    };
    TF_WlzwGhs_GhsGh(const Captions &captions, QWidget *parent);
};
