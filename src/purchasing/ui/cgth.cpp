#include "purchasing/ui/cgth.h"

#include "core/fieldtext.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "core/params.h"
#include "core/textutil.h"
#include "core/ui/combofill.h"
#include "core/ui/djbz.h"
#include "masterdata/ui/partnerui.h"
#include "masterdata/ui/user.h"
#include "platform/clock.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/printservice.h"
#include "purchasing/purchasequery.h"
#include "purchasing/purchasereturn.h"
#include "purchasing/ui/cgjh_modi.h"
#include "purchasing/ui/cgth_add.h"
#include "purchasing/ui/cgth_ghs.h"
#include "purchasing/ui/purchasequerypanel.h"
#include "purchasing/ui/purchaseui.h"
#include "purchasing/ui/zdth.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using PartnerUi::button;

QILAN_REGISTER_FORM(TF_Cgth);

namespace {

const QString kLines = QStringLiteral("Q_Thsp");
const QString kSuppliers = QStringLiteral("Q_Ghsxx");
const QString &kMoney = PurchaseUi::MoneyPattern;
const QString kNewHandler = QStringLiteral("新增经办人.....");

QComboBox *combo(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

} // namespace

TF_Cgth::TF_Cgth(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("采购退货"));
    resize(980, 640);
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("RzPageControl1"));
    auto *entry = new QWidget;
    auto *queryTab = new QWidget;
    tabs->addTab(entry, QStringLiteral("采购退货"));
    tabs->addTab(queryTab, QStringLiteral("退货查询"));

    // ---- header of the return
    jsn = new QLabel(entry);
    jsn->setObjectName(QStringLiteral("jsn"));
    tghs = PartnerUi::edit(entry, QStringLiteral("tghs"), 32);
    tghs->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    btnSeleGhs = button(entry, QStringLiteral("btnSeleGhs"), QStringLiteral("..."));
    comCk = combo(entry, QStringLiteral("comCk"));
    dateCg = new QDateEdit(entry);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    comUser = combo(entry, QStringLiteral("comUser"));
    btnUser = button(entry, QStringLiteral("btnUser"), QStringLiteral("..."));
    yfje = new QLabel(entry);
    yfje->setObjectName(QStringLiteral("yfje"));
    lFlag = new QLabel(QStringLiteral("￥"), entry);
    lFlag->setObjectName(QStringLiteral("lFlag"));
    tsfje = PartnerUi::amountEdit(entry, QStringLiteral("tsfje"));
    tnote = PartnerUi::edit(entry, QStringLiteral("tnote"), 32);
    btnDjbz = button(entry, QStringLiteral("btnDjbz"), QStringLiteral("..."));

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("单号")), 0, 0);
    head->addWidget(jsn, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("供货商：")), 0, 2);
    auto *ghsRow = new QHBoxLayout;
    ghsRow->addWidget(tghs, 1);
    ghsRow->addWidget(btnSeleGhs);
    head->addLayout(ghsRow, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("收货仓库：")), 0, 4);
    head->addWidget(comCk, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("收货日期：")), 1, 0);
    head->addWidget(dateCg, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("经办人：")), 1, 2);
    auto *userRow = new QHBoxLayout;
    userRow->addWidget(comUser, 1);
    userRow->addWidget(btnUser);
    head->addLayout(userRow, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("备         注：")), 1, 4);
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(tnote, 1);
    noteRow->addWidget(btnDjbz);
    head->addLayout(noteRow, 1, 5);
    head->addWidget(new QLabel(QStringLiteral("应收金额：")), 2, 0);
    auto *payRow = new QHBoxLayout;
    payRow->addWidget(lFlag);
    payRow->addWidget(yfje, 1);
    head->addLayout(payRow, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("实收金额：")), 2, 2);
    head->addWidget(tsfje, 2, 3);

    // ---- account panel
    RzPanel_Yhzh = new QWidget(entry);
    RzPanel_Yhzh->setObjectName(QStringLiteral("RzPanel_Yhzh"));
    comYhzh = combo(RzPanel_Yhzh, QStringLiteral("comYhzh"));
    auto *btnYhzhClose = button(RzPanel_Yhzh, QStringLiteral("btnYhzhClose"), QStringLiteral("X"));
    auto *yh = new QHBoxLayout(RzPanel_Yhzh);
    yh->addWidget(new QLabel(QStringLiteral("同时选择收款账户：")));
    yh->addWidget(comYhzh, 1);
    yh->addWidget(btnYhzhClose);
    head->addWidget(RzPanel_Yhzh, 2, 4, 1, 2);

    // ---- supplier account panel
    RzPanel_Ghs1 = new QWidget(entry);
    RzPanel_Ghs1->setObjectName(QStringLiteral("RzPanel_Ghs1"));
    ghsYf = new QLabel(RzPanel_Ghs1);
    ghsSf = new QLabel(RzPanel_Ghs1);
    ghsWf = new QLabel(RzPanel_Ghs1);
    btnDetail = button(RzPanel_Ghs1, QStringLiteral("btnDetail"), QStringLiteral("详细信息"));
    auto *detailMenu = new QMenu(btnDetail);
    const QStringList detailItems{QStringLiteral("供货商详细信息(&V)"), QStringLiteral("供货商往来帐务(&W)"),
                                  QStringLiteral("进货信息查询(&X)"), QStringLiteral("退货信息查询(&Y)"),
                                  QStringLiteral("我方付款明细(&Z)")};
    for (int i = 0; i < detailItems.size(); ++i)
        detailMenu->addAction(detailItems[i], this, [this, i] { supplierMenu(i); });
    btnDetail->setMenu(detailMenu);
    auto *gp = new QHBoxLayout(RzPanel_Ghs1);
    gp->addWidget(new QLabel(QStringLiteral("供货商账目")));
    for (auto [caption, label] : {std::pair{QStringLiteral("应付金额："), ghsYf}, std::pair{QStringLiteral("实付金额："), ghsSf},
                                  std::pair{QStringLiteral("未付金额："), ghsWf}}) {
        gp->addWidget(new QLabel(caption));
        gp->addWidget(label);
    }
    gp->addWidget(btnDetail);

    // ---- supplier chooser
    RzPanelGhs = new QWidget(entry);
    RzPanelGhs->setObjectName(QStringLiteral("RzPanelGhs"));
    tkey = PartnerUi::edit(RzPanelGhs, QStringLiteral("tkey"), 32);
    ghsGrid = new QilanGrid(RzPanelGhs);
    ghsGrid->setObjectName(QStringLiteral("cxGridGhs"));
    PurchaseQueryUi::setupSupplierGrid(ghsGrid, false);
    auto *btnGhsOK = button(RzPanelGhs, QStringLiteral("btnGhsOK"), QStringLiteral("确定(F5)"));
    auto *btnGhsModi = button(RzPanelGhs, QStringLiteral("btnGhsModi"), QStringLiteral("修改(F9)"));
    auto *btnGhsExit = button(RzPanelGhs, QStringLiteral("btnGhsExit"), QStringLiteral("退出(Esc)"));
    auto *gv = new QVBoxLayout(RzPanelGhs);
    gv->addWidget(tkey);
    gv->addWidget(ghsGrid, 1);
    gv->addLayout(PartnerUi::buttonRow({btnGhsModi, btnGhsOK, btnGhsExit}));

    // ---- lines
    lineGrid = new QilanGrid(entry);
    lineGrid->setObjectName(QStringLiteral("cxGrid"));
    lineGrid->setColumns({{QStringLiteral("g_name"), QStringLiteral("商品名称"), 180},
                          {QStringLiteral("dw_name"), QStringLiteral("单位"), 60},
                          {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100},
                          {QStringLiteral("color_name"), QStringLiteral("颜色"), 60},
                          {QStringLiteral("th_dj"), QStringLiteral("单价"), 90, kMoney},
                          {QStringLiteral("th_sl"), QStringLiteral("数量"), 80},
                          {QStringLiteral("th_zje"), QStringLiteral("总金额"), 100, kMoney},
                          {QStringLiteral("id"), {}, 0, {}, true},
                          {QStringLiteral("g_sn"), {}, 0, {}, true}});
    lineGrid->setFooter({{QStringLiteral("th_sl"), GridFooter::Sum}, {QStringLiteral("th_zje"), GridFooter::Sum}});

    btnAddOld = button(entry, QStringLiteral("btnAddOld"), QStringLiteral("添加商品(F2)"));
    btnZdth = button(entry, QStringLiteral("btnZdth"), QStringLiteral("整单退货"));
    btnModi = button(entry, QStringLiteral("btnModi"), QStringLiteral("修改"));
    btnDel = button(entry, QStringLiteral("btnDel"), QStringLiteral("删除"));
    btnPrin = button(entry, QStringLiteral("btnPrin"), QStringLiteral("打印"));
    auto *prinMenu = new QMenu(btnPrin);
    prinMenu->addAction(QStringLiteral("打印单据(&W)"), this, [this] { printDoc(false); });
    prinMenu->addAction(QStringLiteral("预览单据(&X)"), this, [this] { printDoc(true); });
    btnPrin->setMenu(prinMenu);
    btnOK = button(entry, QStringLiteral("btnOK"), QStringLiteral("保存(F5)"));
    btnCancel = button(entry, QStringLiteral("btnCancel"), QStringLiteral("退出(Esc)"));

    QAction *addAct = lineGrid->addMenuAction(QStringLiteral("增加商品(&V)"), btnAddOld);
    QAction *modiAct = lineGrid->addMenuAction(QStringLiteral("修改商品(&W)"), [this] { modifyLine(); });
    QAction *delAct = lineGrid->addMenuAction(QStringLiteral("删除商品(&X)"), [this] { deleteLine(); });
    QMenu *printSub = lineGrid->menu()->addMenu(QStringLiteral("打印单据(&Y)"));
    printSub->addAction(QStringLiteral("打印单据(&Y)"), this, [this] { printDoc(false); });
    printSub->addAction(QStringLiteral("预览单据(&Z)"), this, [this] { printDoc(true); });
    QMenu *ghsSub = lineGrid->menu()->addMenu(QStringLiteral("供货商信息(&Z)"));
    const QStringList ghsItems{QStringLiteral("供货商详细信息(&Y)"), QStringLiteral("供货商往来账务(&Z)")};
    for (int i = 0; i < ghsItems.size(); ++i)
        ghsSub->addAction(ghsItems[i], this, [this, i] { supplierMenu(i); });
    Q_UNUSED(addAct);
    connect(lineGrid, &QilanGrid::menuAboutToShow, this, [=, this] {
        const bool any = lineGrid->rowCount() > 0;
        modiAct->setEnabled(any);
        delAct->setEnabled(any);
        printSub->setEnabled(any);
        ghsSub->setEnabled(any);
    });

    auto *ev = new QVBoxLayout(entry);
    ev->addLayout(head);
    ev->addWidget(RzPanel_Ghs1);
    ev->addWidget(RzPanelGhs);
    ev->addWidget(lineGrid, 1);
    ev->addLayout(PartnerUi::buttonRow({btnAddOld, btnZdth, btnModi, btnDel, btnPrin, btnOK, btnCancel}));

    // ---- query tab
    query = new PurchaseQueryPanel(PurchaseQuery::Kind::Returns, queryTab);
    auto *btnChaKan = button(queryTab, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"));
    auto *btnSearch = button(queryTab, QStringLiteral("btn_Search"), QStringLiteral("高级查询"));
    auto *btnExit = button(queryTab, QStringLiteral("btn_Exit"), QStringLiteral("退出"));
    auto *qv = new QVBoxLayout(queryTab);
    qv->addWidget(query, 1);
    qv->addLayout(PartnerUi::buttonRow({btnChaKan, btnSearch, btnExit}));
    for (QilanGrid *g : {query->docGrid, query->summaryGrid, query->detailGrid})
        g->addMenuAction(QStringLiteral("打印(&Z)"), [this] { query->printList(); });
    connect(btnChaKan, &QPushButton::clicked, this, &TF_Cgth::previewSaved);
    connect(query, &PurchaseQueryPanel::previewRequested, this, &TF_Cgth::previewSaved);
    connect(btnSearch, &QPushButton::clicked, this, [this] { query->searchDialog(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);

    auto *v = new QVBoxLayout(this);
    v->addWidget(tabs);

    connect(btnAddOld, &QPushButton::clicked, this, &TF_Cgth::addGoods);
    connect(btnZdth, &QPushButton::clicked, this, &TF_Cgth::wholeReturn);
    connect(btnModi, &QPushButton::clicked, this, &TF_Cgth::modifyLine);
    connect(lineGrid, &QilanGrid::rowDoubleClicked, this, &TF_Cgth::modifyLine);
    connect(btnDel, &QPushButton::clicked, this, &TF_Cgth::deleteLine);
    connect(btnOK, &QPushButton::clicked, this, &TF_Cgth::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(btnSeleGhs, &QPushButton::clicked, this, [this] {
        RzPanel_Yhzh->hide();
        showChooser(QString());
    });
    connect(btnYhzhClose, &QPushButton::clicked, RzPanel_Yhzh, &QWidget::hide);
    connect(btnUser, &QPushButton::clicked, this, &TF_Cgth::pickHandler);
    connect(btnDjbz, &QPushButton::clicked, this, &TF_Cgth::pickRemark);
    connect(comUser, &QComboBox::activated, this, [this](int i) {
        if (comboKey(comUser, i) == kExtraItemKey) {
            comUser->setCurrentIndex(-1);
            pickHandler();
        }
    });
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString &t) { showChooser(t); });
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString &t) { PurchaseQueryUi::filterSuppliers(ghsGrid, t); });
    connect(btnGhsOK, &QPushButton::clicked, this, &TF_Cgth::takeSupplier);
    connect(ghsGrid, &QilanGrid::rowDoubleClicked, this, &TF_Cgth::takeSupplier);
    connect(btnGhsModi, &QPushButton::clicked, this, &TF_Cgth::modifySupplier);
    connect(btnGhsExit, &QPushButton::clicked, RzPanelGhs, &QWidget::hide);
    connect(dateCg, &QDateEdit::dateChanged, this, &TF_Cgth::dateChanged);
    for (QWidget *w : QList<QWidget *>{tghs, comCk, comUser, tnote, tsfje, lineGrid->view()})
        w->installEventFilter(this);
    RzPanelGhs->hide();
    RzPanel_Yhzh->hide();
    RzPanel_Ghs1->hide();
}

// ------------------------------------------------------------ lifecycle

void TF_Cgth::FormActivate()
{
    if (m_skip) {
        m_skip = false;
        return;
    }
    const bool fresh = gEditDocNo.isEmpty();
    if (fresh)
        startNewReturn();
    query->clearFilters();
    tabs->setCurrentIndex(0);
    {
        const QSignalBlocker block(dateCg);
        dateCg->setDate(Clock::today());
    }
    // A whole return keeps the refund its caller proposed.
    reloadLines(fresh);
    try {
        dm().openQuery(kSuppliers, QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0 order by id"));
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    ghsGrid->setSourceModel(dm().query(kSuppliers));
    query->resetRange();
    query->runQuery();
    if (gOpenerTag == QLatin1String("cgjh")) {
        tabs->setCurrentIndex(1);
        query->tchkKey->setText(gQueryKey);
        query->runQuery();
    }
}

void TF_Cgth::startNewReturn()
{
    RzPanelGhs->hide();
    setLineButtons(false);
    try {
        tghs->setText(defaultSupplierName());
        m_supplierSn = defaultSupplierSn();
        gSelSupplierSn = m_supplierSn;
        yfje->setText(QStringLiteral("0"));
        tsfje->setValue(0);
        lFlag->hide();
        RzPanel_Ghs1->hide();
        m_number = PurchaseReturn::nextNumber(Clock::today());
        // Lines of a return left unsaved come back under the same number,
        // and with them the receipt they take back whole.
        if (m_number != m_tieNumber) {
            m_wholeReturnOf.clear();
            m_tieNumber.clear();
        }
        jsn->setText(m_number);
        fillHandlers(true);
        QString error;
        if (!fillCombo(comCk, {QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn")}, &error)
            || !fillCombo(comYhzh, {QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn")}, &error))
            Msg::warn(this, error);
        PartnerUi::selectText(comCk, defaultWarehouseName());
        comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    tnote->clear();
}

void TF_Cgth::fillHandlers(bool purchasingOnly)
{
    ComboSource s{QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn")};
    s.condition = purchasingOnly ? QStringLiteral("where u_cg<>0 and u_name<>'' and u_name is not null")
                                 : QStringLiteral("where u_name<>'' and u_name is not null");
    s.extraItem = kNewHandler;
    s.extraAt = ComboSource::ExtraAt::Last;
    QString error;
    if (!fillCombo(comUser, s, &error))
        Msg::warn(this, error);
    comUser->setCurrentIndex(comUser->count() > 1 ? 0 : -1);
}

void TF_Cgth::fillListsForWholeReturn()
{
    fillHandlers(false);
    QString error;
    if (!fillCombo(comCk, {QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn")}, &error))
        Msg::warn(this, error);
}

void TF_Cgth::beginReturnOf(const PurchaseReturn::SourceReceipt &s, const QString &number, bool whole)
{
    m_number = number;
    jsn->setText(number);
    tnote->setText(s.remark);
    tghs->setText(s.supplierName);
    m_supplierSn = s.supplierSn;
    gSelSupplierSn = s.supplierSn;
    comCk->setCurrentIndex(comCk->findText(s.warehouseName));
    comUser->setCurrentIndex(comUser->findText(s.handlerName));
    m_wholeReturnOf = whole ? s.receiptNo : QString();
    m_tieNumber = whole ? number : QString();
    gEditDocNo = s.receiptNo;
    reloadLines(false);
    tsfje->setValue(s.refund.toDouble());
    setLineButtons(true);
}

void TF_Cgth::FormClose()
{
    for (const QString &q : {kSuppliers, QStringLiteral("Q_GhsxxLs"), kLines, QStringLiteral("Q_GoodsPrin")})
        dm().closeQuery(q);
    query->closeQueries();
    gEditDocNo.clear();
}

void TF_Cgth::closeEvent(QCloseEvent *event)
{
    gAllowClose = true;
    if (hasLines()) {
        switch (Msg::askYesNoCancel(this, QStringLiteral("当前单据还未保存，是否保存？"))) {
        case Msg::Answer::Yes:
            save();
            break;
        case Msg::Answer::No: {
            const QString error = PurchaseReturn::discardDraft(m_number);
            if (!error.isEmpty())
                Msg::warn(this, error);
            else
                m_wholeReturnOf.clear();
            break;
        }
        case Msg::Answer::Cancel:
            gAllowClose = false;
            event->ignore();
            return;
        }
    }
    QilanForm::closeEvent(event);
}

// ---------------------------------------------------------------- lines

bool TF_Cgth::hasLines() const
{
    try {
        return !m_number.isEmpty() && PurchaseReturn::hasDraftLines(m_number);
    } catch (const DbError &) {
        return lineGrid->rowCount() > 0;
    }
}

void TF_Cgth::reloadLines(bool resetRefund)
{
    try {
        dm().openQuery(kLines,
                       QStringLiteral("select b.id,a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,"
                                      "b.th_sl,b.th_dj,b.th_zje,b.gl_djh from jxc_goods a,jxc_thsp b where a.g_sn=b.g_sn "
                                      "and b.gl_djh=? order by b.id"),
                       {m_number});
        m_payable = PurchaseReturn::payableOf(m_number);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    lineGrid->setSourceModel(dm().query(kLines));
    const bool any = lineGrid->rowCount() > 0;
    // Payable and refund always follow the lines, also for lines left
    // standing under the number by a return that was never saved.
    yfje->setText(m_payable.toString());
    lFlag->setVisible(any);
    if (resetRefund || !any)
        tsfje->setValue(m_payable.toDouble());
    setLineButtons(any);
}

void TF_Cgth::setLineButtons(bool haveLines)
{
    btnModi->setVisible(haveLines);
    btnDel->setVisible(haveLines);
    btnPrin->setVisible(haveLines);
    btnSeleGhs->setVisible(!haveLines);
    tghs->setEnabled(!haveLines);
    comCk->setEnabled(!haveLines);
}

void TF_Cgth::addGoods()
{
    if (tghs->text().trimmed().isEmpty()) {
        Msg::info(this, QStringLiteral("请选择供货商！"));
        return;
    }
    gSelSupplierSn = m_supplierSn;
    auto *picker = Forms::get<TF_Cgth_Add>(QStringLiteral("TF_Cgth_Add"), this);
    if (!picker)
        return;
    picker->open({m_number, comboKey(comCk), m_supplierSn, gOperatorName});
    picker->exec();
    reloadLines(true);
    if (lineGrid->rowCount() > 0)
        comUser->setFocus();
}

void TF_Cgth::modifyLine()
{
    if (lineGrid->rowCount() == 0)
        return;
    auto *modi = Forms::get<TF_Cgjh_Modi>(QStringLiteral("TF_Cgjh_Modi"), this);
    if (!modi)
        return;
    const qint64 id = lineGrid->value(QStringLiteral("id")).toLongLong();
    const LineRequest line = PurchaseLines::returnLine(lineGrid->value(QStringLiteral("g_sn")).toString(), m_supplierSn,
                                                       Money::fromVariant(lineGrid->value(QStringLiteral("th_dj"))),
                                                       Money::fromVariant(lineGrid->value(QStringLiteral("th_sl"))));
    if (modi->edit(line, [id](const Money &price, const Money &qty) { return PurchaseReturn::changeLine(id, price, qty); })) {
        reloadLines(true);
        lineGrid->locate(QStringLiteral("id"), id);
    }
}

void TF_Cgth::deleteLine()
{
    if (lineGrid->rowCount() == 0 || !Msg::ask(this, QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    const QString error = PurchaseReturn::deleteLine(lineGrid->value(QStringLiteral("id")).toLongLong());
    if (!error.isEmpty())
        Msg::warn(this, error);
    reloadLines(true);
}

void TF_Cgth::dateChanged()
{
    try {
        const QString fresh = PurchaseReturn::nextNumber(dateCg->date());
        if (fresh == m_number || !PurchaseReturn::renumberDraft(m_number, fresh).isEmpty())
            return;
        if (m_tieNumber == m_number)
            m_tieNumber = fresh;
        m_number = fresh;
        jsn->setText(fresh);
        reloadLines(false);
    } catch (const DbError &) {
        // The form keeps its number and lines when renumbering fails.
    }
}

// ----------------------------------------------------------------- save

bool TF_Cgth::save()
{
    QString refusal;
    if (!hasLines())
        refusal = QStringLiteral("没有可保存的商品！");
    else if (tghs->text().trimmed().isEmpty())
        refusal = QStringLiteral("请选择供货商！");
    else if (comUser->currentText().isEmpty() || comboKey(comUser).isEmpty() || comboKey(comUser) == kExtraItemKey)
        refusal = QStringLiteral("请选择经办人！");
    else if (comCk->currentText().isEmpty())
        refusal = QStringLiteral("请选择仓库！");
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return false;
    }
    if (!Msg::ask(this, QStringLiteral("单据保存后不能再修改，是否确认保存？\n\n管理员可以在往来账目中整单删除错误的单据！")))
        return false;

    PurchaseReturn::Doc d;
    d.number = m_number;
    d.supplierSn = m_supplierSn;
    d.supplierName = tghs->text();
    d.warehouseSn = comboKey(comCk);
    d.warehouseName = comCk->currentText();
    d.handlerSn = comboKey(comUser);
    d.handlerName = comUser->currentText();
    d.date = dateCg->date();
    d.refund = Money::fromDouble(tsfje->value());
    d.remark = tnote->text();
    d.accountName = comYhzh->currentText();
    d.operatorName = gOperatorName;
    d.wholeReturnOf = m_wholeReturnOf;
    for (int r = 0; r < lineGrid->rowCount(); ++r)
        d.lineIds << lineGrid->value(r, QStringLiteral("id")).toLongLong();
    const PurchaseReturn::Result result = PurchaseReturn::post(d);
    if (!result.ok) {
        Msg::warn(this, result.error);
        return false;
    }
    m_wholeReturnOf.clear();
    m_tieNumber.clear();
    gEditDocNo.clear();
    FormActivate();
    return true;
}

// ------------------------------------------------------------ whole return

void TF_Cgth::wholeReturn()
{
    QString refusal;
    if (hasLines())
        refusal = PurchaseReturn::SaveFirstMessage;
    else if (tghs->text().trimmed().isEmpty())
        refusal = QStringLiteral("请选择供货商！");
    else if (comCk->count() == 0)
        refusal = QStringLiteral("请选择仓库！");
    else if (comUser->count() == 0)
        refusal = QStringLiteral("请选择经办人！");
    else if (auto *q = Forms::form(QStringLiteral("TF_Cgth_Zdth")); q && q->isVisible())
        refusal = QStringLiteral("“采购单据查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！");
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    gPickerMode = QStringLiteral("cgth");
    Forms::showModal(QStringLiteral("TF_Cgth_Zdth"), this);
    gPickerMode.clear();
    reloadLines(false);
    runReturnQuery();
}

// ----------------------------------------------------------- supplier

void TF_Cgth::showChooser(const QString &key)
{
    RzPanelGhs->show();
    PurchaseQueryUi::filterSuppliers(ghsGrid, key);
}

void TF_Cgth::takeSupplier()
{
    if (ghsGrid->rowCount() == 0)
        return;
    tghs->setText(ghsGrid->value(QStringLiteral("ghs_name")).toString());
    m_supplierSn = ghsGrid->value(QStringLiteral("ghs_sn")).toString();
    gSelSupplierSn = m_supplierSn;
    bool isDefault = true;
    try {
        isDefault = m_supplierSn == defaultSupplierSn();
        if (!isDefault)
            loadSupplierBalance(m_supplierSn);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    const QString yuan = QStringLiteral(" 元");
    ghsYf->setText(gBalanceDue + yuan);
    ghsSf->setText(gBalancePaid + yuan);
    ghsWf->setText(gBalanceOpening + yuan);
    RzPanel_Ghs1->setVisible(!isDefault);
    RzPanelGhs->hide();
}

void TF_Cgth::modifySupplier()
{
    if (ghsGrid->rowCount() == 0)
        return;
    if (PurchaseQueryUi::modifySupplier(this, ghsGrid->value(QStringLiteral("ghs_sn")).toString()))
        dm().reopenQuery(kSuppliers);
}

void TF_Cgth::supplierMenu(int item)
{
    const QString key = tghs->text().trimmed();
    gSelSupplierSn = m_supplierSn;
    switch (item) {
    case 0:
        gPartyKind = QStringLiteral("ghs");
        Forms::showModal(QStringLiteral("TF_Cgth_Ghs"), this);
        gPartyKind.clear();
        return;
    case 1:
    case 4:
        gOpenerTag = item == 1 ? QStringLiteral("cgjh1") : QStringLiteral("cgjh5");
        if (item == 1)
            gPickerMode = QStringLiteral("cgth");
        gQueryKey = key;
        Forms::showModal(QStringLiteral("TF_WlzwGhs"), this);
        break;
    case 2:
        gOpenerTag = QStringLiteral("cgjh");
        gPickerMode = QStringLiteral("cgth");
        gQueryKey = key;
        Forms::showModal(QStringLiteral("TF_Cgth_Zdth"), this);
        break;
    case 3:
        tabs->setCurrentIndex(1);
        query->tchkKey->setText(tghs->text());
        query->runQuery();
        return;
    }
    gPickerMode.clear();
    gQueryKey.clear();
    gOpenerTag.clear();
    try {
        reopenSupplierList();
    } catch (const DbError &) {
    }
    reloadLines(false);
}

void TF_Cgth::pickHandler()
{
    gOpenerTag = QStringLiteral("th");
    auto *picker = Forms::get<TF_User2>(QStringLiteral("TF_User2"), this);
    if (picker && picker->exec() == QDialog::Accepted) {
        const QString chosen = picker->chosenName();
        fillHandlers(true);
        comUser->setCurrentIndex(comUser->findText(chosen));
    }
    gOpenerTag.clear();
}

void TF_Cgth::pickRemark()
{
    gOpenerTag = QStringLiteral("th");
    Forms::showModal(QStringLiteral("TF_Djbz"), this);
    gOpenerTag.clear();
}

// ------------------------------------------------------------ printing

Report TF_Cgth::returnReport(const QString &number) const
{
    Report report(QStringLiteral("cgth"));
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm from jxc_thsp a,"
                                                 "jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
                                  {number});
    report.setDataset(ReportDataset::fromQuery(q));
    PurchaseQueryUi::setVariables(report, companyReportVariables());
    report.setVariable(QStringLiteral("gl_djh"), number);
    return report;
}

void TF_Cgth::printDoc(bool preview)
{
    if (lineGrid->rowCount() == 0)
        return;
    try {
        Report report = returnReport(m_number);
        PurchaseQueryUi::setVariables(report, PurchaseQuery::supplierVariables(m_supplierSn));
        report.setVariable(QStringLiteral("ckName"), comCk->currentText());
        report.setVariable(QStringLiteral("jhDate"), dateCg->date().toString(QStringLiteral("yyyy-MM-dd")));
        report.setVariable(QStringLiteral("Note"), tnote->text());
        report.setVariable(QStringLiteral("uName"), comUser->currentText());
        report.setVariable(QStringLiteral("yf"), amountInCapitals(yfje->text()));
        report.setVariable(QStringLiteral("sf"), amountInCapitals(Money::fromDouble(tsfje->value()).toFixed(2)));
        if (preview) {
            printService().preview(report, this);
        } else {
            m_skip = true;
            printService().print(report, this);
            m_skip = false;
        }
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Cgth::previewSaved()
{
    const QString number = query->currentNumber();
    try {
        Report report = returnReport(number);
        PurchaseQueryUi::setVariables(report, PurchaseQuery::documentVariables(PurchaseQuery::Kind::Returns, number));
        printService().preview(report, this);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Cgth::runReturnQuery() { query->runQuery(); }

// ---------------------------------------------------------------- keys

void TF_Cgth::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QilanForm::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F9:
        modifySupplier();
        return;
    case Qt::Key_F5:
        if (RzPanelGhs->isVisible())
            takeSupplier();
        else if (tabs->currentIndex() == 0)
            save();
        return;
    case Qt::Key_Escape:
        if (RzPanelGhs->isVisible())
            RzPanelGhs->hide();
        else
            close();
        return;
    case Qt::Key_F2:
        runReturnQuery();
        return;
    default:
        QilanForm::keyPressEvent(event);
    }
}

bool TF_Cgth::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == tsfje)
            RzPanel_Yhzh->setVisible(FieldText::isOn(gParamCashBank));
        else
            RzPanel_Yhzh->hide();
    }
    return QilanForm::eventFilter(watched, event);
}
