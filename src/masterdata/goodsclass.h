#pragma once
#include "documents/postingoutcome.h"

#include <QList>
#include <QString>

// The goods-class tree: nodes linked by gc_pid to the parent's gc_cid under the
// single root "所有类别" (gc_cid 1, gc_pid 0). Every goods picker and the goods
// list work on the tree through these operations. Each change runs in one
// transaction; failures come back as the operator's message.
class QueryModel;

namespace GoodsClass {

struct Node {
    qint64 id = 0;
    int cid = 0;
    int pid = 0;
    QString sn;
    QString name;
    QString jm;
    bool isRoot() const { return pid == 0; }
};

// The whole tree in entry order (the order the tree shows siblings in).
QList<Node> all();
// Every class but the root, in entry order (the flat "历史" list).
QList<Node> allButRoot();
bool find(int cid, Node *node);
// Depth below the root (root 0); -1 for an unknown node.
int level(int cid);

// The outcome with the node created or touched; a refusal with an empty
// error has nothing to show (nothing to do).
struct Outcome : Documents::PostingOutcome {
    int cid = 0;
};

// A child "新类别" (or the given name) under the parent, coded under it.
Outcome create(int parentCid, const QString &name = QString());
Outcome rename(int cid, const QString &name);

// Why the class cannot be deleted ("" when it can): goods filed under its code,
// or under the code of any class that the delete would take with it.
QString deleteBlocker(int cid);
// Deletes the class and every class below it; refuses the root and classes
// with goods.
Outcome remove(int cid);

// Becomes a child of its grandparent.
Outcome moveUp(int cid);
// Becomes a child of its next sibling, or its previous one when last.
Outcome moveDown(int cid);
// Dropped onto target: accepted only when the target lies nearer the root.
bool canDrop(int cid, int targetCid);
Outcome reparent(int cid, int targetCid);

// Class search: the first class (not the root) whose mnemonic or name begins
// with the text; "" when none.
QString findNameByPrefix(const QString &text);

// The goods list's class filter: a class shows the goods filed under its code
// and under the codes that begin with it; the root (no code) shows all.
bool classFilterMatches(const QString &classSn, const QString &goodsClassSn);
// Opens every class but the root, in the order added.
void openSubclasses(QueryModel &into);

} // namespace GoodsClass
