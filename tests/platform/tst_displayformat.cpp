/*
 * Runs a table of values and patterns through one formatting call and compares the text that comes
 * out. Each row names one rule, and the single test function is run once for each row. Together
 * they cover signs, grouping, rounding, optional digits and values that are not numbers.
 */
#include "platform/displayformat.h"
#include "testmain.h"

#include <QtTest>

class TestDisplayFormat : public QObject {
    Q_OBJECT
private slots:
    void patterns_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("shown");
        // Semicolons part the sections for positive, negative and zero values; a comma asks for
        // grouping by thousands. The two patterns differ only in where the minus stands for
        // negative values.
        const QString money = QStringLiteral("￥,0.00;-￥,0.00");
        const QString money2 = QStringLiteral("￥,0.00;￥-,0.00");
        QTest::newRow("money grouping") << QVariant(1234567.891) << money << QStringLiteral("￥1,234,567.89");
        QTest::newRow("money negative own section") << QVariant(-1234.5) << money << QStringLiteral("-￥1,234.50");
        QTest::newRow("money minus after sign") << QVariant(-1234.5) << money2 << QStringLiteral("￥-1,234.50");
        QTest::newRow("money zero") << QVariant(0) << money << QStringLiteral("￥0.00");
        QTest::newRow("money small") << QVariant(0.5) << money << QStringLiteral("￥0.50");
        // Rounding comes before the choice of sign: -0.001 becomes 0.00 and is shown without a
        // minus.
        QTest::newRow("money tiny negative rounds to zero") << QVariant(-0.001) << money << QStringLiteral("￥0.00");
        QTest::newRow("money from text") << QVariant(QStringLiteral("99.999")) << money << QStringLiteral("￥100.00");
        // As a double 2.675 lies just below the half, so rounding its binary value would give
        // 2.67; the expected 2.68 goes by the decimal digits.
        QTest::newRow("half away from zero") << QVariant(2.675) << QStringLiteral("0.00") << QStringLiteral("2.68");
        QTest::newRow("half away negative") << QVariant(-2.675) << QStringLiteral("0.00") << QStringLiteral("-2.68");
        QTest::newRow("0.00;-0.00") << QVariant(-3.1) << QStringLiteral("0.00;-0.00") << QStringLiteral("-3.10");
        // A negative section shows only the signs it contains, so without a minus -0.85 reads
        // 0.85.
        QTest::newRow("0.00;0.00 drops sign") << QVariant(-0.85) << QStringLiteral("0.00;0.00") << QStringLiteral("0.85");
        QTest::newRow("#.00 below one") << QVariant(0.5) << QStringLiteral("#.00") << QStringLiteral(".50");
        QTest::newRow("#.00 whole") << QVariant(12) << QStringLiteral("#.00") << QStringLiteral("12.00");
        QTest::newRow("#.00 zero") << QVariant(0) << QStringLiteral("#.00") << QStringLiteral(".00");
        // No digit is required here, so zero leaves nothing, not even the point.
        QTest::newRow("#.## zero is empty") << QVariant(0.0) << QStringLiteral("#.##") << QString();
        QTest::newRow("#.## whole drops point") << QVariant(12.0) << QStringLiteral("#.##") << QStringLiteral("12");
        QTest::newRow("#.## trims") << QVariant(12.5) << QStringLiteral("#.##") << QStringLiteral("12.5");
        QTest::newRow("0;0 negative shown unsigned") << QVariant(-3) << QStringLiteral("0;0") << QStringLiteral("3");
        QTest::newRow("0;0 rounds") << QVariant(2.5) << QStringLiteral("0;0") << QStringLiteral("3");
        // An empty negative section counts as absent: the first one is used and the minus is put
        // in front.
        QTest::newRow("0; empty negative section") << QVariant(-7) << QStringLiteral("0;") << QStringLiteral("-7");
        QTest::newRow("0;-,0 grouping in negative") << QVariant(-12345) << QStringLiteral("0;-,0") << QStringLiteral("-12,345");
        // The percent sign is plain text: 5 stays 5.00% and is not multiplied by 100.
        QTest::newRow("percent literal") << QVariant(5) << QStringLiteral("0.00%;-0.00%") << QStringLiteral("5.00%");
        QTest::newRow("zero padding") << QVariant(42) << QStringLiteral("00000000") << QStringLiteral("00000042");
        QTest::newRow("zero section") << QVariant(0) << QStringLiteral("0.00;-0.00;'无'") << QStringLiteral("无");
        // 999.999 becomes 1000.00 before grouping, so the carried digit gets its comma.
        QTest::newRow("rounding carries") << QVariant(999.999) << QStringLiteral(",0.00") << QStringLiteral("1,000.00");
        QTest::newRow("large") << QVariant(123456789012.345) << QStringLiteral(",0.00") << QStringLiteral("123,456,789,012.35");
        QTest::newRow("null") << QVariant() << money << QString();
        QTest::newRow("text not a number") << QVariant(QStringLiteral("散装")) << money << QStringLiteral("散装");
        QTest::newRow("no pattern") << QVariant(3.25) << QString() << QStringLiteral("3.25");
    }
    void patterns()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, shown);
        QCOMPARE(DisplayFormat::format(value, pattern), shown);
    }
};

QILAN_TEST_GUILESS_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"
