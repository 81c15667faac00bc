#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QDateEdit;
class QFrame;
class QPushButton;
class QRadioButton;

// "软件数据清理(系统初始化)": the way of working (by hand or through the
// first-use guide), then the four clean-up options.
class TF_Sjql : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Sjql(QWidget *parent = nullptr);
    // The clean-up's backup is written into backupFolder (the program's
    // folder when empty).
    static void open(QWidget *parent, const QString &backupFolder = QString())
    {
        Windows::Opening<TF_Sjql> w(parent);
        w->m_backupFolder = backupFolder;
        w.run();
    }
    void FormActivate() override;

    void btnOkClick();
    void btnOK2Click();
    void setDateEnable(bool on);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildChoicePage();
    void buildOptionsPage();
    QFrame *RzPanel1, *RzPanel2;
    QRadioButton *rSele11, *rSele12, *rSele21, *rSele22, *rSele23, *rSele24;
    QDateEdit *tdate1, *tdate2;
    QPushButton *btnOk, *btnOK2;
    QString m_backupFolder;
};
