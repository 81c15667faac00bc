#include "core/goodstotals.h"

#include "core/datamodule.h"
#include "core/keptsummary.h"

namespace GoodsTotals {

namespace {

using KeptSummary::units;

const QString Prefix = QStringLiteral("tr_spljhz_");

// The columns a line adds to, in the order of the values below.
const QString Columns = QStringLiteral("g_sn,ck_sn,xs_n,xs_sl,xs_sln,xs_zje,xs_zjen,xs_lr,xs_lrn,xs_odd,"
                                       "cg_n,cg_sl,cg_sln,cg_odd");

// 1 for a value that is no number of at most four places, give or take the
// last bits of its binary form: a text, a number the ten-thousandths would
// round, or one too large for them to add up safely.
QString odd(const QString &value)
{
    return QStringLiteral("(%1 is not null and (typeof(%1)<>'real' or abs(%1)>=1e10 or "
                          "abs(%1*10000-round(%1*10000))>0.001))")
        .arg(value);
}

QString saleSide(const QString &r) { return QStringLiteral("lower(%1.gl_flag) in ('xs','xt')").arg(r); }
QString purchaseSide(const QString &r) { return QStringLiteral("lower(%1.gl_flag) in ('cj','ct')").arg(r); }
// Two lists of two kinds, not one of four: SQLite tests a list of more than
// two values through a table of its own, made again on every run of a
// trigger, which cost a posting of 100 lines ten times its own work.
QString kept(const QString &r)
{
    return QStringLiteral("%1.g_sn is not null and (%2 or %3)").arg(r, saleSide(r), purchaseSide(r));
}

// The figures line `r` adds, each wrapped by `wrap` (a sum, a sign).
QString figures(const QString &r, const QString &wrap)
{
    const auto col = [&](const char *c) { return r + QLatin1Char('.') + QLatin1String(c); };
    const QString s = QStringLiteral("(%1)").arg(saleSide(r)), p = QStringLiteral("(%1)").arg(purchaseSide(r));
    const QStringList values = {
        s,
        s + QLatin1Char('*') + units(col("gl_sl")),
        s + QStringLiteral("*(%1 is not null)").arg(col("gl_sl")),
        s + QLatin1Char('*') + units(col("gl_zje")),
        s + QStringLiteral("*(%1 is not null)").arg(col("gl_zje")),
        s + QLatin1Char('*') + units(col("gl_lr")),
        s + QStringLiteral("*(%1 is not null)").arg(col("gl_lr")),
        s + QStringLiteral("*(%1 or %2 or %3)").arg(odd(col("gl_sl")), odd(col("gl_zje")), odd(col("gl_lr"))),
        p,
        p + QLatin1Char('*') + units(col("gl_sl")),
        p + QStringLiteral("*(%1 is not null)").arg(col("gl_sl")),
        p + QLatin1Char('*') + odd(col("gl_sl")),
    };
    QStringList out;
    for (const QString &v : values)
        out << wrap.arg(v);
    return out.join(QLatin1Char(','));
}

// Adds the select's rows (goods, warehouse, figures) to the table.
QString addTo(const QString &select)
{
    QString update;
    for (const QString &c : Columns.split(QLatin1Char(',')).mid(2))
        update += (update.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("%1=%1+excluded.%1").arg(c);
    return QStringLiteral("insert into jxc_spljhz (%1) %2 on conflict(g_sn,ck_sn) do update set %3")
        .arg(Columns, select, update);
}

// Line `r` (new, or old with `sign` "-") added to its row.
QString lineChange(const QString &r, const QString &sign)
{
    return addTo(QStringLiteral("select %1.g_sn,ifnull(%1.ck_sn,''),%2 where %3")
                     .arg(r, figures(r, sign + QStringLiteral("(%1)")), kept(r)));
}

// The row of the old line goes when no line is left in it.
const QString DropEmpty = QStringLiteral("delete from jxc_spljhz where g_sn=old.g_sn and ck_sn=ifnull(old.ck_sn,'') "
                                         "and xs_n=0 and cg_n=0");

QList<KeptSummary::Trigger> triggers()
{
    const QString on = QStringLiteral(" on jxc_goodslist");
    const QString read = QStringLiteral("gl_flag,g_sn,ck_sn,gl_sl,gl_zje,gl_lr");
    QString changed;
    for (const QString &c : read.split(QLatin1Char(',')))
        changed += (changed.isEmpty() ? QString() : QStringLiteral(" or ")) + QStringLiteral("old.%1 is not new.%1").arg(c);
    return {
        KeptSummary::trigger(Prefix + QStringLiteral("ins"), QStringLiteral("insert") + on, kept(QStringLiteral("new")),
                             {lineChange(QStringLiteral("new"), QString())}),
        KeptSummary::trigger(Prefix + QStringLiteral("del"), QStringLiteral("delete") + on, kept(QStringLiteral("old")),
                             {lineChange(QStringLiteral("old"), QStringLiteral("-")), DropEmpty}),
        KeptSummary::trigger(Prefix + QStringLiteral("upd"), QStringLiteral("update of ") + read + on,
                             QStringLiteral("(%1 or %2) and (%3)")
                                 .arg(kept(QStringLiteral("old")), kept(QStringLiteral("new")), changed),
                             {lineChange(QStringLiteral("old"), QStringLiteral("-")),
                              lineChange(QStringLiteral("new"), QString()), DropEmpty}),
    };
}

const QList<KeptSummary::Trigger> &allTriggers()
{
    static const QList<KeptSummary::Trigger> t = triggers();
    return t;
}

}

void rebuild(TF_DataModule &dm)
{
    KeptSummary::dropTriggers(dm, allTriggers());
    dm.execSql(QStringLiteral("delete from jxc_spljhz"));
    dm.execSql(addTo(QStringLiteral("select x.g_sn,ifnull(x.ck_sn,'') collate nocase,%1 from jxc_goodslist x "
                                    "where %2 group by 1,2")
                         .arg(figures(QStringLiteral("x"), QStringLiteral("sum(%1)")), kept(QStringLiteral("x")))));
    KeptSummary::makeTriggers(dm, allTriggers());
}

bool intact(TF_DataModule &dm)
{
    return KeptSummary::intact(dm, QString::fromLatin1(Table), Prefix, allTriggers());
}

void ensure(TF_DataModule &dm)
{
    KeptSummary::ensure(dm, QString::fromLatin1(Table), Prefix, allTriggers(), rebuild);
}

}
