/*
 * Dialogs for one entry of a supplier's contact log, with two helpers for employee lists and
 * stored dates that the contract dialogs use as well. The base form builds the inputs and turns
 * them into a record; the add and modify dialogs differ in how they fill the inputs and which
 * register call saves them. The static open() functions set the supplier or entry id before
 * running the dialog.
 */
#include "masterdata/ui/ghslx.h"
#include "ui/datemenuui.h"
#include "ui/windowentry.h"

#include "masterdata/userregister.h"
#include "ui/combofill.h"
#include "ui/named.h"
#include "masterdata/ui/partnerui.h"
#include "masterdata/ui/reminderui.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PartnerUi;

void fillEmployeeList(QComboBox *combo)
{
    QString error;
    if (!fillCombo(combo, EmployeeRegister::names(), &error))
        Msg::warn(combo->window(), error);
    // Runs after a failed read too: an empty list gets index -1, no selection.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

QDate storedDate(const QString &text)
{
    // Keeps the first ten characters, so a time behind a full date is dropped. The single M and d
    // take months and days without a leading zero: "2024-3-5" gives 5 March 2024. Text that does
    // not fit gives an invalid date, which QDateEdit::setDate() ignores.
    return QDate::fromString(text.left(10).trimmed(), QStringLiteral("yyyy-M-d"));
}

GhslxForm::GhslxForm(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("供货商联系记录"));
    resize(420, 320);
    comUser = named(new QComboBox(this), "comUser");
    tdate = dayPicker(this, "tdate");
    tnote = named(new QPlainTextEdit(this), "tnote");
    auto *form = new QGridLayout;
    addRow(form, 0, QStringLiteral("联系人："), comUser);
    addRow(form, 1, QStringLiteral("联系时间："), tdate);
    auto *group = new QGroupBox(QStringLiteral("联系内容"), this);
    (new QVBoxLayout(group))->addWidget(tnote);
    form->addWidget(group, 2, 0, 1, 2);
    finishDialog(this, form, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"), [this] { saveValue(); });
}

// The record leaves without a supplier: the add dialog fills in supplierSn, while the modify
// dialog names the entry by its id.
SupplierContacts::Contact GhslxForm::entered() const
{
    return {tdate->date().toString(DisplayFormat::DayFormat), tnote->toPlainText(), comboKey(comUser), QString()};
}

TF_Ghslx_Add::TF_Ghslx_Add(QWidget *parent) : GhslxForm(parent) {}

void TF_Ghslx_Add::FormActivate()
{
    tdate->setDate(Clock::today());
    fillEmployeeList(comUser);
    tnote->clear();
}

bool TF_Ghslx_Add::saveValue()
{
    SupplierContacts::Contact c = entered();
    c.supplierSn = m_supplierSn;
    if (!report(this, SupplierContacts::add(c)))
        return false;
    accept();
    return true;
}

TF_Ghslx_Modi::TF_Ghslx_Modi(QWidget *parent) : GhslxForm(parent) {}

void TF_Ghslx_Modi::FormActivate()
{
    // The list is filled before the stored name is selected below, because filling it selects the
    // first employee.
    fillEmployeeList(comUser);
    std::optional<SupplierContacts::Row> row;
    const bool read = runReported(this, [&] { row = SupplierContacts::load(m_id); });
    if (!row) {
        // Only a read that worked and found nothing means the entry is gone; after a failed read
        // this message would be wrong.
        if (read)
            Msg::info(this, QStringLiteral("该联系信息已不存在！"));
        tnote->clear();
        return;
    }
    tdate->setDate(storedDate(row->date));
    tnote->setPlainText(row->note);
    selectText(comUser, row->userName);
}

bool TF_Ghslx_Modi::saveValue()
{
    // A refused save leaves the dialog open with what was entered.
    if (!report(this, SupplierContacts::modify(m_id, entered())))
        return false;
    accept();
    return true;
}

bool TF_Ghslx_Add::open(QWidget *parent, const QString &supplierSn)
{
    Windows::Opening<TF_Ghslx_Add> w(parent);
    w->setSupplier(supplierSn);
    return w.run();
}

bool TF_Ghslx_Modi::open(QWidget *parent, qint64 id)
{
    Windows::Opening<TF_Ghslx_Modi> w(parent);
    // FormActivate() loads the entry by this id, so it must be set before run().
    w->setContactId(id);
    return w.run();
}
