#pragma once
#include "ui/grid.h"
#include "ui/qilanform.h"
#include "ui/windowentry.h"

#include <QDate>
#include <QPoint>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QilanGrid;
class QueryModel;

// "查找" of a document query: a period, the party's name (typed, or picked
// with "..."), a warehouse ("所有仓库") and an operator ("所有操作员"). A
// kind's dialog is a subclass that hands its setup to this one.
class DocumentFilterDialog : public QilanForm {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;
        QString dateCaption;                       // "开单日期："
        QString toCaption = QStringLiteral("至");  // between the two dates
        QString partyName, partyCaption;           // "tkh", "客户名称："
        bool partyFirst = false;                   // the party's row right under the period
        QString operatorName;                      // the operator box's objectName
        // The period the dialog opens with, for today.
        std::function<std::pair<QDate, QDate>(const QDate &today)> range;
        // The party's picker behind "..." standing at `at`: the name chosen.
        std::function<std::optional<QString>(QWidget *parent, const QPoint &at)> pickParty;
    };
    // What "查询(F5)" chose.
    struct Choice {
        QDate from, to;
        QString party;        // the trimmed party box
        QString warehouseKey; // "" for "所有仓库"
        QString operatorName; // "" for "所有操作员"
    };
    DocumentFilterDialog(const Setup &setup, QWidget *parent = nullptr);

    // The whole opening of a kind's dialog; nothing when the operator left.
    template <class Dialog> static std::optional<Choice> choose(QWidget *parent)
    {
        Windows::Opening<Dialog> w(parent);
        if (!w.run())
            return std::nullopt;
        return w->choice();
    }
    void FormActivate() override;
    Choice choice() const;

    QDateEdit *tdate1, *tdate2;
    QLineEdit *partyEdit;
    QComboBox *comCk, *operatorBox;

private:
    Setup m_setup;
};

// A list of parties to pick one's name from, filtered by a typed key;
// "修改(F9)" opens the current party's modify dialog and reads the list
// again. A kind's picker is a subclass that hands its setup to this one.
class NamePicker : public QilanForm {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;
        QString title;
        QString keyCaption;                 // before the key box
        QString keyTip, keyPlaceholder;     // the key box's hints
        QList<GridColumn> columns;
        QList<GridFooter> footer;
        QStringList keyFields;              // what the key matches
        QString nameField, codeField;       // the name chosen, the code modified
        QString okName, modifyName, exitName;
        std::function<void(QueryModel &into)> read; // throws DbError
        // True when the party was saved.
        std::function<bool(QWidget *parent, const QString &code)> modify;
    };
    NamePicker(const Setup &setup, QWidget *parent = nullptr);

    // The whole opening of a kind's picker standing at `at`: the name
    // chosen, nothing when it closed without a choice.
    template <class Picker> static std::optional<QString> pick(QWidget *parent, const QPoint &at)
    {
        Windows::Opening<Picker> w(parent);
        w->move(at);
        if (!w.run())
            return std::nullopt;
        return w->chosenName();
    }
    void FormActivate() override;
    void FormClose() override;
    QString chosenName() const { return m_chosen; }
    QilanGrid *grid() const { return m_grid; }

    QLineEdit *tkey;

protected:
    void confirm() override { choose(); }
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reload();
    void choose();
    void modify();
    Setup m_setup;
    QilanGrid *m_grid;
    QueryModel *m_rows;
    QString m_chosen;
};
