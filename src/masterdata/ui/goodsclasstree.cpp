/*
 * Shows the goods classes as a tree and lets the user edit them from a context menu or by
 * dragging. Each operation asks GoodsClass to change the stored classes and, when that succeeds,
 * goes through changed(), which re-reads the whole tree and then tells listeners. Tree items
 * therefore do not outlive an operation, and classes are carried across it by their cid. Renaming
 * is the one operation in two steps: an in-place edit, then a queued call that stores the name.
 */
#include "masterdata/ui/goodsclasstree.h"

#include "masterdata/goodsclass.h"
#include "ui/messages.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>

GoodsClassTree::GoodsClassTree(QWidget *parent)
    : ClassTree(parent)
{
    setObjectName(QStringLiteral("DBTreeView"));
    m_menu = new QMenu(this);
    // An entry without a function is only created, not connected: btnMove is a switch and gets its
    // own toggled handler below.
    auto add = [this](const char *name, const QString &caption, void (GoodsClassTree::*fn)()) {
        QAction *a = m_menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (fn)
            connect(a, &QAction::triggered, this, fn);
        return a;
    };
    btnAdd = add("btnAdd", QStringLiteral("创建类别(&X)"), &GoodsClassTree::createClass);
    btnDel = add("btnDel", QStringLiteral("删除类别(&Z)"), &GoodsClassTree::deleteClass);
    btnRename = add("btnRename", QStringLiteral("重命名(&Y)"), &GoodsClassTree::renameClass);
    btnUpLevel = add("btnUpLevel", QStringLiteral("移到上级栏目(&U)"), &GoodsClassTree::moveUp);
    btnDownLevel = add("btnDownLevel", QStringLiteral("移到下级栏目(&D)"), &GoodsClassTree::moveDown);
    btnMove = add("btnMove", QStringLiteral("拖动栏目(&M)"), nullptr);
    btnMove->setCheckable(true);
    // Rows can be dragged only while this entry is checked.
    connect(btnMove, &QAction::toggled, this, [this](bool on) {
        setDragDropMode(on ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        updateMenu();
        m_menu->popup(viewport()->mapToGlobal(pos));
    });
    // itemChanged also comes for changes that are not a rename, so only the marked item counts.
    // The mark is cleared at once, and cid and name are copied, because the item is gone after the
    // tree is rebuilt.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        if (item != m_renaming)
            return;
        m_renaming = nullptr;
        // The edited item is still in use by the view that committed it: the
        // rename (which rebuilds the tree) runs once that is done.
        QMetaObject::invokeMethod(this, [this, cid = idOf(item), name = item->text(0)] { finishRename(cid, name); },
                                  Qt::QueuedConnection);
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { updateMenu(); });
}

void GoodsClassTree::reload(int selectCid)
{
    QList<ClassNode> nodes;
    for (const GoodsClass::Node &n : GoodsClass::all())
        nodes.append(ClassNode{n.cid, n.pid, n.name, n.sn});
    // The marked item belongs to the old tree, so the pointer is dropped before the nodes are
    // replaced.
    m_renaming = nullptr;
    setNodes(nodes);
    expandAll();
    if (!select(selectCid) && topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
    updateMenu();
}

QString GoodsClassTree::currentName() const
{
    return currentItem() ? currentItem()->text(0) : QString();
}

bool GoodsClassTree::currentIsRoot() const
{
    GoodsClass::Node n;
    // A class that is not found counts as not being the root.
    return GoodsClass::find(currentId(), &n) && n.isRoot();
}

void GoodsClassTree::updateMenu()
{
    // The root can be neither deleted, renamed nor moved. btnAdd is left out of the loop, as a
    // class can be created below the root too.
    const bool movable = currentItem() && !currentIsRoot();
    for (QAction *a : {btnDel, btnRename, btnUpLevel, btnDownLevel, btnMove})
        a->setEnabled(movable);
}

void GoodsClassTree::changed(int selectCid)
{
    // The tree is re-read before the signal, so listeners already find the new rows and selection.
    reload(selectCid);
    emit classesChanged();
}

void GoodsClassTree::createClass()
{
    if (!currentItem())
        return;
    const GoodsClass::Outcome o = GoodsClass::create(currentId());
    if (!o.ok) {
        // A refusal without a text ends silently.
        if (!o.error.isEmpty())
            Msg::info(this, o.error);
        return;
    }
    changed(o.cid);
}

void GoodsClassTree::deleteClass()
{
    if (!currentItem() || currentIsRoot())
        return;
    const int cid = currentId();
    // What stands in the way of deleting is checked before the question, so the user is not asked
    // to confirm something that will be refused.
    const QString blocker = GoodsClass::deleteBlocker(cid);
    if (!blocker.isEmpty()) {
        Msg::info(this, blocker);
        return;
    }
    if (!Msg::ask(this, QStringLiteral("您确定要删除当前类别吗?")))
        return;
    // The parent is read while the item still exists. It becomes the new selection: parent 7
    // selects class 7, parent 0 falls back to class 1.
    const int parent = parentIdOf(currentItem());
    const GoodsClass::Outcome o = GoodsClass::remove(cid);
    if (!o.ok) {
        if (!o.error.isEmpty())
            Msg::info(this, o.error);
        return;
    }
    changed(parent ? parent : 1);
}

void GoodsClassTree::renameClass()
{
    QTreeWidgetItem *item = currentItem();
    if (!item || currentIsRoot())
        return;
    // The flag change emits itemChanged itself, so the item is marked only after it.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_renaming = item;
    editItem(item, 0);
}

void GoodsClassTree::finishRename(int cid, const QString &name)
{
    const GoodsClass::Outcome o = GoodsClass::rename(cid, name);
    if (!o.ok && !o.error.isEmpty())
        Msg::info(this, o.error);
    // Re-read after a refusal as well, so the typed text gives way to the stored name;
    // classRenamed() follows only a rename that was stored.
    changed(cid);
    if (o.ok)
        emit classRenamed();
}

void GoodsClassTree::moveUp()
{
    const int cid = currentId();
    // A refused move shows no message and leaves the tree as it is.
    if (cid && GoodsClass::moveUp(cid).ok)
        changed(cid);
}

void GoodsClassTree::moveDown()
{
    const int cid = currentId();
    if (cid && GoodsClass::moveDown(cid).ok)
        changed(cid);
}

void GoodsClassTree::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    // Only targets GoodsClass allows for the current class accept the drag; empty space below the
    // rows has no item and refuses it.
    if (target && GoodsClass::canDrop(currentId(), idOf(target)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GoodsClassTree::dropEvent(QDropEvent *event)
{
    // The tree is re-read from the table rather than moved by the view, so
    // it always shows what was stored.
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    const int cid = currentId();
    // With a move action Qt's item view would remove the dragged row itself once the drag ends;
    // IgnoreAction prevents that.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (target && GoodsClass::reparent(cid, idOf(target)).ok)
        changed(cid);
}
