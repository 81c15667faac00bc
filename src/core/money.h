#pragma once
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

// An amount, price or quantity held exactly in ten-thousandths, as the
// account set keeps them (4 decimals). All arithmetic of postings uses this
// type; doubles appear only at the database boundary.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) { Money m; m.m_raw = raw; return m; }
    static constexpr Money fromInt(qint64 units) { return fromRaw(units * Scale); }
    // Rounds half away from zero to 4 decimals.
    static Money fromDouble(double value);
    // Exact decimal parse ("12.5", "-0.0001", " 3 "); more than 4 decimals are
    // rounded half away from zero. Empty or malformed text gives 0 and *ok=false.
    static Money fromString(QStringView text, bool *ok = nullptr);
    // NULL and empty give 0; numbers and numeric text are read exactly.
    static Money fromVariant(const QVariant &value);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // The value bound into SQL: a double carrying at most 4 decimals.
    QVariant toVariant() const { return toDouble(); }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }

    // Rounds half away from zero to the given number of decimals (0..4).
    Money rounded(int decimals) const;

    // Plain text without float noise and without trailing zeros: "12.3", "100", "-0.5".
    QString toString() const;
    // Fixed number of decimals, no grouping: "12.30".
    QString toFixed(int decimals) const;

    constexpr Money operator-() const { return fromRaw(-m_raw); }
    constexpr Money operator+(Money o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Money operator-(Money o) const { return fromRaw(m_raw - o.m_raw); }
    Money &operator+=(Money o) { m_raw += o.m_raw; return *this; }
    Money &operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    // Product and quotient rounded half away from zero to 4 decimals.
    Money operator*(Money o) const;
    // Division by zero gives 0; callers that care check the divisor first.
    Money operator/(Money o) const;
    // (a * b) / c with one rounding at the end.
    static Money mulDiv(Money a, Money b, Money c);

    constexpr auto operator<=>(const Money &) const = default;
    constexpr bool operator==(const Money &) const = default;

private:
    qint64 m_raw = 0;
};
