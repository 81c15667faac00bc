#pragma once
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>

// An amount, price or quantity held exactly in ten-thousandths, as the
// account set keeps them (4 decimals). All arithmetic of postings uses this
// type; doubles appear only at the database boundary.
//
// Range. The account set stores amounts as REAL rounded to 4 places. Below
// 2^39 (about 5.5e11) neighbouring doubles lie less than 0.0001 apart, so
// every 4-decimal value survives the trip to the database and back; above it
// the last decimal is lost. What the account set can hold is therefore
// |value| <= MaxValue (500,000,000,000.0000), checked by fitsAccountSet().
//
// Overflow. No operation wraps round. The operators saturate: a result beyond
// what 64 bits hold becomes the largest (or smallest) raw value, which is far
// outside MaxValue, so one fitsAccountSet() check after a computation catches
// every overflow on the way. Code that needs to know at the step itself uses
// the checked* variants: they give no value when the exact result does not
// fit the account set. Postings refuse with OutOfRangeMessage (see
// outOfRangeError) before they write anything.
class Money {
public:
    static constexpr qint64 Scale = 10000;
    static constexpr qint64 MaxRaw = 500'000'000'000LL * Scale;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) { Money m; m.m_raw = raw; return m; }
    // A wider intermediate, saturated like the operators.
    static constexpr Money fromWideRaw(__int128 raw) { return fromRaw(saturate(raw)); }
    static constexpr Money fromInt(qint64 units) { return fromWideRaw(__int128(units) * Scale); }
    // Rounds half away from zero to 4 decimals; saturates like the operators.
    static Money fromDouble(double value);
    // The value of a double that lies within a hair of four decimals (below
    // ten million), as fromDouble reads it without any text; none otherwise.
    static std::optional<Money> nearFourDecimals(double value);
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

    // Within what the account set can hold (|value| <= MaxValue).
    constexpr bool fitsAccountSet() const { return m_raw >= -MaxRaw && m_raw <= MaxRaw; }

    // Saturating, see "Overflow" above.
    constexpr Money operator-() const { return fromRaw(m_raw == INT64_MIN ? INT64_MAX : -m_raw); }
    constexpr Money operator+(Money o) const { return fromRaw(saturate(__int128(m_raw) + o.m_raw)); }
    constexpr Money operator-(Money o) const { return fromRaw(saturate(__int128(m_raw) - o.m_raw)); }
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    // Product and quotient rounded half away from zero to 4 decimals.
    Money operator*(Money o) const;
    // Division by zero gives 0; callers that care check the divisor first.
    Money operator/(Money o) const;
    // (a * b) / c with one rounding at the end.
    static Money mulDiv(Money a, Money b, Money c);

    // The same operations, giving no value when the operands or the result
    // lie beyond what the account set can hold.
    static std::optional<Money> checkedAdd(Money a, Money b);
    static std::optional<Money> checkedSub(Money a, Money b);
    static std::optional<Money> checkedMul(Money a, Money b);

    constexpr auto operator<=>(const Money &) const = default;
    constexpr bool operator==(const Money &) const = default;

private:
    static constexpr qint64 saturate(__int128 v)
    {
        return v > INT64_MAX ? INT64_MAX : v < INT64_MIN ? INT64_MIN : qint64(v);
    }
    qint64 m_raw = 0;
};

inline const QString OutOfRangeMessage = QStringLiteral("金额超出范围，请检查数量和单价！");

// The refusal of a posting whose amounts do not all fit the account set:
// OutOfRangeMessage, or "" when every value fits.
QString outOfRangeError(std::initializer_list<Money> values);
