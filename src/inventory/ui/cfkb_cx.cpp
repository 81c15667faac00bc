/*
 * Lists the saved splits or bundles with their lines, and offers a small dialog that narrows the
 * list by warehouse and handler. The base panel calls back into openView() and openLines(), and
 * the type box decides which documents these ask for. Column names differ between the two types,
 * so showType() must rebuild the grids before runQuery() loads rows of the other type. The dialog
 * returns its choice by value; the page keeps it and passes it along with each documents query.
 */
#include "inventory/ui/cfkb.h"

#include "accounts/ui/documentview.h"
#include "core/querymodel.h"
#include "inventory/splitqueries.h"
#include "inventory/ui/stockdocui.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/combofill.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/report.h"
#include "ui/windowentry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A free function because the base class needs the setup before the panel itself exists. The
// constructor later searches for the date label by the caption given here, so the two texts must
// stay the same.
DocumentQueryPanel::Setup cfkbPanelSetup()
{
    DocumentQueryPanel::Setup s;
    s.keyCaption = QStringLiteral("商品编号：");
    s.dateCaption = QStringLiteral("拆分时间：");
    s.linesCaption = QStringLiteral("单据详细信息：");
    s.docLabelName = QStringLiteral("cfdjbh");
    s.goodsLabelName = QStringLiteral("gname");
    return s;
}

// The column names and the verb of one of the two document types.
struct Names {
    // The date, cost and note columns belong to the documents grid, price and amount to the lines
    // grid, and qty to both. The verb is put in front of captions.
    QString date, cost, qty, note, price, amount, verb;
};

Names namesOf(bool bundles)
{
    // The values are matched to the fields of Names by position, so both lists must keep the order
    // of its declaration.
    if (bundles)
        return {QStringLiteral("kb_kbrq"), QStringLiteral("kb_cbj"), QStringLiteral("kb_sl"), QStringLiteral("kb_note"),
                QStringLiteral("kb_dj"),   QStringLiteral("kb_zje"), QStringLiteral("捆绑")};
    return {QStringLiteral("cf_cfrq"), QStringLiteral("cf_cbj"), QStringLiteral("cf_sl"), QStringLiteral("cf_note"),
            QStringLiteral("cf_dj"),   QStringLiteral("cf_zje"), QStringLiteral("拆分")};
}

}

// ================================================================ query page

CfkbQueryPanel::CfkbQueryPanel(QWidget *parent)
    : DocumentQueryPanel(cfkbPanelSetup(), parent)
{
    tchkKey->setObjectName(QStringLiteral("tGoodsName"));
    tchkKey->setPlaceholderText(QStringLiteral("回车键开始查询"));
    tdate1->setObjectName(QStringLiteral("tdate11"));
    tdate2->setObjectName(QStringLiteral("tdate12"));
    btnMenu->setObjectName(QStringLiteral("btnMenu1"));
    btnSearch2->setObjectName(QStringLiteral("btnSearch1"));
    docGrid->setObjectName(QStringLiteral("cxGrid31View"));
    lineGrid->setObjectName(QStringLiteral("cxGrid32View"));
    // One view only: the documents with the lines of the current one.
    for (QRadioButton *r : {rbDjb, rbHzb, rbMxb})
        r->hide();
    // The base panel's date label is found by its text, and it must be found before showType(),
    // which writes to it.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->text() == QStringLiteral("拆分时间："))
            labelType = l;
    labelType->setObjectName(QStringLiteral("labelType"));
    comType = new QComboBox(this);
    comType->setObjectName(QStringLiteral("comType"));
    comType->addItems({QStringLiteral("商品拆分"), QStringLiteral("商品捆绑")});
    // The type box goes in front of the first row of the base panel's layout; if that row were not
    // a horizontal layout, the box would get no place in it.
    if (auto *top = qobject_cast<QHBoxLayout *>(layout()->itemAt(0)->layout())) {
        top->insertWidget(0, new QLabel(QStringLiteral("单据类型："), this));
        top->insertWidget(1, comType);
    }
    // Called before the signal is connected: this sets up the columns without running a query,
    // which is left to enter().
    showType();
    connect(comType, &QComboBox::currentIndexChanged, this, [this] {
        showType();
        runQuery();
    });
}

bool CfkbQueryPanel::bundles() const
{
    return comType->currentIndex() == 1;
}

void CfkbQueryPanel::showType()
{
    const Names n = namesOf(bundles());
    labelType->setText(n.verb + QStringLiteral("时间："));
    docLabel->setObjectName(bundles() ? QStringLiteral("kbdjbh") : QStringLiteral("cfdjbh"));
    const QString money = DisplayFormat::MoneyPattern;
    Grids g;
    // The header's warehouse is the mirror of the lines' warehouse: a split takes its goods out of
    // the one here and puts products into those below, a bundle the other way round. The header
    // total is named zje for both types, while the line total has a name for each type.
    g.documents = {{{"gl_djh", n.verb + QStringLiteral("单号"), 125},
                    {n.date, n.verb + QStringLiteral("日期"), 80},
                    {"ck_name", bundles() ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 75},
                    {"g_sn", QStringLiteral("商品编号"), 80},
                    {"g_name", QStringLiteral("商品名称"), 120},
                    {n.cost, QStringLiteral("成本价"), 70, money},
                    {n.qty, QStringLiteral("数量"), 50},
                    {"zje", QStringLiteral("总金额"), 80, money},
                    {"u_name", QStringLiteral("经办人"), 60},
                    {"a_name", QStringLiteral("操作员"), 60},
                    {n.note, QStringLiteral("备注"), 90},
                    {"dw_name", {}, 0, {}, true},
                    {"gg_name", {}, 0, {}, true},
                    {"color_name", {}, 0, {}, true}},
                   {{"gl_djh", GridFooter::Count, QStringLiteral("单据合计：")}, {n.qty, GridFooter::Sum}, {"zje", GridFooter::Sum}}};
    g.lines = {{{"g_sn", QStringLiteral("商品编号"), 90},
                {"g_name", QStringLiteral("商品名称"), 160},
                {n.price, QStringLiteral("单价"), 80, money},
                {n.qty, QStringLiteral("数量"), 60},
                {n.amount, QStringLiteral("总金额"), 90, money},
                {"dw_name", QStringLiteral("单位"), 50},
                {"gg_name", QStringLiteral("规格型号"), 80},
                {"color_name", QStringLiteral("颜色"), 50},
                {"ck_name", bundles() ? QStringLiteral("出库仓库") : QStringLiteral("入库仓库"), 90}},
               {{"g_sn", GridFooter::Count, QStringLiteral("商品合计：")}, {n.qty, GridFooter::Sum}, {n.amount, GridFooter::Sum}}};
    // Replaces the columns and footers of both grids together, so the headers and lines never
    // follow different types.
    setGrids(g);
}

void CfkbQueryPanel::enter()
{
    StockDocUi::thisMonth(this);
    tchkKey->clear();
    {
        // Going back from bundles to splits would otherwise run the query from the signal and once
        // more at the end. With the signal blocked, showType() has to be called by hand.
        const QSignalBlocker block(comType);
        comType->setCurrentIndex(0);
    }
    showType();
    runQuery();
}

void CfkbQueryPanel::openView(View, QueryModel &into)
{
    // The view argument is ignored because the buttons that switch views are hidden. Dates and
    // goods text are read from the widgets at the moment of the query.
    Inventory::SplitQueries::openDocuments(into, bundles(), tdate1->date(), tdate2->date(), tchkKey->text(), m_filter);
}

void CfkbQueryPanel::openLines(QueryModel &into, const QString &number)
{
    Inventory::SplitQueries::openLines(into, bundles(), number);
}

Report CfkbQueryPanel::documentReport() const
{
    // The document is looked up by the number in the current row, so callers check hasDocument()
    // first, as previewSaved() does.
    const DocumentPrint::Content c = DocumentPrint::reprint(docGrid->value(QStringLiteral("gl_djh")).toString());
    return DocumentPrint::report(c);
}

// ================================================================ filter dialog

TF_Cfkb_Cx::TF_Cfkb_Cx(QWidget *parent, bool bundles)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Cfkb_Cx"));
    setWindowTitle(QStringLiteral("拆分/捆绑查询"));
    ckname = new QLabel(bundles ? QStringLiteral("捆绑仓库：") : QStringLiteral("拆分仓库："), this);
    ckname->setObjectName(QStringLiteral("ckname"));
    comCk = StockDocUi::filterBox(this, QStringLiteral("comCk"));
    comUser = StockDocUi::filterBox(this, QStringLiteral("comUser"));
    StockDocUi::filterDialog(this, {{ckname, comCk}, {new QLabel(QStringLiteral("经 办 人："), this), comUser}});
}

CfkbQueryPanel::Filter TF_Cfkb_Cx::open(QWidget *parent, bool bundles)
{
    Windows::Opening<TF_Cfkb_Cx> w(parent, bundles);
    w.run();
    // The choice is read from the dialog's boxes after it has run. If there is no window to read,
    // an empty filter is returned.
    return w.window() ? w->filter() : CfkbQueryPanel::Filter();
}

void TF_Cfkb_Cx::FormActivate()
{
    StockDocUi::fillFilter(this, {comCk}, comUser);
}

CfkbQueryPanel::Filter TF_Cfkb_Cx::filter() const
{
    // Matched by position: the warehouse first, then the handler.
    return {StockDocUi::chosenKey(comCk), StockDocUi::chosenKey(comUser)};
}

bool CfkbQueryPanel::hasDocument() const
{
    return docGrid->rowCount() > 0;
}
