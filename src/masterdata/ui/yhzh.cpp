/*
 * Runs the opening-balance list of cash and bank accounts and the dialogs that add an account,
 * change it or set its opening amount. The list hands the yh_sn of its current row to a dialog,
 * which loads the account in FormActivate and writes through AccountRegister in saveValue. Adding
 * and modifying share AccountEditDialog, whose m_modify flag picks the register call. A successful
 * save ends in accept(), the static open functions pass that result back, and the list then
 * re-reads its rows and returns to the account concerned.
 */
#include "masterdata/ui/yhzh.h"

#include "core/querymodel.h"
#include "masterdata/ui/partnerui.h"
#include "platform/displayformat.h"
#include "ui/fieldgrid.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/moneybox.h"
#include "ui/windowentry.h"
#include "platform/displayformat.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void TF_Yhzh::open(QWidget *parent)
{
    Windows::run<TF_Yhzh>(parent);
}

std::optional<QString> TF_Yhzh_Add::open(QWidget *parent)
{
    Windows::Opening<TF_Yhzh_Add> w(parent);
    // m_saved is filled before accept(), so savedSn() is complete once run() has returned true.
    // Cancelling gives nullopt, which add() takes as nothing to reload.
    if (!w.run())
        return std::nullopt;
    return w->savedSn();
}

bool TF_Yhzh_Modi::open(QWidget *parent, const QString &sn)
{
    Windows::Opening<TF_Yhzh_Modi> w(parent);
    // FormActivate loads the account by m_sn, so the code has to be set before run() activates the
    // dialog.
    w->setSn(sn);
    return w.run();
}

bool TF_Yhzh_Qcjz::open(QWidget *parent, const QString &sn)
{
    Windows::Opening<TF_Yhzh_Qcjz> w(parent);
    w->setSn(sn);
    return w.run();
}

TF_Yhzh::TF_Yhzh(QWidget *parent) : ListForm(parent), m_rows(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("现金银行期初建账"));
    resize(640, 420);
    grid()->setColumns({{"yh_sn", QStringLiteral("编号"), 70},
                        {"yh_type", QStringLiteral("账户类型"), 110},
                        {"yh_name", QStringLiteral("账户名称"), 120},
                        {"yh_zje", QStringLiteral("期初金额"), 100, DisplayFormat::MoneyPattern},
                        {"yh_note", QStringLiteral("备注"), 160},
                        {"id", {}, 0, {}, true}});
    grid()->setFooter({{"yh_sn", GridFooter::Text, QStringLiteral("合计：")}, {"yh_type", GridFooter::Count}});
    auto *btnAdd = list()->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { add(); });
    auto *btnModi = list()->addButton(QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { modify(); });
    auto *btnDel = list()->addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { remove(); });
    auto *btnQcjz = list()->addButton(QStringLiteral("btnQcjz"), QStringLiteral("期初金额"), [this] { opening(); });
    list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    grid()->mirrorButtons({btnAdd, btnModi, btnDel, nullptr, btnQcjz});
    connect(grid(), &QilanGrid::rowDoubleClicked, this, &TF_Yhzh::modify);
}

void TF_Yhzh::FormActivate() { reload(); }
void TF_Yhzh::FormClose() { m_rows->close(); }

void TF_Yhzh::reload(const QString &sn)
{
    list()->show([this] {
        AccountRegister::openList(*m_rows);
        return m_rows;
    });
    // The row is sought only after show() has put the fresh rows in the grid. FormActivate and
    // remove() pass no code, so no row is looked up then.
    if (!sn.isEmpty())
        grid()->locate(QStringLiteral("yh_sn"), sn);
}

void TF_Yhzh::add()
{
    if (const auto saved = TF_Yhzh_Add::open(this))
        reload(*saved);
}

void TF_Yhzh::modify()
{
    if (list()->isEmpty())
        return;
    const QString sn = list()->value(QStringLiteral("yh_sn")).toString();
    // An empty refusal means the change is allowed. It is asked for before the dialog opens, so
    // the user does not fill in a form for an account that cannot be changed.
    if (const QString refusal = AccountRegister::modifyRefusal(sn); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (TF_Yhzh_Modi::open(this, sn))
        reload(sn);
}

void TF_Yhzh::remove()
{
    if (list()->isEmpty())
        return;
    const QString sn = list()->value(QStringLiteral("yh_sn")).toString();
    if (const QString refusal = AccountRegister::deleteRefusal(sn); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    // Evaluated left to right: the account is removed only after a yes, and the list is re-read
    // only when the removal went through.
    if (Msg::ask(this, QStringLiteral("您确定要删除该银行账户吗！")) && PartnerUi::report(this, AccountRegister::remove(sn)))
        reload();
}

void TF_Yhzh::opening()
{
    if (list()->isEmpty())
        return;
    const QString sn = list()->value(QStringLiteral("yh_sn")).toString();
    if (const QString refusal = AccountRegister::openingRefusal(sn); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (TF_Yhzh_Qcjz::open(this, sn))
        reload(sn);
}

AccountEditDialog::AccountEditDialog(bool modify, QWidget *parent) : QilanForm(parent), m_modify(modify)
{
    setWindowTitle(modify ? QStringLiteral("修改银行账户") : QStringLiteral("增加银行账户"));
    m_type = PartnerUi::edit(this, QStringLiteral("ttype"), 32, false);
    m_name = PartnerUi::edit(this, QStringLiteral("tname"), 16, false);
    m_amount = PartnerUi::amountEdit(this, QStringLiteral("tzje"));
    m_note = PartnerUi::edit(this, QStringLiteral("tnote"), 64, false);
    auto *form = new QGridLayout;
    addFields(form, {{"账户类型：", m_type}, {"账户名称：", m_name}, {"期初余额：", m_amount}, {"备        注：", m_note}});
    PartnerUi::finishDialog(this, form, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { saveValue(); });
}

void AccountEditDialog::FormActivate()
{
    // Adding skips the load and shows the defaults of a new AccountInput, which also overwrite
    // whatever the fields held before.
    AccountInput in;
    if (m_modify)
        AccountRegister::load(m_sn, &in);
    m_type->setText(in.type);
    m_name->setText(in.name);
    m_amount->setValue(in.balance.toDouble());
    m_note->setText(in.note);
    m_type->setFocus();
}

bool AccountEditDialog::saveValue()
{
    const AccountInput in{m_type->text(), m_name->text(), amountOf(m_amount), m_note->text()};
    // m_sn matters only when modifying; for a new account the code comes back in r.number. After a
    // refusal the dialog stays open with the typed values.
    const Documents::PostingOutcome r = m_modify ? AccountRegister::modify(m_sn, in) : AccountRegister::add(in);
    if (!PartnerUi::report(this, r))
        return false;
    m_saved = r.number;
    accept();
    return true;
}

TF_Yhzh_Qcjz::TF_Yhzh_Qcjz(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("期初金额"));
    m_account = new QLabel(this);
    m_account->setObjectName(QStringLiteral("lblAccount"));
    m_amount = PartnerUi::amountEdit(this, QStringLiteral("tfyje"));
    auto *form = new QGridLayout;
    PartnerUi::addRow(form, 0, QStringLiteral("银行账户："), m_account);
    PartnerUi::addRow(form, 1, QStringLiteral("期初金额："), m_amount);
    PartnerUi::finishDialog(this, form, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"), [this] { saveValue(); });
}

void TF_Yhzh_Qcjz::FormActivate()
{
    AccountInput in;
    AccountRegister::load(m_sn, &in);
    m_account->setText(in.name);
    // The field starts at 0 instead of the loaded balance. The figure typed is the whole new
    // amount: with 500 on the account, typing 800 sends 800, not the difference of 300.
    m_amount->setValue(0);
    m_amount->setFocus();
}

bool TF_Yhzh_Qcjz::saveValue()
{
    if (!PartnerUi::report(this, AccountRegister::setOpening(m_sn, amountOf(m_amount))))
        return false;
    accept();
    return true;
}
