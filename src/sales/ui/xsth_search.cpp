#include "sales/ui/xsth_search.h"
#include "documents/choices.h"
#include "sales/salelookups.h"
#include "sales/ui/queryshow.h"

#include "core/datemenu.h"
#include "core/lookup.h"
#include "core/textutil.h"
#include "documents/ui/documentquerypanel.h"
#include "masterdata/ui/khgl.h"
#include "masterdata/ui/partnerui.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/combofill.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using PartnerUi::button;

namespace {

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(DisplayFormat::DayFormat);
    d->setCalendarPopup(true);
    return d;
}

}

TF_Xsth_Search::TF_Xsth_Search(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Xsth_Search"));
    setWindowTitle(QStringLiteral("查找"));
    tdate1 = dateEdit(this, "tdate1");
    tdate2 = dateEdit(this, "tdate2");
    tkh = PartnerUi::edit(this, QStringLiteral("tkh"), 32);
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    comAdmin = new QComboBox(this);
    comAdmin->setObjectName(QStringLiteral("comAdmin"));
    auto *btnGhs = button(this, QStringLiteral("btnGhs"), QStringLiteral("..."));
    auto *form = new QGridLayout;
    auto *dates = new QHBoxLayout;
    dates->addWidget(tdate1);
    dates->addWidget(new QLabel(QStringLiteral("至："), this));
    dates->addWidget(tdate2);
    form->addWidget(new QLabel(QStringLiteral("开单日期："), this), 0, 0);
    form->addLayout(dates, 0, 1, 1, 2);
    PartnerUi::addRow(form, 1, QStringLiteral("客户名称："), tkh);
    form->addWidget(btnGhs, 1, 2);
    PartnerUi::addRow(form, 2, QStringLiteral("仓库名称："), comCk);
    PartnerUi::addRow(form, 3, QStringLiteral("操  作  员："), comAdmin);
    PartnerUi::finishDialog(this, form, QStringLiteral("查询(F5)"), QStringLiteral("退出(Esc)"), [this] { accept(); });
    connect(btnGhs, &QPushButton::clicked, this, &TF_Xsth_Search::pickCustomer);
}

void TF_Xsth_Search::FormActivate()
{
    const auto range = DateMenu::range(DateMenu::Item::LastMonth, Clock::today());
    tdate1->setDate(range.first);
    tdate2->setDate(range.second);
    ComboSource ck = Documents::Choices::warehouses();
    ck.extraItem = QStringLiteral("所有仓库");
    ComboSource op = Documents::Choices::operators();
    op.extraItem = QStringLiteral("所有操作员");
    QString error;
    if (!fillCombo(comCk, ck, &error) || !fillCombo(comAdmin, op, &error))
        Msg::warn(this, error);
    comCk->setCurrentIndex(0);
    comAdmin->setCurrentIndex(0);
    tkh->clear();
    tkh->setFocus();
}

Sales::SalesQuery::Filter TF_Xsth_Search::filter() const
{
    Sales::SalesQuery::Filter f;
    f.from = tdate1->date();
    f.to = tdate2->date();
    f.memberName = sanitizeSearchText(tkh->text().trimmed());
    const QString warehouse = comboKey(comCk);
    f.warehouseSn = warehouse == kExtraItemKey ? QString() : warehouse;
    f.operatorName = comboKey(comAdmin) == kExtraItemKey ? QString() : comAdmin->currentText();
    return f;
}

void TF_Xsth_Search::pickCustomer()
{
    if (const std::optional<QString> name = TF_Xsth_Search_KhSele::pick(this, pos() + QPoint(-80, 45)))
        tkh->setText(*name);
}

std::optional<Sales::SalesQuery::Filter> TF_Xsth_Search::open(QWidget *parent)
{
    Windows::Opening<TF_Xsth_Search> w(parent);
    if (!w.run())
        return std::nullopt;
    return w->filter();
}

std::optional<QString> TF_Xsth_Search_KhSele::pick(QWidget *parent, const QPoint &at)
{
    Windows::Opening<TF_Xsth_Search_KhSele> w(parent);
    w->move(at);
    if (!w.run())
        return std::nullopt;
    return w->chosenName();
}

// ------------------------------------------------------------ customer picker

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget *parent)
    : QilanForm(parent)
    , m_rows(new QueryModel(this))
{
    setObjectName(QStringLiteral("TF_Xsth_Search_KhSele"));
    setWindowTitle(QStringLiteral("选择客户"));
    resize(640, 400);
    tkey = PartnerUi::edit(this, QStringLiteral("tkey"), 32);
    tkey->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    grid = new QilanGrid(this);
    grid->setObjectName(QStringLiteral("cxGrid1"));
    grid->setColumns({{QStringLiteral("kh_sn"), QStringLiteral("客户编号"), 70},
                      {QStringLiteral("kh_name"), QStringLiteral("客户名称"), 150},
                      {QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70},
                      {QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100},
                      {QStringLiteral("kh_address"), QStringLiteral("联系地址"), 150},
                      {QStringLiteral("kh_jm"), {}, 0, {}, true}});
    grid->setFooter({{QStringLiteral("kh_name"), GridFooter::Count, QStringLiteral("记录数：")}});
    auto *btnOK = button(this, QStringLiteral("btnKhOK"), QStringLiteral("确定(F5)"));
    auto *btnExit = button(this, QStringLiteral("btnKhExit"), QStringLiteral("退出(Esc)"));
    auto *btnModi = button(this, QStringLiteral("btnKhModi"), QStringLiteral("修改(F9)"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查找客户："), this));
    top->addWidget(tkey, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(grid, 1);
    v->addLayout(PartnerUi::buttonRow({btnModi, btnOK, btnExit}));
    connect(btnModi, &QPushButton::clicked, this, &TF_Xsth_Search_KhSele::modify);
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString &t) {
        grid->setKeyword(t.trimmed(), {QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
                                       QStringLiteral("kh_tele"), QStringLiteral("kh_address")});
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Xsth_Search_KhSele::choose);
    connect(grid, &QilanGrid::rowDoubleClicked, this, &TF_Xsth_Search_KhSele::choose);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Xsth_Search_KhSele::FormActivate()
{
    m_chosen.clear();
    reload();
    tkey->setFocus();
}

void TF_Xsth_Search_KhSele::reload()
{
    try {
        showRead(grid, m_rows, &Sales::SalesQuery::activeCustomers);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void TF_Xsth_Search_KhSele::modify()
{
    if (grid->rowCount() == 0)
        return;
    if (TF_Khgl_Modi::open(this, grid->value(QStringLiteral("kh_sn")).toString()))
        reload();
}

void TF_Xsth_Search_KhSele::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F9)
        modify();
    else if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F5)
        choose();
    else
        QilanForm::keyPressEvent(event);
}

void TF_Xsth_Search_KhSele::choose()
{
    if (grid->rowCount() == 0)
        return;
    m_chosen = grid->value(QStringLiteral("kh_name")).toString();
    accept();
}
