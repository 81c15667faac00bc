#include "faultinject.h"
#include "memberworld.h"
#include "probe.h"

#include "accounts/customerdocumentdeletion.h"
#include "documents/ui/programcontext.h"

using namespace salesfixture;
namespace Deletion = CustomerDocumentDeletion;

namespace {

// What a deletion leaves as it is: the handler's count, the log, the day's
// goods changes (answered by counter-rows, compared as sums).
const QStringList Kept{"jxc_user.u_xspl", "jxc_log", "jxc_tempspbd"};

}

class TestCustomerDeletion : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAccountSet> m_set;
    std::unique_ptr<Probe> m_probe;

    QString postScenario(const QString &name)
    {
        const QList<Sales::SaleLine> lines{saleLine("10000001", "12", "3"), saleLine("10000002", "64", "1")}; // 100
        Sales::Sale s;
        if (name == "paid")
            s = sale(lines, "100");
        else if (name == "part paid")
            s = sale(lines, "60");
        else if (name == "yh")
            s = sale(lines, "90", "yh");
        else if (name == "qk stored value")
            s = sale(lines, "70", "qk");
        else if (name == "overpaid")
            s = sale(lines, "110");
        else
            s = sale(lines, "100", QString(), QStringLiteral("200003"));
        const auto res = Sales::postSale(s, programPostingContext());
        if (!res.ok)
            qWarning() << res.error;
        return res.number;
    }

    QStringList dayGoodsSums() const
    {
        QStringList out;
        QSqlQuery q = dm().openSelect("select g_sn,round(sum(t_xs),4) from jxc_tempspbd group by g_sn having round(sum(t_xs),4)<>0 order by g_sn");
        while (q.next())
            out << q.value(0).toString() + ':' + Money::fromVariant(q.value(1)).toString();
        return out;
    }

    Documents::PostingOutcome remove(const QString &number, const QString &reason = QStringLiteral("录错了"))
    {
        return Deletion::deleteSale(number, reason, programPostingContext());
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        seed();
        seedMembers();
        dm().execSql("update jxc_yhzh set yh_zje=1000 where yh_name='现金'");
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,7.5,0,'10000001','100001')");
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (4,50,0,'10000002','100001')");
        // The day's and month's rows are there before: an earlier sale of
        // other goods on the same day, which stays.
        auto earlier = sale({saleLine("10000003", "30", "1")}, "30", QString(), QStringLiteral("200002"));
        earlier.number = QStringLiteral("XS240315010009");
        QVERIFY(Sales::postSale(earlier, programPostingContext()).ok);
        m_probe = std::make_unique<Probe>(m_set->dbPath());
    }
    void cleanup()
    {
        m_probe.reset();
        Clock::setSource({});
        m_set.reset();
    }

    // Post a sale, delete it, and find the account set as it was.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("scenario");
        for (const char *s : {"paid", "part paid", "yh", "qk stored value", "overpaid", "member with referrers"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    void roundTrip()
    {
        QFETCH(QString, scenario);
        const auto before = m_probe->dumpAll(Kept);
        const QStringList daySums = dayGoodsSums();
        const QString number = postScenario(scenario);
        QVERIFY(!number.isEmpty());
        QVERIFY(m_probe->dumpAll(Kept) != before);
        const auto res = remove(number);
        QVERIFY2(res.ok, qPrintable(res.error));
        const auto after = m_probe->dumpAll(Kept);
        for (auto it = before.begin(); it != before.end(); ++it) {
            const QStringList now = after.value(it.key());
            QStringList gone, added;
            for (const QString &r : it.value())
                if (!now.contains(r))
                    gone << r;
            for (const QString &r : now)
                if (!it.value().contains(r))
                    added << r;
            QVERIFY2(gone.isEmpty() && added.isEmpty(),
                     qPrintable(it.key() + "\nbefore: " + gone.join("\n") + "\nafter:  " + added.join("\n")));
        }
        QCOMPARE(after.keys(), before.keys());
        QCOMPARE(dayGoodsSums(), daySums);
        QCOMPARE(scalar("select count(*) from jxc_log where log_note=?", {Deletion::logPrefix(number) + "录错了"}),
                 QString("1"));
    }

    // A sale a receipt voucher pays stays; a missing one is reported.
    void refusals()
    {
        const QString number = postScenario("part paid");
        dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,kh_sn,gl_djh) "
                     "values ('KF240315010001','2024-03-15','',0,40,'200001',?)",
                     {number});
        const auto all = m_probe->dumpAll();
        const auto res = remove(number);
        QCOMPARE(res.error, Deletion::PaidByVoucherMessage);
        QVERIFY(m_probe->dumpAll() == all);
        dm().execSql("delete from jxc_khfk");
        QCOMPARE(remove(number, "  ").error, Deletion::ReasonRequiredMessage);
        QVERIFY(!remove(number, QString(Deletion::reasonLimit(number) + 1, QChar(u'错'))).ok);
        QVERIFY(remove(number, QString(Deletion::reasonLimit(number), QChar(u'错'))).ok);
        QCOMPARE(scalar("select length(log_note) from jxc_log order by id desc limit 1"), QString("200"));
        QCOMPARE(remove(number).error, Deletion::GoneMessage);
    }

    // A failure at any statement leaves the whole account set as it was.
    void failureAtEachStatement_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        for (const char *s : {"jxc_log:insert", "jxc_yhzh:update", "jxc_xjyh:delete", "jxc_kcsp:update",
                              "jxc_goods:update", "jxc_tempspbd:insert", "jxc_tempyyfx:update", "jxc_kcjs:update",
                              "jxc_hyxx:update", "jxc_lsxsd:delete", "jxc_lsxssp:delete", "jxc_goodslist:delete"}) {
            const QStringList f = QString::fromLatin1(s).split(':');
            QTest::newRow(s) << f[0] << f[1];
        }
    }
    void failureAtEachStatement()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        const QString number = postScenario("qk stored value");
        const auto before = m_probe->dumpAll();
        {
            FailingStatement boom(dm(), table, event);
            const auto res = remove(number);
            QVERIFY(!res.ok);
            QVERIFY2(res.error.contains("boom"), qPrintable(res.error));
        }
        QVERIFY(m_probe->dumpAll() == before);
        QVERIFY(remove(number).ok);
    }
};

QTEST_MAIN(TestCustomerDeletion)
#include "tst_customerdeletion.moc"
