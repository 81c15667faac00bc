#include "ledger/memberbook_debt.h"

#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/membersettlement.h"
#include "ledger/daybook.h"
#include "ledger/memberbook.h"
#include "ledger/memberbook_bringup.h"
#include "ledger/memberdocuments.h"
#include "ledger/opensales.h"
#include "ledger/statement.h"
#include "ledger/voucherbook.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace Ledger {

using Settlement::CardRow;
using Settlement::DebitRow;
using Settlement::Event;
using Settlement::LetGoRow;
using Settlement::MoneyRow;
using Settlement::SaleTakes;
using Settlement::WriteOffRow;

namespace {

const int SaleNoteLength = 200; // ls_note

struct Place {
    QString day;
    qint64 seq = 0;
};

struct KeptRow {
    qint64 id = 0;
    QString document, sale;
    int kind = SaleTakes;
    Money amount;
    QString day;
    qint64 seq = 0;
    QString forSale;
};

// A settlement row's key: the document, the sale and the kind.
struct RowKey {
    QString document, sale;
    int kind = SaleTakes;
    bool operator==(const RowKey &) const = default;
    bool operator<(const RowKey &o) const
    {
        return std::tie(document, sale, kind) < std::tie(o.document, o.sale, o.kind);
    }
    friend size_t qHash(const RowKey &k, size_t seed = 0) { return qHashMulti(seed, k.document, k.sale, k.kind); }
};

Money memberBalance(const QString &memberSn)
{
    return Money::fromVariant(
        dm().queryScalar(QStringLiteral("select coalesce(hy_zhje,0) from jxc_hyxx where hy_sn=?"), {memberSn}));
}

QList<KeptRow> rowsFrom(const QString &memberSn, const Place &from)
{
    const QueryResult q = FastQuery::read(
        dm().db(),
        QStringLiteral("select id,js_djh,coalesce(gl_djh,''),js_lx,coalesce(js_je,0),js_rq,coalesce(js_xh,0),"
                       "js_dy from jxc_hyjs where hy_sn=? and (js_rq>? or (js_rq=? and js_xh>=?))"),
        {memberSn, from.day, from.day, from.seq});
    QList<KeptRow> rows;
    rows.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r)
        rows << KeptRow{q.value(r, 0).toLongLong(), q.value(r, 1).toString(), q.value(r, 2).toString(),
                        q.value(r, 3).toInt(),      Money::fromVariant(q.value(r, 4)), q.value(r, 5).toString(),
                        q.value(r, 6).toLongLong(), q.value(r, 7).toString()};
    return rows;
}

// How much of the open sales a document's credits can settle at most.
Money creditReach(const Event &e)
{
    Money card = e.card;
    if (e.twoWays)
        card = std::max({card, e.cardIfPaid, e.cardIfNot});
    return std::max(e.money, Money()) + std::max(card, Money()) + std::max(e.writeOff, Money());
}

bool placedBefore(const Place &a, const Place &b)
{
    return a.day != b.day ? a.day < b.day : a.seq < b.seq;
}

// A sale open at a place: open now, with what the documents from there on
// settled on it.
struct OpenAtPlace {
    QString number;
    Place place;
    Money open;
};

// The sales open at `from` in the rule's order (their own rows' places),
// as far as `reach` of credit can settle: the oldest open sales read one by
// one until they hold that much, the sales the documents from `from` on
// settled (`after`), and the sales payments were taken for. The sales of
// `walked` (the documents that settle again) are not among them. A credit
// never settles past the sales read, so the rest need not be read: the
// cost follows what the credits reach, not what is open.
QList<OpenAtPlace> openAtPlace(const QString &memberSn, const Place &from, Money reach,
                               const QHash<QString, Money> &after, const QSet<QString> &forSales,
                               const QSet<QString> &walked)
{
    QList<OpenAtPlace> out;
    QSet<QString> listed;
    const QString join = settlePlaceJoinSql(QStringLiteral("s"));
    {
        // Kept in the order (core/opensales.h); only those the credits
        // reach are read.
        QSqlQuery q = dm().openSelect(OpenSales::orderedSql(dm()), {memberSn});
        Money held;
        while (held < reach && q.next()) {
            const Place place{q.value(1).toString(), q.value(2).toLongLong()};
            if (!placedBefore(place, from))
                break;
            const QString number = q.value(0).toString();
            if (walked.contains(number))
                continue;
            const Money open = Money::fromRaw(q.value(3).toLongLong()) + after.value(number);
            out << OpenAtPlace{number, place, open};
            listed.insert(number);
            held += open;
        }
    }
    std::optional<Statement> one;
    auto add = [&](const QString &number) {
        if (listed.contains(number) || walked.contains(number))
            return;
        listed.insert(number);
        if (!one)
            one.emplace(QStringLiteral("select %1,round(coalesce(s.ls_yfje,0)-coalesce(s.ls_sfje,0),4) from jxc_lsxsd s%2 "
                                       "where s.gl_djh=? and s.hy_sn=? and s.ls_zt='pf'")
                            .arg(settlePlaceSql(QStringLiteral("s")), join));
        QSqlQuery &q = one->select({number, memberSn});
        if (!q.next())
            return;
        const Place place{q.value(0).toString(), q.value(1).toLongLong()};
        const Money open = std::max(Money::fromVariant(q.value(2)), Money()) + after.value(number);
        if (placedBefore(place, from) && open > Money())
            out << OpenAtPlace{number, place, open};
    };
    for (auto it = after.constBegin(); it != after.constEnd(); ++it)
        add(it.key());
    for (const QString &number : forSales)
        add(number);
    // The order of settleOrderSql: the place, then the number.
    std::sort(out.begin(), out.end(), [](const OpenAtPlace &a, const OpenAtPlace &b) {
        if (a.place.day != b.place.day || a.place.seq != b.place.seq)
            return placedBefore(a.place, b.place);
        return a.number < b.number;
    });
    return out;
}

// The documents kept from a place on, as the documents themselves read
// (Settlement::readNamed), the rows kept from there, and what the rows say
// those documents did: to the card, and on each sale.
struct KeptFrom {
    QList<KeptRow> rows;
    QList<Event> events;
    QSet<QString> documents;     // whose rows stand from the place on, but the one taken back
    Money poolChange;            // what the documents from the place on did to the card
    QHash<QString, Money> after; // what they settled on each sale, a sale's own take included
};

// A document taken back (`removed`) is not read, though its rows count in
// what was done.
KeptFrom keptFrom(const QString &memberSn, const Place &from, const QString &removed)
{
    KeptFrom k;
    k.rows = rowsFrom(memberSn, from);
    QHash<QString, qint64> kept; // each document's place in the order
    for (const KeptRow &r : std::as_const(k.rows)) {
        // What a write-off let go moved nothing.
        if ((r.kind == SaleTakes || r.sale.isEmpty()) && r.kind != LetGoRow)
            k.poolChange += r.kind == SaleTakes || r.kind == DebitRow ? -r.amount : r.amount;
        if (r.kind != DebitRow && !r.sale.isEmpty())
            k.after[r.sale] += r.amount;
        if (r.document == removed)
            continue;
        const auto it = kept.find(r.document);
        if (it == kept.end())
            kept.insert(r.document, r.seq);
        else if (r.seq < *it)
            *it = r.seq;
    }
    k.documents = QSet<QString>(kept.keyBegin(), kept.keyEnd());
    for (Settlement::Read &d : Settlement::readNamed(dm(), memberSn, kept, {}, from.day))
        k.events << std::move(d.e);
    return k;
}

// The rule's state at `from`: the card, the balance before this posting
// beyond the open amounts then, less what the documents from `from` on did
// to it; the open sales as far as the walk's credits reach. Only a credit
// settles the sales open before it: a walk without one (a deletion at the
// member's end, a sale, a debit) needs only their kept sum, not each one, so
// that it costs what it changes. (A sale that earns one of two ways may
// credit a cash-back either way.)
Settlement::State stateAt(const QString &memberSn, const Place &from, const KeptFrom &k, const QList<Event> &added,
                          const QString &removed, bool dry)
{
    Money reach;
    QSet<QString> forSales, walked = k.documents;
    QStringList addedSales;
    for (const QList<Event> *events : {&k.events, &added})
        for (const Event &e : *events) {
            reach += creditReach(e);
            if (!e.forSale.isEmpty())
                forSales.insert(e.forSale);
        }
    for (const Event &e : added) {
        walked.insert(e.document);
        if (e.sale)
            addedSales.append(e.document);
    }
    walked.insert(removed);
    const Money openNow = OpenSales::openSum(dm(), memberSn, addedSales);
    Settlement::State state;
    state.pool = memberBalance(memberSn) + openNow - k.poolChange;
    if (!dry)
        for (const Event &e : added)
            state.pool -= e.balanceChange();
    // A document taken back: what it credited came off the balance; a sale
    // taken back had taken its own part and what other documents settled on
    // it; a write-off is still on the balance (the rows' change takes it off).
    for (const KeptRow &r : k.rows) {
        if (removed.isEmpty())
            break;
        const bool credit = r.kind == MoneyRow || r.kind == CardRow;
        if (r.document == removed && r.kind != WriteOffRow && r.kind != LetGoRow)
            state.pool += credit ? r.amount : -r.amount;
        if (r.sale == removed && credit)
            state.pool -= r.amount;
    }
    if (reach > Money())
        for (const OpenAtPlace &c : openAtPlace(memberSn, from, reach, k.after, forSales, walked))
            state.open.push_back({c.number, c.open});
    return state;
}

// The walk from the state, and the rows it gives.
struct Walk {
    QHash<RowKey, Money> rows;
    QHash<QString, const Event *> placeOf;
    QList<std::pair<const Event *, bool>> earnAgain; // two-way sales the walk made earn the other way
    Money pool;
};

// With `dry`, the payment to come (no number yet) gives it its rows and the card.
Walk walkFrom(Settlement::State state, const QList<Event> &events, CreditWalk *dry)
{
    Walk w;
    w.rows.reserve(events.size() * 2);
    w.placeOf.reserve(events.size());
    for (const Event &e : events) {
        QList<Settlement::Row> made;
        const Money cardBefore = std::max(state.pool, Money());
        const bool cardPaid = Settlement::run(state, e, made);
        if (e.twoWays && cardPaid != e.cardPaidNow)
            w.earnAgain << std::make_pair(&e, cardPaid);
        if (dry && e.document.isEmpty()) {
            dry->rows << made;
            dry->cardBefore = cardBefore;
            dry->cardAfter = std::max(state.pool, Money());
        }
        w.placeOf.insert(e.document, &e);
        for (const Settlement::Row &r : std::as_const(made))
            w.rows[RowKey{r.document, r.sale, r.kind}] += r.amount;
    }
    w.pool = state.pool;
    return w;
}

// The debt no sale carries that the carried rows of a period's deletion or a
// year's closing (Settlement::CarriedKind) brought after `from`, as the kept
// rows walked them from `pool`, the card there: what each took beyond the
// card value it found. A deletion may leave that debt as it was; only card
// value the deleted document gave and a carried row spent keeps it.
Money carriedDebtKept(const QString &memberSn, QList<KeptRow> rows, Money pool)
{
    QSet<QString> carried;
    {
        QSqlQuery q = dm().openSelect(QStringLiteral("select 'XF'||id from jxc_hyxf where hy_sn=? and xf_zt=?"),
                                      {memberSn, Settlement::CarriedKind});
        while (q.next())
            carried.insert(q.value(0).toString());
    }
    if (carried.isEmpty())
        return Money();
    std::sort(rows.begin(), rows.end(), [](const KeptRow &a, const KeptRow &b) {
        return std::tie(a.day, a.seq, a.id) < std::tie(b.day, b.seq, b.id);
    });
    Money debt;
    for (const KeptRow &r : std::as_const(rows)) {
        // As keptFrom counts what the rows did to the card.
        if (r.kind == LetGoRow || !(r.kind == SaleTakes || r.sale.isEmpty()))
            continue;
        const bool down = r.kind == SaleTakes || r.kind == DebitRow;
        if (r.kind == DebitRow && carried.contains(r.document))
            debt += std::max(r.amount - std::max(pool, Money()), Money());
        pool += down ? -r.amount : r.amount;
    }
    return debt;
}

// What the rows written changed: the payments' money on each sale, each
// sale's received and card parts, each payment's money on the card, and a
// write-off's rows, which move their sales' payables and the balance (a
// sale taken back gave its payable back to the balance already).
struct RowChanges {
    QString removed;
    QList<SettlementChange> money;
    QHash<QString, std::pair<Money, Money>> moved; // sale → received, card
    QHash<QString, Money> toCard;
    QHash<QString, Money> writtenOff;
    Money writeOffOnBalance;
    QSet<QString> writeOffsMoved; // payments whose write-off rows follow

    void add(const QString &document, const QString &sale, int kind, Money change, const QString &day)
    {
        if (change.isZero())
            return;
        if (kind == LetGoRow) {
            if (document != removed)
                writeOffsMoved.insert(document);
            return;
        }
        if (kind == WriteOffRow) {
            if (document != removed)
                writeOffsMoved.insert(document);
            if (sale.isEmpty() || sale != removed) {
                writeOffOnBalance += change;
                if (!sale.isEmpty())
                    writtenOff[sale] += change;
            }
            return;
        }
        if (sale.isEmpty()) {
            if (kind == MoneyRow && document != removed)
                toCard[document] += change;
            return;
        }
        if (kind == DebitRow)
            return;
        auto &m = moved[sale];
        m.first += change;
        if (kind != MoneyRow)
            m.second += change;
        else
            money << SettlementChange{document, sale, change, day};
    }
};

// The kept rows made what the walk gives: changed, deleted or written.
RowChanges writeRows(const QString &memberSn, const QList<KeptRow> &kept, const Walk &w, const QString &removed)
{
    RowChanges c;
    c.removed = removed;
    Statement insertRow(QStringLiteral("insert into jxc_hyjs (hy_sn,js_djh,gl_djh,js_lx,js_je,js_rq,js_xh,js_dy,js_gd) "
                                       "values (?,?,?,?,?,?,?,?,0)"));
    Statement updateRow(QStringLiteral("update jxc_hyjs set js_je=? where id=?"));
    Statement deleteRow(QStringLiteral("delete from jxc_hyjs where id=?"));
    QSet<RowKey> seen;
    seen.reserve(kept.size());
    for (const KeptRow &r : kept) {
        const RowKey key{r.document, r.sale, r.kind};
        const auto made = w.rows.constFind(key);
        if (made == w.rows.constEnd() || seen.contains(key)) {
            deleteRow.exec({r.id});
            c.add(r.document, r.sale, r.kind, -r.amount, r.day);
            continue;
        }
        seen.insert(key);
        if (*made != r.amount) {
            updateRow.exec({made->toVariant(), r.id});
            c.add(r.document, r.sale, r.kind, *made - r.amount, r.day);
        }
    }
    // New rows in the order of their documents (a document's by sale and
    // kind): a row's order is never above its id (nextSeq), also where
    // several documents are posted at once.
    struct Added {
        const Event *e;
        const RowKey *key;
        Money amount;
    };
    std::vector<Added> added;
    for (auto it = w.rows.constBegin(); it != w.rows.constEnd(); ++it) {
        const RowKey &key = it.key();
        // A sale's take and a write-off's row with no sale stand also at 0.
        if (seen.contains(key)
            || (it->isZero() && key.kind != SaleTakes && !(key.kind == WriteOffRow && key.sale.isEmpty())))
            continue;
        added.push_back({w.placeOf.value(key.document), &key, *it});
    }
    std::sort(added.begin(), added.end(), [](const Added &a, const Added &b) {
        if (Settlement::before(*a.e, *b.e) || Settlement::before(*b.e, *a.e))
            return Settlement::before(*a.e, *b.e);
        return *a.key < *b.key;
    });
    for (const Added &a : added) {
        insertRow.exec({memberSn, a.key->document, a.key->sale, a.key->kind, a.amount.toVariant(), a.e->day, a.e->seq,
                        a.e->forSale});
        c.add(a.key->document, a.key->sale, a.key->kind, a.amount, a.e->day);
    }
    return c;
}

// A payment's write-off as its rows place it: its voucher's write-off rows
// (one per sale, then what it took off the debt no sale carries) and, for a
// payment taken over the member's whole debt, the day's profit, which moves
// with the voucher's rows. The rule's rows are the one record of what was
// written off; what was let go is on neither.
void followWriteOff(VoucherBook &vouchers, const QString &document, const Event &e, const QHash<RowKey, Money> &rows)
{
    QList<AllocationRow> onSales;
    Money placed;
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        if (it.key().document != document || it.key().kind != WriteOffRow)
            continue;
        placed += *it;
        if (!it.key().sale.isEmpty() && !it->isZero())
            onSales << AllocationRow{document, it.key().sale, *it};
    }
    std::sort(onSales.begin(), onSales.end(),
              [](const AllocationRow &a, const AllocationRow &b) { return a.documentNo < b.documentNo; });
    moveWriteOffProfit(dm(), e, placed - vouchers.rewriteWriteOffs(document, onSales, placed));
}

// The sales, the balance and the vouchers follow the rows' changes.
void applyChanges(const QString &memberSn, const RowChanges &c, const Walk &w)
{
    VoucherBook vouchers;
    for (auto it = c.toCard.constBegin(); it != c.toCard.constEnd(); ++it)
        vouchers.addUnallocated(it.key(), it.value());
    for (auto it = c.moved.constBegin(); it != c.moved.constEnd(); ++it)
        if (it.key() != c.removed && (!it->first.isZero() || !it->second.isZero()))
            dm().execSql(QStringLiteral("update jxc_lsxsd set ls_sfje=round(coalesce(ls_sfje,0)+?,4),"
                                        "pos_czk=round(coalesce(pos_czk,0)+?,4) where gl_djh=?"),
                         {it->first.toVariant(), it->second.toVariant(), it.key()});
    FastQuery::KeptStatement payable;
    for (auto it = c.writtenOff.constBegin(); it != c.writtenOff.constEnd(); ++it)
        if (!it->isZero())
            moveWriteOffOnSale(dm(), payable, it.key(), *it);
    if (!c.writeOffOnBalance.isZero())
        dm().execSql(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)+?,4) where hy_sn=?"),
                     {c.writeOffOnBalance.toVariant(), memberSn});
    for (const QString &document : c.writeOffsMoved)
        if (const Event *e = w.placeOf.value(document))
            followWriteOff(vouchers, document, *e, w.rows);
}

// The rule run from `from`: the documents kept at or after it settle again,
// with `added` (documents posted now, their places after every other on
// their days) and without `removed` (a document taken back, whose rows are
// among them). The state at `from` comes from the state now less what the
// documents from there did, so the cost follows what comes after `from`,
// not the member's history. Returns the changes of the money rows on sales.
// With `dry`, `added` is a payment to come, not on the balance, and nothing
// is written: `dry` gets its rows and the card.
QList<SettlementChange> runFrom(MemberBook &book, const QString &memberSn, const Place &from, const QList<Event> &added,
                                const QString &removed, UncarriedDebt uncarried, CreditWalk *dry = nullptr)
{
    KeptFrom k = keptFrom(memberSn, from, removed);
    const Settlement::State state = stateAt(memberSn, from, k, added, removed, dry != nullptr);
    k.events << added;
    std::sort(k.events.begin(), k.events.end(), Settlement::before);
    Walk w = walkFrom(state, k.events, dry);
    if (dry)
        return {};
    // A payment posted now lets go at most what its place finds owed: its
    // write-off's whole is what the rule placed there.
    for (const Event &e : added)
        if (e.writeOff > Money())
            w.rows.remove(RowKey{e.document, QString(), LetGoRow});
    // Refused where the walk ends owing more beyond the sales than the
    // member owed so at `from`, and than the carried rows after it brought
    // as the rows kept them: card value the document gave was spent since.
    // A debt no sale carried before it (a clean-up kept the balance of
    // sales it deleted) may come back as it was.
    if (uncarried == UncarriedDebt::Refused && w.pool < std::min(state.pool, Money())
        && (removed.isEmpty() || w.pool < std::min(state.pool, Money()) - carriedDebtKept(memberSn, k.rows, state.pool)))
        throw Refusal(DebtBeyondSalesMessage);
    RowChanges c = writeRows(memberSn, k.rows, w, removed);
    // Its voucher said what it asked to let go; it now says what was placed.
    for (const Event &e : added)
        if (e.writeOff > Money())
            c.writeOffsMoved.insert(e.document);
    applyChanges(memberSn, c, w);
    // Its points and cash-back follow, the balance with the cash-back.
    for (const auto &[e, cardPaid] : std::as_const(w.earnAgain))
        book.earnAgain(memberSn, e->document, cardPaid, QDate::fromString(e->day, Qt::ISODate));
    return c.money;
}

// Each payment's allocation rows and the sales' notes follow its money rows.
void followMoney(const QList<SettlementChange> &changes, const QString &removed)
{
    if (changes.isEmpty())
        return;
    QHash<std::pair<QString, QString>, Money> net;
    QHash<QString, QString> dayOf;
    QList<std::pair<QString, QString>> order;
    for (const SettlementChange &c : changes) {
        const auto key = std::make_pair(c.document, c.saleNo);
        if (!net.contains(key))
            order << key;
        net[key] += c.change;
        dayOf.insert(c.document, c.day);
    }
    // Newest sale first, as the allocation rows have always come.
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    VoucherBook vouchers;
    Statement noteOf(QStringLiteral("select coalesce(ls_note,'') from jxc_lsxsd where gl_djh=?"));
    Statement setNote(QStringLiteral("update jxc_lsxsd set ls_note=? where gl_djh=?"));
    for (const auto &key : std::as_const(order)) {
        const Money change = net.value(key);
        if (change.isZero())
            continue;
        const auto &[document, sale] = key;
        if (document == removed)
            continue; // its allocation rows went with it
        const Money now = vouchers.addAllocated(document, sale, change);
        const QString was = noteOf.scalar({sale});
        const QString note = noteWithPayment(was, dayOf.value(document), document, now);
        if (note != was)
            setNote.exec({note, sale});
    }
}

bool walkIn(const QString &memberSn)
{
    return memberSn.trimmed().isEmpty() || memberSn == WalkInMemberSn;
}

// A place after every document kept: no row's order is above its row id (a
// row is written with an order taken before it, or at the bring-up counted
// from 1 for each member), so the last row id is above every order, found
// without reading the member's rows.
qint64 nextSeq()
{
    return dm().queryScalar(QStringLiteral("select coalesce(max(rowid),0) from jxc_hyjs")).toLongLong() + 1;
}

}

void moveWriteOffProfit(TF_DataModule &dm, const Settlement::Event &payment, Money more)
{
    if (more.isZero() || !payment.forSale.isEmpty())
        return;
    moveDayProfit(dm, payment.day, -more,
                  dm.queryScalar(QStringLiteral("select coalesce(a_name,'') from jxc_khfk where kf_sn=? limit 1"),
                                 {payment.document}));
}

void moveWriteOffOnSale(TF_DataModule &dm, FastQuery::KeptStatement &statement, const QString &saleNo, Money amount)
{
    statement.exec(dm.db(),
                   QStringLiteral("update jxc_lsxsd set ls_yfje=round(coalesce(ls_yfje,0)-?,4),"
                                  "ls_yhje=round(coalesce(ls_yhje,0)+?,4) where gl_djh=?"),
                   {amount.toVariant(), amount.toVariant(), saleNo});
}

QString settlePlaceJoinSql(const QString &alias)
{
    // A set whose bring-up has not made the rows yet lists its sales by
    // their days and numbers, as a sale without a row of its own.
    if (!dm().tableExists(QStringLiteral("jxc_hyjs")))
        return QStringLiteral(" left join (select null as js_djh,null as gl_djh,0 as js_lx,null as js_rq,null as js_xh) "
                              "js on 0");
    return OpenSales::placeJoinSql(alias);
}

QString settlePlaceSql(const QString &alias)
{
    return OpenSales::placeSql(alias);
}

QString settleOrderSql(const QString &alias)
{
    return settlePlaceSql(alias) + QStringLiteral(",%1.gl_djh").arg(alias);
}

QString storedValuePartSql(const QString &alias)
{
    return QStringLiteral("(case when %1.ls_zt='qtxs' then coalesce(%1.pos_czk,0) when %1.pos_xj is null then 0 "
                          "else round(min(coalesce(%1.pos_czk,0),%1.ls_sfje-%1.pos_xj),4) end)")
        .arg(alias);
}

QString voucherCardPartSql(const QString &alias)
{
    return QStringLiteral("(case when coalesce(%1.hy_sn,'')<>'' then -coalesce(%1.kf_fkje,0) else 0 end)").arg(alias);
}

QList<SettlementChange> respreadMemberDebt(MemberBook &book, const QString &memberSn, const QStringList &posted,
                                          UncarriedDebt uncarried)
{
    if (walkIn(memberSn))
        return {};
    refuseWhileSettlementsPending();
    for (const QString &document : posted) {
        // A sale paid in full with the money taken with it has received its
        // payable; what it took beyond is on the card (`pos_czk` negative).
        dm().execSql(QStringLiteral("update jxc_lsxsd set ls_sfje=ls_yfje where gl_djh=? and ls_zt='pf' and "
                                    "round(coalesce(ls_yfje,0)-coalesce(pos_xj,0),4)<=0 and "
                                    "round(coalesce(ls_sfje,0)-coalesce(ls_yfje,0),4)<>0"),
                     {document});
        if (!dm().queryScalar(QStringLiteral("select 1 from jxc_hyjs where js_djh=? and hy_sn=? limit 1"),
                              {document, memberSn})
                 .isEmpty())
            throw DbError(QStringLiteral("会员结算：单据%1已经记过").arg(document));
    }
    // Read as every other document is, once its own rows are written.
    QList<Event> added;
    for (Settlement::Read &d : Settlement::readNamed(dm(), memberSn, {}, posted))
        added << std::move(d.e);
    if (added.isEmpty())
        return {};
    qint64 seq = nextSeq();
    for (Event &e : added)
        e.seq = seq++;
    const Event &first = *std::min_element(added.cbegin(), added.cend(), Settlement::before);
    const QList<SettlementChange> changes =
        runFrom(book, memberSn, {first.day, first.seq}, added, QString(), uncarried);
    followMoney(changes, QString());
    return changes;
}

CreditWalk walkMemberPayment(const QString &memberSn, const PaymentToCome &p)
{
    CreditWalk walk;
    Event e = Settlement::payment(QString(), p.day, p.money, p.bonus, p.forSale, p.writeOff);
    // While the set's rows are still to be made its posting is refused; its
    // preview shows nothing settled.
    if (walkIn(memberSn) || e.empty() || memberSettlementsDue(dm()))
        return walk;
    e.seq = nextSeq();
    // The walk alone writes nothing, so it earns nothing either.
    MemberBook unused{PointsSettings(), QDate()};
    runFrom(unused, memberSn, {e.day, e.seq}, {e}, QString(), UncarriedDebt::Stays, &walk);
    return walk;
}

bool writeOffPlacedBySettlement(const QString &voucherNo)
{
    return !dm().queryScalar(QStringLiteral("select 1 from jxc_hyjs where js_djh=? and js_lx=4 limit 1"), {voucherNo})
                .isEmpty();
}

QStringList journalDocuments(const QString &memberSn, int count)
{
    QStringList out;
    QSqlQuery q = dm().openSelect(QStringLiteral("select id from jxc_hyxf where hy_sn=? order by id desc limit ?"),
                                  {memberSn, count});
    while (q.next())
        out.prepend(QStringLiteral("XF") + q.value(0).toString());
    return out;
}

QList<SettledPart> takeBackMemberSettlements(MemberBook &book, const QString &memberSn, const QString &documentNo,
                                             UncarriedDebt uncarried)
{
    QList<SettledPart> parts;
    Place from;
    bool any = false;
    if (!walkIn(memberSn))
        refuseWhileSettlementsPending();
    {
        QSqlQuery q = dm().openSelect(QStringLiteral("select coalesce(gl_djh,''),js_lx,coalesce(js_je,0),js_rq,"
                                                     "coalesce(js_xh,0) from jxc_hyjs where js_djh=? and hy_sn=?"),
                                      {documentNo, memberSn});
        while (q.next()) {
            const Place p{q.value(3).toString(), q.value(4).toLongLong()};
            if (!any || p.day < from.day || (p.day == from.day && p.seq < from.seq))
                from = p;
            any = true;
            const Money amount = Money::fromVariant(q.value(2));
            if (q.value(1).toInt() == MoneyRow && !q.value(0).toString().isEmpty() && amount > Money())
                parts << SettledPart{q.value(0).toString(), amount};
        }
    }
    std::sort(parts.begin(), parts.end(), [](const SettledPart &a, const SettledPart &b) { return a.saleNo < b.saleNo; });
    if (!any || walkIn(memberSn))
        return parts;
    followMoney(runFrom(book, memberSn, from, {}, documentNo, uncarried), documentNo);
    return parts;
}

QString appendNote(const QString &note, const QString &addition, int limit)
{
    static const QString Parting = QStringLiteral("；");
    const bool parted = note.isEmpty() || addition.isEmpty() || note.endsWith(Parting) || note.endsWith(QLatin1Char(';'));
    QString all = note + (parted ? QString() : Parting) + addition;
    if (all.size() <= limit)
        return all;
    // The newest payments matter most; an ellipsis marks the cut.
    return QStringLiteral("…") + all.right(limit - 1);
}

QString noteWithPayment(const QString &note, const QString &day, const QString &voucherNo, Money amount)
{
    const QRegularExpression part(QStringLiteral("(；)?%1:%2收款-?[0-9.]+元")
                                      .arg(QRegularExpression::escape(day), QRegularExpression::escape(voucherNo)));
    const QString said = day + QLatin1Char(':') + voucherNo + QStringLiteral("收款") + amount.toString()
                         + QStringLiteral("元");
    const QRegularExpressionMatch m = part.match(note);
    if (!m.hasMatch())
        return amount > Money() ? appendNote(note, said, SaleNoteLength) : note;
    QString out = note;
    if (amount > Money()) {
        out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + said);
        return out;
    }
    out.remove(m.capturedStart(), m.capturedLength());
    if (out.startsWith(QStringLiteral("；")))
        out.remove(0, 1);
    return out;
}

}
