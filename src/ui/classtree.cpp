/*
 * Shows a flat list of nodes with parent links as a tree, the items carrying id and code in data
 * roles. setNodes() builds it silently; after that a change of the current item, by the user or
 * through select(), marks the item and emits nodeChosen. The single column is refitted by
 * fitColumn() when texts, fonts, layout or size change, either to the longest name or, with
 * m_fitBox set, to the box.
 */
#include "ui/classtree.h"

#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

ClassTree::ClassTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Deep trees keep room for the names.
    setIndentation(14);
    // Sized to its names by fitColumn(), not stretched to the box.
    header()->setStretchLastSection(false);
    // A chosen node turns bold, a renamed one changes its text.
    connect(this, &QTreeWidget::itemChanged, this, &ClassTree::fitColumn);
    // Marked before the signal goes out, so receivers find the new node already highlighted;
    // losing the current item emits nothing.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *now, QTreeWidgetItem *before) {
        markCurrent(now, before);
        if (now)
            emit nodeChosen(idOf(now), codeOf(now));
    });
}

void ClassTree::setNodes(const QList<ClassNode> &nodes)
{
    // Blocked so that clearing emits no nodeChosen and setting the icons does not run fitColumn()
    // item by item; the call at the end covers them.
    const QSignalBlocker block(this);
    clear();
    QHash<int, QTreeWidgetItem *> items;
    for (const ClassNode &n : nodes) {
        auto *item = new QTreeWidgetItem(QStringList(n.name));
        item->setData(0, IdRole, n.id);
        item->setData(0, CodeRole, n.code);
        items.insert(n.id, item);
    }
    // Linked in a second pass because a child may stand before its parent in the list. An unknown
    // parent id, or the node's own, makes it a root.
    for (const ClassNode &n : nodes) {
        QTreeWidgetItem *item = items.value(n.id);
        QTreeWidgetItem *parent = n.parentId != n.id ? items.value(n.parentId) : nullptr;
        // A parent link that loops back would hide the node; show it as a root.
        for (QTreeWidgetItem *p = parent; p; p = p->parent())
            if (p == item) {
                // With 1 under 2 and 2 under 1, node 1 is hung below 2 first; then the walk up
                // from 1 meets 2, which becomes the root.
                parent = nullptr;
                break;
            }
        if (parent)
            parent->addChild(item);
        else
            addTopLevelItem(item);
    }
    refreshIcons();
    fitColumn();
}

QTreeWidgetItem *ClassTree::itemOf(int id) const
{
    for (QTreeWidgetItemIterator it(const_cast<ClassTree *>(this)); *it; ++it)
        if (idOf(*it) == id)
            return *it;
    return nullptr;
}

QTreeWidgetItem *ClassTree::findByName(const QString &name) const
{
    for (QTreeWidgetItemIterator it(const_cast<ClassTree *>(this)); *it; ++it)
        if ((*it)->text(0) == name)
            return *it;
    return nullptr;
}

bool ClassTree::select(int id)
{
    QTreeWidgetItem *item = itemOf(id);
    if (!item)
        return false;
    // Emits nodeChosen by way of currentItemChanged, unless the node is already current.
    setCurrentItem(item);
    scrollToItem(item);
    return true;
}

int ClassTree::currentId() const { return currentItem() ? idOf(currentItem()) : 0; }
QString ClassTree::currentCode() const { return currentItem() ? codeOf(currentItem()) : QString(); }
// 0 stands for no item, so a node with id 0 cannot be told from none.
int ClassTree::idOf(const QTreeWidgetItem *item) { return item ? item->data(0, IdRole).toInt() : 0; }
int ClassTree::parentIdOf(const QTreeWidgetItem *item) { return item && item->parent() ? idOf(item->parent()) : 0; }
QString ClassTree::codeOf(const QTreeWidgetItem *item) { return item ? item->data(0, CodeRole).toString() : QString(); }

int ClassTree::largestId() const
{
    int best = 0;
    for (QTreeWidgetItemIterator it(const_cast<ClassTree *>(this)); *it; ++it)
        best = qMax(best, idOf(*it));
    return best;
}

// Has to run again when a node gains its first child or loses its last, since the icon does not
// follow childCount() by itself.
void ClassTree::refreshIcons()
{
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setIcon(0, (*it)->childCount() > 0 ? folder : leaf);
}

void ClassTree::fitColumn()
{
    // A viewport of 180 and names of 240 give a column of 240 to scroll; with m_fitBox it is 180
    // and longer names are elided.
    const int names = m_fitBox ? 0 : sizeHintForColumn(0);
    setColumnWidth(0, qMax(viewport()->width(), names));
}

void ClassTree::setNamesFitBox(bool on)
{
    m_fitBox = on;
    setTextElideMode(on ? Qt::ElideMiddle : Qt::ElideRight);
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fitColumn();
}

int ClassTree::wholeNamesWidth() const
{
    // The names as they are drawn now, one of them bold; any other may be
    // the bold one next.
    int bolder = 0;
    for (QTreeWidgetItemIterator it(const_cast<ClassTree *>(this)); *it; ++it) {
        // For an item without a font of its own, font(0) would give the default font, not the
        // tree's.
        QFont bold = (*it)->data(0, Qt::FontRole).isValid() ? (*it)->font(0) : font();
        if (bold.bold())
            continue;
        const int plain = QFontMetrics(bold).horizontalAdvance((*it)->text(0));
        bold.setBold(true);
        bolder = qMax(bolder, QFontMetrics(bold).horizontalAdvance((*it)->text(0)) - plain);
    }
    // The widest row and the largest gain may belong to different nodes, so the sum has room
    // whichever turns bold: 200 + 8 + 2 * 1 + 14 = 224.
    return sizeHintForColumn(0) + bolder + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void ClassTree::updateGeometries()
{
    QTreeWidget::updateGeometries();
    fitColumn(); // rows shown or hidden, the box resized
}

bool ClassTree::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        fitColumn(); // a scroll bar came or went
    if (event->type() == QEvent::ToolTip) {
        // The node's whole path, so that leaves whose names differ only at
        // their end are told apart without scrolling.
        auto *help = static_cast<QHelpEvent *>(event);
        if (QTreeWidgetItem *item = itemAt(help->pos())) {
            QToolTip::showText(help->globalPos(), pathOf(item), viewport());
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

QString ClassTree::pathOf(const QTreeWidgetItem *item)
{
    QStringList names;
    for (const QTreeWidgetItem *i = item; i; i = i->parent())
        names.prepend(i->text(0));
    return names.join(QStringLiteral(" › "));
}

void ClassTree::markCurrent(QTreeWidgetItem *now, QTreeWidgetItem *before)
{
    if (before) {
        QFont f = before->font(0);
        f.setBold(false);
        before->setFont(0, f);
        // An empty variant drops the item's own colour, so the palette's applies again.
        before->setData(0, Qt::ForegroundRole, QVariant());
    }
    if (now) {
        QFont f = now->font(0);
        f.setBold(true);
        now->setFont(0, f);
        now->setForeground(0, QColor(Qt::red));
    }
}
