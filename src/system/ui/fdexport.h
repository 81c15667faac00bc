#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "数据导出": the branch's goods, stock and sales of a period written to a
// workbook for the head office.
class TF_FdExport : public QilanForm {
    Q_OBJECT
public:
    explicit TF_FdExport(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_FdExport>(parent); }
    void FormActivate() override;

protected:
    void confirm() override;

private:
    void btnOK2Click();
    void btnBrowseClick();

    QDateEdit *tdate1;
    QDateEdit *tdate2;
    QLabel *Ldcrq;
    QLineEdit *tpath;
    QProgressBar *ProgressBar1;
    QPushButton *btnOK2;
    QPushButton *btnBrowse;
};
