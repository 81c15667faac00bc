/*
 * Keeps the table jxc_xsrhz in step with the sales lines, their headers and the goods by means of
 * SQL triggers. A row holds the quantity, amount and number of line-header pairs of one day,
 * either for all goods (lx 0, empty gc_sn) or for one goods class (lx 1), with columns of its own
 * for each of the two sides. addTo() and figures() write the SQL both for the triggers, which add
 * and take away single changes, and for rebuild(), which fills the table anew. comparison()
 * supplies the selects that set the kept days against freshly summed ones.
 */
#include "core/salesdays.h"

#include "core/datamodule.h"
#include "core/keptsummary.h"


namespace SalesDays {

namespace {

using KeptSummary::units;

// One side of the sales: its lines, headers, date and figure columns, and
// the columns of the summary it adds to.
struct Side {
    const char *lines;
    const char *headers;
    const char *date;
    const char *quantity;
    const char *amount;
    // Begins the names of the side's summary columns; addTo() and comparison() also tell the sides
    // apart by its first letter.
    const char *prefix; // xs or th
};

constexpr Side kSides[] = {
    {"jxc_lsxssp", "jxc_lsxsd", "ls_xsrq", "ls_sl", "ls_zje", "xs"},
    {"jxc_xsthsp", "jxc_xsthd", "th_xsrq", "th_sl", "th_zje", "th"},
};

QString L(const char *s) { return QString::fromLatin1(s); }

// The rows of `select` (day, kind, class, quantity, amount, pairs) added to
// the side's columns; `sign` "-" takes them away.
QString addTo(const Side &s, const QString &select)
{
    // The select delivers zeros for the other side, which count only when the row is new: on a
    // conflict just the side's own columns are added to, so a th pair on a day with xs_n 3 leaves
    // that 3 alone. The conflict clause needs a unique key over lx, gc_sn and rq. SQLite would
    // read an `on` straight after a from clause as a join condition; the where and group by ending
    // each select keep the two apart.
    return QStringLiteral("insert into jxc_xsrhz (rq,lx,gc_sn,%1_sl,%1_zje,%1_n,%2_sl,%2_zje,%2_n) %3 "
                          "on conflict(lx,gc_sn,rq) do update set %1_sl=%1_sl+excluded.%1_sl,"
                          "%1_zje=%1_zje+excluded.%1_zje,%1_n=%1_n+excluded.%1_n")
        .arg(L(s.prefix), QLatin1String(s.prefix[0] == 'x' ? "th" : "xs"), select);
}

// The select of the figures of a set of pairs; `x` names the line's values
// and `day` the header's day.
QString figures(const Side &s, const QString &day, const QString &kind, const QString &cls, const QString &x,
                const QString &sign, const QString &from)
{
    // The sign stands before each aggregate, so a header with two lines counts 2 when added and -2
    // when taken away. Callers end `from` with a group by: then no pairs give no row at all, where
    // a bare aggregate would give one row with NULL sums.
    return QStringLiteral("select substr(%1,1,10),%2,%3,%4sum(%5),%4sum(%6),%4count(*),0,0,0 %7")
        .arg(day, kind, cls, sign, units(x + QLatin1Char('.') + L(s.quantity)),
             units(x + QLatin1Char('.') + L(s.amount)), from);
}

// --- the pairs a changed row takes part in -------------------------------------

// A line `r` (new or old): with its header, and with its header and goods.
QStringList lineChange(const Side &s, const QString &r, const QString &sign)
{
    // The line's values come from the trigger's row and the header gives just the day. A line
    // saved before its header finds no pair and adds nothing; headerChange() counts it when the
    // header arrives. Goods without a class are left out of the second statement, so the classes
    // of a day may sum to less than its lx 0 row.
    const QString day = QStringLiteral("h.") + L(s.date);
    return {addTo(s, figures(s, day, QStringLiteral("0"), QStringLiteral("''"), r, sign,
                             QStringLiteral("from %1 h where h.gl_djh=%2.gl_djh and %3 is not null group by 1")
                                 .arg(L(s.headers), r, day))),
            addTo(s, figures(s, day, QStringLiteral("1"), QStringLiteral("z.gc_sn"), r, sign,
                             QStringLiteral("from %1 h join jxc_goods z on z.g_sn=%2.g_sn where h.gl_djh=%2.gl_djh "
                                            "and %3 is not null and z.gc_sn is not null group by 1,3")
                                 .arg(L(s.headers), r, day)))};
}

// A header `r`: with each of its lines, and their goods.
QStringList headerChange(const Side &s, const QString &r, const QString &sign)
{
    // The reverse of lineChange(): the day comes from the trigger's row and the figures from the
    // lines stored under its number. When a header's number changes, "old" takes away the lines of
    // the old number and "new" adds those of the new one.
    const QString day = r + QLatin1Char('.') + L(s.date);
    return {addTo(s, figures(s, day, QStringLiteral("0"), QStringLiteral("''"), QStringLiteral("x"), sign,
                             QStringLiteral("from %1 x where x.gl_djh=%2.gl_djh and %3 is not null group by 1")
                                 .arg(L(s.lines), r, day))),
            addTo(s, figures(s, day, QStringLiteral("1"), QStringLiteral("z.gc_sn"), QStringLiteral("x"), sign,
                             QStringLiteral("from %1 x join jxc_goods z on z.g_sn=x.g_sn where x.gl_djh=%2.gl_djh "
                                            "and %3 is not null and z.gc_sn is not null group by 1,3")
                                 .arg(L(s.lines), r, day)))};
}

// A goods row `r`: with every line of its code and the line's header.
QString goodsChange(const Side &s, const QString &r, const QString &sign)
{
    // The lx 0 rows do not depend on the goods, so one statement is enough. The class is a single
    // value of the trigger's row, which is why grouping by day suffices.
    const QString day = QStringLiteral("h.") + L(s.date);
    return addTo(s, figures(s, day, QStringLiteral("1"), r + QStringLiteral(".gc_sn"), QStringLiteral("x"), sign,
                            QStringLiteral("from %1 x join %2 h on h.gl_djh=x.gl_djh where x.g_sn=%3.g_sn "
                                           "and %4 is not null and %3.gc_sn is not null group by 1")
                                .arg(L(s.lines), L(s.headers), r, day)));
}

// Rows left without pairs go, so the table holds only what the lines make.
QString dropEmpty(const QString &where)
{
    // The pair counts decide, not the sums: quantities 5 and -5 sum to 0 while two lines still
    // exist. Both counts must be 0 because the two sides share the row.
    return QStringLiteral("delete from jxc_xsrhz where xs_n=0 and th_n=0 and ") + where;
}

QStringList lineEmptied(const Side &s)
{
    // Looks at the old line's day and class alone, since a row can run empty only where something
    // was taken away.
    const QString days = QStringLiteral("(select substr(h.%1,1,10) from %2 h where h.gl_djh=old.gl_djh)")
                             .arg(L(s.date), L(s.headers));
    return {dropEmpty(QStringLiteral("lx=0 and gc_sn='' and rq in ") + days),
            dropEmpty(QStringLiteral("lx=1 and gc_sn in (select z.gc_sn from jxc_goods z where z.g_sn=old.g_sn) "
                                     "and rq in ") + days)};
}

QStringList headerEmptied(const Side &s)
{
    // The day is read from the old row itself, as its header may be gone from the table. A NULL
    // date equals no rq, so nothing is dropped, and such a header had added nothing.
    const QString day = QStringLiteral("rq=substr(old.%1,1,10)").arg(L(s.date));
    return {dropEmpty(QStringLiteral("lx=0 and gc_sn='' and ") + day),
            dropEmpty(QStringLiteral("lx=1 and gc_sn in (select z.gc_sn from %1 x join jxc_goods z on "
                                     "z.g_sn=x.g_sn where x.gl_djh=old.gl_djh) and ").arg(L(s.lines)) + day)};
}

QString goodsEmptied(const Side &s)
{
    // The class comes from the old goods row, while the days are found through the lines that
    // carry its code.
    return dropEmpty(QStringLiteral("lx=1 and gc_sn=old.gc_sn and rq in (select substr(h.%1,1,10) from %2 x "
                                    "join %3 h on h.gl_djh=x.gl_djh where x.g_sn=old.g_sn)")
                         .arg(L(s.date), L(s.lines), L(s.headers)));
}

using KeptSummary::Trigger;

const QString Prefix = QStringLiteral("tr_xsrhz_");

Trigger trigger(const QString &name, const QString &event, const QString &when, const QStringList &body)
{
    return KeptSummary::trigger(Prefix + name, event, when, body);
}

QList<Trigger> triggers()
{
    QList<Trigger> out;
    for (const Side &s : kSides) {
        const QString p = L(s.prefix);
        // The one list serves both the `update of` clause and the condition, so the two name the
        // same columns.
        const QString lineCols = QStringLiteral("gl_djh,g_sn,%1,%2").arg(L(s.quantity), L(s.amount));
        QString lineWhen;
        // `is not` treats NULL as a value, so a change from NULL to 5 fires the trigger; with `<>`
        // the comparison would be NULL and the change missed.
        for (const QString &c : lineCols.split(QLatin1Char(',')))
            lineWhen += (lineWhen.isEmpty() ? QString() : QStringLiteral(" or ")) + QStringLiteral("old.%1 is not new.%1").arg(c);
        // An update takes the old row away, adds the new one and then drops what ran empty.
        // Quantity 5 changed to 7 adds -5 and +7, and the pair count returns to where it was; a
        // line moved to another header's day may leave its old day at 0, which the last step
        // removes.
        out << trigger(p + QStringLiteral("_line_ins"), QStringLiteral("insert on ") + L(s.lines), QString(),
                       lineChange(s, QStringLiteral("new"), QString()))
            << trigger(p + QStringLiteral("_line_del"), QStringLiteral("delete on ") + L(s.lines), QString(),
                       lineChange(s, QStringLiteral("old"), QStringLiteral("-")) + lineEmptied(s))
            << trigger(p + QStringLiteral("_line_upd"),
                       QStringLiteral("update of %1 on %2").arg(lineCols, L(s.lines)), lineWhen,
                       lineChange(s, QStringLiteral("old"), QStringLiteral("-"))
                           + lineChange(s, QStringLiteral("new"), QString()) + lineEmptied(s));
        out << trigger(p + QStringLiteral("_head_ins"), QStringLiteral("insert on ") + L(s.headers), QString(),
                       headerChange(s, QStringLiteral("new"), QString()))
            << trigger(p + QStringLiteral("_head_del"), QStringLiteral("delete on ") + L(s.headers), QString(),
                       headerChange(s, QStringLiteral("old"), QStringLiteral("-")) + headerEmptied(s))
            << trigger(p + QStringLiteral("_head_upd"),
                       QStringLiteral("update of gl_djh,%1 on %2").arg(L(s.date), L(s.headers)),
                       QStringLiteral("old.gl_djh is not new.gl_djh or old.%1 is not new.%1").arg(L(s.date)),
                       headerChange(s, QStringLiteral("old"), QStringLiteral("-"))
                           + headerChange(s, QStringLiteral("new"), QString()) + headerEmptied(s));
    }
    // The goods belong to both sides, so each event gets one trigger whose body is collected over
    // the two.
    QStringList ins, del, upd;
    for (const Side &s : kSides) {
        ins << goodsChange(s, QStringLiteral("new"), QString());
        del << goodsChange(s, QStringLiteral("old"), QStringLiteral("-"));
        upd << goodsChange(s, QStringLiteral("old"), QStringLiteral("-"))
            << goodsChange(s, QStringLiteral("new"), QString());
    }
    // By now both sides have been taken away, so a class with one pair on each side of a day
    // stands at 0 and 0 and can go.
    for (const Side &s : kSides) {
        del << goodsEmptied(s);
        upd << goodsEmptied(s);
    }
    out << trigger(QStringLiteral("goods_ins"), QStringLiteral("insert on jxc_goods"), QString(), ins)
        << trigger(QStringLiteral("goods_del"), QStringLiteral("delete on jxc_goods"), QString(), del)
        << trigger(QStringLiteral("goods_upd"), QStringLiteral("update of g_sn,gc_sn on jxc_goods"),
                   QStringLiteral("old.g_sn is not new.g_sn or old.gc_sn is not new.gc_sn"), upd);
    return out;
}

const QList<Trigger> &allTriggers()
{
    // Built once, at the first call, so making, dropping and checking the triggers work from the
    // same list.
    static const QList<Trigger> t = triggers();
    return t;
}

// The steps of SQLite's virtual machine a line takes in the rebuild, its
// sums per day and per class together (some 40 and 60 with SQLite 3.40,
// the day's header and the goods looked up for each).
constexpr qint64 StepsPerLine = 100;

// An estimate from the line counts alone: 20,000 lines on both sides together give 2,000,000
// steps. Lines without a header are counted too.
qint64 rebuildWork(TF_DataModule &dm)
{
    qint64 lines = 0;
    for (const Side &s : kSides)
        lines += dm.queryScalar(QStringLiteral("select count(*) from ") + L(s.lines)).toLongLong();
    return lines * StepsPerLine;
}

}

void rebuild(TF_DataModule &dm)
{
    KeptSummary::dropTriggers(dm, allTriggers());
    // addTo() adds to rows already there, so filling without emptying first would double the
    // figures.
    dm.execSql(QStringLiteral("delete from jxc_xsrhz"));
    for (const Side &s : kSides) {
        // Two passes a side, per day and per day and class. The second side meets days the first
        // has already made and fills its own columns through the conflict clause.
        const QString day = QStringLiteral("h.") + L(s.date);
        const QString pairs = QStringLiteral("from %1 x join %2 h on h.gl_djh=x.gl_djh ").arg(L(s.lines), L(s.headers));
        dm.execSql(addTo(s, figures(s, day, QStringLiteral("0"), QStringLiteral("''"), QStringLiteral("x"), QString(),
                                    pairs + QStringLiteral("where %1 is not null group by 1").arg(day))));
        dm.execSql(addTo(s, figures(s, day, QStringLiteral("1"), QStringLiteral("z.gc_sn"), QStringLiteral("x"),
                                    QString(),
                                    pairs + QStringLiteral("join jxc_goods z on z.g_sn=x.g_sn where %1 is not null "
                                                           "and z.gc_sn is not null group by 1,3")
                                                .arg(day))));
    }
    KeptSummary::makeTriggers(dm, allTriggers());
}

bool intact(TF_DataModule &dm)
{
    return KeptSummary::intact(dm, QString::fromLatin1(Table), Prefix, allTriggers());
}

KeptSummary::Comparison comparison()
{
    // Each side's figures per day under its own columns.
    QStringList sides;
    // figures() puts the side's own numbers first, but `union all` matches columns by position.
    // The names given in d let each side be read back in the fixed order xs, th: a th row of 5,
    // 80, 1, 0, 0, 0 becomes 0, 0, 0, 5, 80, 1. The outer select is there because SQLite takes no
    // `with` directly inside a part of a union.
    for (const Side &s : kSides) {
        const QString day = QStringLiteral("h.") + L(s.date);
        const QString own = L(s.prefix), other = QLatin1String(s.prefix[0] == 'x' ? "th" : "xs");
        sides << QStringLiteral("select * from (with d(rq,lx,gc_sn,%1_sl,%1_zje,%1_n,%2_sl,%2_zje,%2_n) as (%3) "
                                "select rq,xs_sl,xs_zje,xs_n,th_sl,th_zje,th_n from d)")
                     .arg(own, other,
                          figures(s, day, QStringLiteral("0"), QStringLiteral("''"), QStringLiteral("x"), QString(),
                                  QStringLiteral("from %1 x join %2 h on h.gl_djh=x.gl_djh where %3 is not null group by 1")
                                      .arg(L(s.lines), L(s.headers), day)));
    }
    // Used in both selects, so their columns agree in name and order. In the fresh one it also
    // merges the two sides' rows of a day into one.
    const QString sums = QStringLiteral("rq,sum(xs_sl) as xs_sl,sum(xs_zje) as xs_zje,sum(xs_n) as xs_n,"
                                        "sum(th_sl) as th_sl,sum(th_zje) as th_zje,sum(th_n) as th_n");
    // The kept figures are read from the lx 0 rows; adding the class rows would count the lines of
    // classed goods twice.
    return {QStringLiteral("每日销售汇总（jxc_xsrhz）"), QStringLiteral("rq"),
            QStringLiteral("select %1 from jxc_xsrhz where lx=0 group by rq").arg(sums),
            QStringLiteral("select %1 from (%2) group by rq").arg(sums, sides.join(QStringLiteral(" union all "))),
            {}, {}, {}, intact, rebuild};
}

void ensure(TF_DataModule &dm, const KeptSummary::Expect &expect)
{
    KeptSummary::ensure(dm, QString::fromLatin1(Table), Prefix, allTriggers(), rebuild, rebuildWork, expect);
}

}
