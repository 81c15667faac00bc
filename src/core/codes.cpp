/*
 * Works out the next free code or number for records, member cards, goods classes, goods and
 * documents from what is already stored, without a counter kept in the database. Document numbers
 * need the widest search: the caller's table, other tables that share the prefix, and the looks
 * other code has added to one process-wide list. A number is only found here, not reserved, so
 * finding it and writing it belong in one transaction. A used-up range ends in a Refusal with a
 * message for the operator.
 */
#include "core/codes.h"

#include "core/datamodule.h"
#include "core/sqlnames.h"
#include "core/textutil.h"
#include "platform/clock.h"

#include <QStringList>

namespace {

constexpr qint64 kFirstSerial = 100001;
constexpr qint64 kLastSerial = 999999;
constexpr qint64 kLastCardNumber = 9999999999LL; // ten digits after "HY"
// Starting at 10001 keeps each counter given five digits long without padding.
constexpr int kFirstCounter = 10001;
constexpr int kLastCounter = 99999;

// The numeric largest of the all-digit values of a column. Codes of mixed
// lengths ("99999" beside "100000") compare as text wrongly, so the maximum
// is taken over their numbers.
QString numericMaxSql(const QString &table, const QString &column)
{
    const QString &t = SqlNames::identifier(table);
    const QString &c = SqlNames::identifier(column);
    // Eighteen digits fit a 64-bit integer, so neither the cast nor toLongLong can overflow;
    // longer values are left out.
    return QStringLiteral("select max(cast(%2 as integer)) from %1 where %2<>'' and %2 not glob '*[^0-9]*' and length(%2)<=18")
        .arg(t, c);
}

// A small maximum is lifted to the start of the range: 57 gives 58 and so 100001, while 100041
// gives 100042. From 999999 on the call is refused.
qint64 nextSerialNumber(qint64 last)
{
    const qint64 next = last + 1;
    if (next > kLastSerial)
        throw Refusal(QStringLiteral("编号已用完（最大为999999），无法再增加新的记录！"));
    return std::max(next, kFirstSerial);
}

// An empty max, from a table with no usable code, counts as 100000, so the first code is 100001.
QString nextSerialFrom(const QString &max)
{
    return QString::number(nextSerialNumber(max.isEmpty() ? kFirstSerial - 1 : max.toLongLong()));
}

// The tables and columns whose numbers share a prefix's series besides the
// caller's table.
using TableColumn = std::pair<QString, QString>;

// withDrafts is set when a new number is sought, so that it stays clear of one a draft already
// carries.
QList<TableColumn> extraTables(const QString &prefix, bool withDrafts)
{
    const QString p = prefix.toUpper();
    QList<TableColumn> t;
    const QString number = QStringLiteral("gl_djh");
    if (p == QLatin1String("CJ") || p == QLatin1String("XS"))
        t << TableColumn{QStringLiteral("jxc_shdj"), number};
    if (p == QLatin1String("XS")) {
        t << TableColumn{QStringLiteral("jxc_posxsd"), number};
        if (withDrafts)
            t << TableColumn{QStringLiteral("jxc_lsxssptemp"), number};
    }
    return t;
}

QList<NamedNumberLook> &namedNumberLooks()
{
    static QList<NamedNumberLook> looks;
    return looks;
}

// Exactly two ASCII letters make each series eight characters long, on which the length 14 and the
// position 10 in the number queries depend.
QString requirePrefix(const QString &prefix)
{
    if (prefix.size() != 2 || !prefix[0].isLetter() || !prefix[1].isLetter()
        || prefix[0].unicode() > 127 || prefix[1].unicode() > 127)
        throw DbError(QStringLiteral("无效的单据前缀：") + prefix);
    return prefix;
}

} // namespace

QString largestNumberSql(const QString &table, const QString &column)
{
    const QString &t = SqlNames::identifier(table);
    const QString &c = SqlNames::identifier(column);
    // Characters 1 to 8 are the series, 9 is the "0" and 10 to 14 are the counter. As all
    // candidates have the same length, the largest text is also the largest number.
    return QStringLiteral("select %2 from %1 where %2>=? and %2<? and length(%2)=14 "
                          "and substr(%2,10) not glob '*[^0-9]*' order by %2 desc limit 1")
        .arg(t, c);
}

// A half-open range: whatever starts with the series and "0" lies at or above the first bound and
// below the second.
Params seriesBounds(const QString &series)
{
    return {series + QLatin1Char('0'), series + QLatin1Char('1')};
}

QString numberInSql(const QString &table, const QString &column)
{
    return QStringLiteral("select 1 from %1 where %2=? limit 1")
        .arg(SqlNames::identifier(table), SqlNames::identifier(column));
}

namespace {

// Largest well-formed number of the series in one table. A range over the
// number column lets an index answer it without reading the table.
QString largestNumberIn(const QString &table, const QString &column, const QString &series)
{
    return dm().queryScalar(largestNumberSql(table, column), seriesBounds(series));
}

bool numberIn(const QString &table, const QString &column, const QString &number)
{
    return !dm().queryScalar(numberInSql(table, column), {number}).isEmpty();
}

}

namespace {

QString seriesOf(const QString &prefix, const QDate &date)
{
    if (!date.isValid())
        throw Refusal(QStringLiteral("单据日期不正确！"));
    return requirePrefix(prefix) + date.toString(QStringLiteral("yyMMdd"));
}

QDate parseDocumentDate(const QString &text)
{
    const QString t = text.trimmed().left(10);
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    if (!d.isValid())
        throw Refusal(QStringLiteral("单据日期格式不正确：") + text);
    return d;
}

bool isWellFormed(const QString &number, const QString &series)
{
    // The length is tested first, so the indexing below stays in range. The prefix may be in
    // either case, and a counter below 10001 still passes.
    if (number.size() != 14 || !number.startsWith(series, Qt::CaseInsensitive) || number[8] != u'0')
        return false;
    for (int i = 9; i < 14; ++i)
        if (number[i] < u'0' || number[i] > u'9')
            return false;
    return true;
}

// Runs after the commit so that the list shows the stored change; by then a failed reopening must
// not reach the caller as a failed save.
void reopenGoodsClassList()
{
    dm().afterCommit([] {
        try {
            dm().openQuery(QStringLiteral("ADOQueryGoodsClass2"),
                           QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by id"));
        } catch (const DbError &) {
            // The list is refreshed again when its window opens.
        }
    });
}

// Checks only that the id is a positive integer, not that such a node exists.
qint64 requireNode(const QString &cid)
{
    bool ok = false;
    const qint64 n = cid.trimmed().toLongLong(&ok);
    if (!ok || n <= 0)
        throw Refusal(QStringLiteral("商品类别不存在！"));
    return n;
}

} // namespace

// Deleting the record with the largest code makes that code available again.
QString nextSerial(const QString &table, const QString &column)
{
    return nextSerialFrom(dm().queryScalar(numericMaxSql(table, column)));
}

SerialSequence::SerialSequence(const QString &table, const QString &column)
    : m_table(table)
    , m_column(column)
{
}

QString SerialSequence::next()
{
    if (m_last < 0) {
        const QString max = dm().queryScalar(numericMaxSql(m_table, m_column));
        m_last = max.isEmpty() ? kFirstSerial - 1 : max.toLongLong();
    }
    // When the range is used up this throws before m_last changes, so further calls are refused as
    // well.
    m_last = nextSerialNumber(m_last);
    return QString::number(m_last);
}

QString nextSerialZT(const QString &table, const QString &column)
{
    return nextSerialFrom(dm().queryScalarZT(numericMaxSql(table, column)));
}

// The digits after "HY" are compared as numbers: "HY99999" gives "HY100000". Unlike the record
// codes, a small maximum is not lifted: "HY5" gives "HY6".
QString nextMemberCardNo(const QString &table, const QString &column)
{
    const QString &t = SqlNames::identifier(table);
    const QString &c = SqlNames::identifier(column);
    const QString max = dm().queryScalar(
        QStringLiteral("select max(cast(substr(%2,3) as integer)) from %1 where %2 like 'HY%' and length(%2)>2 "
                       "and length(%2)<=12 and substr(%2,3) not glob '*[^0-9]*'")
            .arg(t, c));
    if (max.isEmpty())
        return QStringLiteral("HY100001");
    const qint64 next = max.toLongLong() + 1;
    if (next > kLastCardNumber)
        throw Refusal(QStringLiteral("会员卡号已用完，无法再增加新的会员卡号！"));
    return QStringLiteral("HY") + QString::number(next);
}

QString nextDocumentNo(const QString &table, const QString &column, const QString &prefix)
{
    return nextDocumentNoForDate(table, column, prefix, Clock::today());
}

QString nextDocumentNoForDate(const QString &table, const QString &column, const QString &prefix,
                              const QString &dateText)
{
    return nextDocumentNoForDate(table, column, prefix, parseDocumentDate(dateText));
}

// Goes one above the largest counter found in any source, so gaps below it are not filled. With
// 10007 in the caller's table and 10012 in a shared one, the result ends in 10013; with nothing
// found, last stays 0 and the result ends in 10001.
QString nextDocumentNoForDate(const QString &table, const QString &column, const QString &prefix,
                              const QDate &date)
{
    const QString series = seriesOf(prefix, date);
    int last = 0;
    auto consider = [&](const QString &number) {
        if (!number.isEmpty())
            last = std::max(last, number.right(5).toInt());
    };
    consider(largestNumberIn(table, column, series));
    for (const auto &[extra, extraColumn] : extraTables(prefix, true))
        consider(largestNumberIn(extra, extraColumn, series));
    for (const NamedNumberLook &look : std::as_const(namedNumberLooks()))
        if (look.largest)
            consider(look.largest(series));
    int next = std::max(last + 1, kFirstCounter);
    // A look may name a number without telling it as the largest (a note
    // is read for the number, not scanned for every number it holds).
    auto named = [&](int counter) {
        const QString number = series.toUpper() + QLatin1Char('0') + QString::number(counter);
        for (const NamedNumberLook &look : std::as_const(namedNumberLooks()))
            if (!look.largest && look.names(number))
                return true;
        return false;
    };
    // Only looks without `largest` are asked here; the others have already raised the starting
    // point.
    while (next <= kLastCounter && named(next))
        ++next;
    if (next > kLastCounter)
        throw Refusal(QStringLiteral("该日期的单据号已用完（每天最多99999号），无法再开新单据！"));
    return series.toUpper() + QLatin1Char('0') + QString::number(next);
}

void addNamedNumberLook(const NamedNumberLook &look)
{
    QList<NamedNumberLook> &looks = namedNumberLooks();
    // Replacing in place keeps a look from being asked twice when it is added again.
    for (NamedNumberLook &l : looks)
        if (l.name == look.name) {
            l = look;
            return;
        }
    looks << look;
}

namespace {

// Whether a posted document of the series' tables carries the number.
bool takenInTables(const QString &table, const QString &column, const QString &prefix, const QString &number)
{
    if (numberIn(table, column, number))
        return true;
    // Draft lines of a counter sale carry the number before it is posted;
    // they do not make it taken.
    for (const auto &[extra, extraColumn] : extraTables(prefix, false))
        if (numberIn(extra, extraColumn, number))
            return true;
    return false;
}

}

// Asks the looks through `names` without testing that it is set, including those that have
// `largest`, so a look must provide it.
bool documentNoTaken(const QString &table, const QString &column, const QString &prefix,
                     const QString &number)
{
    if (takenInTables(table, column, prefix, number))
        return true;
    for (const NamedNumberLook &look : std::as_const(namedNumberLooks()))
        if (look.names(number))
            return true;
    return false;
}

QString takeDocumentNo(const QString &table, const QString &column, const QString &prefix,
                       const QDate &date, const QString &shown)
{
    const QString series = seriesOf(prefix, date);
    // A number shown before the date was changed belongs to another series and is dropped here
    // even if it is free.
    if (isWellFormed(shown, series) && !documentNoTaken(table, column, prefix, shown))
        return shown;
    // Free of every look already: above the largest any record names, and
    // not one a note names.
    QString next = nextDocumentNoForDate(table, column, prefix, date);
    // Draft lines may already carry a higher number than any header; the
    // scan counts them, so the number found here is free of headers too.
    while (takenInTables(table, column, prefix, next)) {
        const int counter = next.right(5).toInt() + 1;
        if (counter > kLastCounter)
            throw Refusal(QStringLiteral("该日期的单据号已用完（每天最多99999号），无法再开新单据！"));
        next = series.toUpper() + QLatin1Char('0') + QString::number(counter);
    }
    return next;
}

// The node must already be stored with its gc_pid, which decides the form of the code: a missing
// node or parent 0 is refused, parent 1 gives a four-digit code, and a deeper node gets its
// parent's code plus three digits.
QString nextGoodsClassSn(const QString &cid)
{
    const qint64 node = requireNode(cid);
    const QString parent = dm().queryScalar(QStringLiteral("select gc_pid from jxc_goodsclass where gc_cid=?"), {node});
    if (parent.isEmpty() || parent == QLatin1String("0"))
        throw Refusal(QStringLiteral("商品类别不存在！"));
    if (parent == QLatin1String("1")) {
        const QString m = dm().queryScalar(QStringLiteral(
            "select max(cast(gc_sn as integer)) from jxc_goodsclass where length(gc_sn)=4 and gc_sn not glob '*[^0-9]*'"));
        if (m.isEmpty())
            return QStringLiteral("1000");
        // A stored maximum of 1007 gives 1008; a code such as "0999" is counted but cannot pull
        // the result below 1000.
        const qint64 next = std::max<qint64>(m.toLongLong() + 1, 1000);
        if (next > 9999)
            throw Refusal(QStringLiteral("一级商品类别编号已用完，无法再增加类别！"));
        return QString::number(next);
    }
    const QString parentSn = dm().queryScalar(QStringLiteral("select gc_sn from jxc_goodsclass where gc_cid=?"), {parent});
    if (parentSn.isEmpty())
        throw Refusal(QStringLiteral("上级商品类别没有编号！"));
    // For a parent coded "1000" this takes seven-digit codes that start with "1000" and compares
    // characters 5 to 7: "1000104" yields 104, so the next code is "1000105".
    const QString m = dm().queryScalar(
        QStringLiteral("select max(cast(substr(gc_sn,?) as integer)) from jxc_goodsclass where substr(gc_sn,1,?)=? "
                       "and length(gc_sn)=? and gc_sn not glob '*[^0-9]*'"),
        {parentSn.size() + 1, parentSn.size(), parentSn, parentSn.size() + 3});
    if (m.isEmpty())
        return parentSn + QStringLiteral("100");
    const qint64 next = std::max<qint64>(m.toLongLong() + 1, 100);
    if (next > 999)
        throw Refusal(QStringLiteral("该类别下的子类别编号已用完，无法再增加类别！"));
    return parentSn + QString::number(next);
}

QString nextGoodsSn(const QString &cid)
{
    const qint64 node = requireNode(cid);
    // A node of at most seven digits leaves at least one of the eight digits for the goods.
    if (node > 9999999)
        throw Refusal(QStringLiteral("商品类别的编号过大，无法为其商品编号！"));
    const QString digits = QString::number(node);
    const QString m = dm().queryScalar(
        QStringLiteral("select max(g_sn) from jxc_goods where length(g_sn)=8 and g_sn like ? and g_sn not glob '*[^0-9]*'"),
        {digits + QLatin1Char('%')});
    // Node 12 gives 12000000, cut to "1200000" and ended with "1": "12000001". Node 1234567 gives
    // "12345671".
    if (m.isEmpty())
        return QString::number(node * 1000000).left(7) + QLatin1Char('1');
    const QString next = QString::number(m.toLongLong() + 1);
    // For node 12, "12999999" is followed by 13000000, which no longer starts with 12; for node
    // 99, "99999999" is followed by a nine-digit number. Both mean the range is full.
    if (next.size() != 8 || !next.startsWith(digits))
        throw Refusal(QStringLiteral("该类别下的商品编号已用完，无法再增加商品！"));
    return next;
}

// The node must already be stored with its name and parent. Finding the code and writing it share
// one transaction, so that no other writer takes the same code in between.
QString saveNewGoodsClassCode(int cid)
{
    Transaction tx;
    const QString name = dm().queryScalar(QStringLiteral("select gc_name from jxc_goodsclass where gc_cid=?"), {cid});
    const QString code = nextGoodsClassSn(QString::number(cid));
    dm().execSql(QStringLiteral("update jxc_goodsclass set gc_sn=?,gc_jm=? where gc_cid=?"),
                 {code, pinyinInitials(name), cid});
    reopenGoodsClassList();
    tx.commit();
    return code;
}

// No row updated means the node does not exist, and the call is refused before the commit. The
// code in gc_sn stays as it was.
void renameGoodsClass(int cid, const QString &name)
{
    Transaction tx;
    if (dm().execSql(QStringLiteral("update jxc_goodsclass set gc_name=?,gc_jm=? where gc_cid=?"),
                     {name, pinyinInitials(name), cid}) == 0)
        throw Refusal(QStringLiteral("商品类别不存在！"));
    reopenGoodsClassList();
    tx.commit();
}
