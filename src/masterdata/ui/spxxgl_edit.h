#pragma once
#include "masterdata/goods.h"
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"

#include <functional>
#include <optional>

class QueryModel;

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
// named prices and the picture. What the operator typed or chose since the
// dialog was filled or last saved is its unsaved change.
class GoodsEditForm : public QilanForm, public UnsavedChanges {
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
    // The tag the named prices are opened with.
    virtual QString openerTag() const = 0;
    void resetBoxes();
    void showEvent(QShowEvent *event) override;
    // The boxes, an optional panel beside them, and the tips and buttons below.
    void layOut(QWidget *side);

    QWidget *m_formArea;
    class QFormLayout *m_form;
    // The amount box follows the commission kind (enabled and reset to 0 on a change).
    bool m_commissionFollowsKind = true;
    // The class button refuses to open an empty class panel.
    bool m_classPanelNeedsClasses = true;
    // The class whose code the barcode rule starts from: the one last chosen
    // in this opening, empty until then.
    QString m_barcodeClass;

private:
    void layOutForm();
    void buildClassPanel();
    void connectActions();
    // As wide as the class hint in the font and padding the box is drawn with.
    void fitClassHint();
    void commissionKindChanged(int kind);
    void openDictionary(QComboBox *combo, int kind);
    void openPrices();
    void openPicture();
    bool m_adding;
};

// What every dialog creating a goods shares: the opening stock with its
// warehouse panel, the activation and the checked save.
class GoodsAddForm : public GoodsEditForm {
    Q_OBJECT
public:
    explicit GoodsAddForm(QWidget *parent);
    void FormActivate() override;
    void FormClose() override;

    QLineEdit *g_kc;
    QComboBox *comCk;
    QWidget *ckPanel;

protected:
    // The checks, the question on a zero purchase price and the writes; true
    // with the saved record in *saved when the goods was created.
    bool saveNew(bool noteInSavedList, Goods::Record *saved = nullptr);
    // Clears the chosen node, sets the opener tag and hides the class panel.
    void beginActivation();
    // The rest of the activation: lists filled, a class node selected, boxes
    // emptied. False when there is no class or no warehouse (the operator was told).
    bool prepare();
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// "增加商品": creates goods one after another.
class TF_Spxxgl_Add : public GoodsAddForm {
    Q_OBJECT
public:
    // The class last chosen, from one opening to the next.
    struct Kept {
        int classCid = 0;
        QString classSn;
    };
    struct Request {
        // Paste: the boxes start as a copy of this goods (next code, its
        // stock as the opening stock).
        std::optional<Goods::Record> copy;
        // Runs after each goods is saved (the dialog stays open).
        std::function<void()> saved;
    };

    explicit TF_Spxxgl_Add(QWidget *parent = nullptr);
    static void open(QWidget *parent, const Request &request);
    void FormActivate() override;
    void FormClose() override;

    int pasteFlag = 0;
    QilanGrid *savedGrid;

signals:
    // A goods was created; the dialog stays open for the next one.
    void goodsSaved();

protected:
    void save() override;
    QString openerTag() const override { return QStringLiteral("spxxgl_add"); }

private:
    QueryModel *m_saved; // the goods saved since the dialog opened
};

// "修改商品": changes the goods the list stands on.
class TF_Spxxgl_Modi : public GoodsEditForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Modi(QWidget *parent = nullptr);
    // Changes the goods with that record id; true when it was saved.
    static bool open(QWidget *parent, qint64 goodsId);
    void FormActivate() override;
    void FormClose() override;

    qint64 goodsId = 0; // the goods shown

protected:
    void save() override;
    QString openerTag() const override { return QStringLiteral("spxxgl_modi"); }
};
