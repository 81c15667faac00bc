/*
 * Collects and edits the data of one goods item in two dialogs, one that adds goods and one that
 * modifies them, on a shared base form. The base builds the boxes, wires them up and converts
 * between them and a Goods::Record through record() and fillFrom(); the subclasses supply
 * activation and saving. A subclass constructor adds its own widgets first and calls layOut()
 * last. The class picked in the popup lives in chosenCid and chosenSn, which record() reads, while
 * m_barcodeClass separately feeds the barcode rule. Activation refills the combos and the class
 * tree before a record is put into the boxes.
 */
#include "masterdata/ui/spxxgl_edit.h"

#include "core/querymodel.h"
#include "core/fieldtext.h"
#include "documents/choices.h"
#include "masterdata/dictionary.h"
#include "masterdata/goodsclass.h"
#include "core/settings.h"
#include "ui/inputfilter.h"
#include "ui/tips.h"
#include "masterdata/ui/dictionarywindow.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/spxxgl_pic.h"
#include "masterdata/ui/spxxgl_price.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/reported.h"
#include "ui/windowentry.h"

#include <QComboBox>
#include <algorithm>
#include <QDoubleValidator>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>

namespace {
// A maxLength of 0 leaves Qt's own default limit in place.
QLineEdit *edit(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox *combo(QWidget *parent, const char *name, bool editable = false)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    return c;
}

QPushButton *editButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Accepts 0 to 99999999 in plain notation, so 1e5 is refused. The C locale fixes the decimal point
// as "." whatever the system locale is. The boxes' own length limits are tighter: seven characters
// stop at 9999999.
QDoubleValidator *moneyValidator(QObject *parent, int decimals)
{
    auto *v = new QDoubleValidator(0, 99999999, decimals, parent);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    return v;
}

// The text of a dictionary combo; its first item opens the list, so it is no value.
QString comboValue(const QComboBox *c)
{
    // In a fixed list, index 0 is the opening entry and gives an empty value. An editable combo
    // may still report index 0 after the user has typed over it, so there the text decides: it is
    // empty only while it equals item 0, and otherwise the trimmed text counts.
    return c->currentIndex() == 0 && !c->isEditable() ? QString()
         : c->currentText() == c->itemText(0)     ? QString()
                                                   : c->currentText().trimmed();
}

// Shows a stored text in a combo. An editable combo takes a text missing from its items as free
// text; a fixed list then shows no selection, as it does for an empty text.
void editSelectText(QComboBox *c, const QString &text)
{
    const int i = text.isEmpty() ? -1 : c->findText(text);
    if (c->isEditable() && i < 0)
        c->setEditText(text);
    else
        c->setCurrentIndex(i);
}
} // namespace

// Builds the boxes common to both dialogs but sets no layout on the form itself; that waits for
// layOut(), so that subclasses can still add rows and boxes.
GoodsEditForm::GoodsEditForm(bool adding, QWidget *parent)
    : QilanForm(parent)
    , m_adding(adding)
{
    tClass = edit(this, "tClass");
    tClass->setReadOnly(true);
    tClass->setPlaceholderText(QStringLiteral("请点击红色按钮,选择商品分类!"));
    // GoodsAddForm::eventFilter() relies on this filter to open the class panel when the read-only
    // box is clicked.
    tClass->installEventFilter(this);
    btnClass = editButton(this, "btnClass", QStringLiteral("…"));
    btnClass->setStyleSheet(QStringLiteral("color: red;"));
    // setText() cuts a text at the maximum length, so the larger limit when modifying lets a
    // stored code of 21 to 32 characters load whole.
    g_sn = edit(this, "g_sn", adding ? 20 : 32);
    if (!adding)
        g_sn->setPlaceholderText(QStringLiteral("可以输入条形码"));
    g_name = edit(this, "g_name", 64);
    g_sptm = edit(this, "g_sptm", 64);
    comGgxh = combo(this, "comGgxh", true);
    ComDw = combo(this, "ComDw");
    comColor = combo(this, "comColor");
    g_zdkc = edit(this, "g_zdkc", 6);
    g_zdkc->setValidator(new QIntValidator(0, 999999, g_zdkc));
    g_jj = edit(this, "g_jj", 7);
    g_jj->setValidator(moneyValidator(g_jj, 4));
    g_sj = edit(this, "g_sj", 6);
    g_sj->setValidator(moneyValidator(g_sj, 4));
    btnPrice = editButton(this, "btnPrice", QStringLiteral("…"));
    g_sccs = edit(this, "g_sccs", 64);
    g_bz = edit(this, "g_bz", 64);
    for (QLineEdit *e : {g_sn, g_name, g_bz})
        TypingFilter::install(e);
    comTcbl = combo(this, "comTcbl");
    comTcbl->addItems({QStringLiteral("不提成"), QStringLiteral("按金额提成"), QStringLiteral("按比例提成")});
    tTcbl = edit(this, "tTcbl", 6);
    // Commission is a whole number. The six-character limit counts the minus sign, so the lowest
    // value that fits is -99999.
    tTcbl->setValidator(new QIntValidator(-999999, 999999, tTcbl));
    lblTc = new QLabel(QStringLiteral("提成金额："), this);
    lblPercent = new QLabel(QStringLiteral("%"), this);
    btnPic = editButton(this, "btnPic", QStringLiteral("点击查看或上传照片"));
    btnSave = editButton(this, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = editButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    lblTips = new QLabel(this);
    lblTips->setObjectName(QStringLiteral("lblTips"));

    layOutForm();
    buildClassPanel();

    connectActions();
    // addItems() selected the first kind before the signal was connected, so the matching amount,
    // label and percent sign are set by hand here.
    commissionKindChanged(0);
}

// Lays out the common rows. The photo row must stay last, because GoodsAddForm inserts its stock
// rows just before the final row.
void GoodsEditForm::layOutForm()
{
    // Packs up to three widgets into one form field, skipping null ones. The container has no
    // margins, so its boxes line up with those of the plain rows.
    auto row = [this](QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        auto *w = new QWidget(this);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget *x : {a, b, c})
            if (x)
                h->addWidget(x);
        return w;
    };
    m_formArea = new QWidget(this);
    m_form = new QFormLayout(m_formArea);
    m_form->addRow(QStringLiteral("所属类别："), row(tClass, btnClass));
    m_form->addRow(QStringLiteral("商品编号："), g_sn);
    m_form->addRow(QStringLiteral("商品名称："), g_name);
    m_form->addRow(QStringLiteral("商品条码："), g_sptm);
    m_form->addRow(QStringLiteral("规格型号："), comGgxh);
    m_form->addRow(QStringLiteral("单        位："), ComDw);
    m_form->addRow(QStringLiteral("颜        色："), comColor);
    m_form->addRow(QStringLiteral("库存下限："), g_zdkc);
    m_form->addRow(QStringLiteral("预设进价："), g_jj);
    m_form->addRow(QStringLiteral("预设售价："), row(g_sj, btnPrice));
    m_form->addRow(QStringLiteral("生产厂商："), g_sccs);
    m_form->addRow(QStringLiteral("备        注："), g_bz);
    m_form->addRow(QStringLiteral("提成比例："), row(comTcbl, lblTc, row(tTcbl, lblPercent)));
    m_form->addRow(QStringLiteral("照        片："), btnPic);
}

// Builds the class chooser as a hidden child; showClassPanel() turns it into a popup when it is
// needed.
void GoodsEditForm::buildClassPanel()
{
    classPanel = new QWidget(this);
    classPanel->setObjectName(QStringLiteral("classPanel"));
    classTree = new GoodsClassTree(classPanel);
    classTree->setObjectName(QStringLiteral("classTree"));
    classHistory = new QListWidget(classPanel);
    classHistory->setObjectName(QStringLiteral("classHistory"));
    classTabs = new QTabWidget(classPanel);
    // The tab order matters: chooseClass() takes index 0 as the tree and anything else as the
    // list.
    classTabs->addTab(classTree, QStringLiteral("分类列表"));
    classTabs->addTab(classHistory, QStringLiteral("选择历史"));
    btnClassMenu = editButton(classPanel, "btnClassMenu", QStringLiteral("操作"));
    btnClassOK = editButton(classPanel, "btnClassOK", QStringLiteral("确认"));
    btnClassExit = editButton(classPanel, "btnClassExit", QStringLiteral("退出"));
    auto *panelLayout = new QVBoxLayout(classPanel);
    panelLayout->addWidget(classTabs);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addWidget(btnClassMenu);
    panelButtons->addStretch();
    panelButtons->addWidget(btnClassOK);
    panelButtons->addWidget(btnClassExit);
    panelLayout->addLayout(panelButtons);
    // Without this the panel would appear together with the form, as child widgets do.
    classPanel->hide();
}

void GoodsEditForm::connectActions()
{
    connect(btnClass, &QPushButton::clicked, this, &GoodsEditForm::showClassPanel);
    connect(btnClassOK, &QPushButton::clicked, this, &GoodsEditForm::chooseClass);
    connect(btnClassExit, &QPushButton::clicked, classPanel, &QWidget::hide);
    connect(btnClassMenu, &QPushButton::clicked, this, [this] {
        classTree->classMenu()->popup(btnClassMenu->mapToGlobal(QPoint(0, btnClassMenu->height())));
    });
    connect(classTree, &QTreeWidget::itemDoubleClicked, this, &GoodsEditForm::chooseClass);
    connect(classHistory, &QListWidget::itemDoubleClicked, this, &GoodsEditForm::chooseClass);
    // Choosing a node already changes the class used for barcodes, while chosenCid and the class
    // box change only once chooseClass() runs.
    connect(classTree, &ClassTree::nodeChosen, this, [this](int cid) { m_barcodeClass = QString::number(cid); });
    // The list is rebuilt from the current classes, not from earlier choices. Each item carries
    // its cid in UserRole, where chooseClass() reads it back.
    connect(classTree, &GoodsClassTree::classesChanged, this, [this] {
        classHistory->clear();
        for (const GoodsClass::Node &n : GoodsClass::allButRoot()) {
            auto *item = new QListWidgetItem(n.name, classHistory);
            item->setData(Qt::UserRole, n.cid);
        }
    });
    // textEdited fires for typing only, not for setText(). Loading a record therefore leaves its
    // stored barcode alone, and code that sets g_sn itself must call applyBarcodeRule().
    connect(g_sn, &QLineEdit::textEdited, this, &GoodsEditForm::applyBarcodeRule);
    // With m_commissionFollowsKind off, a change of kind leaves the amount, its label and the
    // percent sign as they are.
    connect(comTcbl, &QComboBox::currentIndexChanged, this, [this](int kind) {
        if (m_commissionFollowsKind)
            commissionKindChanged(kind);
    });
    connect(btnPrice, &QPushButton::clicked, this, &GoodsEditForm::openPrices);
    connect(btnPic, &QPushButton::clicked, this, &GoodsEditForm::openPicture);
    connect(btnSave, &QPushButton::clicked, this, [this] { save(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    // activated comes only from a choice by the user, so selecting item 0 in code does not open
    // the dictionary. Item 0 of these three combos is the entry that opens it.
    connect(ComDw, &QComboBox::activated, this, [this](int i) { if (i == 0) openDictionary(ComDw, int(Dictionary::Kind::Unit)); });
    connect(comColor, &QComboBox::activated, this, [this](int i) { if (i == 0) openDictionary(comColor, int(Dictionary::Kind::Colour)); });
    connect(comGgxh, &QComboBox::activated, this, [this](int i) { if (i == 0) openDictionary(comGgxh, int(Dictionary::Kind::Spec)); });
}

// Reads the boxes into a new record. The id, opening stock and warehouse are not set here:
// saveNew() and TF_Spxxgl_Modi::save() add what they need. The class comes from chosenCid and
// chosenSn, with only its name taken from the box.
Goods::Record GoodsEditForm::record() const
{
    Goods::Record r;
    r.code = g_sn->text();
    r.name = g_name->text();
    r.barcode = g_sptm->text();
    r.classCid = chosenCid;
    r.classSn = chosenSn;
    r.className = tClass->text();
    r.unit = comboValue(ComDw);
    r.spec = comboValue(comGgxh);
    r.colour = comboValue(comColor);
    // An empty box gives 0, since toInt() returns 0 when it cannot convert.
    r.minStock = g_zdkc->text().toInt();
    r.purchasePrice = Money::fromString(g_jj->text());
    r.salePrice = Money::fromString(g_sj->text());
    r.manufacturer = g_sccs->text();
    r.remark = g_bz->text();
    r.commissionKind = comTcbl->currentIndex();
    r.commission = Money::fromString(tTcbl->text());
    return r;
}

// The counterpart of record(). The dictionary combos must be filled beforehand, because the stored
// texts are looked up among their items.
void GoodsEditForm::fillFrom(const Goods::Record &r)
{
    g_sn->setText(r.code);
    tClass->setText(r.className);
    chosenCid = r.classCid;
    chosenSn = r.classSn;
    g_name->setText(r.name);
    g_sptm->setText(r.barcode);
    editSelectText(comGgxh, r.spec);
    editSelectText(ComDw, r.unit);
    if (!r.colour.isEmpty())
        editSelectText(comColor, r.colour);
    g_zdkc->setText(QString::number(r.minStock));
    g_jj->setText(r.purchasePrice.toString());
    g_sj->setText(r.salePrice.toString());
    g_sccs->setText(r.manufacturer);
    g_bz->setText(r.remark);
    // The kind must be set before the amount, since a change of index can reset the amount to 0
    // through commissionKindChanged(). A stored kind outside 0 to 2 is drawn to the nearest end: 5
    // shows as 2, and -1 as 0.
    comTcbl->setCurrentIndex(qBound(0, r.commissionKind, 2));
    // The box takes whole numbers only, so 12.4 is shown as 12. The 'f' format keeps large amounts
    // out of exponent notation, which the validator refuses.
    tTcbl->setText(QString::number(r.commission.rounded(0).toDouble(), 'f', 0));
}

// Empties the texts and sets the numbers to 0. The class name is cleared, but chosenCid and
// chosenSn keep their values, and the dictionary combos are left to fillDictionaryCombos().
void GoodsEditForm::resetBoxes()
{
    for (QLineEdit *e : {g_name, tClass, g_sn, g_sccs, g_bz, g_sptm})
        e->clear();
    for (QLineEdit *e : {g_jj, g_sj, g_zdkc})
        e->setText(QStringLiteral("0"));
    comTcbl->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) sends no signal when the kind is already 0, and
    // an old amount would then stay.
    commissionKindChanged(0);
    lblTips->clear();
}

void GoodsEditForm::fillDictionaryCombos()
{
    for (auto [c, kind] : {std::pair{comGgxh, Dictionary::Kind::Spec}, std::pair{comColor, Dictionary::Kind::Colour},
                           std::pair{ComDw, Dictionary::Kind::Unit}}) {
        DictionaryList::refillCombo(c, kind, QString());
    }
}

void GoodsEditForm::showEvent(QShowEvent *event)
{
    fitClassHint();
    QilanForm::showEvent(event);
}

void GoodsEditForm::fitClassHint()
{
    // The skin's font and padding come in only when the box is polished, so
    // a width counted when the box is built cut the hint short.
    QStyleOptionFrame opt;
    opt.initFrom(tClass);
    opt.lineWidth = tClass->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, tClass);
    const QMargins text = tClass->textMargins();
    const QMargins own = tClass->contentsMargins();
    // QLineEdit keeps two pixels on each side of its text, and one for the cursor.
    const int content = tClass->fontMetrics().horizontalAdvance(tClass->placeholderText()) + 5 + text.left()
                      + text.right() + own.left() + own.right();
    const QSize box(content, tClass->fontMetrics().height());
    // The style adds its frame and padding to the content size. A text 200 pixels wide with no
    // margins asks for 205 pixels of content, and the box becomes wider than that by whatever the
    // style adds. As a minimum, it still lets the box grow with the form.
    tClass->setMinimumWidth(tClass->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, box, tClass).width());
}

void GoodsEditForm::showClassPanel()
{
    if (m_classPanelNeedsClasses && GoodsClass::all().isEmpty()) {
        Msg::info(this, QStringLiteral("请添加商品类别！"));
        return;
    }
    // As a popup the panel is a window of its own, which closes on a click outside and is placed
    // in global coordinates. setParent() also hides the widget, so show() has to come after it.
    classPanel->setParent(this, Qt::Popup);
    classPanel->resize(300, 360);
    classPanel->move(tClass->mapToGlobal(QPoint(0, tClass->height())));
    classPanel->show();
}

// Takes over the class selected on the visible tab, for the confirm button and for a double click
// alike. With nothing selected, or with the root selected in the tree, it returns and the panel
// stays open.
void GoodsEditForm::chooseClass()
{
    int cid = 0;
    if (classTabs->currentIndex() == 0) {
        if (!classTree->currentItem() || classTree->currentIsRoot())
            return;
        cid = classTree->currentId();
    } else {
        if (!classHistory->currentItem())
            return;
        cid = classHistory->currentItem()->data(Qt::UserRole).toInt();
    }
    GoodsClass::Node n;
    // A class that can no longer be found leaves the earlier choice untouched.
    if (!GoodsClass::find(cid, &n))
        return;
    tClass->setText(n.name);
    chosenCid = n.cid;
    chosenSn = n.sn;
    m_barcodeClass = QString::number(n.cid);
    // Only a new goods item gets a code from its class; when modifying, the existing code stays.
    if (m_adding && currentSettings().params.autoGoodsCode)
        g_sn->setText(Goods::nextCode(n.cid));
    classPanel->hide();
    // Setting the code above sends no textEdited, so the barcode is worked out here, after
    // m_barcodeClass has its new value.
    applyBarcodeRule();
}

// Does nothing when automatic barcodes are off or the code is blank, which leaves the barcode box
// as it was.
void GoodsEditForm::applyBarcodeRule()
{
    if (!currentSettings().params.autoBarcode || g_sn->text().trimmed().isEmpty())
        return;
    g_sptm->setText(Goods::barcodeFor(currentSettings().params.barcodeMethod, m_barcodeClass, g_sn->text(), g_sptm->text()));
}

// Kind 0 is no commission, 1 an amount and 2 a percentage. The number goes back to 0 at each
// change, so a 5 entered as an amount does not turn into 5%.
void GoodsEditForm::commissionKindChanged(int kind)
{
    tTcbl->setText(QStringLiteral("0"));
    tTcbl->setEnabled(kind != 0);
    lblTc->setText(kind == 2 ? QStringLiteral("提成比例：") : QStringLiteral("提成金额："));
    lblPercent->setVisible(kind == 2);
}

void GoodsEditForm::openDictionary(QComboBox *target, int kind)
{
    ::openDictionary(Dictionary::Kind(kind), this, target);
    // If the dictionary closed without a choice, the combo would go on showing its opening entry;
    // no selection is shown instead.
    if (target->currentIndex() == 0 && !target->isEditable())
        target->setCurrentIndex(-1);
}

// Puts the form area, an optional side widget and the button row together. Call it once, at the
// end of a subclass constructor; GoodsAddForm leaves the call to its own subclasses.
void GoodsEditForm::layOut(QWidget *side)
{
    auto *top = new QHBoxLayout;
    top->addWidget(m_formArea, 1);
    if (side)
        top->addWidget(side);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblTips, 1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Every box is built by now, the subclass's too.
    watchEdits(this);
}

void GoodsEditForm::openPrices()
{
    const QString code = g_sn->text().trimmed();
    if (m_adding && code.isEmpty()) {
        Msg::info(this, QStringLiteral("商品编号必须填写！"));
        return;
    }
    // The sale price is replaced only when the price dialog hands one back.
    if (const auto price = TF_Spxxgl_Price::open(this, {openerTag(), code}))
        g_sj->setText(*price);
}

void GoodsEditForm::openPicture()
{
    const QString code = g_sn->text().trimmed();
    if (code.isEmpty()) {
        Msg::info(this, QStringLiteral("请选择商品类别！"));
        return;
    }
    showGoodsPicture(this, code);
}

// ---------------------------------------------------------------------------

GoodsAddForm::GoodsAddForm(QWidget *parent)
    : GoodsEditForm(true, parent)
{
    setWindowTitle(QStringLiteral("增加商品"));
    g_kc = edit(this, "g_kc", 7);
    g_kc->setValidator(moneyValidator(g_kc, 3));
    g_kc->installEventFilter(this);
    comCk = combo(this, "comCk");
    auto *ckClose = editButton(this, "btnCkClose", QStringLiteral("X"));
    ckPanel = new QWidget(this);
    ckPanel->setObjectName(QStringLiteral("ckPanel"));
    auto *ckLayout = new QHBoxLayout(ckPanel);
    ckLayout->setContentsMargins(0, 0, 0, 0);
    ckLayout->addWidget(new QLabel(QStringLiteral("期初仓库："), ckPanel));
    ckLayout->addWidget(comCk, 1);
    ckLayout->addWidget(ckClose);
    ckPanel->hide();
    connect(ckClose, &QPushButton::clicked, ckPanel, &QWidget::hide);
    // rowCount() is read anew for each insertion. The base form has 14 rows with the photo at
    // index 13, so the stock goes in at 13 and the warehouse panel at 14, directly beneath it, and
    // the photo moves to 15.
    m_form->insertRow(m_form->rowCount() - 1, QStringLiteral("期初库存："), g_kc);
    m_form->insertRow(m_form->rowCount() - 1, QString(), ckPanel);
}

// A click in the stock box reveals the warehouse choice, and a click in the class box opens the
// class panel. The event still goes on to the base class, so the click is not swallowed here.
// Reaching the stock box by keyboard leaves the warehouse row hidden and its current selection in
// force.
bool GoodsAddForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == g_kc)
            ckPanel->show();
        else if (watched == tClass)
            showClassPanel();
    }
    return GoodsEditForm::eventFilter(watched, event);
}

void GoodsAddForm::beginActivation()
{
    m_barcodeClass.clear();
    classPanel->hide();
}

void GoodsAddForm::FormActivate()
{
    beginActivation();
    prepare();
    markSaved();
}

// Brings the form to the state for a new goods item. It returns false when there is no class, no
// warehouse or a database error, after telling the operator; the boxes have then not been reset.
bool GoodsAddForm::prepare()
{
    try {
        classTree->reload(1);
        // The history list is filled by the handler of this signal, so it is sent once the tree
        // has been reloaded.
        emit classTree->classesChanged();
        if (GoodsClass::all().isEmpty()) {
            Msg::info(this, QStringLiteral("请添加商品类别！"));
            return false;
        }
        fillDictionaryCombos();
        comCk->clear();
        for (const ComboItem &warehouse : comboItems(Documents::Choices::warehouses()))
            comCk->addItem(warehouse.text, warehouse.key);
        if (comCk->count() == 0) {
            Msg::info(this, QStringLiteral("请添加仓库信息！"));
            return false;
        }
        // The opening stock goes to the default warehouse unless changed.
        comCk->setCurrentIndex(std::max(0, comCk->findData(defaultWarehouseSn())));
        // Each fresh preparation starts with an empty list of saved goods, before TF_Spxxgl_Add
        // opens that list for its grid.
        Goods::clearSavedList();
    } catch (const DbError &e) {
        Msg::info(this, e.message());
        return false;
    }
    const QList<GoodsClass::Node> nodes = GoodsClass::all();
    // The second node is preselected, or the only one if there is just one. An empty list has
    // already been turned away above, so first() has a node to return.
    classTree->select(nodes.size() >= 2 ? nodes.at(1).cid : nodes.first().cid);
    // Cleared after the selection, so that a nodeChosen sent by it cannot leave a barcode class
    // nobody picked.
    m_barcodeClass.clear();
    resetBoxes();
    g_kc->setText(QStringLiteral("0"));
    return true;
}

void GoodsAddForm::FormClose()
{
    m_barcodeClass.clear();
}

// Checks, confirms and stores the goods in that order, and returns true only once addGoods() has
// succeeded. Any refusal leaves the boxes as they are for correction, and saved is written on
// success alone.
bool GoodsAddForm::saveNew(bool noteInSavedList, Goods::Record *saved)
{
    Goods::Record r = record();
    r.openingStock = Money::fromString(g_kc->text());
    r.warehouseSn = comCk->currentData().toString();
    const QString message = Goods::checkNew(r);
    if (!message.isEmpty()) {
        Msg::info(this, message);
        return false;
    }
    // Answering no returns to the purchase price, since the preset price becomes the cost of the
    // opening stock.
    if (Goods::needsZeroPriceConfirmation(r)
        && !Msg::ask(this, QStringLiteral("建立期初库存时，预设价格将作为商品成品价格。您确定是否继续保存？\r\n\r\n"
                                          "点击“是”保存数据，点击“否”修改预设进价。"))) {
        g_jj->setFocus();
        return false;
    }
    const Documents::PostingOutcome o = Goods::addGoods(r, noteInSavedList);
    if (!o.ok) {
        Msg::info(this, o.error);
        return false;
    }
    if (saved)
        *saved = r;
    return true;
}

// ---------------------------------------------------------------------------

TF_Spxxgl_Add::TF_Spxxgl_Add(QWidget *parent)
    : GoodsAddForm(parent)
    , m_saved(new QueryModel(this))
{
    setObjectName(QStringLiteral("TF_Spxxgl_Add"));
    savedGrid = new QilanGrid(this);
    savedGrid->setObjectName(QStringLiteral("savedGrid"));
    savedGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90}, {QStringLiteral("g_name"), QStringLiteral("商品名称"), 150}});
    savedGrid->setSourceModel(m_saved);
    auto *savedBox = new QWidget(this);
    auto *savedLayout = new QVBoxLayout(savedBox);
    savedLayout->addWidget(new QLabel(QStringLiteral("已存商品"), savedBox));
    savedLayout->addWidget(savedGrid, 1);
    savedLayout->addWidget(new QLabel(QStringLiteral("此列表显示的是已经保存过的商品，"), savedBox));
    savedLayout->addWidget(new QLabel(QStringLiteral("如果要退出请直接点“退出”按钮"), savedBox));
    layOut(savedBox);
}

void TF_Spxxgl_Add::open(QWidget *parent, const Request &request)
{
    // Lives as long as the program, so the class ids of one opening carry over to the next,
    // whether or not anything was saved.
    static Kept kept;
    Windows::Opening<TF_Spxxgl_Add> w(parent);
    w->chosenCid = kept.classCid;
    w->chosenSn = kept.classSn;
    // The window is also the context object, so the callback is disconnected when the window is
    // destroyed.
    if (request.saved)
        connect(w.window(), &TF_Spxxgl_Add::goodsSaved, w.window(), request.saved);
    if (request.copy) {
        // Prepared as a fresh opening, then filled; showing it only starts
        // the activation.
        w->pasteFlag = 0;
        w->FormActivate();
        w->fillFrom(*request.copy);
        w->g_kc->setText(request.copy->openingStock.toString());
        // With the flag at 1, the activation caused by showing returns before prepare(), whose
        // reset would wipe the copied values.
        w->pasteFlag = 1;
    }
    w.run();
    // The window may be gone after run(), and its class can be read only while it still exists.
    // After a copy, the copied goods' class is the one kept, unless another was picked.
    if (w.window())
        kept = {w->chosenCid, w->chosenSn};
}

void TF_Spxxgl_Add::FormActivate()
{
    beginActivation();
    // Both early returns below skip the final markSaved(), so the boxes are marked here as well.
    markSaved();
    if (pasteFlag == 1)
        return;
    if (!prepare())
        return;
    runReported(this, [&] { Goods::openSavedList(*m_saved); });
    markSaved();
}

void TF_Spxxgl_Add::FormClose()
{
    m_saved->close();
    GoodsAddForm::FormClose();
}

void TF_Spxxgl_Modi::FormClose()
{
    m_barcodeClass.clear();
}

// Stores the goods and keeps the dialog open for the next one. The class, unit, colour,
// manufacturer, remark and warehouse stay as entered; code, name, barcode, specification, numbers
// and commission are emptied or set to 0.
void TF_Spxxgl_Add::save()
{
    if (!saveNew(true))
        return;
    runReported(this, [&] { Goods::openSavedList(*m_saved); });
    // Ready for the next goods of the same class.
    ckPanel->hide();
    for (QLineEdit *e : {g_sn, g_name, g_sptm})
        e->clear();
    comGgxh->setEditText(QString());
    for (QLineEdit *e : {g_zdkc, g_jj, g_sj, g_kc})
        e->setText(QStringLiteral("0"));
    comTcbl->setCurrentIndex(0);
    const QString notice = QStringLiteral("商品信息已成功保存！\r\n\r\n现在可以继续添加新的商品。");
    lblTips->setText(notice);
    TF_Tips::notify(notice);
    // Marked after the boxes are cleared, so the clearing itself does not count as an unsaved
    // edit.
    markSaved();
    emit goodsSaved();
}

// ---------------------------------------------------------------------------

TF_Spxxgl_Modi::TF_Spxxgl_Modi(QWidget *parent)
    : GoodsEditForm(false, parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_Modi"));
    setWindowTitle(QStringLiteral("修改商品"));
    layOut(nullptr);
}

bool TF_Spxxgl_Modi::open(QWidget *parent, qint64 goodsId)
{
    Windows::Opening<TF_Spxxgl_Modi> w(parent);
    // Must be set before run(), because FormActivate() loads the goods by this id.
    w->goodsId = goodsId;
    return w.run();
}

// Fills the combos and the tree first, then the record, because fillFrom() selects among items
// that must already exist. If the goods cannot be loaded, it stops before touching the boxes.
void TF_Spxxgl_Modi::FormActivate()
{
    classPanel->hide();
    fillDictionaryCombos();
    classTree->reload(1);
    emit classTree->classesChanged();
    const QList<GoodsClass::Node> nodes = GoodsClass::all();
    if (nodes.size() >= 2)
        classTree->select(nodes.at(1).cid);
    Goods::Record r;
    if (!Goods::load(goodsId, &r))
        return;
    fillFrom(r);
    // Set after the preselection in the tree, so that the barcode rule uses the goods' own class
    // and not the preselected one.
    m_barcodeClass = QString::number(r.classCid);
    // A locked code cannot be edited, but record() still reads it from the disabled box.
    g_sn->setEnabled(!Goods::codeLocked(r.code));
    lblTips->clear();
    markSaved();
}

void TF_Spxxgl_Modi::save()
{
    Goods::Record r = record();
    // record() leaves the id unset, and this ties the changes to the goods that was opened.
    r.id = goodsId;
    const Documents::PostingOutcome o = Goods::modifyGoods(r);
    if (!o.ok) {
        Msg::info(this, o.error);
        return;
    }
    // Reached only on success; after an error the dialog stays open with the entries intact.
    accept();
}
