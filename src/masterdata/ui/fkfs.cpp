/*
 * Three list and entry windows: the payment methods, the dialog that adds one, and the expense or
 * income types. Callers go through the static open() functions, which build the window, hand it
 * its starting values, run it and read the result from its members afterwards. Both lists clear
 * the last result and open their query model in FormActivate(), and close the model again in
 * FormClose(). Changes go through the register classes, and PartnerUi::report() decides from their
 * outcome whether the window carries on.
 */
#include "masterdata/ui/fkfs.h"

#include "core/querymodel.h"
#include "masterdata/fkfsregister.h"
#include "masterdata/ui/partnerui.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/windowentry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Fkfs::TF_Fkfs(QWidget *parent) : ListForm(parent), m_rows(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("付款方式"));
    resize(380, 360);
    grid()->setColumns({{"fk_sn", QStringLiteral("编号"), 80}, {"fk_name", QStringLiteral("付款方式"), 180}, {"id", {}, 0, {}, true}});
    auto *btnAdd = list()->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] {
        // The code of the new method goes to reload(), so the list comes back standing on the row
        // just added.
        if (const auto saved = TF_Fkfs_Add::open(this))
            reload(*saved);
    });
    auto *btnDel = list()->addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), [this] {
        // The empty test comes first: with no row to delete, the question is not asked.
        if (list()->isEmpty() || !Msg::ask(this, QStringLiteral("您确定要删除该单位信息吗！")))
            return;
        if (PartnerUi::report(this, PaymentMethodRegister::remove(list()->value(QStringLiteral("fk_sn")).toString())))
            reload();
    });
    list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    grid()->mirrorButtons({btnAdd, btnDel});
    // accept() rather than close(), because TF_Fkfs::open() returns the chosen name only when
    // run() gives true.
    connect(grid(), &QilanGrid::rowDoubleClicked, this, [this] {
        m_chosen = list()->value(QStringLiteral("fk_name")).toString();
        accept();
    });
}

void TF_Fkfs::FormActivate()
{
    // A choice from an earlier showing must not pass for one made in this showing.
    m_chosen.clear();
    reload();
}

void TF_Fkfs::FormClose() { m_rows->close(); }

// The model is opened inside the function handed to show(). The row is looked up only when show()
// succeeded and a code was given, so a plain reload() after a delete looks for none.
void TF_Fkfs::reload(const QString &sn)
{
    const bool shown = list()->show([this] {
        PaymentMethodRegister::openList(*m_rows);
        return m_rows;
    });
    if (shown && !sn.isEmpty())
        grid()->locate(QStringLiteral("fk_sn"), sn);
}

std::optional<QString> TF_Fkfs::open(QWidget *parent)
{
    Windows::Opening<TF_Fkfs> w(parent);
    if (!w.run())
        return std::nullopt;
    return w->chosenName();
}

std::optional<QString> TF_Fkfs_Add::open(QWidget *parent)
{
    // What the name box keeps from one opening to the next.
    static QString keptName;
    Windows::Opening<TF_Fkfs_Add> w(parent);
    w->m_name->setText(keptName);
    const bool saved = w.run();
    // The box is read only while the window still exists, and before the result is looked at, so
    // the text survives a cancelled dialog too. Type 现金 and leave with Esc: open() returns
    // nothing, but the next opening starts with 现金.
    if (!w.window())
        return std::nullopt;
    keptName = w->m_name->text();
    if (!saved)
        return std::nullopt;
    return w->savedSn();
}

TF_Fkfs_Add::TF_Fkfs_Add(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("增加付款方式"));
    m_name = PartnerUi::edit(this, QStringLiteral("tname"), 32);
    auto *form = new QGridLayout;
    PartnerUi::addRow(form, 0, QStringLiteral("付款方式："), m_name);
    PartnerUi::finishDialog(this, form, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { saveValue(); });
}

// On a refused entry the dialog stays open with its text. The code is stored before accept(),
// since open() reads savedSn() once the dialog has ended.
bool TF_Fkfs_Add::saveValue()
{
    const Documents::PostingOutcome r = PaymentMethodRegister::add(m_name->text());
    if (!PartnerUi::report(this, r))
        return false;
    m_saved = r.number;
    accept();
    return true;
}

TF_Fylx::TF_Fylx(QWidget *parent) : ListForm(parent), m_rows(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("类型"));
    resize(460, 380);
    m_name = PartnerUi::edit(this, QStringLiteral("tname"), 64);
    m_note = PartnerUi::edit(this, QStringLiteral("tnote"), 128);
    grid()->setColumns({{"fy_lx", QStringLiteral("类型名称"), 140}, {"fy_note", QStringLiteral("附加说明"), 220}, {"id", {}, 0, {}, true}});
    auto *form = new QGridLayout;
    PartnerUi::addRow(form, 0, QStringLiteral("类型名称："), m_name);
    PartnerUi::addRow(form, 1, QStringLiteral("附加说明："), m_note);
    list()->header()->addLayout(form);
    list()->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { addType(); });
    auto *btnDel = list()->addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { removeType(); });
    list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    grid()->mirrorButtons({btnDel});
}

std::optional<QString> TF_Fylx::open(QWidget *parent, int direction)
{
    Windows::Opening<TF_Fylx> w(parent);
    // The direction has to be set before run(), as FormActivate() reads it to choose the list.
    w->setDirection(direction);
    // The result of run() is not used: what counts is whether a type name is left in lastName()
    // when the window ends.
    w.run();
    if (!w.window() || w->lastName().isEmpty())
        return std::nullopt;
    return w->lastName();
}

void TF_Fylx::FormActivate()
{
    m_last.clear();
    m_name->clear();
    m_note->clear();
    // The loader holds its own copy of the direction, so a later setDirection() does not change
    // what this loader reads.
    list()->show([this, direction = m_direction] {
        ExpenseTypeRegister::openList(*m_rows, direction);
        return m_rows;
    });
}

void TF_Fylx::FormClose() { m_rows->close(); }

void TF_Fylx::addType()
{
    const Documents::PostingOutcome r = ExpenseTypeRegister::add(m_name->text(), m_note->text(), m_direction);
    if (!PartnerUi::report(this, r))
        return;
    m_last = r.number;
    // The outcome's number is matched against the fy_lx column, so for types it carries the type's
    // name. After a refusal both boxes keep their text.
    list()->reload(QStringLiteral("fy_lx"), r.number);
    m_name->clear();
    m_note->clear();
    emit typesChanged();
}

void TF_Fylx::removeType()
{
    if (list()->isEmpty() || !Msg::ask(this, QStringLiteral("您确定要删除该类型信息吗！")))
        return;
    if (!PartnerUi::report(this, ExpenseTypeRegister::remove(list()->value(QStringLiteral("id")).toLongLong())))
        return;
    // Deleting a type forgets the last added one, whichever was deleted: add A, then delete B, and
    // open() returns nothing.
    m_last.clear();
    list()->reload();
    emit typesChanged();
}
