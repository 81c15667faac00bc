#pragma once
#include "ui/qilanform.h"

class QLabel;
class QilanGrid;
class QueryModel;

// "往来单位管理": the receipt supplier's data, balance and quotes.
class TF_Cgjh_Ghs : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Ghs(QWidget *parent = nullptr);
    // Shows the supplier's data, balance and quotes.
    static void open(QWidget *parent, const QString &supplierSn);
    void FormActivate() override;
    void FormClose() override;

    QilanGrid *quoteGrid;
    QLabel *lname, *llxr, *ltele, *laddress, *lnote, *lyfk, *lsfk, *lqk;

private:
    QString m_supplierSn;
    QueryModel *m_quotes;
    void openQuotes();
    void openQuote();
};
