/*
 * Checks that the system settings window loads, saves, refuses and abandons settings correctly. A
 * test edits controls by object name, leaves through the OK button, F5 or Escape, and then
 * compares the company and settings tables with what was typed. The saving test also checks the
 * settings held in memory and the window when shown again. The form is built over a temporary
 * account set, so the set must exist before it and go after it.
 */
#include "core/datamodule.h"
#include "testmain.h"
#include "core/settings.h"
#include "core/params.h"
#include "system/ui/xtcs.h"
#include "ui/formregistry.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

class TestXtcs : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // Columns no control shows, which a save must leave alone.
        dm().execSql("update jxc_xtcs set cs_xsdj=2, cs_cbjs=1, cs_djzddy=1, cs_djzddysl=2, cs_tmzdsc=1, cs_tmscff=1");
        m_form = std::make_unique<TF_Xtcs>();
    }
    void cleanup()
    {
        // The form goes before the account set it was opened on.
        m_form.reset();
        m_set.reset();
    }

    void opensWithTheStoredSettings()
    {
        QVERIFY(Forms::listedNames().contains("TF_Xtcs"));
        m_form->show();
        QCOMPARE(m_form->windowTitle(), QString("系统设置"));
        QCOMPARE(field<QLineEdit>("tname")->text(), QString("麒澜信息技术有限公司"));
        QCOMPARE(field<QLineEdit>("tjc")->text(), QString("麒澜公司"));
        QCOMPARE(field<QComboBox>("comCgdj")->currentText(), QString("平均进价"));
        QVERIFY(field<QCheckBox>("chkXgdj")->isChecked());
        QVERIFY(!field<QCheckBox>("chkXjyh")->isChecked());
        // isHidden tells that the box itself was hidden, which a mere isVisible check could not
        // distinguish from a hidden parent.
        QVERIFY(field<QCheckBox>("chkTjcyjf")->isHidden());
    }

    void settingsRoundTripKeepsUnshownColumns()
    {
        m_form->show();
        // Saving trims the outer blanks and stores the plain apostrophe as ‘, as the expected name
        // below shows.
        field<QLineEdit>("tname")->setText("  宏达汽车配件'有限公司 ");
        field<QLineEdit>("taddress")->setText("长江路8号");
        field<QComboBox>("comCgdj")->setCurrentIndex(1);
        field<QCheckBox>("chkXjyh")->setChecked(true);
        field<QCheckBox>("chkKc")->setChecked(false);
        field<QSpinBox>("tXsws")->setValue(3);
        field<QSpinBox>("tPosfkws")->setValue(1);
        QTest::mouseClick(field<QPushButton>("btnOK"), Qt::LeftButton);

        QVERIFY(!m_form->isVisible());
        QCOMPARE(dm().queryScalar("select c_name from jxc_company"), QString("宏达汽车配件‘有限公司"));
        QCOMPARE(dm().queryScalar("select count(*) from jxc_xtcs"), QString("1"));
        // In order: combo index 1, ticked 1, unticked 0, then the two spin values 3 and 1.
        QCOMPARE(dm().queryScalar("select cs_cgdj||','||cs_xjyh||','||cs_kc||','||cs_xsws||','||cs_posfkws from jxc_xtcs"),
                 QString("1,1,0,3,1"));
        // The first six values are those init wrote, so a save that rewrote the row with defaults
        // would show up here.
        QCOMPARE(dm().queryScalar("select cs_xsdj||','||cs_cbjs||','||cs_djzddy||','||cs_djzddysl||','||cs_tmzdsc||','||cs_tmscff||','||cs_shdj from jxc_xtcs"),
                 QString("2,1,1,2,1,1,1"));
        // Reloaded after the save.
        QCOMPARE(currentSettings().company.address, QString("长江路8号"));
        // Comparing with a filled optional demands that the value is both present and true.
        QCOMPARE(currentSettings().params.cashBank, std::optional<bool>(true));
        QCOMPARE(currentSettings().params.purchasePriceMode, QString("1"));
        QCOMPARE(currentSettings().params.autoPrintCopies, 2);

        // Shown again: the window reads what was saved.
        m_form->show();
        QCOMPARE(field<QComboBox>("comCgdj")->currentIndex(), 1);
        QCOMPARE(field<QSpinBox>("tXsws")->value(), 3);
        QVERIFY(field<QCheckBox>("chkXjyh")->isChecked());
    }

    void emptyNameIsRefused()
    {
        m_form->show();
        field<QLineEdit>("tjc")->setText(" ");
        field<QCheckBox>("chkXjyh")->setChecked(true);
        QString shown;
        // The box blocks keyClick, so this timer fires from within the box's event loop. If no box
        // is up, shown stays empty and the comparison fails.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        QTest::keyClick(m_form.get(), Qt::Key_F5);
        QCOMPARE(shown, QString("公司信息必须填写！"));
        QVERIFY(m_form->isVisible());
        // The refusal holds back the whole save: the valid tick on chkXjyh is not stored either.
        QCOMPARE(dm().queryScalar("select c_jc from jxc_company"), QString("麒澜公司"));
        QCOMPARE(dm().queryScalar("select cs_xjyh from jxc_xtcs"), QString("False"));
    }

    void escapeClosesWithoutSaving()
    {
        m_form->show();
        field<QLineEdit>("tname")->setText("别的名字");
        QTest::keyClick(m_form.get(), Qt::Key_Escape);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(dm().queryScalar("select c_name from jxc_company"), QString("麒澜信息技术有限公司"));
    }

private:
    template <class W> W *field(const char *name)
    {
        // findChild gives null when the name or the type does not match; stopping here names the
        // control instead of crashing in the caller.
        W *w = m_form->findChild<W *>(name);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Members are destroyed in reverse order, so declaring the set first keeps it alive longer
    // than the form.
    std::unique_ptr<TempAccountSet> m_set;
    std::unique_ptr<TF_Xtcs> m_form;
};

QILAN_TEST_MAIN(TestXtcs)
#include "tst_xtcs.moc"
