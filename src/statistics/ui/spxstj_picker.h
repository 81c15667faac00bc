#pragma once
#include "ui/gridmodel.h"

#include "core/fastquery.h"

#include <QFrame>
#include <functional>

class QPushButton;
class QVBoxLayout;
class QilanGrid;
class QueryModel;

// The floating list of suppliers, members or customers that the sales
// statistics and its filter dialog choose a party from: filtered as the
// operator types in the box beside it; "确定" or a double click hands the
// current row on and hides the list.
class SpxstjPicker : public QFrame {
    Q_OBJECT
public:
    struct Setup {
        const char *name;        // the panel's objectName
        const char *gridName;
        QList<GridColumn> columns;
        QStringList keyFields;   // searched by the typed text
        QString snField, nameField;
        const char *okName;
        QString okCaption;
        const char *exitName;
        QString exitCaption;
    };

    SpxstjPicker(const Setup &setup, QWidget *parent);

    // The rows offered, as a service reads them (throwing DbError); read on
    // the next popup().
    void setRows(std::function<QueryResult()> read);
    // Shows the list below `anchor` with the rows whose key fields contain the text.
    void popup(QWidget *anchor, const QString &text);
    // The code and name of the current row; empty when the list has none.
    QString currentSn() const;
    QString currentName() const;
    // Takes the current row: hides the list and emits chosen(); false when none.
    bool take();

    QilanGrid *grid;
    QPushButton *btnOk, *btnExit;
    QVBoxLayout *layout;

signals:
    void chosen(const QString &sn, const QString &name);

private:
    Setup m_setup;
    QueryModel *m_rows;
    std::function<QueryResult()> m_read;
    bool m_stale = true;
};
