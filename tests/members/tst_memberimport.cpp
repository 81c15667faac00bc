/*
 * Checks the import of members from a workbook, from the mapping of headers to the finished rows
 * in jxc_hyxx. The steps build on each other: sheet writes a workbook and opens it in the session,
 * stage puts its rows into jxc_importdata, and run imports what is staged there. Outcomes are read
 * from the summary and from the mark and status text left on each staged row. A failing or
 * cancelled run has to leave both tables as they were before it.
 */
#include "memberfixture.h"
#include "testmain.h"
#include "waitforwork.h"
#include "faultinject.h"
#include "members/memberimport.h"
#include "core/password.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace memberfixture;
using namespace Members;

class TestMemberImport : public MemberFixture {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The importer is built on this session, so the session is created first and released last.
    std::unique_ptr<Import::Session> m_session;
    std::unique_ptr<MemberImport> m_import;

    // A workbook whose sheet is named like the file, opened in the session.
    void sheet(const QStringList &headers, const QList<QVariantList> &rows)
    {
        const QString path = m_dir.filePath("会员信息.xlsx");
        QString error;
        // A failing QVERIFY2 leaves only this helper; the case that called it carries on and may
        // report further failures.
        QVERIFY2(WorkbookWriter::write(path, {WorkbookSheet{"会员信息", headers, rows}}, &error), qPrintable(error));
        const Documents::PostingOutcome opened = m_session->openWorkbook(path);
        QVERIFY2(opened.ok, qPrintable(opened.error));
    }
    Import::Session::Outcome run(bool autoNumber = true, bool uniqueNames = false)
    {
        MemberImport::Options o{"100002", "100002", autoNumber, uniqueNames};
        // The import date is fixed, so the expected rows do not depend on the day the test runs.
        return m_import->importRows(o, QDate(2024, 3, 15));
    }
    void stage(bool autoNumber = true)
    {
        const Documents::PostingOutcome staged = m_import->stage(autoNumber, true);
        QVERIFY2(staged.ok, qPrintable(staged.error));
    }
    // id_image is 1 for a row as staged, 2 once imported and 3 when refused. A row imported with a
    // remark shows 1 as well, so id_status is needed to tell it from one still waiting.
    static QString staged() { return rows("select id_exceldata,id_image,coalesce(id_status,'') from jxc_importdata order by id"); }

private slots:
    void init()
    {
        openMembers();
        m_session = std::make_unique<Import::Session>(Import::Target::Members);
        m_import = std::make_unique<MemberImport>(*m_session);
    }
    void cleanup()
    {
        m_import.reset();
        m_session.reset();
        closeMembers();
    }

    // Known headers are mapped and ticked at once, others are not.
    void headersMapAtOnce()
    {
        sheet({"会员卡号", "会员姓名", "移动电话", "爱好"}, {});
        QStringList got;
        // Each header is written with its field after the equals sign, and a plus shows that the
        // column is ticked for import.
        for (const auto &m : m_session->mapping())
            got << m.excelField + "=" + m.fieldId + (m.taken ? "+" : "");
        QCOMPARE(got, QStringList({"会员卡号=hy_bh+", "会员姓名=hy_name+", "移动电话=hy_mobile+", "爱好="}));
    }

    // Automatic numbering from HY100001; a row without a name is listed,
    // counted and refused, a blank row is passed over, and every row keeps
    // its own sheet row; either sex is kept and an empty one is said and
    // taken as 男; the password is stored hashed.
    void autoNumberedRowsKeepTheirSheetRows()
    {
        sheet({"会员姓名", "性别", "出生日期", "加入日期", "会员密码", "会员积分"},
              {{"张一", "女", "1990-01-02", "2023-05-06", "111", "12"},
               {"", "女", "", "", "", ""},
               {"", "", "", "", "", ""},
               {"王二", "", "1991-01-01", "2023-01-01", "", "abc"},
               {"李三", "男", "1992-02-02", "2023-02-02", "", ""}});
        stage();
        // Staging numbers by sheet row: the blank third row is not staged but uses up HY100003, so
        // 王二 is staged as HY100004.
        QCOMPARE(staged(), QString("[HY100001]张一:1:,[HY100002]:1:,[HY100004]王二:1:,[HY100005]李三:1:"));
        const auto out = run();
        QVERIFY2(out.ok, qPrintable(out.error));
        // The total is the 4 staged rows, not the 5 rows of the sheet.
        QCOMPARE(out.summary.text(), QString("导入完毕\r\n\r\n共4条记录\r\n\r\n成功导入3条\r\n\r\n失败1条\r\n\r\n取消导入0条"));
        // Final numbers are given out without gaps, as refused and blank rows take none: 王二,
        // staged as HY100004, becomes HY100002. His points text "abc" is stored as 0 and does not
        // refuse the row.
        QCOMPARE(rows("select hy_bh,hy_name,hy_sex,hy_sr,hy_jrrq,hy_jf,hy_dqrq,hl_sn from jxc_hyxx where hy_bh like 'HY%' order by hy_bh"),
                 QString("HY100001:张一:女:1990-01-02:2023-05-06:12:2100-12-31:100002,"
                         "HY100002:王二:男:1991-01-01:2023-01-01:0:2100-12-31:100002,"
                         "HY100003:李三:男:1992-02-02:2023-02-02:0:2100-12-31:100002"));
        QVERIFY(Password::verify(scalar("select hy_mm from jxc_hyxx where hy_name='张一'"), "111"));
        QCOMPARE(staged(), QString("[HY100001]张一:2:导入成功,[HY100002]:3:导入失败,会员名称不能为空!,"
                                   "[HY100004]王二:1:性别为空，将使用默认性别!,[HY100005]李三:2:导入成功"));
    }

    // Three unticked, two duplicate cards: 10 total, 5 imported, 2 failed, 3 cancelled.
    void countsOfARun()
    {
        QList<QVariantList> data;
        // Row 4 clashes with the stored member 8001 and row 9 with K2 from the same sheet, so both
        // kinds of duplicate are covered.
        for (int i = 1; i <= 10; ++i)
            data << QVariantList{i == 4 ? "8001" : i == 9 ? "K2" : QString("K%1").arg(i), QString("会员%1").arg(i)};
        sheet({"会员卡号", "会员姓名"}, data);
        QCOMPARE(m_import->checkStage(true), QString());
        stage(false);
        // The ticks are changed in the staging table itself, and the run has to follow them there.
        dm().execSql("update jxc_importdata set id_sele=0 where id_exceldata in ('[K3]会员3','[K5]会员5','[K7]会员7')");
        const auto out = run(false);
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.summary.total, 10);
        QCOMPARE(out.summary.imported, 5);
        QCOMPARE(out.summary.failed(), 2);
        QCOMPARE(out.summary.cancelled, 3);
        QCOMPARE(scalar("select id_status from jxc_importdata where id_exceldata='[K2]会员9'"), QString("导入失败,会员卡号不能重复!"));
        QCOMPARE(scalar("select id_image from jxc_importdata where id_exceldata='[8001]会员4'"), QString("3"));
    }

    void refusals()
    {
        sheet({"会员姓名", "性别"}, {{"王会员", "男"}, {"O'Brien", "男"}});
        // The sheet has no card number column, so without automatic numbering there is nothing to
        // number the members by.
        QCOMPARE(m_import->checkStage(false), QString("请选择会员卡号字段或勾选自动编号！"));
        stage();
        // The name 王会员 is already taken by a seeded member. A refused row does not fail the run,
        // so ok stays true and the reason stands on that row.
        const auto out = run(true, true);
        QVERIFY(out.ok);
        QCOMPARE(scalar("select id_status from jxc_importdata where id_exceldata like '%王会员'"), QString("导入失败,会员名称已经存在!"));
        // Stored as the member window stores a typed name.
        QCOMPARE(scalar("select hy_name from jxc_hyxx where hy_bh='HY100001'"), QString("O‘Brien"));
    }

    void noNameColumnStagesNothing()
    {
        sheet({"会员卡号"}, {{"K1"}});
        // Staging succeeds even though no row qualifies without a name column; the refusal comes
        // only when the run finds nothing staged.
        stage(false);
        QCOMPARE(m_import->stagedCount(), 0);
        const auto out = run(false);
        QVERIFY(!out.ok);
        QCOMPARE(out.error, QString("模板中没有数据，不能进行导入操作！"));
    }

    // A failing statement undoes the whole run, results included.
    void failureUndoesTheRun()
    {
        sheet({"会员姓名"}, {{"甲"}, {"乙"}});
        stage();
        const QString before = rows("select * from jxc_hyxx order by hy_sn");
        // The fault waits for 乙, so 甲 has already been inserted when the run breaks off and must
        // be taken back.
        FailingStatement fail(dm(), "jxc_hyxx", "insert", "boom", "new.hy_name='乙'");
        const auto out = run();
        QVERIFY(!out.ok);
        QVERIFY(out.error.startsWith("导入时出错，本次导入的数据已全部撤销！"));
        QCOMPARE(rows("select * from jxc_hyxx order by hy_sn"), before);
        // 甲 shows no import result either, which proves that its status was undone together with
        // the member.
        QCOMPARE(staged(), QString("[HY100001]甲:1:,[HY100002]乙:1:"));
    }

    // A card PIN is hashed at a PIN's cost (the cost is in the stored text,
    // so a PIN stored at an operator's cost before still verifies).
    void pinsAreHashedAtAPinsCost()
    {
        sheet({"会员姓名", "会员密码"}, {{"张一", "123456"}, {"王二", ""}});
        stage();
        const auto out = run();
        QVERIFY2(out.ok, qPrintable(out.error));
        const QString stored = scalar("select hy_mm from jxc_hyxx where hy_name='张一'");
        // The stored text gives the memory cost in KiB, hence the division of the byte constant by
        // 1024.
        QVERIFY2(stored.startsWith("$argon2id$") && stored.contains(QString("m=%1,t=%2,").arg(Password::PinMemoryBytes / 1024).arg(Password::PinPasses)),
                 qPrintable(stored));
        QVERIFY(Password::verify(stored, "123456"));
        QVERIFY(!Password::verify(stored, "123457"));
        // An empty password is stored as NULL; coalesce makes that visible as a word that an empty
        // text would not give.
        QCOMPARE(scalar("select coalesce(hy_mm,'null') from jxc_hyxx where hy_name='王二'"), QString("null"));
        QVERIFY(Password::verify(Password::hash("123456"), "123456"));
    }

    // On a long job's worker a cancel undoes the whole run.
    void cancelOnTheWorkerImportsNothing()
    {
        QList<QVariantList> data;
        // Hashing 300 passwords makes the run long, so the cancel arrives well before it could
        // finish.
        for (int i = 0; i < 300; ++i)
            data << QVariantList{QString("会员%1").arg(i), QString::number(1000 + i)};
        sheet({"会员姓名", "会员密码"}, data);
        stage();
        const int before = scalar("select count(*) from jxc_hyxx").toInt();
        // A Qt database connection may only be used in the thread that created it, so the worker
        // opens the same database by its path.
        const QString path = dm().databasePath();
        LongJob job([&](LongJob::Context &c) {
            c.openAccountSet(path);
            const auto out = m_import->importRows({"100002", "100002", true, false}, QDate(2024, 3, 15), &c);
            return out.ok ? QString() : out.error;
        });
        QVERIFY(job.start());
        job.cancel();
        QSignalSpy finished(&job, &LongJob::finished);
        waitForSignal(finished);
        QVERIFY(job.outcome().cancelled);
        QCOMPARE(scalar("select count(*) from jxc_hyxx").toInt(), before);
        // The staged rows must carry no result either, or they would claim imports that were
        // undone.
        QCOMPARE(scalar("select count(*) from jxc_importdata where id_status is not null"), QString("0"));
    }
};

QILAN_TEST_MAIN(TestMemberImport)
#include "tst_memberimport.moc"
#include "core/datamodule.h"
