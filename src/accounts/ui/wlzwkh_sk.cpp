#include "accounts/ui/wlzwkh_sk.h"

#include "accounts/customerreceipt.h"
#include "accounts/documentprint.h"
#include "accounts/partyledger.h"
#include "accounts/ui/documentview.h"
#include "core/codes.h"
#include "core/datamodule.h"
#include "core/globals.h"
#include "documents/ui/programcontext.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "platform/ui/combofill.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/named.h"
#include "platform/ui/printservice.h"
#include "platform/ui/reported.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kAddMethod = QStringLiteral("新增付款方式.....");
const QString kAddAccount = QStringLiteral("新增付款账户.....");
const QString kDifferenceText = QStringLiteral("收款金额小于该单据欠款金额，\n请在下面选项中对差额的处理做出选择：");

// A group of choices with OK and Cancel under it; F5 and Esc act as they do.
void choiceLayout(QilanForm *form, const QString &text, const QString &title, const QList<QWidget *> &widgets,
                  std::function<void()> onOk)
{
    auto *g = new QGroupBox(title, form);
    auto *gv = new QVBoxLayout(g);
    for (QWidget *w : widgets)
        gv->addWidget(w);
    auto *ok = named(new QPushButton(QStringLiteral("确定(F5)"), form), "btnOK");
    auto *cancel = named(new QPushButton(QStringLiteral("取消(Esc)"), form), "btnCancel");
    QObject::connect(ok, &QPushButton::clicked, form, std::move(onOk));
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    auto *v = new QVBoxLayout(form);
    if (!text.isEmpty())
        v->addWidget(new QLabel(text, form));
    v->addWidget(g);
    v->addLayout(row);
}

QString rest(const Money &m)
{
    return m.toString() + QStringLiteral("元");
}

}

// ---- choice of mode ----------------------------------------------------------

TF_Wlzwkh_Skfs::TF_Wlzwkh_Skfs(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("选择付款方式"));
    setFixedSize(360, 180);
    rZd = named(new QRadioButton(QStringLiteral("自动分配收款单"), this), "rZd");
    rDj = named(new QRadioButton(QStringLiteral("为单据收款"), this), "rDj");
    rDj->setChecked(true);
    choiceLayout(this, QString(), QStringLiteral("收款方式"), {rZd, rDj}, [this] { accept(); });
}

void TF_Wlzwkh_Skfs::setSale(const QString &number)
{
    rDj->setText(QStringLiteral("为单据") + number + QStringLiteral("收款"));
    rDj->setChecked(true);
}

bool TF_Wlzwkh_Skfs::automatic() const
{
    return rZd->isChecked();
}

// ---- differences -------------------------------------------------------------

TF_Wlzwkh_Sk_Chae2::TF_Wlzwkh_Sk_Chae2(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("差额处理"));
    setFixedSize(400, 220);
    rYh = named(new QRadioButton(this), "rYh");
    rQk = named(new QRadioButton(this), "rQk");
    rQk->setChecked(true);
    choiceLayout(this, kDifferenceText, QStringLiteral("差额处理选项"), {rYh, rQk}, [this] {
        // A write-off not allowed here is never applied, whatever was chosen last.
        m_mode = rYh->isChecked() && rYh->isEnabled() ? QStringLiteral("yh") : QStringLiteral("qk");
        accept();
    });
}

void TF_Wlzwkh_Sk_Chae2::setDifference(const Money &difference, bool writeOffAllowed)
{
    rYh->setText(QStringLiteral("该单据对用客欠款") + rest(difference) + QStringLiteral("进行核销"));
    rQk->setText(QStringLiteral("该单据客户欠款") + rest(difference));
    rYh->setEnabled(writeOffAllowed);
    if (!writeOffAllowed)
        rQk->setChecked(true);
}

void TF_Wlzwkh_Sk_Chae2::FormActivate()
{
    m_mode.clear();
}

TF_WlzwKh_Sk_Chae::TF_WlzwKh_Sk_Chae(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("差额处理"));
    setFixedSize(420, 260);
    rYfk = named(new QRadioButton(this), "rYfk");
    rYh = named(new QRadioButton(this), "rYh");
    rQk = named(new QRadioButton(this), "rQk");
    tdate = named(new QDateEdit(this), "tdate");
    tdate->setDisplayFormat(DisplayFormat::DayFormat);
    tdate->setCalendarPopup(true);
    auto *remind = new QWidget(this);
    auto *h = new QHBoxLayout(remind);
    h->setContentsMargins(18, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("还款提醒时间："), remind));
    h->addWidget(tdate);
    h->addStretch(1);
    choiceLayout(this, kDifferenceText, QStringLiteral("差额处理选项"), {rYfk, rYh, rQk, remind}, [this] {
        m_mode = rYfk->isChecked() ? QStringLiteral("yfk") : rYh->isChecked() ? QStringLiteral("yh") : QStringLiteral("qk");
        accept();
    });
    for (QRadioButton *r : {rYfk, rYh, rQk})
        connect(r, &QRadioButton::toggled, this, [this] { tdate->setEnabled(rQk->isChecked()); });
}

void TF_WlzwKh_Sk_Chae::setDifference(const Money &difference)
{
    rYfk->setText(QStringLiteral("从客户预付款中扣除") + rest(difference));
    rYh->setText(QStringLiteral("该单据对用客欠款") + rest(difference) + QStringLiteral("进行核销"));
    rQk->setText(QStringLiteral("该单据客户欠款") + rest(difference));
}

void TF_WlzwKh_Sk_Chae::FormActivate()
{
    m_mode.clear();
    tdate->setDate(Clock::today());
    rQk->setChecked(true);
    tdate->setEnabled(true);
}

// ---- the voucher ---------------------------------------------------------------

TF_WlzwKh_SK::TF_WlzwKh_SK(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("收款单(客户)"));
    setFixedSize(760, 560);
    khname = named(new QLabel(this), "khname");
    khname->setStyleSheet(QStringLiteral("color: #1f4e9a; font-weight: bold;"));
    qkje = named(new QLabel(this), "qkje");
    qkje->setStyleSheet(QStringLiteral("color: red;"));
    tfkje = named(new QDoubleSpinBox(this), "tfkje");
    tfkje->setDecimals(2);
    tfkje->setRange(-99999.99, 99999999.99);
    tfkje->setPrefix(QStringLiteral("￥"));
    tfkje->setButtonSymbols(QAbstractSpinBox::NoButtons);
    tfkje->setGroupSeparatorShown(true);
    comFkfs = named(new QComboBox(this), "comFkfs");
    comYhzh = named(new QComboBox(this), "comYhzh");
    comUser = named(new QComboBox(this), "comUser");
    LYhzh = named(new QLabel(QStringLiteral("收款账户："), this), "LYhzh");
    tnote = named(new QLineEdit(this), "tnote");
    tnote->setMaxLength(32);
    ldjh = named(new QLabel(this), "ldjh");
    tdate = named(new QDateEdit(this), "tdate");
    tdate->setDisplayFormat(DisplayFormat::DayFormat);
    tdate->setCalendarPopup(true);
    btnOK = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("取消(Esc)"), this), "btnCancel");
    btnPrin = named(new QPushButton(QStringLiteral("打印(F8)"), this), "btnPrin");
    cxGrid = named(new QilanGrid(this), "cxGrid");
    const QString M = DisplayFormat::MoneyPattern;
    cxGrid->setColumns({{"djh", "单据编号", 130}, {"yfje", "应付金额", 100, M}, {"sfje", "实付金额", 100, M},
                        {"yhje", "优惠金额", 100, M}, {"wfje", "欠款金额", 100, M}, {"kh_sn", {}, 0, {}, true},
                        {"kh_name", {}, 0, {}, true}, {"dnote", {}, 0, {}, true}});
    cxGrid->setFooter({{"djh", GridFooter::Count, "单据数量:"}, {"yfje", GridFooter::Sum}, {"sfje", GridFooter::Sum},
                       {"yhje", GridFooter::Sum}, {"wfje", GridFooter::Sum}});
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);
    cxGrid->setSourceModel(dm().query(PartyLedger::CustomerOpenItemsQuery));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("客户名称："), khname);
    form->addRow(QStringLiteral("欠款金额："), qkje);
    form->addRow(QStringLiteral("收款金额："), tfkje);
    form->addRow(QStringLiteral("收款方式："), comFkfs);
    form->addRow(LYhzh, comYhzh);
    form->addRow(QStringLiteral("附加说明："), tnote);
    auto *right = new QFormLayout;
    right->addRow(QStringLiteral("单        号："), ldjh);
    right->addRow(QStringLiteral("收款日期："), tdate);
    right->addRow(QStringLiteral("经  办  人："), comUser);
    auto *top = new QHBoxLayout;
    top->addLayout(form, 3);
    top->addSpacing(16);
    top->addLayout(right, 2);
    auto *box = new QGroupBox(QStringLiteral("将会自动补齐差额的单据"), this);
    auto *bv = new QVBoxLayout(box);
    bv->addWidget(cxGrid);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnPrin);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(box, 1);
    v->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrin, &QPushButton::clicked, this, &TF_WlzwKh_SK::print);
    connect(tdate, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!m_filling)
            runReported(this, [&] {
                ldjh->setText(nextDocumentNoForDate(QStringLiteral("jxc_khfk"), QStringLiteral("kf_sn"), QStringLiteral("KF"),
                                                    d.toString(DisplayFormat::DayFormat)));
            });
    });
    connect(comFkfs, &QComboBox::activated, this, [this](int i) {
        if (comFkfs->itemText(i) != kAddMethod)
            return;
        Forms::showModal(QStringLiteral("TF_Fkfs"), this);
        runReported(this, [this] { fillLists(); });
        comFkfs->setCurrentIndex(comFkfs->count() > 1 ? comFkfs->count() - 1 : 0);
    });
    connect(comYhzh, &QComboBox::activated, this, [this](int i) {
        if (comYhzh->itemText(i) != kAddAccount)
            return;
        Forms::showModal(QStringLiteral("TF_Yhzh"), this);
        runReported(this, [this] { fillLists(); });
    });
}

void TF_WlzwKh_SK::setRequest(const QString &customerSn, const QString &saleNo, const QString &warehouseName)
{
    m_customerSn = customerSn;
    m_saleNo = saleNo;
    m_warehouseName = warehouseName;
}

void TF_WlzwKh_SK::fillLists()
{
    fillCombo(comUser, {QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                        QStringLiteral("where u_xs<>0 and u_name<>'' and u_name is not null")});
    comUser->setCurrentIndex(0);
    ComboSource methods{QStringLiteral("jxc_fkfs"), QStringLiteral("fk_name"), QStringLiteral("fk_sn")};
    methods.extraItem = kAddMethod;
    fillCombo(comFkfs, methods);
    comFkfs->setCurrentIndex(comFkfs->count() > 1 ? 1 : 0);
    ComboSource accounts{QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn")};
    accounts.extraItem = kAddAccount;
    fillCombo(comYhzh, accounts);
    comYhzh->setCurrentIndex(comYhzh->count() > 1 ? 1 : 0);
}

void TF_WlzwKh_SK::FormActivate()
{
    m_filling = true;
    runReported(this, [this] {
        CustomerReceiptService::Receipt r;
        r.customerSn = m_customerSn;
        r.saleNo = m_saleNo;
        const auto v = CustomerReceiptService::preview(r);
        khname->setText(v.customerName);
        qkje->setText(DisplayFormat::money(v.owed.toDouble()));
        tfkje->setValue(v.owed.toDouble());
        // With cash and bank off the account is not offered, yet the receipt
        // still goes into the first account.
        const bool cashBank = gParamCashBank != QLatin1String("0") && gParamCashBank != QLatin1String("False");
        LYhzh->setVisible(cashBank);
        comYhzh->setVisible(cashBank);
        tdate->setDate(Clock::today());
        ldjh->setText(nextDocumentNo(QStringLiteral("jxc_khfk"), QStringLiteral("kf_sn"), QStringLiteral("KF")));
        tnote->clear();
        fillLists();
        PartyLedger::openCustomerOpenItems(m_customerSn);
    });
    m_filling = false;
    tfkje->setFocus();
    tfkje->selectAll();
}

void TF_WlzwKh_SK::FormClose()
{
    dm().closeQuery(PartyLedger::CustomerOpenItemsQuery);
}

bool TF_WlzwKh_SK::save()
{
    CustomerReceiptService::Receipt r;
    r.customerSn = m_customerSn;
    r.saleNo = m_saleNo;
    r.amount = Money::fromDouble(tfkje->value()).rounded(2);
    r.method = comFkfs->currentText() == kAddMethod ? QString() : comFkfs->currentText();
    r.accountName = comYhzh->currentText() == kAddAccount ? QString() : comYhzh->currentText();
    r.handlerSn = comboKey(comUser);
    r.note = tnote->text().trimmed();
    r.warehouseName = m_warehouseName;
    r.date = tdate->date();
    r.number = ldjh->text();
    CustomerReceiptService::Preview v;
    if (!runReported(this, [&] { v = CustomerReceiptService::preview(r); }))
        return false;
    if (!v.refusal.isEmpty()) {
        Msg::info(this, v.refusal);
        return false;
    }
    if (!v.choices.isEmpty()) {
        if (m_saleNo.isEmpty()) {
            auto *dlg = Forms::get<TF_Wlzwkh_Sk_Chae2>(QStringLiteral("TF_Wlzwkh_Sk_Chae2"), this);
            dlg->setDifference(v.difference(), v.choices.contains(QStringLiteral("yh")));
            dlg->exec();
            r.settleMode = dlg->mode();
        } else {
            auto *dlg = Forms::get<TF_WlzwKh_Sk_Chae>(QStringLiteral("TF_WlzwKh_Sk_Chae"), this);
            dlg->setDifference(v.difference());
            dlg->exec();
            r.settleMode = dlg->mode();
        }
        if (r.settleMode.isEmpty())
            return false;
    }
    if (!Msg::ask(this, QStringLiteral("单据保存后不能修改，是否确认保存？\r\n\r\n管理员可以在往来账目中删除错误的单据！")))
        return false;
    const auto res = CustomerReceiptService::receive(r, programPostingContext());
    if (!res.ok) {
        Msg::info(this, res.error);
        return false;
    }
    return true;
}

void TF_WlzwKh_SK::print()
{
    // What the screen shows, before anything is saved.
    DocumentPrint::Content c;
    c.templateName = QStringLiteral("khsk");
    runReported(this, [&] {
        QSqlQuery q = dm().openSelect(QStringLiteral("select kh_tele,kh_address from jxc_khxx where kh_sn=?"), {m_customerSn});
        if (q.next()) {
            c.variables[QStringLiteral("khTele")] = q.value(0).toString();
            c.variables[QStringLiteral("khAddress")] = q.value(1).toString();
        }
    });
    auto &v = c.variables;
    v[QStringLiteral("bTitle")] = gCompanyShortName + QStringLiteral("收款单");
    v[QStringLiteral("comName")] = gCompanyName;
    v[QStringLiteral("comTele")] = gCompanyTel;
    v[QStringLiteral("comAddress")] = gCompanyAddress;
    v[QStringLiteral("khName")] = khname->text();
    v[QStringLiteral("aname")] = gOperatorName;
    v[QStringLiteral("uname")] = comUser->currentText();
    v[QStringLiteral("djh")] = ldjh->text();
    v[QStringLiteral("fkfs")] = comFkfs->currentText();
    v[QStringLiteral("pnote")] = tnote->text();
    const QMap<QString, QString> amount =
        DocumentPrint::voucherAmountVariables(Money::fromDouble(tfkje->value()).rounded(2));
    for (auto it = amount.begin(); it != amount.end(); ++it)
        v[it.key()] = it.value();
    printService().preview(DocumentPrint::report(c), this);
}

void TF_WlzwKh_SK::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F8) {
        print();
        return;
    }
    QilanForm::keyPressEvent(event);
}
