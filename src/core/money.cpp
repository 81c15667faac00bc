#include "core/money.h"
#include "core/linerange.h"

#include <cmath>

namespace {
// Rounds n / d half away from zero; saturates beyond 64 bits.
qint64 divRound(__int128 n, __int128 d)
{
    if (d == 0)
        return 0;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0)
        r = -r;
    if (2 * r >= d)
        q += (n < 0) ? -1 : 1;
    return q > INT64_MAX ? INT64_MAX : q < INT64_MIN ? INT64_MIN : qint64(q);
}
}

std::optional<Money> Money::nearFourDecimals(double value)
{
    // Nearly every amount lies within a hair of four decimals, and the text
    // fromDouble reads gives exactly that value: below ten million the
    // product errs by under 1e-5 of a ten-thousandth, so a product within
    // 1e-5 of a whole number is within 2e-9 of that value, and its eight
    // decimals end in zeros.
    if (!(std::fabs(value) < 1e7))
        return std::nullopt;
    const double scaled = value * double(Scale);
    const double whole = std::nearbyint(scaled);
    if (!(std::fabs(scaled - whole) < 1e-5))
        return std::nullopt;
    return fromRaw(qint64(whole));
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    if (std::fabs(value) >= 9e14)
        return fromRaw(value > 0 ? INT64_MAX : INT64_MIN);
    if (const std::optional<Money> near = nearFourDecimals(value))
        return *near;
    // Through the decimal text to eight places, so 0.1 + 0.2 style noise
    // never decides a rounding.
    return fromString(QString::number(value, 'f', 8));
}

Money Money::fromString(QStringView text, bool *ok)
{
    QStringView t = text.trimmed();
    bool neg = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        neg = t.front() == u'-';
        t = t.mid(1);
    }
    qint64 intPart = 0;
    __int128 frac = 0;
    int fracDigits = 0;
    bool seenDot = false, seenDigit = false;
    int extraFirst = -1; // first digit beyond the fourth decimal
    bool extraRest = false;
    for (QChar c : t) {
        if (c == u'.') {
            if (seenDot) { if (ok) *ok = false; return {}; }
            seenDot = true;
            continue;
        }
        if (!c.isDigit() || c.unicode() > '9') { if (ok) *ok = false; return {}; }
        int d = c.unicode() - '0';
        seenDigit = true;
        if (!seenDot) {
            if (intPart > 92233720368546LL) { if (ok) *ok = false; return {}; }
            intPart = intPart * 10 + d;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (extraFirst < 0) {
            extraFirst = d;
        } else if (d) {
            extraRest = true;
        }
    }
    if (!seenDigit) { if (ok) *ok = false; return {}; }
    while (fracDigits < 4) { frac *= 10; ++fracDigits; }
    qint64 raw = intPart * Scale + qint64(frac);
    if (extraFirst >= 5)
        raw += 1; // half away from zero on the magnitude
    (void)extraRest;
    if (ok) *ok = true;
    return fromRaw(neg ? -raw : raw);
}

Money Money::fromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromInt(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        return fromString(value.toString());
    }
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    return fromRaw(divRound(m_raw, step) * step);
}

QString Money::toString() const
{
    QString s = toFixed(4);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString Money::toFixed(int decimals) const
{
    Money r = rounded(decimals);
    qint64 v = r.m_raw;
    bool neg = v < 0;
    quint64 a = neg ? quint64(-(v + 1)) + 1 : quint64(v);
    quint64 units = a / Scale;
    quint64 frac = a % Scale;
    QString s = QString::number(units);
    if (decimals > 0) {
        QString f = QString::number(frac).rightJustified(4, u'0').left(decimals);
        s += u'.' + f;
    }
    if (neg && r.m_raw != 0)
        s.prepend(u'-');
    return s;
}

Money Money::operator*(Money o) const
{
    return fromRaw(divRound(__int128(m_raw) * o.m_raw, Scale));
}

Money Money::operator/(Money o) const
{
    if (o.m_raw == 0)
        return {};
    return fromRaw(divRound(__int128(m_raw) * Scale, o.m_raw));
}

Money Money::mulDiv(Money a, Money b, Money c)
{
    if (c.m_raw == 0)
        return {};
    return fromRaw(divRound(__int128(a.m_raw) * b.m_raw, c.m_raw));
}

namespace {
std::optional<Money> inRange(Money m)
{
    if (!m.fitsAccountSet())
        return std::nullopt;
    return m;
}
}

// Operands within MaxValue cannot saturate a sum or difference, and a product
// of two of them is at most 2.5e31 raw before scaling: exact in 128 bits, so a
// saturated product lies beyond MaxValue as well and is caught by the check.
std::optional<Money> Money::checkedAdd(Money a, Money b)
{
    if (!a.fitsAccountSet() || !b.fitsAccountSet())
        return std::nullopt;
    return inRange(a + b);
}

std::optional<Money> Money::checkedSub(Money a, Money b)
{
    if (!a.fitsAccountSet() || !b.fitsAccountSet())
        return std::nullopt;
    return inRange(a - b);
}

std::optional<Money> Money::checkedMul(Money a, Money b)
{
    if (!a.fitsAccountSet() || !b.fitsAccountSet())
        return std::nullopt;
    return inRange(a * b);
}

QString lineRangeError(Money price, Money quantity, Money rate)
{
    const std::optional<Money> net = Money::checkedMul(price, rate);
    if (!net || !quantity.fitsAccountSet() || !Money::checkedMul(*net, quantity))
        return OutOfRangeMessage;
    return QString();
}

QString outOfRangeError(std::initializer_list<Money> values)
{
    for (Money v : values)
        if (!v.fitsAccountSet())
            return OutOfRangeMessage;
    return QString();
}
