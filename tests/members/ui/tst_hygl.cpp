#include "../memberfixture.h"
#include "widgethelpers.h"
#include "members/ui/hygl.h"
#include "typing.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>

using namespace memberfixture;

class TestHygl : public MemberFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openMembers();
        gOperatorName = QStringLiteral("admin");
    }
    void cleanup()
    {
        Forms::destroyAll();
        closeMembers();
    }

    void searchByTypedChineseName()
    {
        auto *w = Forms::get<TF_Hygl>("TF_Hygl");
        w->show();
        QCOMPARE(w->grid()->rowCount(), 3);
        typeText(w->list()->keyBox(), "李会");
        click(w, "btnSearch2");
        QCOMPARE(w->grid()->rowCount(), 1);
        QCOMPARE(w->grid()->value("hy_bh").toString(), QString("8002"));
        QCOMPARE(w->grid()->footerText("hy_bh"), QString("记录数：1"));
    }

    // Ten cards at 50 each: one payment of 500 and the three counts in the message.
    void batchIssueMessage()
    {
        auto *w = Forms::get<TF_Hygl>("TF_Hygl");
        w->show();
        QString message;
        onNextModal([&message](QWidget *input) {
            auto *dlg = qobject_cast<QInputDialog *>(input);
            QVERIFY(dlg);
            dlg->setTextValue("HY00,2,10,Vip,50");
            onNextModal([&message](QWidget *pay) {
                QCOMPARE(pay->findChild<QLabel *>("yfje")->text(), QString("500.00"));
                answerNextBox(&message);
                click(pay, "btnSave");
            });
            dlg->accept();
        });
        click(w, "btn_Add2");
        QCOMPARE(message, QString("欲添加会员卡数量：10\r\n\r\n已成功添加会员卡数量：10\r\n\r\n因卡号重复而不能添加的会员卡数量：0"));
        QCOMPARE(w->grid()->rowCount(), 13);
        QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), QString("500"));
    }
};

QTEST_MAIN(TestHygl)
#include "tst_hygl.moc"
