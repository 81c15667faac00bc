/*
 * Pins down the text helpers: mnemonic letters for names, cleaning of typed text, amounts in
 * Chinese capitals, voucher digit cells and the weekday name. Qt Test runs a slot once for each
 * row of the function with the same name plus _data, and QFETCH finds a column by its name, so the
 * names in both must match. Slots without such a table check fixed values directly. The weekday
 * test alone depends on shared state, the frozen Clock.
 */
#include "core/money.h"
#include "testmain.h"
#include "core/textutil.h"
#include "platform/clock.h"

#include <QtTest>

class TestTextUtil : public QObject {
    Q_OBJECT
private slots:
    void mnemonicCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("warehouse") << QString("主仓库") << "ZCK";
        QTest::newRow("punctuation dropped, digit kept") << QString("A-4") << "A4";
        QTest::newRow("lower case raised") << QString("ab c9") << "ABC9";
        QTest::newRow("level-1 first") << QString("啊") << "A";       // B0A1
        QTest::newRow("level-1 last") << QString("座") << "Z";        // D7F9
        // Neighbouring codes on either side of a boundary: B0C4 is still A, while B0C5 already
        // gives B.
        QTest::newRow("A/B boundary") << QString("澳芭") << "AB";     // B0C4, B0C5
        QTest::newRow("Z range start") << QString("匝") << "Z";       // D4D1
        QTest::newRow("xue") << QString("学") << "X";
        QTest::newRow("level-2 first") << QString("亍") << "";        // D8A1
        QTest::newRow("level-2 mixed") << QString("王亍五") << "WW";
        // Ranges are compared on the whole two-byte number: B140 lies above B0C5 and so gives B,
        // although its second byte is below A1. B040 in the next row is below B0A1 and gives
        // nothing.
        QTest::newRow("GBK extension inside a range") << QString("盄") << "B"; // B140
        QTest::newRow("GBK extension before the ranges") << QString("癅") << ""; // B040
        QTest::newRow("full-width punctuation") << QString("（主）") << "Z";
        QTest::newRow("outside the code page") << QString("a😀b€") << "AB";
        QTest::newRow("empty") << QString() << "";
    }
    void mnemonicCodes()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(pinyinInitials(name), code);
    }

    // B0A0 and D7FA lie one step outside B0A1 to D7F9 and give an empty string, as does a lone
    // lead byte.
    void gbInitialBytes()
    {
        QCOMPARE(gbInitial(0xB0, 0xA0), QString());
        QCOMPARE(gbInitial(0xB0, 0xA1), QString("A"));
        QCOMPARE(gbInitial(0xD7, 0xF9), QString("Z"));
        QCOMPARE(gbInitial(0xD7, 0xFA), QString());
        QCOMPARE(gbInitial(QByteArray("\xCE\xF4", 2)), QString("X"));
        QCOMPARE(gbInitial(QByteArray("\xCE", 1)), QString());
    }

    // The search and input results differ only for brackets, plus, minus and slash: search widens
    // them but drops the slash, while input keeps them as typed. So a'b(c)/d becomes a‘b（c）d for
    // search and a‘b(c)/d for input.
    void safeText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("input");
        QTest::newRow("example") << "a'b(c)/d" << "a‘b（c）d" << "a‘b(c)/d";
        QTest::newRow("apostrophe") << "'" << "‘" << "‘";
        QTest::newRow("question") << "?" << "？" << "？";
        QTest::newRow("dot") << "." << "。" << "。";
        QTest::newRow("star") << "*" << "" << "";
        QTest::newRow("percent") << "%" << "％" << "％";
        QTest::newRow("bang") << "!" << "！" << "！";
        QTest::newRow("dollar") << "$" << "￥" << "￥";
        QTest::newRow("ampersand") << "&" << "＆" << "＆";
        QTest::newRow("comma") << "," << "，" << "，";
        QTest::newRow("open bracket") << "(" << "（" << "(";
        QTest::newRow("close bracket") << ")" << "）" << ")";
        QTest::newRow("plus") << "+" << "＋" << "+";
        QTest::newRow("minus") << "-" << "－" << "-";
        QTest::newRow("slash") << "/" << "" << "/";
        QTest::newRow("at") << "@" << "＠" << "＠";
        QTest::newRow("caret") << "^" << "" << "";
        QTest::newRow("tilde") << "~" << "～" << "～";
        QTest::newRow("backtick") << "`" << "" << "";
        QTest::newRow("double quote") << "\"" << "“" << "“";
        QTest::newRow("kept") << "#;:=<>[]_{}|\\ 中" << "#;:=<>[]_{}|\\ 中" << "#;:=<>[]_{}|\\ 中";
    }
    void safeText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, search);
        QFETCH(QString, input);
        QCOMPARE(sanitizeSearchText(typed), search);
        QCOMPARE(sanitizeInputText(typed), input);
    }

    void capitals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("10") << "10" << "壹拾元整";
        QTest::newRow("1005.3") << "1005.3" << "壹仟零伍元叁角";
        // Trailing zeros of the yuan part give no 零, but the zero jiao before 5 fen does. 整 is
        // left out because fen follow.
        QTest::newRow("1000.05") << "1000.05" << "壹仟元零伍分";
        QTest::newRow("100005") << "100005" << "壹拾万零伍元整";
        QTest::newRow("0.5") << "0.5" << "伍角";
        QTest::newRow("0.53") << "0.53" << "伍角叁分";
        QTest::newRow("-12.5") << "-12.5" << "负壹拾贰元伍角";
        // The 万 group is all zeros, so its unit is dropped too; in the next row 0001 in that group
        // gives 零壹万.
        QTest::newRow("100000000") << "100000000" << "壹亿元整";
        QTest::newRow("100010000") << "100010000" << "壹亿零壹万元整";
        QTest::newRow("10000000") << "10000000" << "壹仟万元整";
        QTest::newRow("1.005 cut, not rounded") << "1.005" << "壹元整";
        // An amount with nothing left down to the fen gives empty text, so -0 leaves no lone 负
        // either.
        QTest::newRow("0") << "0" << "";
        QTest::newRow("0.00") << "0.00" << "";
        QTest::newRow("-0") << "-0" << "";
        QTest::newRow("-0.00") << "-0.00" << "";
        QTest::newRow("0.001 below a fen") << "0.001" << "";
        QTest::newRow("12a") << "12a" << "";
        QTest::newRow("two points") << "1.2.3" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("leading zeros") << "007.1" << "柒元壹角";
        QTest::newRow("1234567890.12") << "1234567890.12" << "壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元壹角贰分";
    }
    void capitals()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        QCOMPARE(amountInCapitals(amount), text);
    }

    void capitalUnits()
    {
        QCOMPARE(capitalUnit(1), QString("分"));
        QCOMPARE(capitalUnit(3), QString());
        QCOMPARE(capitalUnit(8), QString("拾"));
        QCOMPARE(capitalUnit(15), QString("万亿"));
        QCOMPARE(capitalUnit(27), QString("亿亿亿"));
        QCOMPARE(capitalUnit(30), QString("仟"));
        QCOMPARE(capitalDigit('.'), QString());
        QCOMPARE(capitalDigit('9'), QString("玖"));
    }

    // Fixing the clock makes the result independent of the day the test runs. The expected names
    // include a trailing space.
    void weekday()
    {
        Clock::freezeAt(QDateTime(QDate(2024, 3, 3), QTime(10, 0))); // a Sunday
        QCOMPARE(weekdayName(), QString("星期日 "));
        Clock::freezeAt(QDateTime(QDate(2024, 3, 4), QTime(10, 0)));
        QCOMPARE(weekdayName(), QString("星期一 "));
        Clock::setSource({});
    }

    void voucherDigits_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("cells"); // fen jiao yuan shi ... shiyi, "_" for empty
        // Cells run from the lowest digit up, with ￥ just above the highest: 1234.5 is 0 fen, 5
        // jiao, then 4 3 2 1, and the mark falls in wan.
        QTest::newRow("1234.5") << "1234.5" << "0 5 4 3 2 1 ￥ _ _ _ _ _";
        QTest::newRow("0.5 no yuan, no mark") << "0.5" << "0 5 _ _ _ _ _ _ _ _ _ _";
        QTest::newRow("100000000 mark in shiyi") << "100000000" << "0 0 0 0 0 0 0 0 0 0 1 ￥";
        QTest::newRow("highest digit lost") << "12345678901" << "0 0 1 0 9 8 7 6 5 4 3 2";
        QTest::newRow("negative printed positive") << "-7.25" << "5 2 7 ￥ _ _ _ _ _ _ _ _";
    }
    void voucherDigits()
    {
        QFETCH(QString, amount);
        QFETCH(QString, cells);
        const QStringList names{"fen", "jiao", "yuan", "shi", "bai", "qian", "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi"};
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        const auto got = ::voucherDigits(Money::fromString(amount));
        QStringList shown;
        for (const QString &n : names)
            shown << (got.value(n).isEmpty() ? QString("_") : got.value(n));
        QCOMPARE(shown.join(' '), cells);
    }

    void typingFilter()
    {
        // Codes 33 to 47 plus ? and @ are filtered; space, digits, letters and signs such as : and
        // ; stay. Unlike the sanitizers above, this drops # and replaces nothing with a wide form.
        for (int c = 32; c < 128; ++c) {
            const bool filtered = (c >= 33 && c <= 47) || c == 63 || c == 64;
            QCOMPARE(isFilteredTypingChar(QChar(c)), filtered);
        }
        QCOMPARE(stripFilteredTypingChars("a!b/c?d@e#f:中"), QString("abcdef:中"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestTextUtil)
#include "tst_textutil.moc"
