#include "sales/salesbook.h"

namespace Sales {

using Documents::DocumentLine;

SalesBook::SalesBook(Documents::Posting &posting)
    : m_posting(posting)
{
}

void SalesBook::moveStock(const SalesLinesOf &d, const DocumentLine &line)
{
    if (!line.isDiscount())
        m_posting.stock.moveSold(d.warehouseSn, line.goodsSn, d.direction > 0 ? -line.quantity : line.quantity);
}

Ledger::MovementRow SalesBook::movementRow(const SalesLinesOf &d, const DocumentLine &line) const
{
    // A sale's rows keep its quantities and amounts as they are, a return's negated.
    const Money qty = d.direction > 0 ? line.quantity : -line.quantity;
    const Money amount = d.direction > 0 ? line.amount : -line.amount;
    return {m_posting.kind.movementFlag, d.number, d.movementDate.isEmpty() ? d.day : d.movementDate, line.goodsSn,
            line.price, qty, amount, true, d.handlerName,
            line.operatorName.isEmpty() ? d.operatorName : line.operatorName, d.warehouseSn,
            d.warehouseName, d.memberSn, d.memberName, line.quantity, line.discountRate.toVariant()};
}

Ledger::DayColumn SalesBook::dayColumn(const SalesLinesOf &d)
{
    return d.direction > 0 ? Ledger::DayColumn::Sale : Ledger::DayColumn::SaleReturn;
}

void SalesBook::postLines(const SalesLinesOf &d, const Documents::DocumentLines &lines)
{
    // Written table by table, the goods' columns read once for all lines;
    // the movement rows last: a row there can make SQLite copy pages aside
    // to a temporary file, which every later write of the transaction pays.
    QList<Ledger::MovementRow> rows;
    Ledger::GoodsChanges days;
    rows.reserve(lines.size());
    for (const DocumentLine &l : lines) {
        rows << movementRow(d, l);
        if (l.quantity > Money())
            days.append({l.goodsSn, l.quantity});
    }
    for (const DocumentLine &l : lines)
        moveStock(d, l);
    m_posting.movement.dayGoodsAll(d.day, dayColumn(d), days, d.operatorName);
    m_posting.movement.recordAll(rows);
}

void SalesBook::moveFigures(const SalesLinesOf &d, const SalesTotals &t)
{
    const Money qty = d.direction > 0 ? t.qty : -t.qty;
    const Money cost = d.direction > 0 ? t.cost : -t.cost;
    const Money amount = d.direction > 0 ? t.amount : -t.amount;
    m_posting.day.move(d.day, {Money(), Money(), qty, cost, amount, amount - cost}, d.operatorName);
    m_posting.stock.moveMonth(d.day.left(7), d.warehouseSn,
                              {-qty, -cost, Money(), Money(), qty, amount, amount - cost, cost});
}

}
