#pragma once
#include "core/money.h"
#include "ledger/statement.h"

#include <QString>

class TF_DataModule;

// The business of the day: the day's purchase and sales figures
// (jxc_tempyyfx), business expense and income rows (jxc_yyfy) and the
// handlers' document counts (jxc_user). Inside the posting's transaction;
// throws DbError.
namespace Ledger {

struct DayFigures {
    Money purchaseQty, purchaseAmount;
    Money saleQty, saleCost, saleAmount, saleProfit;
};

class DayBook {
public:
    // Moves the day's figures; the day's row is made when it is missing.
    void move(const QString &day, const DayFigures &f, const QString &operatorName);
    // One expense or income row, when the amount is not 0. side: "费用" or "收入".
    void expense(const QString &day, const QString &kind, Money amount, const QString &handlerSn, const QString &note,
                 const QString &operatorName, const QString &side);
    void countPurchase(const QString &handlerSn);
    void countSale(const QString &handlerSn);

private:
    Statement m_move{QStringLiteral("update jxc_tempyyfx set yy_cgsl=round(yy_cgsl+?,4),yy_cgje=round(yy_cgje+?,4),"
                                    "yy_xssl=round(yy_xssl+?,4),yy_xscb=round(yy_xscb+?,4),yy_xsje=round(yy_xsje+?,4),"
                                    "yy_xslr=round(yy_xslr+?,4) where yy_rq=?")};
};

// The day's business row ("yyyy-MM-dd"), made with zero figures when missing.
void ensureDayRow(const QString &day, const QString &operatorName);

// The day's sales profit moved by `change` on `dm`'s connection (the
// program's, or a bring-up's own), the day's row made when missing.
void moveDayProfit(TF_DataModule &dm, const QString &day, Money change, const QString &operatorName);

}
