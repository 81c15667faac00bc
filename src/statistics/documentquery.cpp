#include "statistics/documentquery.h"

#include "core/apartreads.h"
#include "core/datamodule.h"
#include "core/dberror.h"
#include "core/keynumbers.h"
#include "core/pagedquerymodel.h"
#include "documents/spreadvoucher.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace DocumentQuery {

namespace {

// How a kind's select names its parties, employees and warehouses: joined
// (the list's statement), or as the codes they are found by (read into the
// list apart, see readList): then the party column holds the party's code,
// u_name the employee's, ck_name the warehouse's, and a receipt voucher's
// customer code, where it is the customer's, comes last as `khkey`.
enum class Names { Joined, Codes };

// A voucher's signed amount: money that came back shows as payable, money
// paid out as paid; one spread in full over documents shows none, its note
// saying where it went. partyJoin joins its party as `b` (and, for a voucher
// that may be a member's, `h`), partyName names it; partyCode is its code,
// customerCode a receipt voucher's customer code where the customer is its
// party.
QString voucherSelect(Names names, const Documents::SpreadVoucher &v, const char *table, const QString &partyJoin,
                      const QString &partyName, const QString &partyCode, const QString &customerCode, int sort)
{
    const bool joined = names == Names::Joined;
    return QStringLiteral("select a.%1_sn as djh,a.%1_fkrq as rq,%2 as yfje,%3 as sfje,a.%1_fkfs as zflx,%4 as dnote,"
                          "a.a_name,%5 as ghskh,%6 as u_name,'------' as ck_name,'------' as djh2,%7 as dsort%8 "
                          "from %9 a")
               .arg(v.stem, Documents::returnedMoney(v), Documents::paidMoney(v), Documents::voucherNote(v),
                    joined ? QStringLiteral("coalesce(%1,'')").arg(partyName) : partyCode,
                    joined ? QStringLiteral("coalesce(c.u_name,'')") : QStringLiteral("a.u_sn"), QString::number(sort),
                    joined || customerCode.isEmpty() ? QString() : QStringLiteral(",%1 as khkey").arg(customerCode),
                    QLatin1String(table)) +
           (joined ? partyJoin + QStringLiteral(" left join jxc_user c on a.u_sn=c.u_sn") : QString());
}

QString stockSelect(Names names, const char *header, const char *date, const char *note, const char *caption,
                    const char *warehouse, int sort)
{
    const bool joined = names == Names::Joined;
    const QString w = QLatin1String(warehouse);
    return QStringLiteral("select a.gl_djh as djh,a.%1 as rq,0 as yfje,0 as sfje,'%2' as zflx,a.%3 as dnote,a.a_name,"
                          "'---------' as ghskh,%4 as u_name,%5 as ck_name,'------' as djh2,%6 as dsort from %7 a%8")
        .arg(QLatin1String(date), QString::fromUtf8(caption), QLatin1String(note),
             joined ? QStringLiteral("coalesce(c.u_name,'')") : QStringLiteral("a.u_sn"),
             joined ? QStringLiteral("coalesce(d.ck_name,'')") : QStringLiteral("a.") + w, QString::number(sort),
             QLatin1String(header),
             joined ? QStringLiteral(" left join jxc_user c on a.u_sn=c.u_sn left join jxc_ckxx d on a.") + w +
                          QStringLiteral("=d.ck_sn")
                    : QString());
}

QString goodsSelect(Names names, const char *header, const char *key, const char *date, const char *p,
                    const char *caption, const char *partyTable, const char *partyKey, const char *partyName,
                    const char *original, int sort)
{
    const bool joined = names == Names::Joined;
    const QString pre = QLatin1String(p);
    return QStringLiteral("select a.%1 as djh,a.%2 as rq,a.%3_yfje as yfje,a.%3_sfje as sfje,'%4' as zflx,"
                          "a.%3_note as dnote,a.a_name,%5,%6 as djh2,%7 as dsort from %8 a%9")
        .arg(QLatin1String(key), QLatin1String(date), pre, QString::fromUtf8(caption),
             joined ? QStringLiteral("coalesce(b.%1,'') as ghskh,coalesce(c.u_name,'') as u_name,"
                                     "coalesce(d.ck_name,'') as ck_name")
                          .arg(QLatin1String(partyName))
                    : QStringLiteral("a.%1 as ghskh,a.u_sn as u_name,a.ck_sn as ck_name").arg(QLatin1String(partyKey)),
             QLatin1String(original), QString::number(sort), QLatin1String(header),
             joined ? QStringLiteral(" left join %1 b on a.%2=b.%2 left join jxc_user c on a.u_sn=c.u_sn "
                                     "left join jxc_ckxx d on a.ck_sn=d.ck_sn")
                          .arg(QLatin1String(partyTable), QLatin1String(partyKey))
                    : QString());
}

// The nine kinds' selects, in kind order; members names the table their
// member names come from (jxc_hyxx or a copy of its two columns).
QStringList listParts(const char *members, Names names = Names::Joined)
{
    return {
        goodsSelect(names, "jxc_jhd", "j_sn", "j_jhrq", "j", "采购进货单", "jxc_ghsxx", "ghs_sn", "ghs_name",
                    "coalesce(a.j_sn2,'')", 1),
        goodsSelect(names, "jxc_thd", "gl_djh", "th_thrq", "th", "采购退货单", "jxc_ghsxx", "ghs_sn", "ghs_name", "''",
                    2),
        voucherSelect(names, Documents::SpreadVoucher::supplierPayment(QStringLiteral("a")), "jxc_ghsfk",
                      QStringLiteral(" left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn"), QStringLiteral("b.ghs_name"),
                      QStringLiteral("a.ghs_sn"), {}, 3),
        goodsSelect(names, "jxc_lsxsd", "gl_djh", "ls_xsrq", "ls", "商品销售单", members, "hy_sn", "hy_name",
                    "coalesce(a.gl_djh2,'')", 4),
        goodsSelect(names, "jxc_xsthd", "gl_djh", "th_xsrq", "th", "顾客退货单", members, "hy_sn", "hy_name", "''", 5),
        // A receipt voucher is a member's when it names one (hy_sn), else the
        // customer's of its code: the two series share their codes.
        voucherSelect(names, Documents::SpreadVoucher::customerReceipt(QStringLiteral("a")), "jxc_khfk",
                      QStringLiteral(" left join jxc_khxx b on coalesce(a.hy_sn,'')='' and a.kh_sn=b.kh_sn"
                                     " left join %1 h on a.hy_sn=h.hy_sn").arg(QLatin1String(members)),
                      QStringLiteral("coalesce(h.hy_name,b.kh_name)"), QStringLiteral("a.hy_sn"),
                      QStringLiteral("case when coalesce(a.hy_sn,'')='' then a.kh_sn end"), 6),
        stockSelect(names, "jxc_kcdbd", "db_dbrq", "db_note", "库存调拨单", "ck_out", 7),
        stockSelect(names, "jxc_bsd", "bs_bsrq", "bs_note", "商品报损单", "ck_sn", 8),
        stockSelect(names, "jxc_byd", "by_byrq", "by_note", "商品报溢单", "ck_sn", 9),
    };
}


// A name as a left join finds it: its text, or NULL.
struct Name {
    std::string text;
    bool null = false;
};

// The names of one table by their code, as a left join on the code finds
// them: codes compared as the code columns compare (NOCASE: ASCII letters in
// either case, every other byte as it is), every row of a code in entry
// order (a code entered twice gives the document twice, as the join does),
// a row without a code found by none. Kept in the core's flat table, so
// that a look-up among a shop's members touches little memory.
class NameTable {
public:
    NameTable(sqlite3 *connection, const char *sql, const std::atomic<bool> *cancel)
    {
        Cursors::Cursor c(connection, QString::fromLatin1(sql), {}, cancel);
        std::string key;
        while (c.next()) {
            if (c.isNull(0))
                continue;
            fold(c.text(0), &key);
            m_names[key].push_back(c.isNull(1) ? Name{{}, true} : Name{std::string(c.text(1)), false});
        }
    }
    // The rows of a code (folded); nullptr for none.
    const std::vector<Name> *find(const std::string &folded) const
    {
        return m_names.find(folded);
    }
    static void fold(std::string_view code, std::string *into)
    {
        into->assign(code);
        for (char &ch : *into)
            if (ch >= 'A' && ch <= 'Z')
                ch = char(ch - 'A' + 'a');
    }

private:
    TextMap<std::vector<Name>> m_names;
};

// One look-up of a kind's rows: the code of the row above is most often the
// code of this one (the same employee, warehouse, walk-in member), and is
// not looked up again.
class Lookup {
public:
    explicit Lookup(const NameTable *table = nullptr) : m_table(table) {}
    // The names the code finds; nullptr for none, a NULL code or no table.
    const std::vector<Name> *find(const Cursors::Cursor &c, int column)
    {
        if (!m_table || c.isNull(column))
            return nullptr;
        const std::string_view code = c.text(column);
        if (m_known && code == m_last)
            return m_found;
        m_last.assign(code);
        m_known = true;
        NameTable::fold(code, &m_key);
        m_found = m_table->find(m_key);
        return m_found;
    }

private:
    const NameTable *m_table;
    std::string m_last, m_key;
    bool m_known = false;
    const std::vector<Name> *m_found = nullptr;
};

// The tables a kind's names come from.
struct NameTables {
    NameTable suppliers, members, customers, users, warehouses;
    NameTables(sqlite3 *db, const std::atomic<bool> *cancel)
        : suppliers(db, "select ghs_sn,ghs_name from jxc_ghsxx order by id", cancel)
        // A member code entered twice gives its names in name order, as
        // the statement orders them (joinedOrder).
        , members(db, "select hy_sn,hy_name from jxc_hyxx order by hy_name,id", cancel)
        , customers(db, "select kh_sn,kh_name from jxc_khxx order by id", cancel)
        , users(db, "select u_sn,u_name from jxc_user order by id", cancel)
        , warehouses(db, "select ck_sn,ck_name from jxc_ckxx order by id", cancel)
    {
    }
};

// The columns of the list and of each kind's select by codes.
enum Column { Djh, Rq, Yfje, Sfje, Zflx, Dnote, AName, Ghskh, UName, CkName, Djh2, Dsort, Khkey };

void appendCell(QueryResult &into, const Cursors::Cursor &c, int column)
{
    switch (c.kind(column)) {
    case Cursors::Cursor::Integer:
        into.appendInteger(c.whole(column));
        break;
    case Cursors::Cursor::Real:
        into.appendReal(c.real(column));
        break;
    case Cursors::Cursor::Text: {
        const std::string_view t = c.text(column);
        into.appendText(t.data(), int(t.size()));
        break;
    }
    case Cursors::Cursor::Blob: {
        const std::string_view t = c.text(column);
        into.appendBlob(t.data(), int(t.size()));
        break;
    }
    default:
        into.appendNull();
    }
}

// coalesce(name,''): the first of the names found that is not NULL, else
// the empty text.
void appendName(QueryResult &into, const Name *first, const Name *second = nullptr)
{
    for (const Name *n : {first, second})
        if (n && !n->null) {
            into.appendText(n->text.data(), int(n->text.size()));
            return;
        }
    into.appendText("", 0);
}

// Where a kind's names come from: its party (`b`, found by the party
// column, or for a receipt voucher by khkey), a receipt voucher's member
// (`h`, by the party column), the employee (by u_name) and, for the kinds
// that have one, the warehouse (by ck_name); joined in that order.
struct KindNames {
    const NameTable *party = nullptr;
    const NameTable *member = nullptr;
    bool warehouse = false;
};

// Reads one kind's select by codes into the list, with its names, the rows
// as the joined select gives them.
void readKind(QueryResult &into, sqlite3 *db, const QString &sql, const QVariantList &params, const KindNames &kind,
              const NameTables &tables, const std::atomic<bool> *cancel)
{
    Cursors::Cursor c(db, sql, params, cancel);
    Lookup party(kind.party), member(kind.member), user(&tables.users),
        warehouse(kind.warehouse ? &tables.warehouses : nullptr);
    const int partyColumn = kind.member ? Khkey : Ghskh;
    const auto count = [](const std::vector<Name> *found) { return found ? found->size() : size_t(1); };
    const auto at = [](const std::vector<Name> *found, size_t i) { return found ? &(*found)[i] : nullptr; };
    while (c.next()) {
        const std::vector<Name> *b = party.find(c, partyColumn);
        const std::vector<Name> *h = member.find(c, Ghskh);
        const std::vector<Name> *u = user.find(c, UName);
        const std::vector<Name> *w = warehouse.find(c, CkName);
        for (size_t bi = 0; bi < count(b); ++bi)
            for (size_t hi = 0; hi < count(h); ++hi)
                for (size_t ui = 0; ui < count(u); ++ui)
                    for (size_t wi = 0; wi < count(w); ++wi) {
                        for (int column = Djh; column <= AName; ++column)
                            appendCell(into, c, column);
                        if (kind.member)
                            appendName(into, at(h, hi), at(b, bi));
                        else if (kind.party)
                            appendName(into, at(b, bi));
                        else
                            appendCell(into, c, Ghskh);
                        appendName(into, at(u, ui));
                        if (kind.warehouse)
                            appendName(into, at(w, wi));
                        else
                            appendCell(into, c, CkName);
                        appendCell(into, c, Djh2);
                        appendCell(into, c, Dsort);
                    }
    }
}


constexpr int kSales = 3;  // the sales' place among the kinds
constexpr int kKinds = 9;

// The kinds' selects by codes.
const QStringList &codeParts()
{
    static const QStringList parts = listParts("jxc_hyxx", Names::Codes);
    return parts;
}

// A joined kind's order: by number, and a member code entered twice gives
// its documents in member name order (then entry order), as the names read
// apart give them (NameTables). Only the few rows of one number are sorted.
QString joinedOrder(int kind)
{
    if (kind == kSales || kind == kSales + 1)
        return QStringLiteral(" order by djh,b.hy_name");
    if (kind == kSales + 2)
        return QStringLiteral(" order by djh,h.hy_name");
    return QStringLiteral(" order by djh");
}

// A kind's documents, or a stretch of them by number, with where their
// names come from.
struct Piece {
    int kind;
    QString sql;
    QVariantList params;
};

// The kinds from `from` up to before `to`, in the list's order. With a cut
// number, the sales (when among them) are only those before it (with the
// ones without a number, which come first) or, with `fromCut`, those from it
// on.
std::vector<Piece> listPieces(int from, int to, const QString &cut, bool fromCut)
{
    std::vector<Piece> out;
    const QString order = QStringLiteral(" order by djh");
    for (int k = from; k < to; ++k) {
        const QString &part = codeParts().at(k);
        if (k != kSales || cut.isEmpty()) {
            out.push_back({k, part + order, {}});
        } else if (fromCut) {
            out.push_back({k, part + QStringLiteral(" where a.gl_djh>=?") + order, {cut}});
        } else {
            out.push_back({k, part + QStringLiteral(" where a.gl_djh is null") + order, {}});
            out.push_back({k, part + QStringLiteral(" where a.gl_djh<?") + order, {cut}});
        }
    }
    return out;
}

QueryResult emptyList()
{
    QueryResult list;
    list.fields = {QStringLiteral("djh"),   QStringLiteral("rq"),     QStringLiteral("yfje"),    QStringLiteral("sfje"),
                   QStringLiteral("zflx"),  QStringLiteral("dnote"),  QStringLiteral("a_name"),  QStringLiteral("ghskh"),
                   QStringLiteral("u_name"), QStringLiteral("ck_name"), QStringLiteral("djh2"), QStringLiteral("dsort")};
    return list;
}

// Reads the pieces into the list with the names of their documents, from
// tables read once on the connection.
void readPieces(QueryResult &into, sqlite3 *db, const std::vector<Piece> &pieces, const std::atomic<bool> *cancel)
{
    if (pieces.empty())
        return;
    const NameTables tables(db, cancel);
    const KindNames kinds[kKinds] = {
        {&tables.suppliers, nullptr, true}, {&tables.suppliers, nullptr, true}, {&tables.suppliers, nullptr, false},
        {&tables.members, nullptr, true},   {&tables.members, nullptr, true},   {&tables.customers, &tables.members, false},
        {nullptr, nullptr, true},           {nullptr, nullptr, true},           {nullptr, nullptr, true},
    };
    for (const Piece &p : pieces)
        readKind(into, db, p.sql, p.params, kinds[p.kind], tables, cancel);
}


} // namespace

QString listSql()
{
    // Each kind read in number order through its number index, the kinds
    // one after the other in kind order: that is the list's order (numbers
    // are unique across kinds, so nothing is to be collapsed either), and
    // no sort of every document is needed. The members are found through
    // their code index, as every other name is: a copy of them made for the
    // statement has no index, and a search for a typed number, which the
    // planner expects to find few documents, read the whole copy for each.
    static const QString sql = [] {
        const QStringList parts = listParts("jxc_hyxx");
        QStringList selects;
        for (int k = 0; k < kKinds; ++k)
            selects << QStringLiteral("select * from (%1%2)").arg(parts.at(k), joinedOrder(k));
        return selects.join(QStringLiteral(" union all "));
    }();
    return sql;
}

QueryResult readList(sqlite3 *connection, const std::atomic<bool> *cancel)
{
    const Connections::OneSnapshot one(connection);
    QueryResult list = emptyList();
    readPieces(list, connection, listPieces(0, kKinds, {}, false), cancel);
    return list;
}

QueryResult readListApart(sqlite3 *connection, const std::atomic<bool> *cancel, const std::function<void()> &betweenParts)
{
    if (Connections::fileOf(connection).isEmpty() || Connections::inTransaction(connection))
        return readList(connection, cancel);
    // The sales, the one long kind, are cut at their middle number: the
    // kinds before them with the first half are read here, the second half
    // with the kinds after them on a thread and a connection of their own,
    // and the two parts put together in that order.
    QString cut;
    {
        Cursors::Cursor c(connection,
                            QStringLiteral("select gl_djh from jxc_lsxsd where gl_djh is not null order by gl_djh "
                                           "limit 1 offset (select count(gl_djh)/2 from jxc_lsxsd)"),
                            {}, cancel);
        if (c.next() && !c.isNull(0)) {
            const std::string_view t = c.text(0);
            cut = QString::fromUtf8(t.data(), qsizetype(t.size()));
        }
    }
    if (cut.isEmpty())
        return readList(connection, cancel);
    QueryResult list = emptyList(), second = emptyList();
    const std::vector<Piece> pieces[2] = {listPieces(0, kSales + 1, cut, false), listPieces(kSales, kKinds, cut, true)};
    const auto readPart = [&](size_t i, sqlite3 *db) {
        const Connections::OneSnapshot one(db);
        readPieces(i == 0 ? list : second, db, pieces[i], cancel);
        if (i == 0 && betweenParts)
            betweenParts();
    };
    // Each part sees the file as it was when its own read began: where
    // another connection committed meanwhile they may show two moments, and
    // the list is read again on this connection alone.
    if (Apart::readStretches(connection, 2, readPart, cancel, Connections::FileConnection::ListCacheKiB))
        return readList(connection, cancel);
    list.append(second);
    return list;
}

QueryResult readListApart(const QString &path, const std::atomic<bool> *cancel, const std::function<void()> &betweenParts)
{
    const Connections::FileConnection connection(path, cancel);
    return readListApart(connection.handle(), cancel, betweenParts);
}

QString firstRowsSql(int rows)
{
    // Each kind's first rows by number come from its number index and stop
    // there.
    const QStringList parts = listParts("jxc_hyxx");
    QStringList selects;
    for (int k = 0; k < kKinds; ++k)
        selects << QStringLiteral("select * from (%1%2 limit %3)").arg(parts.at(k), joinedOrder(k)).arg(rows);
    return QStringLiteral("select * from (") + selects.join(QStringLiteral(" union all ")) +
           QStringLiteral(") order by dsort,djh limit ") + QString::number(rows);
}

void openList(QueryModel &into)
{
    // A number typed while the rest is read is found through the number
    // indexes at once.
    into.setDatabaseSearch({QStringLiteral("djh")});
    const QString sql = listSql();
    into.setWholeReader(sql, {}, [](sqlite3 *connection, const std::atomic<bool> *cancel) {
        return readListApart(connection, cancel);
    });
    readFirstPart(&into, firstRowsSql(FirstScreenRows), {}, sql, {}, FirstScreenRows);
}

void openLines(QueryModel &into, const QString &number)
{
    const QString sql = linesSql(number);
    if (sql.isEmpty())
        into.close();
    else
        into.open(sql, {number});
}

QString linesSql(const QString &number)
{
    // prefix -> line table, quantity column, key column
    static const QMap<QString, QStringList> tables = {
        {QStringLiteral("CJ"), {QStringLiteral("jxc_jhsp"), QStringLiteral("jh_sl"), QStringLiteral("j_sn")}},
        {QStringLiteral("CT"), {QStringLiteral("jxc_thsp"), QStringLiteral("th_sl"), QStringLiteral("gl_djh")}},
        {QStringLiteral("XS"), {QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_sl"), QStringLiteral("gl_djh")}},
        {QStringLiteral("XT"), {QStringLiteral("jxc_xsthsp"), QStringLiteral("th_sl"), QStringLiteral("gl_djh")}},
        {QStringLiteral("DB"), {QStringLiteral("jxc_dbsp"), QStringLiteral("db_sl"), QStringLiteral("gl_djh")}},
        {QStringLiteral("BS"), {QStringLiteral("jxc_bssp"), QStringLiteral("bs_sl"), QStringLiteral("gl_djh")}},
        {QStringLiteral("BY"), {QStringLiteral("jxc_bysp"), QStringLiteral("by_sl"), QStringLiteral("gl_djh")}},
    };
    const auto it = tables.constFind(number.left(2).toUpper());
    if (it == tables.cend())
        return {};
    return QStringLiteral("select a.%2 as sl,b.g_sn,b.g_name,b.dw_name,b.gg_name,b.color_name from %1 a,jxc_goods b "
                          "where a.g_sn=b.g_sn and a.%3=? order by a.id")
        .arg(it->at(0), it->at(1), it->at(2));
}

QString detailCaption(const QString &number)
{
    return QStringLiteral("单据") + number + QStringLiteral("的详细内容：");
}

}
