// How a document window is laid out: its header, lines, totals, buttons
// and the extras a kind asks for (documentform.h).
#include "documents/ui/documentform.h"
#include "ui/captionfit.h"

#include "ui/combofill.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = named(new QPushButton(parent), name);
    b->setText(caption);
    // Qt makes a push button inside a dialog auto-default, so Enter pressed in a field could click
    // one. Enter has to stay with the fields here, as in the barcode box, where it runs scan.
    b->setAutoDefault(false);
    if (caption == QLatin1String("..."))
        CaptionFit::button(b);
    return b;
}

// A maxLength of 0 or less leaves the QLineEdit at Qt's own limit of 32767 characters. Passing 0
// on to setMaxLength would give a box that accepts no text.
QLineEdit *box(QWidget *parent, const QString &name, int maxLength)
{
    auto *e = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    TypingFilter::install(e);
    return e;
}

QFrame *panel(QWidget *parent, const QString &name)
{
    auto *f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// The button hides the panel and does not delete it, so pointers to the panel and its fields stay
// valid and it can be shown again later.
QToolButton *closeButton(QWidget *panel)
{
    auto *b = new QToolButton(panel);
    b->setText(QStringLiteral("X"));
    QObject::connect(b, &QToolButton::clicked, panel, &QWidget::hide);
    return b;
}

}

// Kinds other than Supplier share the customer branch. The result gives the same member widgets
// different object names and captions: tghs, for instance, is named "tkh" for a customer. The
// build steps call this again when they need it, so it has to give the same answer for the same
// kind.
DocumentForm::PartyLook DocumentForm::partyLook(PartyChooser::Kind kind)
{
    using Kind = PartyChooser::Kind;
    PartyLook l;
    l.boxLength = Documents::Choices::partyNameLength(kind);
    if (kind == Kind::Supplier) {
        l.boxName = QStringLiteral("tghs");
        l.accountName = QStringLiteral("RzPanel_Ghs1");
        l.accountTitle = QStringLiteral("供货商账目");
        // figureNames and figureCaptions are matched by position, and buildPartyAccount reads
        // three of each with at(), which does not tolerate a shorter list.
        l.figureNames = {QStringLiteral("lGhsYf"), QStringLiteral("lGhsSf"), QStringLiteral("lGhsWf")};
        l.figureCaptions = {QStringLiteral("应付金额："), QStringLiteral("实付金额："), QStringLiteral("未付金额：")};
        // An entry's position is the number handed to openPartyDetail, so reordering the captions
        // changes what they open. The first two must also stay in step with gridPartyMenu, whose
        // entries open details 0 and 1.
        l.detailMenu = {QStringLiteral("供货商详细信息(&V)"), QStringLiteral("供货商往来帐务(&W)"),
                        QStringLiteral("进货信息查询(&X)"), QStringLiteral("退货信息查询(&Y)"),
                        QStringLiteral("我方付款明细(&Z)")};
        l.gridPartyMenu = {QStringLiteral("供货商详细信息(&Y)"), QStringLiteral("供货商往来账务(&Z)")};
        l.payableName = QStringLiteral("yfje");
        l.paidName = QStringLiteral("tsfje");
        return l;
    }
    // A customer or a member: the member's card and what was bought on it.
    l.boxName = QStringLiteral("tkh");
    l.accountName = QStringLiteral("RzPanel_Kh1");
    l.accountTitle = QStringLiteral("会员账目");
    l.figureNames = {QStringLiteral("urlYsje"), QStringLiteral("urlSsje"), QStringLiteral("urlWsje")};
    // The three labels change meaning here: for this branch lGhsYf, lGhsSf and lGhsWf stand beside
    // total spending, card balance and discount, not payable, paid and unpaid.
    l.figureCaptions = {QStringLiteral("累计消费："), QStringLiteral("卡内金额："), QStringLiteral("会员折扣：")};
    l.detailMenu = {QStringLiteral("客户详细信息(&V)"), QStringLiteral("客户往来帐务(&W)"), QStringLiteral("销售信息查询(&X)"),
                    QStringLiteral("退货信息查询(&Y)"), QStringLiteral("客户回款明细(&Z)")};
    l.gridPartyMenu = {QStringLiteral("客户详细信息(&Y)"), QStringLiteral("客户往来账务(&Z)")};
    l.payableName = QStringLiteral("lysje");
    l.paidName = QStringLiteral("tssje");
    return l;
}

// Creates m_header and puts it first in m_entry, so m_page and m_entry must exist already. Row 0
// holds number, party and warehouse; row 1 holds date and handler and leaves the columns from 4 on
// to addHeaderField.
void DocumentForm::buildHeader()
{
    const PartyLook look = partyLook(m_setup.party);
    jsn = named(new QLabel(m_page), m_setup.numberName);
    tghs = box(m_page, look.boxName, look.boxLength);
    tghs->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    btnSeleGhs = button(m_page, QStringLiteral("btnSeleGhs"), QStringLiteral("..."));
    comCk = named(new QComboBox(m_page), QStringLiteral("comCk"));
    dateCg = dayPicker(m_page, "dateCg");
    comUser = named(new QComboBox(m_page), QStringLiteral("comUser"));
    btnUser = button(m_page, QStringLiteral("btnUser"), QStringLiteral("..."));
    // The button is created even where it stays hidden, because the extra entry of comUser clicks
    // it.
    btnUser->setVisible(m_setup.pickersButtons);

    m_header = new QGridLayout;
    // The number is a bare label: keep it clear of the caption beside it.
    m_header->setHorizontalSpacing(12);
    // The first widget takes the free width and the second keeps its own size at its right, so a
    // box and its "..." button share one grid cell.
    auto row = [](QWidget *a, QWidget *b = nullptr) {
        auto *l = new QHBoxLayout;
        l->setSpacing(2);
        l->addWidget(a, 1);
        if (b)
            l->addWidget(b);
        return l;
    };
    m_header->addWidget(new QLabel(QStringLiteral("单号"), m_page), 0, 0);
    m_header->addWidget(jsn, 0, 1);
    auto *partyLabel = new QLabel(m_setup.partyCaption, m_page);
    m_header->addWidget(partyLabel, 0, 2);
    m_header->addLayout(row(tghs, btnSeleGhs), 0, 3);
    // Without a party field the three widgets are hidden, not left out: the layout gives hidden
    // widgets no room, and code that uses tghs or btnSeleGhs still finds them.
    for (QWidget *w : QList<QWidget *>{partyLabel, tghs, btnSeleGhs})
        w->setVisible(m_setup.partyField);
    m_header->addWidget(new QLabel(m_setup.warehouseCaption, m_page), 0, 4);
    m_header->addWidget(comCk, 0, 5);
    dateLabel = new QLabel(m_setup.dateCaption, m_page);
    dateLabel->setObjectName(m_setup.dateLabelName);
    m_header->addWidget(dateLabel, 1, 0);
    m_header->addWidget(dateCg, 1, 1);
    m_header->addWidget(new QLabel(QStringLiteral("经办人："), m_page), 1, 2);
    m_header->addLayout(row(comUser, btnUser), 1, 3);
    // Extra width goes to columns 3 and 5, the party and warehouse boxes, at about 2 to 1; the
    // captions and the number take none of it.
    m_header->setColumnStretch(3, 2);
    m_header->setColumnStretch(5, 1);
    m_entry->addLayout(m_header);

    connect(btnSeleGhs, &QPushButton::clicked, this, &DocumentForm::showChooser);
    // textEdited fires on the operator's typing and not on setText, so filling in the chosen party
    // from code does not open the chooser again.
    connect(tghs, &QLineEdit::textEdited, this, &DocumentForm::showChooser);
    connect(dateCg, &QDateEdit::dateChanged, this, &DocumentForm::changeDate);
    // activated comes from the operator's choice alone, so the setCurrentIndex call inside does
    // not lead back here.
    connect(comUser, &QComboBox::activated, this, [this](int i) {
        // The entry with kExtraItemKey is a command and not a handler. The selection is cleared
        // before the click so that the entry does not remain as the document's handler.
        if (comboKey(comUser, i) == kExtraItemKey) {
            comUser->setCurrentIndex(-1);
            // click() works on a hidden button as long as it is enabled, so this entry also serves
            // forms where btnUser is not shown.
            btnUser->click();
        }
    });

    // The chosen party's account.
    buildPartyAccount(look);
}

// Takes the look that buildHeader has already fetched. The build steps append to m_entry, so the
// order of their calls is the order on the page from top to bottom; this panel comes right under
// the header.
void DocumentForm::buildPartyAccount(const PartyLook &look)
{
    RzPanel_Ghs1 = panel(m_page, look.accountName);
    lGhsYf = named(new QLabel(RzPanel_Ghs1), look.figureNames.at(0));
    lGhsSf = named(new QLabel(RzPanel_Ghs1), look.figureNames.at(1));
    lGhsWf = named(new QLabel(RzPanel_Ghs1), look.figureNames.at(2));
    btnDetail = named(new QToolButton(RzPanel_Ghs1), QStringLiteral("btnDetail"));
    btnDetail->setText(QStringLiteral("详细信息"));
    btnDetail->setPopupMode(QToolButton::InstantPopup);
    btnDetail->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The measured width covers the text alone; the extra 32 pixels leave room for the frame and
    // the menu arrow. A text 60 pixels wide gives a minimum of 92.
    btnDetail->setMinimumWidth(btnDetail->fontMetrics().horizontalAdvance(btnDetail->text()) + 32);
    m_detailMenu = new QMenu(btnDetail);
    const QStringList &items = look.detailMenu;
    // The index is captured by value, because the loop variable is gone by the time an action is
    // triggered.
    for (int i = 0; i < items.size(); ++i)
        m_detailMenu->addAction(items[i], this, [this, i] { openPartyDetail(i); });
    btnDetail->setMenu(m_detailMenu);
    auto *account = new QHBoxLayout(RzPanel_Ghs1);
    account->setContentsMargins(6, 2, 6, 2);
    account->addWidget(new QLabel(look.accountTitle, RzPanel_Ghs1));
    const QList<QLabel *> figures{lGhsYf, lGhsSf, lGhsWf};
    for (int i = 0; i < figures.size(); ++i) {
        account->addSpacing(12);
        account->addWidget(new QLabel(look.figureCaptions.at(i), RzPanel_Ghs1));
        account->addWidget(figures.at(i));
    }
    account->addStretch();
    account->addWidget(btnDetail);
    m_entry->addWidget(RzPanel_Ghs1);
}

// Fields go into row 1 from left to right in the order of the calls: the first takes columns 4 and
// 5, under the warehouse, the second 6 and 7. The caption is used only when no label is passed.
// Needs m_header, so buildHeader must have run.
void DocumentForm::addHeaderField(const QString &caption, QWidget *field, QWidget *label)
{
    if (!label)
        label = new QLabel(caption, m_page);
    m_header->addWidget(label, 1, 4 + 2 * m_headerCount);
    m_header->addWidget(field, 1, 5 + 2 * m_headerCount);
    ++m_headerCount;
}

void DocumentForm::buildLines()
{
    barcodePanel = panel(m_page, m_setup.barcodeName);
    tSptm = named(new QLineEdit(barcodePanel), QStringLiteral("tSptm"));
    tSptm->setMaxLength(Documents::Choices::barcodeLength());
    auto *menuButton = named(new QToolButton(barcodePanel), QStringLiteral("btnSptmMenu"));
    menuButton->setText(QStringLiteral("▼"));
    auto *menu = new QMenu(menuButton);
    // Once hidden, the panel can be brought back from the grid's menu, provided
    // m_setup.barcodePanel put the toggle there.
    menu->addAction(QStringLiteral("隐藏条码输入面板(&Y)"), barcodePanel, &QWidget::hide);
    // Nothing is connected to this action here; its check mark itself holds the operator's choice.
    openAfterScan = menu->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    openAfterScan->setCheckable(true);
    menuButton->setMenu(menu);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto *barcodeRow = new QHBoxLayout(barcodePanel);
    barcodeRow->setContentsMargins(6, 2, 6, 2);
    barcodeRow->addWidget(new QLabel(QStringLiteral("条码："), barcodePanel));
    barcodeRow->addWidget(tSptm, 1);
    barcodeRow->addWidget(menuButton);
    barcodeRow->addWidget(closeButton(barcodePanel));
    // Enter runs scan, which also suits scanners that type the code and finish it with Enter.
    connect(tSptm, &QLineEdit::returnPressed, this, &DocumentForm::scan);
    m_entry->addWidget(barcodePanel);

    lineGrid = named(new QilanGrid(m_page), m_setup.linesName);
    lineGrid->setColumns(m_setup.lineColumns);
    lineGrid->setFooter(m_setup.lineFooter);
    connect(lineGrid, &QilanGrid::rowDoubleClicked, this, [this] { modifyLine(); });
    // The stretch of 1 gives the grid the spare height; the other rows of m_entry are added
    // without one and keep their natural height.
    m_entry->addWidget(lineGrid, 1);
}

// The payable, paid and account widgets are created whether or not the kind shows totals, so code
// that fills or reads them needs no check. The setup decides only whether they are laid out or
// hidden.
void DocumentForm::buildTotals()
{
    lFlag = named(new QLabel(m_page), QStringLiteral("lFlag"));
    lFlag->hide(); // the amount carries its own "￥"
    const PartyLook look = partyLook(m_setup.party);
    yfje = named(new QLabel(m_page), look.payableName);
    yfje->setMinimumWidth(110);
    tsfje = named(new QDoubleSpinBox(m_page), look.paidName);
    tsfje->setDecimals(2);
    // A QDoubleSpinBox starts with a range of 0 to 99.99 and clamps what it is given, so without
    // this an amount of 250 would become 99.99. The lower bound lets negative amounts in.
    tsfje->setRange(-9999999999.0, 9999999999.0);
    // The prefix is display only: value() returns the bare number.
    tsfje->setPrefix(QStringLiteral("￥"));
    tsfje->setGroupSeparatorShown(true);
    tsfje->setButtonSymbols(QAbstractSpinBox::NoButtons);
    tsfje->setMinimumWidth(120);
    tnote = box(m_page, QStringLiteral("tnote"), 32);
    btnDjbz = button(m_page, QStringLiteral("btnDjbz"), QStringLiteral("..."));
    btnDjbz->setVisible(m_setup.pickersButtons);

    RzPanel_Yhzh = panel(m_page, QStringLiteral("RzPanel_Yhzh"));
    comYhzh = named(new QComboBox(RzPanel_Yhzh), QStringLiteral("comYhzh"));
    auto *yh = new QHBoxLayout(RzPanel_Yhzh);
    yh->setContentsMargins(4, 0, 4, 0);
    yh->addWidget(new QLabel(m_setup.accountCaption, RzPanel_Yhzh));
    yh->addWidget(comYhzh, 1);
    // Hiding the panel does not clear comYhzh: an account chosen before stays selected.
    yh->addWidget(closeButton(RzPanel_Yhzh));

    auto *totals = new QHBoxLayout;
    if (m_setup.totals) {
        totals->addWidget(new QLabel(m_setup.payableCaption, m_page));
        totals->addWidget(lFlag);
        totals->addWidget(yfje);
        totals->addWidget(new QLabel(m_setup.paidCaption, m_page));
        totals->addWidget(tsfje);
        totals->addWidget(RzPanel_Yhzh);
        totals->addSpacing(12);
    } else {
        // Widgets outside a layout would be drawn at the top left corner of the page, over the
        // header, so they must be hidden. lFlag is hidden already.
        for (QWidget *w : QList<QWidget *>{yfje, tsfje, RzPanel_Yhzh})
            w->hide();
    }
    totals->addWidget(new QLabel(QStringLiteral("备         注："), m_page));
    totals->addWidget(tnote, 1);
    totals->addWidget(btnDjbz);
    m_entry->addLayout(totals);
}

// Must follow buildLines, since the menu entries are added to lineGrid and the toggle uses
// barcodePanel. It must come before buildExtras, which inserts further buttons into m_buttons.
void DocumentForm::buildButtons()
{
    btnAddOld = button(m_page, QStringLiteral("btnAddOld"), m_setup.addCaption);
    btnModi = button(m_page, QStringLiteral("btnModi"), m_setup.modifyCaption);
    btnDel = button(m_page, QStringLiteral("btnDel"), m_setup.deleteCaption);
    btnPrin = named(new QToolButton(m_page), QStringLiteral("btnPrin"));
    btnPrin->setText(m_setup.printCaption);
    btnPrin->setPopupMode(QToolButton::InstantPopup);
    btnPrin->setMinimumWidth(btnPrin->fontMetrics().horizontalAdvance(btnPrin->text()) + 36);
    auto *prin = new QMenu(btnPrin);
    prin->addAction(QStringLiteral("打印单据(&W)"), this, [this] { printDocument(1); });
    prin->addAction(QStringLiteral("预览单据(&X)"), this, [this] { previewDocument(); });
    btnPrin->setMenu(prin);
    // The keys in the captions are plain text to Qt: setText makes a shortcut from an & and from
    // nothing else.
    btnOK = button(m_page, QStringLiteral("btnOK"), QStringLiteral("保存(F5)"));
    btnCancel = button(m_page, QStringLiteral("btnCancel"), QStringLiteral("退出(Esc)"));
    m_buttons = new QHBoxLayout;
    for (QWidget *w : QList<QWidget *>{btnAddOld, btnModi, btnDel, btnPrin})
        m_buttons->addWidget(w);
    // The stretch keeps the editing buttons at the left and pushes save and exit to the right
    // edge.
    m_buttons->addStretch();
    m_buttons->addWidget(btnOK);
    m_buttons->addWidget(btnCancel);
    m_entry->addLayout(m_buttons);

    // The lambdas take no argument, so the bool that clicked carries is dropped and does not reach
    // a parameter of addGoods or modifyLine.
    connect(btnAddOld, &QPushButton::clicked, this, [this] { addGoods(); });
    connect(btnModi, &QPushButton::clicked, this, [this] { modifyLine(); });
    connect(btnDel, &QPushButton::clicked, this, &DocumentForm::deleteLine);
    connect(btnOK, &QPushButton::clicked, this, &DocumentForm::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);

    // The grid's menu repeats the buttons.
    const QStringList &m = m_setup.gridMenu;
    // gridMenu is read by position: add, modify, delete, print, party. value() gives an empty
    // caption where the list is too short, while at() would not allow it.
    lineGrid->addMenuAction(m.value(0), btnAddOld);
    QAction *modi = lineGrid->addMenuAction(m.value(1), [this] { modifyLine(); });
    QAction *del = lineGrid->addMenuAction(m.value(2), [this] { deleteLine(); });
    m_gridPrint = lineGrid->menu()->addMenu(m.value(3));
    m_gridPrint->addAction(m_setup.gridPrintMenu.value(0), this, [this] { printDocument(1); });
    m_gridPrint->addAction(m_setup.gridPrintMenu.value(1), this, [this] { previewDocument(); });
    m_gridParty = lineGrid->menu()->addMenu(m.value(4));
    const PartyLook look = partyLook(m_setup.party);
    m_gridParty->addAction(look.gridPartyMenu.value(0), this, [this] { openPartyDetail(0); });
    m_gridParty->addAction(look.gridPartyMenu.value(1), this, [this] { openPartyDetail(1); });
    // A submenu's entry is hidden through its menuAction; the visibility of the QMenu itself
    // concerns the popup.
    m_gridParty->menuAction()->setVisible(m_setup.partyField);
    QAction *barcodeToggle = nullptr;
    if (m_setup.barcodePanel) {
        // The empty caption is not seen, because the text is set each time the menu is about to
        // open and follows the panel's state then.
        barcodeToggle = lineGrid->menu()->addAction(QString());
        connect(barcodeToggle, &QAction::triggered, this, [this] { barcodePanel->setVisible(!barcodePanel->isVisible()); });
    }
    // The local pointers are captured by value, since this runs long after the function has
    // returned. Modify, delete, print and party need a line and are greyed without one; adding and
    // the barcode toggle stay usable on an empty document.
    connect(lineGrid, &QilanGrid::menuAboutToShow, this, [=, this] {
        const bool lines = hasLines();
        for (QAction *a : {modi, del, m_gridPrint->menuAction(), m_gridParty->menuAction()})
            a->setEnabled(lines);
        if (barcodeToggle)
            barcodeToggle->setText(barcodePanel->isVisible() ? QStringLiteral("隐藏条码输入面板(&Z)")
                                                             : QStringLiteral("显示条码输入面板(&Z)"));
    });
}

// Runs after the header, lines and buttons, whose widgets it extends. tsn2, btnAddNew and btnInOut
// get a widget here only when the setup asks for them, so code that uses them must allow for their
// absence.
void DocumentForm::buildExtras()
{
    if (!m_setup.originalNumberLabel.isEmpty()) {
        tsn2 = named(new QLineEdit(this), QStringLiteral("tsn2"));
        if (m_setup.originalNumberLength > 0)
            tsn2->setMaxLength(m_setup.originalNumberLength);
        TypingFilter::install(tsn2);
        auto *label = named(new QLabel(this), m_setup.originalNumberLabel);
        label->setText(QStringLiteral("原始单号："));
        // The caption can be empty because a ready label is passed, which carries its own text and
        // object name.
        addHeaderField(QString(), tsn2, label);
    }
    if (m_setup.newGoods) {
        btnAddNew = button(this, QStringLiteral("btnAddNew"), QStringLiteral("新商品添加(F9)"));
        btnAddNew->setVisible(m_setup.newGoodsShown);
        // Index 1 puts it right after btnAddOld, ahead of modify and delete.
        m_buttons->insertWidget(1, btnAddNew);
        connect(btnAddNew, &QPushButton::clicked, this, [this] { addNewGoods(); });
    }
    if (m_setup.barcodeList)
        btnPrin->menu()->addAction(QStringLiteral("添加商品条码到打印清单中(&Z)"), this, [this] {
            // This menu is not greyed on an empty document as the grid's is, so the check is
            // needed before the current row is read.
            if (!hasLines())
                return;
            const Documents::PostingOutcome listed = m_setup.barcodeList(lineGrid->value(QStringLiteral("g_sn")).toString());
            Msg::info(this, listed ? QStringLiteral("商品条码添加操作执行完毕！") : listed.error);
        });
    // Everything below concerns the import and export button alone. An extra added after this
    // return would be missing from kinds without inOutCaption.
    if (m_setup.inOutCaption.isEmpty())
        return;
    btnInOut = named(new QToolButton(this), QStringLiteral("btnInOut"));
    btnInOut->setText(m_setup.inOutCaption);
    btnInOut->setToolTip(m_setup.inOutTip);
    btnInOut->setPopupMode(QToolButton::InstantPopup);
    auto *inOut = new QMenu(btnInOut);
    // The position in m_setup.imports is the number importLines receives, so the two must keep the
    // same order.
    for (int i = 0; i < m_setup.imports.size(); ++i)
        inOut->addAction(m_setup.imports.at(i), this, [this, i] { importLines(i); });
    if (!m_setup.exportCaption.isEmpty())
        inOut->addAction(m_setup.exportCaption, lineGrid, &QilanGrid::exportWithDialog);
    btnInOut->setMenu(inOut);
    btnInOut->setMinimumWidth(btnInOut->fontMetrics().horizontalAdvance(btnInOut->text()) + 36);
    btnInOut->setVisible(m_setup.inOutShown);
    // The position is looked up because btnAddNew may have shifted the row: btnPrin stands at
    // index 3 without it and at 4 with it, so this button goes to 4 or 5.
    m_buttons->insertWidget(m_buttons->indexOf(btnPrin) + 1, btnInOut);
}

// Turns the finished form into the first of two tabs and puts the query panel on the second, with
// its buttons at the lower right. An empty entryName or queryName leaves that page's object name
// alone.
QTabWidget *DocumentForm::addQueryPage(const QueryPage &names, QWidget *panel, const QList<QPushButton *> &buttons)
{
    auto *pages = new QTabWidget(this);
    pages->setObjectName(names.controlName);
    // The page leaves the form's layout before addTab makes it a child of the tab widget; the tab
    // widget then takes its place in the layout.
    layout()->removeWidget(m_page);
    if (!names.entryName.isEmpty())
        m_page->setObjectName(names.entryName);
    pages->addTab(m_page, names.entryCaption);
    // Created without a parent, since addTab takes it over. The panel and the buttons become its
    // children below and are destroyed with it.
    auto *page = new QWidget;
    if (!names.queryName.isEmpty())
        page->setObjectName(names.queryName);
    pages->addTab(page, names.queryCaption);
    layout()->addWidget(pages);
    panel->setParent(page);
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons) {
        b->setParent(page);
        row->addWidget(b);
    }
    auto *v = new QVBoxLayout(page);
    v->addWidget(panel, 1);
    v->addLayout(row);
    // A child added later is stacked above its earlier siblings, so the chooser is brought to the
    // front again to keep the tabs from covering it. It must exist by now.
    chooser->raise();
    return pages;
}
