#pragma once
#include "ui/qilanform.h"

class QLabel;
class QilanGrid;
class QueryModel;

// "往来单位管理" of a sale: the member's data, its account and the quotes
// given to it. A quote taken from a sale shows the sale line dialog at the
// quoted price, to look at: nothing is written.
class TF_Spxs_Kh : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxs_Kh(QWidget *parent = nullptr);

    // Shows the member; fromSale: a double click on a quote opens the line dialog.
    static void open(QWidget *parent, const QString &memberSn, bool fromSale);

    void FormActivate() override;
    void FormClose() override;
    // The double click on the current quote.
    void takeQuote();

    QLabel *lname, *lxr, *tele, *address, *note, *yfje, *sfje, *wfje;
    QilanGrid *cxGridView;

private:
    void loadQuotes();

    QString m_memberSn;
    bool m_fromSale = false;
    QueryModel *m_quotes;
};
