#pragma once
#include "ui/qilanform.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class QilanGrid;
class QueryModel;

// "商品库存明细表": every stock movement of one goods within a period, and
// beside it the goods' stock per warehouse.
class TF_Kccx_Mx : public QilanForm {
    Q_OBJECT
public:
    // The ledger of the goods `goodsSn`.
    explicit TF_Kccx_Mx(QWidget *parent = nullptr, const QString &goodsSn = QString());

    // Shows the ledger of one goods, captioned with its name.
    static void open(QWidget *parent, const QString &goodsSn, const QString &goodsName);

    void FormActivate() override;
    void FormClose() override;

    void btnSearch1Click();
    // Keeps only the lines whose number carries the prefix; "" keeps all.
    void setFilter(const QString &prefix);
    void exportLedger();
    // "查看单据": the document of the current line in preview.
    void btn_ChaKanClick();

    QDateEdit *tdate1, *tdate2;
    QPushButton *btnMenu, *btnSearch1, *btn_ChaKan, *btn_Dele, *btn_Export, *btn_Exit;
    QComboBox *comCk;
    QilanGrid *cxGrid1View, *cxGrid2View;

private:
    void buildKindFilter();
    void buildGrids();
    QString m_goodsSn;
    QueryModel *m_ledger;
    QueryModel *m_stock;
};
