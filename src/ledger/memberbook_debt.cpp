#include "ledger/memberbook_debt.h"

#include "core/datamodule.h"
#include "ledger/memberbook.h"
#include "ledger/statement.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <deque>
#include <map>

namespace Ledger {

namespace {

enum RowKind { SaleTakes = 0, MoneyRow = 1, CardRow = 2 };

struct Sale {
    QString number;
    QString day;
    qint64 order = -1;
    Money rest;     // what the sale left to settle beyond its cash and its fixed rows
    Money cash;     // pos_xj
    Money received; // ls_sfje now
    Money stored;   // pos_czk now
    Money fixedMoney, fixedCard;
    // after the walk
    Money takes, money, card, open;
};

struct Credit {
    QString document;
    QString day;
    qint64 order = 0;
    Money money, card;
    QString forSale;
};

struct RowKey {
    QString document, sale;
    int kind;
    bool operator==(const RowKey &o) const { return kind == o.kind && document == o.document && sale == o.sale; }
    bool operator<(const RowKey &o) const
    {
        return document != o.document ? document < o.document : sale != o.sale ? sale < o.sale : kind < o.kind;
    }
};
size_t qHash(const RowKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.document, k.sale, k.kind);
}

struct Kept {
    qint64 id;
    Money amount;
};

Money lesser(Money a, Money b)
{
    return a < b ? a : b;
}

}

QString storedValuePartSql(const QString &alias)
{
    return QStringLiteral("(case when %1.ls_zt='qtxs' then coalesce(%1.pos_czk,0) when %1.pos_xj is null then 0 "
                          "else round(min(coalesce(%1.pos_czk,0),%1.ls_sfje-%1.pos_xj),4) end)")
        .arg(alias);
}

namespace {

Money memberBalance(const QString &memberSn)
{
    return Money::fromVariant(
        dm().queryScalar(QStringLiteral("select coalesce(hy_zhje,0) from jxc_hyxx where hy_sn=?"), {memberSn}));
}

// Each payment's allocation rows follow its money rows.
void followAllocations(QList<SettlementChange> &changes)
{
    // Newest sale first, as the allocation rows have always come.
    std::sort(changes.begin(), changes.end(), [](const SettlementChange &a, const SettlementChange &b) {
        return a.document != b.document ? a.document < b.document : a.saleNo > b.saleNo;
    });
    for (const SettlementChange &c : std::as_const(changes)) {
        if (dm().execSql(QStringLiteral("update jxc_fkmx set fk_je=round(coalesce(fk_je,0)+?,4) where fk_sn=? and "
                                        "gl_djh=? and fk_lx<>0"),
                         {c.change.toVariant(), c.document, c.saleNo})
            == 0)
            dm().execSql(QStringLiteral("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,1)"),
                         {c.document, c.saleNo, c.change.toVariant()});
        dm().execSql(QStringLiteral("delete from jxc_fkmx where fk_sn=? and gl_djh=? and fk_lx<>0 and "
                                    "round(coalesce(fk_je,0),4)=0"),
                     {c.document, c.saleNo});
    }
}

// What the balance is beyond the member's open amounts: the card's value
// when positive, a debt no sale carries when negative.
Money poolOf(const QString &memberSn, Money balance)
{
    return balance
           + Money::fromVariant(dm().queryScalar(
               QStringLiteral("select coalesce(sum(round(coalesce(ls_yfje,0)-coalesce(ls_sfje,0),4)),0) from jxc_lsxsd "
                              "where hy_sn=? and ls_zt='pf'"),
               {memberSn}));
}

// The member's documents replayed from the first: the rows and the sales'
// parts they give, the changes of the payments' money rows.
QList<SettlementChange> replayAll(const QString &memberSn, const MemberCredit &credit, UncarriedDebt uncarried)
{
    QList<SettlementChange> changes;
    const Money balance = memberBalance(memberSn);
    // A sale paid in full with the money taken with it has received its
    // payable; what it took beyond is on the card (`pos_czk` negative).
    dm().execSql(QStringLiteral("update jxc_lsxsd set ls_sfje=ls_yfje where hy_sn=? and ls_zt='pf' and "
                                "round(coalesce(ls_yfje,0)-coalesce(pos_xj,0),4)<=0 and "
                                "round(coalesce(ls_sfje,0)-coalesce(ls_yfje,0),4)<>0"),
                 {memberSn});
    // The sales that left something to settle beyond the money taken with them.
    QList<Sale> sales;
    QHash<QString, int> saleAt;
    {
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select gl_djh,substr(ls_xsrq,1,10),round(coalesce(ls_yfje,0)-coalesce(pos_xj,0),4),"
                           "coalesce(pos_xj,0),coalesce(ls_sfje,0),coalesce(pos_czk,0) from jxc_lsxsd "
                           "where hy_sn=? and ls_zt='pf' and round(coalesce(ls_yfje,0)-coalesce(pos_xj,0),4)>0"),
            {memberSn});
        while (q.next()) {
            Sale s;
            s.number = q.value(0).toString();
            s.day = q.value(1).toString();
            s.rest = Money::fromVariant(q.value(2));
            s.cash = Money::fromVariant(q.value(3));
            s.received = Money::fromVariant(q.value(4));
            s.stored = Money::fromVariant(q.value(5));
            saleAt.insert(s.number, int(sales.size()));
            sales << s;
        }
    }

    // The rows kept: the fixed parts, the sales' places, each credit's
    // amounts (all its rows, wherever they went) and the rows as they stand.
    QHash<RowKey, Kept> kept;
    QHash<QString, int> creditAt;
    QList<Credit> credits;
    qint64 lastOrder = 0;
    {
        QSqlQuery q = dm().openSelect(QStringLiteral("select id,js_djh,coalesce(gl_djh,''),js_lx,coalesce(js_je,0),js_rq,"
                                                     "coalesce(js_xh,0),coalesce(js_dy,''),coalesce(js_gd,0) "
                                                     "from jxc_hyjs where hy_sn=?"),
                                      {memberSn});
        while (q.next()) {
            const QString document = q.value(1).toString();
            const QString sale = q.value(2).toString();
            const int kind = q.value(3).toInt();
            const Money amount = Money::fromVariant(q.value(4));
            const qint64 order = q.value(6).toLongLong();
            lastOrder = std::max(lastOrder, order);
            if (q.value(8).toInt() != 0) {
                const auto it = saleAt.constFind(sale);
                if (it != saleAt.constEnd())
                    (kind == MoneyRow ? sales[*it].fixedMoney : sales[*it].fixedCard) += amount;
                continue;
            }
            kept.insert({document, sale, kind}, {q.value(0).toLongLong(), amount});
            if (kind == SaleTakes) {
                const auto it = saleAt.constFind(sale);
                if (it != saleAt.constEnd())
                    sales[*it].order = order;
                continue;
            }
            auto c = creditAt.constFind(document);
            if (c == creditAt.constEnd()) {
                c = creditAt.insert(document, int(credits.size()));
                credits << Credit{document, q.value(5).toString(), order, Money(), Money(), q.value(7).toString()};
            }
            (kind == MoneyRow ? credits[*c].money : credits[*c].card) += amount;
        }
    }

    // A sale posted since takes its place after every document kept; the
    // credit of the posting calling comes after it.
    {
        QList<int> unplaced;
        for (int i = 0; i < sales.size(); ++i)
            if (sales[i].order < 0)
                unplaced << i;
        std::sort(unplaced.begin(), unplaced.end(), [&](int a, int b) {
            return sales[a].day != sales[b].day ? sales[a].day < sales[b].day : sales[a].number < sales[b].number;
        });
        for (int i : unplaced)
            sales[i].order = ++lastOrder;
    }
    const bool credited = !credit.document.isEmpty() && (credit.money > Money() || credit.card > Money());
    if (credited) {
        if (creditAt.contains(credit.document))
            throw DbError(QStringLiteral("会员结算：单据%1已经记过").arg(credit.document));
        creditAt.insert(credit.document, int(credits.size()));
        credits << Credit{credit.document, credit.day, ++lastOrder, credit.money, credit.card, credit.forSale};
    }
    if (sales.isEmpty() && kept.isEmpty()) {
        // A member without a wholesale sale to settle keeps no rows: what it
        // puts on the card counts as before any sale it makes later.
        if (!credited
            || dm().queryScalar(QStringLiteral("select 1 from jxc_lsxsd where hy_sn=? and ls_zt='pf' limit 1"), {memberSn})
                   .isEmpty())
            return changes;
    }

    // The balance before the documents: what the balance is now, less what
    // the credits put on it, plus what the sales took off it.
    Money pool = balance;
    for (const Credit &c : credits)
        pool -= c.money + c.card;
    for (Sale &s : sales) {
        s.rest -= s.fixedMoney + s.fixedCard;
        if (s.rest.isNegative())
            s.rest = Money();
        pool += s.rest;
    }

    struct Event {
        QString day;
        qint64 order;
        int sale;   // index into sales, or -1
        int credit; // index into credits, or -1
    };
    QList<Event> events;
    events.reserve(sales.size() + credits.size());
    for (int i = 0; i < sales.size(); ++i)
        events << Event{sales[i].day, sales[i].order, i, -1};
    for (int i = 0; i < credits.size(); ++i)
        events << Event{credits[i].day, credits[i].order, -1, i};
    std::sort(events.begin(), events.end(),
              [](const Event &a, const Event &b) { return a.day != b.day ? a.day < b.day : a.order < b.order; });

    std::map<RowKey, Money> rows; // ordered, so the rows are written in one order every run
    std::deque<int> open; // the open sales, oldest first
    for (const Event &e : events) {
        if (e.sale >= 0) {
            Sale &s = sales[e.sale];
            s.takes = pool > Money() ? lesser(pool, s.rest) : Money();
            pool -= s.takes;
            s.open = s.rest - s.takes;
            rows[RowKey{s.number, s.number, SaleTakes}] = s.takes;
            if (s.open > Money())
                open.push_back(e.sale);
            continue;
        }
        const Credit &c = credits[e.credit];
        for (const int kind : {MoneyRow, CardRow}) {
            Money left = kind == MoneyRow ? c.money : c.card;
            auto settle = [&](Sale &s) {
                const Money part = lesser(left, s.open);
                if (!(part > Money()))
                    return;
                s.open -= part;
                left -= part;
                (kind == MoneyRow ? s.money : s.card) += part;
                rows[RowKey{c.document, s.number, kind}] += part;
            };
            if (!c.forSale.isEmpty()) {
                const auto it = saleAt.constFind(c.forSale);
                if (it != saleAt.constEnd())
                    settle(sales[*it]);
            }
            if (pool.isNegative() && left > Money()) {
                const Money part = lesser(left, -pool);
                pool += part;
                left -= part;
                rows[RowKey{c.document, QString(), kind}] += part;
            }
            while (left > Money() && !open.empty()) {
                Sale &s = sales[open.front()];
                settle(s);
                if (!(s.open > Money()))
                    open.pop_front();
            }
            if (left > Money()) {
                pool += left;
                rows[RowKey{c.document, QString(), kind}] += left;
            }
        }
        // A sale the payment was taken for may have closed out of turn.
        while (!open.empty() && !(sales[open.front()].open > Money()))
            open.pop_front();
    }
    if (pool.isNegative() && uncarried == UncarriedDebt::Refused)
        throw Refusal(DebtBeyondSalesMessage);

    // The rows that changed, and the payments' allocation rows with them.
    Statement insertRow(QStringLiteral("insert into jxc_hyjs (hy_sn,js_djh,gl_djh,js_lx,js_je,js_rq,js_xh,js_dy,js_gd) "
                                       "values (?,?,?,?,?,?,?,?,0)"));
    Statement updateRow(QStringLiteral("update jxc_hyjs set js_je=? where id=?"));
    Statement deleteRow(QStringLiteral("delete from jxc_hyjs where id=?"));
    auto placeOf = [&](const RowKey &k, QString &day, qint64 &order, QString &forSale) {
        if (k.kind == SaleTakes) {
            const Sale &s = sales[saleAt.value(k.sale)];
            day = s.day;
            order = s.order;
            return;
        }
        const Credit &c = credits[creditAt.value(k.document)];
        day = c.day;
        order = c.order;
        forSale = c.forSale;
    };
    for (const auto &[k, amount] : rows) {
        const auto was = kept.constFind(k);
        const Money before = was == kept.constEnd() ? Money() : was->amount;
        if (k.kind == MoneyRow && !k.sale.isEmpty() && amount != before)
            changes << SettlementChange{k.document, k.sale, amount - before};
        if (was == kept.constEnd()) {
            QString day, forSale;
            qint64 order = 0;
            placeOf(k, day, order, forSale);
            insertRow.exec({memberSn, k.document, k.sale, k.kind, amount.toVariant(), day, order, forSale});
        } else if (amount != before) {
            updateRow.exec({amount.toVariant(), was->id});
        }
    }
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) {
        if (rows.count(it.key()) != 0)
            continue;
        if (it.key().kind == MoneyRow && !it.key().sale.isEmpty() && !it.value().amount.isZero())
            changes << SettlementChange{it.key().document, it.key().sale, -it.value().amount};
        deleteRow.exec({it->id});
    }
    // Received: the cash, and every row; the stored-value part its card rows.
    for (const Sale &s : std::as_const(sales)) {
        const Money received = s.cash + s.rest - s.open + s.fixedMoney + s.fixedCard;
        const Money stored = s.takes + s.card + s.fixedCard;
        if (received != s.received || stored != s.stored)
            dm().execSql(QStringLiteral("update jxc_lsxsd set ls_sfje=?,pos_czk=? where gl_djh=?"),
                         {received.toVariant(), stored.toVariant(), s.number});
    }
    return changes;
}

// What the documents after the last one change: the credit and any sale
// posted since, placed after every document kept, settle from the state the
// rows and the sales hold now, as a replay from the first would. False when
// they do not come last (a document dated back), and the caller replays.
bool appendLast(const QString &memberSn, const MemberCredit &credit, QList<SettlementChange> &changes)
{
    QSqlQuery last = dm().openSelect(
        QStringLiteral("select js_rq from jxc_hyjs where hy_sn=? order by js_rq desc limit 1"), {memberSn});
    if (!last.next())
        return false; // nothing kept yet: the replay places every sale
    const QString lastDay = last.value(0).toString();
    last.finish();
    const bool credited = !credit.document.isEmpty() && (credit.money > Money() || credit.card > Money());
    if (credited && credit.day < lastDay)
        return false;

    struct Open {
        QString number, day, placedDay;
        qint64 order = -1;
        Money open, received, stored, rest;
        bool placed = false;
    };
    QList<Open> open, posted;
    {
        QSqlQuery q = dm().openSelect(
            QStringLiteral("select s.gl_djh,substr(s.ls_xsrq,1,10),round(coalesce(s.ls_yfje,0)-coalesce(s.ls_sfje,0),4),"
                           "coalesce(s.ls_sfje,0),coalesce(s.pos_czk,0),round(coalesce(s.ls_yfje,0)-coalesce(s.pos_xj,0),4),"
                           "j.js_rq,j.js_xh from jxc_lsxsd s left join jxc_hyjs j on j.js_djh=s.gl_djh and "
                           "j.gl_djh=s.gl_djh and j.js_lx=0 where s.hy_sn=? and s.ls_zt='pf' and "
                           "round(coalesce(s.ls_yfje,0)-coalesce(s.ls_sfje,0),4)>0"),
            {memberSn});
        while (q.next()) {
            Open o;
            o.number = q.value(0).toString();
            o.day = q.value(1).toString();
            o.open = Money::fromVariant(q.value(2));
            o.received = Money::fromVariant(q.value(3));
            o.stored = Money::fromVariant(q.value(4));
            o.rest = Money::fromVariant(q.value(5));
            o.placed = !q.value(6).isNull();
            o.placedDay = q.value(6).toString();
            o.order = q.value(7).toLongLong();
            (o.placed ? open : posted) << o;
        }
    }
    if (!credited && posted.isEmpty())
        return false;
    // A sale posted since opens in full: it has taken nothing yet.
    for (const Open &o : std::as_const(posted))
        if (o.day < lastDay || o.open != o.rest)
            return false;
    std::sort(open.begin(), open.end(), [](const Open &a, const Open &b) {
        return a.placedDay != b.placedDay ? a.placedDay < b.placedDay : a.order < b.order;
    });
    std::sort(posted.begin(), posted.end(), [](const Open &a, const Open &b) {
        return a.day != b.day ? a.day < b.day : a.number < b.number;
    });

    const Money balance = memberBalance(memberSn);
    // The card's value before the new documents (negative: a debt no sale
    // carries): the balance before them beyond the open amounts then.
    Money pool = balance - credit.money - credit.card;
    for (const Open &o : std::as_const(open))
        pool += o.open;
    for (const Open &o : std::as_const(posted))
        pool += o.rest;
    qint64 order =
        dm().queryScalar(QStringLiteral("select coalesce(max(js_xh),0) from jxc_hyjs where hy_sn=?"), {memberSn}).toLongLong();
    Statement insertRow(QStringLiteral("insert into jxc_hyjs (hy_sn,js_djh,gl_djh,js_lx,js_je,js_rq,js_xh,js_dy,js_gd) "
                                       "values (?,?,?,?,?,?,?,?,0)"));
    for (Open &o : posted) {
        const Money takes = pool > Money() ? lesser(pool, o.rest) : Money();
        pool -= takes;
        insertRow.exec({memberSn, o.number, o.number, SaleTakes, takes.toVariant(), o.day, ++order, QString()});
        o.open -= takes;
        o.received += takes;
        o.stored += takes;
        if (o.open > Money())
            open << o;
        else if (!takes.isZero())
            dm().execSql(QStringLiteral("update jxc_lsxsd set ls_sfje=?,pos_czk=? where gl_djh=?"),
                         {o.received.toVariant(), o.stored.toVariant(), o.number});
    }
    QSet<QString> touched;
    for (const Open &o : std::as_const(posted))
        touched.insert(o.number);
    if (credited) {
        ++order;
        for (const int kind : {MoneyRow, CardRow}) {
            Money left = kind == MoneyRow ? credit.money : credit.card;
            auto settle = [&](Open &o) {
                const Money part = lesser(left, o.open);
                if (!(part > Money()))
                    return;
                o.open -= part;
                o.received += part;
                if (kind == CardRow)
                    o.stored += part;
                left -= part;
                touched.insert(o.number);
                insertRow.exec({memberSn, credit.document, o.number, kind, part.toVariant(), credit.day, order,
                                credit.forSale});
                if (kind == MoneyRow)
                    changes << SettlementChange{credit.document, o.number, part};
            };
            if (!credit.forSale.isEmpty())
                for (Open &o : open)
                    if (o.number == credit.forSale)
                        settle(o);
            Money toCard;
            if (pool.isNegative() && left > Money()) {
                toCard = lesser(left, -pool);
                pool += toCard;
                left -= toCard;
            }
            for (int i = 0; i < open.size() && left > Money(); ++i)
                settle(open[i]);
            pool += left;
            toCard += left;
            if (toCard > Money())
                insertRow.exec({memberSn, credit.document, QString(), kind, toCard.toVariant(), credit.day, order,
                                credit.forSale});
        }
    }
    for (const Open &o : std::as_const(open))
        if (touched.contains(o.number))
            dm().execSql(QStringLiteral("update jxc_lsxsd set ls_sfje=?,pos_czk=? where gl_djh=?"),
                         {o.received.toVariant(), o.stored.toVariant(), o.number});
    return true;
}

}

QList<SettlementChange> respreadMemberDebt(const QString &memberSn, const MemberCredit &credit, UncarriedDebt uncarried)
{
    QList<SettlementChange> changes;
    if (memberSn.trimmed().isEmpty() || memberSn == WalkInMemberSn)
        return changes;
    if (!credit.document.isEmpty())
        dm().execSql(QStringLiteral("update jxc_lsxsd set ls_sfje=ls_yfje where gl_djh=? and ls_zt='pf' and "
                                    "round(coalesce(ls_yfje,0)-coalesce(pos_xj,0),4)<=0 and "
                                    "round(coalesce(ls_sfje,0)-coalesce(ls_yfje,0),4)<>0"),
                     {credit.document});
    if (appendLast(memberSn, credit, changes)) {
        if (uncarried == UncarriedDebt::Refused && poolOf(memberSn, memberBalance(memberSn)).isNegative())
            throw Refusal(DebtBeyondSalesMessage);
    } else {
        changes = replayAll(memberSn, credit, uncarried);
    }
    followAllocations(changes);
    return changes;
}

MemberCredit journalCredit(const QString &memberSn, const QString &day, Money card)
{
    const QString id =
        dm().queryScalar(QStringLiteral("select max(id) from jxc_hyxf where hy_sn=?"), {memberSn});
    return {QStringLiteral("XF") + id, day, Money(), card, QString()};
}

QList<SettledPart> takeBackMemberSettlements(const QString &memberSn, const QString &documentNo, UncarriedDebt uncarried)
{
    struct Row {
        QString sale, day;
        int kind;
        Money amount;
        qint64 order;
        bool fixed;
    };
    QList<Row> own;
    QSqlQuery q = dm().openSelect(QStringLiteral("select coalesce(gl_djh,''),js_lx,coalesce(js_je,0),js_rq,"
                                                 "coalesce(js_xh,0),coalesce(js_gd,0) from jxc_hyjs where js_djh=?"),
                                  {documentNo});
    while (q.next())
        own << Row{q.value(0).toString(), q.value(3).toString(), q.value(1).toInt(), Money::fromVariant(q.value(2)),
                   q.value(4).toLongLong(), q.value(5).toInt() != 0};
    q.finish();
    QList<SettledPart> parts;
    for (const Row &r : std::as_const(own))
        if (r.kind == MoneyRow && !r.sale.isEmpty() && r.amount > Money())
            parts << SettledPart{r.sale, r.amount};
    std::sort(parts.begin(), parts.end(), [](const SettledPart &a, const SettledPart &b) { return a.saleNo < b.saleNo; });
    // A sale deleted takes its own rows and the parts fixed on it with it.
    dm().execSql(QStringLiteral("delete from jxc_hyjs where js_djh=? or (gl_djh=? and js_gd=1)"), {documentNo, documentNo});
    if (memberSn.trimmed().isEmpty() || memberSn == WalkInMemberSn)
        return parts;

    // The last document in the order takes back exactly its own rows; any
    // other is taken back by replaying the member's documents.
    bool last = !own.isEmpty();
    QString day;
    qint64 order = 0;
    for (const Row &r : std::as_const(own)) {
        last = last && !r.fixed;
        if (r.day > day || (r.day == day && r.order > order)) {
            day = r.day;
            order = r.order;
        }
    }
    if (last)
        last = dm().queryScalar(QStringLiteral("select 1 from jxc_hyjs where hy_sn=? and js_gd=0 and "
                                               "(js_rq>? or (js_rq=? and js_xh>?)) limit 1"),
                                {memberSn, day, day, order})
                   .isEmpty();
    QList<SettlementChange> changes;
    if (!last) {
        changes = replayAll(memberSn, NoCredit, uncarried);
    } else {
        for (const Row &r : std::as_const(own)) {
            if (r.sale.isEmpty() || r.sale == documentNo || r.amount.isZero())
                continue;
            dm().execSql(QStringLiteral("update jxc_lsxsd set ls_sfje=round(coalesce(ls_sfje,0)-?,4),"
                                        "pos_czk=round(coalesce(pos_czk,0)-?,4) where gl_djh=?"),
                         {r.amount.toVariant(), (r.kind == MoneyRow ? Money() : r.amount).toVariant(), r.sale});
        }
        if (uncarried == UncarriedDebt::Refused && poolOf(memberSn, memberBalance(memberSn)).isNegative())
            throw Refusal(DebtBeyondSalesMessage);
    }
    followAllocations(changes);
    return parts;
}

}
