/*
 * Answers small read-only questions on the account set, as text: the rows of a drop-down list, a
 * default record, a stock figure, a party's account. Every query goes through dm(), so it runs on
 * whatever data module that returns to the caller. Names and clauses are built into the SQL as
 * text while codes are bound as parameters. The default look-ups try a preferred row and then a
 * wider query; the supplier and customer balances share one calculation driven by a table of
 * column names.
 */
#include "core/lookup.h"
#include "core/datamodule.h"

#include "core/fieldtext.h"
#include "core/money.h"
#include "core/sqlnames.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

// The first statement's value, or the second's when the first finds nothing.
QString firstOr(const QString &sql, const QString &fallbackSql)
{
    // An empty value counts the same as no row here: a preferred row whose column is blank also
    // leads to the second statement.
    const QString v = dm().queryScalar(sql);
    return v.isEmpty() ? dm().queryScalar(fallbackSql) : v;
}

QString orZero(const QString &v) { return v.isEmpty() ? QStringLiteral("0") : v; }

// A query model without columns has not been opened yet. Testing rows instead would run the SQL
// again for an open list that is merely empty. A list already open keeps its present rows, so this
// is no refresh.
void openWhenClosed(const QString &name, const QString &sql)
{
    if (dm().query(name)->columnCount() == 0)
        dm().openQuery(name, sql);
}

// Sums rounded to the fen the way the account views show them: half up,
// by adding half a tenth of a fen first.
QString fenText(const Money &m)
{
    // For example 1.2345 becomes 1.2350 and then 1.24, while 1.2344 becomes 1.2349 and then 1.23.
    return (m + Money::fromRaw(5)).rounded(2).toString();
}

// The table and column names that make one balance calculation serve both suppliers and customers.
// The instances are filled by position, so a field added or moved here must be matched in each
// initialiser. The names enter the SQL unchecked and must stay literals from code.
struct PartyTables {
    const char *documents;   // sales or receipts
    const char *docDue;
    const char *docPaid;
    const char *returns;
    const char *retDue;
    const char *retPaid;
    const char *vouchers;
    const char *voucherPaid;
    const char *voucherWhole;
    const char *partyColumn;
    const char *parties;
    const char *balance;
    bool negateOpening;
    // Narrows the sums to the party's own series: sales, returns and
    // vouchers naming a member (hy_sn) are never a same-coded customer's.
    const char *ownRows = "";
};

// Reads the party's own row first, so an unknown code returns found == false without summing
// anything. Otherwise documents, returns and vouchers are summed separately by the same code and
// put together at the end.
PartyBalance partyBalance(const PartyTables &t, const QString &code)
{
    PartyBalance b;
    QSqlQuery party = dm().openSelect(
        QStringLiteral("select %1 from %2 where %3=?").arg(t.balance, t.parties, t.partyColumn), {code});
    if (!party.next())
        return b;
    // The value is copied out before finish() ends the statement, as the row cannot be read after
    // it.
    const QVariant opening = party.value(0);
    party.finish();

    // A sum without group by always yields one row, even when nothing matches, so next() needs no
    // test here.
    auto sums = [&](const char *table, const char *due, const char *paid) {
        QSqlQuery q = dm().openSelect(QStringLiteral("select sum(%1),sum(%2) from %3 where %4=?%5")
                                          .arg(due, paid, table, t.partyColumn, t.ownRows),
                                      {code});
        q.next();
        return std::pair{Money::fromVariant(q.value(0)), Money::fromVariant(q.value(1))};
    };
    const auto [docDue, docPaid] = sums(t.documents, t.docDue, t.docPaid);
    const auto [retDue, retPaid] = sums(t.returns, t.retDue, t.retPaid);
    // Only vouchers whose whole amount is not zero count, and they add to the paid side alone.
    const Money vouchers = Money::fromVariant(dm().queryScalar(
        QStringLiteral("select sum(%1) from %2 where %3<>0 and %4=?%5")
            .arg(t.voucherPaid, t.vouchers, t.voucherWhole, t.partyColumn, t.ownRows),
        {code}));

    b.found = true;
    // Returns are added as stored, not subtracted, so the sign of their amounts decides which way
    // they move the figures. Rounding comes after the addition, so the parts' fractions are not
    // rounded one by one.
    b.due = fenText(docDue + retDue);
    b.paid = fenText(docPaid + retPaid + vouchers);
    // A null opening stays an empty text, which keeps "none entered" apart from a zero. Where
    // negateOpening is set, a stored 100 is given as minus 100.
    if (!opening.isNull()) {
        const Money o = Money::fromVariant(opening);
        b.opening = (t.negateOpening ? -o : o).toString();
    }
    return b;
}

} // namespace

// Builds the leading items, then the rows in the query's order, then a trailing extra item. The
// names go through SqlNames because they cannot be bound; the condition is inserted as it stands,
// with its values in params.
QList<ComboItem> comboItems(const ComboSource &s)
{
    const QString &table = SqlNames::identifier(s.table);
    const QString &shown = SqlNames::identifier(s.shownColumn);
    if (!s.keyColumn.isEmpty())
        SqlNames::identifier(s.keyColumn);
    const QString &order = SqlNames::orderList(s.order);

    QList<ComboItem> items;
    const bool extraFirst = !s.extraItem.isEmpty() && s.extraAt == ComboSource::ExtraAt::First;
    // With both items wanted and the extra one first, the list starts blank, extra, or extra,
    // blank when blankAfterExtra is set. Without an extra item the blank leads either way.
    if (s.blankItem && !s.blankAfterExtra)
        items.append(ComboItem{});
    if (extraFirst)
        items.append({s.extraItem, kExtraItemKey});
    if (s.blankItem && s.blankAfterExtra)
        items.append(ComboItem{});

    QString sql = QStringLiteral("select * from ") + table;
    if (!s.condition.trimmed().isEmpty())
        sql += QLatin1Char(' ') + s.condition;
    sql += QStringLiteral(" order by ") + order;
    QSqlQuery q = dm().openSelect(sql, s.params);
    const QSqlRecord rec = q.record();
    const int shownAt = rec.indexOf(shown);
    // -1 stands both for "no key wanted" and for "column not found", so the test below looks at
    // keyColumn again to tell them apart.
    const int keyAt = s.keyColumn.isEmpty() ? -1 : rec.indexOf(s.keyColumn);
    if (shownAt < 0 || (!s.keyColumn.isEmpty() && keyAt < 0))
        throw DbError(QStringLiteral("表%1中没有所需的字段").arg(table));
    while (q.next())
        items.append({FieldText::text(q.value(shownAt), FieldText::isBitColumn(shown)),
                      keyAt < 0 ? QString() : FieldText::text(q.value(keyAt), FieldText::isBitColumn(s.keyColumn))});

    if (!s.extraItem.isEmpty() && s.extraAt == ComboSource::ExtraAt::Last && !s.condition.trimmed().isEmpty())
        items.append({s.extraItem, kExtraItemKey});
    return items;
}

bool rowExists(const QString &table, const QString &column, const QString &condition, const Params &params)
{
    // The three texts are put in by one arg() call, so a "%1" inside the condition, as in a like
    // pattern, is not replaced. The limit follows the condition, which therefore must not bring
    // its own.
    const QString sql = QStringLiteral("select %1 from %2 %3 limit 1")
                            .arg(SqlNames::identifier(column), SqlNames::identifier(table), condition);
    return !dm().queryScalar(sql, params).isEmpty();
}

QString defaultEmployeeSn()
{
    return firstOr(QStringLiteral("select u_sn from jxc_user where u_name='' or u_name is null order by id limit 1"),
                   QStringLiteral("select u_sn from jxc_user order by id limit 1"));
}

QString defaultEmployeeName()
{
    return firstOr(QStringLiteral("select u_name from jxc_user where u_name='' or u_name is null order by id limit 1"),
                   QStringLiteral("select u_name from jxc_user order by id limit 1"));
}

QString defaultSupplierSn()
{
    // Both statements leave out forbidden suppliers, so a default supplier that has been forbidden
    // gives way to the first one still allowed.
    return firstOr(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default<>0 and ghs_forbid=0 order by id limit 1"),
                   QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_forbid=0 order by id limit 1"));
}

QString defaultSupplierName()
{
    return firstOr(QStringLiteral("select ghs_name from jxc_ghsxx where ghs_default<>0 and ghs_forbid=0 order by id limit 1"),
                   QStringLiteral("select ghs_name from jxc_ghsxx where ghs_forbid=0 order by id limit 1"));
}

QString defaultCustomerName()
{
    return firstOr(QStringLiteral("select kh_name from jxc_khxx where kh_default<>0 and kh_forbid=0 order by id limit 1"),
                   QStringLiteral("select kh_name from jxc_khxx where kh_forbid=0 order by id limit 1"));
}

QString defaultMemberSn()
{
    return firstOr(QStringLiteral("select hy_sn from jxc_hyxx where hy_sn='100001' order by id limit 1"),
                   QStringLiteral("select hy_sn from jxc_hyxx order by id limit 1"));
}

QString defaultMemberName()
{
    return firstOr(QStringLiteral("select hy_name from jxc_hyxx where hy_sn='100001' order by id limit 1"),
                   QStringLiteral("select hy_name from jxc_hyxx order by id limit 1"));
}

QString firstWholesaleMemberSn()
{
    // The lowest type code with a non-zero hl_pfsp comes first, then the lowest member code within
    // it. The name look-up below must keep the same order, or code and name could belong to
    // different members. There is no fallback: "" when no member qualifies.
    return dm().queryScalar(QStringLiteral("select a.hy_sn from jxc_hyxx a,jxc_hyfl b where a.hl_sn=b.hl_sn and "
                                           "b.hl_pfsp<>0 order by b.hl_sn,a.hy_sn,a.id limit 1"));
}

QString firstWholesaleMemberName()
{
    return dm().queryScalar(QStringLiteral("select a.hy_name from jxc_hyxx a,jxc_hyfl b where a.hl_sn=b.hl_sn and "
                                           "b.hl_pfsp<>0 order by b.hl_sn,a.hy_sn,a.id limit 1"));
}

QString defaultWarehouseSn()
{
    return firstOr(QStringLiteral("select ck_sn from jxc_ckxx where ck_default<>0 order by id limit 1"),
                   QStringLiteral("select ck_sn from jxc_ckxx order by id limit 1"));
}

QString defaultWarehouseName()
{
    return firstOr(QStringLiteral("select ck_name from jxc_ckxx where ck_default<>0 order by id limit 1"),
                   QStringLiteral("select ck_name from jxc_ckxx order by id limit 1"));
}

QString importFieldId(const QString &caption, const QString &table)
{
    // The bound values follow the placeholders, table before caption, the reverse of the
    // parameters.
    return dm().queryScalar(QStringLiteral("select i_fieldid from jxc_import where i_tablename=? and i_fieldname=?"),
                            {table, caption});
}

QString lastRetailPrice(const QString &goodsSn)
{
    return dm().queryScalar(QStringLiteral("select ls_dj from jxc_lsxssp where g_sn=? order by id desc limit 1"), {goodsSn});
}

QString stockInWarehouse(const QString &warehouseSn, const QString &goodsSn)
{
    const QString here = dm().queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"),
                                          {goodsSn, warehouseSn});
    // A stored stock of 0 is not empty and is returned as it is; only a missing or blank figure
    // goes on to the goods' total.
    if (!here.isEmpty())
        return here;
    return orZero(dm().queryScalar(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goodsSn}));
}

QString stockQty(const QString &warehouseSn, const QString &goodsSn, const QString &scope)
{
    if (scope == QLatin1String("all"))
        return orZero(dm().queryScalar(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goodsSn}));
    // Unlike stockInWarehouse, a goods without a row in this warehouse gives "0" here, even when
    // its total stock is 25.
    return orZero(dm().queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"),
                                   {goodsSn, warehouseSn}));
}

void reopenSupplierList()
{
    openWhenClosed(QStringLiteral("Q_Ghsxx"), QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0  order by id"));
}

void reopenCustomerList()
{
    openWhenClosed(QStringLiteral("Q_Khxx"), QStringLiteral("select * from jxc_khxx where kh_forbid=0 order by id"));
}

PartyBalance supplierBalance(const QString &supplierSn)
{
    static const PartyTables t{"jxc_jhd", "j_yfje", "j_sfje", "jxc_thd", "th_yfje", "th_sfje", "jxc_ghsfk", "gf_fkje",
                               "gf_je", "ghs_sn", "jxc_ghsxx", "ghs_lwje", true};
    return partyBalance(t, supplierSn);
}

PartyBalance customerBalance(const QString &customerSn)
{
    // The coalesce lets rows with a null hy_sn count along with blank ones; a plain hy_sn='' would
    // drop the null ones from the sums.
    static const PartyTables t{"jxc_lsxsd", "ls_yfje", "ls_sfje", "jxc_xsthd", "th_yfje", "th_sfje", "jxc_khfk", "kf_fkje",
                               "kf_je", "kh_sn", "jxc_khxx", "kh_lwje", false, " and coalesce(hy_sn,'')=''"};
    return partyBalance(t, customerSn);
}

PartyBalance memberAccount(const QString &memberSn)
{
    PartyBalance b;
    // The join needs the member's type as well: a member whose hl_sn matches no row in jxc_hyfl
    // comes back as not found. The three figures are given as stored, without the rounding of the
    // other balances.
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.hy_zje,a.hy_zhje,b.hl_zk from jxc_hyxx a,jxc_hyfl b where "
                                                 "a.hl_sn=b.hl_sn and a.hy_sn=?"),
                                  {memberSn});
    if (!q.next())
        return b;
    b.found = true;
    b.due = FieldText::text(q.value(0));
    b.paid = FieldText::text(q.value(1));
    b.opening = FieldText::text(q.value(2));
    return b;
}
