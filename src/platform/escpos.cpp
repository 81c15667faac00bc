#include "platform/escpos.h"

#include <QStringEncoder>

namespace EscPos {

QByteArray reset() { return QByteArray("\x1b\x40", 2); }

QByteArray drawerPulse() { return QByteArray("\x1b\x70\x00\x19\xfa", 5); }

QByteArray cut(bool partial) { return partial ? QByteArray("\x1d\x56\x42\x00", 4) : QByteArray("\x1d\x56\x00", 3); }

QByteArray lines(const QStringList &text)
{
    QStringEncoder gb("GB18030");
    QByteArray out;
    for (const QString &line : text) {
        // Without the code page (a Qt without ICU) the text still goes out
        // readable where it is Latin; Chinese would print as question marks.
        out += gb.isValid() ? QByteArray(gb.encode(line)) : line.toLatin1();
        out += '\n';
    }
    return out;
}

int columns(const QString &text)
{
    int n = 0;
    for (const QChar c : text)
        n += c.unicode() >= 0x1100 ? 2 : 1;
    return n;
}

QStringList pair(const QString &left, const QString &right, int width)
{
    const int room = width - columns(left) - columns(right);
    if (room >= 1)
        return {left + QString(room, QLatin1Char(' ')) + right};
    return {left, QString(qMax(0, width - columns(right)), QLatin1Char(' ')) + right};
}

QString centred(const QString &text, int width)
{
    const int room = width - columns(text);
    return room > 1 ? QString(room / 2, QLatin1Char(' ')) + text : text;
}

}
