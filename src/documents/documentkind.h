#pragma once
#include <QList>
#include <QString>

// The document kinds of the system, one row each: where a kind keeps its
// header and lines, how its numbers are made, what it writes to the
// movement list and to the log. Postings, drafts, queries and windows look
// a kind up here instead of spelling its tables out again.
namespace Documents {

enum class Kind {
    PurchaseReceipt,  // 进货单
    PurchaseReturn,   // 采购退货单
    Sale,             // 销售单 (wholesale)
    SaleReturn,       // 销售退货单
    CounterSale,      // 前台销售: sale rows marked "qtxs"
    CounterReturn,    // 前台退货: return rows marked "qtxs"
    Transfer,         // 库存调拨单
    Loss,             // 商品报损单
    Overflow,         // 商品报溢单
    Split,            // 拆分单
    Bundle,           // 捆绑单
    StockCount,       // 库存盘点
    SupplierPayment,  // 供货商付款单
    CustomerReceipt,  // 客户收款单
    TopUp,            // 会员储值充值
    CountCard,        // 计次卡充值
    Gift,             // 礼品兑换单
    CashMovement,     // 现金银行: money out of, into or between accounts
    OtherEntry,       // 费用及收入: an expense or other income
    FixedAsset,       // 固定资产: opening value, increase, decrease
};

struct DocumentKind {
    Kind kind;
    QString caption;          // "进货单"
    QString headerTable;      // "jxc_jhd"
    QString numberColumn;     // the number's column in the header ("j_sn")
    QString dateColumn;       // the document date in the header ("j_jhrq")
    // Lines; empty for the kinds without lines (vouchers, top-ups).
    QString lineTable;        // "jxc_jhsp"
    QString lineNumberColumn; // the number's column in the lines ("j_sn")
    // The line columns are <p>_dj, <p>_sl, <p>_zje for p = linePrefix; the
    // kinds without a price (transfer) have only <p>_sl.
    QString linePrefix;       // "jh"
    bool linePrice = true;
    bool lineDiscount = false;  // <p>_dzl and <p>_zhje (sales kinds)
    bool lineWarehouse = false; // ck_sn on the line (split, bundle)
    bool lineNote = false;      // <p>_note on the line (loss, overflow)
    // Two letters, then yymmdd, "0" and a five-digit counter; empty for the
    // kinds not numbered that way (the stock count's "PD" + time, top-ups).
    QString prefix;
    // The state column and value that tell kinds sharing one table apart
    // ("ls_zt" = "pf" for a wholesale sale, "qtxs" for the counter).
    QString stateColumn, stateValue;
    // gl_flag of its rows in the movement list; empty: it writes none.
    QString movementFlag;
    // The log text of a posting: logText + number + "，共n种商品".
    QString logText;

    bool hasLines() const { return !lineTable.isEmpty(); }
    bool isNumbered() const { return !prefix.isEmpty(); }
    QString priceColumn() const { return linePrefix + QStringLiteral("_dj"); }
    QString quantityColumn() const { return linePrefix + QStringLiteral("_sl"); }
    QString amountColumn() const { return linePrefix + QStringLiteral("_zje"); }
};

// The row of a kind; every kind has one.
const DocumentKind &documentKind(Kind kind);
// Every row, in the order of the enum.
const QList<DocumentKind> &documentKinds();

}
