#pragma once
#include "platform/ui/qilanform.h"

class QLineEdit;
class QilanGrid;
class QueryModel;

// "商品售价列表": the named prices of one goods; a picker for the opener's price box.
class TF_Spxxgl_Price : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Price(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    // Set by the opener before showing: its tag, the goods, and the box that
    // receives the chosen price.
    QString formFlag;
    QString goodsCode;
    QLineEdit *targetBox = nullptr;

    QilanGrid *cxGridView;
    void pick();
    void modify();

private:
    QueryModel *m_prices;
};

// "修改售价": renames and re-prices one named price.
class TF_Spxxgl_Price_Modi : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Price_Modi(QWidget *parent = nullptr);
    void setRow(qint64 id, const QString &name, const QString &price);

    QLineEdit *tname, *tprice;

protected:
    void confirm() override;

private:
    qint64 m_id = 0;
};
