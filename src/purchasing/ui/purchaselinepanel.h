#pragma once
#include "core/money.h"

#include <QWidget>

class QLabel;
class QLineEdit;

// What every purchase line dialog shows: the goods' data read-only, the
// stock figure, and the price box `tgpjjj` and quantity box `tsl`.
class PurchaseLinePanel : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseLinePanel(QWidget *parent = nullptr);

    // Fills the labels from the goods row; false when there is none.
    bool showGoods(const QString &goodsSn);
    void setStock(const QString &text);
    void setPriceCaption(const QString &caption);

    Money price() const;
    Money quantity() const;
    void setPrice(const Money &price);
    void setQuantity(const Money &quantity);
    void focusQuantity();

    QLineEdit *tgpjjj;
    QLineEdit *tsl;

private:
    QLabel *m_priceCaption;
    QList<QLabel *> m_values; // g_sn, g_name, gg_name, dw_name, color_name, g_bz, g_sccs
    QLabel *m_stock;
};
