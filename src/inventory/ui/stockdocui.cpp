/*
 * Supplies the building blocks the stock document windows are put together from: setups derived
 * from a document kind, a query page beside the entry page, filter dialogs and combo lists. It
 * keeps no state of its own and works on the widgets or setups handed to it. For a filter dialog,
 * filterBox makes the boxes, filterDialog lays them out, fillFilter loads them and chosenKey turns
 * a selection into a key. What a query does is left to the enter callback, which runs when the
 * query page comes to the front.
 */
#include "inventory/ui/stockdocui.h"

#include "core/dberror.h"
#include "platform/clock.h"
#include "documents/choices.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/combofill.h"
#include "documents/ui/documentquerypanel.h"
#include "documents/ui/goodsgrids.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace StockDocUi {

DocumentForm::Setup formSetup(Documents::Kind kind, const QString &objectName, const QString &title)
{
    // Starts from the kind's own setup, so whatever is not assigned below stays as of() gives it.
    auto s = DocumentForm::Setup::of(kind, objectName, title);
    // Lines left under the first free number by an unfinished document come back with it.
    s.leftovers = Documents::Leftovers::Keep;
    s.numberName = QStringLiteral("gldjh");
    s.partyField = false;
    s.totals = false;
    s.barcodePanel = false;
    s.pickersButtons = true;
    s.linesName = QStringLiteral("cxGridView");
    s.addCaption = QStringLiteral("添加商品(F2)");
    s.gridMenu = {QStringLiteral("增加商品(&W)"), QStringLiteral("修改商品(&X)"), QStringLiteral("删除商品(&Y)"),
                  QStringLiteral("打印单据(&Z)"), QString()};
    s.handlers = Documents::HandlerRole::Stock;
    s.handlerRefusal = QStringLiteral("请选择经办人！");
    s.noWarehouseMessage = QStringLiteral("请添加仓库信息！");
    return s;
}

GoodsPicker::Setup pickerSetup(Documents::Kind kind, const QString &objectName, const QString &caption)
{
    auto s = GoodsPicker::Setup::of(kind, objectName, caption,
                                    QStringLiteral("把左侧选中的的商品添加到当前单据上!--快捷键 F8"));
    s.listOnly().names(QStringLiteral("cxGridView"), QStringLiteral("cxGridGoods2View"), QStringLiteral("cxGrid1View"),
                       QStringLiteral("DBTreeView"));
    s.warehouseOnly = true;
    s.prices = false;
    return s;
}

LineRequest lineRequest(const QString &goodsSn, const QString &warehouseSn, const Money &quantity,
                        const std::function<QString(const QString &goodsSn)> &price)
{
    LineRequest r;
    r.goodsSn = goodsSn;
    r.quantity = quantity;
    // Price and stock share one try with the price first: when the price read throws, the stock
    // read is skipped and both figures keep their starting value.
    try {
        if (price)
            r.price = Money::fromString(price(goodsSn));
        r.stock = Money::fromString(stockInWarehouse(warehouseSn, goodsSn));
    } catch (const DbError &) {
    }
    return r;
}

QTabWidget *addQueryPage(DocumentForm *form, const QString &entryCaption, const QString &queryCaption,
                         DocumentQueryPanel *panel, const QList<QPushButton *> &buttons,
                         const std::function<void()> &enter)
{
    QTabWidget *pages = form->addQueryPage(
        {QStringLiteral("cxPage"), QStringLiteral("cxTab1"), entryCaption, QStringLiteral("cxTab2"), queryCaption}, panel, buttons);
    // The callback is captured by value, so it may outlive the caller's copy, and the form as
    // context object ends the connection when it is destroyed. Going back to page 0, the entry
    // page, runs nothing.
    QObject::connect(pages, &QTabWidget::currentChanged, form, [enter](int page) {
        if (page == 1)
            enter();
    });
    return pages;
}

void showPage(QTabWidget *pages, bool query, const std::function<void()> &enter)
{
    // currentChanged is emitted only when the index really changes. With page 1 already in front,
    // a request for the query page therefore calls enter() directly; coming from page 0, a direct
    // call as well would run the query twice.
    if (pages->currentIndex() == (query ? 1 : 0)) {
        if (query)
            enter();
    } else {
        // Entering the query page runs its query through currentChanged.
        pages->setCurrentIndex(query ? 1 : 0);
    }
}

void okExitButtons(QDialog *dialog, QHBoxLayout *row, const QString &okName)
{
    QPushButton *ok = GoodsGrids::addOkCancel(dialog, row, QStringLiteral("退出(Esc)"));
    ok->setObjectName(okName);
    // The exit button is found by the name btnCancel that addOkCancel gives it, so the lookup
    // depends on that name and has to come before the renaming.
    dialog->findChild<QPushButton *>(QStringLiteral("btnCancel"))->setObjectName(QStringLiteral("btnExit"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
}

ComboSource allWarehouses()
{
    ComboSource s = Documents::Choices::warehouses();
    s.extraItem = QStringLiteral("所有仓库");
    return s;
}

ComboSource allHandlers()
{
    ComboSource s = Documents::Choices::handlers(Documents::HandlerRole::Stock);
    s.extraItem = QStringLiteral("所有经办人");
    return s;
}

void nameQueryPanel(DocumentQueryPanel *panel)
{
    panel->tchkKey->hide();
    panel->rbDjb->setObjectName(QStringLiteral("rDjb"));
    panel->rbHzb->setObjectName(QStringLiteral("rHzb"));
    panel->rbMxb->setObjectName(QStringLiteral("rMxb"));
    panel->goodsMoveGrid->setObjectName(QStringLiteral("cxGrid5"));
    panel->detailGrid->setObjectName(QStringLiteral("cxGrid6"));
}

void thisMonth(DocumentQueryPanel *panel)
{
    const QDate today = Clock::today();
    // On 2024-03-15 the range becomes 2024-03-01 to 2024-03-15; on the first of a month both ends
    // are the same day.
    panel->tdate1->setDate(QDate(today.year(), today.month(), 1));
    panel->tdate2->setDate(today);
}

QList<GridColumn> goodsColumns()
{
    return {{"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格型号"), 90},
            {"color_name", QStringLiteral("颜色"), 60}};
}

QComboBox *filterBox(QDialog *dialog, const QString &name)
{
    auto *c = new QComboBox(dialog);
    c->setObjectName(name);
    c->setMinimumWidth(200);
    return c;
}

QGridLayout *filterDialog(QDialog *dialog, const QList<FilterRow> &rows)
{
    auto *form = new QGridLayout;
    // The list index is the grid row: three filters take rows 0 to 2, so a caller adding its own
    // row to the returned layout puts it at row 3.
    for (int i = 0; i < rows.size(); ++i) {
        form->addWidget(rows.at(i).caption, i, 0);
        form->addWidget(rows.at(i).box, i, 1);
    }
    auto *buttons = new QHBoxLayout;
    okExitButtons(dialog, buttons, QStringLiteral("btnOk"));
    auto *v = new QVBoxLayout(dialog);
    v->addLayout(form);
    v->addLayout(buttons);
    return form;
}

void fillFilter(QWidget *dialog, const QList<QComboBox *> &warehouses, QComboBox *handlers)
{
    QString error;
    bool filled = true;
    // The && stops at the first failure, so later boxes and the handler box are not filled and
    // error still holds the message of the fill that failed. One warning is shown however many
    // boxes remain.
    for (QComboBox *c : warehouses)
        filled = filled && fillCombo(c, allWarehouses(), &error);
    if (!filled || !fillCombo(handlers, allHandlers(), &error))
        Msg::warn(dialog, error);
    // Also reached after a failed fill; a box left without items stays at index -1.
    for (QComboBox *c : warehouses)
        c->setCurrentIndex(0);
    handlers->setCurrentIndex(0);
}

QString chosenKey(const QComboBox *combo)
{
    const QString k = comboKey(combo);
    // The leading item carries a marker key instead of a real code; turning it into an empty
    // string keeps the marker from being used as a warehouse or handler code.
    return k == kExtraItemKey ? QString() : k;
}

}
