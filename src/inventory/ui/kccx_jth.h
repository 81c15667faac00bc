#pragma once
#include "platform/ui/qilanform.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QilanGrid;
class QueryModel;

// "进/退货参考": the purchase and return reference lists on two pages.
// Opened with gOpenerTag "jh" on the purchase page, otherwise on the return page.
class TF_Kccx_Jth : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Jth(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    // The flag ("j" or "t") of the page shown.
    QString flag() const;
    void addClick();
    void modiClick();
    void deleClick();
    void prinClick();
    void exportClick();

private:
    QilanGrid *grid() const;
    void reload();

    QueryModel *m_purchase; // the "j" list
    QueryModel *m_return;   // the "t" list
    QTabWidget *pages;
    QilanGrid *cxGrid1View;
    QilanGrid *cxGrid2View;
};

// Quantity of one goods (gSelGoodsSn) on a reference list; gOpenerTag
// "jadd"/"jmodi"/"tadd"/"tmodi" says which list and whether it is new.
class TF_Kccx_Sele : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Sele(QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

private:
    QString m_tag;
    QLabel *lblSl;
    QLineEdit *gsn, *gname, *ggname, *dwname, *colorname, *gbz, *gsccs, *gkc;
    QLineEdit *tsl;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
