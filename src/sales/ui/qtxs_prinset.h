#pragma once
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "打印设置": the counter's receipt printer, what a receipt holds, its titles
// and footers, blank lines and copies. Opened from member management,
// "结账后打印销售单" is not for changing; every opening decides that afresh.
class TF_PosPrinSet : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_PosPrinSet(QWidget *parent = nullptr);
    // The settings, opened from member management (fromMemberList) or not.
    static void open(QWidget *parent, bool fromMemberList);
    void FormActivate() override;
    bool saveSettings(); // "保存(F5)"
    void showDrawerNote();

    QCheckBox *chkZjdy, *chkDkqx, *chkZdqz, *chkXfjf, *chkFkfs, *chkJedx, *chkBzxx;
    QLineEdit *tbt1, *tbt2, *tjz1, *tjz2, *tkhs, *tfs;
    QComboBox *comDyfs, *comDyj;
    QPushButton *btnSave, *btnExit;
    // Says when the chosen printer cannot open the drawer or cut.
    QLabel *lblDrawerNote;

protected:
    void confirm() override { saveSettings(); }

private:
    bool m_fromMemberList = false;
};

// Shows "打印设置"; from member management its print-after-checkout box is
// not for changing.
void showPosPrintSettings(QWidget *parent, bool fromMemberList);
