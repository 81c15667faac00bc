#pragma once
#include "core/lookup.h"
#include "documents/postingoutcome.h"

#include <QString>

class QueryModel;

struct WarehouseInput {
    QString name;
    QString keeper;
    QString telephone;
    QString address;
    QString note;
    bool isDefault = false;
    bool isPos = false;
};

// The warehouse register.
namespace WarehouseRegister {

// Adds the warehouse and makes sure it has its row of the current month.
Documents::PostingOutcome add(const WarehouseInput &input);
Documents::PostingOutcome modify(const QString &code, const WarehouseInput &input);
// Loads one warehouse; false when there is none with that code.
bool load(const QString &code, WarehouseInput *out);
// The refusal text for a delete, or "" when the warehouse may go.
QString deleteRefusal(const QString &code);
Documents::PostingOutcome remove(const QString &code);

// The list statement for a keyword (quick search) ...
QString keywordSql(const QString &keyword, Params *params);
// ... and for the search dialog's fields (AND-joined).
QString searchSql(const QString &name, const QString &keeper, const QString &telephone, const QString &address, Params *params);
// Opens the list window's rows, newest first: those the keyword finds
// (every warehouse for none), or those the search dialog's fields find.
void openList(QueryModel &into, const QString &keyword = QString());
void openSearch(QueryModel &into, const QString &name, const QString &keeper, const QString &telephone, const QString &address);

// True once a warehouse exists.
bool any();

}
