#pragma once
#include "masterdata/goods.h"
#include "ui/qilanform.h"

#include <optional>

class GoodsClassTree;
class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QilanGrid;
class QueryModel;

// "商品信息管理": the goods list beside the goods-class tree.
class TF_Spxxgl : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl(QWidget *parent = nullptr);
    static void open(QWidget *parent);

    void FormActivate() override;
    void FormClose() override;

    // Re-reads the goods with the SQL the "显示禁用商品" box asks for.
    void reopenGoods();

    GoodsClassTree *tree;
    QilanGrid *classList;   // the flat list on the tab "历史"
    QilanGrid *cxGridView;  // the goods
    QTabWidget *pageClass;
    QLineEdit *tkey, *tname;
    QCheckBox *chkDisp;
    QPushButton *btnAdd2, *btnModi2, *btnDele2, *btnExport2, *btnImport2, *btnExit2, *btnSearch2, *btnSearch;
    QAction *btnRAdd, *btnRModi, *btnRDel, *btnRCopy, *btnRPaste, *btnRForbid, *btnRModiJm, *btnRDispGoods,
        *btnRAddAlert, *btnRPrinSele, *btnRPrinAll, *btnRPrinGoods;

    void addGoods();
    void modifyGoods();
    void deleteGoods();
    void copyGoods();
    void pasteGoods();
    void toggleDisabled();
    void modifyMnemonic();
    void showCurrentClass();
    void printSelectedTags();
    void printAllTags();
    void printGoodsList();
    void exportGoods();
    void searchKeys();
    void searchClass(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildClassPanel();
    QWidget *buildGoodsPanel();
    void buildGoodsGrid();
    void buildGoodsMenu();
    void connectActions();
    // Goods are added once a warehouse exists for their opening stock (the
    // operator is told otherwise).
    bool canAddGoods();
    // The add dialog, fresh or as a copy; the list shows each goods it saves.
    void openAddDialog(std::optional<Goods::Record> copy);
    void filterByClass(const QString &classSn);
    void reloadClassList();
    // Tags of one goods (by record id), of every goods for 0.
    void printTags(qint64 id);
    bool hasRows() const;

    // Goods to show once the rest of the list is in (it was not among the first rows).
    void locateGoods(const QString &code);
    QString m_locateWhenComplete;
    QueryModel *m_goods, *m_classes;
    qint64 m_copiedId = 0;
    bool m_copied = false;
};
