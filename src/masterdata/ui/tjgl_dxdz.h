#pragma once
#include "masterdata/priceadjust.h"
#include "ui/qilanform.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QilanGrid;
class QueryModel;

// "单项打折": the discount each customer class gets on the goods it is
// opened for. Rates set here are stored only by "保存(F5)"; closing
// otherwise leaves the stored rates as they were.
class TF_Spxxgl_Dxdz : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dxdz(QWidget *parent = nullptr);
    // The goods of this opening, set before showing it.
    void setGoods(const QString &code) { m_goods = code; }
    QString goods() const { return m_goods; }

    void FormActivate() override;
    void FormClose() override;
    // "修改折扣(F3)" on the current class.
    void modifyDiscount();
    bool saveValue();
    const ItemDiscount::Pending &pending() const { return m_pending; }

    QLabel *lblName, *lblSj;
    QilanGrid *cxGrid1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillClasses();
    QString m_goods;
    QString m_code;
    Money m_salePrice;
    ItemDiscount::Pending m_pending;
    QueryModel *m_classes;
};

// "单项打折" of one class: a rate, or a price that gives the rate. Answers
// the rate (none when nothing is to be stored).
class TF_Spxxgl_Dxdz2 : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dxdz2(QWidget *parent = nullptr);
    // Opened on a member level and the goods' sale price; the rate entered,
    // nothing when none was.
    static std::optional<Money> open(QWidget *parent, const QString &levelName, const Money &salePrice);

    // Set by the opener before showing.
    void setClass(const QString &className, Money salePrice);
    void FormActivate() override;
    bool saveValue();
    std::optional<Money> rate() const { return m_rate; }

    QCheckBox *chkDxdz;
    QLabel *lblSj;
    QLineEdit *tzk, *tdj;

private:
    Money m_salePrice;
    std::optional<Money> m_rate;
};

// Shows "单项打折" for that goods.
void showItemDiscounts(QWidget *parent, const QString &goodsCode);
