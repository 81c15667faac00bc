#pragma once
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

#include <QDialog>
#include <QList>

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
    QTabWidget *m_pages = nullptr;
    QLineEdit *tname = nullptr;
    QLineEdit *tjc = nullptr;
    QLineEdit *ttele = nullptr;
    QLineEdit *taddress = nullptr;
    QComboBox *comCgdj = nullptr;
    // The ticks of "采购、销售设置", in the order of their table in the source.
    QList<QCheckBox *> m_ticks;
    QSpinBox *tPosfkws = nullptr;
    QSpinBox *tXsws = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};
