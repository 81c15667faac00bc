#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QilanGrid;
class QueryModel;

// "年终结算": closes one calendar year into one summary row and lists the
// years closed so far.
class TF_Nzjs : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Nzjs(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Nzjs>(parent); }
    void FormActivate() override;
    void FormClose() override;

    void btnOKClick();
    void btnExportClick();
    QilanGrid *grid() const { return cxGrid1; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tyearChange();

    QSpinBox *tyear;
    QLabel *ldate;
    QPushButton *btnOK, *btnExport;
    QilanGrid *cxGrid1;
    QueryModel *m_years;
};
