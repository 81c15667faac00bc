/*
 * Takes the add and modify dialogs for contacts and contracts through refusal, correction and
 * saving. The functions that open them return once the dialog has closed and tell whether it
 * saved, while whileOpen runs the checks in between. The account set brings two named employees,
 * 张三 with code 100011 and 李四 with 100012, listed in that order, so index 0 and 1 in the tests
 * stand for these codes. New entries take their date from the clock frozen in init.
 */
#include "../contactfixture.h"
#include "testmain.h"
#include "openwindow.h"
#include "widgethelpers.h"

#include "masterdata/contact.h"
#include "masterdata/contract.h"
#include "masterdata/ui/ghslx.h"
#include "masterdata/ui/htgl.h"
#include "platform/clock.h"
#include "ui/filedialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>

// The contact log and contract dialogs of the supplier workbench.
class TestHtgl : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;
    // Holds the files to be attached, apart from the account set, so that a copy made on saving
    // can be told from its source. It lasts for all tests of the object.
    QTemporaryDir m_src;

    QString sourceFile(const QString &name)
    {
        const QString path = QDir(m_src.path()).filePath(name);
        QFile f(path);
        // The text is 8 bytes long; a short or failed write ends the whole run, as a test without
        // its file would prove nothing.
        if (!f.open(QIODevice::WriteOnly) || f.write("contract") != 8)
            qFatal("cannot write the test file");
        return path;
    }
    // Clicks btnOK, which is to be refused, and returns the refusal.
    static QString confirmShowing(QWidget *w)
    {
        QString text;
        // Set before the click, because the box appears while the click is still being handled.
        answerNextBox(&text);
        click(w, "btnOK");
        return text;
    }

private slots:
    void init()
    {
        m_set = accountSetWithEmployees();
        QVERIFY(m_set->ok());
        Clock::freezeAt(QDateTime(QDate(2026, 12, 8), QTime(10, 0)));
    }
    void cleanup()
    {
        // Otherwise the file answered in contractAdd would also be given to later tests.
        FileDialogs::setProvider(nullptr);
        m_set.reset();
        Clock::setSource({});
    }

    void contactAdd()
    {
        bool saved = false;
        QVERIFY(whileOpen<TF_Ghslx_Add>([&] { saved = TF_Ghslx_Add::open(nullptr, QStringLiteral("100002")); }, [&](TF_Ghslx_Add *w) {
            QCOMPARE(w->tdate->date(), QDate(2026, 12, 8));
            QCOMPARE(w->comUser->currentText(), QStringLiteral("张三"));
            QCOMPARE(w->comUser->count(), 2); // the nameless default employee is not listed

            // Blanks alone count as no content. The dialog stays open after the refusal, so the
            // same window can be corrected and saved.
            w->tnote->setPlainText(QStringLiteral("   "));
            QCOMPARE(confirmShowing(w), QStringLiteral("联系内容必须填写！"));
            QVERIFY(w->isVisible());

            w->tnote->setPlainText(QStringLiteral("询问到货日期"));
            w->comUser->setCurrentIndex(1);
            click(w, "btnOK");
            QVERIFY(!w->isVisible());
            // The row holds the employee's code, not the name shown in the box: index 1 was stored
            // as 100012.
            QCOMPARE(scalar("select lx_rq||'|'||lx_note||'|'||u_sn||'|'||ghs_sn from jxc_ghslx"),
                     QStringLiteral("2026-12-08|询问到货日期|100012|100002"));
        }));
        QVERIFY(saved);
    }

    void contactModify()
    {
        // The values are date, content, employee and supplier, in that order.
        QVERIFY(SupplierContacts::add({"2026-11-30", "旧内容", "100012", "100002"}).ok);
        const qint64 id = scalar("select id from jxc_ghslx").toLongLong();
        bool saved = false;
        QVERIFY(whileOpen<TF_Ghslx_Modi>([&] { saved = TF_Ghslx_Modi::open(nullptr, id); }, [&](TF_Ghslx_Modi *w) {
            QCOMPARE(w->tdate->date(), QDate(2026, 11, 30));
            QCOMPARE(w->tnote->toPlainText(), QStringLiteral("旧内容"));
            QCOMPARE(w->comUser->currentText(), QStringLiteral("李四"));

            w->tnote->setPlainText(QStringLiteral("新内容"));
            w->comUser->setCurrentIndex(0);
            click(w, "btnOK");
            QVERIFY(!w->isVisible());
        }));
        QVERIFY(saved);
        // Both changes reached the same row: the new text, and index 0 stored as 100011.
        QCOMPARE(scalar("select lx_note||'|'||u_sn from jxc_ghslx where id=?", {id}), QStringLiteral("新内容|100011"));
    }

    void contractAdd()
    {
        const QString src = sourceFile(QStringLiteral("框架协议.pdf"));
        // src is copied into the lambda because the provider stays set until cleanup, when the
        // locals of this test are gone.
        FileDialogs::setProvider([src](const FileDialogs::Request &) { return src; });
        bool saved = false;
        QVERIFY(whileOpen<TF_Htgl_Add>([&] { saved = addContract(nullptr, QStringLiteral("100002")); }, [&](TF_Htgl_Add *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("增加合同"));
            QCOMPARE(w->tdate->date(), QDate(2026, 12, 8));
            QCOMPARE(w->comUser->currentText(), QStringLiteral("张三"));

            w->tname->setText(QStringLiteral("框架协议"));
            // With the name filled in, the missing file is the next thing refused.
            QCOMPARE(confirmShowing(w), QStringLiteral("合同位置不能为空！"));
            click(w, "btnPath");
            // Until it is saved, the contract shows the path of the source file.
            QCOMPARE(w->tpath->text(), src);
            click(w, "btnOK");
            QVERIFY(!w->isVisible());
        }));
        QVERIFY(saved);

        // Saving copies the file into a folder named after the supplier's code below the account
        // set, under its own name, and ht_path holds the path of that copy instead of the source.
        const QString target = QDir(m_set->home()).filePath(QStringLiteral("ghsht/100002/框架协议.pdf"));
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(scalar("select ht_name||'|'||ht_path||'|'||ht_rq||'|'||ghs_sn from jxc_htgl"),
                 QStringLiteral("框架协议|") + target + QStringLiteral("|2026-12-08|100002"));
    }

    void contractModify()
    {
        const Documents::PostingOutcome r =
            SupplierContracts::add({"2026-12-01", "旧合同", sourceFile("a.doc"), "100011", "100002"});
        QVERIFY(r.ok);
        // Read before the dialog opens, to compare with afterwards. A change of name and employee
        // alone leaves the stored path as it was.
        const QString stored = scalar("select ht_path from jxc_htgl");
        bool saved = false;
        QVERIFY(whileOpen<TF_Htgl_Modi>([&] { saved = modifyContract(nullptr, r.number); }, [&](TF_Htgl_Modi *w) {
            QCOMPARE(w->tname->text(), QStringLiteral("旧合同"));
            QCOMPARE(w->tpath->text(), stored);
            QCOMPARE(w->tdate->date(), QDate(2026, 12, 1));
            QCOMPARE(w->comUser->currentText(), QStringLiteral("张三"));

            w->tname->setText(QStringLiteral("新合同"));
            w->comUser->setCurrentIndex(1);
            click(w, "btnOK");
            QVERIFY(!w->isVisible());
        }));
        QVERIFY(saved);
        QCOMPARE(scalar("select ht_name||'|'||ht_path||'|'||u_sn from jxc_htgl"),
                 QStringLiteral("新合同|") + stored + QStringLiteral("|100012"));
    }
};

QILAN_TEST_MAIN(TestHtgl)
#include "tst_htgl.moc"
