#pragma once
#include <QTreeWidget>

// One node of a class tree as the window reads it from its table.
struct ClassNode {
    int id = 0;       // node number
    int parentId = 0; // node number of the parent; no such node = a root
    QString name;
    QString code;
};

// A class tree filled from rows (the window runs the query; this widget
// knows no table). Folders show the folder icon, leaves the leaf icon, the
// chosen node is drawn bold red; every name shows whole, the tree scrolling
// sideways where it is wider than its box (or cut in the middle, see
// setNamesFitBox()). Moves are done by the window on the items
// (takeChild/addChild), then refreshIcons().
class ClassTree : public QTreeWidget {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, CodeRole };

    explicit ClassTree(QWidget *parent = nullptr);

    // Rows in any order; children keep the order of the rows.
    void setNodes(const QList<ClassNode> &nodes);
    QTreeWidgetItem *itemOf(int id) const;
    // First node in tree order whose caption equals the name.
    QTreeWidgetItem *findByName(const QString &name) const;
    bool select(int id);

    int currentId() const;      // 0 when nothing is chosen
    QString currentCode() const;
    static int idOf(const QTreeWidgetItem *item);
    static int parentIdOf(const QTreeWidgetItem *item); // 0 for a root
    static QString codeOf(const QTreeWidgetItem *item);
    // The names from the root down to the node, as its tooltip shows them.
    static QString pathOf(const QTreeWidgetItem *item);
    int largestId() const;

    void refreshIcons();

    // Names cut in the middle to the box's width instead of running past it:
    // a window short of room keeps the end of each name in sight, where
    // sibling names (机油滤清器进口, 机油滤清器国产) differ. Off by default.
    void setNamesFitBox(bool on);
    // The width a box needs to show every name whole, whichever node is
    // chosen (bold): indents, icons, the frame and a vertical scroll bar.
    int wholeNamesWidth() const;

signals:
    // A node became the chosen one (click, keys or select()).
    void nodeChosen(int id, const QString &code);

protected:
    void updateGeometries() override;
    bool viewportEvent(QEvent *event) override;

private:
    // The column spans the box and runs past it to the widest name as
    // shown (indented, the chosen one bold), so no name is cut.
    void fitColumn();
    void markCurrent(QTreeWidgetItem *now, QTreeWidgetItem *before);

    bool m_fitBox = false;
};
