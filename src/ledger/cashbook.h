#pragma once
#include "core/money.h"
#include "ledger/statement.h"

#include <QString>

// Money: the cash and bank journal (jxc_xjyh) and the balances of the cash
// and bank accounts (jxc_yhzh), of the suppliers (jxc_ghsxx) and of the
// customers (jxc_khxx). The vouchers are the voucher book's. Inside the
// posting's transaction; throws DbError.
namespace Ledger {

struct CashEntry {
    QString day;
    QString number;
    QString kind;        // xj_dlx: "采购进货", "采购退货", "商品销售", "顾客退货" …
    Money amount;        // in (+) or out (−) of the account
    QString handlerName;
    QString partyName, partySn;
    QString warehouseName;
    QString accountName; // xj_kmmc; empty: none
    QString note;
    QString operatorName;
};

class CashBook {
public:
    void journal(const CashEntry &e);
    // The same entry for each member of a JSON list of codes, in list order,
    // each row naming its member (its name read from the member's row): the
    // journal of a batch in one statement.
    void journalForMembers(const CashEntry &e, const QString &memberList);
    // Moves the named cash or bank account by the change; an unknown account
    // is refused with its name, a balance beyond what the account set holds
    // with OutOfRangeMessage.
    void moveAccount(const QString &accountName, Money change);
    // Moves the account by the same change `times` times over, rounded as
    // that many single movements round it.
    void moveAccountRepeated(const QString &accountName, Money change, qsizetype times);
    // One more document with the supplier, its balance moved by the change;
    // a balance beyond what the account set holds is refused.
    void moveSupplier(const QString &supplierSn, Money balanceChange);
    // One more document with the supplier, its balance left as it is.
    void countSupplier(const QString &supplierSn);
    // The supplier's balance moved by a payment, which is no purchase
    // document and leaves the supplier's document count alone.
    void moveSupplierBalance(const QString &supplierSn, Money balanceChange);
    // The customer's balance (positive while the customer owes) moved by a
    // receipt; a balance beyond what the account set holds is refused.
    void moveCustomerBalance(const QString &customerSn, Money balanceChange);
    // Takes back every cash or bank movement of a document, each out of the
    // account it moved, and deletes them; the sum of the changes they had
    // made (what the document's money did to the accounts). For documents of
    // either side, deleted whole.
    Money reverseJournal(const QString &number);
    // The day (yyyy-MM-dd) of a document's first cash or bank movement,
    // the day its figures were booked on; "" when it moved no money.
    QString journalDay(const QString &number) const;

private:
    // The balance of the code's rows moved by the change, then read back.
    static void moveBalance(Statement &update, Statement &balance, Money change, const QString &code);

    Statement m_journal{QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,"
                                       "xj_kmmc,xj_note,a_name) values (?,?,?,?,?,?,?,?,?,?,?)")};
    Statement m_supplier{QStringLiteral("update jxc_ghsxx set ghs_pl=coalesce(ghs_pl,0)+1,"
                                        "ghs_lwje=round(coalesce(ghs_lwje,0)+?,4) where ghs_sn=?")};
    Statement m_supplierBalance{QStringLiteral("update jxc_ghsxx set ghs_lwje=round(coalesce(ghs_lwje,0)+?,4) "
                                               "where ghs_sn=?")};
    Statement m_supplierRead{QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn=?")};
    Statement m_customerBalance{QStringLiteral("update jxc_khxx set kh_lwje=round(coalesce(kh_lwje,0)+?,4) "
                                               "where kh_sn=?")};
    Statement m_customerRead{QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?")};
};

}
