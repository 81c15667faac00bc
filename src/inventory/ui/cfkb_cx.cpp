#include "inventory/ui/cfkb.h"

#include "accounts/documentprint.h"
#include "core/datamodule.h"
#include "core/globals.h"
#include "inventory/ui/stockdocui.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "platform/ui/combofill.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QVBoxLayout>

namespace {

DocumentQueryPanel::Setup panelSetup()
{
    DocumentQueryPanel::Setup s;
    s.keyCaption = QStringLiteral("商品编号：");
    s.dateCaption = QStringLiteral("拆分时间：");
    s.linesCaption = QStringLiteral("单据详细信息：");
    s.docLabelName = QStringLiteral("cfdjbh");
    s.goodsLabelName = QStringLiteral("gname");
    return s;
}

// The table and column names of one of the two document types.
struct Names {
    QString header, lines, date, cost, qty, note, price, amount, verb;
};

Names namesOf(bool bundles)
{
    if (bundles)
        return {QStringLiteral("jxc_kbd"), QStringLiteral("jxc_kbsp"), QStringLiteral("kb_kbrq"), QStringLiteral("kb_cbj"),
                QStringLiteral("kb_sl"),   QStringLiteral("kb_note"),  QStringLiteral("kb_dj"),   QStringLiteral("kb_zje"),
                QStringLiteral("捆绑")};
    return {QStringLiteral("jxc_cfd"), QStringLiteral("jxc_cfsp"), QStringLiteral("cf_cfrq"), QStringLiteral("cf_cbj"),
            QStringLiteral("cf_sl"),   QStringLiteral("cf_note"),  QStringLiteral("cf_dj"),   QStringLiteral("cf_zje"),
            QStringLiteral("拆分")};
}

QString linesSql(const Names &n)
{
    return QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,c.ck_name from %1 a "
                          "join jxc_goods b on a.g_sn=b.g_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
                          "where a.gl_djh=? order by a.id")
        .arg(n.lines);
}

}

// ================================================================ query page

CfkbQueryPanel::CfkbQueryPanel(QWidget *parent)
    : DocumentQueryPanel(panelSetup(), parent)
    , m_docs(new QSqlQueryModel(this))
    , m_lines(new QSqlQueryModel(this))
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
    for (QLabel *l : findChildren<QLabel *>())
        if (l->text() == QStringLiteral("拆分时间："))
            labelType = l;
    labelType->setObjectName(QStringLiteral("labelType"));
    comType = new QComboBox(this);
    comType->setObjectName(QStringLiteral("comType"));
    comType->addItems({QStringLiteral("商品拆分"), QStringLiteral("商品捆绑")});
    if (auto *top = qobject_cast<QHBoxLayout *>(layout()->itemAt(0)->layout())) {
        top->insertWidget(0, new QLabel(QStringLiteral("单据类型："), this));
        top->insertWidget(1, comType);
    }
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
    docGrid->setColumns({{QStringLiteral("gl_djh"), n.verb + QStringLiteral("单号"), 125},
                         {n.date, n.verb + QStringLiteral("日期"), 80},
                         {QStringLiteral("ck_name"), bundles() ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 75},
                         {QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称"), 120},
                         {n.cost, QStringLiteral("成本价"), 70, money},
                         {n.qty, QStringLiteral("数量"), 50},
                         {QStringLiteral("zje"), QStringLiteral("总金额"), 80, money},
                         {QStringLiteral("u_name"), QStringLiteral("经办人"), 60},
                         {QStringLiteral("a_name"), QStringLiteral("操作员"), 60},
                         {n.note, QStringLiteral("备注"), 90},
                         {QStringLiteral("dw_name"), {}, 0, {}, true},
                         {QStringLiteral("gg_name"), {}, 0, {}, true},
                         {QStringLiteral("color_name"), {}, 0, {}, true}});
    docGrid->setFooter({{QStringLiteral("gl_djh"), GridFooter::Count, QStringLiteral("单据合计：")},
                        {n.qty, GridFooter::Sum},
                        {QStringLiteral("zje"), GridFooter::Sum}});
    lineGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                          {QStringLiteral("g_name"), QStringLiteral("商品名称"), 160},
                          {n.price, QStringLiteral("单价"), 80, money},
                          {n.qty, QStringLiteral("数量"), 60},
                          {n.amount, QStringLiteral("总金额"), 90, money},
                          {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                          {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80},
                          {QStringLiteral("color_name"), QStringLiteral("颜色"), 50},
                          {QStringLiteral("ck_name"), bundles() ? QStringLiteral("出库仓库") : QStringLiteral("入库仓库"), 90}});
    lineGrid->setFooter({{QStringLiteral("g_sn"), GridFooter::Count, QStringLiteral("商品合计：")},
                         {n.qty, GridFooter::Sum},
                         {n.amount, GridFooter::Sum}});
}

void CfkbQueryPanel::enter()
{
    tdate1->setDate(QDate(Clock::today().year(), Clock::today().month(), 1));
    tdate2->setDate(Clock::today());
    tchkKey->clear();
    {
        const QSignalBlocker block(comType);
        comType->setCurrentIndex(0);
    }
    showType();
    runQuery();
}

void CfkbQueryPanel::runQuery()
{
    const Names n = namesOf(bundles());
    const QString like = QLatin1Char('%') + tchkKey->text().trimmed() + QLatin1Char('%');
    QVariantList params{tdate1->date().toString(DisplayFormat::DayFormat), tdate2->date().toString(DisplayFormat::DayFormat),
                        like, like, like};
    QString where;
    if (!m_filter.warehouseSn.isEmpty()) {
        where += QStringLiteral(" and a.ck_sn=?");
        params << m_filter.warehouseSn;
    }
    if (!m_filter.handlerSn.isEmpty()) {
        where += QStringLiteral(" and a.u_sn=?");
        params << m_filter.handlerSn;
    }
    guarded([&] {
        fillGrid(docGrid, m_docs,
                 QStringLiteral("select a.*,b.g_name,b.g_jm,c.ck_name,b.dw_name,b.gg_name,b.color_name,"
                                "round(a.%2*a.%3,4) as zje,d.u_name from %1 a join jxc_goods b on a.g_sn=b.g_sn "
                                "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user d on a.u_sn=d.u_sn "
                                "where a.%4>=? and a.%4<=? and (b.g_name like ? or b.g_jm like ? or b.g_sn like ?)%5 "
                                "order by a.id desc")
                     .arg(n.header, n.cost, n.qty, n.date, where),
                 params);
    });
    docGrid->setCurrentRow(0);
    refreshLines();
}

void CfkbQueryPanel::refreshLines()
{
    const QString number = docGrid->rowCount() > 0 ? docGrid->value(QStringLiteral("gl_djh")).toString() : QString();
    docLabel->setText(number);
    guarded([&] { fillGrid(lineGrid, m_lines, linesSql(namesOf(bundles())), {number}); });
}

Report CfkbQueryPanel::documentReport() const
{
    const DocumentPrint::Content c = DocumentPrint::reprint(docGrid->value(QStringLiteral("gl_djh")).toString());
    return Report::filled(c.templateName, c.variables, {c.lineFields, c.lines});
}

// ================================================================ filter dialog

TF_Cfkb_Cx::TF_Cfkb_Cx(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Cfkb_Cx"));
    setWindowTitle(QStringLiteral("拆分/捆绑查询"));
    ckname = new QLabel(QStringLiteral("拆分仓库："), this);
    ckname->setObjectName(QStringLiteral("ckname"));
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    comUser = new QComboBox(this);
    comUser->setObjectName(QStringLiteral("comUser"));
    for (QComboBox *c : {comCk, comUser})
        c->setMinimumWidth(200);
    auto *form = new QGridLayout;
    form->addWidget(ckname, 0, 0);
    form->addWidget(comCk, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("经 办 人："), this), 1, 0);
    form->addWidget(comUser, 1, 1);
    auto *buttons = new QHBoxLayout;
    StockDocUi::okExitButtons(this, buttons, QStringLiteral("btnOk"));
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
}

void TF_Cfkb_Cx::FormActivate()
{
    QString error;
    if (!fillCombo(comCk, StockDocUi::allWarehouses(), &error) || !fillCombo(comUser, StockDocUi::allHandlers(), &error))
        Msg::warn(this, error);
    comCk->setCurrentIndex(0);
    comUser->setCurrentIndex(0);
}

CfkbQueryPanel::Filter TF_Cfkb_Cx::filter() const
{
    return {StockDocUi::chosenKey(comCk), StockDocUi::chosenKey(comUser)};
}

bool CfkbQueryPanel::hasDocument() const
{
    return docGrid->rowCount() > 0;
}
