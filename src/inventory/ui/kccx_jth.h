#pragma once
#include "ui/qilanform.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QilanGrid;
class QueryModel;

// "进/退货参考": the purchase and return reference lists on two pages.
// Opened through ReferenceLinks::openList() on the purchase page ("jh") or
// the return page ("th").
class TF_Kccx_Jth : public QilanForm {
    Q_OBJECT
public:
    // Opens on the page of the tag: "jh" purchase, otherwise return.
    explicit TF_Kccx_Jth(QWidget *parent = nullptr, const QString &pageTag = QString());

    static void open(QWidget *parent, const QString &pageTag);
    const QString &pageTag() const { return m_pageTag; }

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

    QString m_pageTag;
    QueryModel *m_purchase; // the "j" list
    QueryModel *m_return;   // the "t" list
    QTabWidget *pages;
    QilanGrid *cxGrid1View;
    QilanGrid *cxGrid2View;
};

// Quantity of one goods on a reference list; the tag "jadd"/"jmodi"/
// "tadd"/"tmodi" says which list and whether it is new there.
class TF_Kccx_Sele : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Sele(QWidget *parent = nullptr, const QString &tag = QString(), const QString &goodsSn = QString());

    // The quantity of the goods on the list the tag names.
    static void open(QWidget *parent, const QString &tag, const QString &goodsSn);
    const QString &tag() const { return m_tag; }
    const QString &goodsSn() const { return m_goodsSn; }

    void FormActivate() override;
    void btnOKClick();

private:
    QString m_tag;
    QString m_goodsSn;
    QLabel *lblSl;
    QLineEdit *gsn, *gname, *ggname, *dwname, *colorname, *gbz, *gsccs, *gkc;
    QLineEdit *tsl;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
