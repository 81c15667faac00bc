/*
 * Keeps the tree of goods classes, stored in jxc_goodsclass as links from child to parent. Nothing
 * is cached: lookups read the table again through readNodes(), while subtree() and level() follow
 * the links in memory. Changes look the class up first and then run through write(), which adds
 * the class number to the transaction's outcome. A move rewrites only the parent link and leaves
 * the code alone, so position in the tree and code can differ, and deletion has to consider both.
 */
#include "masterdata/goodsclass.h"
#include "core/readrow.h"

#include "core/datamodule.h"
#include "core/codes.h"
#include "documents/smallsave.h"
#include "core/querymodel.h"

#include <QSet>
#include <functional>

namespace GoodsClass {

namespace {

// The columns stand in the order in which readNodes() unpacks them, and the trailing blank lets a
// clause be appended directly.
const QString kSelect = QStringLiteral("select id,gc_cid,gc_pid,gc_sn,gc_name,gc_jm from jxc_goodsclass ");

QList<Node> readNodes(const QString &where, const Params &params = {})
{
    QList<Node> nodes;
    QSqlQuery q = dm().openSelect(kSelect + where, params);
    while (q.next()) {
        Node n;
        readRow(q, n.id, n.cid, n.pid, n.sn, n.name, n.jm);
        nodes.append(n);
    }
    return nodes;
}

// The node and every node below it by parent links; guarded against a link
// that loops back.
QList<Node> subtree(int cid)
{
    const QList<Node> nodes = all();
    QList<Node> out;
    QSet<int> seen;
    // Works through a queue, level by level, so a class comes before those below it. With 2 under
    // 1 and 3 under 2, subtree(2) takes 2, queues 3, then takes 3. Numbers already seen are
    // skipped, which ends the walk when links form a loop.
    QList<int> todo{cid};
    while (!todo.isEmpty()) {
        const int c = todo.takeFirst();
        if (seen.contains(c))
            continue;
        seen.insert(c);
        for (const Node &n : nodes) {
            if (n.cid == c)
                out.append(n);
            else if (n.pid == c && !seen.contains(n.cid))
                todo.append(n.cid);
        }
    }
    return out;
}

Outcome failed(const QString &message)
{
    Outcome o;
    o.error = message;
    return o;
}

// Runs the work in one transaction; the outcome names the class it touched.
Outcome write(int cid, const std::function<void()> &work)
{
    Outcome o;
    // Assigns only the PostingOutcome part of the result; the class number is set separately and
    // stays 0 on failure.
    static_cast<Documents::PostingOutcome &>(o) = Documents::saveInOneTransaction(work);
    o.cid = o.ok ? cid : 0;
    return o;
}

Outcome setParent(int cid, int parentCid)
{
    return write(cid, [&] { dm().execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where gc_cid=?"), {parentCid, cid}); });
}

} // namespace

QList<Node> all()
{
    return readNodes(QStringLiteral("order by id"));
}

QList<Node> allButRoot()
{
    return readNodes(QStringLiteral("where gc_pid<>0 order by id"));
}

bool find(int cid, Node *node)
{
    // Should a number occur twice, the row entered first wins. Callers that only ask whether the
    // class exists pass a null node.
    const QList<Node> found = readNodes(QStringLiteral("where gc_cid=? order by id limit 1"), {cid});
    if (found.isEmpty())
        return false;
    if (node)
        *node = found.first();
    return true;
}

int level(int cid)
{
    // Climbs from the class to the root and counts the steps: 5 under 2 under root 1 gives 2. A
    // parent link that leads nowhere or loops back also gives -1.
    const QList<Node> nodes = all();
    int depth = 0;
    QSet<int> seen;
    int c = cid;
    while (true) {
        const auto it = std::find_if(nodes.begin(), nodes.end(), [c](const Node &n) { return n.cid == c; });
        if (it == nodes.end() || seen.contains(c))
            return -1;
        if (it->isRoot())
            return depth;
        seen.insert(c);
        c = it->pid;
        ++depth;
    }
}

Outcome create(int parentCid, const QString &name)
{
    if (!find(parentCid, nullptr))
        return failed(QString());
    const QString caption = name.trimmed().isEmpty() ? QStringLiteral("新类别") : name.trimmed();
    int cid = 0;
    // The number is not known until the work has run, so write() gets 0 and the outcome is given
    // the real number afterwards. With 7 as the highest number, the new class becomes 8.
    Outcome o = write(0, [&] {
        cid = dm().queryScalar(QStringLiteral("select max(gc_cid) from jxc_goodsclass")).toInt() + 1;
        dm().execSql(QStringLiteral("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid) values (?,?,?)"),
                     {caption, parentCid, cid});
        // The insert leaves gc_sn out; the code is saved once the row exists, in the same
        // transaction, so a failure here also undoes the insert.
        saveNewGoodsClassCode(cid);
    });
    o.cid = o.ok ? cid : 0;
    return o;
}

Outcome rename(int cid, const QString &name)
{
    Node n;
    if (!find(cid, &n) || n.isRoot())
        return failed(QString());
    const QString caption = name.trimmed();
    if (caption.isEmpty())
        return failed(QStringLiteral("类别名称必须填写！"));
    return write(cid, [&] { renameGoodsClass(cid, caption); });
}

QString deleteBlocker(int cid)
{
    static const QString blocked = QStringLiteral("该类别下有商品信息，不能删除！");
    const QString sql = QStringLiteral("select g_sn from jxc_goods where gc_sn like ? limit 1");
    try {
        // A moved class keeps its code, so the classes below it by parent
        // link need not share its code: each of them is checked as well.
        for (const Node &n : subtree(cid)) {
            // An empty code would make the pattern a bare "%", which matches any goods with a
            // class code and would block the delete without reason.
            if (n.sn.isEmpty())
                continue;
            // Matches by prefix: code "01" is also blocked by goods filed under "0102".
            if (!dm().queryScalar(sql, {n.sn + QLatin1Char('%')}).isEmpty())
                return blocked;
        }
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

Outcome remove(int cid)
{
    Node n;
    if (!find(cid, &n) || n.isRoot())
        return failed(QString());
    const QString blocker = deleteBlocker(cid);
    if (!blocker.isEmpty())
        return failed(blocker);
    return write(cid, [&] {
        // The list is built once, before the first delete, so removing the upper class does not
        // hide those below it.
        for (const Node &d : subtree(cid))
            dm().execSql(QStringLiteral("delete from jxc_goodsclass where id=?"), {d.id});
    });
}

Outcome moveUp(int cid)
{
    Node n, parent;
    // A class directly below the root is refused: its grandparent number would be 0, which would
    // make it a second root.
    if (!find(cid, &n) || n.isRoot() || !find(n.pid, &parent) || parent.isRoot())
        return failed(QString());
    return setParent(cid, parent.pid);
}

Outcome moveDown(int cid)
{
    Node n;
    if (!find(cid, &n) || n.isRoot())
        return failed(QString());
    const QList<Node> siblings = readNodes(QStringLiteral("where gc_pid=? order by id"), {n.pid});
    int at = -1;
    for (int i = 0; i < siblings.size(); ++i)
        if (siblings[i].cid == cid)
            at = i;
    if (at < 0 || siblings.size() < 2)
        return failed(QString());
    // Among siblings 4, 7 and 9, class 4 goes under 7, and 9, being last, goes under 7 as well. An
    // only child has no sibling to go under and was refused above.
    const Node &target = at + 1 < siblings.size() ? siblings[at + 1] : siblings[at - 1];
    return setParent(cid, target.cid);
}

bool canDrop(int cid, int targetCid)
{
    Node n;
    if (cid == targetCid || !find(cid, &n) || n.isRoot())
        return false;
    // The target must lie strictly nearer the root. Everything below a class lies deeper than the
    // class itself, so this also keeps it from being hung under its own descendants and closing a
    // loop. A class at depth 3 may go to depths 0 to 2.
    const int from = level(cid);
    const int to = level(targetCid);
    return from > 0 && to >= 0 && to < from;
}

Outcome reparent(int cid, int targetCid)
{
    if (!canDrop(cid, targetCid))
        return failed(QString());
    return setParent(cid, targetCid);
}

QString findNameByPrefix(const QString &text)
{
    // Without this the pattern would be a bare "%" and the first class below the root would be
    // found for no text at all.
    if (text.isEmpty())
        return QString();
    const QString like = text + QLatin1Char('%');
    return dm().queryScalar(QStringLiteral("select gc_name from jxc_goodsclass where (gc_jm like ? or gc_name like ?) "
                                           "and gc_pid<>0 order by id limit 1"),
                            {like, like});
}

bool classFilterMatches(const QString &classSn, const QString &goodsClassSn)
{
    // Filter "01" accepts "01" and "0102" but not "02", the same prefix rule by which
    // deleteBlocker() looks for goods.
    return classSn.isEmpty() || goodsClassSn.startsWith(classSn, Qt::CaseInsensitive);
}

void openSubclasses(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by id"));
}

} // namespace GoodsClass
