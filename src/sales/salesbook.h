#pragma once
#include "documents/documentline.h"
#include "documents/postingframe.h"

#include <QString>

// What a sale and a customer return write for their lines besides the
// header, the cash and the member: the stock of every line, the movement
// list, the day's goods movement and the day's and month's sales figures.
// Written once for both directions; everything goes through the posting's
// books, inside its transaction, and throws DbError.
namespace Sales {

// The document the lines belong to. direction +1: goods go out (a sale);
// −1: they come back (a customer return).
struct SalesLinesOf {
    QString number;
    QString day;          // "yyyy-MM-dd": the day's and month's figures
    QString movementDate; // gl_kdrq of the movement rows; the day when empty
    QString warehouseSn, warehouseName;
    QString handlerName;
    QString memberSn, memberName;
    QString operatorName;
    int direction = 1;
};

// The day's and month's sales figures of a document; quantity, cost (at the
// reference purchase price) and amount positive, the direction signs them.
struct SalesTotals {
    Money qty, cost, amount;
};

class SalesBook {
public:
    explicit SalesBook(Documents::Posting &posting);

    // One line's stock in the document's warehouse: out for a sale, back for a
    // return. A warehouse without a row of the goods gets one at −qty (or
    // +qty) and the reference purchase price g_jj; g_kc and g_xspl of the
    // goods move too. The discount goods is no stock and is left alone.
    void moveStock(const SalesLinesOf &d, const Documents::DocumentLine &line);
    // Every line's stock (as moveStock), movement row (profit against g_jj)
    // and, for a quantity above 0, its day's goods movement; each table's
    // rows in line order.
    void postLines(const SalesLinesOf &d, const Documents::DocumentLines &lines);
    // The day's business row and the warehouse's month row (made when missing).
    void moveFigures(const SalesLinesOf &d, const SalesTotals &t);

private:
    Ledger::MovementRow movementRow(const SalesLinesOf &d, const Documents::DocumentLine &line) const;
    static Ledger::DayColumn dayColumn(const SalesLinesOf &d);

    Documents::Posting &m_posting;
};

}
