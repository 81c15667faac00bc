#include "purchasing/ui/zdth.h"

#include "core/session.h"
#include "core/params.h"
#include "documents/ui/partnerui.h"
#include "platform/clock.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/printservice.h"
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

    auto popup = [](QPushButton *b, QMenu *menu) { menu->popup(b->mapToGlobal(QPoint(0, 57))); };
    auto *printMenu = new QMenu(this);
    printMenu->addAction(QStringLiteral("打印单据清单(&Y)"), this, [this] { query->printList(); });
    printMenu->addAction(QStringLiteral("打印单据内容(&Z)"), this, [this] { viewReceipt(true); });
    connect(btn_Prin, &QPushButton::clicked, this, [=, this] {
        if (query->view() == PurchaseQueryPanel::Documents)
            popup(btn_Prin, printMenu);
        else
            query->printList();
    });
    auto *exportMenu = new QMenu(this);
    QAction *upper = exportMenu->addAction(QString(), this, [this] { query->exportGrid(false); });
    QAction *lower = exportMenu->addAction(QString(), this, [this] { query->exportGrid(true); });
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
        case PurchaseQueryPanel::Detail:
            query->exportGrid(false);
            break;
        }
    });

    QAction *zdthAct = query->docGrid->addMenuAction(QStringLiteral("整单退货(&Y)"), [this] { wholeReturn(); });
    QAction *printAct = query->docGrid->addMenuAction(QStringLiteral("打印单据内容(&Z)"), [this] { viewReceipt(true); });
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
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F2)
        query->runQuery();
    else
        QilanForm::keyPressEvent(event);
}

void TF_Cgth_Zdth::FormActivate()
{
    m_printNow = false;
    query->resetRange();
    // A key from an earlier opening does not carry over.
    query->tchkKey->setText(m_opening.supplierKey);
    query->runQuery();
}

void TF_Cgth_Zdth::FormClose()
{
    query->closeQueries();
    m_opening = {};
    // An open return form shows the lines a return from here put under its number.
    if (auto *form = Forms::instance<TF_Cgth>(); form && form->isVisible())
        form->reloadLines(true);
}

Report TF_Cgth_Zdth::receiptReport(const QString &number)
{
    Report report(QStringLiteral("cgjh"));
    QueryModel lines;
    PurchaseLookups::openReceiptPrintLines(lines, number);
    report.setDataset(ReportDataset::fromModel(lines));
    PurchaseQueryUi::setVariables(report, companyReportVariables());
    PurchaseQueryUi::setVariables(report, PurchaseQuery::documentVariables(Kind::Receipts, number));
    report.setVariable(QStringLiteral("j_sn"), number);
    report.setVariable(QStringLiteral("a_name"), PurchaseLookups::receiptOperator(number));
    return report;
}

void TF_Cgth_Zdth::viewReceipt(bool printNow)
{
    m_printNow = printNow;
    try {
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

TF_Cgth *TF_Cgth_Zdth::returnForm(QString &number)
{
    auto *form = Forms::instance<TF_Cgth>(parentWidget());
    if (!form)
        return nullptr;
    try {
        number = m_opening.intoOpenReturn ? form->number() : PurchaseReturn::nextNumber(Clock::today());
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return nullptr;
    }
    return form;
}

void TF_Cgth_Zdth::startReturn(const std::function<PurchaseReturn::CopyResult(const QString &number)> &copy, bool whole)
{
    QString number;
    TF_Cgth *form = returnForm(number);
    if (!form)
        return;
    const PurchaseReturn::CopyResult r = copy(number);
    if (!r.ok) {
        if (!r.error.isEmpty())
            Msg::info(this, r.error);
        return;
    }
    if (m_opening.intoOpenReturn) {
        // The return form that opened this window takes the lines.
        form->beginReturnOf(r.source, number, whole);
        close();
        return;
    }
    form->fillListsForWholeReturn();
    form->beginReturnOf(r.source, number, whole);
    form->exec();
    // A whole return leaves this window open behind the return for the next
    // receipt; a line return closes it.
    if (!whole)
        close();
}

void TF_Cgth_Zdth::wholeReturn()
{
    const QString receipt = query->currentNumber();
    if (receipt.isEmpty())
        return;
    startReturn([&](const QString &number) { return PurchaseReturn::copyWholeReceipt(receipt, number, session().operatorName); },
                true);
}

void TF_Cgth_Zdth::lineReturn()
{
    if (query->lineGrid->rowCount() == 0)
        return;
    const qint64 lineId = query->lineGrid->value(QStringLiteral("id")).toLongLong();
    startReturn([&](const QString &number) { return PurchaseReturn::copyReceiptLine(lineId, number, session().operatorName); },
                false);
}
