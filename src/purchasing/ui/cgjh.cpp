#include "purchasing/ui/cgjh.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "core/globals.h"
#include "core/lookup.h"
#include "core/schema.h"
#include "core/ui/combofill.h"
#include "core/ui/inputfilter.h"
#include "masterdata/ui/ghsgl.h"
#include "platform/clock.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/printservice.h"
#include "purchasing/receiptdraft.h"
#include "purchasing/receiptposting.h"
#include "purchasing/ui/cgjh_add.h"
#include "purchasing/ui/cgjh_goods_add.h"
#include "purchasing/ui/cgjh_import.h"
#include "purchasing/ui/cgjh_modi.h"
#include "purchasing/ui/cgjh_save_cecl.h"
#include "purchasing/ui/cgjh_sele.h"
#include "purchasing/ui/cgjhprint.h"
#include "purchasing/ui/purchaseui.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

QILAN_REGISTER_FORM(TF_Cgjh);

namespace {

const QString Jhsp = QStringLiteral("Q_Jhsp");
const QString Ghsxx = QStringLiteral("Q_Ghsxx");
const QString GhsxxLs = QStringLiteral("Q_GhsxxLs");
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

QilanGrid *supplierGrid(QWidget *parent, const QString &name, const QString &query)
{
    auto *grid = new QilanGrid(parent);
    grid->setObjectName(name);
    grid->setColumns({{"ghs_name", QStringLiteral("供货商名称"), 160},
                      {"ghs_lxr", QStringLiteral("联系人"), 70},
                      {"ghs_tele", QStringLiteral("联系电话"), 100},
                      {"ghs_address", QStringLiteral("联系地址"), 160},
                      {"gt_name", QStringLiteral("供货商类型"), 80},
                      {"ghs_sn", {}, 0, {}, true},
                      {"ghs_jm", {}, 0, {}, true}});
    grid->setSourceModel(dm().query(query));
    return grid;
}

QLineEdit *limitedBox(QWidget *parent, const QString &name, int width, bool filtered)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    if (width > 0)
        box->setMaxLength(width);
    if (filtered)
        TypingFilter::install(box);
    return box;
}

}

TF_Cgjh::TF_Cgjh(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Cgjh"));
    setWindowTitle(QStringLiteral("采购进货"));
    buildLayout();
}

void TF_Cgjh::buildLayout()
{
    jsn = new QLabel(this);
    jsn->setObjectName(QStringLiteral("jsn"));
    tghs = limitedBox(this, QStringLiteral("tghs"), Schema::columnWidth("jxc_ghsxx", "ghs_name"), true);
    tghs->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    btnSeleGhs = new QPushButton(QStringLiteral("..."), this);
    btnSeleGhs->setObjectName(QStringLiteral("btnSeleGhs"));
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    dateCg = new QDateEdit(this);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(DateFormat);
    dateCg->setCalendarPopup(true);
    comUser = new QComboBox(this);
    comUser->setObjectName(QStringLiteral("comUser"));
    lFlag = new QLabel(QStringLiteral("￥"), this);
    lFlag->setObjectName(QStringLiteral("lFlag"));
    yfje = new QLabel(this);
    yfje->setObjectName(QStringLiteral("yfje"));
    tsfje = new QDoubleSpinBox(this);
    tsfje->setObjectName(QStringLiteral("tsfje"));
    tsfje->setDecimals(2);
    tsfje->setRange(-9999999999.0, 9999999999.0);
    tsfje->setPrefix(QStringLiteral("￥"));
    tsfje->setGroupSeparatorShown(true);
    tsfje->setButtonSymbols(QAbstractSpinBox::NoButtons);
    tsn2 = limitedBox(this, QStringLiteral("tsn2"), Schema::columnWidth("jxc_jhd", "j_sn2"), true);
    tnote = limitedBox(this, QStringLiteral("tnote"), 32, true);
    auto *lsn2 = new QLabel(QStringLiteral("原始单号："), this);
    lsn2->setObjectName(QStringLiteral("lsn2"));

    auto *header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("单号"), this), 0, 0);
    header->addWidget(jsn, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("供货商："), this), 0, 2);
    auto *ghsRow = new QHBoxLayout;
    ghsRow->addWidget(tghs, 1);
    ghsRow->addWidget(btnSeleGhs);
    header->addLayout(ghsRow, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("收货仓库："), this), 0, 4);
    header->addWidget(comCk, 0, 5);
    header->addWidget(new QLabel(QStringLiteral("收货日期："), this), 1, 0);
    header->addWidget(dateCg, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("经办人："), this), 1, 2);
    header->addWidget(comUser, 1, 3);
    header->addWidget(lsn2, 1, 4);
    header->addWidget(tsn2, 1, 5);

    // Supplier chooser.
    ghsPanel = new QFrame(this);
    ghsPanel->setObjectName(QStringLiteral("ghsPanel"));
    ghsPanel->setFrameShape(QFrame::StyledPanel);
    tkey = limitedBox(ghsPanel, QStringLiteral("tkey"), 0, true);
    ghsTabs = new QTabWidget(ghsPanel);
    cxGridGhs = supplierGrid(ghsPanel, QStringLiteral("cxGridGhs"), Ghsxx);
    cxGridGhs->setFooter({{"ghs_name", GridFooter::Count}});
    cxGridGhsLs = supplierGrid(ghsPanel, QStringLiteral("cxGridGhsLs"), GhsxxLs);
    ghsTabs->addTab(cxGridGhs, QStringLiteral("全部供货商信息"));
    ghsTabs->addTab(cxGridGhsLs, QStringLiteral("最近往来供货商"));
    auto *btnGhsAdd = new QToolButton(ghsPanel);
    btnGhsAdd->setObjectName(QStringLiteral("btnGhsAdd"));
    btnGhsAdd->setText(QStringLiteral("添加供货商(F8)"));
    btnGhsAdd->setPopupMode(QToolButton::MenuButtonPopup);
    auto *addMenu = new QMenu(btnGhsAdd);
    QAction *newSupplier = addMenu->addAction(QStringLiteral("新增加供货商(&Y)"), this, [this] {
        Forms::showModal(QStringLiteral("TF_Ghsgl_Add"), this);
        reopenSupplierList();
        dm().reopenQuery(Ghsxx);
    });
    addMenu->addAction(QStringLiteral("从客户资料中复制(&Z)"), this,
                       [this] { Forms::showModal(QStringLiteral("TF_Ghsgl_Copy"), this); });
    btnGhsAdd->setMenu(addMenu);
    btnGhsAdd->setDefaultAction(newSupplier);
    btnGhsAdd->setText(QStringLiteral("添加供货商(F8)"));
    auto *btnGhsModi = new QPushButton(QStringLiteral("修改(F9)"), ghsPanel);
    btnGhsModi->setObjectName(QStringLiteral("btnGhsModi"));
    auto *btnGhsOK = new QPushButton(QStringLiteral("确定(F5)"), ghsPanel);
    btnGhsOK->setObjectName(QStringLiteral("btnGhsOK"));
    auto *btnGhsExit = new QPushButton(QStringLiteral("退出(Esc)"), ghsPanel);
    btnGhsExit->setObjectName(QStringLiteral("btnGhsExit"));
    auto *chooser = new QVBoxLayout(ghsPanel);
    chooser->addWidget(tkey);
    chooser->addWidget(ghsTabs, 1);
    auto *chooserButtons = new QHBoxLayout;
    chooserButtons->addWidget(btnGhsAdd);
    chooserButtons->addWidget(btnGhsModi);
    chooserButtons->addStretch();
    chooserButtons->addWidget(btnGhsOK);
    chooserButtons->addWidget(btnGhsExit);
    chooser->addLayout(chooserButtons);

    // Supplier account panel.
    RzPanel_Ghs1 = new QFrame(this);
    RzPanel_Ghs1->setObjectName(QStringLiteral("RzPanel_Ghs1"));
    RzPanel_Ghs1->setFrameShape(QFrame::StyledPanel);
    lGhsYf = new QLabel(RzPanel_Ghs1);
    lGhsYf->setObjectName(QStringLiteral("lGhsYf"));
    lGhsSf = new QLabel(RzPanel_Ghs1);
    lGhsSf->setObjectName(QStringLiteral("lGhsSf"));
    lGhsWf = new QLabel(RzPanel_Ghs1);
    lGhsWf->setObjectName(QStringLiteral("lGhsWf"));
    auto *btnDetail = new QToolButton(RzPanel_Ghs1);
    btnDetail->setObjectName(QStringLiteral("btnDetail"));
    btnDetail->setText(QStringLiteral("详细信息"));
    btnDetail->setPopupMode(QToolButton::InstantPopup);
    auto *detailMenu = new QMenu(btnDetail);
    detailMenu->addAction(QStringLiteral("供货商详细信息(&V)"), this,
                          [this] { Forms::showModal(QStringLiteral("TF_Cgjh_Ghs"), this); });
    detailMenu->addAction(QStringLiteral("供货商往来帐务(&W)"), this,
                          [this] { openSupplierWindow(QStringLiteral("TF_WlzwGhs"), QStringLiteral("cgjh1")); });
    detailMenu->addAction(QStringLiteral("进货信息查询(&X)"), this,
                          [this] { openSupplierWindow(QStringLiteral("TF_Cgth_Zdth"), QStringLiteral("cgjh")); });
    detailMenu->addAction(QStringLiteral("退货信息查询(&Y)"), this,
                          [this] { openSupplierWindow(QStringLiteral("TF_Cgth"), QStringLiteral("cgjh")); });
    detailMenu->addAction(QStringLiteral("我方付款明细(&Z)"), this,
                          [this] { openSupplierWindow(QStringLiteral("TF_WlzwGhs"), QStringLiteral("cgjh5")); });
    btnDetail->setMenu(detailMenu);
    auto *account = new QHBoxLayout(RzPanel_Ghs1);
    account->addWidget(new QLabel(QStringLiteral("供货商账目"), RzPanel_Ghs1));
    account->addWidget(new QLabel(QStringLiteral("应付金额："), RzPanel_Ghs1));
    account->addWidget(lGhsYf);
    account->addWidget(new QLabel(QStringLiteral("实付金额："), RzPanel_Ghs1));
    account->addWidget(lGhsSf);
    account->addWidget(new QLabel(QStringLiteral("未付金额："), RzPanel_Ghs1));
    account->addWidget(lGhsWf);
    account->addStretch();
    account->addWidget(btnDetail);

    // Lines.
    cxGridView = new QilanGrid(this);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setColumns({{"g_name", QStringLiteral("商品名称"), 180},
                            {"dw_name", QStringLiteral("单位"), 50},
                            {"gg_name", QStringLiteral("规格型号"), 100},
                            {"color_name", QStringLiteral("颜色"), 60},
                            {"jh_dj", QStringLiteral("单价"), 80},
                            {"jh_sl", QStringLiteral("数量"), 70},
                            {"jh_zje", QStringLiteral("总金额"), 90},
                            {"id", {}, 0, {}, true},
                            {"g_sn", {}, 0, {}, true},
                            {"g_jm", {}, 0, {}, true}});
    cxGridView->setFooter({{"jh_sl", GridFooter::Sum}, {"jh_zje", GridFooter::Sum}});
    cxGridView->setSourceModel(dm().query(Jhsp));
    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &TF_Cgjh::modifyLine);

    // Barcode panel.
    barcodePanel = new QFrame(this);
    barcodePanel->setObjectName(QStringLiteral("barcodePanel"));
    barcodePanel->setFrameShape(QFrame::StyledPanel);
    tSptm = limitedBox(barcodePanel, QStringLiteral("tSptm"), Schema::columnWidth("jxc_goods", "g_sptm"), false);
    auto *panelMenuButton = new QToolButton(barcodePanel);
    panelMenuButton->setObjectName(QStringLiteral("btnSptmMenu"));
    panelMenuButton->setText(QStringLiteral("▼"));
    auto *panelMenu = new QMenu(panelMenuButton);
    panelMenu->addAction(QStringLiteral("隐藏条码输入面板(&Y)"), barcodePanel, &QWidget::hide);
    openAfterScan = panelMenu->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    openAfterScan->setCheckable(true);
    connect(panelMenuButton, &QToolButton::clicked, this, [panelMenuButton, panelMenu] {
        panelMenu->popup(panelMenuButton->mapToGlobal(QPoint(-40, 13)));
    });
    auto *closeBarcode = new QToolButton(barcodePanel);
    closeBarcode->setText(QStringLiteral("X"));
    connect(closeBarcode, &QToolButton::clicked, barcodePanel, &QWidget::hide);
    auto *barcodeRow = new QHBoxLayout(barcodePanel);
    barcodeRow->addWidget(new QLabel(QStringLiteral("条码："), barcodePanel));
    barcodeRow->addWidget(tSptm, 1);
    barcodeRow->addWidget(panelMenuButton);
    barcodeRow->addWidget(closeBarcode);
    connect(tSptm, &QLineEdit::returnPressed, this, &TF_Cgjh::scanBarcode);

    // Payment account panel.
    RzPanel_Yhzh = new QFrame(this);
    RzPanel_Yhzh->setObjectName(QStringLiteral("RzPanel_Yhzh"));
    RzPanel_Yhzh->setFrameShape(QFrame::StyledPanel);
    comYhzh = new QComboBox(RzPanel_Yhzh);
    comYhzh->setObjectName(QStringLiteral("comYhzh"));
    auto *closeYhzh = new QToolButton(RzPanel_Yhzh);
    closeYhzh->setText(QStringLiteral("X"));
    connect(closeYhzh, &QToolButton::clicked, RzPanel_Yhzh, &QWidget::hide);
    auto *yhzhRow = new QHBoxLayout(RzPanel_Yhzh);
    yhzhRow->addWidget(new QLabel(QStringLiteral("同时选择付款账户："), RzPanel_Yhzh));
    yhzhRow->addWidget(comYhzh, 1);
    yhzhRow->addWidget(closeYhzh);

    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("应付金额："), this));
    totals->addWidget(lFlag);
    totals->addWidget(yfje);
    totals->addSpacing(20);
    totals->addWidget(new QLabel(QStringLiteral("实付金额："), this));
    totals->addWidget(tsfje);
    totals->addWidget(RzPanel_Yhzh);
    totals->addSpacing(20);
    totals->addWidget(new QLabel(QStringLiteral("备         注："), this));
    totals->addWidget(tnote, 1);

    // Buttons.
    btnAddOld = new QPushButton(QStringLiteral("老商品添加(F2)"), this);
    btnAddOld->setObjectName(QStringLiteral("btnAddOld"));
    btnAddNew = new QPushButton(QStringLiteral("新商品添加(F9)"), this);
    btnAddNew->setObjectName(QStringLiteral("btnAddNew"));
    btnModi = new QPushButton(QStringLiteral("修改"), this);
    btnModi->setObjectName(QStringLiteral("btnModi"));
    btnDel = new QPushButton(QStringLiteral("删除"), this);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnPrin = new QToolButton(this);
    btnPrin->setObjectName(QStringLiteral("btnPrin"));
    btnPrin->setText(QStringLiteral("打印"));
    btnPrin->setPopupMode(QToolButton::InstantPopup);
    auto *prinMenu = new QMenu(btnPrin);
    prinMenu->addAction(QStringLiteral("打印单据(&W)"), this, [this] { printDj(1); });
    prinMenu->addAction(QStringLiteral("预览单据(&X)"), this, &TF_Cgjh::previewDj);
    prinMenu->addAction(QStringLiteral("添加商品条码到打印清单中(&Z)"), this, &TF_Cgjh::addBarcodeToList);
    btnPrin->setMenu(prinMenu);
    // Never shown: the receipt offers no import or export to the operator.
    auto *btnInOut = new QToolButton(this);
    btnInOut->setObjectName(QStringLiteral("btnInOut"));
    btnInOut->setText(QStringLiteral("导入、导出"));
    btnInOut->setToolTip(QStringLiteral("模板中标题为红色的列,要求必须输入！"));
    btnInOut->setPopupMode(QToolButton::InstantPopup);
    auto *inOutMenu = new QMenu(btnInOut);
    inOutMenu->addAction(QStringLiteral("从Excel导入采购进货单(&E)"), this, [this] {
        auto *dlg = Forms::get<TF_Cgjh_Import>(QStringLiteral("TF_Cgjh_Import"), this);
        if (!dlg)
            return;
        dlg->open(m_number, gOperatorName);
        dlg->exec();
        reopenLines();
        showLineButtons();
        computeTotals();
    });
    inOutMenu->addAction(QStringLiteral("导出采购进货单到Excel(&X)"), cxGridView, &QilanGrid::exportWithDialog);
    btnInOut->setMenu(inOutMenu);
    btnInOut->hide();
    btnOK = new QPushButton(QStringLiteral("保存(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {btnAddOld, btnAddNew, btnModi, btnDel, btnOK, btnCancel})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAddOld);
    buttons->addWidget(btnAddNew);
    buttons->addWidget(btnModi);
    buttons->addWidget(btnDel);
    buttons->addWidget(btnPrin);
    buttons->addWidget(btnInOut);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    // Grid menu.
    cxGridView->addMenuAction(QStringLiteral("新增商品(&U)"), btnAddOld);
    QAction *modiAction = cxGridView->addMenuAction(QStringLiteral("修改商品(&V)"), [this] { modifyLine(); });
    QAction *delAction = cxGridView->addMenuAction(QStringLiteral("删除商品(&W)"), [this] { deleteLine(); });
    QMenu *printSub = cxGridView->menu()->addMenu(QStringLiteral("打印单据(&X)"));
    printSub->addAction(QStringLiteral("打印单据(&Y)"), this, [this] { printDj(1); });
    printSub->addAction(QStringLiteral("预览单据(&Z)"), this, &TF_Cgjh::previewDj);
    QMenu *supplierSub = cxGridView->menu()->addMenu(QStringLiteral("供货商信息(&Y)"));
    supplierSub->addAction(QStringLiteral("供货商详细信息(&Y)"), this,
                           [this] { Forms::showModal(QStringLiteral("TF_Cgjh_Ghs"), this); });
    supplierSub->addAction(QStringLiteral("供货商往来账务(&Z)"), this,
                           [this] { openSupplierWindow(QStringLiteral("TF_WlzwGhs"), QStringLiteral("cgjh1")); });
    QAction *barcodeToggle = cxGridView->menu()->addAction(QString());
    connect(barcodeToggle, &QAction::triggered, this, [this] { barcodePanel->setVisible(!barcodePanel->isVisible()); });
    connect(cxGridView, &QilanGrid::menuAboutToShow, this,
            [this, modiAction, delAction, printSub, supplierSub, barcodeToggle] {
                const bool lines = hasLines();
                for (QAction *a : {modiAction, delAction, printSub->menuAction(), supplierSub->menuAction()})
                    a->setEnabled(lines);
                barcodeToggle->setText(barcodePanel->isVisible() ? QStringLiteral("隐藏条码输入面板(&Z)")
                                                                 : QStringLiteral("显示条码输入面板(&Z)"));
            });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(ghsPanel);
    layout->addWidget(RzPanel_Ghs1);
    layout->addWidget(barcodePanel);
    layout->addWidget(cxGridView, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    resize(1000, 640);

    connect(btnAddOld, &QPushButton::clicked, this, &TF_Cgjh::addOldGoods);
    connect(btnAddNew, &QPushButton::clicked, this, &TF_Cgjh::addNewGoods);
    connect(btnModi, &QPushButton::clicked, this, &TF_Cgjh::modifyLine);
    connect(btnDel, &QPushButton::clicked, this, &TF_Cgjh::deleteLine);
    connect(btnOK, &QPushButton::clicked, this, &TF_Cgjh::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(btnSeleGhs, &QPushButton::clicked, this, &TF_Cgjh::showChooser);
    connect(btnGhsOK, &QPushButton::clicked, this, &TF_Cgjh::takeSupplier);
    connect(btnGhsExit, &QPushButton::clicked, ghsPanel, &QWidget::hide);
    connect(btnGhsModi, &QPushButton::clicked, this, [this] {
        if (cxGridGhs->rowCount() == 0)
            return;
        if (auto *modi = Forms::get<TF_Ghsgl_Modi>(QStringLiteral("TF_Ghsgl_Modi"), this)) {
            modi->setCode(cxGridGhs->value(QStringLiteral("ghs_sn")).toString());
            modi->exec();
        }
        dm().reopenQuery(Ghsxx);
    });
    connect(cxGridGhs, &QilanGrid::rowDoubleClicked, this, &TF_Cgjh::takeSupplier);
    connect(cxGridGhsLs, &QilanGrid::rowDoubleClicked, this, &TF_Cgjh::takeSupplier);
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString &t) { ghsFilter(t.trimmed()); });
    connect(dateCg, &QDateEdit::dateChanged, this, &TF_Cgjh::changeDate);
    for (QWidget *w : {static_cast<QWidget *>(tghs), static_cast<QWidget *>(comCk), static_cast<QWidget *>(comUser),
                       static_cast<QWidget *>(tnote), static_cast<QWidget *>(cxGridView->view()),
                       static_cast<QWidget *>(tsfje)})
        w->installEventFilter(this);
}

void TF_Cgjh::FormActivate()
{
    initialise();
}

void TF_Cgjh::initialise()
{
    m_initialising = true;
    const bool originalNo = FieldText::isOn(gParamOriginalDocNo);
    tsn2->setVisible(originalNo);
    if (auto *l = findChild<QLabel *>(QStringLiteral("lsn2")))
        l->setVisible(originalNo);
    barcodePanel->show();
    gSettleMode.clear();
    tsfje->setValue(0);
    ghsPanel->hide();
    RzPanel_Yhzh->hide();
    for (QWidget *w : {static_cast<QWidget *>(btnModi), static_cast<QWidget *>(btnDel), static_cast<QWidget *>(btnPrin)})
        w->hide();
    tsn2->clear();
    tnote->clear();
    try {
        m_supplierName = defaultSupplierName();
        tghs->setText(m_supplierName);
        gSelSupplierSn = defaultSupplierSn();
        yfje->clear();
        lFlag->hide();
        RzPanel_Ghs1->hide();

        m_number = nextDocumentNo(QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"), QStringLiteral("CJ"));
        jsn->setText(m_number);
        Purchasing::clearDraft(m_number);
        reopenLines();

        ComboSource handlers{QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                             QStringLiteral("where u_cg<>0 and u_name<>'' and u_name is not null")};
        fillCombo(comUser, handlers);
        comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
        fillCombo(comCk, {QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn")});
        comCk->setCurrentIndex(comCk->findText(defaultWarehouseName()));
        fillCombo(comYhzh, {QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn")});
        comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);

        dateCg->setDate(Clock::today());
        dm().openQuery(Ghsxx, QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0 order by id"));
        dm().openQuery(GhsxxLs, QStringLiteral(
            "select a.*,b.djh from jxc_ghsxx a,(select ghs_sn,max(gl_djh) as djh from jxc_goodslist where gl_flag='cj' "
            "and gl_djh<>'' and gl_djh is not null group by ghs_sn) b where a.ghs_sn=b.ghs_sn and a.ghs_forbid=0 "
            "order by b.djh desc"));
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    m_initialising = false;
    tSptm->setFocus();
}

void TF_Cgjh::FormClose()
{
    for (const QString &q : {Ghsxx, GhsxxLs, Jhsp, QStringLiteral("Q_GoodsPrin")})
        dm().closeQuery(q);
}

bool TF_Cgjh::hasLines() const
{
    return cxGridView->rowCount() > 0;
}

void TF_Cgjh::reopenLines()
{
    try {
        dm().openQuery(Jhsp,
                       QStringLiteral("select b.id,a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_kc,"
                                      "a.g_bz,b.jh_sl,b.jh_dj,b.jh_zje,b.j_sn from jxc_goods a,jxc_jhsp b "
                                      "where a.g_sn=b.g_sn and b.j_sn=? order by b.id"),
                       {m_number});
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Cgjh::computeTotals()
{
    // From the lines themselves, never from what a label shows.
    const QList<Purchasing::ReceiptLine> lines = Purchasing::receiptLines(m_number);
    const Money payable = Purchasing::payableOf(lines);
    yfje->setText(lines.isEmpty() ? QString() : payable.toString());
    lFlag->setVisible(!lines.isEmpty());
    tsfje->setValue(payable.toDouble());
}

void TF_Cgjh::showLineButtons()
{
    const bool lines = hasLines();
    for (QWidget *w : {static_cast<QWidget *>(btnModi), static_cast<QWidget *>(btnDel), static_cast<QWidget *>(btnPrin)})
        w->setVisible(lines);
}

void TF_Cgjh::addOldGoods()
{
    auto *picker = Forms::get<TF_Cgjh_Add>(QStringLiteral("TF_Cgjh_Add"), this);
    if (!picker)
        return;
    gLineEditMode = QStringLiteral("1");
    picker->open({m_number, comboKey(comCk), gSelSupplierSn, gOperatorName});
    picker->exec();
    gLineEditMode.clear();
    reopenLines();
    if (picker->taken()) {
        computeTotals();
        comUser->setFocus();
    }
    showLineButtons();
}

void TF_Cgjh::addNewGoods()
{
    auto *add = Forms::get<TF_Cgjh_Goods_Add>(QStringLiteral("TF_Cgjh_Goods_Add"), this);
    if (!add)
        return;
    add->open([this](QWidget *over, const QString &goodsSn, const QString &) {
        auto *sele = Forms::get<TF_Cgjh_Sele>(QStringLiteral("TF_Cgjh_Sele"), over);
        if (!sele)
            return;
        sele->edit(PurchaseLines::receiptLine(goodsSn, gSelSupplierSn, PurchaseLines::stockOf(goodsSn, comboKey(comCk), true)),
                   [this, goodsSn](const Money &price, const Money &quantity) {
                       return Purchasing::addDraftLine(m_number, goodsSn, price, quantity, gOperatorName);
                   });
    });
    add->exec();
    reopenLines();
    showLineButtons();
    computeTotals();
}

void TF_Cgjh::modifyLine()
{
    if (!hasLines())
        return;
    auto *modi = Forms::get<TF_Cgjh_Modi2>(QStringLiteral("TF_Cgjh_Modi2"), this);
    if (!modi)
        return;
    const qint64 id = cxGridView->value(QStringLiteral("id")).toLongLong();
    modi->edit(PurchaseLines::draftLine(cxGridView->value(QStringLiteral("g_sn")).toString(),
                                        Money::fromVariant(cxGridView->value(QStringLiteral("jh_dj"))),
                                        Money::fromVariant(cxGridView->value(QStringLiteral("jh_sl"))), comboKey(comCk)),
               [this, id](const Money &price, const Money &quantity) {
                   return Purchasing::modifyDraftLine(m_number, id, price, quantity);
               });
    reopenLines();
    computeTotals();
}

void TF_Cgjh::deleteLine()
{
    if (!hasLines() || !Msg::ask(this, QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    const QString error = Purchasing::deleteDraftLine(cxGridView->value(QStringLiteral("id")).toLongLong());
    if (!error.isEmpty())
        Msg::warn(this, error);
    reopenLines();
    showLineButtons();
    computeTotals();
}

void TF_Cgjh::scanBarcode()
{
    const QString error =
        Purchasing::addBarcodeLine(m_number, tSptm->text().trimmed(), gParamPurchasePriceMode, gOperatorName);
    if (!error.isEmpty()) {
        Msg::info(this, error);
        return;
    }
    reopenLines();
    cxGridView->setCurrentRow(cxGridView->rowCount() - 1);
    showLineButtons();
    computeTotals();
    if (openAfterScan->isChecked())
        modifyLine();
}

void TF_Cgjh::changeDate()
{
    if (m_initialising || m_number.isEmpty())
        return;
    m_number = Purchasing::renumberDraft(m_number, dateCg->date());
    jsn->setText(m_number);
    reopenLines();
}

void TF_Cgjh::showChooser()
{
    RzPanel_Yhzh->hide();
    ghsPanel->show();
}

void TF_Cgjh::ghsFilter(const QString &key)
{
    auto *grid = ghsTabs->currentIndex() == 0 ? cxGridGhs : cxGridGhsLs;
    grid->setKeyword(key, {"ghs_name", "ghs_jm", "ghs_sn", "ghs_tele", "ghs_address"});
}

void TF_Cgjh::takeSupplier()
{
    auto *grid = ghsTabs->currentIndex() == 0 ? cxGridGhs : cxGridGhsLs;
    if (grid->currentRow() < 0)
        return;
    m_supplierName = grid->value(QStringLiteral("ghs_name")).toString();
    tghs->setText(m_supplierName);
    gSelSupplierSn = grid->value(QStringLiteral("ghs_sn")).toString();
    bool showAccount = false;
    try {
        showAccount = gSelSupplierSn != defaultSupplierSn() && loadSupplierBalance(gSelSupplierSn);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    if (showAccount) {
        lGhsYf->setText(gBalanceDue + QStringLiteral(" 元"));
        lGhsSf->setText(gBalancePaid + QStringLiteral(" 元"));
        lGhsWf->setText(gBalanceOpening + QStringLiteral(" 元"));
    }
    RzPanel_Ghs1->setVisible(showAccount);
    ghsPanel->hide();
}

void TF_Cgjh::openSupplierWindow(const QString &form, const QString &tag)
{
    gOpenerTag = tag;
    gQueryKey = tghs->text().trimmed();
    Forms::showModal(form, this);
    gQueryKey.clear();
    gOpenerTag.clear();
    reopenSupplierList();
}

bool TF_Cgjh::save()
{
    // A treatment chosen in an earlier, declined attempt does not carry over.
    gSettleMode.clear();
    const QList<Purchasing::ReceiptLine> lines = Purchasing::receiptLines(m_number);
    QString refusal;
    if (lines.isEmpty())
        refusal = QStringLiteral("单据中没有业务发生，不能保存！");
    else if (tghs->text().trimmed().isEmpty() || tghs->text().trimmed() != m_supplierName.trimmed())
        refusal = QStringLiteral("请选择供货商！"); // a typed name that was never chosen names no supplier
    else if (comUser->currentText().isEmpty())
        refusal = QStringLiteral("请选择经办人！");
    else if (comCk->currentText().isEmpty())
        refusal = QStringLiteral("请选择仓库！");
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return false;
    }

    const Money payable = Purchasing::payableOf(lines);
    const Money paid = Money::fromDouble(tsfje->value()).rounded(2);
    if (payable > paid) {
        auto *cecl = Forms::get<TF_Cgjh_Save_Cecl>(QStringLiteral("TF_Cgjh_Save_Cecl"), this);
        cecl->setDifference(payable.toString(), paid.toString());
        cecl->setMode(QString());
        cecl->exec();
        gSettleMode = cecl->mode();
    }
    gSaveConfirmed = 1;
    if (!Msg::ask(this, QStringLiteral("单据保存后不能再修改，是否确认保存！\n\n管理员可以在往来账目中整单删除错误的数据！")))
        gSaveConfirmed = 2;
    if (gSaveConfirmed != 1)
        return false;

    Purchasing::Receipt r;
    r.number = m_number;
    r.supplierSn = gSelSupplierSn;
    r.warehouseSn = comboKey(comCk);
    r.handlerSn = comboKey(comUser);
    r.date = dateCg->date();
    r.lines = lines;
    r.paid = paid;
    r.accountName = comYhzh->currentText();
    r.settleMode = gSettleMode;
    r.remark = tnote->text();
    r.originalNo = tsn2->text();
    r.operatorName = gOperatorName;
    const Purchasing::PostingResult result = Purchasing::postReceipt(r);
    if (!result.ok) {
        Msg::warn(this, result.error);
        return false;
    }

    // Printing only once the receipt is committed.
    m_number = result.number;
    if (FieldText::isOn(gParamAutoPrintDoc)) {
        bool numeric = false;
        const int copies = gParamAutoPrintCopies.trimmed().toInt(&numeric);
        if (numeric && copies > 0)
            printDj(copies);
    }
    initialise();
    return true;
}

void TF_Cgjh::printDj(int copies)
{
    if (!hasLines())
        return;
    try {
        const Report report = CgjhPrint::receiptReport(printValues());
        if (!report.dataset().isEmpty())
            printService().printCopies(report, copies, this);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

CgjhPrint::Values TF_Cgjh::printValues() const
{
    return {m_number, gSelSupplierSn, tghs->text(), comCk->currentText(), dateCg->date().toString(DateFormat), tnote->text(),
            comUser->currentText(), yfje->text(), Money::fromDouble(tsfje->value()).toString()};
}

void TF_Cgjh::previewDj()
{
    if (!hasLines())
        return;
    try {
        printService().preview(CgjhPrint::receiptReport(printValues()), this);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Cgjh::addBarcodeToList()
{
    if (!hasLines())
        return;
    const QString error = Purchasing::addToBarcodeList(cxGridView->value(QStringLiteral("g_sn")).toString());
    Msg::info(this, error.isEmpty() ? QStringLiteral("商品条码添加操作执行完毕！") : error);
}

void TF_Cgjh::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        btnAddOld->click();
        return;
    case Qt::Key_F8:
        Forms::showModal(QStringLiteral("TF_Ghsgl_Add"), this);
        dm().reopenQuery(Ghsxx);
        return;
    case Qt::Key_F9:
        if (ghsPanel->isVisible())
            findChild<QPushButton *>(QStringLiteral("btnGhsModi"))->click();
        else
            btnAddNew->click();
        return;
    default:
        QilanForm::keyPressEvent(event);
    }
}

void TF_Cgjh::escape()
{
    if (ghsPanel->isVisible())
        ghsPanel->hide();
    else
        close();
}

void TF_Cgjh::closeEvent(QCloseEvent *event)
{
    // A save that stops at a check or is declined keeps the form and its lines.
    const bool allowed = PurchaseUi::allowCloseWithUnsaved(this, hasLines(), [this] { return save(); }, [this] {
        Purchasing::clearDraft(m_number);
        reopenLines();
    });
    if (!allowed) {
        event->ignore();
        return;
    }
    QilanForm::closeEvent(event);
}

bool TF_Cgjh::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == tsfje)
            RzPanel_Yhzh->setVisible(FieldText::isOn(gParamCashBank));
        else
            RzPanel_Yhzh->hide();
    } else if (event->type() == QEvent::KeyRelease && watched == tghs) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Escape && key != Qt::Key_F5) {
            showChooser();
            ghsFilter(tghs->text().trimmed());
        }
    }
    return QilanForm::eventFilter(watched, event);
}
