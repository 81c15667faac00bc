#pragma once
#include <QFrame>

class QPushButton;
class QueryModel;
class QilanGrid;

// The floating supplier list of the stock filter and the replenishment
// picker: the suppliers not disabled, filtered as the operator types;
// "确定" (or a double click) hands the current one on and hides the list.
class KccxSupplierPanel : public QFrame {
    Q_OBJECT
public:
    KccxSupplierPanel(QWidget *parent, const QString &okCaption, const QString &exitCaption);

    // Reads the suppliers again. Throws DbError.
    void reload();
    // Shows the panel with the rows whose code, name or initials hold the text.
    void popup(const QString &text);

    QilanGrid *grid;
    QPushButton *btnGhsOk, *btnGhsExit;

signals:
    void chosen(const QString &supplierSn, const QString &supplierName);

private:
    void confirm();
    QueryModel *m_rows;
};
