/*
 * Lists and totals what one employee handled across purchases, sales, returns and payment
 * vouchers, and keeps that employee's note and work log. The Kinds table maps each document kind
 * to its tables and columns. kindSelect() turns one entry into a select, documentsSql() joins
 * these into one list, and linesSql() picks the entry by the number's prefix to read the
 * document's lines. totals() names its tables and columns itself, so a renamed column has to be
 * changed there as well as in Kinds.
 */
#include "masterdata/salesman.h"
#include "core/datamodule.h"

#include "core/querymodel.h"
#include "documents/smallsave.h"
#include "core/textutil.h"
#include "documents/spreadvoucher.h"

#include <QSqlQuery>

namespace Salesman {

namespace {

const QString LogTextRequired = QStringLiteral("日志内容必须填写！");

// One kind of document as the view reads it.
struct Kind {
    // Two capital letters, because kindOf() compares them with the first two characters of the
    // number in upper case.
    const char *prefix;
    const char *header;     // header table
    const char *key;        // number column of header and lines
    const char *date;       // date column of the header
    const char *due;        // amount due (documents) or signed amount (vouchers)
    // For vouchers kindSelect() does not use this column in its result: both money columns are
    // then derived from the signed amount in due.
    const char *paidCol;    // amount paid (documents) or voucher amount gf_je/kf_je
    const char *note;
    const char *partnerTable;
    const char *partnerKey;
    const char *lineTable;  // empty for vouchers
    const char *lineQty, *linePrice, *lineAmount;
};

// The order matters: documentsSql() pairs each entry with a text by index and sorts the list by
// that position. A new kind needs a matching text there and a higher loop bound.
const Kind Kinds[] = {
    {"CJ", "jxc_jhd", "j_sn", "j_jhrq", "j_yfje", "j_sfje", "j_note", "jxc_ghsxx", "ghs_sn", "jxc_jhsp", "jh_sl", "jh_dj",
     "jh_zje"},
    {"CT", "jxc_thd", "gl_djh", "th_thrq", "th_yfje", "th_sfje", "th_note", "jxc_ghsxx", "ghs_sn", "jxc_thsp", "th_sl",
     "th_dj", "th_zje"},
    {"GF", "jxc_ghsfk", "gf_sn", "gf_fkrq", "gf_fkje", "gf_je", "gf_note", "jxc_ghsxx", "ghs_sn", "", "", "", ""},
    {"XS", "jxc_lsxsd", "gl_djh", "ls_xsrq", "ls_yfje", "ls_sfje", "ls_note", "jxc_khxx", "kh_sn", "jxc_lsxssp", "ls_sl",
     "ls_dj", "ls_zje"},
    {"XT", "jxc_xsthd", "gl_djh", "th_xsrq", "th_yfje", "th_sfje", "th_note", "jxc_khxx", "kh_sn", "jxc_xsthsp", "th_sl",
     "th_dj", "th_zje"},
    {"KF", "jxc_khfk", "kf_sn", "kf_fkrq", "kf_fkje", "kf_je", "kf_note", "jxc_khxx", "kh_sn", "", "", "", ""},
};

// Meant for the plain ASCII table and column names above; Chinese text would come out garbled
// through Latin-1.
QString L(const char *s)
{
    return QString::fromLatin1(s);
}

// "xs0001" finds the XS entry. A number that is too short or has an unknown prefix gives nullptr,
// which the caller must test.
const Kind *kindOf(const QString &number)
{
    const QString prefix = number.left(2).toUpper();
    for (const Kind &k : Kinds)
        if (prefix == QLatin1String(k.prefix))
            return &k;
    return nullptr;
}

// Vouchers carry an empty string as line table, so its first character is already the terminator.
bool isVoucher(const Kind &k)
{
    return !*k.lineTable;
}

// The documents of one kind with their handler's name; a document whose
// partner, handler or warehouse row is missing is left out.
QString kindSelect(const Kind &k, int order, const QString &kindText)
{
    // These plain columns serve the documents; the voucher branch replaces both.
    QString due = QStringLiteral("a.") + L(k.due), paid = QStringLiteral("a.") + L(k.paidCol);
    if (isVoucher(k)) {
        // A voucher spread in full over documents shows no money: the
        // documents' own paid amounts hold it.
        const Documents::SpreadVoucher v = QLatin1String(k.prefix) == QLatin1String("GF")
            ? Documents::SpreadVoucher::supplierPayment(QStringLiteral("a"))
            : Documents::SpreadVoucher::customerReceipt(QStringLiteral("a"));
        // The sign of the voucher amount decides the column: -50 shows as 50 due and 0 paid, and
        // 50 shows as 0 due and 50 paid.
        due = Documents::unlessSpread(v, QStringLiteral("iif(a.%1<0,-1*a.%1,0)").arg(L(k.due)));
        paid = Documents::unlessSpread(v, QStringLiteral("iif(a.%1>0,a.%1,0)").arg(L(k.due)));
    }
    QString from = QStringLiteral(" from %1 a,%2 b,jxc_user c").arg(L(k.header), L(k.partnerTable));
    QString where = QStringLiteral(" where a.%1=b.%1 and a.u_sn=c.u_sn").arg(L(k.partnerKey));
    // True for the kinds on the customer side; the purchase kinds keep the inner join to the
    // supplier. The joins to customer and member are left joins because a document matches only
    // one of them, and the where clause then drops a document that matches neither.
    if (QLatin1String(k.partnerTable) == QLatin1String("jxc_khxx")) {
        // A sale, return or receipt naming a member (hy_sn) is that member's,
        // else the customer's of its code: the two series share their codes.
        from = QStringLiteral(" from %1 a left join jxc_khxx b on coalesce(a.hy_sn,'')='' and a.kh_sn=b.kh_sn "
                              "left join jxc_hyxx h on a.hy_sn=h.hy_sn,jxc_user c")
                   .arg(L(k.header));
        where = QStringLiteral(" where coalesce(b.kh_sn,h.hy_sn) is not null and a.u_sn=c.u_sn");
    }
    // A voucher has no warehouse, but every select in the union needs the same number of columns,
    // so an empty text holds the place.
    QString warehouse = QStringLiteral("''");
    if (!isVoucher(k)) {
        from += QStringLiteral(",jxc_ckxx d");
        where += QStringLiteral(" and a.ck_sn=d.ck_sn");
        warehouse = QStringLiteral("d.ck_name");
    }
    // The partner tables only filter and supply no column. u_sn is selected so that the outer
    // query can filter by employee. Column order must stay the same for all kinds, since a union
    // matches columns by position.
    return QStringLiteral("select a.%1 as djh,%2 as yfje,%3 as sfje,%4 as zflx,c.u_name,%5 as ck_name,a.u_sn,%6 as dsort")
               .arg(L(k.key), due, paid, kindText, warehouse, QString::number(order))
        + from + where;
}

// "sum(expr) from table" of the employee, in the period when one is set.
Money sumOf(const QString &expr, const char *table, const char *dateColumn, const QString &employeeSn, const Period &p)
{
    // Without matching rows sum() is NULL, which coalesce turns into 0. The expression and the
    // names are pasted into the statement, so they must be constants from the code; values from
    // outside are bound.
    QString sql = QStringLiteral("select coalesce(round(sum(%1),4),0) from %2 where u_sn=?").arg(expr, L(table));
    Params params{employeeSn};
    // With no period set, documents of all dates are summed. Otherwise both end days are included.
    if (p.isSet()) {
        // Days are compared as "yyyy-MM-dd" on both sides; a stored time of
        // day after the date must not push the last day out of the period.
        sql += QStringLiteral(" and substr(%1,1,10) between ? and ?").arg(L(dateColumn));
        params << p.from.toString(Qt::ISODate) << p.to.toString(Qt::ISODate);
    }
    return Money::fromString(dm().queryScalar(sql, params));
}

}

QString documentsSql(const QString &employeeSn, Params *params)
{
    // These are SQL expressions, not plain words: the fixed texts carry their own quotes, while a
    // voucher shows the payment method stored in its row. They follow the order of Kinds.
    const QString texts[] = {QStringLiteral("'采购进货'"), QStringLiteral("'采购退货'"), QStringLiteral("a.gf_fkfs"),
                             QStringLiteral("'商品销售'"), QStringLiteral("'销售退货'"), QStringLiteral("a.kf_fkfs")};
    QStringList selects;
    for (int i = 0; i < 6; ++i)
        selects << kindSelect(Kinds[i], i + 1, texts[i]);
    *params = {employeeSn};
    // Filtering outside the union lets the employee be bound once instead of once per select.
    return QStringLiteral("select * from (") + selects.join(QStringLiteral(" union ")) +
           QStringLiteral(") where u_sn=? order by dsort");
}

QString linesSql(const QString &number, Params *params)
{
    const Kind *k = kindOf(number);
    // Vouchers have no lines and an unknown number has no table. Both give an empty select and
    // leave *params as it was, so the caller must test the text before opening it.
    if (!k || isVoucher(*k))
        return QString();
    *params = {number};
    // The number column has the same name in the header and line tables, so one key serves both.
    return QStringLiteral("select a.g_sn,a.%1 as sl,a.%2 as dj,a.%3 as zje,b.g_name,b.dw_name from %4 a,jxc_goods b "
                          "where a.g_sn=b.g_sn and a.%5=? order by a.id")
        .arg(L(k->lineQty), L(k->linePrice), L(k->lineAmount), L(k->lineTable), L(k->key));
}

Totals totals(const QString &employeeSn, const Period &p)
{
    // Splits voucher amounts by sign: one of -50 adds 50 to purchased or sold, and one of 50 adds
    // 50 to paid or received.
    const QString out = QStringLiteral("iif(gf_fkje<0,-1*gf_fkje,0)"), in = QStringLiteral("iif(gf_fkje>0,gf_fkje,0)");
    const QString kout = QStringLiteral("iif(kf_fkje<0,-1*kf_fkje,0)"), kin = QStringLiteral("iif(kf_fkje>0,kf_fkje,0)");
    Totals t;
    // Returns are added with the sign they are stored with; nothing is negated here.
    t.purchased = sumOf(QStringLiteral("j_yfje"), "jxc_jhd", "j_jhrq", employeeSn, p)
        + sumOf(QStringLiteral("th_yfje"), "jxc_thd", "th_thrq", employeeSn, p) + sumOf(out, "jxc_ghsfk", "gf_fkrq", employeeSn, p);
    t.paid = sumOf(QStringLiteral("j_sfje"), "jxc_jhd", "j_jhrq", employeeSn, p)
        + sumOf(QStringLiteral("th_sfje"), "jxc_thd", "th_thrq", employeeSn, p) + sumOf(in, "jxc_ghsfk", "gf_fkrq", employeeSn, p);
    t.sold = sumOf(QStringLiteral("ls_yfje"), "jxc_lsxsd", "ls_xsrq", employeeSn, p)
        + sumOf(QStringLiteral("th_yfje"), "jxc_xsthd", "th_xsrq", employeeSn, p) + sumOf(kout, "jxc_khfk", "kf_fkrq", employeeSn, p);
    t.received = sumOf(QStringLiteral("ls_sfje"), "jxc_lsxsd", "ls_xsrq", employeeSn, p)
        + sumOf(QStringLiteral("th_sfje"), "jxc_xsthd", "th_xsrq", employeeSn, p) + sumOf(kin, "jxc_khfk", "kf_fkrq", employeeSn, p);
    return t;
}

QString totalText(const Money &amount)
{
    // Rounding to two decimals happens only for display, after the sums of four decimals have been
    // added, so rounding errors do not pile up.
    return amount.rounded(2).toString();
}

Documents::PostingOutcome saveNote(const QString &employeeSn, const QString &note)
{
    return Documents::saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_user set u_note=? where u_sn=?"), {note.trimmed(), employeeSn});
    });
}

Documents::PostingOutcome addLog(const QString &employeeSn, const QDate &date, const QString &text)
{
    const QString t = text.trimmed();
    // Text of blanks only is refused here, before a transaction is started.
    if (t.isEmpty())
        return Documents::PostingOutcome::refused(LogTextRequired);
    return Documents::saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("insert into jxc_ywyrz (rz_rq,rz_note,u_sn) values (?,?,?)"),
                     {date.toString(QStringLiteral("yyyy-MM-dd")), sanitizeInputText(t), employeeSn});
    });
}

Documents::PostingOutcome modifyLog(qint64 id, const QDate &date, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Documents::PostingOutcome::refused(LogTextRequired);
    return Documents::saveInOneTransaction([&] {
        // The row is found by its id alone and u_sn is not written, so the entry stays with its
        // employee.
        dm().execSql(QStringLiteral("update jxc_ywyrz set rz_rq=?,rz_note=? where id=?"),
                     {date.toString(QStringLiteral("yyyy-MM-dd")), sanitizeInputText(t), id});
    });
}

Documents::PostingOutcome deleteLog(qint64 id)
{
    return Documents::saveInOneTransaction([&] { dm().execSql(QStringLiteral("delete from jxc_ywyrz where id=?"), {id}); });
}

QString logSql(const QString &employeeSn, Params *params)
{
    *params = {employeeSn};
    // Sorted by order of entry, not by rz_rq: an entry added later for an earlier day stands at
    // the end.
    return QStringLiteral("select * from jxc_ywyrz where u_sn=? order by id");
}

void openDocuments(QueryModel &into, const QString &employeeSn)
{
    Params params;
    const QString sql = documentsSql(employeeSn, &params);
    into.open(sql, params);
}

bool openLines(QueryModel &into, const QString &number)
{
    Params params;
    const QString sql = linesSql(number, &params);
    // Closing the model keeps the lines of the previously chosen document from staying on show
    // beside a voucher.
    if (sql.isEmpty()) {
        into.close();
        return false;
    }
    into.open(sql, params);
    return true;
}

void openLog(QueryModel &into, const QString &employeeSn)
{
    Params params;
    const QString sql = logSql(employeeSn, &params);
    into.open(sql, params);
}

}
