/*
 * Text helpers for names, amounts and typed input. Pinyin initials come from a table built on
 * first use by running two-byte codes through gbInitial and iconv; the sanitizers share one
 * replacement list, with a flag that spares some characters. Amounts in capitals are built from
 * the decimal digits by their position from the right, where 1 is fen, 2 jiao and 3 yuan, and
 * voucherDigits spreads an amount over named cells. Apart from that table no state is kept between
 * calls.
 */
#include "core/textutil.h"

#include "core/money.h"
#include "platform/clock.h"

#include <iconv.h>

#include <array>
#include <vector>

namespace {

// Both ends belong to the range, and a code is the first byte times 256 plus the second. The
// ranges follow each other without overlap, so a code has at most one letter.
struct InitialRange {
    char letter;
    unsigned from;
    unsigned to;
};

// GB2312 orders its level-1 characters by pinyin, so each initial is one range.
constexpr std::array<InitialRange, 23> kInitialRanges{{
    {'A', 0xB0A1, 0xB0C4}, {'B', 0xB0C5, 0xB2C0}, {'C', 0xB2C1, 0xB4ED}, {'D', 0xB4EE, 0xB6E9},
    {'E', 0xB6EA, 0xB7A1}, {'F', 0xB7A2, 0xB8C0}, {'G', 0xB8C1, 0xB9FD}, {'H', 0xB9FE, 0xBBF6},
    {'J', 0xBBF7, 0xBFA5}, {'K', 0xBFA6, 0xC0AB}, {'L', 0xC0AC, 0xC2E7}, {'M', 0xC2E8, 0xC4C2},
    {'N', 0xC4C3, 0xC5B5}, {'O', 0xC5B6, 0xC5BD}, {'P', 0xC5BE, 0xC6D9}, {'Q', 0xC6DA, 0xC8BA},
    {'R', 0xC8BB, 0xC8F5}, {'S', 0xC8F6, 0xCBF9}, {'T', 0xCBFA, 0xCDD9}, {'W', 0xCDDA, 0xCEF3},
    {'X', 0xCEF4, 0xD1B8}, {'Y', 0xD1B9, 0xD4D0}, {'Z', 0xD4D1, 0xD7F9},
}};

struct Replacement {
    char16_t from;
    const char16_t *to; // empty: removed
    bool inputVariantToo;
};

// The steps in their order; the input variant leaves out the brackets, "+",
// "-" and "/".
constexpr std::array<Replacement, 19> kSafeText{{
    {u'\'', u"\u2018", true}, {u'?', u"\uFF1F", true}, {u'.', u"\u3002", true},
    {u'*', u"", true},        {u'%', u"\uFF05", true}, {u'!', u"\uFF01", true},
    {u'$', u"\uFFE5", true},  {u'&', u"\uFF06", true}, {u',', u"\uFF0C", true},
    {u'(', u"\uFF08", false}, {u')', u"\uFF09", false}, {u'+', u"\uFF0B", false},
    {u'-', u"\uFF0D", false}, {u'/', u"", false},       {u'@', u"\uFF20", true},
    {u'^', u"", true},        {u'~', u"\uFF5E", true}, {u'`', u"", true},
    {u'"', u"\u201C", true},
}};

const Replacement *replacementOf(QChar c, bool inputVariant)
{
    // The list holds ASCII characters only, so Chinese text skips the scan.
    if (c.unicode() > 0x7F)
        return nullptr;
    for (const Replacement &r : kSafeText)
        if (r.from == c.unicode() && (!inputVariant || r.inputVariantToo))
            return &r;
    return nullptr;
}

QString sanitize(const QString &text, bool inputVariant)
{
    // Most names need no change: they are handed back without a copy.
    qsizetype i = 0;
    while (i < text.size() && !replacementOf(text.at(i), inputVariant))
        ++i;
    if (i == text.size())
        return text;
    // Everything before the first hit is taken over as it is; the loop goes on from the hit
    // itself. An empty replacement appends nothing, which removes the character.
    QString out = text.left(i);
    out.reserve(text.size());
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (const Replacement *hit = replacementOf(c, inputVariant))
            out += QString::fromUtf16(hit->to);
        else
            out += c;
    }
    return out;
}

// True for 7, 11, 15 and so on up the amount, the places where capitalUnit gives 万, 亿 and the
// larger words. Position 3 is left out because amountInCapitals writes 元 itself.
bool isSectionPosition(int p) { return p > 4 && (p + 1) % 4 == 0; }

} // namespace

QString gbInitial(unsigned char first, unsigned char second)
{
    // Bytes B0 and C5 make 0xB0C5, the first code of B. A code outside the ranges gives a null
    // string.
    const unsigned code = unsigned(first) * 256 + second;
    for (const InitialRange &r : kInitialRanges)
        if (code >= r.from && code <= r.to)
            return QString(QChar(r.letter));
    return QString();
}

QString gbInitial(const QByteArray &twoBytes)
{
    if (twoBytes.size() < 2)
        return QString();
    return gbInitial(uchar(twoBytes[0]), uchar(twoBytes[1]));
}

namespace {

// The initial of each character of the basic plane that code page 936 writes
// in two bytes within the level-1 ranges; 0 for every other character. Made
// once from the code page's own table (one conversion per double-byte code,
// not one per character of every name: an import of many names would
// otherwise open a converter per name).
class InitialTable {
public:
    InitialTable() : m_letter(0x10000, 0)
    {
        const iconv_t cd = iconv_open("UTF-16LE", "CP936");
        // Without the converter the table stays all zero, and pinyinInitials then returns only the
        // ASCII letters and digits of a name.
        if (cd == iconv_t(-1))
            return;
        // Every two-byte code whose value lies in the ranges, whatever its
        // second byte: what a character encodes to decides its initial.
        for (unsigned first = kInitialRanges.front().from >> 8; first <= (kInitialRanges.back().to >> 8); ++first) {
            // Code page 936 has second bytes from 0x40, below those of GB2312: 0xB140 also falls
            // in the range of B.
            for (unsigned second = 0x40; second <= 0xFE; ++second) {
                const QString letter = gbInitial(uchar(first), uchar(second));
                if (letter.isEmpty())
                    continue;
                char in[2] = {char(first), char(second)};
                char16_t out[2] = {};
                char *inp = in;
                auto *outp = reinterpret_cast<char *>(out);
                size_t inLeft = sizeof in, outLeft = sizeof out;
                // Puts the converter back in its starting state, so a code that failed before
                // cannot affect this one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // Kept only if both bytes were read and exactly one UTF-16 unit was written, that
                // is 2 of the 4 output bytes are left. Codes the page does not define are skipped.
                if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0
                    || outLeft != sizeof out - sizeof(char16_t))
                    continue;
                m_letter[out[0]] = char(letter.at(0).unicode());
            }
        }
        iconv_close(cd);
    }
    char letterOf(char32_t ucs) const { return ucs < 0x10000 ? m_letter[ucs] : 0; }

private:
    std::vector<char> m_letter;
};

} // namespace

QString pinyinInitials(const QString &name)
{
    // Built on the first call and shared by later ones, which only read it.
    static const InitialTable table;
    QString out;
    out.reserve(name.size());
    // Whole code points, so a character outside the basic plane is looked up once and not as two
    // surrogate halves. "中国-a1" gives "ZGA1": the codes of 中 and 国 lie in the ranges of Z and G,
    // and the "-" is dropped.
    for (char32_t ucs : name.toUcs4()) {
        if (ucs < 0x80) {
            const char c = char(ucs);
            if (c >= '0' && c <= '9')
                out += QChar(c);
            else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                out += QChar(c).toUpper();
            continue;
        }
        if (const char letter = table.letterOf(ucs))
            out += QLatin1Char(letter);
    }
    return out;
}

// "(1/2)" becomes "（12）" here, as the slash is removed; the input variant leaves it unchanged.
QString sanitizeSearchText(const QString &text) { return sanitize(text, false); }
QString sanitizeInputText(const QString &text) { return sanitize(text, true); }
QString storedText(const QString &typed) { return sanitize(typed.trimmed(), true); }

QString capitalDigit(QChar c)
{
    static const char16_t *digits[] = {u"零", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖"};
    if (c >= u'0' && c <= u'9')
        return QString::fromUtf16(digits[c.unicode() - u'0']);
    return QString();
}

// p is the digit's place from the right, counted in fen. Place 3 gives nothing, since the caller
// adds 元 there whether or not the digit is zero.
QString capitalUnit(int p)
{
    if (p == 1)
        return QStringLiteral("分");
    if (p == 2)
        return QStringLiteral("角");
    if (p < 4 || p > 30)
        return QString();
    // The three words repeat in each group of four: 4 is ten yuan and 8 is ten 万. Only the
    // remainder 3 falls through to the group words below.
    switch (p % 4) {
    case 0: return QStringLiteral("拾");
    case 1: return QStringLiteral("佰");
    case 2: return QStringLiteral("仟");
    default: break;
    }
    switch (p) {
    case 7: return QStringLiteral("万");
    case 11: return QStringLiteral("亿");
    case 15: return QStringLiteral("万亿");
    case 19: return QStringLiteral("亿亿");
    case 23: return QStringLiteral("万亿亿");
    case 27: return QStringLiteral("亿亿亿");
    default: return QString();
    }
}

// Works on the digits as text. "1050.30" becomes "105030" and is written 壹仟零伍拾元叁角. A second point,
// or any character but digits and a leading minus, gives a null string.
QString amountInCapitals(const QString &amount)
{
    QString s = amount;
    QString sign;
    if (s.startsWith(u'-')) {
        sign = QStringLiteral("负");
        s.remove(0, 1);
    }
    int dot = -1;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'.') {
            if (dot >= 0)
                return QString();
            dot = i;
        } else if (s[i] < u'0' || s[i] > u'9') {
            return QString();
        }
    }
    // The amount in fen, taken from the digits: no floating point, no rounding.
    const QString intPart = dot < 0 ? s : s.left(dot);
    QString decimals = dot < 0 ? QString() : s.mid(dot + 1);
    // Padded or cut to two places: "12.5" gives "50" and "12.345" gives "34".
    decimals = (decimals + QStringLiteral("00")).left(2);
    QString t = intPart + decimals;
    while (t.size() > 1 && t.front() == u'0')
        t.remove(0, 1);
    if (t.isEmpty())
        t = QStringLiteral("0");
    // capitalUnit knows places up to 30, which leaves 28 digits before the point.
    if (t.size() > 30)
        return QString();

    QString body;
    bool zeroPending = false;
    // True while the current group still lacks its 万 or 亿. In 100000 yuan the digit at place 8
    // leaves it true, so the zero at place 7 adds 万: 壹拾万元整. In 100000000 yuan 亿 has just been
    // written, so place 7 adds nothing: 壹亿元整.
    bool sectionNeedsWord = true;
    for (int i = 0; i < t.size(); ++i) {
        const int p = t.size() - i;
        const QChar d = t[i];
        if (d != u'0') {
            // A run of zeros is only noted, and becomes a single 零 once another digit follows;
            // zeros at the end are never written.
            if (zeroPending)
                body += QStringLiteral("零");
            body += capitalDigit(d) + capitalUnit(p);
            zeroPending = false;
            sectionNeedsWord = !isSectionPosition(p);
        } else {
            zeroPending = true;
            if (isSectionPosition(p) && sectionNeedsWord) {
                body += capitalUnit(p);
                zeroPending = false;
                sectionNeedsWord = false;
            }
        }
        // Not reached for amounts below one yuan, so "0.05" is 伍分 alone. Clearing the flag drops
        // zeros before 元, while 10.05 still gets its 零 from the jiao place: 壹拾元零伍分.
        if (p == 3) {
            body += QStringLiteral("元");
            zeroPending = false;
        }
    }
    if (t.endsWith(QLatin1String("00")))
        body += QStringLiteral("整");
    // A zero amount is written as nothing, whatever its sign.
    if (body.isEmpty())
        return QString();
    return sign + body;
}

QString weekdayName()
{
    static const char16_t *names[] = {u"星期一 ", u"星期二 ", u"星期三 ", u"星期四 ",
                                      u"星期五 ", u"星期六 ", u"星期日 "};
    // dayOfWeek() counts Monday as 1 and Sunday as 7. Each name carries a trailing blank.
    return QString::fromUtf16(names[Clock::today().dayOfWeek() - 1]);
}

// The sign is dropped. 12.34 gives fen 4, jiao 3, yuan 2, shi 1 and "￥" in bai.
QMap<QString, QString> voucherDigits(const Money &amount)
{
    static const char *cells[] = {"yuan", "shi", "bai", "qian", "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi"};
    QMap<QString, QString> out;
    Money value = amount.isNegative() ? -amount : amount;
    // "#.00": no digit before the point below 1.
    QString s = value.toFixed(2);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    out[QStringLiteral("fen")] = s.right(1);
    s.chop(1);
    out[QStringLiteral("jiao")] = s.right(1);
    // Takes the jiao digit and the point together, leaving only the whole yuan.
    s.chop(2);
    // Every cell gets an entry, so unused ones read as empty text and not as missing keys.
    for (const char *c : cells)
        out[QString::fromLatin1(c)] = QString();
    for (int i = 0; i < 10 && !s.isEmpty(); ++i) {
        out[QString::fromLatin1(cells[i])] = s.right(1);
        s.chop(1);
        // Puts the sign one cell ahead; the next digit, if there is one, overwrites it, so it ends
        // up left of the highest digit. Below one yuan the loop does not run and no sign is set.
        if (i + 1 < 10)
            out[QString::fromLatin1(cells[i + 1])] = QStringLiteral("￥");
    }
    return out;
}

bool isFilteredTypingChar(QChar c)
{
    const char16_t u = c.unicode();
    // 33 to 47 are the ASCII marks from "!" to "/", and 63 and 64 are "?" and "@". Blanks, digits,
    // letters and ":" pass.
    return (u >= 33 && u <= 47) || u == 63 || u == 64;
}

QString stripFilteredTypingChars(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isFilteredTypingChar(c))
            out += c;
    return out;
}
