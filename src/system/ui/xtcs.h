#pragma once
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "系统设置": the company row and the system parameters.
class TF_Xtcs : public QDialog, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Xtcs(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Xtcs>(parent); }

    void FormActivate();
    // Writes the settings; false (after telling the operator) when refused.
    bool saveValue();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCheckBox *addCheck(const char *name, const QString &caption);

    QTabWidget *m_pages = nullptr;
    QLineEdit *tname = nullptr;
    QLineEdit *tjc = nullptr;
    QLineEdit *ttele = nullptr;
    QLineEdit *taddress = nullptr;
    QComboBox *comCgdj = nullptr;
    QCheckBox *chkXgdj = nullptr;
    QCheckBox *chkKc = nullptr;
    QCheckBox *chkYsdh = nullptr;
    QCheckBox *chkSpbh = nullptr;
    QCheckBox *chkCt = nullptr;
    QCheckBox *chkXt = nullptr;
    QCheckBox *chkPosdj = nullptr;
    QCheckBox *chkTjcyjf = nullptr;
    QCheckBox *chkXjyh = nullptr;
    QCheckBox *chkPoshooktoday = nullptr;
    QCheckBox *chkBarcode = nullptr;
    QCheckBox *chkZerocost = nullptr;
    QCheckBox *chkBarunique = nullptr;
    QSpinBox *tPosfkws = nullptr;
    QSpinBox *tXsws = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QWidget *m_checkParent = nullptr;
};
