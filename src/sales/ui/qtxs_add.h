#pragma once
#include "core/money.h"
#include "ui/qilanform.h"

#include <QVariantList>

class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QilanGrid;
class QueryModel;

// "增加消费": the checkout of one counter consumption for the member the
// console shows. Lines come from the picker or the quick goods panel, wait
// among the operator's scratch rows, can be parked and taken back, and are
// posted as one counter sale with the chosen payment.
class TF_Qtxs_Add : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Qtxs_Add(QWidget *parent = nullptr);
    // The checkout for the member; true when a sale was posted.
    static bool open(QWidget *parent, const QString &memberSn);

    void setMember(const QString &memberSn) { m_memberSn = memberSn; }
    const QString &member() const { return m_memberSn; }
    void FormActivate() override;
    void FormClose() override;

    // The commands, each also on its key.
    virtual void addGoods(); // "添加商品(F8)"
    void modifyLine();    // "修改(F9)"
    void deleteLine();    // "删除(Del)"
    void showQuickGoods();
    void quickAdd();      // "确定(F5)" of the quick panel
    void park();          // "挂单(F3)"
    void takeBack();      // "取单(F4)"
    virtual bool checkout(); // "确定(F5)": false when nothing was posted
    void reloadLines();   // lines again, total from them
    // The sale's receipt when the receipt-printer settings ask for one after
    // checkout, as many copies as they say.

    QLabel *hy_bh, *hy_name, *hh_name, *hl_name, *hy_jf, *hy_zje, *hy_zhje, *hl_zk, *labelJf;
    QLineEdit *tKey, *thjje, *tjf, *tsl;
    QComboBox *comCk, *comUser, *comNote;
    QRadioButton *rXj, *rCzk, *rDjq, *rYhk, *rLhjz;
    QilanGrid *cxGrid1View, *cxGridGoodsView;
    QFrame *RzPanel_Goods;
    QPushButton *btnAdd, *btnModi, *btnDele, *btnSele, *btnDjbz, *btnGd, *btnQd, *btnOk, *btnExit, *btnOk2, *btnExit2;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The quick panel's goods; the counter return narrows them to what the
    // member bought here.
    virtual void openQuickGoods(QueryModel &into) const;
    // The member whose counter return this window takes; "" for a sale.
    virtual QString returningMember() const { return QString(); }
    // The text under the amount for a number of points.
    virtual QString pointsText(qint64 points) const;
    // The whole points the amount stands for at the shown amount per point;
    // the return states what its posting takes back instead.
    virtual Money pointsFor(const Money &amount, const Money &perPoint) const;
    // The quick panel reads its goods again when next shown.
    void forgetQuickGoods() { m_goodsLoaded = false; }
    // No named handler chosen: says "请选择经办人！" and returns true.
    bool handlerRefused();
    Money levelRate() const;
    Money charged() const;
    const QString &cardNo() const { return m_cardNo; }
    // The walk-in customer: no card, no stored value, no points kept.
    bool walkIn() const;
    QString m_remarkTag = QStringLiteral("qtxs");

private:
    void buildLayout();
    void buildGoodsPanel();
    void buildLinesGrid();
    QGridLayout *buildSettlement();
    QHBoxLayout *buildButtons();
    void connectActions();
    void loadMember();
    void fillCombos();
    void updateJf();

    QString m_memberSn;
    Money m_stored;
    QString m_cardNo;
    QueryModel *m_lines, *m_goods;
    bool m_goodsLoaded = false;
};
