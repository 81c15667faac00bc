#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// What a receipt printer spoken to in ESC/POS takes: its reset, text in the
// Chinese code page it reads (GB18030), the cash-drawer pulse and the cut.
namespace EscPos {

// ESC @: back to the printer's defaults.
QByteArray reset();
// ESC p 0 25 250: a pulse on the drawer's pin 2 (50 ms on, 500 ms off).
QByteArray drawerPulse();
// GS V 66 0 (feed to the cutter, then a partial cut) or GS V 0 (full cut).
QByteArray cut(bool partial = true);
// Lines of text as the printer reads them, each ending in a line feed.
QByteArray lines(const QStringList &text);
// The width of a text in printer columns: a Chinese character takes two.
int columns(const QString &text);
// The left text and the right one on one line of `width` columns, the right
// one set to the end; on two lines when they do not fit together.
QStringList pair(const QString &left, const QString &right, int width);
// A text centred in `width` columns.
QString centred(const QString &text, int width);

}
