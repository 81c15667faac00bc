/*
 * Dialogs for adding and changing a supplier's contract, reached through addContract() and
 * modifyContract(). The shared form lays out name, path, employee and date and gathers them into a
 * record; the two subclasses fill the inputs when shown and save through SupplierContracts. The
 * opener passes the supplier or contract code before running the dialog, and its true result means
 * the contract was saved.
 */
#include "masterdata/ui/htgl.h"

#include "ui/datemenuui.h"
#include "ui/fieldgrid.h"
#include "ui/windowentry.h"
#include "ui/combofill.h"
#include "ui/named.h"
#include "masterdata/ui/ghslx.h"
#include "masterdata/ui/partnerui.h"
#include "masterdata/ui/reminderui.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/filedialogs.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace PartnerUi;

HtglForm::HtglForm(const QString &title, QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(title);
    resize(460, 220);
    tname = edit(this, QStringLiteral("tname"), 30, false);
    // A picked path can be longer than any typed one; the stored path is
    // that of the copy, so the box is not cut short.
    tpath = edit(this, QStringLiteral("tpath"), 32767, false);
    auto *btnPath = button(this, QStringLiteral("btnPath"), QStringLiteral("..."));
    comUser = named(new QComboBox(this), "comUser");
    tdate = dayPicker(this, "tdate");
    // The path box and its browse button share one widget so that they fit a single field of the
    // form; the box takes the spare width.
    auto *pathRow = new QWidget(this);
    auto *pathLayout = new QHBoxLayout(pathRow);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    pathLayout->addWidget(tpath, 1);
    pathLayout->addWidget(btnPath);
    auto *form = new QGridLayout;
    addFields(form, {{"合同名称：", tname}, {"合同位置：", pathRow}, {"经办人：", comUser}, {"加入时间：", tdate}});
    finishDialog(this, form, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"), [this] { saveValue(); });
    connect(btnPath, &QPushButton::clicked, this, &HtglForm::browse);
}

void HtglForm::browse()
{
    const QString file = FileDialogs::getOpenFileName(this, QStringLiteral("选择合同文件"));
    // A cancelled file dialog returns an empty name, and the path already in the box stays.
    if (!file.isEmpty())
        tpath->setText(file);
}

// The supplier is not set here. TF_Htgl_Add adds it to the returned record, and TF_Htgl_Modi
// identifies the contract by its code instead.
SupplierContracts::Contract HtglForm::entered() const
{
    return {tdate->date().toString(DisplayFormat::DayFormat), tname->text(), tpath->text(), comboKey(comUser),
            QString()};
}

TF_Htgl_Add::TF_Htgl_Add(QWidget *parent) : HtglForm(QStringLiteral("增加合同"), parent) {}

void TF_Htgl_Add::FormActivate()
{
    tdate->setDate(Clock::today());
    tname->clear();
    tpath->clear();
    fillEmployeeList(comUser);
}

bool TF_Htgl_Add::saveValue()
{
    SupplierContracts::Contract c = entered();
    c.supplierSn = m_supplierSn;
    // When the register refuses the contract, the dialog stays open and the inputs remain for
    // another try.
    if (!report(this, SupplierContracts::add(c)))
        return false;
    accept();
    return true;
}

TF_Htgl_Modi::TF_Htgl_Modi(QWidget *parent) : HtglForm(QStringLiteral("修改合同"), parent) {}

void TF_Htgl_Modi::FormActivate()
{
    // Must come before selectText() below: refilling the list puts the selection back on the first
    // employee.
    fillEmployeeList(comUser);
    std::optional<SupplierContracts::Row> row;
    const bool read = runReported(this, [&] { row = SupplierContracts::load(m_htSn); });
    if (!row) {
        // Shown only when the read itself worked, so a failed read is not taken for a deleted
        // contract. In both cases name and path are emptied, so nothing from an earlier contract
        // stays in them.
        if (read)
            Msg::info(this, QStringLiteral("该合同已不存在！"));
        tname->clear();
        tpath->clear();
        return;
    }
    tdate->setDate(storedDate(row->date));
    // The path goes in exactly as stored, because an unchanged path is what keeps the stored file.
    tpath->setText(row->path);
    tname->setText(row->name);
    selectText(comUser, row->userName);
}

bool TF_Htgl_Modi::saveValue()
{
    if (!report(this, SupplierContracts::modify(m_htSn, entered())))
        return false;
    accept();
    return true;
}

bool addContract(QWidget *parent, const QString &supplierSn)
{
    Windows::Opening<TF_Htgl_Add> dialog(parent);
    // The supplier is needed while the dialog runs, since saveValue() puts it into the record.
    dialog->setSupplier(supplierSn);
    return dialog.run();
}

bool modifyContract(QWidget *parent, const QString &htSn)
{
    Windows::Opening<TF_Htgl_Modi> dialog(parent);
    // FormActivate() loads the contract by this code, so it is set before run().
    dialog->setContract(htSn);
    return dialog.run();
}
