#include "core/dberror.h"
#include "core/fastquery.h"
#include "core/sortedreads.h"
#include "core/nocase.h"
#include "testmain.h"
#include "waitforwork.h"
#include "platform/foldedtext.h"
#include "ui/gridmodel.h"
#include "core/fieldtext.h"
#include "core/pagedquerymodel.h"
#include "core/querymodel.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QtTest>
#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace {
QueryResult read(const QString &sql, const Params &params = {})
{
    return FastQuery::read(dm().db(), sql, params);
}

// Statements prepared on the account set's connection and not finalized.
int openStatements()
{
    sqlite3 *h = Connections::handleOf(dm().db());
    int n = 0;
    for (sqlite3_stmt *s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
        ++n;
    return n;
}

// The cells that read otherwise through FastQuery than through Qt's driver
// (kind, NULL, value, a zero's sign, textAt's bytes of a text), the first
// few of them, and a difference in the number of rows.
QStringList fastqueryDifferences(const QString &sql)
{
    const QueryResult fast = read(sql);
    QSqlQuery q(dm().db());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return {q.lastError().text()};
    QStringList out;
    int row = 0;
    for (; q.next(); ++row)
        for (int c = 0; c < fast.columnCount(); ++c) {
            const QVariant want = q.value(c);
            const QVariant got = fast.value(row, c);
            const bool isText = want.typeId() == QMetaType::QString && !want.isNull();
            const char *p = nullptr;
            int n = 0;
            const bool same = got.typeId() == want.typeId() && got.isNull() == want.isNull() && got == want
                              && (want.typeId() != QMetaType::Double
                                  || std::signbit(got.toDouble()) == std::signbit(want.toDouble()))
                              && fast.textAt(row, c, &p, &n) == isText
                              && (!isText || QString::fromUtf8(p, n) == want.toString());
            if (!same && out.size() < 5)
                out << QStringLiteral("row %1 column %2: %3 / %4")
                           .arg(row)
                           .arg(c)
                           .arg(got.toString().left(20), want.toString().left(20));
        }
    if (row != fast.rowCount())
        out << QStringLiteral("%1 rows, the driver %2").arg(fast.rowCount()).arg(row);
    return out;
}

QString readError(const QString &sql, const Params &params = {})
{
    try {
        read(sql, params);
    } catch (const DbError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}
}

class TestFastQuery : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        dm().execSql("create table k (id integer primary key, i integer, r real, t text, b bit, m money, x blob)");
        const Params rows[] = {
            {1, 42, 2.5, QString::fromUtf8("机油'滤清器\"5W-30\""), 1, 19.9, QByteArray("\x01\x02", 2)},
            {2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
            {3, -7, 0.1, QStringLiteral(""), 0, 1234.5678, QVariant()},
            {4, QStringLiteral("7"), QStringLiteral("3.25"), 5, QStringLiteral("True"), QStringLiteral("12.30"), QVariant()},
        };
        for (const Params &r : rows)
            dm().execSql("insert into k values (?,?,?,?,?,?,?)", r);
    }
    void cleanup() { m_set.reset(); }

    // Codes compare in code as the NOCASE columns order them in SQLite:
    // A to Z folded, up to a NUL byte of the first, then by length; codes
    // that compare equal hash alike, and two codes get the same key exactly
    // when they compare equal.
    void codesCompareAsSqliteNocase()
    {
        const QByteArray cases[][2] = {
            {QByteArray(), ""}, {"", QByteArray()}, {QByteArray(), "a"}, {"", ""}, {"", "a"}, {"a", ""},
            {QByteArray("\0", 1), ""}, {"", QByteArray("\0", 1)},
            {"\x80", "\x7f"}, {"\xff", "\x80"}, {"\xe5\x95\x86" "A", "\xe5\x95\x86" "a"}, {"\xc3\xa9", "\xc3\xa9x"},
            {"abc", "ABC"}, {"abc", "abd"}, {"ab", "abc"}, {"[", "a"}, {"Z", "_"}, {"\xc3\xa9", "\xc3\x89"},
            {QByteArray("k\0z", 3), QByteArray("K\0b", 3)}, {QByteArray("k\0", 2), "k"}, {"k", QByteArray("k\0", 2)},
            {QByteArray("a\0b", 3), "a\x01"}, {"a\x01", QByteArray("a\0b", 3)},
            {"0123456789abcdefX", "0123456789ABCDEFy"}, {"0123456789abcdefX", "0123456789ABCDEF"},
            {QByteArray("01234567\0x", 10), QByteArray("01234567\0y", 10)},
            {QByteArray("012345678\0x", 11), QByteArray("012345678\0", 10)},
        };
        sqlite3 *db = Connections::handleOf(dm().db());
        sqlite3_stmt *st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, "select (?1 > ?2 collate nocase) - (?1 < ?2 collate nocase)", -1, &st, nullptr),
                 SQLITE_OK);
        for (const auto &c : cases) {
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, c[0].constData(), int(c[0].size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, c[1].constData(), int(c[1].size()), SQLITE_TRANSIENT);
            QCOMPARE(sqlite3_step(st), SQLITE_ROW);
            const int sqlite = sqlite3_column_int(st, 0);
            const int ours = NoCase::compare(c[0], c[1]);
            QVERIFY2((ours > 0) - (ours < 0) == sqlite, (c[0].toHex() + " / " + c[1].toHex()).constData());
            if (NoCase::equal(c[0], c[1]))
                QCOMPARE(NoCase::hash(c[0]), NoCase::hash(c[1]));
            std::string key0, key1;
            NoCase::appendKey(c[0], key0);
            NoCase::appendKey(c[1], key1);
            QVERIFY2((key0 == key1) == (sqlite == 0), (c[0].toHex() + " / " + c[1].toHex()).constData());
        }
        sqlite3_finalize(st);
    }

    // The grids must show the same texts as when Qt's driver filled them:
    // every cell equal in type and value, NULL included, and the same names.
    void readsWhatTheQtDriverReads()
    {
        const QString sql = "select k.id, \"i\", r, t as [t t], b, m, x, i+1, r*2 from k order by id";
        const QueryResult fast = read(sql);
        QSqlQueryModel qt;
        qt.setQuery(sql, dm().db());
        while (qt.canFetchMore())
            qt.fetchMore();
        QCOMPARE(fast.rowCount(), 4);
        QCOMPARE(fast.columnCount(), qt.columnCount());
        for (int c = 0; c < qt.columnCount(); ++c)
            QCOMPARE(fast.fields.value(c), qt.headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < qt.rowCount(); ++r)
            for (int c = 0; c < qt.columnCount(); ++c) {
                const QVariant want = qt.data(qt.index(r, c));
                const QVariant got = fast.value(r, c);
                QVERIFY2(got.typeId() == want.typeId() && got.isNull() == want.isNull() && got == want,
                         qPrintable(QStringLiteral("row %1 column %2: %3 / %4").arg(r).arg(c)
                                        .arg(got.toString(), want.toString())));
            }
    }

    // Each cell is packed by its kind and size: values at the edges of every
    // packing read back as the driver reads them, and textAt gives the same
    // bytes as the value.
    void packedCellsReadAsTheDriverReads()
    {
        const QString sql = QStringLiteral(
            "select 140737488355327, 140737488355328, -140737488355328, -140737488355329, 9223372036854775807, "
            "-9223372036854775808, 0, -1, 1e308*10, -1e308*10, -0.0, 1.5e-320, '', 'a', '六六', 'abcdef', 'abcdefg', "
            "'机油滤清', printf('%.*c', 65535, 'x'), printf('%.*c', 65536, 'y'), zeroblob(0), x'00ff', null "
            "union all select 1, 2, 3, 4, 5, 6, 7, 8, 9.5, 10.5, 11.5, 12.5, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', "
            "x'01', 'text', 1.25");
        const QueryResult fast = read(sql);
        QSqlQueryModel qt;
        qt.setQuery(sql, dm().db());
        QCOMPARE(fast.rowCount(), 2);
        QCOMPARE(fast.columnCount(), qt.columnCount());
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < qt.columnCount(); ++c) {
                const QVariant want = qt.data(qt.index(r, c));
                const QVariant got = fast.value(r, c);
                QVERIFY2(got.typeId() == want.typeId() && got.isNull() == want.isNull() && got == want,
                         qPrintable(QStringLiteral("row %1 column %2: %3 / %4").arg(r).arg(c)
                                        .arg(got.toString().left(20), want.toString().left(20))));
                const char *p = nullptr;
                int n = 0;
                QCOMPARE(fast.textAt(r, c, &p, &n), want.typeId() == QMetaType::QString && !want.isNull());
                if (want.typeId() == QMetaType::QString && !want.isNull())
                    QCOMPARE(QString::fromUtf8(p, n), want.toString());
            }
        // Minus zero keeps its sign.
        QVERIFY(std::signbit(fast.value(0, 10).toDouble()));
        // Appended without SQLite: a NaN stays a number, no other kind.
        QueryResult own;
        own.fields = QStringList{QStringLiteral("v")};
        own.appendReal(std::nan(""));
        own.appendReal(-std::nan(""));
        QVERIFY(std::isnan(own.value(0, 0).toDouble()));
        QVERIFY(std::isnan(own.value(1, 0).toDouble()));
        QCOMPARE(own.value(1, 0).typeId(), QMetaType::Double);
    }

    // A column keeps its cells in four bytes while each fits and in eight
    // from the first that does not: the first value fits, the second lies at
    // an edge of a narrow kind (or just past it), the first again and a NULL
    // follow it in whatever the column became.
    void narrowCellsAtTheirEdges_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const QString text = QStringLiteral("'ab'");
        QTest::newRow("largest narrow integer") << "1" << "268435455";
        QTest::newRow("smallest narrow integer") << "-1" << "-268435456";
        QTest::newRow("integer past narrow") << "1" << "268435456";
        QTest::newRow("negative integer past narrow") << "1" << "-268435457";
        QTest::newRow("integer of 64 bits") << "1" << "-9223372036854775808";
        QTest::newRow("largest hundredths") << "0.5" << "2684354.55";
        QTest::newRow("smallest hundredths") << "0.5" << "-2684354.55";
        QTest::newRow("hundredths past narrow") << "0.5" << "2684354.56";
        QTest::newRow("hundredths not exact in binary") << "0.5" << "0.29";
        QTest::newRow("whole real") << "0.5" << "-3.0";
        QTest::newRow("thousandths") << "0.5" << "1.005";
        QTest::newRow("tiny real") << "0.5" << "1e-300";
        QTest::newRow("minus zero") << "0.5" << "-0.0";
        QTest::newRow("real after an integer") << "7" << "0.25";
        QTest::newRow("three bytes") << text << "'件'";
        QTest::newRow("four bytes") << text << "'abcd'";
        QTest::newRow("six bytes") << text << "'六六'";
        QTest::newRow("empty text") << "'abcdefg'" << "''";
        QTest::newRow("text of 127 bytes") << text << "printf('%.*c', 127, 'x')";
        QTest::newRow("text of 128 bytes") << text << "printf('%.*c', 128, 'x')";
        QTest::newRow("largest text in a block") << text << "printf('%.*c', 32767, 'x')";
        QTest::newRow("text past a block") << text << "printf('%.*c', 32768, 'x')";
        QTest::newRow("blob") << text << "x'00ff'";
        QTest::newRow("empty blob") << "1" << "zeroblob(0)";
        QTest::newRow("null first") << "null" << "1.5";
    }
    void narrowCellsAtTheirEdges()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QStringList d = fastqueryDifferences(
            QStringLiteral("select %1 union all select %2 union all select %1 union all select null").arg(first, second));
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QStringLiteral("; "))));
    }

    // Columns of every narrow kind mixed over more than a block of cells, one
    // of them kept narrow throughout and the others made wide far down by a
    // real, an integer, a blob or a long text; texts repeating in the row
    // above, in a column of too many texts to look up, texts of one to six
    // bytes beside them, and texts that begin with the one above them.
    void columnsWidenFarDown()
    {
        const QString mixed = QStringLiteral(
            "case i%8 when 0 then null when 1 then i-35000 when 2 then (i-35000)/100.0 when 3 then substr('abc',1,i%4) "
            "when 4 then printf('%.*c',4+i%3,'k') when 5 then printf('XS%08d',i/16) when 6 then '件' "
            "else printf('单%d',i%3) end");
        const QStringList d = fastqueryDifferences(
            QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<70000) "
                           "select %1, case when i=69000 then 0.001 else %1 end, "
                           "case when i=68000 then 1099511627776 else %1 end, "
                           "case when i=67000 then x'0102' else printf('XS%08d',i/5) end, "
                           "case when i=66000 then printf('%.*c',40000,'y') when i%2 then printf('XS%08d',i/4) "
                           "else i/4 end, substr('XS12345678',1,10-i%4) from n")
                .arg(mixed));
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QStringLiteral("; "))));
    }

    // Texts fill blocks and start the next when one is full; a text that
    // repeats down a column is kept once, until the column shows itself one
    // of names. Many rows over several blocks, each text read back whole.
    void textsSpanManyBlocks()
    {
        const QueryResult r = read(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<3000) "
            "select i, printf('%d-%.*c', i, 100 + i % 900, 'z'), printf('类别%d', i % 7), "
            "case when i<=1100 then printf('编码-%d', i) else printf('编码-%d', i % 3) end from n"));
        QCOMPARE(r.rowCount(), 3000);
        for (int i = 0; i < 3000; ++i) {
            const int n = i + 1;
            const QString want = QString::number(n) + QLatin1Char('-') + QString(100 + n % 900, QLatin1Char('z'));
            if (r.value(i, 1).toString() != want || r.value(i, 2).toString() != QStringLiteral("类别%1").arg(n % 7)
                || r.value(i, 3).toString() != QStringLiteral("编码-%1").arg(n <= 1100 ? n : n % 3))
                QFAIL(qPrintable(QStringLiteral("row %1").arg(i)));
        }
    }

    void valueKindsAsText_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 1 << "i" << false << "42";
        QTest::newRow("real") << 1 << "r" << false << "2.5";
        QTest::newRow("quotes and Chinese") << 1 << "t" << false << QString::fromUtf8("机油'滤清器\"5W-30\"");
        QTest::newRow("bit on") << 1 << "b" << false << "True";
        QTest::newRow("money") << 1 << "m" << false << "19.9";
        QTest::newRow("null integer") << 2 << "i" << true << "";
        QTest::newRow("null text") << 2 << "t" << true << "";
        QTest::newRow("null bit") << 2 << "b" << true << "";
        QTest::newRow("empty text is not null") << 3 << "t" << false << "";
        QTest::newRow("bit off") << 3 << "b" << false << "False";
        QTest::newRow("money 4 places") << 3 << "m" << false << "1234.5678";
    }
    void valueKindsAsText()
    {
        QFETCH(int, id);
        QFETCH(QString, field);
        QFETCH(bool, isNull);
        QFETCH(QString, text);
        const QueryResult r = read("select * from k where id=?", {id});
        QCOMPARE(r.rowCount(), 1);
        const QVariant v = r.value(0, r.indexOf(field));
        QCOMPARE(v.isNull(), isNull);
        QCOMPARE(FieldText::text(v, field == "b"), text);
    }

    void bindsLikeTheQtDriver()
    {
        const QueryResult r = read("select ? is null, ? is null, typeof(?), ?, typeof(?), ?, typeof(?)",
                                   {QString(), QStringLiteral(""), true, QDate(2024, 3, 5), qlonglong(1) << 40,
                                    QString::fromUtf8("王'五"), 2.5});
        QCOMPARE(r.value(0, 0), QVariant(qlonglong(1)));   // a null string is NULL
        QCOMPARE(r.value(0, 1), QVariant(qlonglong(0)));   // an empty one is not
        QCOMPARE(r.value(0, 2).toString(), QString("integer"));
        QCOMPARE(r.value(0, 3).toString(), QString("2024-03-05"));
        QCOMPARE(r.value(0, 4).toString(), QString("integer"));
        QCOMPARE(r.value(0, 5).toString(), QString::fromUtf8("王'五"));
        QCOMPARE(r.value(0, 6).toString(), QString("real"));

        const QueryResult found = read("select id from k where t=? or (i>? and i<?) order by id",
                                       {QString::fromUtf8("机油'滤清器\"5W-30\""), -10, 0});
        QCOMPARE(found.rowCount(), 2);
        QCOMPARE(found.value(0, 0).toInt(), 1);
        QCOMPARE(found.value(1, 0).toInt(), 3);
    }

    void copyOutlivesTheOriginal()
    {
        QueryResult copy;
        {
            QueryResult r = read("select t, x from k order by id");
            copy = r;
            r.appendText("zz", 2); // the original goes on filling its own block
            r.appendBlob("y", 1);
        }
        copy.appendText("new", 3); // and a copy starts a block of its own
        copy.appendNull();
        QCOMPARE(copy.rowCount(), 5);
        QCOMPARE(copy.value(0, 0).toString(), QString::fromUtf8("机油'滤清器\"5W-30\""));
        QCOMPARE(copy.value(0, 1).toByteArray(), QByteArray("\x01\x02", 2));
        QCOMPARE(copy.value(3, 0).toString(), QString("5"));
        QCOMPARE(copy.value(4, 0).toString(), QString("new"));
        QVERIFY(copy.value(4, 1).isNull());
    }

    // Storage starts small and grows: every cell reads back across the cell
    // blocks and the text blocks of growing size, a text longer than the
    // block it would start included.
    void growingStorageKeepsEveryCell()
    {
        QueryResult r;
        r.fields = QStringList{"n", "t"};
        const int rows = 70000; // 140,000 cells: three cell blocks
        const QByteArray longText(40000, 'x');
        const auto text = [&](int i) { return i == 3 ? longText : QByteArray::number(i).repeated(3); };
        for (int i = 0; i < rows; ++i) {
            r.appendInteger(i);
            const QByteArray t = text(i);
            r.appendText(t.constData(), int(t.size()));
        }
        QCOMPARE(r.rowCount(), rows);
        for (int i = 0; i < rows; ++i) {
            if (r.value(i, 0).toInt() != i || r.value(i, 1).toString().toLatin1() != text(i))
                QFAIL(qPrintable(QStringLiteral("row %1 reads %2 %3").arg(i).arg(r.value(i, 0).toString(),
                                                                             r.value(i, 1).toString().left(20))));
        }
    }

    // A long list read again, into the memory the first reading gave back,
    // reads its own values.
    void aListReadAgainReadsItsOwnValues()
    {
        const QString sql = QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<100000) "
                                           "select i, printf('名称%d', i) from n");
        {
            const QueryResult r = read(sql);
            QCOMPARE(r.rowCount(), 100000);
        }
        const QueryResult again = read(sql);
        for (int i = 0; i < 100000; i += 997) {
            QCOMPARE(again.value(i, 0).toInt(), i + 1);
            QCOMPARE(again.value(i, 1).toString(), QStringLiteral("名称%1").arg(i + 1));
        }
        QCOMPARE(again.value(99999, 1).toString(), QStringLiteral("名称100000"));
    }

    void emptyResultKeepsItsFields()
    {
        const QueryResult r = read("select id, t from k where id<0");
        QCOMPARE(r.fields, QStringList({"id", "t"}));
        QCOMPARE(r.rowCount(), 0);
    }

    void errorsAreDbErrors_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Params>("params");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such table") << "select * from nosuch" << Params{} << "no such table: nosuch";
        QTest::newRow("syntax") << "selec 1" << Params{} << "near \"selec\": syntax error";
        QTest::newRow("too few values") << "select ?, ?" << Params{1} << "Parameter count mismatch";
        QTest::newRow("too many values") << "select ?" << Params{1, 2} << "Parameter count mismatch";
        QTest::newRow("second statement") << "select 1; drop table k" << Params{} << "Unable to execute multiple statements at a time";
        QTest::newRow("fails while stepping") << "select id, case when id=3 then abs(-9223372036854775808) end from k order by id"
                                              << Params{} << "integer overflow";
    }
    void errorsAreDbErrors()
    {
        QFETCH(QString, sql);
        QFETCH(Params, params);
        QFETCH(QString, message);
        const int before = openStatements();
        QCOMPARE(readError(sql, params), message);
        // Whatever failed, no statement is left behind.
        QCOMPARE(openStatements(), before);
        QVERIFY(dm().dropTableIfExists("k"));
    }

    void leavesNoStatementOpen()
    {
        {
            // What the check below would catch: a statement still reading k.
            QSqlQuery open = dm().openSelect("select id from k");
            QVERIFY(open.next());
            QVERIFY(!dm().dropTableIfExists("k"));
        }
        const int before = openStatements();
        QCOMPARE(read("select * from k").rowCount(), 4);
        // Finished and finalized: a statement kept would also stop the
        // connection from closing.
        QCOMPARE(openStatements(), before);
        dm().execSql("drop table k");
        QVERIFY(!dm().tableExists("k"));
    }

    void readsInsideTheOpenTransaction()
    {
        {
            Transaction tx;
            dm().execSql("insert into k (id, t) values (10, '未提交')");
            const QueryResult r = read("select t from k where id=10");
            QCOMPARE(r.rowCount(), 1);
            QCOMPARE(r.value(0, 0).toString(), QString::fromUtf8("未提交"));
        } // rolled back
        QCOMPARE(read("select t from k where id=10").rowCount(), 0);
    }

    void namedQueryModel()
    {
        QueryModel *m = dm().query("Q_Kinds");
        QCOMPARE(m->columnCount(), 0); // not opened yet
        QSignalSpy resets(m, &QAbstractItemModel::modelReset);
        dm().openQuery("Q_Kinds", "select id, t, b from k where id<>? order by id", {2});
        QCOMPARE(resets.count(), 1);
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->record().indexOf("T"), 1);
        QCOMPARE(m->record().fieldName(2), QString("b"));
        QCOMPARE(m->fieldIndex("ID"), 0);
        QCOMPARE(m->fieldIndex("nosuch"), -1);
        QCOMPARE(m->value(0, "t").toString(), QString::fromUtf8("机油'滤清器\"5W-30\""));
        QVERIFY(!m->value(3, "t").isValid());
        QCOMPARE(m->record(1).value("id"), QVariant(qlonglong(3)));
        QCOMPARE(m->record(1).value("t"), QVariant(QString("")));
        QCOMPARE(m->record(1).value("B"), QVariant(qlonglong(0)));
        QCOMPARE(m->data(m->index(1, 0), Qt::EditRole), QVariant(qlonglong(3)));
        QVERIFY(!m->data(m->index(1, 0), Qt::ToolTipRole).isValid());
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("t"));
        QVERIFY(!m->canFetchMore());

        // A caption stays over a re-open, which reads the rows again.
        QVERIFY(m->setHeaderData(1, Qt::Horizontal, QString::fromUtf8("名称")));
        dm().execSql("insert into k (id, t) values (9, 'new')");
        dm().reopenQuery("Q_Kinds");
        QCOMPARE(resets.count(), 2);
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->value(3, "t").toString(), QString("new"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("名称"));

        // A failed open keeps the rows shown.
        QVERIFY_THROWS_EXCEPTION(DbError, dm().openQuery("Q_Kinds", "select nosuch from k"));
        QCOMPARE(m->rowCount(), 4);

        dm().closeQuery("Q_Kinds");
        QCOMPARE(m->rowCount(), 0);
        QCOMPARE(m->columnCount(), 0);
        dm().openQuery("Q_Kinds", "select t from k");
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("t"));
    }

    // A long list shows its first rows at once and all of them once the
    // worker has read them; one opened again meanwhile never gets the old
    // rows; inside a transaction everything is read at once, its own
    // uncommitted rows included.
    void firstScreenThenTheRest()
    {
        dm().execSql("create table n (id integer primary key, v text)");
        {
            Transaction t;
            for (int i = 1; i <= 1000; ++i)
                dm().execSql("insert into n values (?,?)", {i, QString::fromUtf8("行%1").arg(i)});
            t.commit();
        }
        QueryModel *m = openFirstScreen("Q_N", "select id,v from n where id>? order by id desc", {0});
        QCOMPARE(m->rowCount(), FirstScreenRows);
        QVERIFY(!m->isComplete());
        QCOMPARE(m->property("complete"), QVariant(false));
        QSignalSpy done(m, &QueryModel::completed);
        waitForSignal(done);
        QVERIFY(m->isComplete());
        QCOMPARE(m->restError(), QString());
        QCOMPARE(m->rowCount(), 1000);
        QCOMPARE(m->value(0, "id").toInt(), 1000);
        QCOMPARE(m->value(999, "v").toString(), QString::fromUtf8("行1"));

        openFirstScreen("Q_N", "select id,v from n order by id");
        openFirstScreen("Q_N", "select id,v from n where id>500 order by id");
        m->waitComplete();
        QCOMPARE(m->rowCount(), 500);
        QCOMPARE(m->value(0, "id").toInt(), 501);
        QTest::qWait(50); // nothing of the called-off read lands later
        QCOMPARE(m->rowCount(), 500);

        // A sum over every row: its columns now, its row when read.
        openFirstScreen("Q_N", "select count(*) as c from n", {}, 0);
        QCOMPARE(m->fieldIndex("c"), 0);
        QCOMPARE(m->rowCount(), 0);
        m->waitComplete();
        QCOMPARE(m->value(0, "c").toInt(), 1000);

        Transaction t;
        dm().execSql("delete from n where id>300");
        openFirstScreen("Q_N", "select id from n order by id");
        QVERIFY(m->isComplete());
        QCOMPARE(m->rowCount(), 300);
    }

    // A list of one's own: the first screen at once and the rest behind it,
    // or, paged, the rest only when asked; either way the whole list in the
    // end, and inside a transaction the whole at once.
    void ownListFirstScreenOrPaged()
    {
        dm().execSql("create table p (id integer primary key, v text)");
        dm().execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                     "insert into p select i,'行'||i from n");
        const QString sql = QStringLiteral("select id,v from p where id>? order by id desc");
        QueryModel screen;
        readFirstScreen(&screen, sql, {0});
        QCOMPARE(screen.rowCount(), FirstScreenRows);
        screen.waitComplete();
        QCOMPARE(screen.rowCount(), 300);
        QCOMPARE(screen.value(299, "id").toInt(), 1);

        PagedQueryModel paged;
        paged.open(sql, {0}, 100);
        QCOMPARE(paged.rowCount(), 100);
        QCOMPARE(paged.property("complete"), QVariant(false));
        QTest::qWait(50);
        QCOMPARE(paged.rowCount(), 100); // nothing read unasked
        paged.readDeferred();
        QSignalSpy done(&paged, &QueryModel::completed);
        waitForSignal(done);
        QCOMPARE(paged.rowCount(), 300);
        QCOMPARE(paged.property("complete"), QVariant(true));
        QCOMPARE(paged.value(0, "id").toInt(), 300);

        paged.open(sql, {250}, 100); // 50 rows: the whole list
        QCOMPARE(paged.rowCount(), 50);
        QVERIFY(paged.isWhole());
        paged.open(sql, {0}, 100);
        paged.waitComplete(); // a print or an export asks for all of it
        QCOMPARE(paged.rowCount(), 300);
        paged.close();
        QCOMPARE(paged.rowCount(), 0);
        QVERIFY(paged.isWhole());

        Transaction t;
        dm().execSql("delete from p where id>120");
        paged.open(sql, {0}, 100);
        QCOMPARE(paged.rowCount(), 120);
        QVERIFY(paged.isWhole());
        readFirstScreen(&screen, sql, {0});
        QCOMPARE(screen.rowCount(), 120);
        QVERIFY(screen.isComplete());
    }

    // A list of one's own whose first rows come from a cheaper statement:
    // those at once, the whole behind them; fewer than asked are the whole
    // list; inside a transaction the whole statement alone is read.
    void ownListFirstPart()
    {
        dm().execSql("create table f (id integer primary key, v text)");
        dm().execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                     "insert into f select i,'行'||i from n");
        const QString sql = QStringLiteral("select id,v from f where id>? order by id desc");
        const QString first = QStringLiteral("select id,v from f where id>? order by id desc limit 100");
        QueryModel model;
        readFirstPart(&model, first, {0}, sql, {0}, 100);
        QCOMPARE(model.rowCount(), 100);
        QVERIFY(!model.isComplete());
        model.waitComplete();
        QCOMPARE(model.rowCount(), 300);
        QCOMPARE(model.value(299, "id").toInt(), 1);

        readFirstPart(&model, first, {250}, sql, {250}, 100);
        QCOMPARE(model.rowCount(), 50);
        QVERIFY(model.isComplete());

        Transaction t;
        dm().execSql("delete from f where id>120");
        readFirstPart(&model, QStringLiteral("select id,v from f where 0"), {}, sql, {0}, 100);
        QCOMPARE(model.rowCount(), 120);
        QVERIFY(model.isComplete());
        model.reopen(); // the whole statement again
        QCOMPARE(model.rowCount(), 120);
    }

    // First rows read on a worker too: the header alone (a part) at once,
    // then the first rows (still a part) and the rest behind them; the grid
    // sees three lists, completed() comes once, and waitComplete() waits
    // through both reads. First rows that are the whole list complete it; a
    // failed first read leaves the header with its error.
    void firstRowsReadOnAWorker()
    {
        dm().execSql("create table r (id integer primary key, v text)");
        dm().execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                     "insert into r select i,'行'||i from n");
        const QString path = m_set->dbPath();
        QueryResult header;
        header.fields = {QStringLiteral("id"), QStringLiteral("v")};
        const auto firstOf = [path](int limit) {
            return [path, limit](const std::atomic<bool> *) {
                QueryResult first = FastQuery::readFile(path, "select id,v from r order by id limit ?", {limit});
                QueryModel::RestReader rest;
                if (first.rowCount() == limit)
                    rest = [path](const std::atomic<bool> *cancel) {
                        return FastQuery::readFile(path, "select id,v from r order by id", {}, cancel);
                    };
                return std::pair{std::move(first), std::move(rest)};
            };
        };
        QueryModel model;
        GridModel grid;
        grid.setSourceModel(&model);
        QList<QPair<int, bool>> looks;
        connect(&grid, &GridModel::modelReset, this, [&] { looks.append({grid.rowCount(), grid.sourceComplete()}); });
        int completions = 0;
        connect(&model, &QueryModel::completed, this, [&] { ++completions; });
        model.readFirstRows(header, firstOf(100));
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.isComplete());
        waitForWork([&] { return model.isComplete(); });
        QCOMPARE(looks, (QList<QPair<int, bool>>{{0, false}, {100, false}, {300, true}}));
        QCOMPARE(completions, 1);

        model.readFirstRows(header, firstOf(100));
        model.waitComplete();
        QVERIFY(model.isComplete());
        QCOMPARE(model.rowCount(), 300);
        QCOMPARE(model.value(299, "id").toInt(), 300);
        QCOMPARE(completions, 2);

        model.readFirstRows(header, firstOf(400));
        model.waitComplete();
        QCOMPARE(model.rowCount(), 300);
        QCOMPARE(completions, 3);

        model.readFirstRows(header, [](const std::atomic<bool> *) -> std::pair<QueryResult, QueryModel::RestReader> {
            throw DbError(QStringLiteral("读不出"));
        });
        model.waitComplete();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.restError(), QStringLiteral("读不出"));
        QCOMPARE(completions, 4);
    }

    // A worker's rows are shown as it ends, by what it posts to the model:
    // no timer of the model's need fire (none is run here).
    void workersRowsTakenAsItEnds()
    {
        QueryModel model;
        QueryResult header;
        header.fields = {QStringLiteral("id")};
        model.readFirstRows(header, [](const std::atomic<bool> *) {
            QueryResult rows;
            rows.fields = {QStringLiteral("id")};
            rows.appendInteger(7);
            return std::pair{std::move(rows), QueryModel::RestReader()};
        });
        const QDeadlineTimer limit(QilanTest::waitLimitMs());
        while (!model.isComplete()) {
            if (limit.hasExpired())
                QilanTest::waitGaveUp(QStringLiteral("the worker's rows posted to the model"), {});
            QCoreApplication::sendPostedEvents(&model, QEvent::MetaCall);
            QThread::yieldCurrentThread();
        }
        QVERIFY(model.isComplete());
        QCOMPARE(model.value(0, "id").toInt(), 7);
    }

    // A column searched on the first screen comes folded with the whole
    // list, read on the worker, as folding it then would give.
    void searchedColumnsFoldedWithTheRest()
    {
        dm().execSql("create table w (id integer primary key, v text, n real)");
        {
            Transaction t;
            for (int i = 1; i <= 500; ++i)
                dm().execSql("insert into w values (?,?,?)", {i, QString::fromUtf8("Ab行%1").arg(i), i * 0.5});
            t.commit();
        }
        const QString sql = "select id,v,n from w order by id desc";
        QueryModel model;
        GridModel grid; // searches v and n: folds them as each list comes
        grid.setSourceModel(&model);
        grid.prepareKeyword({"v", "n"});
        // The grid looks at each list once, and sees the first screen as a
        // part at that look (its counts and sums wait for the rest).
        QList<QPair<int, bool>> looks;
        connect(&grid, &GridModel::modelReset, this, [&] { looks.append({grid.rowCount(), grid.sourceComplete()}); });
        readFirstScreen(&model, sql);
        QCOMPARE(model.rowCount(), FirstScreenRows);
        QVERIFY(!model.isComplete());
        model.waitComplete();
        QCOMPARE(model.rowCount(), 500);
        QCOMPARE(looks, (QList<QPair<int, bool>>{{0, true}, {FirstScreenRows, false}, {500, true}}));
        QueryModel whole;
        whole.setResult(FastQuery::read(dm().db(), sql));
        for (int c : {1, 2}) {
            QCOMPARE(model.foldedColumn(c)->rowCount(), 500);
            QCOMPARE(model.foldedColumn(c)->bytes, whole.foldedColumn(c)->bytes);
            QVERIFY(model.foldedColumn(c)->starts == whole.foldedColumn(c)->starts);
        }
        QVERIFY(FoldedText::contains(*model.foldedColumn(1), 499, FoldedText::key("ab行1")));
    }

    // A whole reader given for one statement reads that statement's whole
    // on the worker, again at a reopen; the same model opened on another
    // statement, or on the same with other values, reads it by itself.
    void wholeReaderForItsStatementAlone()
    {
        dm().execSql("create table q (id integer primary key, v text)");
        dm().execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
                     "insert into q select i,'行'||i from n");
        const QString sql = QStringLiteral("select id,v from q where id>? order by id");
        std::atomic<int> calls{0};
        QueryModel model;
        model.setWholeReader(sql, {0}, [&calls](sqlite3 *c, const std::atomic<bool> *) {
            ++calls;
            return FastQuery::readOn(c, "select id,v from q order by id");
        });
        readFirstScreen(&model, sql, {0});
        model.waitComplete();
        QCOMPARE(calls.load(), 1);
        QCOMPARE(model.rowCount(), 300);
        model.reopen();
        model.waitComplete();
        QCOMPARE(calls.load(), 2);
        readFirstScreen(&model, sql, {50});
        model.waitComplete();
        QCOMPARE(model.rowCount(), 250);
        readFirstScreen(&model, "select id,v from q order by id desc");
        model.waitComplete();
        QCOMPARE(model.value(0, "id").toInt(), 300);
        QCOMPARE(calls.load(), 2);
    }

    // A column joined in memory from a small table gives what the join
    // gives in SQL: a key in the other letter case matches (the columns
    // compare case-blind), a key held twice gives its row twice in the
    // small table's order, a key held nowhere, NULL, a letter case beyond
    // ASCII and a blob against a text match nothing, a blob the same bytes;
    // the value goes where it is asked for, a NULL value as NULL.
    void joinedColumnAsTheJoin_data()
    {
        QTest::addColumn<int>("at");
        QTest::newRow("first") << 0;
        QTest::newRow("between") << 2;
        QTest::newRow("last") << 3;
    }
    void joinedColumnAsTheJoin()
    {
        QFETCH(int, at);
        dm().execSql("create table jk (id integer primary key, k text collate nocase, v text collate nocase)");
        dm().execSql("create table jl (id integer primary key, n integer, k text collate nocase)");
        dm().execSql("insert into jk values (1,'A1','甲'),(2,'b2','乙'),(3,'B2','丙'),(4,null,'丁'),(5,'c3',null),"
                     "(6,'é','戊'),(7,x'6131','己'),(8,'d4',5)");
        dm().execSql("insert into jl values (1,10,'a1'),(2,20,'B2'),(3,30,'zz'),(4,40,null),(5,50,'C3'),(6,60,'É'),"
                     "(7,70,x'6131'),(8,80,'A1'),(9,90,'D4')");
        QStringList columns{"jl.id", "jl.n", "jl.k"};
        columns.insert(at, "jk.v");
        const QString join = "select " + columns.join(',') + " from jl join jk on jl.k=jk.k order by jl.id,jk.id";
        const FastQuery::JoinedColumn joined{"select k,v from jk order by id", 2, at, "v"};
        const QueryResult got =
            FastQuery::readJoinedOn(Connections::handleOf(dm().db()), "select id,n,k from jl order by id", {}, joined);
        const QueryResult want = read(join);
        QCOMPARE(want.rowCount(), 7); // 1, 2 twice, 5, 7, 8, 9
        QCOMPARE(got.fields, want.fields);
        QCOMPARE(got.rowCount(), want.rowCount());
        for (int r = 0; r < want.rowCount(); ++r)
            for (int c = 0; c < want.columnCount(); ++c) {
                const QVariant g = got.value(r, c), w = want.value(r, c);
                QVERIFY2(g.typeId() == w.typeId() && g.isNull() == w.isNull() && g == w,
                         qPrintable(QStringLiteral("row %1 column %2: %3 / %4").arg(r).arg(c).arg(g.toString(),
                                                                                                 w.toString())));
            }

        // Inside an open transaction: its own rows, and the transaction stays open.
        Transaction t;
        dm().execSql("insert into jl values (10,100,'b2')");
        sqlite3 *h = Connections::handleOf(dm().db());
        QCOMPARE(FastQuery::readJoinedOn(h, "select id,n,k from jl order by id", {}, joined).rowCount(), 9);
        QCOMPARE(sqlite3_get_autocommit(h), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, FastQuery::readJoinedOn(h, "select id,n from jl", {}, joined));
    }

    // Rows read in entry order and sorted by their key in memory come in
    // the statement's order by that key and then by entry: NULL below every
    // number, an integer against a real by exact value (2^53+1 above
    // 2^53 as a real), texts by their bytes (capitals first, a text before
    // its longer self) after the numbers, blobs last.
    void sortedAsTheStatementSorts_data()
    {
        QTest::addColumn<QVariantList>("keys");
        QTest::addColumn<bool>("descending");
        const QVariantList counts{3, 1, 3, 0, 7, 1, 3, -2, 7, 0};
        const QVariantList mixed{2,     QVariant(), 2.0,  QStringLiteral("b"), QByteArray("a"), 1.5,
                                 QStringLiteral("B"), qint64(9007199254740993LL), 9007199254740992.0, QVariant(),
                                 QStringLiteral("ba"), -1e300, QByteArray(""), QStringLiteral(""), 2};
        for (const bool descending : {true, false}) {
            const char *order = descending ? "descending" : "ascending";
            QTest::addRow("counts %s", order) << counts << descending;
            QTest::addRow("every kind %s", order) << mixed << descending;
            QTest::addRow("already in order %s", order)
                << (descending ? QVariantList{5, 5, 4, 1} : QVariantList{1, 4, 5, 5}) << descending;
        }
    }
    void sortedAsTheStatementSorts()
    {
        QFETCH(QVariantList, keys);
        QFETCH(bool, descending);
        dm().execSql("create table sk (id integer primary key, v text, key)");
        for (int i = 0; i < keys.size(); ++i)
            dm().execSql("insert into sk values (?,?,?)", {i + 1, QStringLiteral("行%1").arg(i + 1), keys.at(i)});
        const QueryResult got = SortedReads::readSortedOn(Connections::handleOf(dm().db()),
                                                        "select id,v,key from sk where id>? order by id", {0},
                                                        descending ? SortedReads::KeyOrder::Descending
                                                                   : SortedReads::KeyOrder::Ascending);
        const QueryResult want =
            read(QStringLiteral("select id,v from sk order by key %1,id").arg(descending ? "desc" : "asc"));
        QCOMPARE(got.fields, want.fields);
        QStringList gotRows, wantRows;
        for (int r = 0; r < want.rowCount(); ++r) {
            gotRows << got.value(r, 0).toString() + '/' + got.value(r, 1).toString();
            wantRows << want.value(r, 0).toString() + '/' + want.value(r, 1).toString();
        }
        QCOMPARE(got.rowCount(), want.rowCount());
        QCOMPARE(gotRows, wantRows);
        // The key is read for the order alone; a statement of nothing else has no list.
        QVERIFY_THROWS_EXCEPTION(DbError, SortedReads::readSortedOn(Connections::handleOf(dm().db()), "select key from sk",
                                                                  {}, SortedReads::KeyOrder::Ascending));
    }

    // Reordered rows read as moved, every kind of cell and a text's bytes
    // alike, in a copy too; rows appended afterwards follow them, a second
    // order applies to the first, and an order that misses or repeats a
    // row is refused and leaves the rows as they were.
    void reorderedRowsReadAsMoved()
    {
        QueryResult r = read("select id,i,t,x from k order by id");
        r.reorder({2, 0, 3, 1});
        const auto ids = [](const QueryResult &q) {
            QList<int> out;
            for (int row = 0; row < q.rowCount(); ++row)
                out << q.value(row, 0).toInt();
            return out;
        };
        QCOMPARE(ids(r), (QList<int>{3, 1, 4, 2}));
        QCOMPARE(r.value(0, 1), QVariant(qlonglong(-7)));
        QVERIFY(r.value(3, 2).isNull());
        QCOMPARE(r.value(1, 3), QVariant(QByteArray("\x01\x02", 2)));
        const char *p = nullptr;
        int n = 0;
        QVERIFY(r.textAt(1, 2, &p, &n));
        QCOMPARE(QString::fromUtf8(p, n), QString::fromUtf8("机油'滤清器\"5W-30\""));
        const QueryResult copy = r;
        QCOMPARE(ids(copy), ids(r));

        for (const int v : {5, 6}) {
            r.appendInteger(v);
            r.appendNull();
            r.appendText("新", 3);
            r.appendNull();
        }
        QCOMPARE(ids(r), (QList<int>{3, 1, 4, 2, 5, 6}));
        r.reorder({5, 0, 1, 2, 3, 4});
        QCOMPARE(ids(r), (QList<int>{6, 3, 1, 4, 2, 5}));
        QVERIFY(r.textAt(0, 2, &p, &n));
        QCOMPARE(QString::fromUtf8(p, n), QString::fromUtf8("新"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.reorder({0, 1, 2}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.reorder({0, 0, 1, 2, 3, 4}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.reorder({0, 1, 2, 3, 4, 6}));
        QCOMPARE(ids(r), (QList<int>{6, 3, 1, 4, 2, 5}));
        // Back to the order they were appended in.
        r.reorder({2, 4, 1, 3, 5, 0});
        QCOMPARE(ids(r), (QList<int>{1, 2, 3, 4, 5, 6}));
    }

    // A result appended to another reads on after its rows as it read by
    // itself, in its order when reordered: texts, blobs, integers beyond 48
    // bits, NULLs and short texts alike, and rows appended later still
    // follow; a result of other columns is refused.
    void appendedRowsReadAsTheirOwn()
    {
        dm().execSql("update k set x=x'0304' where id=4");
        dm().execSql("update k set t='较长的一段文字' where id=3");
        const QString sql = "select id,i,r,t,x,i*100000000000000 from k order by id";
        QueryResult all = read(sql + " limit 2");
        QueryResult more = read(sql + " limit -1 offset 2");
        more.reorder({1, 0});
        all.append(more);
        more = QueryResult(); // its texts stay with all
        all.appendInteger(5);
        for (int c = 1; c < 6; ++c)
            all.appendText("新行的文字", 15);
        const QueryResult want = read(sql);
        QCOMPARE(all.rowCount(), 5);
        for (const auto &[row, wantRow] : {std::pair{0, 0}, {1, 1}, {2, 3}, {3, 2}})
            for (int c = 0; c < want.columnCount(); ++c) {
                const QVariant g = all.value(row, c), w = want.value(wantRow, c);
                QVERIFY2(g.typeId() == w.typeId() && g.isNull() == w.isNull() && g == w,
                         qPrintable(QStringLiteral("row %1 column %2: %3 / %4").arg(row).arg(c).arg(g.toString(),
                                                                                                  w.toString())));
            }
        const char *p = nullptr;
        int n = 0;
        QVERIFY(all.textAt(2, 3, &p, &n));
        QCOMPARE(QString::fromUtf8(p, n), QString("5"));
        QVERIFY(all.textAt(4, 5, &p, &n));
        QCOMPARE(QString::fromUtf8(p, n), QString::fromUtf8("新行的文字"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, all.append(read("select id from k")));
    }

    // A list read in stretches at once, each on a connection of its own,
    // gives the rows and order of the one statement; inside an open
    // transaction the stretches are read on its connection and hold what
    // it wrote.
    void sortedStretchesAsOneStatement()
    {
        dm().execSql("create table ss (id integer primary key, v text, key)");
        dm().execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<1000) "
                     "insert into ss select i,'行'||i,case when i%11=0 then null when i%13=0 then 'x' else i%7 end "
                     "from n");
        const QString head = "select id,v,key from ss where id>?";
        const std::vector<SortedReads::SortedPart> parts{{head + " and id<? order by id", {0, 300}},
                                                       {head + " and id>=? and id<? order by id", {0, 300, 700}},
                                                       {head + " and id>=? order by id", {0, 700}}};
        const auto rows = [](const QueryResult &r) {
            QStringList out;
            for (int i = 0; i < r.rowCount(); ++i)
                out << r.value(i, 0).toString() + '/' + r.value(i, 1).toString();
            return out;
        };
        sqlite3 *h = Connections::handleOf(dm().db());
        const QString sorted = "select id,v from ss order by key desc,id";
        QCOMPARE(rows(SortedReads::readSortedOn(h, parts, SortedReads::KeyOrder::Descending)), rows(read(sorted)));
        Transaction t;
        dm().execSql("insert into ss values (1001,'新',99)");
        const QueryResult inside = SortedReads::readSortedOn(h, parts, SortedReads::KeyOrder::Descending);
        QCOMPARE(inside.rowCount(), 1001);
        QCOMPARE(rows(inside), rows(read(sorted)));
        QCOMPARE(sqlite3_get_autocommit(h), 0);
    }

private:
    std::unique_ptr<TempAccountSet> m_set;
};

QILAN_TEST_GUILESS_MAIN(TestFastQuery)
#include "tst_fastquery.moc"
#include "core/datamodule.h"
