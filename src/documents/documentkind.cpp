/*
 * Holds the table that describes each document kind: its caption, tables, columns, number prefix
 * and line options. row() fills the common part, and small helpers take a description by value,
 * change a few fields and return it, so they can be nested around row() or applied to a finished
 * description. The list is built once and looked up by the numeric value of Kind, which ties the
 * order of the rows to the order of the enumerators.
 */
#include "documents/documentkind.h"

namespace Documents {

namespace {

DocumentKind row(Kind kind, const char *caption, const char *header, const char *numberColumn, const char *dateColumn,
                 const char *lines, const char *lineNumberColumn, const char *linePrefix, const char *prefix,
                 const char *movementFlag, const char *logText)
{
    // These eight values are matched to the struct's fields by position. Seven of them are
    // strings, so swapping two would still compile. Captions and log texts are Chinese and need
    // fromUtf8; the identifiers are plain ASCII.
    DocumentKind k{kind, QString::fromUtf8(caption), QString::fromLatin1(header), QString::fromLatin1(numberColumn),
                   QString::fromLatin1(dateColumn), QString::fromLatin1(lines), QString::fromLatin1(lineNumberColumn),
                   QString::fromLatin1(linePrefix)};
    k.prefix = QString::fromLatin1(prefix);
    k.movementFlag = QString::fromLatin1(movementFlag);
    k.logText = QString::fromUtf8(logText);
    return k;
}

// A wholesale kind: its lines take a discount, and its state "pf" tells
// its documents from the counter's in the same tables.
DocumentKind wholesale(DocumentKind k, const char *stateColumn)
{
    // Sets the state column that atCounter() later relies on.
    k.lineDiscount = true;
    k.stateColumn = QString::fromLatin1(stateColumn);
    k.stateValue = QStringLiteral("pf");
    return k;
}

// The counter writes the same tables and series as the wholesale kind,
// told apart by the state.
DocumentKind atCounter(DocumentKind k, Kind kind, const char *caption)
{
    // Expects a description that went through wholesale(): the state column, line discount,
    // tables, prefix and log text are all inherited. CounterSale thus keeps jxc_lsxsd, "XS" and
    // ls_zt, and differs from Sale in kind, caption and the state "qtxs". A statement on such a
    // table must test the state column to see one kind alone.
    k.kind = kind;
    k.caption = QString::fromUtf8(caption);
    k.stateValue = QStringLiteral("qtxs");
    return k;
}

DocumentKind withoutLinePrice(DocumentKind k)
{
    // row() leaves this flag alone, so a kind not wrapped here keeps the struct's default.
    k.linePrice = false;
    return k;
}

DocumentKind withLineNote(DocumentKind k)
{
    k.lineNote = true;
    return k;
}

DocumentKind withLineWarehouse(DocumentKind k)
{
    k.lineWarehouse = true;
    return k;
}

// Rows must be appended in the order of the Kind enumerators: PurchaseReceipt at index 0,
// PurchaseReturn at 1, Sale at 2, SaleReturn at 3, CounterSale at 4 and so on. A row inserted or
// moved without the same change to the enum makes every later lookup return another kind's tables.
QList<DocumentKind> buildKinds()
{
    QList<DocumentKind> t;
    t << row(Kind::PurchaseReceipt, "进货单", "jxc_jhd", "j_sn", "j_jhrq", "jxc_jhsp", "j_sn", "jh", "CJ", "cj", "增加进货单");
    t << row(Kind::PurchaseReturn, "采购退货单", "jxc_thd", "gl_djh", "th_thrq", "jxc_thsp", "gl_djh", "th", "CT", "ct",
             "增加采购退货单");

    // Kept in a variable because the counter kind below is derived from it; the copy leaves this
    // one at "pf".
    const DocumentKind sale = wholesale(row(Kind::Sale, "销售单", "jxc_lsxsd", "gl_djh", "ls_xsrq", "jxc_lsxssp", "gl_djh",
                                            "ls", "XS", "xs", "增加销售单"),
                                        "ls_zt");
    const DocumentKind saleReturn = wholesale(row(Kind::SaleReturn, "销售退货单", "jxc_xsthd", "gl_djh", "th_xsrq",
                                                  "jxc_xsthsp", "gl_djh", "th", "XT", "xt", "增加销售退货单"),
                                              "th_zt");
    t << sale << saleReturn;
    t << atCounter(sale, Kind::CounterSale, "前台销售单");
    t << atCounter(saleReturn, Kind::CounterReturn, "前台退货单");

    t << withoutLinePrice(row(Kind::Transfer, "库存调拨单", "jxc_kcdbd", "gl_djh", "db_dbrq", "jxc_dbsp", "gl_djh", "db",
                              "DB", "", "增加库存调拨单"));
    t << withLineNote(row(Kind::Loss, "商品报损单", "jxc_bsd", "gl_djh", "bs_bsrq", "jxc_bssp", "gl_djh", "bs", "BS", "",
                          "增加商品报损单"));
    t << withLineNote(row(Kind::Overflow, "商品报溢单", "jxc_byd", "gl_djh", "by_byrq", "jxc_bysp", "gl_djh", "by", "BY", "",
                          "增加商品报溢单"));
    t << withLineWarehouse(row(Kind::Split, "拆分单", "jxc_cfd", "gl_djh", "cf_cfrq", "jxc_cfsp", "gl_djh", "cf", "CF", "",
                               "增加拆分单"));
    t << withLineWarehouse(row(Kind::Bundle, "捆绑单", "jxc_kbd", "gl_djh", "kb_kbrq", "jxc_kbsp", "gl_djh", "kb", "KB", "",
                               "增加捆绑单"));
    // Numbered "PD" + the time of its creation, not by a daily series.
    t << withoutLinePrice(row(Kind::StockCount, "库存盘点", "jxc_kcpdtemp", "gl_djh", "pd_rq", "jxc_kcpd", "gl_djh", "pd", "",
                              "", ""));
    t << row(Kind::SupplierPayment, "供货商付款单", "jxc_ghsfk", "gf_sn", "gf_fkrq", "", "", "", "GF", "", "供货商付款单");
    t << row(Kind::CustomerReceipt, "客户付款单", "jxc_khfk", "kf_sn", "kf_fkrq", "", "", "", "KF", "", "客户付款单");
    t << row(Kind::TopUp, "会员储值", "jxc_czxf", "", "hy_rq", "", "", "", "", "", "");
    t << row(Kind::CountCard, "计次卡", "jxc_hycsjl", "gl_djh", "hc_rq", "", "", "", "JC", "", "计次卡消费");
    t << withoutLinePrice(row(Kind::Gift, "礼品兑换单", "jxc_dhd", "gl_djh", "dh_dhrq", "jxc_dhzp", "gl_djh", "dh", "DH", "", ""));
    t << row(Kind::CashMovement, "现金银行", "jxc_xjyh", "gl_djh", "xj_rq", "", "", "", "", "", "");
    t << row(Kind::OtherEntry, "费用及收入", "jxc_yyfy", "", "fy_rq", "", "", "", "", "", "");
    t << row(Kind::FixedAsset, "固定资产", "jxc_zcmx", "", "zc_rq", "", "", "", "", "", "");
    return t;
}

}

const QList<DocumentKind> &documentKinds()
{
    // Built on the first call, once even if several threads arrive together, and then unchanged,
    // so references into it stay valid while the program runs.
    static const QList<DocumentKind> kinds = buildKinds();
    return kinds;
}

const DocumentKind &documentKind(Kind kind)
{
    // The position alone decides; the row's own kind field is not compared. at() needs a valid
    // index, so a new enumerator needs its row too.
    return documentKinds().at(int(kind));
}

}
