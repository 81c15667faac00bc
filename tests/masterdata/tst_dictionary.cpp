/*
 * Checks the short name lists (units, colours, specifications) and the zones, each test on a new
 * account set. One data-driven test takes three dictionary kinds through the same steps, so a kind
 * that differs in codes or order shows up. The zone tests seed and read the tables directly,
 * because their rules hold between rows: one default at most, and no delete while a zone is in
 * use.
 */
#include "masterdata/dictionary.h"
#include "testmain.h"
#include "masterdata/zone.h"
#include "testsupport.h"

#include <QtTest>

class TestDictionary : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
    }
    void cleanup() { m_set.reset(); }

    void addAndDelete_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("first");
        // The kind travels as an int, a type QFETCH knows without registration. The second column
        // is the name a new set already holds under code 100001.
        QTest::newRow("units") << int(Dictionary::Kind::Unit) << "件";
        QTest::newRow("colours") << int(Dictionary::Kind::Colour) << "红色";
        QTest::newRow("specifications") << int(Dictionary::Kind::Spec) << "男式";
    }
    void addAndDelete()
    {
        QFETCH(int, kind);
        QFETCH(QString, first);
        const auto k = Dictionary::Kind(kind);
        const Dictionary::Info &d = Dictionary::info(k);
        const Documents::PostingOutcome empty = Dictionary::add(k, "  ");
        QVERIFY(!empty.ok);
        QCOMPARE(empty.error, d.emptyNameMessage);
        // Names need not be unique; each gets its own code.
        QCOMPARE(Dictionary::add(k, " 箱 ").number, QString("100003"));
        QCOMPARE(Dictionary::add(k, "箱").number, QString("100004"));
        QCOMPARE(Dictionary::add(k, "O'Neil (L)").number, QString("100005"));
        const QStringList names = Dictionary::names(k);
        // Names come newest first. A straight apostrophe is stored as U+2018 and the parentheses
        // in full width.
        QCOMPARE(names.first(), QString("O\u2018Neil \uFF08L\uFF09"));
        QCOMPARE(names.mid(1, 2), QStringList({"箱", "箱"}));
        QCOMPARE(names.last(), first);
        QVERIFY(Dictionary::remove(k, "100001").ok);
        QVERIFY(!Dictionary::names(k).contains(first));
    }

    void zoneDefaultStaysSingle()
    {
        QVERIFY(Zone::save(0, "华东", true).ok);
        // Id 0 adds a zone. Saving a second default has to clear the first one.
        QVERIFY(Zone::save(0, "华南", true).ok);
        QCOMPARE(dm().queryScalar("select group_concat(z_name) from jxc_zone where z_default<>0"), QString("华南"));
        // A new set has three zones, so the two added here get 100004 and 100005.
        QCOMPARE(dm().queryScalar("select z_sn from jxc_zone where z_name='华南'"), QString("100005"));
        const qint64 id = dm().queryScalar("select id from jxc_zone where z_name='华东'").toLongLong();
        // Saving a zone that is not the default must leave the default of 华南 alone, as the count
        // below shows.
        QVERIFY(Zone::save(id, "华东'区", false).ok);
        QCOMPARE(dm().queryScalar("select z_name from jxc_zone where id=?", {id}), QString("华东\u2018区"));
        QCOMPARE(dm().queryScalar("select count(*) from jxc_zone where z_default<>0"), QString("1"));
        QCOMPARE(Zone::save(id, " ", false).error, QString("地区名称必须填写！"));
    }

    void zoneInUseCannotBeDeleted()
    {
        // The row refers to its zone by name, not by id or code.
        dm().execSql("insert into jxc_khxx (kh_sn,z_name) values ('100001','省会地区')");
        const qint64 id = dm().queryScalar("select id from jxc_zone where z_name='省会地区'").toLongLong();
        const Documents::PostingOutcome o = Zone::remove(id);
        QVERIFY(!o.ok);
        QCOMPARE(o.error, QString("该地区供货商在使用，不能删除！"));
        const qint64 other = dm().queryScalar("select id from jxc_zone where z_name='其他区域'").toLongLong();
        QVERIFY(Zone::remove(other).ok);
        QCOMPARE(dm().queryScalar("select count(*) from jxc_zone"), QString("2"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestDictionary)
#include "tst_dictionary.moc"
#include "core/datamodule.h"
