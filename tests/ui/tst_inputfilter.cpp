/*
 * Types or pastes text with punctuation into line edits and an editable combo box fitted with the
 * filter, then checks that just the letters and digits remain.
 */
#include "ui/inputfilter.h"
#include "testmain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

class TestInputFilter : public QObject {
    Q_OBJECT
private slots:
    void typedCharactersAreSwallowed()
    {
        QLineEdit edit;
        TypingFilter::install(&edit);
        QTest::keyClicks(&edit, "a!b/c?d@e#f");
        QCOMPARE(edit.text(), QString("abcdef"));
    }

    void pastedTextIsCleaned()
    {
        QLineEdit edit;
        TypingFilter::install(&edit);
        QTest::keyClicks(&edit, "xy");
        edit.setCursorPosition(1);
        QApplication::clipboard()->setText("1-2'3.4");
        edit.paste();
        QCOMPARE(edit.text(), QString("x1234y"));
        // Position 1 plus the 4 digits kept, not the 7 characters on the clipboard.
        QCOMPARE(edit.cursorPosition(), 5);
    }

    void editableCombo()
    {
        QComboBox combo;
        // lineEdit() is null until the combo is editable, and the keys below are sent to it.
        combo.setEditable(true);
        TypingFilter::install(&combo);
        QTest::keyClicks(combo.lineEdit(), "A(1)");
        QCOMPARE(combo.currentText(), QString("A1"));
    }
};

QILAN_TEST_MAIN(TestInputFilter)
#include "tst_inputfilter.moc"
