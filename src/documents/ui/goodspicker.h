#pragma once
#include "core/money.h"
#include "documents/documentkind.h"
#include "documents/goodslist.h"
#include "documents/stagedlines.h"
#include "ui/qilanform.h"
#include "ui/windowentry.h"

#include <QVariantList>

class ClassTree;
class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QilanGrid;
class QueryModel;

// What the document hands to its goods picker when it opens it.
struct GoodsPickerRequest {
    QString documentNo;   // the document the chosen rows go into
    QString warehouseSn;  // its warehouse: the warehouse filter and the stock shown
    QString supplierSn;   // its partner: the partner filter
    QString operatorName; // owner of the staged rows
};

// Picks several goods for a document in one go. The goods are found in the
// whole list, by class or among the recent ones; each is staged through the
// kind's line dialog as one of the operator's scratch rows, listed under
// "所选商品"; "确定(F5)" takes them into the document. A document kind
// subclasses it for its statements and its line dialogs.
//
// Each grid owns its rows. A tab is read when it is shown, with only the
// columns its grid shows, so opening reads the goods once; a long list shows
// its first screen at once and the rest right after.
class GoodsPicker : public QilanForm {
    Q_OBJECT
public:
    enum Tab { ListTab = 0, ClassTab = 1, RecentTab = 2 };

    struct Setup {
        Documents::Kind kind = Documents::Kind::PurchaseReceipt; // where the rows go
        QString objectName;
        QString caption;
        // The label before the search box, and the caption over the search
        // and the goods tabs (none when empty).
        QString searchLabel = QStringLiteral("查询：");
        QString listCaption;
        QString addHint;                     // tool tip of "加入所选商品"
        QString listGrid = QStringLiteral("cxGridView");
        QString classGrid = QStringLiteral("cxGridGoods2View");
        QString stagedGrid = QStringLiteral("cxGridTemp");
        QString classTree = QStringLiteral("tvGoodsClass");
        // What the goods lists' footers say before their row counts.
        QString listFooter = QStringLiteral("合计：");
        QString classFooter = QStringLiteral("合计数量");
        bool recentTab = true;               // "最近进货"
        bool filters = true;                 // warehouse and partner check boxes
        // Only goods with a row in the request's warehouse, with that row's
        // stock (a sale's or a transfer's source): the warehouse filter stays on.
        bool warehouseOnly = false;
        // The warehouse box starts ticked; unticked, every usable goods is
        // listed with its total stock.
        bool warehouseChecked = false;
        // "只显示当前供货商的商品信息": the partner of a purchase narrows the goods.
        bool supplierFilter = true;
        bool prices = true;                  // purchase price and staged amounts shown
        bool newGoods = true;                // "添加新商品"
        bool frequencySort = true;           // "按进货频率排序(&X)"
        QString frequencyCaption = QStringLiteral("按进货频率排序(&X)");
        // Asked when the window closes with staged rows not taken.
        QString unsavedQuestion = QStringLiteral("当前单据还未保存，是否保存？");
        QString excludedGoods = Documents::DiscountGoodsSn; // never offered
        // The goods price the goods tabs show: a purchase shows what it
        // costs, a sale what it sells for.
        QString priceField = QStringLiteral("g_jj");
        QString priceCaption = QStringLiteral("参考进价");
        // Beside that price, what the goods sell for ("预设售价"): a
        // return from a customer shows both.
        bool salePrice = false;
        // The staged rows' price caption, and whether they show the rate
        // their amount was taken at, under its caption.
        QString stagedPriceCaption = QStringLiteral("进价");
        bool stagedRate = false;
        QString stagedRateCaption = QStringLiteral("打折率");

        // A kind's setup: where the rows go, the window's name and caption,
        // and the tool tip of "加入所选商品".
        static Setup of(Documents::Kind kind, const QString &objectName, const QString &caption,
                        const QString &addHint);
        // The goods lists alone: no recent tab, no filter boxes, no
        // "添加新商品" and no frequency order.
        Setup &listOnly();
        // The object names of the goods list, the class goods, the staged
        // rows and the class tree.
        Setup &names(const QString &list, const QString &classGoods, const QString &stagedRows,
                     const QString &tree);
        // The goods tabs show what the goods sell for ("预设售价").
        Setup &salePrices();
    };

    explicit GoodsPicker(const Setup &setup, QWidget *parent = nullptr);
    // The whole opening of the kind's picker T for one document (a kind's
    // entry calls it): true when the staged rows went into the document.
    // `prepare` (when given) sets the picker up for this opening first.
    template <class T> static bool run(QWidget *parent, const GoodsPickerRequest &request,
                                       const std::function<void(T &)> &prepare = {})
    {
        Windows::Opening<T> w(parent);
        w->open(request);
        if (prepare)
            prepare(*w.window());
        w.run();
        return w.window() && w->taken();
    }

    // Hands in the document; FormActivate (on show/exec) starts afresh from it.
    using QilanForm::open; // QDialog's own open() stays beside this one
    void open(const GoodsPickerRequest &request) { m_request = request; }
    // A picker serving two kinds (loss or overflow): where "确定(F5)" takes
    // the rows, and the caption that says so.
    void setKind(Documents::Kind kind, const QString &caption)
    {
        m_setup.kind = kind;
        setWindowTitle(caption);
    }
    const GoodsPickerRequest &request() const { return m_request; }
    // True once the staged rows went into the document in this opening.
    bool taken() const { return m_taken; }

    void FormActivate() override;
    void FormClose() override;

    // The commands; each is also on a key and in a grid menu.
    void stageCurrent();   // "加入所选商品" (F8)
    bool takeStaged();     // "确定(F5)"
    void modifyStaged();   // "修改(F9)"
    void deleteStaged();   // "删除(Del)"
    void deleteAllStaged();
    void addNewGoods();    // "添加新商品"

    QilanGrid *shownGrid() const;
    // The operator's scratch rows this picker lists.
    Documents::StagedLines staged() const { return Documents::StagedLines(m_request.operatorName); }
    // Re-reads the staged rows (after a line dialog wrote one).
    void reloadStaged();

    QLineEdit *tkey;
    QCheckBox *chkCk;
    QCheckBox *chkGhs;
    QTabWidget *tabs;
    QilanGrid *goodsGrid;       // "商品清单"
    QilanGrid *classGoodsGrid;  // "商品列表"
    QilanGrid *recentGrid;      // "最近进货"
    QilanGrid *stagedGrid;      // "所选商品"
    ClassTree *classTree;
    QListWidget *classList;
    QPushButton *btnAddSel, *btnNewGoods, *btnOK, *btnModi, *btnDel, *btnCancel;
    QAction *frequencyAction = nullptr;

protected:
    // Narrows the goods of both goods tabs (a return lists only what the
    // supplier delivered ...).
    virtual void narrowList(Documents::GoodsList::Query &query) const { Q_UNUSED(query) }
    virtual Documents::GoodsList::Order goodsOrder(Tab tab) const;
    // Opens the recent tab's rows through the kind's service: g_sn, name, jm,
    // dwname, ggname, colorname, kdrq, dj, sl, cgpl. By default the goods of
    // the last purchases.
    virtual void openRecent(QueryModel &into) const;
    // Opens the line dialog for the goods of the shown grid's current row.
    virtual void pickGoods(const QString &goodsSn, const QilanGrid *grid) = 0;
    virtual void editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity) = 0;
    virtual void createGoods() {}
    // A kind whose staged rows share the scratch table with rows that are not
    // the picker's says which of them it lists.
    virtual Documents::GoodsList::StagedRows stagedRows() const { return Documents::GoodsList::StagedRows::All; }
    // Where "确定(F5)" takes the staged rows, and what goes when the picker
    // starts afresh, deletes all or is closed with "否"; "" or the message.
    virtual QString takeStagedRows();
    virtual QString discardStagedRows() { return staged().clear().error; }

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Reads the shown tab again (an option of the subclass changed its rows).
    void relist();

private:
    void buildGrids(const Setup &setup);
    void buildStagedGrid(const Setup &setup);
    void buildLayout(const Setup &setup);
    void buildMenus();
    void listShownTab();
    void listGoods(QueryModel *model, const Documents::GoodsList::Query &query);
    void markStale();
    void loadClasses();
    void applyKeyword();
    void applyFrequencySort();
    bool reportRefusal(const QString &error);

    Setup m_setup;
    GoodsPickerRequest m_request;
    QueryModel *m_goods, *m_classGoods, *m_recent, *m_staged;
    QString m_classSn;
    bool m_stale[3] = {true, true, true};
    bool m_taken = false;
    bool m_loadingClasses = false;
};

// The entry of a kind's picker `Window` (built on `Base`), written once:
//
//     class TF_Cgjh_Add : public GoodsPickerEntry<TF_Cgjh_Add> { Q_OBJECT … };
//
// open(parent, request, how...) runs the picker for one document, set up
// for this opening by the window's `prepare(how...)` when anything is given;
// true when the goods went into the document.
template <class Window, class Base = GoodsPicker> class GoodsPickerEntry : public Base {
public:
    using Base::Base;
    using GoodsPicker::open;
    template <class... How> static bool open(QWidget *parent, const GoodsPickerRequest &request, const How &...how)
    {
        if constexpr (sizeof...(How) == 0)
            return GoodsPicker::run<Window>(parent, request);
        else
            return GoodsPicker::run<Window>(parent, request, [&](Window &w) { w.prepare(how...); });
    }
};
