#pragma once
#include "core/settings.h"
#include "members/storedvalue.h"
#include "ui/fieldgrid.h"

#include <initializer_list>

class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QLabel;
class QWidget;

namespace MemberUi {

// Top-ups earn points under "储值时积分" (rule "0") at the loaded amount per point.
inline Members::TopUpPoints programTopUpPoints()
{
    return {currentSettings().points.topUpsEarn(), currentSettings().points.amountPerPoint};
}

// A read-only value label of a card panel, named after its column.
QLabel *valueLabel(QWidget *parent, const char *name);
// One value of a card panel: the label made for it, its name and caption.
using CardValue = CaptionedValue;
// A card panel: the values as value labels under their captions, `perRow`
// to a row, in order.
QGroupBox *cardPanel(QWidget *parent, const QString &title, std::initializer_list<CardValue> values, int perRow = 2);
// A date picker showing "yyyy-MM-dd" with its calendar.
QDateEdit *dateEdit(QWidget *parent, const char *name);
// Digits only, at most `length` of them.
QLineEdit *digitsEdit(QWidget *parent, const QString &name, int length);
// A masked password box of at most 16 characters.
QLineEdit *passwordEdit(QWidget *parent, const QString &name);

}
