#include "core/membersettlement.h"

#include <algorithm>

namespace Settlement {

namespace {

Money lesser(Money a, Money b)
{
    return a < b ? a : b;
}

}

bool before(const Event &a, const Event &b)
{
    return a.day != b.day ? a.day < b.day : a.seq < b.seq;
}

namespace {

// `left` of a credit of `kind` settles the sale a payment was taken for,
// then (unless `thatSaleOnly`) the debt no sale carries (what of it went
// there comes back in `toDebt`), then the oldest open sales; returns what
// is left.
Money settleCredit(State &state, const Event &e, int kind, Money left, QList<Row> &rows, Money &toDebt,
                   bool thatSaleOnly = false)
{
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
    if (thatSaleOnly)
        left = Money();
    if (state.pool.isNegative() && left > Money()) {
        const Money part = lesser(left, -state.pool);
        state.pool += part;
        left -= part;
        toDebt += part;
    }
    while (left > Money() && !state.open.empty()) {
        settle(state.open.front());
        if (!(state.open.front().open > Money()))
            state.open.pop_front();
    }
    // The sale a payment was taken for may have closed out of turn.
    std::erase_if(state.open, [](const OpenSale &s) { return !(s.open > Money()); });
    return left;
}

}

bool run(State &state, const Event &e, QList<Row> &rows)
{
    Money card = e.card;
    bool cardPaid = false;
    if (e.sale && e.twoWays) {
        cardPaid = !(state.pool + e.cardIfPaid < e.rest);
        card = cardPaid ? e.cardIfPaid : e.cardIfNot;
    }
    if (e.sale) {
        const Money takes = state.pool > Money() ? lesser(state.pool, e.rest) : Money();
        state.pool -= takes;
        rows << Row{e.document, e.document, SaleTakes, takes};
        if (e.rest - takes > Money())
            state.open.push_back({e.document, e.rest - takes});
    }
    for (const int kind : {MoneyRow, CardRow}) {
        const Money credit = kind == MoneyRow ? e.money : card;
        if (!(credit > Money()))
            continue;
        Money toCard;
        const Money left = settleCredit(state, e, kind, credit, rows, toCard);
        state.pool += left;
        toCard += left;
        if (toCard > Money())
            rows << Row{e.document, QString(), kind, toCard};
    }
    if (e.writeOff > Money()) {
        // What finds nothing owed is let go: a write-off puts nothing on the card.
        // A payment taken for one sale writes off that sale's rest, never
        // another sale's debt (dated before that sale, it finds none there).
        Money toDebt;
        const qsizetype first = rows.size();
        settleCredit(state, e, WriteOffRow, e.writeOff, rows, toDebt, !e.forSale.isEmpty());
        Money letGo = e.writeOff - toDebt;
        for (qsizetype i = first; i < rows.size(); ++i)
            letGo -= rows.at(i).amount;
        rows << Row{e.document, QString(), WriteOffRow, toDebt};
        if (letGo > Money())
            rows << Row{e.document, QString(), LetGoRow, letGo};
    }
    if (e.debit > Money()) {
        state.pool -= e.debit;
        rows << Row{e.document, QString(), DebitRow, e.debit};
    }
    return cardPaid;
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
        const bool cardPaid = run(state, e, rows);
        if (e.twoWays)
            a.cardPaid.insert(e.document, cardPaid);
        if (e.sale)
            a.sales.insert(e.document, SaleFigures{cashOf.value(e.document), e.rest, Money(), Money()});
        for (const Row &r : std::as_const(rows)) {
            if (r.sale.isEmpty() || r.kind == DebitRow)
                continue;
            auto it = a.sales.find(r.sale);
            if (it == a.sales.end())
                continue;
            if (r.kind == WriteOffRow) {
                it->writtenOff += r.amount;
                continue;
            }
            it->settled += r.amount;
            if (r.kind != MoneyRow)
                it->card += r.amount;
        }
        a.rows << rows;
    }
    a.pool = state.pool;
    return a;
}

}
