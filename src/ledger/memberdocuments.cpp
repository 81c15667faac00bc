#include "ledger/memberdocuments.h"

#include "core/datamodule.h"
#include "core/fastquery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

namespace Settlement {

namespace {

const QString WalkIn = QStringLiteral("100001");

}

void takeTwoWays(Event &e, const QVariant &ifPaidAmount, const QVariant &ifPaidCard, const QVariant &ifNotCard,
                 const QVariant &amount, Money bonus)
{
    if (!e.sale || ifPaidAmount.isNull() || ifNotCard.isNull())
        return;
    e.twoWays = true;
    e.cardIfPaid = Money::fromVariant(ifPaidCard);
    e.cardIfNot = Money::fromVariant(ifNotCard);
    e.cardPaidNow = Money::fromVariant(amount) == Money::fromVariant(ifPaidAmount) && bonus == e.cardIfPaid;
}

namespace {

constexpr qint64 Last = std::numeric_limits<qint64>::max();

// An amount cell as Money::fromVariant reads it or, `asRounded`, as SQL's
// round(x,4) gives it. Nearly every amount a set holds lies within a hair of
// four decimals, and is that value either way (Money::fromDouble finds it so
// without any text): SQLite's printf is asked only for the others.
Money amountOf(const QVariant &cell, bool asRounded = false)
{
    if (!asRounded)
        return Money::fromVariant(cell);
    if (cell.typeId() == QMetaType::Double)
        if (const std::optional<Money> near = Money::nearFourDecimals(cell.toDouble()))
            return *near;
    const std::optional<double> rounded = FastQuery::roundedAsSql(cell.toDouble(), 4);
    return rounded ? Money::fromDouble(*rounded) : Money::fromVariant(cell);
}

// Each document moves the balance by what its posting put there: a sale
// its cash-back and any overpayment less what it left unpaid, a counter
// sale its cash-back less its card payment, a return what it put on the
// card less the cash-back it took back, a payment its bonus.
void put(Event &e, Money amount)
{
    if (amount > Money())
        e.card = amount;
    else if (amount.isNegative())
        e.debit = -amount;
}

bool placedBefore(const Read &a, const Read &b)
{
    if (a.e.day != b.e.day)
        return a.e.day < b.e.day;
    if (a.kept != b.kept)
        return a.kept < b.kept;
    if (a.journal != b.journal)
        return a.journal < b.journal;
    if (a.rank != b.rank)
        return a.rank < b.rank;
    // Top-ups and transfers of a day in the order they were kept: their rows' ids.
    return a.row != b.row ? a.row < b.row : a.e.document < b.e.document;
}

}

Event payment(const QString &document, const QString &day, Money money, Money bonus, const QString &forSale,
              Money writeOff)
{
    Event e;
    e.document = document;
    e.day = day;
    e.money = std::max(money, Money());
    e.forSale = forSale;
    e.writeOff = std::max(writeOff, Money());
    put(e, bonus);
    return e;
}

namespace {

// What each of the members' documents put on the balance, read from the
// documents themselves, one kind of document at a time, then ordered.
class DocumentsReader {
public:
    // Every member's documents (`memberSn` empty) or one member's; of
    // these, with `named`, only the documents of those numbers, each placed
    // by its kept order (`kept`, Last where it has none yet). With
    // `fromDay`, `named` are the documents `kept` names, none of them
    // before that day: the member's sales and returns are read from that
    // day on, by their days, and the rest by number.
    DocumentsReader(TF_DataModule &dm, const QString &memberSn, const QStringList &named = {},
                    const QHash<QString, qint64> *kept = nullptr, const QString &fromDay = {})
        : m_dm(dm), m_memberSn(memberSn), m_kept(kept),
          // Documents are named by a set that keeps its rows.
          m_settled(!named.isEmpty() || dm.tableExists(QStringLiteral("jxc_hyjs")))
    {
        if (named.isEmpty())
            return;
        if (!fromDay.isEmpty() && kept && !memberSn.isEmpty()) {
            m_fromDay = fromDay;
            m_kinds[2] = m_kinds[3] = false;
            return;
        }
        m_named = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(named)).toJson(QJsonDocument::Compact));
        findKinds();
    }
    void sales();
    void returns();
    void payments();
    void topUpsAndTransfers();
    Ordered ordered(bool keptOrder);

private:
    // Each query names the member once: the one asked for, or every one
    // but the walk-in member. Where the documents are named, their numbers
    // find them, not the member's whole history: the member's column is
    // kept off its index then (the unary +).
    QString whose(const QString &column, Params &params) const
    {
        params << (m_memberSn.isEmpty() ? WalkIn : m_memberSn);
        return (m_memberSn.isEmpty() ? QStringLiteral(" and coalesce(%1,'') not in ('',?)")
                                     : m_named.isEmpty() ? QStringLiteral(" and %1=?") : QStringLiteral(" and +%1=?"))
            .arg(column);
    }
    // The rows of the named documents only, by `column` (their number).
    QString named(const QString &column, Params &params) const
    {
        if (m_named.isEmpty())
            return QString();
        params << m_named;
        return QStringLiteral(" and %1 in (select value from json_each(?))").arg(column);
    }
    // Which tables hold the named documents: a kind none of them is of is
    // not read.
    void findKinds()
    {
        const QueryResult q = FastQuery::read(
            m_dm.db(),
            QStringLiteral("select max(exists(select 1 from jxc_lsxsd s where s.gl_djh=d.value)),max(exists(select 1 "
                           "from jxc_xsthd t where t.gl_djh=d.value)),max(exists(select 1 from jxc_khfk k where "
                           "k.kf_sn=d.value)),max(d.value like 'XF%') from json_each(?) d"),
            {m_named});
        for (int k = 0; k < 4; ++k)
            m_kinds[k] = q.rowCount() == 1 && q.value(0, k).toBool();
    }
    // A member's sales or returns from a day on: only those kept names.
    QString fromDay(const QString &column, Params &params) const
    {
        params << m_fromDay;
        return QStringLiteral(" and %1>=?").arg(column);
    }
    // Read by their days, the documents kept names that are not sales or
    // returns are named by number: the payments, top-ups and transfers.
    void nameTheRest()
    {
        if (m_fromDay.isEmpty() || !m_named.isEmpty() || size_t(m_kept->size()) == m_read.size())
            return;
        QSet<QString> read;
        read.reserve(qsizetype(m_read.size()));
        for (const Read &d : m_read)
            read.insert(d.e.document);
        QJsonArray rest;
        for (auto it = m_kept->keyBegin(); it != m_kept->keyEnd(); ++it)
            if (!read.contains(*it)) {
                rest.append(*it);
                m_kinds[it->startsWith(QLatin1String("XF")) ? 3 : 2] = true;
            }
        m_named = QString::fromUtf8(QJsonDocument(rest).toJson(QJsonDocument::Compact));
    }
    void add(QString member, Event &&e, int rank, bool journaled, const SaleNow &now = {})
    {
        if (e.empty() || (!m_fromDay.isEmpty() && m_named.isEmpty() && !m_kept->contains(e.document)))
            return;
        m_read.push_back(Read{std::move(member), std::move(e), rank, journaled, Last, Last, 0, now});
    }
    void byMember(Ordered &out) const;
    void placeSharedDays(Ordered &out, bool keptOrder);

    TF_DataModule &m_dm;
    QString m_memberSn;
    QString m_named; // the numbers as a JSON list; empty: every document
    QString m_fromDay; // set: sales and returns read from that day on
    const QHash<QString, qint64> *m_kept;
    bool m_settled; // the set keeps its settlement rows (jxc_hyjs)
    bool m_kinds[4] = {true, true, true, true}; // sales, returns, payments, top-ups and transfers to read
    std::vector<Read> m_read;
};

void DocumentsReader::sales()
{
    if (!m_kinds[0])
        return;
    // Only the sales that moved the balance: a wholesale sale not paid
    // exactly with its cash, a counter sale paid from the card, a
    // cash-back. What a wholesale sale left is compared here within a
    // margin and rounded below, as SQL's round() would print every one.
    // The cash-backs are few: looked up among themselves, not in every
    // document's points row; so are the sales that keep two ways of
    // earning (takeTwoWays).
    // A write-off the rule placed on a sale took it off its payable:
    // what the sale left to settle is its payable before that.
    // From a day on, each sale of those days is looked up in the points
    // records (one lookup a sale, where finding the few first would read
    // them all), and the write-offs its payments of those days placed are
    // read (a sale's are its own day's or later). A posting's own documents
    // (named) are each looked up in both where they stand: a table made for
    // the statement cost every posting 0.4-0.6 ms, three of them.
    Params params;
    const bool oneByOne = !m_named.isEmpty();
    QString points, pointsJoin, twoWays;
    if (m_fromDay.isEmpty() && !oneByOne) {
        points = QStringLiteral("j as materialized (select gl_djh,jf_fxje from jxc_djjf where coalesce(jf_fxje,0)<>0), "
                                "w as materialized (select gl_djh,jf_kje,jf_kfx,jf_pfx,jf_je from jxc_djjf where "
                                "jf_kje is not null), ");
        pointsJoin = QStringLiteral(" left join j on j.gl_djh=s.gl_djh left join w on w.gl_djh=s.gl_djh");
        twoWays = QStringLiteral("w");
    } else {
        pointsJoin = QStringLiteral(" left join jxc_djjf j on j.gl_djh=s.gl_djh");
        twoWays = QStringLiteral("j");
    }
    QString writtenOff, writtenOffJoin = QStringLiteral(" left join h on h.gl_djh=s.gl_djh");
    QString onSale = QStringLiteral("coalesce(h.w,0)");
    if (!m_settled) {
        writtenOff = QStringLiteral("h as (select null as gl_djh,0 as w where 0)");
    } else if (oneByOne) {
        writtenOffJoin.clear();
        onSale = QStringLiteral("coalesce((select sum(x.js_je) from jxc_hyjs x where x.gl_djh=s.gl_djh and x.js_lx=4),0)");
    } else {
        QString placed;
        if (!m_fromDay.isEmpty()) {
            params << m_memberSn << m_fromDay;
            placed = QStringLiteral(" and hy_sn=? and js_rq>=?");
        }
        writtenOff = QStringLiteral("h as materialized (select gl_djh,sum(js_je) as w from jxc_hyjs where js_lx=4 and "
                                    "coalesce(gl_djh,'')<>''%1 group by gl_djh)")
                         .arg(placed);
    }
    const QString tables = points + writtenOff;
    const QString left = QStringLiteral("(coalesce(s.ls_yfje,0)+%1-coalesce(s.pos_xj,0))").arg(onSale);
    const QString which = m_fromDay.isEmpty() ? named(QStringLiteral("s.gl_djh"), params)
                                              : fromDay(QStringLiteral("s.ls_xsrq"), params);
    const QueryResult q = FastQuery::read(
        m_dm.db(),
        (tables.isEmpty() ? QString() : QStringLiteral("with %1 ").arg(tables))
            + QStringLiteral("select s.hy_sn,s.gl_djh,substr(s.ls_xsrq,1,10),s.ls_zt,%1,coalesce(s.pos_czk,0),"
                             "coalesce(j.jf_fxje,0),(s.ls_zt='qtxs' and "
                             "coalesce(s.pos_czk,0)<>0) or coalesce(j.jf_fxje,0)<>0,coalesce(s.pos_xj,0),"
                             "coalesce(s.ls_sfje,0),%2.jf_kje,%2.jf_kfx,%2.jf_pfx,coalesce(%2.jf_je,0),%3 from "
                             "jxc_lsxsd s%4%5 where ((s.ls_zt='pf' and abs(%1)>=0.00004) or "
                             "(s.ls_zt='qtxs' and coalesce(s.pos_czk,0)<>0) or (s.ls_zt in ('pf','qtxs') and "
                             "coalesce(j.jf_fxje,0)<>0))%6")
                  .arg(left, twoWays, onSale, pointsJoin, writtenOffJoin, which)
            + whose(QStringLiteral("s.hy_sn"), params),
        params);
    m_read.reserve(m_read.size() + size_t(q.rowCount()));
    for (int r = 0; r < q.rowCount(); ++r) {
        // Within the margin but nothing at four decimals: not a sale that moved the balance.
        const Money left = amountOf(q.value(r, 4), true);
        if (left.isZero() && !q.value(r, 7).toBool())
            continue;
        Event e;
        e.document = q.value(r, 1).toString();
        e.day = q.value(r, 2).toString();
        const Money bonus = amountOf(q.value(r, 6));
        SaleNow now;
        const char *kind = nullptr;
        int kindBytes = 0;
        if (q.textAt(r, 3, &kind, &kindBytes) && std::string_view(kind, size_t(kindBytes)) == "pf") {
            e.sale = left > Money();
            e.rest = e.sale ? left : Money();
            put(e, bonus + (e.sale ? Money() : -left));
            if (e.sale) {
                now = {amountOf(q.value(r, 8)), amountOf(q.value(r, 9)), amountOf(q.value(r, 5)),
                       amountOf(q.value(r, 14))};
                takeTwoWays(e, q.value(r, 10), q.value(r, 11), q.value(r, 12), q.value(r, 13), bonus);
            }
        } else {
            put(e, bonus - amountOf(q.value(r, 5)));
        }
        add(q.value(r, 0).toString(), std::move(e), 0, true, now);
    }
}

void DocumentsReader::returns()
{
    if (!m_kinds[1])
        return;
    Params params;
    const QString which = m_fromDay.isEmpty() ? named(QStringLiteral("t.gl_djh"), params)
                                              : fromDay(QStringLiteral("t.th_xsrq"), params);
    const QueryResult q = FastQuery::read(
        m_dm.db(),
        QStringLiteral("select t.hy_sn,t.gl_djh,substr(t.th_xsrq,1,10),coalesce(t.pos_czk,0),coalesce(j.jf_fxje,0) "
                       "from jxc_xsthd t left join jxc_djjf j on j.gl_djh=t.gl_djh where 1")
            + which + whose(QStringLiteral("t.hy_sn"), params),
        params);
    for (int r = 0; r < q.rowCount(); ++r) {
        Event e;
        e.document = q.value(r, 1).toString();
        e.day = q.value(r, 2).toString();
        put(e, -amountOf(q.value(r, 3)) + amountOf(q.value(r, 4)));
        add(q.value(r, 0).toString(), std::move(e), 1, true);
    }
}

void DocumentsReader::payments()
{
    nameTheRest();
    if (!m_kinds[2])
        return;
    Params params;
    const QString writeOffs = named(QStringLiteral("fk_sn"), params);
    const QString placed =
        m_settled ? QStringLiteral("select js_djh,sum(case when js_lx=4 then js_je else 0 end) as w,sum(js_je) as whole "
                                   "from jxc_hyjs where js_lx in (4,5)%1 group by js_djh")
                        .arg(named(QStringLiteral("js_djh"), params))
                  : QStringLiteral("select null as js_djh,0 as w,0 as whole where 0");
    const QString which = named(QStringLiteral("k.kf_sn"), params);
    const QueryResult q = FastQuery::read(
        m_dm.db(),
        // A payment takes its place on the day its money came (its cash
        // journal row); the voucher is dated the day it was written.
        // A write-off the rule places keeps its rows (its row with no
        // sale always), which hold its whole with what was let go; its
        // voucher's write-off rows say what the rows take off. One posted
        // now has no rows yet: its voucher says what it lets go. (An
        // earlier build kept the whole on the voucher, what was let go on
        // its row with no sale: the greater of the two is the whole
        // either way.) One an earlier build fixed on the sales its rows
        // name stays there, taken off their payables.
        QStringLiteral("with o as materialized (select fk_sn,sum(fk_je) as w from jxc_fkmx where fk_lx=0%1 "
                       "group by fk_sn), p as materialized (%2) "
                       "select k.hy_sn,k.kf_sn,coalesce((select substr(min(x.xj_rq),1,10) from jxc_xjyh x where "
                       "x.gl_djh=k.kf_sn),substr(k.kf_fkrq,1,10)),coalesce(k.kf_je,0),coalesce(k.gl_djh,''),"
                       "max(coalesce(o.w,0),coalesce(p.whole,0)),p.js_djh is not null,coalesce(p.w,0) from jxc_khfk k "
                       "left join o on o.fk_sn=k.kf_sn left join p on p.js_djh=k.kf_sn where "
                       "coalesce(k.hy_sn,'')<>''%3")
                .arg(writeOffs, placed, which)
            + whose(QStringLiteral("k.hy_sn"), params),
        params);
    // A payment's bonus at the card type's factor is on its journal row.
    QHash<QString, Money> bonus;
    {
        Params bonusParams;
        const QString bonusOf = named(QStringLiteral("xf_id"), bonusParams);
        const QueryResult b = FastQuery::read(
            m_dm.db(),
            QStringLiteral("select xf_id,sum(coalesce(xf_yhje,0)) from jxc_hyxf where coalesce(xf_id,'')<>''") + bonusOf
                + whose(QStringLiteral("hy_sn"), bonusParams) + QStringLiteral(" group by xf_id"),
            bonusParams);
        for (int r = 0; r < b.rowCount(); ++r)
            bonus.insert(b.value(r, 0).toString(), amountOf(b.value(r, 1)));
    }
    for (int r = 0; r < q.rowCount(); ++r) {
        const QString document = q.value(r, 1).toString();
        // One posted now has no rows yet: this build's rule places its write-off.
        const bool placedByRule = q.value(r, 6).toBool() || (m_kept && !m_kept->contains(document));
        Event e = payment(document, q.value(r, 2).toString(), amountOf(q.value(r, 3)), bonus.value(document),
                          q.value(r, 4).toString(), placedByRule ? amountOf(q.value(r, 5)) : Money());
        e.writtenOffNow = amountOf(q.value(r, 7));
        add(q.value(r, 0).toString(), std::move(e), 2, true);
    }
}

void DocumentsReader::topUpsAndTransfers()
{
    nameTheRest();
    if (!m_kinds[3])
        return;
    // Top-ups, transfers and what a period's deletion carried; a member
    // payment's journal row names its voucher.
    Params params{CarriedKind};
    QString which;
    if (!m_named.isEmpty()) {
        params << m_named;
        which = QStringLiteral(" and id in (select cast(substr(value,3) as integer) from json_each(?) where value like "
                               "'XF%')");
    }
    const QueryResult q = FastQuery::read(
        m_dm.db(),
        QStringLiteral("select hy_sn,'XF'||id,substr(xf_rq,1,10),coalesce(xf_je,0)+coalesce(xf_yhje,0),id from jxc_hyxf "
                       "where xf_zt in ('储值卡续费','会员转帐',?) and coalesce(xf_id,'')=''")
            + which + whose(QStringLiteral("hy_sn"), params),
        params);
    for (int r = 0; r < q.rowCount(); ++r) {
        Event e;
        e.document = q.value(r, 1).toString();
        e.day = q.value(r, 2).toString();
        put(e, amountOf(q.value(r, 3)));
        add(q.value(r, 0).toString(), std::move(e), 2, false);
        if (!m_read.empty() && m_read.back().e.document == q.value(r, 1).toString())
            m_read.back().row = q.value(r, 4).toLongLong();
    }
}

// The order: the day, then the order the rows kept, then the order the
// cash journal rows were written (every sale, return and payment writes
// one; top-ups and transfers, whose rows name no document, after them),
// then the number. Only documents that share a day of their member's
// need the rest of it, and their journal rows are read together.
// By member, the members by code (each one's first document, read
// ahead of the rest, names it), each member's documents in order.
void DocumentsReader::byMember(Ordered &out) const
{
    QHash<QString, int> memberAt;
    std::vector<size_t> firstOf;
    std::vector<int> memberOf(m_read.size());
    for (size_t i = 0; i < m_read.size(); ++i) {
        auto it = memberAt.constFind(m_read[i].member);
        if (it == memberAt.constEnd()) {
            it = memberAt.insert(m_read[i].member, int(firstOf.size()));
            firstOf.push_back(i);
        }
        memberOf[i] = *it;
    }
    std::vector<int> byCode(firstOf.size());
    std::iota(byCode.begin(), byCode.end(), 0);
    std::sort(byCode.begin(), byCode.end(),
              [&](int a, int b) { return m_read[firstOf[size_t(a)]].member < m_read[firstOf[size_t(b)]].member; });
    std::vector<int> place(firstOf.size());
    for (size_t k = 0; k < byCode.size(); ++k)
        place[size_t(byCode[k])] = int(k);
    out.start.assign(firstOf.size() + 1, 0);
    for (const int m : memberOf)
        ++out.start[size_t(place[size_t(m)]) + 1];
    for (size_t k = 1; k < out.start.size(); ++k)
        out.start[k] += out.start[k - 1];
    std::vector<size_t> next(out.start.begin(), out.start.end() - 1);
    out.order.resize(m_read.size());
    for (size_t i = 0; i < m_read.size(); ++i)
        out.order[next[size_t(place[size_t(memberOf[i])])]++] = i;
}

// Each member's documents in order: by day, then where documents share a
// day, by the order their rows kept and their cash journal rows.
void DocumentsReader::placeSharedDays(Ordered &out, bool keptOrder)
{
    auto inPlace = [this](size_t a, size_t b) { return placedBefore(m_read[a], m_read[b]); };
    for (size_t k = 0; k + 1 < out.start.size(); ++k)
        if (out.start[k + 1] - out.start[k] > 1)
            std::sort(out.order.begin() + qsizetype(out.start[k]), out.order.begin() + qsizetype(out.start[k + 1]),
                      inPlace);
    // [first, last) of the order: a member's day with more than one document.
    std::vector<std::pair<size_t, size_t>> shared;
    for (size_t k = 0; k + 1 < out.start.size(); ++k)
        for (size_t i = out.start[k]; i < out.start[k + 1];) {
            size_t j = i + 1;
            while (j < out.start[k + 1] && m_read[out.order[j]].e.day == m_read[out.order[i]].e.day)
                ++j;
            if (j - i > 1)
                shared.emplace_back(i, j);
            i = j;
        }
    if (!shared.empty()) {
        QHash<QString, qint64> kept;
        if (m_kept) {
            kept = *m_kept;
        } else if (keptOrder && m_settled) {
            Params params;
            const QString sql = QStringLiteral("select js_djh,min(coalesce(js_xh,0)) from jxc_hyjs where 1")
                                + whose(QStringLiteral("hy_sn"), params) + QStringLiteral(" group by js_djh");
            const QueryResult q = FastQuery::read(m_dm.db(), sql, params);
            for (int r = 0; r < q.rowCount(); ++r)
                kept.insert(q.value(r, 0).toString(), q.value(r, 1).toLongLong());
        }
        QJsonArray wanted;
        for (const auto &[first, last] : shared)
            for (size_t i = first; i < last; ++i)
                if (m_read[out.order[i]].journaled)
                    wanted.append(m_read[out.order[i]].e.document);
        QHash<QString, qint64> journal;
        if (!wanted.isEmpty()) {
            const QueryResult q = FastQuery::read(
                m_dm.db(),
                QStringLiteral("select d.value,(select min(x.id) from jxc_xjyh x where x.gl_djh=d.value) "
                               "from json_each(?) d"),
                {QString::fromUtf8(QJsonDocument(wanted).toJson(QJsonDocument::Compact))});
            for (int r = 0; r < q.rowCount(); ++r)
                if (!q.value(r, 1).isNull())
                    journal.insert(q.value(r, 0).toString(), q.value(r, 1).toLongLong());
        }
        for (const auto &[first, last] : shared) {
            for (size_t i = first; i < last; ++i) {
                Read &d = m_read[out.order[i]];
                d.kept = kept.value(d.e.document, Last);
                d.journal = d.journaled ? journal.value(d.e.document, Last) : Last;
            }
            std::sort(out.order.begin() + qsizetype(first), out.order.begin() + qsizetype(last), inPlace);
        }
    }
}

Ordered DocumentsReader::ordered(bool keptOrder)
{
    Ordered out;
    byMember(out);
    placeSharedDays(out, keptOrder);
    for (size_t k = 0; k + 1 < out.start.size(); ++k)
        for (size_t i = out.start[k]; i < out.start[k + 1]; ++i)
            m_read[out.order[i]].e.seq = qint64(i - out.start[k] + 1);
    out.read = std::move(m_read);
    return out;
}

}

namespace {

Ordered readEveryKind(DocumentsReader &reader, bool keptOrder)
{
    reader.sales();
    reader.returns();
    reader.payments();
    reader.topUpsAndTransfers();
    return reader.ordered(keptOrder);
}

}

Ordered readDocuments(TF_DataModule &dm, const QString &memberSn, bool keptOrder)
{
    DocumentsReader reader(dm, memberSn);
    return readEveryKind(reader, keptOrder);
}

std::vector<Read> readNamed(TF_DataModule &dm, const QString &memberSn, const QHash<QString, qint64> &kept,
                            const QStringList &posted, const QString &fromDay)
{
    QStringList named = kept.keys();
    named += posted;
    if (named.isEmpty())
        return {};
    DocumentsReader reader(dm, memberSn, named, &kept, posted.isEmpty() ? fromDay : QString());
    Ordered docs = readEveryKind(reader, true);
    std::vector<Read> out;
    out.reserve(docs.order.size());
    for (const size_t i : docs.order) {
        Read &d = docs.read[i];
        d.kept = kept.value(d.e.document, Last);
        d.e.seq = d.kept == Last ? 0 : d.kept;
        out.push_back(std::move(d));
    }
    return out;
}

QHash<QString, QList<Event>> documents(TF_DataModule &dm, const QString &memberSn, bool keptOrder)
{
    Ordered docs = readDocuments(dm, memberSn, keptOrder);
    QHash<QString, QList<Event>> out;
    for (size_t k = 0; k + 1 < docs.start.size(); ++k) {
        QList<Event> &events = out[docs.read[docs.order[docs.start[k]]].member];
        for (size_t i = docs.start[k]; i < docs.start[k + 1]; ++i)
            events << std::move(docs.read[docs.order[i]].e);
    }
    return out;
}

}
