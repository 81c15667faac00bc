#pragma once
#include "masterdata/priceadjust.h"
#include "ui/priceedit.h"
#include "ui/qilanform.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// "调价管理": the selling terms of the goods it is opened for.
class TF_Spxxgl_Tj : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Tj(QWidget *parent = nullptr);
    // The goods of this opening, set before showing it.
    void setGoods(const QString &code) { m_goods = code; }

    void FormActivate() override;
    bool saveValue();
    // The caller may disable the goods' code and name while it shows the window.
    void setGoodsFieldsEnabled(bool on);
    // What the boxes say.
    PriceAdjust::Terms terms() const;

    QLineEdit *tsn, *tname, *tjj, *tsj, *tzk, *ttj, *thyj;
    QCheckBox *chkJy, *chkTjqx;
    QGroupBox *gbTjsp;
    QDateEdit *tks, *tjs;
    QTimeEdit *tksTime, *tjsTime;
    QPushButton *btnDxdz, *btnOK;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void enablePeriod();
    void openItemDiscounts();
    QString m_goods;
    QString m_code;
};

// What "调价管理" is opened for: the goods, and whether its code and name
// stay locked while it shows.
struct PriceAdjustRequest {
    QString goodsCode;
    bool lockGoodsFields = false;
};
// Shows "调价管理"; true when the terms were saved.
bool adjustPrices(QWidget *parent, const PriceAdjustRequest &request);
