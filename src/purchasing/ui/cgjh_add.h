#pragma once
#include "platform/ui/qilanform.h"

class ClassTree;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QilanGrid;

// "增加商品(采购进货)": picks several goods at once. Each is staged through the
// line dialog as a row of jxc_tempspxf owned by the operator; "确定(F5)"
// copies the operator's staged rows under the receipt's number.
class TF_Cgjh_Add : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Add(QWidget *parent = nullptr);

    // Set by the opener.
    QString receiptNo;
    QString warehouseSn;
    // True after the staged rows went into the receipt.
    bool copied = false;

    void FormActivate() override;
    void FormClose() override;

    QTabWidget *tabs;
    QilanGrid *cxGridView;       // "商品清单"
    QilanGrid *cxGridGoods2View; // "商品列表"
    QilanGrid *cxGrid2View;      // "最近进货"
    QilanGrid *stagedGrid;       // "所选商品"
    ClassTree *classTree;
    QListWidget *classList;
    QLineEdit *tkey;
    QCheckBox *chkCk;
    QCheckBox *chkGhs;

    void stageCurrent();
    bool copyIntoReceipt();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QilanGrid *activeGrid() const;
    void listGoods();
    void filter();
    void openStaged();
    void modifyStaged();
    void deleteStaged();
    void deleteAllStaged();
    void addNewGoods();
    void loadClasses();
    QString m_classSn;
};
