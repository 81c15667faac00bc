#include "purchasing/ui/cgth_add.h"

#include "core/fieldtext.h"
#include "core/globals.h"
#include "platform/ui/handoff.h"
#include "masterdata/ui/partnerui.h"
#include "platform/ui/classtree.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "purchasing/purchasereturnpick.h"
#include "purchasing/receiptposting.h"
#include "purchasing/ui/purchaselinepanel.h"
#include "purchasing/ui/purchaseui.h"

#include <QSqlQueryModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using PartnerUi::button;

QILAN_REGISTER_FORM(TF_Cgth_Add);
QILAN_REGISTER_FORM(TF_Cgth_Sele);

namespace {

const QString &kMoney = PurchaseUi::MoneyPattern;
const QString kGoods = QStringLiteral("Q_GoodsTh");
const QString kClassGoods = QStringLiteral("Q_Goods2");
const QString kChosen = QStringLiteral("Q_Tempspxf");
const QString kClasses = QStringLiteral("ADOQueryGoodsClass2");
const QString kHistory = QStringLiteral("Q_JhLs");
const QString kQuotes = QStringLiteral("Q_Zjbj");


void setupGoodsGrid(QilanGrid *g)
{
    g->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                   {QStringLiteral("g_name"), QStringLiteral("商品名称"), 160},
                   {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                   {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90},
                   {QStringLiteral("g_jj"), QStringLiteral("参考进价"), 80, kMoney},
                   {QStringLiteral("g_kc"), QStringLiteral("库存数"), 70},
                   {QStringLiteral("g_jm"), {}, 0, {}, true}});
    g->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("合计数量")}});
}

bool runOrWarn(QWidget *parent, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const DbError &e) {
        Msg::warn(parent, e.message());
        return false;
    }
}

bool showRefusal(QWidget *parent, const QString &error)
{
    if (error.isEmpty())
        return true;
    Msg::info(parent, error);
    return false;
}

} // namespace

// --------------------------------------------------------- line editor

ReturnLineEditor::ReturnLineEditor(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("商品信息"));
    panel = new PurchaseLinePanel(this);
    panel->setPriceCaption(QStringLiteral("退货单价："));
    auto *v = new QVBoxLayout(this);
    v->addWidget(panel);
    auto *row = new QHBoxLayout;
    connect(PurchaseUi::addOkCancel(this, row), &QPushButton::clicked, this, &ReturnLineEditor::saveLine);
    v->addLayout(row);
}

void ReturnLineEditor::setLine(const QString &goodsSn, const Money &price, const Money &quantity)
{
    panel->showGoods(goodsSn);
    panel->setStock(PurchaseReturn::totalStock(goodsSn).toString());
    panel->setPrice(price);
    panel->setQuantity(quantity);
    panel->focusQuantity();
}

void ReturnLineEditor::saveLine()
{
    if (panel->quantity().isZero()) {
        Msg::info(this, QStringLiteral("数量不能为0！"));
        return;
    }
    if (onSave && !showRefusal(this, onSave(panel->price(), panel->quantity())))
        return;
    accept();
}

// -------------------------------------------------------------- picker

TF_Cgth_Add::TF_Cgth_Add(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("增加商品(采购退货)"));
    resize(900, 620);
    tkey = PartnerUi::edit(this, QStringLiteral("tkey"), 32);
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    tabs = new QTabWidget(this);
    goodsGrid = new QilanGrid;
    goodsGrid->setObjectName(QStringLiteral("cxGrid"));
    setupGoodsGrid(goodsGrid);
    auto *classPage = new QSplitter;
    classTree = new ClassTree(classPage);
    classTree->setObjectName(QStringLiteral("RzTreeView1"));
    classGoodsGrid = new QilanGrid(classPage);
    classGoodsGrid->setObjectName(QStringLiteral("cxGridGoods2"));
    setupGoodsGrid(classGoodsGrid);
    tabs->addTab(goodsGrid, QStringLiteral("商品清单"));
    tabs->addTab(classPage, QStringLiteral("商品列表"));

    chosenGrid = new QilanGrid(this);
    chosenGrid->setObjectName(QStringLiteral("cxGrid1"));
    chosenGrid->setColumns({{QStringLiteral("g_name"), QStringLiteral("商品名称"), 160},
                            {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                            {QStringLiteral("ts_dj"), QStringLiteral("进价"), 80, kMoney},
                            {QStringLiteral("ts_sl"), QStringLiteral("数量"), 70},
                            {QStringLiteral("ts_zje"), QStringLiteral("总金额"), 90, kMoney},
                            {QStringLiteral("id"), {}, 0, {}, true},
                            {QStringLiteral("g_sn"), {}, 0, {}, true}});
    chosenGrid->setFooter({{QStringLiteral("ts_sl"), GridFooter::Sum}, {QStringLiteral("ts_zje"), GridFooter::Sum}});

    auto *btnSele = button(this, QStringLiteral("btnSele"), QStringLiteral("加入所选商品"));
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\r快捷键 F8"));
    auto *btnOK = button(this, QStringLiteral("btnOK"), QStringLiteral("确定(F5)"));
    auto *btnModi = button(this, QStringLiteral("btnModi"), QStringLiteral("修改(F9)"));
    auto *btnDel = button(this, QStringLiteral("btnDel"), QStringLiteral("删除(Del)"));
    auto *btnCancel = button(this, QStringLiteral("btnCancel"), QStringLiteral("取消(Esc)"));
    chosenGrid->addMenuAction(QStringLiteral("修改(&X)"), btnModi);
    chosenGrid->addMenuAction(QStringLiteral("删除(&Y)"), btnDel);
    chosenGrid->addMenuAction(QStringLiteral("删除全部(&Z)"), [this] { deleteAll(); });

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询：")));
    top->addWidget(tkey, 1);
    top->addWidget(btnSele);
    auto *chosenBox = new QVBoxLayout;
    chosenBox->addWidget(new QLabel(QStringLiteral("所选商品")));
    chosenBox->addWidget(chosenGrid, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(tabs, 3);
    v->addLayout(chosenBox, 2);
    v->addLayout(PartnerUi::buttonRow({btnModi, btnDel, btnOK, btnCancel}));

    connect(tkey, &QLineEdit::textChanged, this, [this](const QString &t) {
        shownGoods()->setKeyword(t.trimmed(), {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    });
    connect(btnSele, &QPushButton::clicked, this, &TF_Cgth_Add::addCurrent);
    connect(goodsGrid, &QilanGrid::rowDoubleClicked, this, &TF_Cgth_Add::addCurrent);
    connect(classGoodsGrid, &QilanGrid::rowDoubleClicked, this, &TF_Cgth_Add::addCurrent);
    connect(btnOK, &QPushButton::clicked, this, &TF_Cgth_Add::takeList);
    connect(btnModi, &QPushButton::clicked, this, &TF_Cgth_Add::modifyChosen);
    connect(chosenGrid, &QilanGrid::rowDoubleClicked, this, &TF_Cgth_Add::modifyChosen);
    connect(btnDel, &QPushButton::clicked, this, &TF_Cgth_Add::deleteChosen);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(tabs, &QTabWidget::currentChanged, this, &TF_Cgth_Add::openClassGoods);
    connect(classTree, &ClassTree::nodeChosen, this, &TF_Cgth_Add::openClassGoods);
}

QilanGrid *TF_Cgth_Add::shownGoods() const { return tabs->currentIndex() == 1 ? classGoodsGrid : goodsGrid; }

void TF_Cgth_Add::FormActivate()
{
    m_taken = false;
    const bool onlySupplied = FieldText::isOn(gParamReturnOnlySupplied);
    runOrWarn(this, [&] {
        if (onlySupplied)
            dm().openQuery(kGoods,
                           QStringLiteral("select distinct a.* from jxc_goods a,jxc_jhsp b,jxc_jhd c where a.g_sn=b.g_sn "
                                          "and b.j_sn=c.j_sn and a.g_jy=0 and a.g_sn<>'00000000' and c.ghs_sn=? order by a.id"),
                           {gSelSupplierSn});
        else
            dm().openQuery(kGoods, QStringLiteral("select * from jxc_goods where g_jy=0 and g_sn<>'00000000' order by id"));
        const QString error = PurchaseReturn::clearStaged(gOperatorName);
        if (!error.isEmpty())
            throw DbError(error);
        QList<ClassNode> nodes;
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select gc_cid,gc_pid,gc_name,gc_sn from jxc_goodsclass where gc_pid<>0 order by id"));
        while (q.next())
            nodes.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
        classTree->setNodes(nodes);
    });
    goodsGrid->setSourceModel(dm().query(kGoods));
    reloadChosen();
    // The first class in tree order without sub-classes is chosen.
    for (QTreeWidgetItemIterator it(classTree); *it; ++it)
        if ((*it)->childCount() == 0) {
            classTree->setCurrentItem(*it);
            break;
        }
    tabs->setCurrentIndex(0);
    tkey->clear();
    tkey->setFocus();
}

void TF_Cgth_Add::FormClose()
{
    for (const QString &q : {kGoods, kChosen, kClasses, QStringLiteral("Q_Zjjh"), kClassGoods})
        dm().closeQuery(q);
}

void TF_Cgth_Add::openClassGoods()
{
    if (tabs->currentIndex() != 1)
        return;
    const QString gc = classTree->currentCode();
    runOrWarn(this, [&] {
        if (FieldText::isOn(gParamReturnOnlySupplied))
            dm().openQuery(kClassGoods,
                           QStringLiteral("select distinct a.* from jxc_goods a,jxc_goodsclass b,jxc_jhsp c,jxc_jhd d "
                                          "where a.gc_sn=b.gc_sn and c.j_sn=d.j_sn and a.g_jy=0 and a.g_sn<>'00000000' "
                                          "and a.g_sn=c.g_sn and b.gc_sn=? and d.ghs_sn=? order by a.g_cgpl desc"),
                           {gc, gSelSupplierSn});
        else
            dm().openQuery(kClassGoods,
                           QStringLiteral("select distinct a.* from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn "
                                          "and a.g_jy=0 and a.g_sn<>'00000000' and b.gc_sn=? order by a.g_cgpl desc"),
                           {gc});
    });
    classGoodsGrid->setSourceModel(dm().query(kClassGoods));
    classGoodsGrid->setKeyword(tkey->text().trimmed(), {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
}

void TF_Cgth_Add::reloadChosen()
{
    runOrWarn(this, [&] {
        dm().openQuery(kChosen,
                       QStringLiteral("select b.g_name,b.dw_name,a.*,a.ts_dj*a.ts_dzl as g_sj from jxc_tempspxf a,jxc_goods b "
                                      "where a.ts_dzl>0 and a.g_sn=b.g_sn and a.a_name=? order by a.id desc"),
                       {gOperatorName});
    });
    chosenGrid->setSourceModel(dm().query(kChosen));
}

void TF_Cgth_Add::addCurrent()
{
    gPickerMode = QStringLiteral("2");
    QilanGrid *g = shownGoods();
    if (g->rowCount() == 0)
        return;
    gSelGoodsSn = g->value(QStringLiteral("g_sn")).toString();
    const Money stock = Money::fromVariant(g->value(QStringLiteral("g_kc")));
    if (!showRefusal(this, PurchaseReturn::pickRefusal(stock, gParamAllowZeroStock, gParamCostMethod)))
        return;
    Forms::showModal(QStringLiteral("TF_Cgth_Sele"), this);
    reloadChosen();
}

void TF_Cgth_Add::takeList()
{
    if (!showRefusal(this, PurchaseReturn::takeStaged(returnNo, gOperatorName)))
        return;
    m_taken = true;
    reloadChosen();
    close();
}

void TF_Cgth_Add::modifyChosen()
{
    if (chosenGrid->rowCount() == 0)
        return;
    gLineEditMode = QStringLiteral("6");
    ReturnLineEditor editor(this);
    editor.setLine(chosenGrid->value(QStringLiteral("g_sn")).toString(),
                   Money::fromVariant(chosenGrid->value(QStringLiteral("ts_dj"))),
                   Money::fromVariant(chosenGrid->value(QStringLiteral("ts_sl"))));
    const qint64 id = chosenGrid->value(QStringLiteral("id")).toLongLong();
    editor.onSave = [id](const Money &p, const Money &q) { return PurchaseReturn::changeStagedLine(id, p, q); };
    if (editor.exec() == QDialog::Accepted)
        reloadChosen();
}

void TF_Cgth_Add::deleteChosen()
{
    if (chosenGrid->rowCount() == 0 || !Msg::ask(this, QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    showRefusal(this, PurchaseReturn::deleteStagedLine(chosenGrid->value(QStringLiteral("id")).toLongLong()));
    reloadChosen();
}

void TF_Cgth_Add::deleteAll()
{
    if (!Msg::ask(this, QStringLiteral("您确定要删除当前全部商品吗！")))
        return;
    showRefusal(this, PurchaseReturn::clearStaged(gOperatorName));
    reloadChosen();
}

void TF_Cgth_Add::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F8: addCurrent(); return;
        case Qt::Key_F9: modifyChosen(); return;
        case Qt::Key_Delete: deleteChosen(); return;
        default: break;
        }
    }
    QilanForm::keyPressEvent(event);
}

void TF_Cgth_Add::closeEvent(QCloseEvent *event)
{
    if (!m_taken && chosenGrid->rowCount() > 0) {
        switch (Msg::askYesNoCancel(this, QStringLiteral("当前单据还未保存，是否保存？"))) {
        case Msg::Answer::Yes:
            if (!showRefusal(this, PurchaseReturn::takeStaged(returnNo, gOperatorName))) {
                event->ignore();
                return;
            }
            break;
        case Msg::Answer::No:
            showRefusal(this, PurchaseReturn::clearStaged(gOperatorName));
            break;
        case Msg::Answer::Cancel:
            event->ignore();
            return;
        }
    }
    QilanForm::closeEvent(event);
}

// ---------------------------------------------------------- line dialog

TF_Cgth_Sele::TF_Cgth_Sele(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("商品信息(采购退货)"));
    resize(760, 560);
    panel = new PurchaseLinePanel(this);
    panel->setPriceCaption(QStringLiteral("退货单价："));
    tabs = new QTabWidget(this);
    historyGrid = new QilanGrid;
    historyGrid->setObjectName(QStringLiteral("cxGridJhLs"));
    historyGrid->setColumns({{QStringLiteral("j_jhrq"), QStringLiteral("供货日期"), 90},
                             {QStringLiteral("j_sn"), QStringLiteral("单据号"), 120},
                             {QStringLiteral("jh_dj"), QStringLiteral("采购单价"), 80, kMoney},
                             {QStringLiteral("jh_sl"), QStringLiteral("数量"), 70},
                             {QStringLiteral("jh_zje"), QStringLiteral("总金额"), 90, kMoney}});
    quoteGrid = new QilanGrid;
    quoteGrid->setObjectName(QStringLiteral("cxGridZjbj"));
    quoteGrid->setColumns({{QStringLiteral("gb_bjrq"), QStringLiteral("报价日期"), 90},
                           {QStringLiteral("gb_bj"), QStringLiteral("报价"), 80, kMoney},
                           {QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80, kMoney},
                           {QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80, kMoney},
                           {QStringLiteral("u_name"), QStringLiteral("报价人"), 70},
                           {QStringLiteral("gb_note"), QStringLiteral("备注"), 140}});
    tabs->addTab(historyGrid, QStringLiteral("该商品进货记录"));
    tabs->addTab(quoteGrid, QStringLiteral("报价记录"));
    auto takeHistory = [this] {
        if (historyGrid->rowCount() > 0)
            copyHistoryRow();
    };
    auto takeQuote = [this] {
        if (quoteGrid->rowCount() > 0)
            panel->setPrice(Money::fromVariant(quoteGrid->value(QStringLiteral("gb_bj"))));
    };
    connect(historyGrid, &QilanGrid::rowDoubleClicked, this, takeHistory);
    historyGrid->addMenuAction(QStringLiteral("确定(&Y)"), takeHistory);
    historyGrid->addMenuAction(QStringLiteral("查询(&Z)"), [this] {
        gOpenerTag = QStringLiteral("th");
        Forms::showModal(QStringLiteral("TF_Cgjh_Sele_Search"), this);
        gOpenerTag.clear();
    });
    connect(quoteGrid, &QilanGrid::rowDoubleClicked, this, takeQuote);
    quoteGrid->addMenuAction(QStringLiteral("确定(&Z)"), takeQuote);

    auto *box = new QGroupBox(QStringLiteral("商品信息"), this);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(panel);
    auto *v = new QVBoxLayout(this);
    v->addWidget(box);
    v->addWidget(tabs, 1);
    auto *row = new QHBoxLayout;
    connect(PurchaseUi::addOkCancel(this, row), &QPushButton::clicked, this, &TF_Cgth_Sele::addRow);
    v->addLayout(row);
}

void TF_Cgth_Sele::FormActivate()
{
    tabs->setCurrentIndex(0);
    runOrWarn(this, [&] {
        panel->showGoods(gSelGoodsSn);
        QSqlQuery q = dm().openSelect(QStringLiteral("select g_kc,g_pjjj,g_scjj,g_jj from jxc_goods where g_sn=?"), {gSelGoodsSn});
        const bool found = q.next();
        panel->setStock(found ? Money::fromVariant(q.value(0)).toString() : QStringLiteral("0"));
        const int priceAt = gParamPurchasePriceMode == QLatin1String("1") ? 2 : gParamPurchasePriceMode == QLatin1String("2") ? 3 : 1;
        panel->setPrice(found ? Money::fromVariant(q.value(priceAt)) : Money());
        panel->tsl->clear();
        dm().openQuery(kHistory,
                       QStringLiteral("select b.j_jhrq,a.* from jxc_jhsp a,jxc_jhd b where a.j_sn=b.j_sn and a.g_sn=? "
                                      "order by a.id desc"),
                       {gSelGoodsSn});
        dm().openQuery(kQuotes,
                       QStringLiteral("select a.g_jj,a.g_sj,b.gb_bjrq,b.gb_bj,b.gb_note,c.u_name from jxc_goods a,jxc_ghsbj b,"
                                      "jxc_user c where a.g_sn=b.g_sn and b.u_sn=c.u_sn and b.g_sn=? and b.ghs_sn=? "
                                      "order by b.id"),
                       {gSelGoodsSn, gSelSupplierSn});
    });
    historyGrid->setSourceModel(dm().query(kHistory));
    quoteGrid->setSourceModel(dm().query(kQuotes));
    tabs->setTabVisible(1, quoteGrid->rowCount() > 0);
    panel->focusQuantity();
}

void TF_Cgth_Sele::FormClose()
{
    dm().closeQuery(kHistory);
    dm().closeQuery(kQuotes);
}

void TF_Cgth_Sele::addRow()
{
    if (showRefusal(this, PurchaseReturn::stageLine(gSelGoodsSn, panel->price(), panel->quantity(), gOperatorName)))
        accept();
}

bool TF_Cgth_Sele::takeHistoryRow(const QString &receiptNo)
{
    if (!historyGrid->locate(QStringLiteral("j_sn"), receiptNo))
        return false;
    copyHistoryRow();
    return true;
}

void TF_Cgth_Sele::copyHistoryRow()
{
    panel->setPrice(Money::fromVariant(historyGrid->value(QStringLiteral("jh_dj"))));
    panel->setQuantity(Money::fromVariant(historyGrid->value(QStringLiteral("jh_sl"))));
}
