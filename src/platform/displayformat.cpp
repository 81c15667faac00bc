/*
 * Turns numbers into text by a pattern of up to three sections parted by semicolons, for positive,
 * negative and zero values. format() picks the section by sign, parseSection() splits it into
 * literals and digit counts, roundedDigits() makes the decimal digits at that section's precision,
 * and render() joins them. Zero is judged after rounding, so a value that rounds away to nothing
 * gets no added minus sign.
 */
#include "platform/displayformat.h"

#include <QStringList>
#include <cmath>
#include <cstdio>

namespace {

struct Section {
    QString prefix, suffix;
    int intZeros = 0;   // '0' before the point: minimum integer digits
    int fracZeros = 0;  // '0' after the point: minimum decimals
    int fracDigits = 0; // '0' and '#' after the point: maximum decimals
    bool grouping = false;
};

// For example, "#,##0.00" gives grouping, one integer zero, and two decimals both as minimum and
// as maximum.
Section parseSection(const QString &s)
{
    Section sec;
    bool seenDigit = false, afterPoint = false;
    QString pendingLiteral; // literals met after a placeholder; a suffix unless more placeholders follow
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == '"' || c == '\'') {
            const int end = s.indexOf(c, i + 1);
            // A quote left open takes the rest of the section as literal text.
            const QString lit = s.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (seenDigit ? pendingLiteral : sec.prefix) += lit;
            i = end < 0 ? s.size() : end;
        } else if (c == '0' || c == '#') {
            seenDigit = true;
            pendingLiteral.clear();
            if (afterPoint) {
                ++sec.fracDigits;
                // The last '0' sets the minimum, so ".#0" demands two decimals although it holds a
                // single zero.
                if (c == '0')
                    sec.fracZeros = sec.fracDigits;
            } else if (c == '0') {
                ++sec.intZeros;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            seenDigit = true;
            pendingLiteral.clear();
        } else if (c == ',') {
            if (!afterPoint)
                sec.grouping = true;
        } else {
            (seenDigit ? pendingLiteral : sec.prefix) += c;
        }
    }
    sec.suffix = pendingLiteral;
    return sec;
}

// The decimal digits of |value| rounded half away from zero to `decimals`
// places. Going through 15 significant digits first drops binary noise, so
// 2.675 rounds like the decimal number it was typed as.
void roundedDigits(double value, int decimals, QString &intPart, QString &fracPart)
{
    char buf[40];
    // 2.675 is stored slightly below its decimal value; here it becomes 2.67500000000000e+00, and
    // two decimals then give 2.68.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const QString text = QString::fromLatin1(buf);
    const int ePos = text.indexOf('e');
    QString mantissa = text.left(ePos);
    mantissa.remove('.');
    const int exponent = text.mid(ePos + 1).toInt();
    // digits = mantissa, the point after (exponent + 1) digits.
    QString digits = mantissa;
    int pointPos = exponent + 1;
    // 0.05 has exponent -2, so one zero goes in front of the mantissa and every digit lies after
    // the point.
    if (pointPos <= 0) {
        digits.prepend(QString(-pointPos, '0'));
        pointPos = 0;
    } else if (pointPos > digits.size()) {
        digits.append(QString(pointPos - digits.size(), '0'));
    }
    const int keep = pointPos + decimals;
    if (digits.size() < keep)
        digits.append(QString(keep - digits.size(), '0'));
    const bool roundUp = digits.size() > keep && digits.at(keep) >= '5';
    digits.truncate(keep);
    if (roundUp) {
        int i = keep - 1;
        // Carries through nines: 9.99 at one decimal keeps "99", turns it into "00", then gains a
        // leading 1 and a moved point, giving "10" and "0".
        for (; i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend('1');
            ++pointPos;
        }
    }
    intPart = digits.left(pointPos);
    fracPart = digits.mid(pointPos);
    // The integer part of 0.5 ends up empty; render() restores as many zeros as the pattern asks,
    // so "0.00" shows 0.50 and "#.00" shows .50.
    while (intPart.startsWith('0'))
        intPart.remove(0, 1);
}

bool allZero(const QString &a, const QString &b)
{
    for (QChar c : a + b)
        if (c != '0')
            return false;
    return true;
}

QString render(const Section &sec, const QString &intDigits, QString frac)
{
    // Optional decimals go only while they are zeros: under "0.0#", 1.50 becomes 1.5 and 1.00
    // becomes 1.0.
    while (frac.size() > sec.fracZeros && frac.endsWith('0'))
        frac.chop(1);
    QString ip = intDigits;
    if (ip.size() < sec.intZeros)
        ip.prepend(QString(sec.intZeros - ip.size(), '0'));
    // Works from the right so that earlier commas do not shift later positions: 1234567 becomes
    // 1234,567 and then 1,234,567.
    if (sec.grouping)
        for (int i = ip.size() - 3; i > 0; i -= 3)
            ip.insert(i, ',');
    QString out = sec.prefix + ip;
    if (!frac.isEmpty())
        out += '.' + frac;
    return out + sec.suffix;
}

}

namespace DisplayFormat {

QString format(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (pattern.isEmpty())
        return QString::number(value, 'g', 15);
    const QStringList parts = pattern.split(';');
    const bool negative = value < 0;
    // An empty second section counts as absent, and the first then serves negative values too.
    const bool ownNegative = negative && parts.size() > 1 && !parts.at(1).isEmpty();
    Section sec = parseSection(parts.at(ownNegative ? 1 : 0));
    QString ip, fp;
    roundedDigits(value, sec.fracDigits, ip, fp);
    if (allZero(ip, fp)) {
        if (parts.size() > 2 && !parts.at(2).isEmpty()) {
            sec = parseSection(parts.at(2));
            roundedDigits(0.0, sec.fracDigits, ip, fp);
        } else if (ownNegative) {
            // The sections may differ in decimals, so the digits are made anew: -0.04 under
            // "0.00;(0.0)" rounds to zero and shows as 0.00.
            sec = parseSection(parts.at(0));
            roundedDigits(0.0, sec.fracDigits, ip, fp);
        }
        return render(sec, ip, fp);
    }
    const QString text = render(sec, ip, fp);
    // A negative section brings its own sign: -1.5 is (1.50) under "0.00;(0.00)" but -1.50 under
    // "0.00" alone.
    return negative && !ownNegative ? '-' + text : text;
}

QString format(const QVariant &value, const QString &pattern)
{
    if (value.isNull())
        return QString();
    bool ok = false;
    double d = value.toDouble(&ok);
    // Text that does not convert directly is tried again without surrounding spaces; if it is
    // still no number it is returned unchanged, spaces included.
    if (!ok) {
        const QString t = value.toString();
        if (t.trimmed().isEmpty())
            return QString();
        d = t.trimmed().toDouble(&ok);
        if (!ok)
            return t;
    }
    return format(d, pattern);
}

}
