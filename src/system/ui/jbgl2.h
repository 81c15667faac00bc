#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

#include <QHash>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QilanGrid;
class QueryModel;

// "操作员交班记录": the current operator's takings since the shift began,
// closing the shift, and the list of earlier shifts.
class TF_Jbgl2 : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Jbgl2(QWidget *parent = nullptr);
    // True when the operator closed the shift.
    static bool open(QWidget *parent)
    {
        Windows::Opening<TF_Jbgl2> w(parent);
        return w.run();
    }

    void FormActivate() override;
    void FormClose() override;

    // Variables of the shift record as shown (for printing).
    QHash<QString, QString> recordVariables() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildCurrentShiftPage();
    QWidget *buildHistoryPage();
    void btnOKClick();
    void btnPrinClick();
    void cxPageChange(int index);
    void btnSearch1Click();
    void btnPrin2Click();
    void btnExportClick();
    void setPeriod(const QDate &from, const QDate &to);

    QTabWidget *cxPage;
    QLineEdit *aname, *stime, *etime;
    QLineEdit *xjxf, *czkxf, *yhkxf, *djqxf;
    QLineEdit *xjjf, *yhkjf, *djqjf;
    QLineEdit *xjhj, *czkhj, *yhkhj, *djqhj, *yyje;
    QPushButton *btnPrin, *btnOK, *btnExit;
    QDateEdit *tdate1, *tdate2;
    QToolButton *btnMenu;
    QComboBox *comAdmin;
    QPushButton *btnSearch1, *btnPrin2, *btnExport;
    QilanGrid *cxGrid1;
    QueryModel *m_records;
    bool m_activating = false;
};
