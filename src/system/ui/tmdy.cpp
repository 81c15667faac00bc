/*
 * Keeps the list of goods whose barcode labels are to be printed and sends them to the printer.
 * Typed text filters a drop-down of goods; the chosen code and a count go to Labels::add, and the
 * list is read again after each change, so the grid shows what is stored rather than what was
 * typed. Printing loads the stored layout and the listed items, builds a sheet from both and hands
 * its report to the print service. A small second window changes the count of one row and tells
 * the list whether to reload. FormActivate opens the two query models and FormClose closes them.
 */
#include "system/ui/tmdy.h"
#include "ui/captionfit.h"

#include "core/querymodel.h"
#include "system/labels.h"
#include "ui/inputfilter.h"
#include "system/ui/labelsheet.h"
#include "system/ui/tmset.h"
#include "ui/named.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "platform/displayformat.h"
#include "ui/reported.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Shared by the list window and the count window, so both accept the same counts. The explicit
// range is needed because a QSpinBox stops at 99 by default; here 0 to 9999 can be entered.
QSpinBox *copiesEdit(QWidget *parent)
{
    auto *s = named(new QSpinBox(parent), "tsl");
    s->setRange(0, 9999);
    return s;
}
}

TF_Tmdy::TF_Tmdy(QWidget *parent)
    : ListForm(parent)
    , m_labels(new QueryModel(this))
    , m_goodsRows(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("条码打印"));
    resize(760, 520);
    m_code = named(new QLineEdit(this), "tgsn");
    m_code->setPlaceholderText(QStringLiteral("回车键开始查询"));
    m_code->setToolTip(QStringLiteral("回车键开始查询"));
    TypingFilter::install(m_code);
    auto *btnDrop = named(new QPushButton(QStringLiteral("..."), this), "btnGoods");
    CaptionFit::button(btnDrop);
    m_copies = copiesEdit(this);
    auto *btnAdd = named(new QPushButton(QStringLiteral("增加(F4)"), this), "btnAdd");
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入要添加商品的相关信息进行查找(F2)："), this));
    top->addWidget(m_code, 1);
    top->addWidget(btnDrop);
    top->addWidget(new QLabel(QStringLiteral("打印数量(F3)："), this));
    top->addWidget(m_copies);
    top->addWidget(btnAdd);

    m_goods = named(new QilanGrid(this), "cxGridGoods");
    // g_jm has no caption and no width, but showDropDown names it as one of the three columns the
    // keyword is searched in.
    m_goods->setColumns({{"g_sn", QStringLiteral("商品编号"), 80},
                         {"g_name", QStringLiteral("商品名称"), 160},
                         {"g_sptm", QStringLiteral("商品条码"), 120},
                         {"g_sj", QStringLiteral("零售价"), 80, DisplayFormat::MoneyPattern},
                         {"g_jm", {}, 0, {}, true}});
    m_goods->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("商品合计:")}, {"g_name", GridFooter::Count}});
    m_goods->setMaximumHeight(220);
    m_goods->hide();
    list()->header()->addLayout(top);
    list()->header()->addWidget(m_goods);

    m_list = grid();
    m_list->setColumns({{"g_sn", QStringLiteral("商品编号"), 80},
                        {"g_name", QStringLiteral("商品名称"), 160},
                        {"g_sptm", QStringLiteral("商品条码"), 120},
                        {"g_sj", QStringLiteral("零售价"), 80, DisplayFormat::MoneyPattern},
                        {"tm_sl", QStringLiteral("数量"), 60},
                        {"id", {}, 0, {}, true}});
    m_list->setFooter({{"g_sn", GridFooter::Text, QStringLiteral("商品合计：")}, {"g_name", GridFooter::Count}});

    auto *btnModi = list()->addButton(QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { btnModiClick(); });
    auto *btnDel = list()->addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { btnDelClick(); });
    auto *btnPrint = list()->addButton(QStringLiteral("btnPrint"), QStringLiteral("打印"), [this] { btnPrintClick(); });
    auto *btnSet = list()->addButton(QStringLiteral("btnSet"), QStringLiteral("打印设置"),
                                     [this] { TF_Tmset::open(this); });
    list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    m_list->mirrorButtons({btnModi, btnDel, nullptr, btnPrint, btnSet});

    connect(btnAdd, &QPushButton::clicked, this, &TF_Tmdy::btnAddClick);
    connect(m_list, &QilanGrid::rowDoubleClicked, this, &TF_Tmdy::btnModiClick);
    // The button opens the full list only while the box is empty. With text in it, key releases
    // and Return open the list instead.
    connect(btnDrop, &QPushButton::clicked, this, [this] {
        if (m_code->text().isEmpty())
            showDropDown();
    });
    connect(m_goods, &QilanGrid::rowDoubleClicked, this, &TF_Tmdy::takeDropDownGoods);
    // These three filters feed eventFilter. For the list it is the inner view that is watched,
    // since the view and not the grid around it is compared there.
    m_code->installEventFilter(this);
    m_copies->installEventFilter(this);
    m_list->view()->installEventFilter(this);
}

// Starts each visit afresh: empty code, one label, drop-down closed. The goods rows are opened
// here because showDropDown only passes a keyword and opens nothing itself.
void TF_Tmdy::FormActivate()
{
    m_code->clear();
    m_copies->setValue(1);
    m_goods->hide();
    runReported(this, [this] {
        Labels::openGoodsWithBarcode(*m_goodsRows);
        m_goods->setSourceModel(m_goodsRows);
    });
    reopenList();
}

void TF_Tmdy::FormClose()
{
    m_labels->close();
    m_goodsRows->close();
}

// Reads the list again and, when a code is given, moves to its row. The search must follow show(),
// as the row of a newly added goods is not in the grid before that.
void TF_Tmdy::reopenList(const QString &locate)
{
    list()->show([this] {
        Labels::openList(*m_labels);
        return m_labels;
    });
    if (!locate.isEmpty())
        m_list->locate(QStringLiteral("g_sn"), locate);
}

// Opens the drop-down while the user types and closes it once the focus goes to the count or the
// list. It only watches: the event is passed on to ListForm in every case.
bool TF_Tmdy::eventFilter(QObject *watched, QEvent *event)
{
    // The release is used, not the press, because by then the line edit already holds the new
    // character and the keyword is up to date.
    if (watched == m_code && event->type() == QEvent::KeyRelease) {
        // Escape and the function keys must not open the list. F4, for example, adds the goods on
        // its press and puts the focus back in this box; its release then arrives here and would
        // open the drop-down again.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Escape && (key < Qt::Key_F1 || key > Qt::Key_F35))
            showDropDown();
    } else if ((watched == m_copies || watched == m_list->view()) && event->type() == QEvent::FocusIn) {
        m_goods->hide();
    }
    return ListForm::eventFilter(watched, event);
}

// An empty box gives an empty keyword. Blanks around the text are dropped before the search by
// name, g_jm or code.
void TF_Tmdy::showDropDown()
{
    m_goods->show();
    m_goods->setKeyword(m_code->text().trimmed(), {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
}

void TF_Tmdy::takeDropDownGoods()
{
    if (m_goods->rowCount() == 0)
        return;
    // Setting the text from the program causes no key release, so the drop-down does not open
    // again.
    m_code->setText(m_goods->value(QStringLiteral("g_sn")).toString());
    m_goods->hide();
    m_copies->setFocus();
}

// Works in steps that can each stop it: resolve the typed text to a goods code, ask if that code
// is already listed, then add. The box is cleared only after success, so a refused entry stays
// there to be corrected.
void TF_Tmdy::btnAddClick()
{
    m_goods->hide();
    QString refusal;
    const QString code = Labels::goodsCodeOf(m_code->text(), &refusal);
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    // The question is asked only for a code already in the list; a new one goes straight to
    // Labels::add.
    if (Labels::isListed(code) && !Msg::ask(this, QStringLiteral("商品编号已经存在，是否累加条码数量？")))
        return;
    if (const Documents::PostingOutcome added = Labels::add(code, m_copies->value()); !added) {
        Msg::info(this, added.error);
        return;
    }
    reopenList(code);
    m_code->clear();
    m_code->setFocus();
}

// Serves the button and a double click on a row. The list is read again only if the count window
// saved, and the same row is then found by its code.
void TF_Tmdy::btnModiClick()
{
    if (m_list->rowCount() == 0)
        return;
    const QString code = m_list->value(QStringLiteral("g_sn")).toString();
    if (TF_Tmdy_Modi::open(this, code, m_list->value(QStringLiteral("tm_sl")).toInt()))
        reopenList(code);
}

void TF_Tmdy::btnDelClick()
{
    if (m_list->rowCount() == 0)
        return;
    if (!Msg::ask(this, QStringLiteral("您确定要删除选中的商品条码吗？")))
        return;
    // A failed removal is reported, yet the list is still read again, so the grid matches the
    // stored rows either way.
    if (const Documents::PostingOutcome removed = Labels::remove(m_list->value(QStringLiteral("g_sn")).toString()); !removed)
        Msg::info(this, removed.error);
    reopenList();
    m_code->clear();
    m_code->setFocus();
}

void TF_Tmdy::btnPrintClick()
{
    Labels::Layout layout;
    QList<Labels::Item> items;
    // Layout and items are read under one report: if either read fails, nothing is built or
    // printed.
    if (!runReported(this, [&] {
            Labels::load(&layout);
            items = Labels::items();
        }))
        return;
    LabelSheet::Sheet sheet = LabelSheet::build(layout, items);
    if (sheet.labels == 0) {
        Msg::info(this, QStringLiteral("条码打印清单中没有要打印的商品！"));
        return;
    }
    // The notes only inform; printing goes on after the message, with Code128 for the goods named
    // in it.
    if (!sheet.notes.isEmpty())
        Msg::info(this, QStringLiteral("以下商品的条码不能按所选的条码类型打印，将以Code128打印：\n") + sheet.notes.join(QLatin1Char('\n')));
    printService().print(sheet.report, this);
}

// Shortcuts count only without modifiers, so Ctrl+F4, for example, goes to ListForm. Return is
// taken here only while the code box has the focus.
void TF_Tmdy::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F2:
            m_code->clear();
            m_code->setFocus();
            return;
        case Qt::Key_F3:
            m_copies->setValue(1);
            m_copies->setFocus();
            return;
        case Qt::Key_F4: btnAddClick(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_code->hasFocus()) {
                showDropDown();
                return;
            }
            break;
        default: break;
        }
    }
    ListForm::keyPressEvent(event);
}

TF_Tmdy_Modi::TF_Tmdy_Modi(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("条码数量"));
    m_gsn = named(new QLabel(this), "gsn");
    m_copies = copiesEdit(this);
    auto *btnOK = named(new QPushButton(QStringLiteral("保存(F5)"), this), "btnOK");
    auto *btnExit = named(new QPushButton(QStringLiteral("退出(Esc)"), this), "btnExit");
    auto *form = new QHBoxLayout;
    form->addWidget(new QLabel(QStringLiteral("商品编号："), this));
    form->addWidget(m_gsn, 1);
    form->addWidget(new QLabel(QStringLiteral("数量："), this));
    form->addWidget(m_copies);
    auto *buttons = buttonsAtRight({btnOK, btnExit});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Tmdy_Modi::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    watchEdits(this);
}

bool TF_Tmdy_Modi::open(QWidget *parent, const QString &goodsSn, int copies)
{
    Windows::Opening<TF_Tmdy_Modi> w(parent);
    // Both values must be set before run(), because FormActivate copies them into the controls.
    w->goodsSn = goodsSn;
    w->copies = copies;
    return w.run();
}

void TF_Tmdy_Modi::FormActivate()
{
    m_gsn->setText(goodsSn);
    m_copies->setValue(copies);
    // Comes after the controls are filled, so that the values just shown count as the saved state
    // and not as an edit.
    markSaved();
}

// A refusal leaves the window open with the entered count; only a stored count closes it as
// accepted.
bool TF_Tmdy_Modi::saveValue()
{
    if (const Documents::PostingOutcome set = Labels::setCopies(goodsSn, m_copies->value()); !set) {
        Msg::info(this, set.error);
        return false;
    }
    accept();
    return true;
}
