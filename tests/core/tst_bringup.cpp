#include "failingsync.h"
#include "olderset.h"
#include "testmain.h"
#include "testsupport.h"

#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "core/longjob.h"

#include <QScopeGuard>
#include <QtTest>

namespace {
QStringList g_bringupHeard;
void bringupHear(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    if (QLatin1String(context.category) == QLatin1String("qilan.accountset"))
        g_bringupHeard << text;
}
}

// An older set's first opening on a disk with no room: the step that could
// not be written is rolled back, said in the log with its cause and told to
// the operator in words he can act on; the next opening with room finishes
// it.
class tst_BringUp : public QObject {
    Q_OBJECT
private slots:
    void fullDiskIsToldAndTheNextOpeningFinishes()
    {
        TempAccountSet set;
        QVERIFY(set.ok());
        makeOlderSet(set.dm());
        const QString path = set.dbPath();
        GoodsTotals::setFillBehind([] { return false; });
        const auto unheld = qScopeGuard([] { GoodsTotals::setFillBehind({}); });
        auto bringUp = [&path] {
            return LongJob::runAndWait([&path](LongJob::Context &c) { return AccountSet::bringUpToDate(c, path); });
        };
        g_bringupHeard.clear();
        LongJob::Outcome full;
        {
            FailingSync disk;
            disk.setFailing(true, true);
            const QtMessageHandler before = qInstallMessageHandler(bringupHear);
            full = bringUp();
            qInstallMessageHandler(before);
            disk.setFailing(false);
        }
        GoodsTotals::waitForFills();
        QVERIFY(!full.ok());
        QVERIFY2(full.message.contains(QStringLiteral("磁盘空间不足")), qPrintable(full.message));
        QVERIFY2(full.message.contains(QStringLiteral("下次打开帐套时继续进行")), qPrintable(full.message));
        QVERIFY(!g_bringupHeard.isEmpty());
        QVERIFY2(g_bringupHeard.first().contains(QStringLiteral("原因：")) && g_bringupHeard.first().contains("jxc.mdb"),
                 qPrintable(g_bringupHeard.first()));
        // Nothing half-made: the totals per year are not taken as there.
        QVERIFY(!GoodsTotals::yearsIntact(set.dm()));

        const LongJob::Outcome roomy = bringUp();
        QVERIFY2(roomy.ok(), qPrintable(roomy.message));
        GoodsTotals::waitForFills();
        QVERIFY(GoodsTotals::yearsIntact(set.dm()));
    }

    // The operator's words name the steps and say what comes next.
    void failureMessage()
    {
        QCOMPARE(AccountSet::bringUpFailureMessage({}, {}), QString());
        const QString other = AccountSet::bringUpFailureMessage({QStringLiteral("建立查询索引")}, {QStringLiteral("locked")});
        QVERIFY2(other.contains(QStringLiteral("建立查询索引未能完成（locked）")), qPrintable(other));
        QVERIFY(!other.contains(QStringLiteral("磁盘空间不足")));
    }
};

QILAN_TEST_GUILESS_MAIN(tst_BringUp)
#include "tst_bringup.moc"
