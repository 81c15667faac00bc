#pragma once
#include "ui/qilanform.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class SpxstjPicker;

// "过滤": narrows the goods sales list to a warehouse, a document kind, an
// employee and a customer. It opens showing the filter in force and hands
// back the new one only when confirmed.
class TF_Spxstj_Cx : public QilanForm {
    Q_OBJECT
public:
    struct Filter {
        QString warehouse;    // empty: every warehouse
        QString kind;         // "销售单", "退货单"; empty: both
        QString employee;     // handler name; empty: everyone
        QString customer;     // customer code; empty: every customer
        QString customerName;
    };

    explicit TF_Spxstj_Cx(QWidget *parent = nullptr);

    // The filter in force, shown by the next opening.
    void setFilter(const Filter &f) { m_shown = f; }
    // What the dialog shows now; read after a confirmation.
    Filter filter() const;

    void FormActivate() override;

    QComboBox *comCk, *comDj, *comUser;
    QLineEdit *tKh;
    QPushButton *btnSearch, *btnOk, *btnExit;
    SpxstjPicker *RzPanel_Kh;

protected:
    void confirm() override;

private:
    Filter m_shown;
    QString m_customer;
};
