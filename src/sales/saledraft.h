#pragma once
#include "core/money.h"
#include "documents/postingoutcome.h"
#include "documents/draftdocument.h"

#include <QString>

class QueryModel;

// Lines of a sale in entry: what a scanned barcode or a picked goods is
// proposed at, and the scan itself. Each change is its own transaction.
namespace Sales {

// The draft lines of a sale under the number as its window lists them, as
// the sales query lists a saved sale's (SalesQuery::documentLines). Throws
// DbError.
void openSaleDraftLines(QueryModel &into, const QString &number);
// The same of a customer return (th_ fields, without sj).
void openReturnDraftLines(QueryModel &into, const QString &number);

// The goods' retail price g_sj; with salesPriceMode "1" its last sale price
// when it was ever sold.
Money proposedSalePrice(const QString &goodsSn, const QString &salesPriceMode);

// A scanned barcode becomes a new line of quantity 1 at the proposed price
// (a second scan of it is a second line). An unknown or empty barcode is
// refused with "没有找到与该条码匹配的商品，请检查！". The new line's id is the
// outcome's number.
Documents::PostingOutcome addBarcodeLine(Documents::DraftDocument &sale, const QString &barcode,
                                         const QString &salesPriceMode, const QString &operatorName);

}
