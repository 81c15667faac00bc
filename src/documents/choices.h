#pragma once
#include "core/lookup.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QueryModel;

// What a document window offers to choose from and reads beside its lines:
// its parties, handlers, warehouses, payment accounts, goods classes and the
// facts of one goods. The statements live here; a window owns the models and
// has them opened through these functions. Each throws DbError.
namespace Documents {

// Whom a document is made out to.
enum class PartyKind { Supplier, Customer, Member };

// The employees who may handle a kind of document (the handler list).
enum class HandlerRole { Any, Purchasing, Sales, Stock };

namespace Choices {

// Every party of the kind that may be chosen, in the order entered.
void openParties(QueryModel &into, PartyKind kind);
// The suppliers dealt with, the most recent receipt first (the others have none).
bool hasRecentParties(PartyKind kind);
void openRecentParties(QueryModel &into, PartyKind kind);
// The longest name the party box takes (0: no limit).
int partyNameLength(PartyKind kind);
// The longest barcode a goods carries.
int barcodeLength();

// The drop-down lists every window fills, each defined here once: a window
// adds its own first item ("所有仓库", "全部") to the source it gets.
// The warehouses by id, keyed by code.
ComboSource warehouses();
// The cash and bank accounts by id, keyed by code.
ComboSource paymentAccounts();
// The payment methods by id, keyed by code.
ComboSource paymentKinds();
// The employees who may handle a kind of document, by id, keyed by code;
// HandlerRole::Any gives every employee. An employee without a name is
// never offered: a blank row tells an operator nothing.
ComboSource handlers(HandlerRole role);
// The operators who save documents.
ComboSource operators();

// What the party windows show of a party, in this order: name, contact,
// phone, address and remark (a member: name, card number, phone, address
// and mobile). Five empty texts for an unknown code.
QStringList partyCard(PartyKind kind, const QString &sn);

// A node of the goods classes below the root, in the order entered.
struct GoodsClass {
    int id = 0;
    int parentId = 0;
    QString name;
    QString code;
};
QList<GoodsClass> goodsClasses();

// What the line dialog shows of a goods, in this order: code, name, spec,
// unit, colour, remark, maker, maker's price. Empty for an unknown code.
QVariantList goodsFacts(const QString &goodsSn);

}

}
