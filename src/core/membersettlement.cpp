#include "core/membersettlement.h"

#include "core/datamodule.h"
#include "core/fastquery.h"


#include <algorithm>
#include <limits>

namespace Settlement {

namespace {

Money lesser(Money a, Money b)
{
    return a < b ? a : b;
}

const QString WalkIn = QStringLiteral("100001");

}

bool before(const Event &a, const Event &b)
{
    return a.day != b.day ? a.day < b.day : a.seq < b.seq;
}

void run(State &state, const Event &e, QList<Row> &rows)
{
    if (e.sale) {
        const Money takes = state.pool > Money() ? lesser(state.pool, e.rest) : Money();
        state.pool -= takes;
        rows << Row{e.document, e.document, SaleTakes, takes};
        if (e.rest - takes > Money())
            state.open.push_back({e.document, e.rest - takes});
    }
    for (const int kind : {MoneyRow, CardRow}) {
        Money left = kind == MoneyRow ? e.money : e.card;
        if (!(left > Money()))
            continue;
        auto settle = [&](OpenSale &s) {
            const Money part = lesser(left, s.open);
            if (!(part > Money()))
                return;
            s.open -= part;
            left -= part;
            rows << Row{e.document, s.number, kind, part};
        };
        if (!e.forSale.isEmpty())
            for (OpenSale &s : state.open)
                if (s.number == e.forSale) {
                    settle(s);
                    break;
                }
        Money toCard;
        if (state.pool.isNegative() && left > Money()) {
            const Money part = lesser(left, -state.pool);
            state.pool += part;
            left -= part;
            toCard += part;
        }
        while (left > Money() && !state.open.empty()) {
            settle(state.open.front());
            if (!(state.open.front().open > Money()))
                state.open.pop_front();
        }
        state.pool += left;
        toCard += left;
        if (toCard > Money())
            rows << Row{e.document, QString(), kind, toCard};
        // The sale a payment was taken for may have closed out of turn.
        std::erase_if(state.open, [](const OpenSale &s) { return !(s.open > Money()); });
    }
    if (e.debit > Money()) {
        state.pool -= e.debit;
        rows << Row{e.document, QString(), DebitRow, e.debit};
    }
}

QHash<QString, QList<Event>> documents(TF_DataModule &dm, const QString &memberSn, bool keptOrder)
{
    struct Read {
        QString member;
        Event e;
        Money cash, received, stored;
    };
    QHash<QString, QList<Event>> out;
    const Params params = memberSn.isEmpty() ? Params() : Params{memberSn};
    auto whose = [&](const QString &column) {
        return memberSn.isEmpty() ? QStringLiteral(" and coalesce(%1,'') not in ('','%2')").arg(column, WalkIn)
                                  : QStringLiteral(" and %1=?").arg(column);
    };
    QHash<QString, int> rankOf; // sales 0, returns 1, the rest 2
    // Without a kept order, a day's documents stand in the order their cash
    // journal rows were written (every sale, return and payment writes one);
    // top-ups and transfers, whose rows name no document, after them.
    QHash<QString, qint64> journal;
    auto journalOf = [&journal](const QString &document, const QVariant &id) {
        if (!id.isNull())
            journal.insert(document, id.toLongLong());
    };
    auto add = [&](const QString &member, Event e, int rank) {
        if (e.empty())
            return;
        rankOf.insert(e.document, rank);
        out[member] << e;
    };
    // Each document moves the balance by what its posting put there: a sale
    // its cash-back and any overpayment less what it left unpaid, a counter
    // sale its cash-back less its card payment, a return what it put on the
    // card less the cash-back it took back.
    auto put = [](Event &e, Money amount) {
        if (amount > Money())
            e.card = amount;
        else if (amount.isNegative())
            e.debit = -amount;
    };
    {
        const QueryResult q = FastQuery::read(dm.db(), 
            // Only the sales that moved the balance: a wholesale sale not
            // paid exactly with its cash, a counter sale paid from the card,
            // a cash-back.
            QStringLiteral("select s.hy_sn,s.gl_djh,substr(s.ls_xsrq,1,10),s.ls_zt,round(coalesce(s.ls_yfje,0)-"
                           "coalesce(s.pos_xj,0),4),coalesce(s.pos_czk,0),coalesce(j.jf_fxje,0),"
                           "(select min(x.id) from jxc_xjyh x where x.gl_djh=s.gl_djh) from jxc_lsxsd s "
                           "left join jxc_djjf j on j.gl_djh=s.gl_djh where ((s.ls_zt='pf' and "
                           "round(coalesce(s.ls_yfje,0)-coalesce(s.pos_xj,0),4)<>0) or (s.ls_zt='qtxs' and "
                           "coalesce(s.pos_czk,0)<>0) or (s.ls_zt in ('pf','qtxs') and coalesce(j.jf_fxje,0)<>0))")
                + whose(QStringLiteral("s.hy_sn")),
            params);
        for (int r = 0; r < q.rowCount(); ++r) {
            Event e;
            e.document = q.value(r, 1).toString();
            e.day = q.value(r, 2).toString();
            const Money bonus = Money::fromVariant(q.value(r, 6));
            if (q.value(r, 3).toString() == QLatin1String("pf")) {
                const Money rest = Money::fromVariant(q.value(r, 4));
                e.sale = rest > Money();
                e.rest = e.sale ? rest : Money();
                put(e, bonus + (e.sale ? Money() : -rest));
            } else {
                put(e, bonus - Money::fromVariant(q.value(r, 5)));
            }
            journalOf(e.document, q.value(r, 7));
            add(q.value(r, 0).toString(), e, 0);
        }
    }
    {
        const QueryResult q = FastQuery::read(dm.db(), 
            QStringLiteral("select t.hy_sn,t.gl_djh,substr(t.th_xsrq,1,10),coalesce(t.pos_czk,0),coalesce(j.jf_fxje,0),"
                           "(select min(x.id) from jxc_xjyh x where x.gl_djh=t.gl_djh) "
                           "from jxc_xsthd t left join jxc_djjf j on j.gl_djh=t.gl_djh where 1")
                + whose(QStringLiteral("t.hy_sn")),
            params);
        for (int r = 0; r < q.rowCount(); ++r) {
            Event e;
            e.document = q.value(r, 1).toString();
            e.day = q.value(r, 2).toString();
            put(e, -Money::fromVariant(q.value(r, 3)) + Money::fromVariant(q.value(r, 4)));
            journalOf(e.document, q.value(r, 5));
            add(q.value(r, 0).toString(), e, 1);
        }
    }
    {
        const QueryResult q = FastQuery::read(dm.db(), 
            // A payment takes its place on the day its money came (its cash
            // journal row); the voucher is dated the day it was written.
            QStringLiteral("select k.hy_sn,k.kf_sn,coalesce((select substr(min(x.xj_rq),1,10) from jxc_xjyh x where "
                           "x.gl_djh=k.kf_sn),substr(k.kf_fkrq,1,10)),coalesce(k.kf_je,0),coalesce(k.gl_djh,''),"
                           "(select min(x.id) from jxc_xjyh x where x.gl_djh=k.kf_sn) "
                           "from jxc_khfk k where coalesce(k.hy_sn,'')<>''")
                + whose(QStringLiteral("k.hy_sn")),
            params);
        // A payment's bonus at the card type's factor is on its journal row.
        QHash<QString, Money> bonus;
        {
            const QueryResult b = FastQuery::read(dm.db(), QStringLiteral("select xf_id,sum(coalesce(xf_yhje,0)) from jxc_hyxf where "
                                                       "coalesce(xf_id,'')<>''")
                                            + whose(QStringLiteral("hy_sn")) + QStringLiteral(" group by xf_id"),
                                        params);
            for (int r = 0; r < b.rowCount(); ++r)
                bonus.insert(b.value(r, 0).toString(), Money::fromVariant(b.value(r, 1)));
        }
        for (int r = 0; r < q.rowCount(); ++r) {
            Event e;
            e.document = q.value(r, 1).toString();
            e.day = q.value(r, 2).toString();
            e.money = Money::fromVariant(q.value(r, 3));
            e.forSale = q.value(r, 4).toString();
            put(e, bonus.value(e.document));
            journalOf(e.document, q.value(r, 5));
            if (e.money.isNegative())
                e.money = Money();
            add(q.value(r, 0).toString(), e, 2);
        }
    }
    {
        // Top-ups and transfers; a member payment's journal row names its voucher.
        const QueryResult q = FastQuery::read(dm.db(), 
            QStringLiteral("select hy_sn,'XF'||id,substr(xf_rq,1,10),coalesce(xf_je,0)+coalesce(xf_yhje,0) from jxc_hyxf "
                           "where xf_zt in ('储值卡续费','会员转帐') and coalesce(xf_id,'')=''")
                + whose(QStringLiteral("hy_sn")),
            params);
        for (int r = 0; r < q.rowCount(); ++r) {
            Event e;
            e.document = q.value(r, 1).toString();
            e.day = q.value(r, 2).toString();
            put(e, Money::fromVariant(q.value(r, 3)));
            add(q.value(r, 0).toString(), e, 2);
        }
    }

    // The order: the day, then the order the rows kept, then the number.
    QHash<QString, qint64> kept;
    if (keptOrder && dm.tableExists(QStringLiteral("jxc_hyjs"))) {
        const QueryResult q = FastQuery::read(dm.db(), QStringLiteral("select js_djh,min(coalesce(js_xh,0)) from jxc_hyjs where 1")
                                        + whose(QStringLiteral("hy_sn")) + QStringLiteral(" group by js_djh"),
                                    params);
        for (int r = 0; r < q.rowCount(); ++r)
            kept.insert(q.value(r, 0).toString(), q.value(r, 1).toLongLong());
    }
    constexpr qint64 Last = std::numeric_limits<qint64>::max();
    auto rank = [&](const Event &e) { return rankOf.value(e.document); };
    for (QList<Event> &events : out) {
        std::sort(events.begin(), events.end(), [&](const Event &a, const Event &b) {
            if (a.day != b.day)
                return a.day < b.day;
            const qint64 ka = kept.value(a.document, Last), kb = kept.value(b.document, Last);
            if (ka != kb)
                return ka < kb;
            const qint64 ja = journal.value(a.document, Last), jb = journal.value(b.document, Last);
            if (ja != jb)
                return ja < jb;
            return rank(a) != rank(b) ? rank(a) < rank(b) : a.document < b.document;
        });
        qint64 seq = 0;
        for (Event &e : events)
            e.seq = ++seq;
    }
    return out;
}

Afresh runAfresh(const QList<Event> &events, Money balance, const QHash<QString, Money> &cashOf)
{
    Afresh a;
    a.events = events;
    State state;
    state.pool = balance;
    for (const Event &e : events)
        state.pool -= e.balanceChange();
    for (const Event &e : events) {
        QList<Row> rows;
        run(state, e, rows);
        if (e.sale)
            a.sales.insert(e.document, SaleFigures{cashOf.value(e.document), e.rest, Money(), Money()});
        for (const Row &r : std::as_const(rows)) {
            if (r.sale.isEmpty() || r.kind == DebitRow)
                continue;
            auto it = a.sales.find(r.sale);
            if (it == a.sales.end())
                continue;
            it->settled += r.amount;
            if (r.kind != MoneyRow)
                it->card += r.amount;
        }
        a.rows << rows;
    }
    a.pool = state.pool;
    return a;
}

void deriveAll(TF_DataModule &dm)
{
    // The order is taken afresh: an earlier build's rows kept the sales' places only.
    const QHash<QString, QList<Event>> all = documents(dm, QString(), false);
    QHash<QString, Money> balances;
    {
        const QueryResult q = FastQuery::read(dm.db(), QStringLiteral("select hy_sn,coalesce(hy_zhje,0) from jxc_hyxx"));
        for (int r = 0; r < q.rowCount(); ++r)
            balances.insert(q.value(r, 0).toString(), Money::fromVariant(q.value(r, 1)));
    }
    QHash<QString, Money> cash;
    struct Now {
        Money received, stored;
    };
    QHash<QString, Now> now;
    {
        const QueryResult q = FastQuery::read(dm.db(), 
            QStringLiteral("select gl_djh,coalesce(pos_xj,0),coalesce(ls_sfje,0),coalesce(pos_czk,0) from jxc_lsxsd "
                           "where ls_zt='pf' and round(coalesce(ls_yfje,0)-coalesce(pos_xj,0),4)>0"));
        for (int r = 0; r < q.rowCount(); ++r) {
            cash.insert(q.value(r, 0).toString(), Money::fromVariant(q.value(r, 1)));
            now.insert(q.value(r, 0).toString(), {Money::fromVariant(q.value(r, 2)), Money::fromVariant(q.value(r, 3))});
        }
    }
    dm.execSql(QStringLiteral("delete from jxc_hyjs"));
    // What a member's payment put on the card is its voucher's unallocated
    // amount, money received as any customer's advance is.
    auto unallocated = [&dm] {
        dm.execSql(QStringLiteral("update jxc_khfk set kf_fkje=coalesce((select sum(j.js_je) from jxc_hyjs j where "
                                  "j.js_djh=jxc_khfk.kf_sn and j.js_lx=1 and coalesce(j.gl_djh,'')=''),0) "
                                  "where coalesce(hy_sn,'')<>''"));
    };
    // The member payments' allocation rows follow their money rows.
    dm.execSql(QStringLiteral("delete from jxc_fkmx where fk_lx<>0 and fk_sn in (select kf_sn from jxc_khfk where "
                              "coalesce(hy_sn,'')<>'')"));
    // Written straight through SQLite: a set of a shop's years holds
    // hundreds of thousands of these rows.
    FastQuery::KeptStatement insertRow, allocate, figures;
    const QString insertSql = QStringLiteral("insert into jxc_hyjs (hy_sn,js_djh,gl_djh,js_lx,js_je,js_rq,js_xh,js_dy,"
                                             "js_gd) values (?,?,?,?,?,?,?,?,0)");
    const QString allocateSql = QStringLiteral("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,1)");
    const QString figuresSql = QStringLiteral("update jxc_lsxsd set ls_sfje=?,pos_czk=? where gl_djh=?");
    const QSqlDatabase db = dm.db();
    for (auto m = all.constBegin(); m != all.constEnd(); ++m) {
        const Afresh a = runAfresh(m.value(), balances.value(m.key()), cash);
        for (int i = 0; i < a.events.size(); ++i) {
            const Event &e = a.events.at(i);
            for (const Row &r : a.rows.at(i)) {
                if (r.kind != SaleTakes && r.amount.isZero())
                    continue;
                insertRow.exec(db, insertSql,
                               {m.key(), r.document, r.sale, r.kind, r.amount.toVariant(), e.day, e.seq, e.forSale});
                if (r.kind == MoneyRow && !r.sale.isEmpty())
                    allocate.exec(db, allocateSql, {r.document, r.sale, r.amount.toVariant()});
            }
        }
        for (auto s = a.sales.constBegin(); s != a.sales.constEnd(); ++s) {
            const Money received = s->cash + s->settled;
            const Now was = now.value(s.key());
            if (received != was.received || s->card != was.stored)
                figures.exec(db, figuresSql, {received.toVariant(), s->card.toVariant(), s.key()});
        }
    }
    unallocated();
}

}
