/*
 * Lets the user choose the criteria that narrow a sales list. setFilter stores the filter in
 * force, FormActivate loads the lists and shows that filter, and filter() reads the widgets back.
 * The dialog does not copy the widgets into m_shown itself, so the caller has to pass a confirmed
 * filter to setFilter for the next opening to show it. The customer lives in two places, the code
 * in m_customer and the name in tKh, and the two have to change together.
 */
#include "statistics/ui/spxstj_cx.h"

#include "statistics/filterlists.h"
#include "documents/ui/goodsgrids.h"
#include "ui/combofill.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "statistics/ui/spxstj_picker.h"
#include "statistics/ui/statwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString QueryAllWarehouses = QStringLiteral("所有仓库");
const QString QueryAllDocuments = QStringLiteral("所有单据");
const QString QueryAllEmployees = QStringLiteral("所有员工");

// The item's text, or empty for the leading "all" item.
QString chosen(const QComboBox *combo)
{
    // Index 0 is the "all" item and -1 means an empty combo; both give an empty string. With
    // comDj, index 2 gives "退货单".
    return combo->currentIndex() > 0 ? combo->currentText() : QString();
}

void select(QComboBox *combo, const QString &text)
{
    // findText gives -1 for a text no longer in the list, and qMax turns that into 0, the "all"
    // item.
    combo->setCurrentIndex(qMax(0, combo->findText(text)));
}
}

TF_Spxstj_Cx::TF_Spxstj_Cx(QWidget *parent) : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Spxstj_Cx"));
    setWindowTitle(QStringLiteral("过滤"));
    comCk = named(new QComboBox(this), "comCk");
    comDj = named(new QComboBox(this), "comDj");
    comDj->addItems({QueryAllDocuments, QStringLiteral("销售单"), QStringLiteral("退货单")});
    comUser = named(new QComboBox(this), "comUser");
    tKh = named(new QLineEdit(this), "tKh");
    tKh->setPlaceholderText(QStringLiteral("客户编号、名称或简码"));
    TypingFilter::install(tKh);
    btnSearch = StatWidgets::button(this, "btnSearch", "...");
    btnOk = GoodsGrids::button(this, QStringLiteral("btnOk"), QStringLiteral("确定(F5)"));
    btnExit = GoodsGrids::button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    RzPanel_Kh = new SpxstjPicker({"RzPanel_Kh", "cxGridKhView",
                                   {{"kh_sn", QStringLiteral("客户编号"), 100}, {"kh_name", QStringLiteral("客户名称"), 200},
                                    {"kh_jm", {}, 0, {}, true}},
                                   {"kh_name", "kh_jm", "kh_sn"}, QStringLiteral("kh_sn"), QStringLiteral("kh_name"),
                                   "btnOk2", QStringLiteral("确定"), "btnExit2", QStringLiteral("退出")},
                                  this);

    auto *form = new QGridLayout;
    const auto row = [&](int r, const QString &caption, QWidget *w) {
        form->addWidget(new QLabel(caption, this), r, 0);
        form->addWidget(w, r, 1);
    };
    row(0, QStringLiteral("仓        库："), comCk);
    row(1, QStringLiteral("单      据："), comDj);
    row(2, QStringLiteral("经 办 人："), comUser);
    auto *kh = new QHBoxLayout;
    kh->addWidget(tKh, 1);
    kh->addWidget(btnSearch);
    form->addWidget(new QLabel(QStringLiteral("客户名称："), this), 3, 0);
    form->addLayout(kh, 3, 1);
    form->setColumnStretch(1, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addStretch();
    v->addLayout(GoodsGrids::buttonRow({btnOk, btnExit}));
    resize(420, 260);

    const auto pick = [this] { RzPanel_Kh->popup(tKh, tKh->text()); };
    connect(btnSearch, &QPushButton::clicked, this, pick);
    // textEdited reports typing but not setText, so writing a name in from the picker or from
    // FormActivate leaves m_customer alone.
    connect(tKh, &QLineEdit::textEdited, this, [this, pick] {
        // The text no longer names the customer picked before.
        m_customer.clear();
        pick();
    });
    connect(RzPanel_Kh, &SpxstjPicker::chosen, this, [this](const QString &sn, const QString &name) {
        m_customer = sn;
        tKh->setText(name);
    });
    connect(btnOk, &QPushButton::clicked, this, &TF_Spxstj_Cx::confirm);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxstj_Cx::FormActivate()
{
    RzPanel_Kh->hide();
    // Read afresh on each opening: customers may have been added meanwhile.
    RzPanel_Kh->setRows(&FilterLists::activeCustomers);
    QString error;
    // The lists have to be loaded before the selects below, which search them by text. When the
    // warehouses fail, || skips the employees, so one warning covers either failure.
    if (!fillCombo(comCk, FilterLists::warehouses(QueryAllWarehouses), &error) ||
        !fillCombo(comUser, FilterLists::employees(QueryAllEmployees), &error))
        Msg::warn(this, error);
    select(comCk, m_shown.warehouse);
    select(comDj, m_shown.kind);
    select(comUser, m_shown.employee);
    // Code and name come back as a pair, so confirming an untouched dialog returns the same
    // customer.
    m_customer = m_shown.customer;
    tKh->setText(m_shown.customerName);
    tKh->setFocus();
}

TF_Spxstj_Cx::Filter TF_Spxstj_Cx::filter() const
{
    // Text typed without picking a customer has no code, so typing "abc" and confirming gives an
    // empty customer and an empty name.
    return {chosen(comCk), chosen(comDj), chosen(comUser), m_customer, m_customer.isEmpty() ? QString() : tKh->text()};
}

void TF_Spxstj_Cx::confirm()
{
    accept();
}
