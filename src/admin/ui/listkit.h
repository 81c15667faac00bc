#pragma once
#include <QString>
#include <QStringList>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QueryModel;
class QTableView;
class QWidget;

// The read-only list grid shared by the operator and role windows: a
// data-module query behind a keyword filter, captions on the shown columns,
// the others hidden, and a footer with the row count.
class AdminList {
public:
    AdminList(QWidget *parent, const QString &footerCaption);

    QTableView *view() const { return m_view; }
    QLabel *footer() const { return m_footer; }

    // Opens the named query and shows the captioned fields (field → caption
    // in `shown`, in that order); every other column is hidden.
    void open(const QString &queryName, const QString &sql, const QList<QPair<QString, QString>> &shown);
    void reopen();
    void close();
    // Rows whose fields contain the key (case ignored); empty shows all.
    void setKeyword(const QString &key, const QStringList &fields);

    int rowCount() const;
    bool hasCurrent() const;
    // A field of the current row as text ("" without a row).
    QString current(const QString &field) const;
    // Shows a money column as "￥1,234.50".
    void setMoneyColumn(const QString &field);

private:
    void updateFooter();
    int column(const QString &field) const;

    QTableView *m_view;
    QLabel *m_footer;
    QSortFilterProxyModel *m_proxy;
    QueryModel *m_model = nullptr;
    QString m_queryName;
    QString m_footerCaption;
    QList<QPair<QString, QString>> m_shown;
};

// A push button of the administration windows, named for tests and F-keys.
QPushButton *adminButton(const QString &name, const QString &text, QWidget *parent);

// The row "增加", "修改", "删除", "退出" at the top of a list window.
struct ListButtons {
    QPushButton *add;
    QPushButton *modi;
    QPushButton *dele;
    QPushButton *exit;
};
ListButtons addListButtons(QBoxLayout *layout, QWidget *parent);

// An entry dialog after its save: shows the refusal and stays open, or closes.
void closeUnlessRefused(QDialog *dialog, const QString &refusal);
