/*
 * Keeps the day's running totals by adding changes to one row per day, and writes expense rows and
 * handlers' counts beside them. The figures are changes, so negated ones take a document back out.
 * ensureDayRowOn is the shared step that puts a zero row in place, on the connection it is handed.
 */
#include "ledger/daybook.h"

#include "core/datamodule.h"

namespace Ledger {

namespace {

// The day is bound twice: as the value and in the test that keeps a day already there from getting
// a second row.
void ensureDayRowOn(TF_DataModule &dm, const QString &day, const QString &operatorName)
{
    dm.execSql(QStringLiteral("insert into jxc_tempyyfx (yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,a_name) "
                              "select ?,0,0,0,0,0,0,? where not exists (select 1 from jxc_tempyyfx where yy_rq=?)"),
               {day, operatorName, day});
}

}

void ensureDayRow(const QString &day, const QString &operatorName)
{
    ensureDayRowOn(dm(), day, operatorName);
}

void moveDayProfit(TF_DataModule &dm, const QString &day, Money change, const QString &operatorName)
{
    if (change.isZero())
        return;
    ensureDayRowOn(dm, day, operatorName);
    dm.execSql(QStringLiteral("update jxc_tempyyfx set yy_xslr=round(yy_xslr+?,4) where yy_rq=?"), {change.toVariant(), day});
}

void DayBook::move(const QString &day, const DayFigures &f, const QString &operatorName)
{
    // In the order of m_move's placeholders, where the cost stands before the sale amount;
    // swapped, the two would land in each other's columns.
    const Params values{f.purchaseQty.toVariant(), f.purchaseAmount.toVariant(), f.saleQty.toVariant(),
                        f.saleCost.toVariant(), f.saleAmount.toVariant(), f.saleProfit.toVariant(), day};
    // No row changed means the day has none yet; the same values then go onto the new zero row, so
    // they count once.
    if (m_move.exec(values) == 0) {
        ensureDayRow(day, operatorName);
        m_move.exec(values);
    }
}

void DayBook::expense(const QString &day, const QString &kind, Money amount, const QString &handlerSn,
                      const QString &note, const QString &operatorName, const QString &side)
{
    if (amount.isZero())
        return;
    dm().execSql(QStringLiteral("insert into jxc_yyfy (fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc) values (?,?,?,?,?,?,?)"),
                 {day, kind, amount.toVariant(), handlerSn, note, operatorName, side});
}

void DayBook::countPurchase(const QString &handlerSn)
{
    // A count still null starts at 0 and becomes 1.
    dm().execSql(QStringLiteral("update jxc_user set u_cgpl=coalesce(u_cgpl,0)+1 where u_sn=?"), {handlerSn});
}

void DayBook::countSale(const QString &handlerSn)
{
    dm().execSql(QStringLiteral("update jxc_user set u_xspl=coalesce(u_xspl,0)+1 where u_sn=?"), {handlerSn});
}

}
