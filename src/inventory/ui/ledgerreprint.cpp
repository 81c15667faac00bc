#include "inventory/ui/ledgerreprint.h"

#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/globals.h"
#include "core/money.h"
#include "core/params.h"
#include "core/textutil.h"
#include "documents/documentkind.h"
#include "inventory/lossoverflowposting.h"
#include "inventory/ui/bsby.h"
#include "inventory/ui/cfkb.h"
#include "inventory/ui/kcdb.h"
#include "platform/ui/messages.h"
#include "platform/ui/printservice.h"
#include "platform/ui/report.h"
#include "purchasing/purchasequery.h"
#include "purchasing/ui/cgth.h"
#include "purchasing/ui/purchasequerypanel.h"
#include "purchasing/ui/zdth.h"
#include "sales/memberfigures.h"
#include "sales/saleposting.h"
#include "sales/ui/salesdocprint.h"

#include <QSqlQuery>

using Documents::Kind;

namespace LedgerReprint {

namespace {

const Documents::DocumentKind *kindOf(const QString &number)
{
    const QString prefix = number.left(2).toUpper();
    if (prefix.size() < 2)
        return nullptr;
    for (const Documents::DocumentKind &k : Documents::documentKinds()) {
        if (k.prefix == prefix)
            return &k;
    }
    return nullptr;
}

// A sale or a customer return through the sales print. A return keeps its
// amounts negative in the books; on paper they read as what was refunded.
Report salesReport(const Documents::DocumentKind &k, const QString &number)
{
    QSqlQuery h = dm().openSelect(
        QStringLiteral("select b.ck_name,a.%1,a.%2_note,c.u_name,a.%2_yfje,a.%2_sfje,a.kh_sn from %3 a "
                       "left join jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?")
            .arg(k.dateColumn, k.linePrefix, k.headerTable),
        {number});
    Sales::SalePrintValues v;
    v.companyName = gCompanyName;
    v.companyTel = gCompanyTel;
    v.companyAddress = gCompanyAddress;
    if (h.next()) {
        const bool isReturn = k.kind == Kind::SaleReturn;
        auto amount = [&](int column) {
            const Money m = Money::fromVariant(h.value(column));
            return isReturn && m < Money() ? -m : m;
        };
        v.warehouseName = h.value(0).toString();
        v.date = QDate::fromString(h.value(1).toString().left(10), QStringLiteral("yyyy-MM-dd"));
        v.note = h.value(2).toString();
        v.handlerName = h.value(3).toString();
        v.due = amount(4);
        v.paid = amount(5);
        v.member = Sales::memberSnapshot(h.value(6).toString());
    }
    SalesDocPrint::Document d;
    d.number = number;
    // A sale prints only its lines at a rate above 0, as the sales query does.
    d.skipZeroRate = k.kind == Kind::Sale;
    if (k.kind == Kind::SaleReturn) {
        d.templateName = QStringLiteral("xsth");
        d.lineTable = k.lineTable;
        d.linePrefix = k.linePrefix;
    }
    return SalesDocPrint::report(d, v);
}

Report transferReport(const QString &number)
{
    QSqlQuery h = dm().openSelect(
        QStringLiteral("select a.db_dbrq,c.u_name,b.ck_name,d.ck_name from jxc_kcdbd a left join jxc_ckxx b on a.ck_out=b.ck_sn "
                       "left join jxc_ckxx d on a.ck_in=d.ck_sn left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=?"),
        {number});
    h.next();
    Report r = TF_Kcdb::transferReport(number, h.value(0).toString(), h.value(1).toString(), h.value(2).toString(),
                                       h.value(3).toString());
    // What the goods moved are worth at their preset selling prices.
    const Money value = Money::fromString(dm().queryScalar(
        QStringLiteral("select sum(a.db_sl*b.g_sj) from jxc_dbsp a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=?"),
        {number}));
    r.setVariable(QStringLiteral("yf"), amountInCapitals(value.toFixed(2)));
    return r;
}

Report purchaseReport(Kind kind, const QString &number)
{
    if (kind == Kind::PurchaseReceipt)
        return TF_Cgth_Zdth::receiptReport(number);
    Report r = TF_Cgth::returnReport(number);
    PurchaseQueryUi::setVariables(r, PurchaseQuery::documentVariables(PurchaseQuery::Kind::Returns, number));
    return r;
}

}

bool report(const QString &number, Report *out)
{
    const Documents::DocumentKind *k = kindOf(number);
    if (!k)
        return false;
    switch (k->kind) {
    case Kind::PurchaseReceipt:
    case Kind::PurchaseReturn:
    case Kind::Sale:
    case Kind::SaleReturn:
    case Kind::Transfer:
    case Kind::Split:
    case Kind::Bundle:
        break;
    case Kind::Loss:
    case Kind::Overflow:
        return TF_Bsby::savedReport(k->kind == Kind::Loss ? Inventory::LossOverflowKind::Loss
                                                          : Inventory::LossOverflowKind::Overflow,
                                    number, out);
    default:
        return false;
    }
    // Table and column names come from the kind's own row, never from the number.
    const QString exists = dm().queryScalar(
        QStringLiteral("select count(*) from %1 where %2=?").arg(k->headerTable, k->numberColumn), {number});
    if (exists.toInt() == 0)
        return false;
    switch (k->kind) {
    case Kind::PurchaseReceipt:
    case Kind::PurchaseReturn:
        *out = purchaseReport(k->kind, number);
        break;
    case Kind::Sale:
    case Kind::SaleReturn:
        *out = salesReport(*k, number);
        break;
    case Kind::Transfer:
        *out = transferReport(number);
        break;
    default:
        *out = CfkbQueryPanel::documentReport(k->kind == Kind::Bundle, number);
        break;
    }
    return true;
}

void preview(QWidget *parent, const QString &number)
{
    try {
        Report r;
        if (report(number, &r))
            printService().preview(r, parent);
    } catch (const DbError &e) {
        Msg::warn(parent, e.message());
    }
}

}
