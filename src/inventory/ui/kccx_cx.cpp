/*
 * Asks for a warehouse, a supplier and a comparison on the stock quantity, and loads the matching
 * stock into the list the caller passes in. FormActivate resets the inputs, the supplier panel
 * delivers a code and a name, and btnOkClick turns the inputs into one filter. A DbError keeps the
 * dialog open, so open can tell a finished search from a cancelled one by the result of run.
 */
#include "inventory/ui/kccx_cx.h"

#include "core/dberror.h"
#include "core/money.h"
#include "inventory/stockfilter.h"
#include "inventory/ui/kccx_ghs.h"
#include "inventory/ui/stockui.h"
#include "masterdata/ui/partnerui.h"
#include "ui/messages.h"
#include "ui/windowentry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TF_Kccx_Cx::TF_Kccx_Cx(QWidget *parent, QueryModel *list) : QilanForm(parent), m_list(list)
{
    setWindowTitle(QStringLiteral("查找"));
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    tGhs = PartnerUi::edit(this, QStringLiteral("tGhs"), 50);
    tGhs->setPlaceholderText(QStringLiteral("供货商名称或简码"));
    tGhs->installEventFilter(this);
    btnSearch = PartnerUi::button(this, QStringLiteral("btnSearch"), QStringLiteral("..."));
    comKc = new QComboBox(this);
    comKc->setObjectName(QStringLiteral("comKc"));
    // These texts come from StockQuery and go back to it unchanged as f.comparison, so do not
    // reword them here.
    comKc->addItems(StockQuery::stockComparisons());
    tkc = PartnerUi::edit(this, QStringLiteral("tkc"), 9, false);
    tkc->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), tkc));
    tkc->setPlaceholderText(QStringLiteral("0"));
    btnOk = PartnerUi::button(this, QStringLiteral("btnOk"), QStringLiteral("确定(F5)"));
    btnExit = PartnerUi::button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    RzPanel_Ghs = new KccxSupplierPanel(this, QStringLiteral("确定"), QStringLiteral("退出"));

    auto *heading = new QLabel(QStringLiteral("查询此供货商所供商品的供货情况"), this);
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 0, 0);
    form->addWidget(comCk, 0, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("供货商："), this), 1, 0);
    form->addWidget(tGhs, 1, 1);
    form->addWidget(btnSearch, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("库存量："), this), 2, 0);
    auto *kc = new QHBoxLayout;
    kc->addWidget(comKc);
    kc->addWidget(tkc, 1);
    form->addLayout(kc, 2, 1, 1, 2);
    form->setColumnStretch(1, 1);
    auto *v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(form);
    v->addWidget(RzPanel_Ghs, 1);
    v->addLayout(PartnerUi::buttonRow({btnOk, btnExit}));
    resize(640, 440);

    connect(btnSearch, &QPushButton::clicked, this, &TF_Kccx_Cx::showSuppliers);
    connect(tGhs, &QLineEdit::textEdited, this, &TF_Kccx_Cx::showSuppliers);
    // Keeps the code for the filter and shows the name. setText emits no textEdited, so the panel
    // does not open again.
    connect(RzPanel_Ghs, &KccxSupplierPanel::chosen, this, [this](const QString &sn, const QString &name) {
        m_supplierSn = sn;
        tGhs->setText(name);
    });
    connect(btnOk, &QPushButton::clicked, this, &TF_Kccx_Cx::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Row 0 is a valid answer, so callers must test the optional itself and not its value.
std::optional<int> TF_Kccx_Cx::open(QWidget *parent, QueryModel &list)
{
    Windows::Opening<TF_Kccx_Cx> w(parent, &list);
    if (!w.run())
        return std::nullopt;
    return w->comCk->currentIndex();
}

void TF_Kccx_Cx::FormActivate()
{
    // Cleared along with the text, so a supplier from an earlier use does not filter a search
    // where none was picked.
    m_supplierSn.clear();
    tGhs->clear();
    RzPanel_Ghs->hide();
    StockUi::fillWarehouses(comCk);
    comKc->setCurrentIndex(0);
    tkc->clear();
    try {
        RzPanel_Ghs->reload();
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    tGhs->setFocus();
}

void TF_Kccx_Cx::showSuppliers()
{
    RzPanel_Ghs->popup(tGhs->text());
}

void TF_Kccx_Cx::btnOkClick()
{
    StockQuery::SupplierStockFilter f;
    f.warehouseSn = StockUi::warehouseKey(comCk);
    f.supplierSn = m_supplierSn;
    f.comparison = comKc->currentText();
    // An empty box compares with 0.
    f.quantity = Money::fromString(tkc->text().trimmed().isEmpty() ? QStringLiteral("0") : tkc->text().trimmed());
    // On a DbError the inputs stay for another try; accepting would make open return a row for a
    // list that failed to load. A null list skips the query and still accepts.
    try {
        if (m_list)
            StockQuery::openSupplierStock(*m_list, f);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
        return;
    }
    accept();
}

bool TF_Kccx_Cx::eventFilter(QObject *watched, QEvent *event)
{
    // Esc in the supplier box closes the dialog, even over the open list.
    if (watched == tGhs && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        reject();
        // Ends the event here, so neither the edit box nor keyPressEvent sees the key.
        return true;
    }
    return QilanForm::eventFilter(watched, event);
}

void TF_Kccx_Cx::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        btnOkClick();
        return;
    }
    QilanForm::keyPressEvent(event);
}
