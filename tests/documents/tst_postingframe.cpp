// The frames a save runs in: a rule saying no half-way (a Refusal) and a
// statement failing half-way (a DbError) both leave nothing written and reach
// the caller as the refused outcome with their message; so does a small save
// whose body answers refused after it wrote.
#include "core/datamodule.h"
#include "documents/postingframe.h"
#include "documents/smallsave.h"
#include "faultinject.h"
#include "testmain.h"
#include "testsupport.h"

#include <QtTest>

using namespace Documents;

namespace {
// The posting frame, the small save whose body answers its outcome (it
// writes, then answers refused instead of throwing), the small save.
enum class PostingframeFrame { Posting, AnsweringSave, SmallSave };

// Writes a unit, then a second one, then refuses when asked to.
void postingframeTwoUnits(bool refuse)
{
    dm().execSql("insert into jxc_dw (dw_name) values ('箱')");
    dm().execSql("insert into jxc_dw (dw_name) values ('坏')");
    if (refuse)
        throw Refusal(QStringLiteral("储值卡金额不足，请重新输入！"));
}

PostingOutcome postingframeRun(PostingframeFrame frame, bool refuse)
{
    switch (frame) {
    case PostingframeFrame::Posting:
        return runPosting(Kind::CounterSale, PostingContext::forOperator(QStringLiteral("admin")), QString(),
                          [&](Posting &) {
                              postingframeTwoUnits(refuse);
                              return QStringLiteral("XS1");
                          });
    case PostingframeFrame::AnsweringSave:
        return saveInOneTransaction([&] {
            postingframeTwoUnits(false);
            if (refuse)
                return PostingOutcome::refused(QStringLiteral("储值卡金额不足，请重新输入！"));
            return PostingOutcome::done(QStringLiteral("XS1"));
        });
    case PostingframeFrame::SmallSave:
        break;
    }
    return saveInOneTransaction([&] {
        postingframeTwoUnits(refuse);
        return QStringLiteral("XS1");
    });
}
}

class TestPostingFrame : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
    }
    void cleanup() { m_set.reset(); }

    void refusalAndFaultWriteNothing_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("error");
        const QString refusal = QStringLiteral("储值卡金额不足，请重新输入！");
        const char *names[] = {"posting", "answering save", "small save"}; // in PostingframeFrame's order
        for (int frame = 0; frame < 3; ++frame) {
            QTest::addRow("%s: done", names[frame]) << frame << false << false << QString();
            QTest::addRow("%s: refused", names[frame]) << frame << true << false << refusal;
            QTest::addRow("%s: a statement fails", names[frame]) << frame << false << true << QString("boom");
        }
    }
    void refusalAndFaultWriteNothing()
    {
        QFETCH(int, frame);
        QFETCH(bool, refuse);
        QFETCH(bool, fail);
        QFETCH(QString, error);
        const QString before = scalar("select count(*) from jxc_dw");
        std::optional<FailingStatement> boom;
        if (fail)
            boom.emplace(dm(), QStringLiteral("jxc_dw"), QStringLiteral("insert"), QStringLiteral("boom"),
                         QStringLiteral("new.dw_name='坏'"));
        const PostingOutcome o = postingframeRun(PostingframeFrame(frame), refuse);
        QCOMPARE(o.ok, error.isEmpty());
        QCOMPARE(o.error, error);
        QCOMPARE(scalar("select count(*) from jxc_dw"), QString::number(before.toInt() + (o.ok ? 2 : 0)));
        QCOMPARE(o.number, o.ok ? QStringLiteral("XS1") : QString());
    }
};

QILAN_TEST_GUILESS_MAIN(TestPostingFrame)
#include "tst_postingframe.moc"
