/*
 * Checks reminders from their wording to the day they come up, along with the low-stock list, the
 * period menu and the startup switch. Rows are written through Reminder's own functions; for the
 * lists, Reminder hands back SQL text and fills a parameter list, and the tests run the two
 * together. Each test gets a fresh account set holding two goods and a clock frozen at 2024-04-01,
 * which decides the day stored with a new reminder. The due lists take their "today" as an
 * argument.
 */
#include "masterdata/reminder.h"
#include "testmain.h"
#include "platform/clock.h"
#include "testsupport.h"

#include <QSqlQuery>
#include <QtTest>

class TestReminder : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;


    // Stock and minimum are variants so that a test can pass an empty one and store NULL.
    static void addGoods(const QString &sn, const QString &name, const QVariant &stock, const QVariant &minimum,
                         const QString &jm = QString())
    {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_kc,g_zdkc,g_jy) values (?,?,?,?,?,0)",
                     {sn, name, jm, stock, minimum});
    }
    // A failed QVERIFY leaves only this helper: the test is marked as failed, but its remaining
    // lines still run.
    static void remind(const QString &note, int kind, const QString &when, const QString &target = Reminder::kEveryone,
                       const QString &goods = "10000001")
    {
        Reminder::Entry e;
        e.goodsSn = goods;
        e.target = target;
        e.kind = kind;
        e.when = when;
        e.note = note;
        QVERIFY(Reminder::add(e, "admin").ok);
    }
    // Notes of the reminders due for the filter, sorted.
    static QStringList due(const QDate &today, const QDate &from, const QDate &to, const QString &key = QString())
    {
        Params p;
        // The filter takes key, from, to, today, in that order, unlike this helper's own
        // arguments. The SQL and p belong together and must be passed on as a pair.
        const QString sql = Reminder::dueSql({key, from, to, today}, &p);
        QSqlQuery q = dm().openSelect(sql, p);
        QStringList notes;
        while (q.next())
            notes << q.value("tx_note").toString();
        // Sorting removes any dependence on the query's order, so expected lists must be sorted
        // too.
        notes.sort();
        return notes;
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        Clock::freezeAt(QDateTime(QDate(2024, 4, 1), QTime(8, 0)));
        addGoods("10000001", "机油滤芯", 5, 2, "JYLX");
        addGoods("10000002", "轮胎", 1, 4, "LT");
    }
    void cleanup()
    {
        m_set.reset();
        Clock::setSource({});
    }

    // Each kind reads only its own argument: the date, the weekdays or the day of the month.
    // Weekdays are put in order, so {5, 2} gives "2,5", and choosing none gives an empty text. The
    // day is padded to two digits, and dayOf reads it back, with 0 for an empty text.
    void whenTextsByKind()
    {
        using namespace Reminder;
        QCOMPARE(whenText(Once, QDate(2024, 3, 9), {}, 0), QString("2024-03-09"));
        QCOMPARE(whenText(Daily, {}, {}, 0), QString("程序启动时"));
        QCOMPARE(whenText(Weekly, {}, {5, 2}, 0), QString("每周2,5"));
        QCOMPARE(whenText(Weekly, {}, {}, 0), QString());
        QCOMPARE(whenText(Monthly, {}, {}, 5), QString("每月05日"));
        QCOMPARE(weekdaysOf("每周1,3,7"), (QList<int>{1, 3, 7}));
        QCOMPARE(dayOf("每月05日"), 5);
        QCOMPARE(dayOf("每月31日"), 31);
        QCOMPARE(dayOf(""), 0);
    }

    void addStoresTheRowAsGiven()
    {
        // The blanks around the note are there to be trimmed: the row holds the bare text.
        remind("  换机油 ", Reminder::Monthly, Reminder::monthlyText(5), "100001");
        remind("", Reminder::Weekly, QString()); // the goods dialog stores even an empty one
        QCOMPARE(scalar("select count(*) from jxc_tx"), QString("2"));
        QSqlQuery q = dm().openSelect("select g_sn,tx_dx,tx_fs,tx_sj,tx_note,tx_lb,tx_tjsj,a_name from jxc_tx order by id");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("10000001"));
        QCOMPARE(q.value(1).toString(), QString("100001"));
        QCOMPARE(q.value(2).toInt(), 4);
        QCOMPARE(q.value(3).toString(), QString("每月05日"));
        QCOMPARE(q.value(4).toString(), QString("换机油"));
        QCOMPARE(q.value(5).toInt(), 0);
        QCOMPARE(q.value(6).toString(), QString("2024-04-01"));
        QCOMPARE(q.value(7).toString(), QString("admin"));
        QVERIFY(q.next());
        QCOMPARE(q.value(3).toString(), QString());
    }

    // The goods is checked first, so an entry lacking both gets only that message. A note of
    // blanks counts as missing, and an empty result means the entry is acceptable.
    void checkRefusesMissingGoodsThenNote()
    {
        Reminder::Entry e;
        QCOMPARE(Reminder::check(e), QString("提醒商品必须填写！"));
        e.goodsSn = "10000001";
        e.note = "   ";
        QCOMPARE(Reminder::check(e), QString("提醒内容必须填写！"));
        e.note = "盘点";
        QCOMPARE(Reminder::check(e), QString());
    }

    void modifyKeepsDayAddedAndRemoveDeletes()
    {
        remind("旧内容", Reminder::Once, "2024-04-01");
        const qint64 id = scalar("select id from jxc_tx").toLongLong();
        // Moving the clock on makes the kept day visible: the row must still say 2024-04-01, while
        // the operator becomes the one who modified it.
        Clock::freezeAt(QDateTime(QDate(2024, 4, 9), QTime(8, 0)));
        Reminder::Entry e{"10000002", "100001", Reminder::Daily, Reminder::dailyText(), "新内容"};
        QVERIFY(Reminder::modify(id, e, "小王").ok);
        QCOMPARE(scalar("select g_sn||'|'||tx_dx||'|'||tx_fs||'|'||tx_sj||'|'||tx_note||'|'||tx_tjsj||'|'||a_name from jxc_tx"),
                 QString("10000002|100001|2|程序启动时|新内容|2024-04-01|小王"));
        QVERIFY(Reminder::remove(id).ok);
        QCOMPARE(scalar("select count(*) from jxc_tx"), QString("0"));
    }

    void dueOnADay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        const QStringList daily{"每日盘点"};
        auto d = [](int y, int m, int day) { return QDate(y, m, day); };
        // Covers a single day, with today, from and to all equal. The daily reminder is due in
        // every case, so it is added here and not repeated in the rows.
        auto day = [&](const char *name, QDate t, QStringList more, const QString &key = QString()) {
            more << daily;
            more.sort();
            QTest::newRow(name) << t << t << t << key << more;
        };
        // April has 30 days, so the reminder for the 31st falls on the 30th together with the one
        // for the 30th.
        day("once on its date, 30th at April's end", d(2024, 4, 30), {"换机油", "月末结账", "三十号"});
        day("Wednesday weekly and next once", d(2024, 5, 1), {"检查轮胎", "周三补货"});
        day("31st only on a long month", d(2024, 5, 31), {"月末结账"});
        day("30th on a long month", d(2024, 5, 30), {"三十号"});
        // Both the 30th and the 31st move to the last day February has, the 29th here and the 28th
        // in 2023.
        day("leap February's last day", d(2024, 2, 29), {"月末结账", "三十号"});
        day("non-leap February's last day", d(2023, 2, 28), {"月末结账", "三十号"});
        // The 28th is not the last day in 2024, so no monthly reminder is due; the weekly one
        // appears because that day is a Wednesday.
        day("February 28th of a leap year", d(2024, 2, 28), {"周三补货"});
        day("fifth of the month", d(2024, 5, 5), {"五号对账"});
        // The key matches no goods, which removes the once-only reminder for this day but leaves
        // the weekly and daily ones.
        day("search restricts only once-only", d(2024, 5, 1), {"周三补货"}, "无此商品");
        day("search by goods mnemonic", d(2024, 5, 1), {"检查轮胎", "周三补货"}, "LT");
        day("quote in the search is text", d(2024, 4, 30), {"月末结账", "三十号"}, "x' or '1'='1");
        // From and to lie seven days apart, enough to list every weekly reminder, even one without
        // a weekday. Monthly ones still go by today, the 6th, so those for the 5th and the 30th
        // are absent although both days lie in the range.
        QStringList week{"换机油", "检查轮胎", "周三补货", "无日周提醒", "每日盘点"};
        week.sort();
        QTest::newRow("seven days list every weekly") << d(2024, 5, 6) << d(2024, 4, 29) << d(2024, 5, 6) << QString() << week;
        // With six days between the ends, weekly reminders go by today again. Today is a Monday,
        // so the Wednesday one is missing even though May 1st is in the range.
        QStringList six{"换机油", "检查轮胎", "每日盘点"};
        six.sort();
        QTest::newRow("six days keep weekly by today") << d(2024, 5, 6) << d(2024, 4, 30) << d(2024, 5, 6)
                                                       << QString() << six;
        // Over a range this long every monthly reminder is listed as well, whatever its day.
        QStringList all{"周三补货", "无日周提醒", "五号对账", "月末结账", "三十号", "每日盘点"};
        all.sort();
        QTest::newRow("all time ends today: tomorrow's once not listed")
            << d(2024, 4, 29) << d(2010, 1, 1) << d(2024, 4, 29) << QString() << all;
    }
    void dueOnADay()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        remind("换机油", Reminder::Once, "2024-04-30");
        remind("检查轮胎", Reminder::Once, "2024-05-01", Reminder::kEveryone, "10000002");
        remind("每日盘点", Reminder::Daily, Reminder::dailyText(), "100001");
        remind("周三补货", Reminder::Weekly, Reminder::weeklyText({3}));
        // A weekly reminder without a weekday is due on no single day; it appears only in the
        // longer ranges.
        remind("无日周提醒", Reminder::Weekly, QString());
        remind("五号对账", Reminder::Monthly, Reminder::monthlyText(5));
        remind("月末结账", Reminder::Monthly, Reminder::monthlyText(31));
        remind("三十号", Reminder::Monthly, Reminder::monthlyText(30));
        // Never listed: its operator and its goods are gone.
        remind("无人", Reminder::Daily, Reminder::dailyText(), "999999");
        remind("无商品", Reminder::Daily, Reminder::dailyText(), Reminder::kEveryone, "99999999");
        QCOMPARE(due(today, from, to, key), expected);
    }

    // A target number is shown as the operator's name and the everyone target as a fixed text. The
    // rows are compared unsorted, so this also relies on the query's order.
    void targetNamesTheOperator()
    {
        remind("甲", Reminder::Daily, Reminder::dailyText(), "100001");
        remind("乙", Reminder::Daily, Reminder::dailyText());
        Params p;
        QSqlQuery q = dm().openSelect(Reminder::dueSql({"", QDate(2024, 4, 1), QDate(2024, 4, 1), QDate(2024, 4, 1)}, &p), p);
        QStringList targets;
        while (q.next())
            targets << q.value("tx_note").toString() + q.value("txdx").toString();
        QCOMPARE(targets, (QStringList{"甲admin", "乙全体人员"}));
    }

    void shortStockAgainstMinimum()
    {
        addGoods("10000003", "刹车片", QVariant(), 3); // no stock figure: holds nothing
        addGoods("10000004", "雨刮", 0, QVariant());   // no minimum: never short
        addGoods("10000005", "火花塞", 2.5, 3, "HHS");
        auto list = [](const QString &warehouse, const QString &key) {
            Params p;
            QSqlQuery q = dm().openSelect(Reminder::stockAlarmSql(warehouse, key, &p), p);
            QStringList rows;
            while (q.next())
                rows << q.value("g_sn").toString() + "=" + q.value("kc").toString();
            return rows;
        };
        // Short means below the minimum, fewest first: 0 of 3, 1 of 4, 2.5 of 3. The first goods
        // has 5 against a minimum of 2 and stays out.
        QCOMPARE(list("", ""), (QStringList{"10000003=0", "10000002=1", "10000005=2.5"}));
        // The search ignores case: the mnemonic is stored as HHS.
        QCOMPARE(list("", "hhs"), (QStringList{"10000005=2.5"}));
        QCOMPARE(list("", "' or 1=1 or '"), QStringList());
        // One warehouse: every goods stocked there, fewest first.
        dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('10000001','100001',7),('10000002','100001',1),"
                     "('10000005','100002',0)");
        // With a warehouse given, the figure comes from its own stock row and the minimum plays no
        // part: 7 is listed although the minimum is 2.
        QCOMPARE(list("100001", ""), (QStringList{"10000002=1", "10000001=7"}));
        QCOMPARE(list("100002", ""), (QStringList{"10000005=0"}));
    }

    void periodMenuRanges_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        using P = Reminder::Period;
        QTest::newRow("yesterday over a month end") << int(P::Yesterday) << QDate(2024, 3, 1) << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("day before") << int(P::DayBefore) << QDate(2024, 3, 1) << QDate(2024, 2, 28) << QDate(2024, 2, 28);
        // The start is today minus seven days, so the range spans eight dates. That is the same
        // distance at which the due list shows every weekly reminder.
        QTest::newRow("seven days") << int(P::LastSevenDays) << QDate(2024, 3, 5) << QDate(2024, 2, 27) << QDate(2024, 3, 5);
        // LastMonth starts on the first of the previous month but runs up to today, whereas
        // PreviousMonth below covers just that calendar month.
        QTest::newRow("last month over a year end") << int(P::LastMonth) << QDate(2024, 1, 15) << QDate(2023, 12, 1) << QDate(2024, 1, 15);
        // February has no 31st, so the range must come from the month itself and not from the same
        // day one month back.
        QTest::newRow("previous month from March 31st") << int(P::PreviousMonth) << QDate(2024, 3, 31) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("this month") << int(P::ThisMonth) << QDate(2024, 3, 31) << QDate(2024, 3, 1) << QDate(2024, 3, 31);
        QTest::newRow("all time") << int(P::AllTime) << QDate(2024, 3, 31) << QDate(2010, 1, 1) << QDate(2024, 3, 31);
    }
    void periodMenuRanges()
    {
        QFETCH(int, item);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // The data column holds the period as an int, so it is cast back to the enum here.
        const auto r = Reminder::periodRange(Reminder::Period(item), today);
        QCOMPARE(r.first, from);
        QCOMPARE(r.second, to);
    }

    // The stored value is the suppression itself: "1" keeps the startup reminder away, and
    // switching suppression off writes "0".
    void startupSwitch()
    {
        QVERIFY(Reminder::startupSuppressed()); // the default row holds "1"
        QVERIFY(Reminder::setStartupSuppressed(false).ok);
        QCOMPARE(scalar("select t_sjtx from jxc_txdisp"), QString("0"));
        QVERIFY(!Reminder::startupSuppressed());
    }
};

QILAN_TEST_GUILESS_MAIN(TestReminder)
#include "tst_reminder.moc"
#include "core/datamodule.h"
