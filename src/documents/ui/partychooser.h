#pragma once
#include "documents/choices.h"
#include "ui/gridmodel.h"

#include <QFrame>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QueryModel;
class QTabWidget;
class QToolButton;
class QilanGrid;

// The drop-down chooser of a document's party: a key box over the list of
// suppliers, customers or members, and for suppliers a second tab with the
// ones recently dealt with. Each chooser reads its own rows, so what it
// offers never depends on another window.
class PartyChooser : public QFrame {
    Q_OBJECT
public:
    using Kind = Documents::PartyKind;

    explicit PartyChooser(Kind kind, bool withRecent, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // Re-reads the rows (after an add or an edit of a party).
    void reload();
    // Narrows the parties offered (a sale offers active wholesale members):
    // `open` fills the chooser's model through the window's service, with
    // the party table's columns.
    void setSource(const std::function<void(QueryModel &)> &open) { m_source = open; }
    // The list's own columns, for a source that shows more than the party
    // table (a sale's members with their level, card type and figures); the
    // column `stretch` takes the width the others leave.
    void setColumns(const QList<GridColumn> &columns, const QString &stretch);
    // A caption before the search box ("查找客户(F2)：").
    void setKeyCaption(const QString &caption);
    // The rows are read again when the chooser next opens (after a posting,
    // which may make a party a recent one).
    void markStale() { m_stale = true; }
    // Opens over the lines below `anchor`, filtered by `key`.
    void popup(QWidget *anchor, const QString &key);
    void filter(const QString &key);
    // The code and name of the current row of the shown tab; empty when none.
    QString currentSn() const;
    QString currentName() const;
    // Takes the current row: emits chosen() and closes. False when no row.
    bool take();

    QLineEdit *tkey;
    QTabWidget *tabs;
    QilanGrid *cxGridGhs;   // every party
    QilanGrid *cxGridGhsLs; // recently dealt with (suppliers; nullptr otherwise)
    QToolButton *btnGhsAdd;
    QPushButton *btnGhsModi, *btnGhsOK, *btnGhsExit;

signals:
    void chosen(const QString &sn, const QString &name);
    // "新增加…(&Y)" (0) or "从客户资料中复制(&Z)" (1); reload() afterwards.
    void addRequested(int which);
    void modifyRequested(const QString &sn);

private:
    QilanGrid *shownGrid() const;
    QilanGrid *makeGrid(const QString &name);

    Kind m_kind;
    QueryModel *m_all;
    QueryModel *m_recent = nullptr;
    bool m_loaded = false;
    bool m_stale = false;
    std::function<void(QueryModel &)> m_source;
    QString m_stretch;
    QHBoxLayout *m_keyRow = nullptr;
    QLabel *m_keyCaption = nullptr;
};
