#pragma once
#include "ui/classtree.h"

class QAction;
class QMenu;

// The goods-class tree with its right-click menu: create, delete, rename,
// move up, move down and drag. The goods list and the class panels of the
// goods dialogs all use it; the operations are those of GoodsClass.
class GoodsClassTree : public ClassTree {
    Q_OBJECT
public:
    explicit GoodsClassTree(QWidget *parent = nullptr);

    // Re-reads the tree, expands it and selects the node (the root when gone).
    void reload(int selectCid = 1);
    QString currentName() const;
    bool currentIsRoot() const;

    QMenu *classMenu() const { return m_menu; }
    QAction *btnAdd, *btnDel, *btnRename, *btnUpLevel, *btnDownLevel, *btnMove;

    void createClass();
    void deleteClass();
    void renameClass();
    void moveUp();
    void moveDown();

signals:
    // The tree's rows changed (the flat lists re-read).
    void classesChanged();
    // A class was renamed (the goods list re-reads its goods).
    void classRenamed();

protected:
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void updateMenu();
    void finishRename(int cid, const QString &name);
    void changed(int selectCid);

    QMenu *m_menu;
    QTreeWidgetItem *m_renaming = nullptr;
};
