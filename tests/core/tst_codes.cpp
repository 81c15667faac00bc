/*
 * Checks the functions that hand out the next free code or number for records, member cards,
 * documents, goods classes and goods. Tests fill tables with existing numbers, ask for the next
 * one and compare it with a literal. The database is reached through dm(), and a new account set
 * is built before each test and data row, so rows from one case do not reach another. The clock is
 * frozen at 5 March 2024, which is why document numbers here carry 240305. Exhausted series and
 * bad arguments are expected to surface as DbError, whose message the tests inspect.
 */
#include "core/datamodule.h"
#include "testmain.h"
#include "core/codes.h"
#include "platform/clock.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
// Inserts one row per value and fills only the named column, so the other columns take whatever
// the table gives by default. The table and column names are spliced into the SQL because
// identifiers cannot be bound as parameters; the value itself is bound. An empty list inserts
// nothing, which the "empty table" rows rely on.
void insertNumbers(const QString &table, const QString &column, const QStringList &values)
{
    for (const QString &v : values) {
        // The last eight characters of the card number serve as the member code, so "HY100001" is
        // used whole and "HY9999999999" gives "99999999". Two values in one list that share those
        // eight characters would get the same hy_sn.
        if (table == "jxc_hyxx") // the member code may not be empty
            dm().execSql("insert into jxc_hyxx (hy_sn,hy_bh) values (?,?)", {v.right(8), v});
        else
            dm().execSql(QString("insert into %1 (%2) values (?)").arg(table, column), {v});
    }
}

// Runs fn and returns the message it was refused with ("" when it was not).
template <typename Fn>
QString refusal(Fn fn)
{
    // Only DbError is turned into a message; any other exception passes through to the test. An
    // empty result therefore means that fn completed or that the error carried no text.
    try {
        fn();
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}
}

class TestCodes : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before each data row. The two
    // deletes remove any rows a new account set brings along in these tables, so that the rows
    // expecting a first number, 100001 or HY100001, really start from nothing.
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        Clock::freezeAt(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        dm().execSql("delete from jxc_ckxx");
        dm().execSql("delete from jxc_hyxx");
    }
    void cleanup()
    {
        // Replacing the frozen time source here keeps it from outlasting the test; destroying the
        // account set then ends the life of its database fixture.
        Clock::setSource({});
        m_set.reset();
    }

    void recordCodes_data()
    {
        // The next code is the highest stored number plus one, and gaps are not filled: with
        // 100001, 100007 and 100003 stored the answer is 100008, not 100002.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty table") << QStringList{} << "100001";
        QTest::newRow("continuing") << QStringList{"100001", "100007", "100003"} << "100008";
        // Compared as text, "99999" would be the highest and the result would be 100000, which is
        // already stored. Compared as numbers, 100000 wins and 100001 follows.
        QTest::newRow("mixed lengths use the number") << QStringList{"99999", "100000", "5"} << "100001";
        QTest::newRow("non-digit codes ignored") << QStringList{"100002", "ABC", ""} << "100003";
    }
    void recordCodes()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        insertNumbers("jxc_ckxx", "ck_sn", stored);
        QCOMPARE(nextSerial("jxc_ckxx", "ck_sn"), next);
        // An import's sequence starts where nextSerial does and counts on.
        SerialSequence run("jxc_ckxx", "ck_sn");
        // Nothing is inserted between the two calls to next(), so the sequence has to count in
        // memory. That nextSerial returned the same first value shows that asking for a code does
        // not reserve it.
        QCOMPARE(run.next(), next);
        QCOMPARE(run.next(), QString::number(next.toLongLong() + 1));
    }

    void recordCodeSeriesFull()
    {
        // 999999 is the last code of the series. The sequence starts from a table whose highest
        // code is 999998, hands out 999999 and must refuse the second call from its own count,
        // since the table has not changed.
        insertNumbers("jxc_ckxx", "ck_sn", {"999998"});
        QCOMPARE(nextSerial("jxc_ckxx", "ck_sn"), QString("999999"));
        SerialSequence run("jxc_ckxx", "ck_sn");
        QCOMPARE(run.next(), QString("999999"));
        QVERIFY(refusal([&] { run.next(); }).contains("编号已用完"));
        // With the last code now stored, nextSerial has to refuse from what it reads in the table.
        insertNumbers("jxc_ckxx", "ck_sn", {"999999"});
        QVERIFY(refusal([] { nextSerial("jxc_ckxx", "ck_sn"); }).contains("编号已用完"));
    }

    void recordCodeOnTheAccountSetList()
    {
        // The account set list is opened separately from the account set and closed again after
        // use. No row is inserted here, so the expected 100002 depends on what the list already
        // holds when opened.
        QVERIFY(dm().connectAccountSetList());
        QCOMPARE(nextSerialZT("jxc_xtzt", "zt_sn"), QString("100002"));
        dm().closeAccountSetList();
    }

    void namesFromCodeAreChecked()
    {
        // SQL text is placed in the table, column and prefix arguments in turn, and each call must
        // throw. The closing tableExists check shows that the embedded drop statement did not run.
        QVERIFY(!refusal([] { nextSerial("jxc_ckxx; drop table jxc_ckxx", "ck_sn"); }).isEmpty());
        QVERIFY(!refusal([] { nextDocumentNo("jxc_jhd", "j_sn) or (1", "CJ"); }).isEmpty());
        QVERIFY(!refusal([] { nextDocumentNo("jxc_jhd", "j_sn", "C'"); }).isEmpty());
        QVERIFY(dm().tableExists("jxc_ckxx"));
    }

    void memberCardNumbers_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");
        // Card numbers are HY followed by digits, and the digits are compared as a number:
        // HY100005 outranks HY99999, although text order says otherwise. Cards with another prefix
        // or with letters after HY do not move the series, so VIP9999999 has no effect.
        QTest::newRow("empty") << QStringList{} << "HY100001";
        QTest::newRow("continuing") << QStringList{"HY100001", "HY100002"} << "HY100003";
        QTest::newRow("mixed lengths") << QStringList{"HY99999", "HY100005", "HY2"} << "HY100006";
        QTest::newRow("foreign cards ignored") << QStringList{"0000", "HYABC", "VIP9999999", "HY100009"} << "HY100010";
    }
    void memberCardNumbers()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        insertNumbers("jxc_hyxx", "hy_bh", stored);
        QCOMPARE(nextMemberCardNo("jxc_hyxx", "hy_bh"), next);
    }

    void memberCardSeriesFull()
    {
        // Ten nines after HY is the end of the card series. The call without arguments has to read
        // the same table and column as the insert for the refusal to appear.
        insertNumbers("jxc_hyxx", "hy_bh", {"HY9999999999"});
        QVERIFY(refusal([] { nextMemberCardNo(); }).contains("会员卡号已用完"));
    }

    void documentNumbers_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("rows"); // "table:number"
        QTest::addColumn<QString>("next");
        // A document number is the prefix, the date as yymmdd and a six-digit counter that starts
        // each day at 010001: CJ, 240305, 010001.
        QTest::newRow("empty table") << "jxc_jhd" << "j_sn" << "CJ" << QStringList{} << "CJ240305010001";
        QTest::newRow("continuing") << "jxc_jhd" << "j_sn" << "CJ"
                                    << QStringList{"jxc_jhd:CJ240305010001", "jxc_jhd:CJ240305010007"} << "CJ240305010008";
        QTest::newRow("other days and prefixes ignored")
            << "jxc_jhd" << "j_sn" << "CJ"
            << QStringList{"jxc_jhd:CJ240304010050", "jxc_jhd:CJ240306010050", "jxc_shdj:XS240305010090"} << "CJ240305010001";
        // The highest counter across both tables decides: 010002 in jxc_jhd and 010020 in jxc_shdj
        // give 010021. For CT, in the next row, the same kind of entry in jxc_shdj is not counted
        // and the result is 010003.
        QTest::newRow("CJ takes the pending documents")
            << "jxc_jhd" << "j_sn" << "CJ" << QStringList{"jxc_jhd:CJ240305010002", "jxc_shdj:CJ240305010020"} << "CJ240305010021";
        QTest::newRow("CT looks at its own table only")
            << "jxc_thd" << "gl_djh" << "CT" << QStringList{"jxc_thd:CT240305010002", "jxc_shdj:CT240305010020"} << "CT240305010003";
        // XS numbers are shared by jxc_lsxsd, jxc_shdj, jxc_posxsd and jxc_lsxssptemp, so the
        // maximum is taken over them. The prefix selects these tables, not the table argument: a
        // draft line at 010031 still counts when jxc_kcdbd is passed.
        QTest::newRow("XS: pending") << "jxc_lsxsd" << "gl_djh" << "XS"
                                     << QStringList{"jxc_lsxsd:XS240305010002", "jxc_shdj:XS240305010004"} << "XS240305010005";
        QTest::newRow("XS: counter") << "jxc_lsxsd" << "gl_djh" << "XS"
                                     << QStringList{"jxc_lsxsd:XS240305010002", "jxc_posxsd:XS240305010009"} << "XS240305010010";
        QTest::newRow("XS: draft lines") << "jxc_lsxsd" << "gl_djh" << "XS"
                                         << QStringList{"jxc_lsxsd:XS240305010012", "jxc_lsxssptemp:XS240305010011"} << "XS240305010013";
        QTest::newRow("XS: whichever table is passed")
            << "jxc_kcdbd" << "gl_djh" << "XS" << QStringList{"jxc_lsxssptemp:XS240305010031"} << "XS240305010032";
        // One number has a digit too many and another ends in a letter. Both are skipped, leaving
        // 010003 as the highest.
        QTest::newRow("malformed numbers ignored")
            << "jxc_jhd" << "j_sn" << "CJ" << QStringList{"jxc_jhd:CJ2403050100000", "jxc_jhd:CJ24030501000a", "jxc_jhd:CJ240305010003"}
            << "CJ240305010004";
    }
    void documentNumbers()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, prefix);
        QFETCH(QStringList, rows);
        QFETCH(QString, next);
        for (const QString &r : rows) {
            // Splits "table:number" at the colon. The number column is j_sn in jxc_jhd and gl_djh
            // in the other tables used by these rows.
            const QString t = r.section(':', 0, 0);
            const QString c = t == "jxc_jhd" ? "j_sn" : "gl_djh";
            insertNumbers(t, c, {r.section(':', 1)});
        }
        QCOMPARE(nextDocumentNo(table, column, prefix), next);
    }

    // A number another record still names (its document gone: a period's
    // deletion keeps a standing voucher's rows on a receipt it deleted; a
    // deleted voucher leaves its note on the sale it had paid) is never
    // given again, in the form nor at the save.
    void numbersOtherRecordsName_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("ownTable");
        QTest::addColumn<QString>("ownColumn");
        QTest::addColumn<QString>("next");
        // In each row the series' own table stays empty of the number, and only the other record
        // mentions it. GF240305010004 in jxc_fkmx must therefore push jxc_ghsfk to 010005 instead
        // of letting it start at 010001.
        QTest::newRow("allocation row's voucher") << "jxc_fkmx" << "fk_sn" << "GF240305010004" << "jxc_ghsfk"
                                                  << "gf_sn" << "GF240305010005";
        QTest::newRow("allocation row's receipt") << "jxc_fkmx" << "gl_djh" << "CJ240305010003" << "jxc_jhd" << "j_sn"
                                                  << "CJ240305010004";
        QTest::newRow("a voucher's one document") << "jxc_khfk" << "gl_djh" << "XS240305010002" << "jxc_lsxsd"
                                                  << "gl_djh" << "XS240305010003";
        QTest::newRow("a draw row under a receipt's number") << "jxc_ghsfk" << "gf_sn" << "CJ240305010006" << "jxc_jhd"
                                                             << "j_sn" << "CJ240305010007";
        QTest::newRow("cash movement") << "jxc_xjyh" << "gl_djh" << "CT240305010002" << "jxc_thd" << "gl_djh"
                                       << "CT240305010003";
        QTest::newRow("settlement row's settling document") << "jxc_hyjs" << "js_djh" << "XT240305010005"
                                                            << "jxc_xsthd" << "gl_djh" << "XT240305010006";
        QTest::newRow("settlement row's sale") << "jxc_hyjs" << "gl_djh" << "XS240305010008" << "jxc_lsxsd" << "gl_djh"
                                               << "XS240305010009";
        QTest::newRow("points record") << "jxc_djjf" << "gl_djh" << "XT240305010002" << "jxc_xsthd" << "gl_djh"
                                       << "XT240305010003";
        QTest::newRow("member journal's payment") << "jxc_hyxf" << "xf_id" << "KF240305010003" << "jxc_khfk" << "kf_sn"
                                                  << "KF240305010004";
        QTest::newRow("count card's use") << "jxc_hycsjl" << "gl_djh" << "XS240305010004" << "jxc_lsxsd" << "gl_djh"
                                          << "XS240305010005";
        QTest::newRow("a whole return's document") << "jxc_zdth" << "gl_djh" << "CJ240305010002" << "jxc_jhd"
                                                   << "j_sn" << "CJ240305010003";
        // The number sits inside free text, so it has to be found within the note: KF240305010001
        // follows a date and a colon, and the next payment becomes 010002.
        QTest::newRow("sale's note names a deleted payment")
            << "jxc_lsxsd" << "ls_note" << "2024-03-05:KF240305010001收款100元；2024-03-05删除付款单共计100元"
            << "jxc_khfk" << "kf_sn" << "KF240305010002";
        QTest::newRow("receipt's note names a deleted payment")
            << "jxc_jhd" << "j_note" << "2024-03-05:GF240305010001付款30元；2024-03-05删除付款单共计30元" << "jxc_ghsfk" << "gf_sn"
            << "GF240305010002";
        // A CJ number in a sale's note does not block the CJ series, so 010001 is still given.
        // Notes count only for voucher series such as the KF and GF numbers above.
        QTest::newRow("a note names no series but its vouchers'")
            << "jxc_lsxsd" << "ls_note" << "CJ240305010001" << "jxc_jhd" << "j_sn" << "CJ240305010001";
        QTest::newRow("another day's number is no bar") << "jxc_fkmx" << "gl_djh" << "CJ240304010003" << "jxc_jhd"
                                                        << "j_sn" << "CJ240305010001";
    }
    void numbersOtherRecordsName()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, ownTable);
        QFETCH(QString, ownColumn);
        QFETCH(QString, next);
        insertNumbers(table, column, {value});
        // The prefix is taken from the expected number, so CT240305010003 yields CT and the data
        // rows need no column for it.
        const QString prefix = next.left(2);
        QCOMPARE(nextDocumentNo(ownTable, ownColumn, prefix), next);
        // The save asked for the number the record names gets the same one:
        // the named number replaced, a free one kept.
        static const QRegularExpression number("[A-Z]{2}24030[45]0[0-9]{5}");
        // Extracts the bare number, also from a note, where the leading date does not match the
        // pattern. The pattern admits 240304 for the row with another day's number; that number is
        // replaced because its date differs from the document's.
        const QString shown = number.match(value).captured();
        QVERIFY(!shown.isEmpty());
        Transaction tx;
        QCOMPARE(takeDocumentNo(ownTable, ownColumn, prefix, QDate(2024, 3, 5), shown), next);
        tx.commit();
    }

    void pastDateContinuesItsOwnSeries()
    {
        // Each date has its own counter: 010009 on the 5th does not affect the 3rd, where 010002
        // leads to 010003, and the 1st has no numbers and starts at 010001. A date given as text
        // must be in the 2024-03-03 form; 3/3/2024 is refused.
        insertNumbers("jxc_jhd", "j_sn", {"CJ240305010009", "CJ240303010002"});
        QCOMPARE(nextDocumentNoForDate("jxc_jhd", "j_sn", "CJ", QString("2024-03-03")), QString("CJ240303010003"));
        QCOMPARE(nextDocumentNoForDate("jxc_jhd", "j_sn", "CJ", QDate(2024, 3, 1)), QString("CJ240301010001"));
        QVERIFY(refusal([] { nextDocumentNoForDate("jxc_jhd", "j_sn", "CJ", QString("3/3/2024")); }).contains("日期"));
    }

    void fullDayIsRefused()
    {
        // The daily counter ends at 099999 although the field has six digits. Once that number is
        // stored the day is refused, while the 6th still begins at 010001.
        insertNumbers("jxc_jhd", "j_sn", {"CJ240305099998"});
        QCOMPARE(nextDocumentNo("jxc_jhd", "j_sn", "CJ"), QString("CJ240305099999"));
        insertNumbers("jxc_jhd", "j_sn", {"CJ240305099999"});
        QVERIFY(refusal([] { nextDocumentNo("jxc_jhd", "j_sn", "CJ"); }).contains("单据号已用完"));
        QCOMPARE(nextDocumentNoForDate("jxc_jhd", "j_sn", "CJ", QDate(2024, 3, 6)), QString("CJ240306010001"));
    }

    void takingANumberAtSave()
    {
        // The steps build on each other's rows, so their order matters. takeDocumentNo keeps the
        // number it is offered if that is free on the given date and otherwise returns the next
        // free one.
        Transaction tx;
        // Still free: the number the form showed is kept.
        QCOMPARE(takeDocumentNo("jxc_lsxsd", "gl_djh", "XS", QDate(2024, 3, 5), "XS240305010001"), QString("XS240305010001"));
        // Another window saved it meanwhile: the next free number.
        insertNumbers("jxc_lsxsd", "gl_djh", {"XS240305010001"});
        QCOMPARE(takeDocumentNo("jxc_lsxsd", "gl_djh", "XS", QDate(2024, 3, 5), "XS240305010001"), QString("XS240305010002"));
        // A pending document holds it: taken as well.
        insertNumbers("jxc_shdj", "gl_djh", {"XS240305010002"});
        QCOMPARE(takeDocumentNo("jxc_lsxsd", "gl_djh", "XS", QDate(2024, 3, 5), "XS240305010002"), QString("XS240305010003"));
        // The operator's own draft lines under the number do not take it.
        insertNumbers("jxc_lsxssptemp", "gl_djh", {"XS240305010003"});
        // Here the rule differs from nextDocumentNo, which counts draft lines in jxc_lsxssptemp
        // and would move past 010003. At the save the drafts belong to the very document being
        // numbered.
        QCOMPARE(takeDocumentNo("jxc_lsxsd", "gl_djh", "XS", QDate(2024, 3, 5), "XS240305010003"), QString("XS240305010003"));
        // A number of another date than the document's is replaced.
        QCOMPARE(takeDocumentNo("jxc_jhd", "j_sn", "CJ", QDate(2024, 3, 5), "CJ240304010001"), QString("CJ240305010001"));
        tx.commit();
    }

    void goodsClassCodes()
    {
        // Arguments are the node's id, its parent's id and its code; an empty code stands for a
        // class that has not been numbered yet.
        auto addNode = [](int cid, int pid, const QString &sn) {
            dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values (?,?,?,?)", {sn, "类", pid, cid});
        };
        // Classes under node 1 get four digits starting at 1000. Deeper classes get the parent's
        // code plus three digits starting at 100, so the first child of 1000 is 1000100 and its
        // first child is 1000100100.
        addNode(2, 1, "");
        QCOMPARE(nextGoodsClassSn("2"), QString("1000"));
        // nextGoodsClassSn only returns a code, so the test stores it before asking for a sibling
        // or a child, both of which are worked out from stored codes.
        dm().execSql("update jxc_goodsclass set gc_sn='1000' where gc_cid=2");
        addNode(3, 1, "");
        QCOMPARE(nextGoodsClassSn("3"), QString("1001"));
        addNode(4, 2, "");
        QCOMPARE(nextGoodsClassSn("4"), QString("1000100"));
        dm().execSql("update jxc_goodsclass set gc_sn='1000100' where gc_cid=4");
        addNode(5, 2, "");
        QCOMPARE(nextGoodsClassSn("5"), QString("1000101"));
        addNode(6, 4, "");
        QCOMPARE(nextGoodsClassSn("6"), QString("1000100100"));
        QVERIFY(refusal([] { nextGoodsClassSn("99"); }).contains("不存在"));

        // 999 is the last suffix under a parent, and 9999 is the last code at the top level. A
        // sibling holding either one makes the next request fail, even though lower codes are
        // unused.
        addNode(7, 2, "1000999");
        QVERIFY(refusal([] { nextGoodsClassSn("5"); }).contains("已用完"));
        addNode(8, 1, "9999");
        QVERIFY(refusal([] { nextGoodsClassSn("3"); }).contains("已用完"));
    }

    void goodsCodes_data()
    {
        QTest::addColumn<QString>("cid");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");
        // Goods codes have eight digits: the class id followed by a counter padded with zeros.
        // Node 2 has seven digits for counting, node 123 has five.
        QTest::newRow("node 2 first") << "2" << QStringList{} << "20000001";
        QTest::newRow("node 54 first") << "54" << QStringList{} << "54000001";
        QTest::newRow("node 54 next") << "54" << QStringList{"54000001"} << "54000002";
        QTest::newRow("node 123 first") << "123" << QStringList{} << "12300001";
        // The series is found by the leading digits, so codes made for nodes 20 to 29 also count
        // for node 2, and 29000005 leads to 29000006.
        QTest::newRow("node 2 counts nodes 20-29") << "2" << QStringList{"20000003", "29000005"} << "29000006";
        QTest::newRow("node above 2147") << "3000" << QStringList{} << "30000001";
        // A seven-digit id leaves a single digit for the counter, so the first code is the id
        // followed by 1.
        QTest::newRow("node 2147483 ") << "2147483" << QStringList{} << "21474831";
        // 00000000 does not begin with 1 and 1000000a is not all digits, so neither raises the
        // counter.
        QTest::newRow("discount goods not counted") << "1" << QStringList{"00000000", "1000000a"} << "10000001";
    }
    void goodsCodes()
    {
        QFETCH(QString, cid);
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        insertNumbers("jxc_goods", "g_sn", stored);
        QCOMPARE(nextGoodsSn(cid), next);
    }

    void goodsSeriesFull()
    {
        // All seven counter digits after the 5 are nines; going further would leave node 5's
        // range, so the request is refused.
        insertNumbers("jxc_goods", "g_sn", {"59999999"});
        QVERIFY(refusal([] { nextGoodsSn("5"); }).contains("已用完"));
    }

    void classCodeAndRenameServices()
    {
        // The class is inserted without a code. saveNewGoodsClassCode both returns the code and
        // stores it, together with the pinyin initials of the name in gc_jm: 主仓配件 gives ZCPJ.
        dm().execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid) values ('主仓配件',1,2)");
        QCOMPARE(saveNewGoodsClassCode(2), QString("1000"));
        QCOMPARE(dm().queryScalar("select gc_sn||'/'||gc_jm from jxc_goodsclass where gc_cid=2"), QString("1000/ZCPJ"));
        renameGoodsClass(2, "轮胎");
        // Renaming recomputes the initials, 轮胎 giving LT, but leaves the code 1000 alone. Joining
        // the columns with || checks them in one comparison, and a null in any of them would make
        // the whole result null.
        QCOMPARE(dm().queryScalar("select gc_name||'/'||gc_jm||'/'||gc_sn from jxc_goodsclass where gc_cid=2"), QString("轮胎/LT/1000"));
        QVERIFY(refusal([] { renameGoodsClass(42, "x"); }).contains("不存在"));
    }

private:
    // Owns the account set from init to cleanup; the dm() calls in the tests depend on it being
    // alive.
    std::unique_ptr<TempAccountSet> m_set;
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file;
// without it the generated meta-object code would be missing at link time.
QILAN_TEST_GUILESS_MAIN(TestCodes)
#include "tst_codes.moc"
