#pragma once
#include <QFrame>

class QCheckBox;
class QPushButton;
class QilanGrid;
class QueryModel;

// The supplier list that floats over the accounts window under a search
// box while the operator types: "确定(F5)" or a double click takes the
// current supplier, "修改(F9)" edits it, "退出(Esc)" hides the list. The
// window owns the list its panels show (the suppliers not disabled), so that
// both panels of a window show the same suppliers.
class SupplierPickPanel : public QFrame {
    Q_OBJECT
public:
    // With check boxes: "查询全部供货商" and "查询当前列表中的供货商" (for
    // customers "查询全部客户" and "查询当前列表中的客户"). With customers,
    // the same panel over the customers (kh_ columns).
    SupplierPickPanel(QWidget *window, QueryModel *list, const QString &name, const QString &gridName,
                      const QString &okName, const QString &exitName, const QString &modiName, bool withChecks,
                      bool customers = false);

    // Re-reads the suppliers (customers) not disabled into the window's list,
    // keeping the panel's filter. Throws DbError.
    void reload();
    // Shows the panel under the box, over everything else of the window.
    void popUp(QWidget *anchor);
    void filter(const QString &text);
    QilanGrid *grid() const { return m_grid; }
    QCheckBox *chkAll = nullptr;
    QCheckBox *chkCurrent = nullptr;
    QPushButton *btnOK, *btnExit, *btnModi;

    void confirm();
    void modify();

signals:
    void chosen(const QString &supplierSn, const QString &name);
    // A check box asked for every supplier: the text stands for no key.
    void allAsked(const QString &text);

private:
    QString field(const char *suffix) const;
    QilanGrid *m_grid;
    QueryModel *m_list;
    bool m_customers = false;
};
