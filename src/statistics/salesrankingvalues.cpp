/*
 * Does the arithmetic and ordering of ranking figures on Value, following SQL on NULL; rate rounds
 * what unroundedRate computes.
 */
#include "statistics/salesrankingvalues.h"

namespace RankingParts {

Value plus(const Value &a, const Value &b)
{
    if (a.kind == Value::Null || b.kind == Value::Null)
        return {};
    qint64 whole = 0;
    // Two integers whose sum overflows 64 bits fall through to the real addition.
    if (a.kind == Value::Integer && b.kind == Value::Integer && !__builtin_add_overflow(a.i, b.i, &whole))
        return Value::integer(whole);
    return Value::real(a.number() + b.number());
}

double roundTwo(double r)
{
    const std::optional<double> rounded = FastQuery::roundedAsSql(r, 2);
    if (!rounded)
        throw NotPlain{};
    return *rounded;
}

Value unroundedRate(const Value &part, const Value &whole)
{
    // Tested before the part, so a NULL part over a zero whole gives 0, not NULL.
    if (whole.kind == Value::Null || whole.isZero())
        return Value::integer(0);
    if (part.kind == Value::Null)
        return {};
    return Value::real(part.number() * 100.0 / whole.number());
}

Value rate(const Value &part, const Value &whole)
{
    Value v = unroundedRate(part, whole);
    // The integer 0 and NULL skip rounding and keep their kind.
    if (v.kind == Value::Real)
        v.r = roundTwo(v.r);
    return v;
}

int compareNumbers(const Value &a, const Value &b)
{
    // NULL against a number gives 0 - 1 = -1; two NULLs give 0.
    if (a.kind == Value::Null || b.kind == Value::Null)
        return int(b.kind == Value::Null) - int(a.kind == Value::Null);
    if (a.kind == Value::Integer && b.kind == Value::Integer)
        return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
    // As a double, 9007199254740993 would become 9007199254740992 and compare equal to it.
    const long double x = a.kind == Value::Integer ? (long double)a.i : a.r;
    const long double y = b.kind == Value::Integer ? (long double)b.i : b.r;
    return x < y ? -1 : x > y ? 1 : 0;
}

}
