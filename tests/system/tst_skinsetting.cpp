/*
 * Checks that the chosen skin is kept in the account set and that two stored switches decide which
 * windows follow the log-in. Each test works on a temporary set made in init and dropped in
 * cleanup, so the skin starts from its default again.
 */
#include "system/skinsetting.h"
#include "testmain.h"
#include "system/tips.h"
#include "faultinject.h"
#include "testsupport.h"

#include <QtTest>

class TestSkinSetting : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
    }
    void cleanup() { m_set.reset(); }

    // A new set is drawn in Blue; the chosen skin is what the next start reads.
    void storedSkinIsTheChosenOne()
    {
        QCOMPARE(SkinSetting::stored(), QString("Blue"));
        QCOMPARE(SkinSetting::store("Office2010Silver").error, QString());
        QCOMPARE(SkinSetting::stored(), QString("Office2010Silver"));
        // Storing replaces the one row instead of adding another.
        QCOMPARE(dm().queryScalar("select count(*) from jxc_skin"), QString("1"));
    }

    // A failing write says why and keeps the skin stored before.
    void failedStoreKeepsTheSkin()
    {
        // Has to stand before the call to store: from here on, updates of jxc_skin fail with this
        // text.
        FailingStatement full(m_set->dm(), "jxc_skin", "update", "disk full");
        const QString error = SkinSetting::store("Seven").error;
        QVERIFY(error.contains("disk full"));
        QCOMPARE(SkinSetting::stored(), QString("Blue"));
    }

    // The switches decide which windows follow the log-in.
    void startUpWindows_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<bool>("tipOfDay");
        QTest::addColumn<bool>("reminders");
        // The switches read opposite ways: '1' turns the tip on, while '0' turns the reminders on.
        QTest::newRow("both") << "1" << "0" << true << true;
        QTest::newRow("neither") << "0" << "1" << false << false;
        QTest::newRow("tip only") << "1" << "1" << true << false;
    }
    void startUpWindows()
    {
        QFETCH(QString, tip);
        QFETCH(QString, reminder);
        dm().execSql("update jxc_txdisp set t_mryt=?,t_sjtx=?", {tip, reminder});
        // The leading :: picks the program's function; the bare name would mean this test slot,
        // which returns nothing.
        const StartUpWindows w = ::startUpWindows();
        QTEST(w.tipOfDay, "tipOfDay");
        QTEST(w.reminders, "reminders");
    }
};

QILAN_TEST_GUILESS_MAIN(TestSkinSetting)
#include "tst_skinsetting.moc"
#include "core/datamodule.h"
