#include "purchasing/ui/cgjh_add.h"

#include "core/datamodule.h"
#include "core/globals.h"
#include "platform/ui/handoff.h"
#include "core/ui/inputfilter.h"
#include "platform/ui/classtree.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "purchasing/receiptdraft.h"
#include "purchasing/ui/cgjh_modi.h"
#include "purchasing/ui/cgjh_sele.h"
#include "purchasing/ui/purchaseui.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QVBoxLayout>

QILAN_REGISTER_FORM(TF_Cgjh_Add);

namespace {

const QString GoodsJh = QStringLiteral("Q_GoodsJh");
const QString Goods2 = QStringLiteral("Q_Goods2");
const QString Zjjh = QStringLiteral("Q_Zjjh");
const QString Tempspxf = QStringLiteral("Q_Tempspxf");

QilanGrid *goodsGrid(QWidget *parent, const QString &name, const QString &query, const QString &footerText)
{
    auto *grid = new QilanGrid(parent);
    grid->setObjectName(name);
    grid->setColumns({{"g_sn", QStringLiteral("商品编号"), 90},
                      {"g_name", QStringLiteral("商品名称"), 160},
                      {"dw_name", QStringLiteral("单位"), 50},
                      {"gg_name", QStringLiteral("规格型号"), 80},
                      {"color_name", QStringLiteral("颜色"), 60},
                      {"g_jj", QStringLiteral("参考进价"), 70},
                      {"kc_sl", QStringLiteral("库存数"), 60},
                      {"g_jm", {}, 0, {}, true}});
    grid->setFooter({{"g_sn", GridFooter::Text, footerText}, {"g_name", GridFooter::Count}});
    grid->setSourceModel(dm().query(query));
    return grid;
}

}

TF_Cgjh_Add::TF_Cgjh_Add(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Cgjh_Add"));
    setWindowTitle(QStringLiteral("增加商品(采购进货)"));

    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    TypingFilter::install(tkey);
    chkCk = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"), this);
    chkCk->setObjectName(QStringLiteral("chkCk"));
    chkGhs = new QCheckBox(QStringLiteral("只显示当前供货商的商品信息"), this);
    chkGhs->setObjectName(QStringLiteral("chkGhs"));

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("cxPageControl"));
    cxGridView = goodsGrid(this, QStringLiteral("cxGridView"), GoodsJh, QStringLiteral("合计："));
    cxGridGoods2View = goodsGrid(this, QStringLiteral("cxGridGoods2View"), Goods2, QStringLiteral("合计数量"));
    cxGrid2View = new QilanGrid(this);
    cxGrid2View->setObjectName(QStringLiteral("cxGrid2View"));
    cxGrid2View->setColumns({{"g_sn", QStringLiteral("商品编号"), 90},
                             {"name", QStringLiteral("商品名称"), 160},
                             {"sl", QStringLiteral("数量"), 60},
                             {"dj", QStringLiteral("单价"), 70},
                             {"dwname", QStringLiteral("单位"), 50},
                             {"ggname", QStringLiteral("规格型号"), 80},
                             {"colorname", QStringLiteral("颜色"), 60},
                             {"kdrq", QStringLiteral("进货日期"), 90},
                             {"jm", {}, 0, {}, true}});
    cxGrid2View->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("合计：")}, {"name", GridFooter::Count}});
    cxGrid2View->setSourceModel(dm().query(Zjjh));

    classTree = new ClassTree(this);
    classTree->setObjectName(QStringLiteral("tvGoodsClass"));
    classList = new QListWidget(this);
    classList->setObjectName(QStringLiteral("lbGoodsClass"));
    auto *classTabs = new QTabWidget(this);
    classTabs->addTab(classTree, QStringLiteral("分类列表"));
    classTabs->addTab(classList, QStringLiteral("操作历史"));
    auto *classPage = new QSplitter(this);
    classPage->addWidget(classTabs);
    classPage->addWidget(cxGridGoods2View);
    classPage->setStretchFactor(1, 1);

    tabs->addTab(cxGridView, QStringLiteral("商品清单"));
    tabs->addTab(classPage, QStringLiteral("商品列表"));
    tabs->addTab(cxGrid2View, QStringLiteral("最近进货"));

    auto *btnAddSel = new QPushButton(QStringLiteral("加入所选商品"), this);
    btnAddSel->setObjectName(QStringLiteral("btnAddSel"));
    btnAddSel->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8"));
    auto *btnNewGoods = new QPushButton(QStringLiteral("添加新商品"), this);
    btnNewGoods->setObjectName(QStringLiteral("btnNewGoods"));
    btnNewGoods->setFlat(true);

    stagedGrid = new QilanGrid(this);
    stagedGrid->setObjectName(QStringLiteral("cxGridTemp"));
    stagedGrid->setColumns({{"g_name", QStringLiteral("商品名称"), 140},
                            {"dw_name", QStringLiteral("单位"), 50},
                            {"ts_dj", QStringLiteral("进价"), 70},
                            {"ts_sl", QStringLiteral("数量"), 60},
                            {"ts_zje", QStringLiteral("总金额"), 80},
                            {"id", {}, 0, {}, true},
                            {"g_sn", {}, 0, {}, true}});
    stagedGrid->setFooter({{"ts_sl", GridFooter::Sum}, {"ts_zje", GridFooter::Sum}});
    stagedGrid->setSourceModel(dm().query(Tempspxf));

    auto *stagedButtons = new QHBoxLayout;
    auto *btnModi = new QPushButton(QStringLiteral("修改(F9)"), this);
    btnModi->setObjectName(QStringLiteral("btnModi"));
    auto *btnDel = new QPushButton(QStringLiteral("删除(Del)"), this);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    stagedButtons->addWidget(btnModi);
    stagedButtons->addWidget(btnDel);
    auto *btnOK = PurchaseUi::addOkCancel(this, stagedButtons, QStringLiteral("取消(Esc)"));

    auto *left = new QVBoxLayout;
    auto *filters = new QHBoxLayout;
    filters->addWidget(tkey, 1);
    filters->addWidget(chkCk);
    filters->addWidget(chkGhs);
    left->addLayout(filters);
    left->addWidget(tabs, 1);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(btnAddSel);
    middle->addWidget(btnNewGoods);
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("所选商品"), this));
    right->addWidget(stagedGrid, 1);
    right->addLayout(stagedButtons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(middle);
    layout->addLayout(right, 2);
    resize(1100, 560);

    connect(btnAddSel, &QPushButton::clicked, this, &TF_Cgjh_Add::stageCurrent);
    connect(btnNewGoods, &QPushButton::clicked, this, &TF_Cgjh_Add::addNewGoods);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (copyIntoReceipt())
            accept();
    });
    connect(btnModi, &QPushButton::clicked, this, &TF_Cgjh_Add::modifyStaged);
    connect(btnDel, &QPushButton::clicked, this, &TF_Cgjh_Add::deleteStaged);
    for (QilanGrid *g : {cxGridView, cxGridGoods2View, cxGrid2View}) {
        connect(g, &QilanGrid::rowDoubleClicked, this, &TF_Cgjh_Add::stageCurrent);
        g->addMenuAction(QStringLiteral("选中此商品(&V)"), [this] { stageCurrent(); });
        g->addMenuAction(QStringLiteral("添加新商品(&W)"), [this] { addNewGoods(); });
        g->addMenuSeparator();
        g->addMenuAction(QStringLiteral("只显示所选仓库的商品信息(&Y)"), [this] { chkCk->click(); });
        g->addMenuAction(QStringLiteral("只显示当前供货商的商品信息(&Z)"), [this] { chkGhs->click(); });
    }
    connect(stagedGrid, &QilanGrid::rowDoubleClicked, this, &TF_Cgjh_Add::modifyStaged);
    stagedGrid->addMenuAction(QStringLiteral("修改(&X)"), [this] { modifyStaged(); });
    stagedGrid->addMenuAction(QStringLiteral("删除(&Y)"), [this] { deleteStaged(); });
    stagedGrid->addMenuAction(QStringLiteral("删除全部(&Z)"), [this] { deleteAllStaged(); });

    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        listGoods();
        filter();
    });
    connect(chkCk, &QCheckBox::clicked, this, &TF_Cgjh_Add::listGoods);
    connect(chkGhs, &QCheckBox::clicked, this, &TF_Cgjh_Add::listGoods);
    connect(tkey, &QLineEdit::textChanged, this, &TF_Cgjh_Add::filter);
    connect(classTree, &ClassTree::nodeChosen, this, [this](int, const QString &code) {
        m_classSn = code;
        listGoods();
    });
    connect(classList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        m_classSn = classList->item(row)->data(Qt::UserRole).toString();
        listGoods();
    });
}

void TF_Cgjh_Add::FormActivate()
{
    copied = false;
    tabs->blockSignals(true);
    tabs->setCurrentIndex(0);
    tabs->blockSignals(false);
    chkCk->setChecked(false);
    chkGhs->setChecked(false);
    tkey->clear();
    Purchasing::clearStaged(gOperatorName);
    listGoods();
    openStaged();
    loadClasses();
    try {
        dm().openQuery(Zjjh, QStringLiteral(
            "select g_sn,max(g_name) as name,max(g_jm) as jm,max(dw_name) as dwname,max(gg_name) as ggname,"
            "max(color_name) as colorname,max(gl_kdrq) as kdrq,max(gl_dj) as dj,max(gl_sl) as sl,count(*) as cgpl from "
            "(select g_sn,g_name,g_jm,dw_name,gg_name,color_name,gl_kdrq,gl_dj,gl_sl from jxc_goodslist where gl_flag='cj' "
            "order by id desc limit 100) group by g_sn order by count(*) desc"));
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    tkey->setFocus();
}

void TF_Cgjh_Add::FormClose()
{
    for (const QString &q : {GoodsJh, Tempspxf, Zjjh, Goods2})
        dm().closeQuery(q);
}

void TF_Cgjh_Add::loadClasses()
{
    QList<ClassNode> nodes;
    classList->blockSignals(true);
    classList->clear();
    try {
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select gc_cid,gc_pid,gc_name,gc_sn from jxc_goodsclass where gc_pid<>0 order by id"));
        while (q.next()) {
            nodes.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
            auto *item = new QListWidgetItem(q.value(2).toString(), classList);
            item->setData(Qt::UserRole, q.value(3).toString());
        }
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    classList->blockSignals(false);
    classTree->setNodes(nodes);
    // The first class without sub-classes is chosen.
    for (const ClassNode &n : nodes) {
        const QTreeWidgetItem *item = classTree->itemOf(n.id);
        if (item && item->childCount() == 0) {
            classTree->select(n.id);
            break;
        }
    }
}

QilanGrid *TF_Cgjh_Add::activeGrid() const
{
    switch (tabs->currentIndex()) {
    case 1: return cxGridGoods2View;
    case 2: return cxGrid2View;
    default: return cxGridView;
    }
}

void TF_Cgjh_Add::listGoods()
{
    const bool byWarehouse = chkCk->isChecked();
    const bool bySupplier = chkGhs->isChecked();
    QString sql;
    Params params;
    try {
        if (tabs->currentIndex() == 0) {
            sql = byWarehouse ? QStringLiteral("select a.*,b.kc_sl from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=? and ")
                              : QStringLiteral("select a.*,a.g_kc as kc_sl from jxc_goods a where ");
            if (byWarehouse)
                params << warehouseSn;
            sql += QStringLiteral("a.g_jy=0 and a.g_sn<>?");
            params << Purchasing::DiscountGoodsSn;
            if (bySupplier) {
                sql += QStringLiteral(" and a.ghs_sn=?");
                params << gSelSupplierSn;
            }
            dm().openQuery(GoodsJh, sql + QStringLiteral(" order by a.g_cgpl desc"), params);
        } else if (tabs->currentIndex() == 1) {
            // The goods whose class is exactly the chosen one.
            sql = byWarehouse ? QStringLiteral("select a.*,c.kc_sl from jxc_goods a,jxc_kcsp c where a.g_sn=c.g_sn and c.ck_sn=? and ")
                              : QStringLiteral("select a.*,a.g_kc as kc_sl from jxc_goods a where ");
            if (byWarehouse)
                params << warehouseSn;
            sql += QStringLiteral("a.gc_sn=? and a.g_jy=0 and a.g_sn<>?");
            params << m_classSn << Purchasing::DiscountGoodsSn;
            if (bySupplier) {
                sql += QStringLiteral(" and a.ghs_sn=?");
                params << gSelSupplierSn;
            }
            dm().openQuery(Goods2, sql + QStringLiteral(" order by a.g_cgpl desc"), params);
        } else {
            dm().reopenQuery(Zjjh);
        }
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Cgjh_Add::filter()
{
    const QString key = tkey->text().trimmed();
    if (activeGrid() == cxGrid2View)
        cxGrid2View->setKeyword(key, {"name", "jm", "g_sn"});
    else
        activeGrid()->setKeyword(key, {"g_name", "g_jm", "g_sn"});
}

void TF_Cgjh_Add::openStaged()
{
    try {
        dm().openQuery(Tempspxf,
                       QStringLiteral("select a.*,b.g_name,b.dw_name from jxc_tempspxf a,jxc_goods b where a.g_sn=b.g_sn "
                                      "and a.a_name=? order by a.id desc"),
                       {gOperatorName});
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Cgjh_Add::stageCurrent()
{
    gPickerMode = QStringLiteral("cgjh_add");
    QilanGrid *grid = activeGrid();
    if (grid->currentRow() < 0)
        return;
    gSelGoodsSn = grid->value(QStringLiteral("g_sn")).toString();
    gQueryKey = chkCk->isChecked() ? QString() : QStringLiteral("all");
    if (auto *sele = Forms::get<TF_Cgjh_Sele>(QStringLiteral("TF_Cgjh_Sele"), this)) {
        sele->receiptNo = receiptNo;
        sele->warehouseSn = warehouseSn;
        sele->exec();
    }
    gQueryKey.clear();
    openStaged();
}

void TF_Cgjh_Add::addNewGoods()
{
    gPickerMode = QStringLiteral("cgjh_add");
    // The line dialog that follows the new goods shows its stock in this warehouse.
    if (auto *sele = Forms::get<TF_Cgjh_Sele>(QStringLiteral("TF_Cgjh_Sele"), this)) {
        sele->receiptNo = receiptNo;
        sele->warehouseSn = warehouseSn;
    }
    Forms::showModal(QStringLiteral("TF_Cgjh_Goods_Add"), this);
    loadClasses();
    listGoods();
    openStaged();
}

void TF_Cgjh_Add::modifyStaged()
{
    if (stagedGrid->currentRow() < 0)
        return;
    auto *modi = Forms::get<TF_Cgjh_Modi>(QStringLiteral("TF_Cgjh_Modi"), this);
    if (!modi)
        return;
    gOpenerTag = QStringLiteral("cgjh_add");
    modi->stagedId = stagedGrid->value(QStringLiteral("id")).toLongLong();
    modi->goodsSn = stagedGrid->value(QStringLiteral("g_sn")).toString();
    modi->price = Money::fromVariant(stagedGrid->value(QStringLiteral("ts_dj")));
    modi->quantity = Money::fromVariant(stagedGrid->value(QStringLiteral("ts_sl")));
    modi->warehouseSn = warehouseSn;
    modi->exec();
    gOpenerTag.clear();
    openStaged();
}

void TF_Cgjh_Add::deleteStaged()
{
    if (stagedGrid->currentRow() < 0 || !Msg::ask(this, QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    const QString error = Purchasing::deleteStagedLine(stagedGrid->value(QStringLiteral("id")).toLongLong());
    if (!error.isEmpty())
        Msg::warn(this, error);
    openStaged();
}

void TF_Cgjh_Add::deleteAllStaged()
{
    if (!Msg::ask(this, QStringLiteral("您确定要删除当前全部商品吗！")))
        return;
    Purchasing::clearStaged(gOperatorName);
    openStaged();
}

bool TF_Cgjh_Add::copyIntoReceipt()
{
    const QString error = Purchasing::copyStagedToDraft(gOperatorName, receiptNo);
    if (!error.isEmpty()) {
        Msg::warn(this, error);
        return false;
    }
    copied = true;
    openStaged();
    return true;
}

void TF_Cgjh_Add::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F8:
        stageCurrent();
        return;
    case Qt::Key_F9:
        modifyStaged();
        return;
    case Qt::Key_Delete:
        deleteStaged();
        return;
    default:
        QilanForm::keyPressEvent(event);
    }
}

void TF_Cgjh_Add::closeEvent(QCloseEvent *event)
{
    const bool allowed = PurchaseUi::allowCloseWithUnsaved(this, stagedGrid->rowCount() > 0, [this] { return copyIntoReceipt(); },
                                                           [this] {
                                                               Purchasing::clearStaged(gOperatorName);
                                                               openStaged();
                                                           });
    if (!allowed) {
        event->ignore();
        return;
    }
    QilanForm::closeEvent(event);
}
