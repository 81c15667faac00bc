#pragma once
#include "ui/qilanform.h"

#include <QDate>

#include <optional>

class ClassTree;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QueryModel;
class QilanGrid;
namespace CountUi {
class CountPanel;
}

// "录入盘点商品": the lines of one count sheet, picked from the warehouse's
// stock and written one by one as they are counted.
class TF_Kcpd_Add : public QilanForm {
    Q_OBJECT
public:
    // A new sheet ("add"), or the open sheet to continue ("modi").
    struct Request {
        bool newSheet = true;
        QString number, warehouseSn, operatorName, note;
        QDate date;
    };

    explicit TF_Kcpd_Add(QWidget *parent = nullptr) : TF_Kcpd_Add(parent, Request()) {}
    TF_Kcpd_Add(QWidget *parent, const Request &request);
    // Runs the entry; the number of the sheet it showed last, nothing when
    // it showed none.
    static std::optional<QString> open(QWidget *parent, const Request &request);

    void FormActivate() override;
    void FormClose() override;
    void cxPageChange();
    void btnOKClick();
    void btnModiClick();
    void btnDelClick();
    void btnOk2Click();

    QLabel *gldjh;
    QLabel *aname;
    QComboBox *comCk;
    QDateEdit *datePd;
    QLineEdit *tnote;
    QLineEdit *tkey;
    QTabWidget *cxPage;
    QilanGrid *cxGridView;
    QilanGrid *cxGridGoods2View;
    QTabWidget *classPage;
    ClassTree *DBTreeView;
    QilanGrid *cxGridGClassView;
    QPushButton *btnOK;
    QilanGrid *cxGrid1View;
    QPushButton *btnModi, *btnDel, *btnExit;
    CountUi::CountPanel *RzPanel_Input;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *buildInfoBox();
    QGroupBox *buildStockBox();
    QGroupBox *buildCountedBox();
    void connectActions();
    QilanGrid *stockGrid() const;
    void filterStock();
    void reloadLines();
    void lockHeader();

    Request m_request;
    QueryModel *m_stock;      // the warehouse's stock, every class
    QueryModel *m_classStock; // the same, the chosen class
    QueryModel *m_classes;    // the goods classes
    QueryModel *m_lines;      // the lines of the sheet
    bool m_activating = false;
    bool m_adding = false;
    QString m_goodsSn;
    QString m_bookQty;
    qint64 m_lineId = 0;
    QString m_classSn;
};
