#pragma once
#include "core/settings.h"
#include "documents/ui/programcontext.h"
#include "members/storedvalue.h"
#include "ui/fieldgrid.h"
#include "ui/report.h"

#include <initializer_list>
#include <optional>

class PrintPreparation;
class QAbstractItemModel;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QLabel;
class QWidget;

namespace MemberUi {

// Top-ups earn points under the points settings the program's postings carry.
inline Members::TopUpPoints programTopUpPoints()
{
    return Members::TopUpPoints::under(programPostingContext().points);
}

// A read-only value label of a card panel, named after its column.
QLabel *valueLabel(QWidget *parent, const char *name);
// One value of a card panel: the label made for it, its name and caption.
using CardValue = CaptionedValue;
// A card panel: the values as value labels under their captions, `perRow`
// to a row, in order.
QGroupBox *cardPanel(QWidget *parent, const QString &title, std::initializer_list<CardValue> values, int perRow = 2);
// Digits only, at most `length` of them.
QLineEdit *digitsEdit(QWidget *parent, const QString &name, int length);
// A masked password box of at most 16 characters.
QLineEdit *passwordEdit(QWidget *parent, const QString &name);

// What a footer or a print says of a 卡内金额 total: balances and debts
// (negative balances) netted.
inline const QString NetStoredCaption = QStringLiteral("净额：");
inline const QString NetStoredNote = QStringLiteral("卡内金额合计为各会员卡内余额与欠款（负数）相抵后的净额。");

// The members of a list (report/hyxx.html, titled "会员信息表"), saying
// under the title which list they come from and whether the walk-in
// customer "无卡客户" is among them, and under the totals that the
// 卡内金额 total nets debts against balances.
// The rows are read in the print's progress window (PrintPreparation);
// nothing when the print is not to be made.
std::optional<Report> memberListReport(PrintPreparation &reading, const QAbstractItemModel &rows, const QString &listName);

}
