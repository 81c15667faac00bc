#pragma once
#include "core/dberror.h"
#include "core/fastquery.h"
#include "core/money.h"
#include "sales/saleposting.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// What the sales prints read of a saved document: its header, its lines as
// the print template lists them, and the counter's till slip. Values are
// bound; each function throws DbError.
namespace Sales::SalesPrints {

// A saved sale (XS…) or customer return (XT…) as its print heads it. A
// return's amounts come positive. found == false when no header stands.
struct Header {
    bool found = false;
    QDate date;
    QString note;
    Money due, paid;
    QString warehouseName, handlerName;
    QString customerSn; // kh_sn: the member's code on these documents
    // Of a sale: the part of `paid` the member's stored value paid (negative:
    // an overpayment put on the card). Of a return: the part of `paid` put on
    // the member's card instead of paid back.
    Money stored;
};
Header saleHeader(const QString &number);
Header returnHeader(const QString &number);
// The print's date, note, amounts, warehouse and handler from the header
// (nothing when it was not found); the money paid and the stored-value part
// apart.
void takeHeader(const Header &h, SalePrintValues &v);

// The amounts every print of a sale or return carries, whichever window
// prints it: "yfje", "sfje", "qkje" as figures (owed = due − paid − stored)
// with their capitals "yf", "sf", "qk" (a zero as "零元整"), and, when the
// stored value paid a part or took an overpayment, "czkCaption", "czkje"
// and "czk". `paid` is the money paid, without the stored-value part. Of a
// `refund`, a positive `stored` is the part put on the card ("存入储值卡：").
struct Amounts {
    QMap<QString, QString> variables;
    bool storedPart = false; // the print shows the stored-value line
};
Amounts amounts(const Money &due, const Money &paid, const Money &stored, bool refund = false);

// What a sale's or return's print fills in from its values, whichever
// window prints it: the variables of salePrintVariables() and amounts(),
// the number "djh", the member's telephone and the shop's address and
// telephone as lines ("hyteleLine", "comAddressLine", "comTeleLine", empty
// when not set), the member's figures of the moment ("hyzje", "hyzhje")
// unless it is a copy, and the rest still to settle ("csje") before saving,
// the card's balance before, what the sale adds to it and pays from it and
// the balance after ("cardFlowLine", where the values state them); and the
// one-row sections that print ("storedpart", "memberfigures", "unsettled",
// "cardflow").
struct PrintFill {
    QMap<QString, QString> variables;
    QStringList sections;
};
PrintFill printFill(const SalePrintValues &v, const QString &number);
// Every section printFill() may name, so that a print leaves the others out.
const QStringList &printSections();

// The one copy of a saved sale (XS…) or customer return (XT…), the same
// from every window: the template ("spxs", "xsth"), the fill of the saved
// header with the shop and the member as they stand (the member's figures
// of today left out), and the lines (a sale's discount lines at rate 0 left
// out). A header not found leaves its values empty (header.found == false).
struct Copy {
    Header header; // the saved header the copy was filled from
    QString templateName;
    PrintFill fill;
    QueryResult lines;
};
Copy copyOf(const QString &number);

// The shop's name, telephone and address as set.
SalePrintValues companyValues();

// The lines of a document with every line field and the goods' name, unit,
// model, colour, the discounted price "sj" and the barcode g_sptm, in their
// order; skipZeroRate leaves out the lines at rate 0.
QueryResult saleLines(const QString &number, bool skipZeroRate);
QueryResult returnLines(const QString &number);

// A counter sale as its till slip shows it.
struct TillHeader {
    QString stamp;
    QString note;
    Money due, charged, discount;
    int payKind = 0;
    Money cash, stored, card, voucher;
    QString memberSn; // hy_sn, else kh_sn
    QString handlerName;
    QString operatorName; // a_name: who was at the till
};
std::optional<TillHeader> tillHeader(const QString &number);
struct TillLine {
    QString name;
    double quantity = 0;
    double netPrice = 0;
    double amount = 0;
    QString goodsSn;
    QString unit;
};
// The lines at a rate above 0, or every line (a count-card use).
QList<TillLine> tillLines(const QString &number, bool everyLine);
// The uses the member has left of the goods on its count cards.
double countCardUsesLeft(const QString &memberSn, const QString &goodsSn);
// The points a document earned its member, as kept beside it at posting;
// none for a document that recorded none.
std::optional<Money> documentPoints(const QString &number);
// The receipt printer's font size as set ("" when none).
QString tillFontSize();

}
