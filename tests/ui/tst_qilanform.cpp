/*
 * Checks QilanForm through a subclass that counts its hooks and button clicks, and FileDialogs
 * through a provider that answers in place of the user. The modal cases queue their closing steps
 * on timers before calling exec(), because exec() blocks and only its own event loop can run them.
 * Help, lock and file providers are set through static calls, so they outlast a test's locals
 * until set back to null.
 */
#include "ui/filedialogs.h"
#include "testmain.h"
#include "ui/qilanform.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

// Outside the anonymous namespace, as the test class's lambdas capture one
// (-Wsubobject-linkage).
class TF_Probe : public QilanForm {
public:
    explicit TF_Probe(QWidget *parent = nullptr) : QilanForm(parent)
    {
        auto *lay = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName("tkey");
        del = new QPushButton("删除", this); // first button: Qt would make it the default
        ok = new QPushButton("确定(F5)", this);
        ok->setObjectName("btnOK");
        lay->addWidget(edit);
        lay->addWidget(del);
        lay->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this] { ++oks; });
        connect(del, &QPushButton::clicked, this, [this] { ++deletes; });
    }
    void FormActivate() override
    {
        ++activations;
        // Clearing here makes an activation visible in the text: typed text that survives proves
        // no second activation ran.
        edit->clear();
    }
    void FormClose() override { ++closes; }
    QLineEdit *edit;
    QPushButton *ok, *del;
    int activations = 0, oks = 0, deletes = 0, closes = 0;
};

namespace {

void closeActiveModalLater(int ms, int result = QDialog::Rejected)
{
    // The result is captured by value because the timer fires after this function has returned.
    // The dialog is looked up only then, so the call can come before exec().
    QTimer::singleShot(ms, [result] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->done(result);
    });
}
}

class TestQilanForm : public QObject {
    Q_OBJECT
private slots:
    void activationOncePerShowing()
    {
        TF_Probe form;
        // Declared after form so that it is destroyed first; in the other order form would delete
        // a child that lives on the stack.
        QDialog child(&form);
        // While shown: open a child dialog and close it; then close the form.
        QTimer::singleShot(0, [&] {
            form.edit->setText("typed");
            QTimer::singleShot(0, [&] { child.reject(); });
            child.exec();
            // Queued only once the child's exec() has returned, so the form closes after it has
            // become active again.
            QTimer::singleShot(0, [&] { form.reject(); });
        });
        form.exec();
        QCOMPARE(form.activations, 1);          // not again after the child closed
        QCOMPARE(form.edit->text(), QStringLiteral("typed")); // the state survived the child
        QCOMPARE(form.closes, 1);

        closeActiveModalLater(0);
        form.exec();
        QCOMPARE(form.activations, 2);          // a new showing starts afresh
        QVERIFY(form.edit->text().isEmpty());
        QCOMPARE(form.closes, 2);
    }

    void keys()
    {
        TF_Probe form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.edit->setFocus();
        QTest::keyClick(form.edit, Qt::Key_F5);
        QCOMPARE(form.oks, 1);
        form.ok->setEnabled(false);
        QTest::keyClick(form.edit, Qt::Key_F5);
        QCOMPARE(form.oks, 1); // a disabled OK is not pressed by the key
        // Enter in a box presses no button.
        QTest::keyClick(form.edit, Qt::Key_Return);
        // F5 already made oks 1, so a total still at 1 means Return clicked neither button.
        QCOMPARE(form.deletes + form.oks, 1);
        QVERIFY(form.isVisible());

        int helps = 0, locks = 0;
        // Adds 1 only when the handler is given the form itself, not the edit that has the focus.
        QilanForm::setHelpHandler([&](QWidget *w) { helps += w == &form; });
        QilanForm::setLockHandler([&](QWidget *w) { locks += w == &form; });
        QTest::keyClick(form.edit, Qt::Key_F1);
        QTest::keyClick(form.edit, Qt::Key_F2);
        // Reset before the checks below: a failing QCOMPARE returns at once and would leave
        // handlers that refer to dead locals.
        QilanForm::setHelpHandler(nullptr);
        QilanForm::setLockHandler(nullptr);
        QCOMPARE(helps, 1);
        QCOMPARE(locks, 1);

        QTest::keyClick(form.edit, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.closes, 1);
    }

    void fileDialogProvider()
    {
        QList<FileDialogs::Request> seen;
        FileDialogs::setProvider([&](const FileDialogs::Request &r) {
            seen << r;
            return r.kind == FileDialogs::Kind::Save ? QStringLiteral("/tmp/商品信息") : QStringLiteral("/tmp/x.xls");
        });
        // The provider answers without a suffix, so the expected .xlsx must be added after it
        // returns.
        QCOMPARE(FileDialogs::getSaveFileName(nullptr, "导出", {}, "Excel 文件 (*.xlsx)", "xlsx"),
                 QStringLiteral("/tmp/商品信息.xlsx"));
        QCOMPARE(FileDialogs::getOpenFileName(nullptr, "打开", "/tmp", "*.xls"), QStringLiteral("/tmp/x.xls"));
        FileDialogs::setProvider([](const FileDialogs::Request &) { return QString(); });
        QVERIFY(FileDialogs::getExistingDirectory(nullptr, "选择文件夹").isEmpty());
        FileDialogs::setProvider(nullptr);
        // The folder request went to the second provider, which records nothing, so seen stays at
        // 2 while lastRequest() still reports Folder.
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(0).defaultSuffix, QStringLiteral("xlsx"));
        QCOMPARE(seen.at(1).dir, QStringLiteral("/tmp"));
        QCOMPARE(FileDialogs::lastRequest().kind, FileDialogs::Kind::Folder);
    }
};

QILAN_TEST_MAIN(TestQilanForm)
#include "tst_qilanform.moc"
