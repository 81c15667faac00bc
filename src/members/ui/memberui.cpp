/*
 * Makes the small input and display widgets the member windows have in common, and turns a member
 * list into a printable report. The widgets belong to the parent passed in. The report is built
 * from a copy of the rows, taken only once they are loaded, and is withheld if the operator stops
 * the print.
 */
#include "members/ui/memberui.h"

#include "masterdata/ui/partnerui.h"
#include "platform/displayformat.h"
#include "ui/printservice.h"
#include "ui/named.h"
#include "ui/report.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <QLabel>

namespace MemberUi {

std::optional<Report> memberListReport(PrintPreparation &reading, const QAbstractItemModel &rows, const QString &listName)
{
    if (!reading.waitForRows(rows))
        return std::nullopt;
    bool stopped = false;
    // The assignment inside the return is intended: it ends the copying and also remembers why, as
    // a dataset cut short looks no different from a complete one.
    ReportDataset data = ReportDataset::fromModel(rows, {}, [&](qsizetype row) { return stopped = reading.stopped(row); });
    if (stopped) {
        PrintPreparation::letGo(std::move(data));
        return std::nullopt;
    }
    Report report(QStringLiteral("hyxx"));
    bool walkIn = false;
    // One row with hy_sn 100001 is enough to change the scope text, so the search ends at the
    // first hit.
    for (int r = 0; r < data.rows.size() && !walkIn; ++r)
        walkIn = data.value(r, QStringLiteral("hy_sn")) == QStringLiteral("100001");
    report.setDataset(data);
    report.setVariable(QStringLiteral("scope"),
                       listName + (walkIn ? QStringLiteral("所列会员，含无卡客户") : QStringLiteral("所列会员，不含无卡客户")));
    report.setVariable(QStringLiteral("note"), NetStoredNote);
    return report;
}

QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = named(new QLabel(parent), name);
    l->setMinimumWidth(120);
    l->setStyleSheet(QStringLiteral("color:#0000c0;"));
    return l;
}

QGroupBox *cardPanel(QWidget *parent, const QString &title, std::initializer_list<CardValue> values, int perRow)
{
    auto *box = new QGroupBox(title, parent);
    addValues(new QGridLayout(box), box, valueLabel, values, perRow);
    return box;
}

QLineEdit *digitsEdit(QWidget *parent, const QString &name, int length)
{
    QLineEdit *e = PartnerUi::edit(parent, name, length, false);
    // The star also accepts no digits at all, so the field may be left empty.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

QLineEdit *passwordEdit(QWidget *parent, const QString &name)
{
    QLineEdit *e = PartnerUi::edit(parent, name, 16, false);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

}
