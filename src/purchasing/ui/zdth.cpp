/*
 * Runs the window that looks up saved purchase receipts and starts returns from them. The embedded
 * panel holds the three views and their queries, while the buttons and grid menus here act on its
 * current row. A return is not copied on the spot: the whole-receipt and single-line actions each
 * pass on a callable that still needs a return number, and startReturn gives it to the return form
 * that opened this window or to a new one. The request has to be stored before the window runs,
 * because activation takes its filter from it.
 */
#include "purchasing/ui/zdth.h"

#include "core/session.h"
#include "masterdata/ui/partnerui.h"
#include "platform/clock.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/windowentry.h"
#include "core/querymodel.h"
#include "purchasing/purchaselookups.h"
#include "purchasing/purchasequery.h"
#include "purchasing/purchasereturn.h"
#include "purchasing/ui/cgth.h"
#include "purchasing/ui/purchasequerypanel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSqlRecord>
#include <QPushButton>
#include <QVBoxLayout>

using PartnerUi::button;
using PurchaseQuery::Kind;

TF_Cgth_Zdth::TF_Cgth_Zdth(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("采购单据查询"));
    resize(1000, 640);
    query = new PurchaseQueryPanel(Kind::Receipts, this);
    btn_ChaKan = button(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"));
    btn_ChaZhao = button(this, QStringLiteral("btn_ChaZhao"), QStringLiteral("详细查找"));
    btn_Prin = button(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"));
    btn_Export = button(this, QStringLiteral("btn_Export"), QStringLiteral("导出"));
    btn_Zdth = button(this, QStringLiteral("btn_Zdth"), QStringLiteral("整单退货"));
    btn_Exit = button(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(query, 1);
    v->addLayout(PartnerUi::buttonRow({btn_ChaKan, btn_ChaZhao, btn_Prin, btn_Export, btn_Zdth, btn_Exit}));

    // The point is relative to the button and has to be mapped to screen coordinates, which
    // QMenu::popup expects; the menu opens 57 pixels below the button's top edge.
    auto popup = [](QPushButton *b, QMenu *menu) { menu->popup(b->mapToGlobal(QPoint(0, 57))); };
    auto *printMenu = new QMenu(this);
    printMenu->addAction(QStringLiteral("打印单据清单(&Y)"), this, [this] { query->printList(); });
    printMenu->addAction(QStringLiteral("打印单据内容(&Z)"), this, [this] { viewReceipt(true); });
    // Printing a receipt's content is offered only in the document view; the other two views print
    // their list at once, without a menu.
    connect(btn_Prin, &QPushButton::clicked, this, [=, this] {
        if (query->view() == PurchaseQueryPanel::Documents)
            popup(btn_Prin, printMenu);
        else
            query->printList();
    });
    // Both entries are shared by the document and summary views, so they start without text and
    // get the captions of the current view just before the menu pops up.
    auto *exportMenu = new QMenu(this);
    QAction *upper = exportMenu->addAction(QString(), this, [this] { query->exportList(false); });
    QAction *lower = exportMenu->addAction(QString(), this, [this] { query->exportList(true); });
    connect(btn_Export, &QPushButton::clicked, this, [=, this] {
        switch (query->view()) {
        case PurchaseQueryPanel::Documents:
            upper->setText(QStringLiteral("采购单据表(&Y)"));
            lower->setText(QStringLiteral("单据的详细信息(&Z)"));
            popup(btn_Export, exportMenu);
            break;
        case PurchaseQueryPanel::Summary:
            upper->setText(QStringLiteral("汇总表(&Y)"));
            lower->setText(QStringLiteral("商品采购明细表(&Z)"));
            popup(btn_Export, exportMenu);
            break;
        // The detail view has a single export, so no menu is shown.
        case PurchaseQueryPanel::Detail:
            query->exportList(false);
            break;
        }
    });

    QAction *zdthAct = query->docGrid->addMenuAction(QStringLiteral("整单退货(&Y)"), [this] { wholeReturn(); });
    QAction *printAct = query->docGrid->addMenuAction(QStringLiteral("打印单据内容(&Z)"), [this] { viewReceipt(true); });
    // The row count changes with every query, so the entries are enabled or disabled each time the
    // menu is about to open, not once at construction.
    connect(query->docGrid, &QilanGrid::menuAboutToShow, this, [=, this] {
        zdthAct->setEnabled(query->docGrid->rowCount() > 0);
        printAct->setEnabled(query->docGrid->rowCount() > 0);
    });
    QAction *lineAct = query->lineGrid->addMenuAction(QStringLiteral("退货(&Z)"), [this] { lineReturn(); });
    connect(query->lineGrid, &QilanGrid::menuAboutToShow, this,
            [=, this] { lineAct->setEnabled(query->lineGrid->rowCount() > 0); });

    connect(btn_ChaKan, &QPushButton::clicked, this, [this] { viewReceipt(false); });
    connect(query, &PurchaseQueryPanel::previewRequested, this, [this] { viewReceipt(false); });
    connect(btn_ChaZhao, &QPushButton::clicked, this, [this] { query->searchDialog(); });
    connect(btn_Zdth, &QPushButton::clicked, this, &TF_Cgth_Zdth::wholeReturn);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Cgth_Zdth::keyPressEvent(QKeyEvent *event)
{
    // Plain F2 repeats the query with the current filters. F2 with a modifier, like other keys,
    // goes to the base form.
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F2)
        query->runQuery();
    else
        QilanForm::keyPressEvent(event);
}

void TF_Cgth_Zdth::open(QWidget *parent)
{
    open(parent, {});
}

void TF_Cgth_Zdth::open(QWidget *parent, const Request &request)
{
    Windows::Opening<TF_Cgth_Zdth> w(parent);
    // Has to precede run(), since FormActivate reads the supplier key and startReturn the target
    // form from this member.
    w->m_request = request;
    w.run();
}

void TF_Cgth_Zdth::FormActivate()
{
    m_printNow = false;
    // The range and supplier key are set before the query so that its first result is already
    // filtered. A request without a key clears the field.
    query->resetRange();
    query->tchkKey->setText(m_request.supplierKey);
    query->runQuery();
}

void TF_Cgth_Zdth::FormClose()
{
    query->closeQueries();
}

Report TF_Cgth_Zdth::receiptReport(const QString &number)
{
    return PurchaseQueryUi::savedReport(Kind::Receipts, number);
}

void TF_Cgth_Zdth::viewReceipt(bool printNow)
{
    m_printNow = printNow;
    try {
        // Building the report reads the database, so it sits inside the try: a DbError becomes a
        // warning and the window stays open.
        const Report report = receiptReport(query->currentNumber());
        if (m_printNow)
            printService().printDirect(report, 1, this);
        else
            printService().preview(report, this);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    m_printNow = false;
}

void TF_Cgth_Zdth::startReturn(const TF_Cgth::ReturnCopy &copy, bool whole)
{
    // The target is a QPointer, so it turns null if that return form has been destroyed; the
    // return then opens a form of its own. With a live target the window closes only when the form
    // accepts the lines, so after a refusal the operator can choose another receipt.
    if (m_request.into) {
        // The return form that opened this window takes the lines.
        if (m_request.into->takeReturn(this, copy, whole))
            close();
        return;
    }
    // A whole return leaves this window open behind the return for the next
    // receipt; a line return closes it.
    if (TF_Cgth::openOnReturn(this, copy, whole) && !whole)
        close();
}

void TF_Cgth_Zdth::wholeReturn()
{
    const QString receipt = query->currentNumber();
    if (receipt.isEmpty())
        return;
    startReturn(TF_Cgth::wholeReceipt(receipt), true);
}

void TF_Cgth_Zdth::lineReturn()
{
    if (query->lineGrid->rowCount() == 0)
        return;
    // The line id is read now, from the current row. The callable below holds it by reference, so
    // it must be run before this method returns and must not be kept.
    const qint64 lineId = query->lineGrid->value(QStringLiteral("id")).toLongLong();
    startReturn([&](const QString &number) { return PurchaseReturn::copyReceiptLine(lineId, number, session().operatorName); },
                false);
}
