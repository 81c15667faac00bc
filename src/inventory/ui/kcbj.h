#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QilanGrid;
class QueryModel;

// "库存报警查询": goods below their minimum stock (or the stock of one
// warehouse) with the purchases, returns and sales of the selected goods.
class TF_Kcbj : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Kcbj(QWidget *parent = nullptr);

    static void open(QWidget *parent) { Windows::run<TF_Kcbj>(parent); }

    void FormActivate() override;
    void FormClose() override;
    void btnCxClick();
    void btnSearch1Click();
    void btnModi1Click();
    // Adds the current goods to the purchase ("j") or return ("t") reference list.
    void addJth(const QString &flag);
    void btn_PrinClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildGrids();
    void connectActions();
    QString warehouseSn() const;
    void openReferenceList(const QString &tag);

    bool m_activating = false;
    QueryModel *m_alarm;
    QueryModel *m_moves;
    QLineEdit *tkey;
    QComboBox *comCk;
    QPushButton *btnCx;
    QPushButton *btnModi1;
    QPushButton *btn_Jhck;
    QPushButton *btn_Thck;
    QPushButton *btn_Prin;
    QPushButton *btn_Export;
    QPushButton *btn_Exit;
    QDateEdit *tdate1;
    QDateEdit *tdate2;
    QToolButton *btnMenu;
    QPushButton *btnSearch1;
    QLabel *khmsg;
    QilanGrid *cxGrid1;
    QilanGrid *cxGrid2;
};

// "修改商品库存下限": the new minimum stock of one goods.
class TF_Kcbj_Modi : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Kcbj_Modi(QWidget *parent = nullptr, const QString &goodsSn = QString());

    static void open(QWidget *parent, const QString &goodsSn);

    void FormActivate() override;
    void btnOKClick();

private:
    QString m_goodsSn;
    QHash<QString, QLabel *> m_values; // by goods column
    QLineEdit *tsl;
    QPushButton *btnOK;
    QPushButton *btnExit;
};
