#pragma once
#include "masterdata/goods.h"
#include "platform/ui/qilanform.h"

class GoodsClassTree;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QilanGrid;

// What the goods add and modify dialogs share: the boxes, the class panel,
// the automatic barcode and the pickers for units, colours, specifications,
// named prices and the picture.
class GoodsEditForm : public QilanForm {
    Q_OBJECT
public:
    GoodsEditForm(bool adding, QWidget *parent);

    // The boxes as one record (trimming is the service's).
    Goods::Record record() const;
    void fillFrom(const Goods::Record &r);

    QLineEdit *tClass, *g_sn, *g_name, *g_sptm, *g_zdkc, *g_jj, *g_sj, *g_sccs, *g_bz, *tTcbl;
    QComboBox *comGgxh, *ComDw, *comColor, *comTcbl;
    QLabel *lblTc, *lblPercent, *lblTips;
    QPushButton *btnClass, *btnPrice, *btnPic, *btnSave, *btnExit;
    QWidget *classPanel;
    GoodsClassTree *classTree;
    QListWidget *classHistory;
    QTabWidget *classTabs;
    QPushButton *btnClassMenu, *btnClassOK, *btnClassExit;

    int chosenCid = 0;
    QString chosenSn;

    void showClassPanel();
    void chooseClass();
    void applyBarcodeRule();
    // Fills the three dictionary combos (first item, names newest first).
    void fillDictionaryCombos();

protected:
    void confirm() override { save(); }
    virtual void save() = 0;
    virtual QString openerTag() const = 0;
    void resetBoxes();

    QWidget *m_formArea;
    class QFormLayout *m_form;

private:
    void commissionKindChanged(int kind);
    void openDictionary(QComboBox *combo, int kind);
    void openPrices();
    void openPicture();
    bool m_adding;
};

// "增加商品": creates goods one after another.
class TF_Spxxgl_Add : public GoodsEditForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Add(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    int pasteFlag = 0;
    QLineEdit *g_kc;
    QComboBox *comCk;
    QWidget *ckPanel;
    QilanGrid *savedGrid;

protected:
    void save() override;
    QString openerTag() const override { return QStringLiteral("spxxgl_add"); }
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// "修改商品": changes the goods the list stands on.
class TF_Spxxgl_Modi : public GoodsEditForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Modi(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    qint64 goodsId = 0; // set by the goods list before showing

protected:
    void save() override;
    QString openerTag() const override { return QStringLiteral("spxxgl_modi"); }
};
