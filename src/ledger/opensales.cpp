#include "ledger/opensales.h"

#include "core/datamodule.h"
#include "core/keptsummary.h"
#include "core/schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

namespace OpenSales {

namespace {

using KeptSummary::Trigger;

const QString Prefix = QStringLiteral("tr_hyqk_");

// What is open on the sale header `alias`, as stored money.
QString openSql(const QString &alias)
{
    return QStringLiteral("round(coalesce(%1.ls_yfje,0)-coalesce(%1.ls_sfje,0),4)").arg(alias);
}

QString placeDaySql(const QString &alias)
{
    return QStringLiteral("coalesce(js.js_rq,substr(%1.ls_xsrq,1,10))").arg(alias);
}

QString placeOrderSql()
{
    return QStringLiteral("coalesce(js.js_xh,0)");
}

// The member's wholesale sales among the headers `where` picks, with the
// kept table's columns: what the table holds of them (`open`: only those
// with something open, as the order reads them).
QString derivedSql(const QString &where, bool open)
{
    return QStringLiteral("select s.gl_djh as gl_djh,s.hy_sn as hy_sn,%1 as qk_rq,%2 as qk_xh,max(%3,0) as qk_je "
                          "from jxc_lsxsd s%4 where %5 and s.ls_zt='pf' and coalesce(s.hy_sn,'')<>''%6")
        .arg(placeDaySql(QStringLiteral("s")), placeOrderSql(), KeptSummary::units(openSql(QStringLiteral("s"))),
             placeJoinSql(QStringLiteral("s")), where,
             open ? QStringLiteral(" and %1>0").arg(openSql(QStringLiteral("s"))) : QString());
}

// The sale numbered `number` (an SQL expression) made what it is now: its
// row kept where it stands (its id too, so that a posting and its deletion
// leave the table as it was), or gone with the sale.
QStringList refresh(const QString &number)
{
    return {QStringLiteral("insert into jxc_hyqkd (gl_djh,hy_sn,qk_rq,qk_xh,qk_je) %1 on conflict(gl_djh) do update "
                           "set hy_sn=excluded.hy_sn,qk_rq=excluded.qk_rq,qk_xh=excluded.qk_xh,qk_je=excluded.qk_je "
                           "where hy_sn is not excluded.hy_sn or qk_rq is not excluded.qk_rq or qk_xh is not "
                           "excluded.qk_xh or qk_je is not excluded.qk_je")
                .arg(derivedSql(QStringLiteral("s.gl_djh=%1").arg(number), false)),
            QStringLiteral("delete from jxc_hyqkd where gl_djh=%1 and not exists (select 1 from jxc_lsxsd s where "
                           "s.gl_djh=%1 and s.ls_zt='pf' and coalesce(s.hy_sn,'')<>'')")
                .arg(number)};
}

// The place of the kept sale numbered `number` made what its own settlement
// row (or its day) says.
QString replace(const QString &number)
{
    return QStringLiteral("update jxc_hyqkd set (qk_rq,qk_xh)=(select %1 from jxc_lsxsd s%2 where s.gl_djh=jxc_hyqkd.gl_djh) "
                          "where gl_djh=%3")
        .arg(placeSql(QStringLiteral("s")), placeJoinSql(QStringLiteral("s")), number);
}

// A kept row `r` (new or old) added to its member's totals, or taken off
// them in two statements: the figures, then the member's row when it has
// no kept row left.
QString addTotal(const QString &r)
{
    return QStringLiteral("insert into jxc_hyqkhz (hy_sn,qk_n,qk_je) values (%1.hy_sn,1,%1.qk_je) on conflict(hy_sn) do "
                          "update set qk_n=qk_n+1,qk_je=qk_je+excluded.qk_je")
        .arg(r);
}

QStringList takeTotal(const QString &r)
{
    return {QStringLiteral("update jxc_hyqkhz set qk_n=qk_n-1,qk_je=qk_je-%1.qk_je where hy_sn=%1.hy_sn").arg(r),
            QStringLiteral("delete from jxc_hyqkhz where hy_sn=%1.hy_sn and qk_n=0").arg(r)};
}

Trigger trigger(const QString &name, const QString &event, const QString &when, const QStringList &body)
{
    return KeptSummary::trigger(Prefix + name, event, when, body);
}

// Each trigger's program is made into every statement that writes its
// table's columns named, when the statement is prepared: the writes a
// posting makes (a sale's received amount, a settlement row's amount) fire
// one short statement or none, so that preparing them stays cheap.
QList<Trigger> triggers()
{
    const QString rowRead = QStringLiteral("js_djh,gl_djh,js_lx,js_rq,js_xh");
    const QString openNow = QStringLiteral("max(%1,0)").arg(KeptSummary::units(openSql(QStringLiteral("new"))));
    return {
        // A sale posted: its number is new to the table.
        trigger(QStringLiteral("sale_ins"), QStringLiteral("insert on jxc_lsxsd"), QString(),
                {QStringLiteral("insert into jxc_hyqkd (gl_djh,hy_sn,qk_rq,qk_xh,qk_je) ")
                 + derivedSql(QStringLiteral("s.gl_djh=new.gl_djh"), false)}),
        trigger(QStringLiteral("sale_del"), QStringLiteral("delete on jxc_lsxsd"), QString(),
                {QStringLiteral("delete from jxc_hyqkd where gl_djh=old.gl_djh")}),
        // What makes it a member's wholesale sale, and its day.
        trigger(QStringLiteral("sale_key"), QStringLiteral("update of gl_djh,hy_sn,ls_zt,ls_xsrq on jxc_lsxsd"), QString(),
                QStringList{QStringLiteral("delete from jxc_hyqkd where gl_djh=old.gl_djh and old.gl_djh is not "
                                           "new.gl_djh")}
                    + refresh(QStringLiteral("new.gl_djh"))),
        // What is open on it.
        trigger(QStringLiteral("sale_open"), QStringLiteral("update of ls_yfje,ls_sfje on jxc_lsxsd"), QString(),
                {QStringLiteral("update jxc_hyqkd set qk_je=%1 where gl_djh=new.gl_djh and qk_je is not %1").arg(openNow)}),
        // A sale's own settlement row gives its place (without one, the start
        // of its day); the other rows leave it alone, and so does a row's
        // amount changing.
        trigger(QStringLiteral("row_ins"), QStringLiteral("insert on jxc_hyjs"), QStringLiteral("new.js_lx=0"),
                {QStringLiteral("update jxc_hyqkd set qk_rq=coalesce(new.js_rq,qk_rq),qk_xh=coalesce(new.js_xh,0) "
                                "where gl_djh=new.gl_djh and new.js_djh=new.gl_djh")}),
        trigger(QStringLiteral("row_del"), QStringLiteral("delete on jxc_hyjs"), QStringLiteral("old.js_lx=0"),
                {QStringLiteral("update jxc_hyqkd set qk_rq=(select substr(s.ls_xsrq,1,10) from jxc_lsxsd s where "
                                "s.gl_djh=old.gl_djh),qk_xh=0 where gl_djh=old.gl_djh and old.js_djh=old.gl_djh")}),
        trigger(QStringLiteral("row_upd"), QStringLiteral("update of %1 on jxc_hyjs").arg(rowRead),
                QStringLiteral("old.js_lx=0 or new.js_lx=0"),
                {replace(QStringLiteral("old.gl_djh")), replace(QStringLiteral("new.gl_djh"))}),
        // The totals follow the rows.
        trigger(QStringLiteral("ins"), QStringLiteral("insert on jxc_hyqkd"), QString(), {addTotal(QStringLiteral("new"))}),
        trigger(QStringLiteral("del"), QStringLiteral("delete on jxc_hyqkd"), QString(), takeTotal(QStringLiteral("old"))),
        trigger(QStringLiteral("open"), QStringLiteral("update of qk_je on jxc_hyqkd"),
                QStringLiteral("old.hy_sn is new.hy_sn"),
                {QStringLiteral("update jxc_hyqkhz set qk_je=qk_je+new.qk_je-old.qk_je where hy_sn=new.hy_sn")}),
        trigger(QStringLiteral("member"), QStringLiteral("update of hy_sn on jxc_hyqkd"),
                QStringLiteral("old.hy_sn is not new.hy_sn"),
                QStringList{takeTotal(QStringLiteral("old")).first(), addTotal(QStringLiteral("new")),
                            takeTotal(QStringLiteral("old")).last()}),
    };
}

const QList<Trigger> &allTriggers()
{
    static const QList<Trigger> t = triggers();
    return t;
}

// Some 30 steps of SQLite's machine for each sale header read, its own
// settlement row looked up.
constexpr qint64 StepsPerSale = 30;

qint64 rebuildWork(TF_DataModule &dm)
{
    return StepsPerSale * KeptSummary::rowSpan(dm, QStringLiteral("jxc_lsxsd"));
}

// What intact() last found on this thread, for the file's schema as it
// then was.
struct Known {
    const TF_DataModule *dm = nullptr;
    QString path;
    qint64 schemaVersion = -1;
    bool intact = false;
};

Known &known()
{
    thread_local Known k;
    return k;
}

qint64 schemaVersion(TF_DataModule &dm)
{
    return dm.queryScalar(QStringLiteral("pragma schema_version")).toLongLong();
}

bool lookedAt(TF_DataModule &dm)
{
    const bool whole = KeptSummary::intact(dm, QString::fromLatin1(Table), Prefix, allTriggers())
                       && dm.tableExists(QString::fromLatin1(TotalsTable));
    known() = {&dm, dm.databasePath(), schemaVersion(dm), whole};
    return whole;
}

}

QString placeJoinSql(const QString &alias)
{
    return QStringLiteral(" left join jxc_hyjs js on js.js_djh=%1.gl_djh and js.gl_djh=%1.gl_djh and js.js_lx=0")
        .arg(alias);
}

QString placeSql(const QString &alias)
{
    return placeDaySql(alias) + QLatin1Char(',') + placeOrderSql();
}

QString orderedSql(TF_DataModule &dm)
{
    const QString from = intact(dm) ? QString::fromLatin1(Table)
                                    : QLatin1Char('(') + derivedSql(QStringLiteral("1"), true) + QLatin1Char(')');
    return QStringLiteral("select gl_djh,qk_rq,qk_xh,qk_je from %1 where hy_sn=? and qk_je>0 order by qk_rq,qk_xh,gl_djh")
        .arg(from);
}

Money openSum(TF_DataModule &dm, const QString &memberSn, const QStringList &leaving)
{
    const QString left = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(leaving)).toJson(QJsonDocument::Compact));
    if (!intact(dm))
        return Money::fromRaw(dm.queryScalar(QStringLiteral("select coalesce(sum(qk_je),0) from (%1) where hy_sn=? and "
                                                            "gl_djh not in (select value from json_each(?))")
                                                 .arg(derivedSql(QStringLiteral("1"), true)),
                                             {memberSn, left})
                                  .toLongLong());
    return Money::fromRaw(dm.queryScalar(QStringLiteral("select coalesce((select qk_je from jxc_hyqkhz where hy_sn=?),0)-"
                                                        "coalesce((select sum(qk_je) from jxc_hyqkd where hy_sn=? and "
                                                        "gl_djh in (select value from json_each(?))),0)"),
                                         {memberSn, memberSn, left})
                              .toLongLong());
}

void pause(TF_DataModule &dm)
{
    known() = {};
    KeptSummary::dropTriggers(dm, allTriggers());
}

void rebuild(TF_DataModule &dm)
{
    known() = {};
    KeptSummary::dropTriggers(dm, allTriggers());
    KeptSummary::createMissing(dm, QString::fromLatin1(Table));
    KeptSummary::createMissing(dm, QString::fromLatin1(TotalsTable));
    // The rows are written before the table's indexes are made: the shop
    // set's 66,667 wholesale sales took 165 ms into the indexed table, 64 ms
    // into the bare one and 83 ms for its indexes after.
    const Schema::Table *kept = Schema::table(QString::fromLatin1(Table));
    for (const Schema::Index &ix : kept->indexes)
        dm.execSql(QStringLiteral("drop index if exists ") + ix.name);
    dm.execSql(QStringLiteral("delete from jxc_hyqkd"));
    dm.execSql(QStringLiteral("delete from jxc_hyqkhz"));
    dm.execSql(QStringLiteral("insert into jxc_hyqkd (gl_djh,hy_sn,qk_rq,qk_xh,qk_je) ")
               + derivedSql(QStringLiteral("1"), false));
    for (const QString &sql : Schema::createIndexSql(*kept))
        dm.execSql(sql);
    dm.execSql(QStringLiteral("insert into jxc_hyqkhz (hy_sn,qk_n,qk_je) select hy_sn,count(*),sum(qk_je) from "
                              "jxc_hyqkd group by hy_sn"));
    KeptSummary::makeTriggers(dm, allTriggers());
}

void ensure(TF_DataModule &dm, const KeptSummary::Expect &expect)
{
    // Looked at afresh: a file put in place under the same name (a
    // restore) may hold another build's triggers.
    if (lookedAt(dm))
        return;
    {
        Transaction tx(dm);
        // A trigger of another build goes, whatever its name now.
        KeptSummary::dropStale(dm, Prefix);
        if (expect)
            expect(rebuildWork(dm));
        rebuild(dm);
        tx.commit();
    }
    lookedAt(dm);
}

KeptSummary::Comparison comparison()
{
    // Both tables in one: a member on whom they disagree has two rows, and
    // one of them differs from what is derived.
    return {QStringLiteral("会员未结销售（jxc_hyqkd、jxc_hyqkhz）"), QStringLiteral("hy_sn"),
            QStringLiteral("select hy_sn,qk_n as n,qk_je as je from jxc_hyqkhz union select hy_sn,count(*),sum(qk_je) "
                           "from jxc_hyqkd group by hy_sn"),
            QStringLiteral("select hy_sn,count(*) as n,sum(qk_je) as je from (%1) group by hy_sn")
                .arg(derivedSql(QStringLiteral("1"), false)),
            {}, {}, {}, intact, rebuild};
}

bool intact(TF_DataModule &dm)
{
    const Known &k = known();
    if (k.dm == &dm && k.path == dm.databasePath() && k.schemaVersion == schemaVersion(dm))
        return k.intact;
    return lookedAt(dm);
}

}
