/*
 * Builds a supplier list that floats over its host widget and stays hidden until needed. The host
 * loads it with reload(), shows it narrowed to the typed text with popup(), and learns of the pick
 * through the chosen signal. popup() does not read the suppliers itself, so reload() has to come
 * first.
 */
#include "inventory/ui/kccx_ghs.h"

#include "core/querymodel.h"
#include "inventory/stockfilter.h"
#include "masterdata/ui/partnerui.h"
#include "ui/grid.h"
#include "purchasing/ui/purchasequerypanel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

KccxSupplierPanel::KccxSupplierPanel(QWidget *parent, const QString &okCaption, const QString &exitCaption)
    : QFrame(parent), m_rows(new QueryModel(this))
{
    setObjectName(QStringLiteral("RzPanel_Ghs"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    grid = new QilanGrid(this);
    grid->setObjectName(QStringLiteral("cxGridGhsView"));
    PurchaseQueryUi::setupSupplierGrid(grid);
    grid->setSourceModel(m_rows);
    btnGhsOk = PartnerUi::button(this, QStringLiteral("btnGhsOk"), okCaption);
    btnGhsExit = PartnerUi::button(this, QStringLiteral("btnGhsExit"), exitCaption);
    auto *v = new QVBoxLayout(this);
    v->addWidget(grid, 1);
    v->addLayout(PartnerUi::buttonRow({btnGhsOk, btnGhsExit}));
    connect(btnGhsOk, &QPushButton::clicked, this, &KccxSupplierPanel::confirm);
    connect(grid, &QilanGrid::rowDoubleClicked, this, &KccxSupplierPanel::confirm);
    connect(btnGhsExit, &QPushButton::clicked, this, &QWidget::hide);
    // Qt shows child widgets together with their parent unless they were hidden explicitly, so
    // without this the list would appear with the host.
    hide();
}

void KccxSupplierPanel::reload()
{
    StockQuery::openSuppliers(*m_rows);
}

void KccxSupplierPanel::popup(const QString &text)
{
    grid->setKeyword(text.trimmed(), {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")});
    show();
    raise();
}

void KccxSupplierPanel::confirm()
{
    // With no current row the panel stays open and no signal goes out.
    if (grid->currentRow() < 0)
        return;
    const QString sn = grid->value(QStringLiteral("ghs_sn")).toString();
    const QString name = grid->value(QStringLiteral("ghs_name")).toString();
    hide();
    emit chosen(sn, name);
}
