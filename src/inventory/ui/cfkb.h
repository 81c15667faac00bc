#pragma once
#include "core/money.h"
#include "documents/draftdocument.h"
#include "documents/ui/documentquerypanel.h"
#include "inventory/splitqueries.h"
#include "ui/qilanform.h"

#include <QFrame>
#include <QWidget>
#include <optional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QueryModel;
class Report;

// The floating goods list both wizards choose from: a search box filtering
// on name, mnemonic and code, the list, "确定(F5)" and "退出(Esc)".
class CfkbGoodsPanel : public QFrame {
    Q_OBJECT
public:
    explicit CfkbGoodsPanel(QWidget *parent = nullptr);

    // The enabled goods held in the warehouse, with that stock and cost.
    void openGoods(const QString &warehouseSn);
    // Every enabled goods but `exceptSn`, with its total stock.
    void openGoods2(const QString &exceptSn);
    // Shows the panel over its parent; a text filters the list, none clears it.
    void popup(const QString &filter = QString());
    // The current row's field; the list is empty when hasRow() is false.
    bool hasRow() const;
    QVariant value(const QString &field) const;
    // Makes the goods the current row; false when the list does not hold it.
    bool locate(const QString &goodsSn);
    void confirm();

    QLineEdit *tGoods;
    QilanGrid *cxGridGoodsView;
    QPushButton *btnOk, *btnExit;

signals:
    // btnOk (or a double click) on a row; the panel hides afterwards.
    void chosen();

private:
    QueryModel *m_rows;
};

// One wizard page of "商品拆分捆绑": a split (one goods out of a warehouse
// into products going to any warehouses) or its mirror, a bundle (components
// out of their warehouses into one product). Three steps: the header goods,
// the lines (draft rows under the shown number), the preview and the save.
class CfkbWizard : public QWidget {
    Q_OBJECT
public:
    enum Mode { Split, Bundle };
    CfkbWizard(Mode mode, CfkbGoodsPanel *goods, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // A fresh document on step 1: today, a new number, lists refilled.
    void init();
    // An opener's start: the warehouse and the goods as if chosen in the panel
    // (the panel opens when the warehouse does not list the goods).
    void preselect(const QString &warehouseSn, const QString &goodsSn);
    int step() const;
    // Step 3's "确定(F5)"; true when the document was posted.
    bool save();
    QString number() const { return m_draft.number(); }
    // The goods panel's confirmation, for the step showing.
    void takeGoods();

    // Step 1.
    QFrame *RzPanel1;
    QLabel *gldjh;
    QDateEdit *date;
    QComboBox *comUser, *comCk;
    QLineEdit *tnote, *tsp, *tsl;
    QPushButton *btnPick1;
    QLabel *gName, *kcSl, *dwName, *ggName, *kcCbj, *cfzje;
    QPushButton *btnNext1, *btnExit1;
    // Step 2.
    QFrame *RzPanel2;
    QLabel *cSn, *cName, *cCk, *cSl, *cJe;
    QLineEdit *tsp1;
    QPushButton *btnPick2, *btnAdd, *btnModi, *btnDele;
    QilanGrid *linesGrid;
    QFrame *RzPanel_Input;
    QLabel *gSn2, *gName2;
    QComboBox *comCk2;
    QLineEdit *tlsl, *tlcb;
    QPushButton *btnOkLine, *btnCancelLine;
    QPushButton *btnPrev2, *btnExit2, *btnNext2;
    // Step 3.
    QFrame *RzPanel3;
    QilanGrid *previewGrid;
    QPushButton *btnPrev3, *btnOk3, *btnExit3;

signals:
    void closeRequested();

private:
    QWidget *buildStep1();
    QGridLayout *layOutStep1Fields();
    QWidget *buildStep2();
    QGridLayout *buildStep2Head();
    QHBoxLayout *buildLineTools();
    void buildLinesGrid();
    void buildLineInput();
    QWidget *buildStep3();
    void showStep(int step);
    void clearHead();
    // The chosen goods' facts show once a goods is chosen.
    void showHeadFacts(bool shown);
    QList<QWidget *> m_headFacts;
    void refreshHead();
    void recomputeTotal();
    void changeDate();
    void next1();
    void next2();
    void pickHead(const QString &filter);
    void pickLine(const QString &filter);
    void modifyLine();
    void deleteLine();
    void saveLine();
    void reloadLines();
    void fillWarehouses(QComboBox *combo);
    QString name(const char *split, const char *bundle) const;

    Mode m_mode;
    CfkbGoodsPanel *m_goods;
    Documents::DraftDocument m_draft;
    bool m_initialising = false;
    bool m_modify = false;
    int m_pickFor = 1;
    // The header goods as step 1 passed it on.
    QString m_headSn, m_headWarehouse;
    Money m_headQty, m_headCost, m_headStock;
    QueryModel *m_lines, *m_preview;
};

// "拆分、捆绑查询": the saved splits or bundles of a period with the lines of
// the current one. Handlers are joined loosely, so a document whose employee
// was deleted is still listed.
class CfkbQueryPanel : public DocumentQueryPanel {
    Q_OBJECT
public:
    using Filter = Inventory::SplitQueries::Filter;
    explicit CfkbQueryPanel(QWidget *parent = nullptr);

    bool bundles() const;
    void setFilter(const Filter &f) { m_filter = f; }
    const Filter &filter() const { return m_filter; }
    // Range := this month up to today, splits, no goods text.
    void enter();
    // The printed document of the current header; throws DbError.
    Report documentReport() const;
    bool hasDocument() const;

    QComboBox *comType;
    QLabel *labelType;

protected:
    // One view only: the documents, with the lines of the current one.
    void openView(View, QueryModel &into) override;
    void openLines(QueryModel &into, const QString &number) override;
    void openGoodsMoves(QueryModel &, const QString &) override {}

private:
    void showType();
    Filter m_filter;
};

// "商品拆分捆绑": the split wizard, the bundle wizard and the query page.
// An opener may start it on a goods (split or bundle, goods, warehouse code).
class TF_Cfkb : public QilanForm {
    Q_OBJECT
public:
    struct Opening {
        CfkbWizard::Mode mode = CfkbWizard::Split;
        QString goodsSn, warehouseSn;
    };
    explicit TF_Cfkb(QWidget *parent = nullptr) : TF_Cfkb(parent, std::nullopt) {}
    TF_Cfkb(QWidget *parent, const std::optional<Opening> &opening);

    // The window, empty from the menu or started on the opener's goods.
    static void open(QWidget *parent) { open(parent, std::nullopt); }
    static void open(QWidget *parent, const std::optional<Opening> &opening);
    void FormActivate() override;
    void FormClose() override;

    QTabWidget *cxPage;
    CfkbWizard *split, *bundle;
    CfkbGoodsPanel *RzPanel_Goods;
    CfkbQueryPanel *query;
    QPushButton *btn_ChaKan, *btn_Dele, *btn_Exit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pageChanged(int page);
    void previewSaved();
    void advancedQuery();
    CfkbWizard *shownWizard() const;

    std::optional<Opening> m_opening;
};

// "拆分/捆绑查询": the warehouse and handler filters of the query page.
class TF_Cfkb_Cx : public QilanForm {
    Q_OBJECT
public:
    // "拆分仓库：", or "捆绑仓库：" over the bundles.
    explicit TF_Cfkb_Cx(QWidget *parent = nullptr, bool bundles = false);
    // The filter chosen; however the dialog was left, its choice applies.
    static CfkbQueryPanel::Filter open(QWidget *parent, bool bundles);
    void FormActivate() override;
    void confirm() override { accept(); }
    CfkbQueryPanel::Filter filter() const;

    QLabel *ckname;
    QComboBox *comCk, *comUser;
};
