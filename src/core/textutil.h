#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

class Money;

// Pure text routines shared by every window: mnemonic codes, the two
// safe-text changes, amounts in Chinese capitals, the weekday and the typing
// filter of name and code boxes. None touches the database.

// Mnemonic code of a name: digits and ASCII letters (upper case) as they are,
// the pinyin initial of each GB2312 level-1 character, nothing for the rest.
QString pinyinInitials(const QString &name);
// Initial of one double-byte character given by its two code-page-936 bytes;
// empty outside the level-1 ranges.
QString gbInitial(unsigned char first, unsigned char second);
QString gbInitial(const QByteArray &twoBytes);

// Typed text made safe for search keys and passwords.
QString sanitizeSearchText(const QString &text);
// The same for stored input; round brackets, "+", "-" and "/" are kept.
QString sanitizeInputText(const QString &text);
// The one form of a typed name, code, phone or note: trimmed, then the input
// change. Saves and imports store it, and a list's search looks for it, so a
// name typed into a search box is found as it was typed when stored.
QString storedText(const QString &typed);

// The amount written in capital numerals ("壹仟零伍元叁角"); empty for zero
// and for text that is not an amount.
QString amountInCapitals(const QString &amount);
// Capital digit of "0".."9"; "." (and anything else) gives the empty text.
QString capitalDigit(QChar c);
// Unit word of a digit position counted from the right (1 = fen).
QString capitalUnit(int position);

// Today's weekday ("星期一 ", with the trailing blank).
QString weekdayName();

// The digit boxes of a printed voucher: "fen", "jiao", "yuan", "shi", "bai",
// "qian", "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi"; "￥" stands in
// the box just above the highest digit. The sign is not printed.
QMap<QString, QString> voucherDigits(const Money &amount);

// Name, code, keyword and remark boxes swallow "!" to "/", "?" and "@".
bool isFilteredTypingChar(QChar c);
QString stripFilteredTypingChars(const QString &text);
