/*
 * Lets the operator overwrite the average cost of one goods in one warehouse. The constructor
 * copies the request into labels, and on confirmation two of those labels serve as the key: gsn
 * holds the goods number and the hidden RSN the warehouse number. The typed text goes unparsed to
 * Inventory::AvgCost::change, whose outcome decides whether the dialog closes.
 */
#include "inventory/ui/kccx_jj.h"

#include "ui/fieldgrid.h"
#include "ui/named.h"
#include "inventory/avgcost.h"
#include "masterdata/ui/partnerui.h"
#include "ui/messages.h"
#include "ui/windowentry.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int CostLength = 5;

// The value and its unit on one form row.
QHBoxLayout *withUnit(QWidget *value)
{
    auto *row = new QHBoxLayout;
    row->addWidget(value, 1);
    row->addWidget(new QLabel(QStringLiteral("元")));
    return row;
}
}

TF_Kccx_Jj::TF_Kccx_Jj(QWidget *parent, const Request &request)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("修改当前库存均价"));
    auto *group = new QGroupBox(QStringLiteral("库存商品信息"), this);
    gbz = plainValueLabel(group, "gbz");
    RSN = plainValueLabel(this, "RSN");
    // Hidden because the operator sees the warehouse by name in gkc; btnOKClick still needs the
    // number kept here.
    RSN->hide();
    txjj = named(new QLineEdit(group), "txjj");
    txjj->setMaxLength(CostLength);
    // Accepts an optional minus, digits and at most two decimals: "12.34" passes, "1.234" does
    // not.
    txjj->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*(\\.\\d{0,2})?")), txjj));
    auto *form = new QFormLayout(group);
    addValueRows(form, group, plainValueLabel,
                 {{&gsn, "gsn", "商品编号："}, {&gname, "gname", "商品名称："}, {&gkc, "gkc", "仓库名称："}});
    form->addRow(QStringLiteral("当前均价："), withUnit(gbz));
    form->addRow(QStringLiteral("新均价："), withUnit(txjj));

    auto *note = new QLabel(QStringLiteral("(注意：因为成本均价是由程序累计计算得到，在计算销售利润的时候会用到。所以，成本均价\n"
                                           "不建议经常手动修改。)"),
                            this);
    btnOK = PartnerUi::button(this, QStringLiteral("btnOK"), QStringLiteral("确定(F5)"));
    btnCancel = PartnerUi::button(this, QStringLiteral("btnCancel"), QStringLiteral("退出(Esc)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(note);
    layout->addLayout(PartnerUi::buttonRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &TF_Kccx_Jj::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    gsn->setText(request.goodsSn);
    gname->setText(request.goodsName);
    gkc->setText(request.warehouseName);
    gbz->setText(request.currentCost);
    RSN->setText(request.warehouseSn);
    // A longer current cost must be preset whole, or saving unchanged would
    // store a cut-off number; typing stays limited to five characters.
    txjj->setMaxLength(qMax(CostLength, int(request.currentCost.size())));
    // Must follow setMaxLength, since QLineEdit cuts a text to the limit in force. "1234.56" has
    // raised it to 7, while "9.5" leaves it at 5.
    txjj->setText(request.currentCost);
}

void TF_Kccx_Jj::open(QWidget *parent, const Request &request)
{
    Windows::Opening<TF_Kccx_Jj> w(parent, request);
    w.run();
}

void TF_Kccx_Jj::FormActivate()
{
    txjj->selectAll();
    txjj->setFocus();
}

void TF_Kccx_Jj::btnOKClick()
{
    // An outcome that tests false carries the reason in error; the dialog then stays open with the
    // entry kept for correction.
    if (const Documents::PostingOutcome changed = Inventory::AvgCost::change(gsn->text(), RSN->text(), txjj->text());
        !changed) {
        Msg::warn(this, changed.error);
        txjj->setFocus();
        return;
    }
    accept();
}
