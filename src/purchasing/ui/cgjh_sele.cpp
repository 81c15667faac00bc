#include "purchasing/ui/cgjh_sele.h"

#include "core/globals.h"
#include "platform/ui/handoff.h"
#include "core/lookup.h"
#include "core/ui/inputfilter.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "purchasing/receiptdraft.h"
#include "purchasing/ui/cgth_add.h"
#include "purchasing/ui/purchaselinepanel.h"
#include "purchasing/ui/purchaseui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QVBoxLayout>

QILAN_REGISTER_FORM(TF_Cgjh_Sele);
QILAN_REGISTER_FORM(TF_Cgjh_Sele_Search);

using PurchaseUi::MoneyPattern;

TF_Cgjh_Sele::TF_Cgjh_Sele(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Cgjh_Sele"));
    setWindowTitle(QStringLiteral("商品信息(采购进货)"));
    panel = new PurchaseLinePanel(this);

    tabs = new QTabWidget(this);
    historyGrid = new QilanGrid(this);
    historyGrid->setObjectName(QStringLiteral("cxGridJhLs"));
    historyGrid->setColumns({{"j_jhrq", QStringLiteral("供货日期"), 90},
                             {"j_sn", QStringLiteral("单据号"), 120},
                             {"jh_dj", QStringLiteral("采购单价"), 80, MoneyPattern},
                             {"jh_sl", QStringLiteral("数量"), 60},
                             {"jh_zje", QStringLiteral("总金额"), 90, MoneyPattern}});
    historyGrid->setFooter({{"jh_sl", GridFooter::Sum}});
    historyGrid->setSourceModel(dm().query(QStringLiteral("Q_JhLs")));
    historyGrid->addMenuAction(QStringLiteral("确定(&Y)"), [this] { takeHistory(); });
    historyGrid->addMenuAction(QStringLiteral("查询(&Z)"), [this] {
        gOpenerTag = QStringLiteral("jh");
        Forms::showModal(QStringLiteral("TF_Cgjh_Sele_Search"), this);
    });
    connect(historyGrid, &QilanGrid::rowDoubleClicked, this, [this] { takeHistory(); });

    quoteGrid = new QilanGrid(this);
    quoteGrid->setObjectName(QStringLiteral("cxGridZjbj"));
    quoteGrid->setColumns({{"gb_bjrq", QStringLiteral("报价日期"), 90},
                           {"gb_bj", QStringLiteral("报价"), 80, QStringLiteral("0.00")},
                           {"g_jj", QStringLiteral("预设进价"), 80},
                           {"g_sj", QStringLiteral("预设售价"), 80},
                           {"u_name", QStringLiteral("报价人"), 80},
                           {"gb_note", QStringLiteral("备注"), 160}});
    quoteGrid->setSourceModel(dm().query(QStringLiteral("Q_Zjbj")));
    quoteGrid->addMenuAction(QStringLiteral("确定(&Z)"), [this] { takeQuote(); });
    connect(quoteGrid, &QilanGrid::rowDoubleClicked, this, [this] { takeQuote(); });
    tabs->addTab(historyGrid, QStringLiteral("该商品进货记录"));
    tabs->addTab(quoteGrid, QStringLiteral("报价记录"));

    auto *buttons = new QHBoxLayout;
    connect(PurchaseUi::addOkCancel(this, buttons), &QPushButton::clicked, this, &TF_Cgjh_Sele::save);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(panel);
    top->addWidget(tabs, 1);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(860, 360);
}

void TF_Cgjh_Sele::FormActivate()
{
    const QString goods = gSelGoodsSn;
    panel->showGoods(goods);
    panel->setStock(dm().queryScalar(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goods}));
    panel->setPrice(Purchasing::proposedPurchasePrice(goods, gParamPurchasePriceMode));
    panel->setQuantity(Money());
    tabs->setCurrentIndex(0);
    if (gPickerMode == QLatin1String("cgjh_add"))
        panel->setStock(gQueryKey == QLatin1String("all") ? stockQty(warehouseSn, goods, QStringLiteral("all"))
                                                          : stockInWarehouse(warehouseSn, goods));
    if (gPickerMode == QLatin1String("3")) {
        panel->setPrice(Money::fromString(quotePrice));
        gPickerMode = QStringLiteral("1");
    }
    try {
        dm().openQuery(QStringLiteral("Q_JhLs"),
                       QStringLiteral("select b.j_jhrq,a.* from jxc_jhsp a,jxc_jhd b where a.j_sn=b.j_sn and a.g_sn=? "
                                      "order by a.id desc"),
                       {goods});
        dm().openQuery(QStringLiteral("Q_Zjbj"),
                       QStringLiteral("select a.g_jj,a.g_sj,b.gb_bjrq,b.gb_bj,b.gb_note,c.u_name from jxc_goods a,jxc_ghsbj b,"
                                      "jxc_user c where a.g_sn=b.g_sn and b.u_sn=c.u_sn and b.g_sn=? and b.ghs_sn=? order by b.id"),
                       {goods, gSelSupplierSn});
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    tabs->setTabVisible(1, quoteGrid->rowCount() > 0);
    panel->focusQuantity();
}

void TF_Cgjh_Sele::FormClose()
{
    dm().closeQuery(QStringLiteral("Q_JhLs"));
    dm().closeQuery(QStringLiteral("Q_Zjbj"));
}

void TF_Cgjh_Sele::takeHistory()
{
    if (historyGrid->currentRow() < 0)
        return;
    panel->setPrice(Money::fromVariant(historyGrid->value(QStringLiteral("jh_dj"))));
    panel->setQuantity(Money::fromVariant(historyGrid->value(QStringLiteral("jh_sl"))));
}

void TF_Cgjh_Sele::takeQuote()
{
    if (quoteGrid->currentRow() >= 0)
        panel->setPrice(Money::fromVariant(quoteGrid->value(QStringLiteral("gb_bj"))));
}

bool TF_Cgjh_Sele::takeHistoryRow(const QString &number)
{
    if (!historyGrid->locate(QStringLiteral("j_sn"), number))
        return false;
    takeHistory();
    return true;
}

void TF_Cgjh_Sele::save()
{
    if (PurchaseUi::refuseZeroQuantity(this, panel->quantity().isZero()))
        return;
    QString error;
    if (gPickerMode == QLatin1String("cgjh"))
        error = Purchasing::addDraftLine(receiptNo, gSelGoodsSn, panel->price(), panel->quantity(), gOperatorName);
    else if (gPickerMode == QLatin1String("cgjh_add"))
        error = Purchasing::stageLine(gSelGoodsSn, panel->price(), panel->quantity(), gOperatorName);
    else
        return; // a quote shown on its own writes nothing
    if (!error.isEmpty()) {
        Msg::warn(this, error);
        return;
    }
    accept();
}

TF_Cgjh_Sele_Search::TF_Cgjh_Sele_Search(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Cgjh_Sele_Search"));
    setWindowTitle(QStringLiteral("选择单据"));
    tdjh = new QLineEdit(this);
    tdjh->setObjectName(QStringLiteral("tdjh"));
    TypingFilter::install(tdjh);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("单据号："), this));
    row->addWidget(tdjh);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    connect(PurchaseUi::addOkCancel(this, buttons), &QPushButton::clicked, this, &TF_Cgjh_Sele_Search::find);
    layout->addLayout(buttons);
}

void TF_Cgjh_Sele_Search::FormActivate()
{
    tdjh->setFocus();
}

void TF_Cgjh_Sele_Search::find()
{
    const QString number = tdjh->text().trimmed();
    bool found = false;
    if (gOpenerTag == QLatin1String("jh")) {
        if (auto *sele = Forms::get<TF_Cgjh_Sele>(QStringLiteral("TF_Cgjh_Sele")))
            found = sele->takeHistoryRow(number);
    } else if (gOpenerTag == QLatin1String("th")) {
        if (auto *sele = Forms::get<TF_Cgth_Sele>(QStringLiteral("TF_Cgth_Sele")))
            found = sele->takeHistoryRow(number);
    }
    if (!found) {
        Msg::info(this, QStringLiteral("列表中没有该数据,请重新输入！"));
        return;
    }
    accept();
}
