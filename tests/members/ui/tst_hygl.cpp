/*
 * Drives the member management window and the dialogs it opens as a user would, by typing,
 * clicking and triggering menu actions, then compares widgets, printed reports, exported files and
 * database rows with the expected figures. A modal dialog blocks the click that opens it, so its
 * handler or answer is queued first, and what it showed is copied into a local variable and
 * checked once the click returns. Tests start from the same seeded members: 200001 to 200003 with
 * cards 8001 to 8003, which the list shows, and the walk-in member 100001, which it leaves out.
 * Session, settings, file dialog provider and print service are shared by the whole process, so
 * whatever a test replaces has to be put back before the next one.
 */
#include "../memberfixture.h"
#include "core/session.h"
#include "core/settings.h"
#include "testmain.h"
#include "widgethelpers.h"
#include "openwindow.h"
#include "members/ui/hygl.h"
#include "members/ui/memberui.h"
#include "members/ui/hygl_add.h"
#include "members/ui/hygl_gjcx.h"
#include "members/ui/hygl_import.h"
#include "members/ui/hygl_modi.h"
#include "members/ui/hygl_pages.h"
#include "members/ui/membereditor.h"
#include "ui/filedialogs.h"
#include "ui/printfake.h"
#include "ui/printservice.h"
#include "typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QDateEdit>
#include <QMenu>

using namespace memberfixture;

// The data tests pair a slot ending in _data with the slot of the same name: Qt Test runs the
// second once for each row the first adds, with init and cleanup around each run.
class TestHygl : public MemberFixture {
    Q_OBJECT

    void standOn(TF_Hygl *w, const QString &card) { QVERIFY(w->grid()->locate("hy_bh", card)); }

private slots:
    // Runs before each test. Tests overwrite the session's role and the referral bonus, so both
    // are set here again instead of being trusted to keep their value from the test before.
    void init()
    {
        openMembers();
        editSession().operatorName = QStringLiteral("admin");
        editSession().operatorRole = QStringLiteral("100001");
        // With no bonus, adding a member with an introducer leaves the introducer's points alone;
        // a test about the bonus sets its own figure.
        editSettings().points.referralBonus = Money::fromInt(0);
    }
    void cleanup()
    {
        // The provider a test installs returns a path inside its temporary directory, which is
        // deleted when that test ends. Left in place, it would hand that dead path to a later
        // test.
        FileDialogs::setProvider(nullptr);
        closeMembers();
    }

    // A part of the name is enough: "李会" finds 李会员. The record count in the footer has to shrink
    // with the rows, from 3 to 1.
    void searchByTypedChineseName()
    {
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            QCOMPARE(w->grid()->rowCount(), 3);
            typeText(w->list()->keyBox(), "李会");
            click(w, "btnSearch2");
            QCOMPARE(w->grid()->rowCount(), 1);
            QCOMPARE(w->grid()->value("hy_bh").toString(), QString("8002"));
            QCOMPARE(w->grid()->footerText("hy_bh"), QString("记录数：1"));
        }));
    }

    // A member typed in Chinese with 100 stored value paid in cash and an
    // introducer who earns the referral bonus: one payment, one member row,
    // the list stands on it.
    void addMemberThroughTheList()
    {
        // Overrides the 0 from init before the window opens; the 5 is what the introducer's points
        // are compared with at the end.
        editSettings().points.referralBonus = Money::fromInt(5);
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            // Declared outside the steps because the payment dialog is no longer open when the
            // amount is checked.
            QString due;
            ModalSteps steps;
            steps.then("TF_Hygl_Add", [](QWidget *d) {
                     auto *add = static_cast<TF_Hygl_Add *>(d);
                     MemberEditor *e = add->editor;
                     // The member gets card 9001 and 100 stored value; that value is what makes a
                     // payment of ￥100.00 due after the save.
                     typeText(e->hy_bh, "9001");
                     typeText(e->hy_name, "张三丰");
                     e->hy_zhje->setValue(100);
                     typeText(e->hy_mobile, "13911112222");
                     // Opens the search panel inside the add dialog, not a further modal window,
                     // so the step goes on working on the same dialog.
                     e->btnJsr->click();
                     QVERIFY(add->RzPanel_Hy->isVisible());
                     typeText(add->tKey, "李会");
                     QCOMPARE(add->cxGridHy->rowCount(), 1);
                     click(add, "btnOK4");
                     QCOMPARE(e->tjsr->text(), QString("李会员"));
                     // This click opens the payment dialog while the first step is still running;
                     // the second step answers it before the click returns.
                     click(add, "btnSave");
                 })
                .then("TF_Hygl_Sf", [&due](QWidget *pay) {
                    due = pay->findChild<QLabel *>("yfje")->text();
                    click(pay, "btnSave");
                });
            steps.start();
            // Returns after both dialogs are done, so the rows read below are the finished result.
            click(w, "btn_Add");
            QCOMPARE(due, QString("￥100.00"));
            // The colons join the columns of a row. hy_fsn holds the introducer's hy_sn, 200002,
            // not the card number 8002 or the name.
            QCOMPARE(rows("select hy_bh,hy_name,hy_zhje,hy_fsn,hy_mobile from jxc_hyxx where hy_bh='9001'"),
                     QString("9001:张三丰:100:200002:13911112222"));
            QCOMPARE(scalar("select hy_jf from jxc_hyxx where hy_sn='200002'"), QString("5"));
            QCOMPARE(scalar("select count(*) from jxc_hyxf where xf_zt='储值卡续费'"), QString("1"));
            QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), QString("100"));
            // The three seeded members plus the new one: the list is refreshed without a search.
            QCOMPARE(w->grid()->rowCount(), 4);
            QVERIFY(w->grid()->locate("hy_bh", "9001"));
        }));
    }

    // The add checks stop before the payment, in their order; a cancelled
    // payment saves nothing and keeps the dialog open with its entries.
    void addRefusalsAndCancelledPayment()
    {
        // Each refusal leaves the entries as they are, so the next one shows which check comes
        // after it.
        QVERIFY(whileOpen<TF_Hygl_Add>([&](TF_Hygl_Add *add) {
            MemberEditor *e = add->editor;
            QCOMPARE(boxTextDuring([&] { click(add, "btnSave"); }), QString("会员编号必须填写！"));
            // 8001 already belongs to a member, yet the missing name is reported first; the
            // duplicate is reported once a name is there.
            typeText(e->hy_bh, "8001");
            QCOMPARE(boxTextDuring([&] { click(add, "btnSave"); }), QString("会员名称必须填写！"));
            typeText(e->hy_name, "重复");
            QCOMPARE(boxTextDuring([&] { click(add, "btnSave"); }), QString("会员卡号不能重复！"));
            e->hy_bh->setText("9100");
            e->hy_zhje->setValue(30);
            // Queued before saveMember, which opens the payment dialog because 30 stored value has
            // been entered. It is called directly so that its false result can be checked.
            onNextModal([](QWidget *pay) { click(pay, "btnExit"); });
            QVERIFY(!add->saveMember());
            QVERIFY(add->isVisible());
            QCOMPARE(e->hy_bh->text(), QString("9100"));
            // Neither the member nor a payment record may remain after the cancelled payment.
            QCOMPARE(scalar("select count(*) from jxc_hyxx where hy_bh='9100'"), QString("0"));
            QCOMPARE(scalar("select count(*) from jxc_hyxf"), QString("0"));
        }));
    }

    // Ten cards at 50 each of which one exists: one payment of 450 and the
    // three counts in the message.
    void batchIssueOnePayment()
    {
        // This card lies within the numbers the batch is going to issue: prefix HY00, base 2, ten
        // cards, suffix Vip. It makes exactly one of the ten a duplicate.
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hh_sn,hy_status,hy_sj,hy_qx) "
                     "values ('200009','HY005Vip','已有','100002','100002',1,0,0)");
        QVERIFY(whileOpen<TF_Hygl_Add>([&](TF_Hygl_Add *add) {
            // Page 1 holds the batch fields; page 0 is the single member form.
            add->cxPage->setCurrentIndex(1);
            add->tkhqz->setText("HY00");
            add->tkhhz->setText("Vip");
            add->tkhjs->setText("2");
            add->tsl->setText("10");
            // Value put on each card. The duplicate is not charged: 9 new cards at 50 make the 450
            // due, not 500.
            add->tzhje->setValue(50);
            QString due, message;
            ModalSteps steps;
            steps.then("TF_Hygl_Sf", [&due](QWidget *pay) {
                     due = pay->findChild<QLabel *>("yfje")->text();
                     click(pay, "btnSave");
                 })
                .answer(QMessageBox::Ok, &message);
            steps.start();
            // Opens the payment dialog and then the message with the counts, both answered by the
            // steps queued above.
            QVERIFY(add->issueBatch());
            QCOMPARE(due, QString("￥450.00"));
            QCOMPARE(message, QString("欲添加会员卡数量：10\r\n\r\n已成功添加会员卡数量：9\r\n\r\n因卡号重复而不能添加的会员卡数量：1"));
            // Ten match the pattern: the nine just issued and the one inserted before.
            QCOMPARE(scalar("select count(*) from jxc_hyxx where hy_bh like 'HY00%Vip'"), QString("10"));
            // One payment dialog still leaves a record per issued card, nine in all, while the
            // cash account rises by the whole 450.
            QCOMPARE(scalar("select count(*) from jxc_hyxf"), QString("9"));
            QCOMPARE(scalar("select yh_zje from jxc_yhzh where yh_name='现金'"), QString("450"));
            // Unlike a cancelled or refused save, a finished batch hides the dialog; the object
            // still exists here and can be asked.
            QVERIFY(!add->isVisible());
        }));
    }

    // Fills in one field after each refusal, so each message proves that the checks before it have
    // passed and that its own comes next.
    void batchRefusalsInOrder()
    {
        QVERIFY(whileOpen<TF_Hygl_Add>([&](TF_Hygl_Add *add) {
            // Gives the text of the message box that a call of issueBatch brings up; the call's
            // own result is not needed.
            const auto refusal = [add] { return boxTextDuring([add] { add->issueBatch(); }); };
            QCOMPARE(refusal(), QString("卡号前缀必须填写！"));
            add->tkhqz->setText("A");
            QCOMPARE(refusal(), QString("卡号后缀必须填写！"));
            add->tkhhz->setText("B");
            QCOMPARE(refusal(), QString("卡号基数必须填写！"));
            add->tkhjs->setText("8");
            add->tsl->setText("0");
            QCOMPARE(refusal(), QString("卡数量必须大于0！"));
            add->tsl->setText("3");
            // The confirmation box stays empty, so "1" differs from it.
            add->tmm->setText("1");
            QCOMPARE(refusal(), QString("两次密码输入不一致！"));
            // The three listed members and the walk-in member: no refused attempt has added a
            // card.
            QCOMPARE(scalar("select count(*) from jxc_hyxx"), QString("4"));
        }));
    }

    // Custom captions saved from the add dialog rename the list's columns;
    // an empty box keeps its caption.
    void customCaptionsReachTheList()
    {
        // Three modal windows are met in turn: the add dialog, the message that the captions were
        // saved, and the add dialog again, still open behind that message. The last step has to
        // close it, or the click on btn_Add would not return.
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            ModalSteps steps;
            steps.then("TF_Hygl_Add", [](QWidget *d) {
                     auto *add = static_cast<TF_Hygl_Add *>(d);
                     add->zdy[0]->setText("微信号");
                     // An emptied box must not blank the stored caption; its row, hz_sn 100002, is
                     // compared with the text read before the click.
                     add->zdy[1]->clear();
                     click(add, "btnSaveZdy");
                 })
                .answer()
                .then("TF_Hygl_Add", [](QWidget *d) { static_cast<QDialog *>(d)->close(); });
            steps.start();
            const QString before = scalar("select hz_name from jxc_hyzdy where hz_sn='100002'");
            click(w, "btn_Add");
            // Entry 0 is the add dialog, entry 1 the message after it.
            QCOMPARE(steps.seen.value(1), QString("更新成功！"));
            // The first custom caption heads the hy_email column, and the window already open has
            // to show it without being reopened.
            QCOMPARE(w->grid()->model()->headerData(w->grid()->model()->columnOf("hy_email"), Qt::Horizontal).toString(),
                     QString("微信号"));
            QCOMPARE(scalar("select hz_name from jxc_hyzdy where hz_sn='100002'"), before);
        }));
    }

    // The modification keeps a blank password and "女"; a member with a sale
    // has points and stored value locked.
    void modifyKeepsWhatWasNotTouched()
    {
        // The text 生日不详 is no date, so a date picker cannot hold it; it has to survive a save that
        // changes the name and nothing else.
        dm().execSql("update jxc_hyxx set hy_sex='女',hy_sr='生日不详' where hy_sn='200002'");
        // This sale is what locks the points in the dialog opened below.
        dm().execSql("insert into jxc_lsxsd (gl_djh,hy_sn) values ('LS0001','200002')");
        // Read before the edit, to show that a password box left blank keeps the stored hash
        // instead of hashing an empty text.
        const QString hash = scalar("select hy_mm from jxc_hyxx where hy_sn='200002'");
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            standOn(w, "8002");
            onNextModal([](QWidget *d) {
                auto *m = static_cast<TF_Hygl_Modi *>(d);
                QVERIFY(!m->editor->hy_jf->isEnabled());
                QVERIFY(!m->editor->hy_bh->isEnabled());
                // The box opens with the present name in it, so it is emptied before typing.
                m->editor->hy_name->clear();
                typeText(m->editor->hy_name, "李四");
                click(m, "btnSave");
            });
            click(w, "btn_Modi");
            // Only the name differs from what was stored; sex, birthday text and the stored value
            // of 100 come back as they were.
            QCOMPARE(rows("select hy_name,hy_sex,hy_sr,hy_zhje from jxc_hyxx where hy_sn='200002'"),
                     QString("李四:女:生日不详:100"));
            QCOMPARE(scalar("select hy_mm from jxc_hyxx where hy_sn='200002'"), hash);
            QCOMPARE(w->grid()->value("hy_name").toString(), QString("李四"));
        }));
    }

    // A sex never entered stays empty unless one is chosen; one the list
    // does not offer is kept as it was.
    void modifyKeepsAnUnenteredSex_data()
    {
        // stored is put into the database before the dialog opens, chosen is picked in the box or
        // left alone when empty, and saved is what the row must hold afterwards.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("never entered") << QVariant(QString()) << QString() << QString();
        QTest::newRow("never entered, null") << QVariant() << QString() << QString();
        QTest::newRow("never entered, 女 chosen") << QVariant(QString()) << QString("女") << QString("女");
        QTest::newRow("男") << QVariant(QString("男")) << QString() << QString("男");
        // The box has to show a stored word that is not one of its choices; falling back to
        // another entry would write that entry over it on save.
        QTest::newRow("a word the list lacks") << QVariant(QString("不详")) << QString() << QString("不详");
    }
    void modifyKeepsAnUnenteredSex()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        dm().execSql("update jxc_hyxx set hy_sex=? where hy_sn='200002'", {stored});
        // This form of whileOpen takes two functions: the first opens the dialog and blocks, the
        // second works on it while it is open.
        QVERIFY(whileOpen<TF_Hygl_Modi>([] { TF_Hygl_Modi::open(nullptr, "200002"); }, [&](TF_Hygl_Modi *m) {
            // A null converts to an empty text, so both kinds of missing sex must show an empty
            // box.
            QCOMPARE(m->editor->comSex->currentText(), stored.toString());
            // With nothing chosen the box is not touched at all, which is the case where a default
            // choice would slip into the row.
            if (!chosen.isEmpty())
                m->editor->comSex->setCurrentIndex(m->editor->comSex->findText(chosen));
            QVERIFY(m->save());
        }));
        // The coalesce lets a row that keeps its null and one that holds an empty text compare
        // equal.
        QCOMPARE(scalar("select coalesce(hy_sex,'') from jxc_hyxx where hy_sn='200002'"), saved);
    }

    // The birthday picker keeps its last date from one opening to the next,
    // shown for a member without a birthday and not saved for it untouched;
    // a stored birthday is shown as it is.
    void modifyKeepsTheLastBirthdayShown()
    {
        // The first member has a birthday and the second has none, so a date shown for the second
        // can come only from the picker's memory.
        dm().execSql("update jxc_hyxx set hy_sr='1990-05-01' where hy_sn='200001'");
        dm().execSql("update jxc_hyxx set hy_sr='' where hy_sn='200002'");
        QVERIFY(whileOpen<TF_Hygl_Modi>([] { TF_Hygl_Modi::open(nullptr, "200001"); }, [](TF_Hygl_Modi *m) {
            QCOMPARE(m->editor->hy_sr->date(), QDate(1990, 5, 1));
            // The changed date is not saved here, so what the next opening shows is the picker's
            // last date and not a stored one.
            m->editor->hy_sr->setDate(QDate(1985, 3, 2));
        }));
        QVERIFY(whileOpen<TF_Hygl_Modi>([] { TF_Hygl_Modi::open(nullptr, "200002"); }, [](TF_Hygl_Modi *m) {
            QCOMPARE(m->editor->hy_sr->date(), QDate(1985, 3, 2));
            // Saving with the remembered 1985-03-02 on display must still write an empty birthday,
            // as the picker was not touched for this member.
            QVERIFY(m->save());
        }));
        QCOMPARE(scalar("select hy_sr from jxc_hyxx where hy_sn='200002'"), QString(""));
    }

    // Typed points move the level while it follows them; points no level
    // holds are said once and leave the level.
    void modifiedPointsMoveTheLevel()
    {
        QVERIFY(whileOpen<TF_Hygl_Modi>([] { TF_Hygl_Modi::open(nullptr, "200003"); }, [&](TF_Hygl_Modi *m) {
            MemberEditor *e = m->editor;
            // This member has no sale in this test, so the points can be typed.
            QVERIFY(e->hy_jf->isEnabled());
            // Turns on the level following the points; it has to be on before the value changes,
            // and it is saved as hy_sj 1.
            e->chkSj->setChecked(true);
            e->hy_jf->setValue(150);
            QCOMPARE(e->comHyfl->currentText(), QString("金卡会员"));
            // The message appears while setValue runs, so the call itself is wrapped. 1000 lies
            // outside the ranges of the levels, and the gold level reached with 150 stays.
            QCOMPARE(boxTextDuring([&] { e->hy_jf->setValue(1000); }), QString("会员卡级别设置有误，会员卡升级没有成功！"));
            QCOMPARE(e->comHyfl->currentText(), QString("金卡会员"));
            // Goes back to points a level holds, so that the saved row carries 150 together with
            // level 100003.
            e->hy_jf->setValue(150);
            QVERIFY(m->save());
            QCOMPARE(rows("select hl_sn,hy_jf,hy_sj from jxc_hyxx where hy_sn='200003'"), QString("100003:150:1"));
        }));
    }

    // Card replacement asks the old password against the hash and refuses a
    // card number another member holds; the password dialog takes an empty one.
    void replaceCardAndPassword()
    {
        // The number 8801 is free, so the first attempt can fail on the old password alone; the
        // second has the right password and a number taken by 200001.
        QVERIFY(whileOpen<TF_Hygl_Hk>([] { TF_Hygl_Hk::open(nullptr, "200002"); }, [&](TF_Hygl_Hk *hk) {
            QCOMPARE(hk->hy_zhje->text(), QString("￥100.00"));
            hk->tbh->setText("8801");
            hk->toldmm->setText("999");
            QCOMPARE(boxTextDuring([&] { hk->save(); }), QString("旧卡密码不正确！"));
            hk->toldmm->setText("123");
            hk->tbh->setText("8001");
            QCOMPARE(boxTextDuring([&] { hk->save(); }), QString("会员编号不能重复！"));
            hk->tbh->setText("8801");
            hk->tmm->setText("456");
            hk->tmm1->setText("456");
            QCOMPARE(boxTextDuring([&] { hk->save(); }), QString("换卡成功！"));
            QCOMPARE(scalar("select hy_bh from jxc_hyxx where hy_sn='200002'"), QString("8801"));
            // The column holds a hash, so the new password is checked through verify instead of by
            // comparing texts.
            QVERIFY(Password::verify(scalar("select hy_mm from jxc_hyxx where hy_sn='200002'"), "456"));
        }));
        // Opens on the same member after the replacement, hence the new number 8801. Both boxes
        // stay empty, and the column must then hold an empty text, not the hash of one.
        QVERIFY(whileOpen<TF_Hygl_Pwd>([] { TF_Hygl_Pwd::open(nullptr, "200002"); }, [&](TF_Hygl_Pwd *pwd) {
            QCOMPARE(pwd->hy_bh->text(), QString("8801"));
            QCOMPARE(boxTextDuring([&] { pwd->save(); }), QString("密码修改成功"));
            QCOMPARE(scalar("select hy_mm from jxc_hyxx where hy_sn='200002'"), QString(""));
        }));
    }

    // The advanced criteria apply to one search; the next F2 lists without them.
    void advancedQueryOnce()
    {
        dm().execSql("update jxc_hyxx set hy_address='中山路8号' where hy_sn='200001'");
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            onNextModal([](QWidget *d) {
                auto *q = static_cast<TF_Hygl_Gjcx *>(d);
                // A criterion's field opens up only once its box is ticked; an unticked one takes
                // no input.
                QVERIFY(!q->tAddress->isEnabled());
                q->chkAddress->setChecked(true);
                typeText(q->tAddress, "路");
                click(q, "btnOK");
            });
            click(w, "btn_Gjcx");
            QCOMPARE(w->grid()->rowCount(), 1);
            QCOMPARE(w->grid()->value("hy_bh").toString(), QString("8001"));
            // Leaving the criteria dialog through btnExit must not change the list: the one row
            // found before is still there.
            onNextModal([](QWidget *d) { click(d, "btnExit"); });
            click(w, "btn_Gjcx");
            QCOMPARE(w->grid()->rowCount(), 1);
            // A plain search drops the address criterion, so all three members are back.
            click(w, "btnSearch2");
            QCOMPARE(w->grid()->rowCount(), 3);
        }));
    }

    // Clearing all points clears exactly the listed members, under the
    // advanced criteria, never the walk-in member.
    void clearListedPointsAfterAdvancedQuery()
    {
        // No condition here: the walk-in member gets 7 points as well, so that a clearing that
        // went too far would show.
        dm().execSql("update jxc_hyxx set hy_jf=7");
        dm().execSql("update jxc_hyxx set hy_zhje=0 where hy_sn='200002'");
        // Stored value 5 keeps this member out of the search for 0, which leaves 200001 and 200002
        // listed.
        dm().execSql("update jxc_hyxx set hy_zhje=5 where hy_sn='200003'");
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            onNextModal([](QWidget *d) {
                auto *q = static_cast<TF_Hygl_Gjcx *>(d);
                q->chkJe->setChecked(true);
                q->tje->setValue(0);
                click(q, "btnOK");
            });
            click(w, "btn_Gjcx");
            QCOMPARE(w->grid()->rowCount(), 2);
            QString question;
            // Queued first, since triggering the action blocks on the question. The number in the
            // question must be that of the listed rows, 2.
            answerNextBox(&question, QMessageBox::Yes);
            // Reached by position: fifth entry of the settings menu, second entry of its submenu.
            // Separators count as actions too, so an entry added or moved in either menu shifts
            // these indexes.
            w->PopupMenu_Qtsz->actions().at(4)->menu()->actions().at(1)->trigger();
            QCOMPARE(question, QString("您确定要清除当前2会员的积分吗？"));
            // The member outside the search keeps its 7, as does the walk-in member checked next.
            QCOMPARE(rows("select hy_sn,hy_jf from jxc_hyxx where hy_sn<>'100001' order by hy_sn"),
                     QString("200001:0,200002:0,200003:7"));
            QCOMPARE(scalar("select hy_jf from jxc_hyxx where hy_sn='100001'"), QString("7"));
        }));
    }

    // A member with a sale is refused before the question; the status toggle
    // caption follows the current member.
    void deleteRefusalAndToggleCaption()
    {
        // The sale makes 8001 undeletable, while 8003, without one, can be deleted further down.
        dm().execSql("insert into jxc_lsxsd (gl_djh,hy_sn) values ('LS0001','200001')");
        dm().execSql("update jxc_hyxx set hy_status=0 where hy_sn='200003'");
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            standOn(w, "8001");
            QCOMPARE(boxTextDuring([&] { click(w, "btn_Dele"); }), QString("该会员已发生过业务，不能删除！"));
            standOn(w, "8003");
            // Emitted by hand in place of opening the menu; the entry is looked up afterwards,
            // when its caption fits the member with status 0.
            emit w->grid()->menuAboutToShow();
            QVERIFY(menuAction(w->grid(), "设置会员状态为“可用”(&U)"));
            menuAction(w->grid(), "设置会员状态为“可用”(&U)")->trigger();
            // The status is a boolean column, which reads back as the text True.
            QCOMPARE(scalar("select hy_status from jxc_hyxx where hy_sn='200003'"), QString("True"));
            QStringList boxes;
            // One answer for one question: the list of texts compared below would show a second
            // box.
            answerBoxes(&boxes, {QMessageBox::Yes});
            standOn(w, "8003");
            click(w, "btn_Dele");
            QCOMPARE(boxes, QStringList{"您确定要删除该会员信息吗！"});
            QCOMPARE(scalar("select count(*) from jxc_hyxx where hy_sn='200003'"), QString("0"));
            QCOMPARE(w->grid()->rowCount(), 2);
        }));
    }

    // Prints to a recording service instead of a printer and reads the report back from it. The
    // second half builds the same report from a small model holding the walk-in customer.
    void printListsTheShownMembers()
    {
        // Declared before the guard so that it is destroyed after it; the guard must not leave the
        // program pointing at a service that is gone.
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            // "800" is the common start of the three card numbers, so the search leaves all three
            // in the list to be printed.
            typeText(w->list()->keyBox(), "800");
            w->comStatus->setCurrentIndex(1);
            click(w, "btnSearch2");
            click(w, "btn_Prin");
            QCOMPARE(fake.jobs.size(), 1);
            const Report &r = fake.jobs.first().report;
            QCOMPARE(r.dataset().rows.size(), 3);
            QVERIFY(r.html().contains("李会员"));
            QVERIFY(r.html().contains("会员信息表"));
            // It says which list it is and what its 卡内金额 total nets.
            QVERIFY(r.html().contains("会员管理所列会员，不含无卡客户"));
            QVERIFY(r.html().contains("卡内金额合计为各会员卡内余额与欠款（负数）相抵后的净额。"));
            QCOMPARE(r.missingTemplateMessage(), QString());
        }));
        // A list holding the walk-in customer says so.
        QStandardItemModel walkIn;
        // The report is told about the walk-in customer by the rows alone: one row with hy_sn
        // 100001 has to turn 不含 into 含 in its description.
        walkIn.setHorizontalHeaderLabels({QStringLiteral("hy_sn"), QStringLiteral("hy_name")});
        walkIn.appendRow({new QStandardItem(QStringLiteral("100001")), new QStandardItem(QStringLiteral("无卡客户"))});
        PrintPreparation reading(nullptr, walkIn);
        const std::optional<Report> listed = MemberUi::memberListReport(reading, walkIn, QStringLiteral("会员管理"));
        // Checked before it is read, since the function may return no report.
        QVERIFY(listed);
        QVERIFY(listed->html().contains("会员管理所列会员，含无卡客户"));
    }

    void cardSettingsNeedTheirRight()
    {
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            // Taken away while the window is already open: the right is asked at the click and not
            // when the window was built.
            editSession().operatorRole = QStringLiteral("999999");
            QCOMPARE(boxTextDuring([&] { click(w, "btn_Hysz"); }), QString("您没有权限进行会员卡设置！"));
            editSession().operatorRole = QStringLiteral("100001");
            QString opened;
            // The class name is copied while the dialog exists, then the dialog is closed so that
            // the click can return.
            onNextModal([&](QWidget *d) {
                opened = QString::fromLatin1(d->metaObject()->className());
                d->close();
            });
            click(w, "btn_Hysz");
            QCOMPARE(opened, QString("TF_Hyksz"));
        }));
    }

    // "x.txt" is written as "x.txt" with CRLF lines; the members without a
    // mobile number are left out.
    // The consumption page follows every search of the list; the top-up
    // page's "上月" in March is February, printed with its own period.
    void historyPages()
    {
        // Takes an existing article, leaving out the reserved number 00000000, so that the sale
        // line refers to goods the database knows.
        const QString g = scalar("select g_sn from jxc_goods where g_sn<>'00000000' order by id limit 1");
        dm().execSql("insert into jxc_lsxsd (gl_djh,hy_sn,ls_xsrq,pos_zffs) values ('LS1','200001','2024-03-15 10:15:00',2)");
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_dzl,ls_zje) values ('LS1',?,10,1,1,10)", {g});
        // Dated in February, outside the period the top-up page starts with, and made of 50 paid
        // and 5 given on top, which the footer adds up to ￥55.00.
        dm().execSql("insert into jxc_hyxf (hy_sn,xf_rq,xf_je,xf_yhje,xf_zt) values ('200002','2024-02-10 09:00:00',50,5,'储值卡续费')");
        RecordingPrintService fake;
        PrintServiceGuard guard(&fake);
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            // Nobody has searched on the consumption page: its row comes from the list's own
            // search and current member.
            QCOMPARE(w->consumption->grid()->rowCount(), 1);
            QCOMPARE(w->consumption->grid()->value("zffs").toString(), QString("储值卡结账"));
            // Its print totals as the page's footer does.
            click(w, "cxButton2");
            QCOMPARE(fake.jobs.size(), 1);
            const QString consumed = fake.jobs.first().report.html();
            // The angle brackets make the footer text match as the whole content of an element,
            // not as a part of a longer one.
            QVERIFY2(consumed.contains(">" + w->consumption->grid()->footerText("zje") + "<"), qPrintable(consumed));
            QCOMPARE(w->consumption->grid()->footerText("zje"), QString("合计：￥10.00"));
            // Empties the recorded jobs, so the next count of 1 means the top-up print alone.
            fake.clear();
            w->cxPage->setCurrentIndex(2);
            // Without rows here, the one found after choosing 上月 is known to come from the changed
            // period.
            QCOMPARE(w->topUps->grid()->rowCount(), 0);
            QMenu *menu = w->topUps->findChild<QMenu *>();
            QVERIFY(menu);
            // Found by its caption, so its place in the menu does not matter; if it were missing,
            // the date checks below would fail.
            for (QAction *a : menu->actions())
                if (a->text() == "上月(&Z)")
                    a->trigger();
            QCOMPARE(w->topUps->dateFrom->date(), QDate(2024, 2, 1));
            // 2024 is a leap year, so the last day of February is the 29th.
            QCOMPARE(w->topUps->dateTo->date(), QDate(2024, 2, 29));
            QCOMPARE(w->topUps->grid()->rowCount(), 1);
            QCOMPARE(w->topUps->grid()->footerText("sjje"), QString("￥55.00"));
            click(w, "btnPrin3");
            QCOMPARE(fake.jobs.size(), 1);
            QCOMPARE(fake.jobs.first().report.variable("date1"), QString("2024-02-01"));
            QCOMPARE(fake.jobs.first().report.variable("date2"), QString("2024-02-29"));
            QVERIFY(fake.jobs.first().report.html().contains("会员续费情况表"));
        }));
    }

    // Finding a member in the introducer tree by card number lists those it introduced.
    void introducerTreeFind()
    {
        // Makes 200001 the introducer of both other members, which are the two rows expected at
        // the end.
        dm().execSql("update jxc_hyxx set hy_fsn='200001' where hy_sn in ('200002','200003')");
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            w->cxPage->setCurrentIndex(3);
            // Showing all members is the starting state; finding one has to switch it off, or the
            // grid would not be limited to those it introduced.
            QVERIFY(w->tree->chkAll->isChecked());
            typeText(w->tree->tname, "8001");
            // The search starts with the Return key in the box; no button is clicked.
            QTest::keyClick(w->tree->tname, Qt::Key_Return);
            QCOMPARE(w->tree->DBTreeView->currentItem()->text(0), QString("王会员"));
            QVERIFY(!w->tree->chkAll->isChecked());
            QCOMPARE(w->tree->hy_bh->text(), QString("8001"));
            QCOMPARE(w->tree->cxGridView->rowCount(), 2);
        }));
    }

    // Six rows in a workbook, a blank one and one without a name between
    // the others, imported with automatic numbering: each row's result, the
    // summary, the dialog closed after it and the new members in the list.
    void importFromWorkbook()
    {
        // The directory and the workbook in it last until this function returns, which covers the
        // whole import.
        QTemporaryDir dir;
        const QString path = dir.filePath("会员信息.xlsx");
        QString error;
        QVERIFY(WorkbookWriter::write(path, {WorkbookSheet{"会员信息", {"会员姓名", "性别", "出生日期", "加入日期"},
                                                           {{"甲一", "男", "1990-01-01", "2024-01-01"}, {"", "", "", ""},
                                                            {"乙二", "女", "1990-01-01", "2024-01-01"},
                                                            {"", "男", "1990-01-01", ""},
                                                            {"丙三", "", "1990-01-01", "2024-01-01"},
                                                            {"丁四", "男", "1990-01-01", "2024-01-01"}}}},
                                      &error));
        // Stands in for the file dialog and returns the path for whatever is asked. It holds its
        // own copy of the path.
        FileDialogs::setProvider([path](const FileDialogs::Request &) { return path; });
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            QString summary;
            ModalSteps steps;
            // A QPointer turns null when its window is destroyed, which allows the later check
            // that the import dialog is gone and not merely hidden.
            QPointer<QWidget> importWindow;
            steps.then("TF_Hygl_Import", [&importWindow](QWidget *d) {
                     importWindow = d;
                     auto *imp = static_cast<TF_Hygl_Import *>(d);
                     click(imp, "btnNext3");
                     click(imp, "btnOpen");
                     click(imp, "btnNext4");
                     // Six rows were written and five are offered: the blank one is dropped at
                     // reading, while the one without a name stays and fails in the import.
                     QCOMPARE(imp->findChild<QilanGrid *>("cxGrid4")->rowCount(), 5);
                     click(imp, "btnImport");
                 })
                .answer(QMessageBox::Ok, &summary);
            steps.start();
            click(w, "btn_In");
            // The counts add up to the rows offered: 4 imported, 1 failed and 0 cancelled make 5.
            QCOMPARE(summary, QString("导入完毕\r\n\r\n共5条记录\r\n\r\n成功导入4条\r\n\r\n失败1条\r\n\r\n取消导入0条"));
            QVERIFY(!importWindow); // closed after the import, and gone
            // The failed row carries the number HY100004, and the member 丁四 holds the same one
            // below: a refused row uses up no number.
            QCOMPARE(rows("select id_exceldata,id_image,id_status from jxc_importdata where id_image=3"),
                     QString("[HY100004]:3:导入失败,会员名称不能为空!"));
            // The three seeded members and the four imported ones.
            QCOMPARE(w->grid()->rowCount(), 7);
            QVERIFY(w->grid()->locate("hy_bh", "HY100004"));
            QCOMPARE(w->grid()->value("hy_name").toString(), QString("丁四"));
            // 丙三 had no sex in the workbook and is stored as 男, unlike the modification dialog,
            // which keeps an empty one empty.
            QCOMPARE(rows("select hy_name,hy_sex from jxc_hyxx where hy_bh like 'HY%' order by hy_bh"),
                     QString("甲一:男,乙二:女,丙三:男,丁四:男"));
        }));
    }

    // Exports card and mobile numbers to a text file and checks its bytes. The member whose number
    // is emptied first must not appear in it.
    void mobileExport()
    {
        QTemporaryDir dir;
        dm().execSql("update jxc_hyxx set hy_mobile='' where hy_sn='200003'");
        const QString path = dir.filePath("members.txt");
        FileDialogs::setProvider([path](const FileDialogs::Request &) { return path; });
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *w) {
            QString message;
            ModalSteps steps;
            steps.then("TF_Hygl_Mobile", [](QWidget *d) { click(d, "btnSave"); }).answer(QMessageBox::Ok, &message);
            steps.start();
            // The seventh entry of the settings menu, again by position. It opens the export
            // dialog, whose save is followed by the success message.
            w->PopupMenu_Qtsz->actions().at(6)->trigger();
            QCOMPARE(message, QString("导出成功！"));
            QFile f(path);
            // Opened without the text flag, so the line ends arrive as written and are not
            // converted.
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QVERIFY(bytes.startsWith("8001 "));
            QVERIFY(bytes.endsWith(" 13800000000\r\n\r\n"));
            // Two members with a number give two lines, and the blank line closing the file gives
            // the third line end.
            QCOMPARE(bytes.count("\r\n"), 3);
            // The chosen name already ends in .txt, so the extension must not be added a second
            // time.
            QVERIFY(!QFile::exists(path + ".txt"));
        }));
    }
};

// The class with its Q_OBJECT stands in a source file, so the moc output has to be included below;
// without it the test slots would have no meta object to be found through.
QILAN_TEST_MAIN(TestHygl)
#include "tst_hygl.moc"
#include "core/datamodule.h"
