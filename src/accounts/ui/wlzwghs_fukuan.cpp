#include "accounts/ui/wlzwghs_fukuan.h"

#include "accounts/documentprint.h"
#include "accounts/partyledger.h"
#include "accounts/supplierpayment.h"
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
#include "platform/ui/inputfilter.h"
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

// OK and Cancel under a group of choices; F5 and Esc act as they do.
QHBoxLayout *okCancel(QilanForm *form, std::function<void()> onOk)
{
    auto *ok = named(new QPushButton(QStringLiteral("确定(F5)"), form), "btnOK");
    auto *cancel = named(new QPushButton(QStringLiteral("取消(Esc)"), form), "btnCancel");
    QObject::connect(ok, &QPushButton::clicked, form, std::move(onOk));
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QGroupBox *choices(QWidget *parent, const QString &title, const QList<QWidget *> &widgets)
{
    auto *g = new QGroupBox(title, parent);
    auto *v = new QVBoxLayout(g);
    for (QWidget *w : widgets)
        v->addWidget(w);
    return g;
}

}

// ---- choice of mode ----------------------------------------------------------

TF_WlzwGhs_FK1::TF_WlzwGhs_FK1(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("选择付款方式"));
    setFixedSize(360, 180);
    rZd = named(new QRadioButton(QStringLiteral("自动分配付款单"), this), "rZd");
    rFk = named(new QRadioButton(QStringLiteral("为单据付款"), this), "rFk");
    auto *v = new QVBoxLayout(this);
    v->addWidget(choices(this, QStringLiteral("付款方式"), {rZd, rFk}));
    v->addLayout(okCancel(this, [this] { accept(); }));
}

void TF_WlzwGhs_FK1::setReceipt(const QString &number)
{
    rFk->setText(QStringLiteral("为单据") + number + QStringLiteral("付款"));
}

void TF_WlzwGhs_FK1::FormActivate()
{
    rFk->setChecked(true);
}

bool TF_WlzwGhs_FK1::automatic() const
{
    return rZd->isChecked();
}

// ---- differences -------------------------------------------------------------

TF_WlzwGhs_Fukuan_Chae::TF_WlzwGhs_Fukuan_Chae(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("差额处理"));
    setFixedSize(400, 220);
    rHx = named(new QRadioButton(this), "rHx");
    rQk = named(new QRadioButton(this), "rQk");
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("付款金额小于我方欠款金额，\n请在下面选项中对差额的处理作出选择："), this));
    v->addWidget(choices(this, QStringLiteral("差额处理选项"), {rHx, rQk}));
    v->addLayout(okCancel(this, [this] {
        m_mode = rHx->isChecked() ? QStringLiteral("yh") : QStringLiteral("qk");
        accept();
    }));
}

void TF_WlzwGhs_Fukuan_Chae::setDifference(const Money &rest, bool writeOffAllowed)
{
    rHx->setText(QStringLiteral("对我方欠款") + rest.toString() + QStringLiteral("元进行核销"));
    rQk->setText(QStringLiteral("我方欠款") + rest.toString() + QStringLiteral("元"));
    rHx->setEnabled(writeOffAllowed);
    rQk->setChecked(true);
}

void TF_WlzwGhs_Fukuan_Chae::FormActivate()
{
    m_mode.clear();
    rQk->setFocus();
}

TF_Wlzwghs_Fukuan_Chae2::TF_Wlzwghs_Fukuan_Chae2(QWidget *parent)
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
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("付款金额小于该单据欠款金额，\n请在下面选项中对差额的处理做出选择："), this));
    v->addWidget(choices(this, QStringLiteral("差额处理选项"), {rYfk, rYh, rQk, remind}));
    v->addLayout(okCancel(this, [this] {
        m_mode = rYfk->isChecked() ? QStringLiteral("yfk") : rYh->isChecked() ? QStringLiteral("yh") : QStringLiteral("qk");
        accept();
    }));
    for (QRadioButton *r : {rYfk, rYh, rQk})
        connect(r, &QRadioButton::toggled, this, [this] { tdate->setEnabled(rQk->isChecked()); });
}

void TF_Wlzwghs_Fukuan_Chae2::setDifference(const Money &rest)
{
    rYfk->setText(QStringLiteral("从我方预付款中扣除") + rest.toString() + QStringLiteral("元"));
    rYh->setText(QStringLiteral("该单据对我方欠款") + rest.toString() + QStringLiteral("元进行核销"));
    rQk->setText(QStringLiteral("该单据我方欠款") + rest.toString() + QStringLiteral("元"));
    rQk->setChecked(true);
}

void TF_Wlzwghs_Fukuan_Chae2::FormActivate()
{
    m_mode.clear();
    tdate->setDate(Clock::today());
    tdate->setEnabled(rQk->isChecked());
}

// ---- the voucher ---------------------------------------------------------------

TF_WlzwGhs_FuKuan::TF_WlzwGhs_FuKuan(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("付款单(供货商)"));
    setFixedSize(760, 560);
    ghsname = named(new QLabel(this), "ghsname");
    ghsname->setStyleSheet(QStringLiteral("color: #1f4e9a; font-weight: bold;"));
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
    LYhzh = named(new QLabel(QStringLiteral("付款账户："), this), "LYhzh");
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
                        {"yhje", "优惠金额", 100, M}, {"wfje", "欠款金额", 100, M}, {"ghs_sn", {}, 0, {}, true},
                        {"ghs_name", {}, 0, {}, true}});
    cxGrid->setFooter({{"djh", GridFooter::Count, "单据数量:"}, {"yfje", GridFooter::Sum}, {"sfje", GridFooter::Sum},
                       {"yhje", GridFooter::Sum}, {"wfje", GridFooter::Sum}});
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);
    cxGrid->setSourceModel(dm().query(PartyLedger::OpenItemsQuery));
    // Only receipts take a difference: the other rows are shown plain black.
    cxGrid->setForeground([this](int sourceRow, const QString &) {
        const QString n = cxGrid->model()->sourceValue(sourceRow, QStringLiteral("djh")).toString().trimmed();
        return n.startsWith(QLatin1String("CJ")) ? QColor() : QColor(Qt::black);
    });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("供货商名称："), ghsname);
    form->addRow(QStringLiteral("欠款金额："), qkje);
    form->addRow(QStringLiteral("付款金额："), tfkje);
    form->addRow(QStringLiteral("付款方式："), comFkfs);
    form->addRow(LYhzh, comYhzh);
    form->addRow(QStringLiteral("附加说明："), tnote);
    auto *right = new QFormLayout;
    right->addRow(QStringLiteral("单        号："), ldjh);
    right->addRow(QStringLiteral("付款日期："), tdate);
    right->addRow(QStringLiteral("经  办  人："), comUser);
    auto *top = new QHBoxLayout;
    top->addLayout(form, 3);
    top->addSpacing(16);
    top->addLayout(right, 2);
    auto *box = new QGroupBox(QStringLiteral("将会自动补齐差额的单据(说明：此处只对采购单进行差额处理)"), this);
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
    connect(btnPrin, &QPushButton::clicked, this, &TF_WlzwGhs_FuKuan::print);
    connect(tdate, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!m_filling)
            runReported(this, [&] {
                ldjh->setText(nextDocumentNoForDate(QStringLiteral("jxc_ghsfk"), QStringLiteral("gf_sn"), QStringLiteral("GF"),
                                                    d.toString(DisplayFormat::DayFormat)));
            });
    });
    connect(comFkfs, &QComboBox::activated, this, [this](int i) {
        if (comFkfs->itemText(i) == kAddMethod)
            addMethod();
    });
    connect(comYhzh, &QComboBox::activated, this, [this](int i) {
        if (comYhzh->itemText(i) == kAddAccount)
            addAccount();
    });
}

void TF_WlzwGhs_FuKuan::setRequest(const QString &supplierSn, const QString &receiptNo, const QString &warehouseName)
{
    m_supplierSn = supplierSn;
    m_receiptNo = receiptNo;
    m_warehouseName = warehouseName;
}

void TF_WlzwGhs_FuKuan::fillLists()
{
    fillCombo(comUser, {QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                        QStringLiteral("where u_cg<>0 and u_name<>'' and u_name is not null")});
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

void TF_WlzwGhs_FuKuan::FormActivate()
{
    m_filling = true;
    runReported(this, [this] {
        ghsname->setText(dm().queryScalar(QStringLiteral("select ghs_name from jxc_ghsxx where ghs_sn=?"), {m_supplierSn}));
        SupplierPaymentService::Payment p;
        p.supplierSn = m_supplierSn;
        p.receiptNo = m_receiptNo;
        m_owed = SupplierPaymentService::preview(p).owed;
        qkje->setText(DisplayFormat::money(m_owed.toDouble()));
        tfkje->setValue(m_owed.toDouble());
        // With cash and bank off the account is not offered, yet the payment
        // still goes out of the first account.
        const bool cashBank = gParamCashBank != QLatin1String("0") && gParamCashBank != QLatin1String("False");
        LYhzh->setVisible(cashBank);
        comYhzh->setVisible(cashBank);
        tdate->setDate(Clock::today());
        ldjh->setText(nextDocumentNo(QStringLiteral("jxc_ghsfk"), QStringLiteral("gf_sn"), QStringLiteral("GF")));
        tnote->clear();
        fillLists();
        PartyLedger::openOpenItems(m_supplierSn);
    });
    m_filling = false;
    tfkje->setFocus();
    tfkje->selectAll();
}

void TF_WlzwGhs_FuKuan::FormClose()
{
    dm().closeQuery(PartyLedger::OpenItemsQuery);
}

bool TF_WlzwGhs_FuKuan::save()
{
    SupplierPaymentService::Payment p;
    p.supplierSn = m_supplierSn;
    p.receiptNo = m_receiptNo;
    p.amount = Money::fromDouble(tfkje->value()).rounded(2);
    p.method = comFkfs->currentText() == kAddMethod ? QString() : comFkfs->currentText();
    p.accountName = comYhzh->currentText() == kAddAccount ? QString() : comYhzh->currentText();
    p.handlerSn = comboKey(comUser);
    p.note = tnote->text().trimmed();
    p.warehouseName = m_warehouseName;
    p.date = tdate->date();
    p.number = ldjh->text();
    p.operatorName = gOperatorName;
    SupplierPaymentService::Preview v;
    if (!runReported(this, [&] { v = SupplierPaymentService::preview(p); }))
        return false;
    if (!v.refusal.isEmpty()) {
        Msg::info(this, v.refusal);
        return false;
    }
    if (!v.choices.isEmpty()) {
        if (m_receiptNo.isEmpty()) {
            auto *dlg = Forms::get<TF_WlzwGhs_Fukuan_Chae>(QStringLiteral("TF_WlzwGhs_Fukuan_Chae"), this);
            dlg->setDifference(v.difference(), v.choices.contains(QStringLiteral("yh")));
            dlg->exec();
            p.settleMode = dlg->mode();
        } else {
            auto *dlg = Forms::get<TF_Wlzwghs_Fukuan_Chae2>(QStringLiteral("TF_Wlzwghs_Fukuan_Chae2"), this);
            dlg->setDifference(v.difference());
            dlg->exec();
            p.settleMode = dlg->mode();
        }
        if (p.settleMode.isEmpty())
            return false;
    }
    if (!Msg::ask(this, QStringLiteral("单据保存后不能修改，是否确认保存？\r\n\r\n管理员可以在往来账目中删除错误的单据！")))
        return false;
    const auto res = SupplierPaymentService::pay(p, programPostingContext());
    if (!res.ok) {
        Msg::info(this, res.error);
        return false;
    }
    return true;
}

void TF_WlzwGhs_FuKuan::print()
{
    // What the screen shows, before anything is saved.
    DocumentPrint::Content c;
    c.templateName = QStringLiteral("ghsfukuan");
    runReported(this, [&] {
        QSqlQuery q = dm().openSelect(QStringLiteral("select ghs_tele,ghs_address from jxc_ghsxx where ghs_sn=?"),
                                      {m_supplierSn});
        if (q.next()) {
            c.variables[QStringLiteral("ghsTele")] = q.value(0).toString();
            c.variables[QStringLiteral("ghsAddress")] = q.value(1).toString();
        }
    });
    auto &v = c.variables;
    v[QStringLiteral("bTitle")] = gCompanyShortName + QStringLiteral("付款单");
    v[QStringLiteral("comName")] = gCompanyName;
    v[QStringLiteral("comTele")] = gCompanyTel;
    v[QStringLiteral("comAddress")] = gCompanyAddress;
    v[QStringLiteral("ghsName")] = ghsname->text();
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

void TF_WlzwGhs_FuKuan::addMethod()
{
    Forms::showModal(QStringLiteral("TF_Fkfs"), this);
    runReported(this, [this] { fillLists(); });
    // The method added last stands last.
    comFkfs->setCurrentIndex(comFkfs->count() > 1 ? comFkfs->count() - 1 : 0);
}

void TF_WlzwGhs_FuKuan::addAccount()
{
    Forms::showModal(QStringLiteral("TF_Yhzh"), this);
    runReported(this, [this] { fillLists(); });
}

void TF_WlzwGhs_FuKuan::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F8) {
        print();
        return;
    }
    QilanForm::keyPressEvent(event);
}
