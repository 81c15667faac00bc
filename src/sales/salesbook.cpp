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

void SalesBook::recordMovement(const SalesLinesOf &d, const DocumentLine &line)
{
    Documents::Posting &p = m_posting;
    // A sale's rows keep its quantities and amounts as they are, a return's negated.
    const Money qty = d.direction > 0 ? line.quantity : -line.quantity;
    const Money amount = d.direction > 0 ? line.amount : -line.amount;
    p.movement.record({p.kind.movementFlag, d.number, d.movementDate.isEmpty() ? d.day : d.movementDate, line.goodsSn,
                       line.price, qty, amount, true, d.handlerName,
                       line.operatorName.isEmpty() ? d.operatorName : line.operatorName, d.warehouseSn,
                       d.warehouseName, d.memberSn, d.memberName, line.quantity, line.discountRate.toVariant()});
    if (line.quantity > Money())
        p.movement.dayGoods(d.day, line.goodsSn,
                            d.direction > 0 ? Ledger::DayColumn::Sale : Ledger::DayColumn::SaleReturn, line.quantity,
                            d.operatorName);
}

void SalesBook::postLines(const SalesLinesOf &d, const Documents::DocumentLines &lines)
{
    for (const DocumentLine &l : lines) {
        recordMovement(d, l);
        moveStock(d, l);
    }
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
