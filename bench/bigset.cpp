/*
 * Builds a large account set of made-up data once, keeps it in a directory named after its size,
 * and opens it for a benchmark in place or as a throwaway copy. The program first creates an empty
 * set in a side directory, fill() then writes the rows straight through the SQLite C API, and a
 * second opening rebuilds the summaries before the directory is renamed into place. Nothing is
 * random: each number, date, price and party is computed from a row index, so a benchmark can name
 * a row without looking it up. Those functions read the scale from the environment at each call,
 * so it has to stay the same while a set is in use.
 */
#include "bigset.h"
#include "core/datamodule.h"

#include "core/accountset.h"
#include "core/goodstotals.h"
#include "core/salesdays.h"
#include "ledger/opensales.h"
#include "platform/apppaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace BigSet {

namespace {

// The floor wins over the factor: 5000 at 0.1 with a floor of 1000 gives 1000, not 500.
int scaled(int n, double f, int least)
{
    return std::max(least, int(std::lround(n * f)));
}

// Each name stands beside its letter code. Rows take both with the same index, so g_name and g_jm
// agree.
const char *const kWords[][2] = {
    {"机油滤清器", "JYLQQ"}, {"空气滤清器", "KQLQQ"}, {"刹车片", "SCP"},   {"火花塞", "HHS"},
    {"雨刮器", "YGQ"},       {"轮胎", "LT"},           {"蓄电池", "XDC"},  {"大灯总成", "DDZC"},
    {"正时皮带", "ZSPD"},    {"减震器", "JZQ"},        {"离合器片", "LHQP"}, {"水泵", "SB"},
};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];
// Rows pick a unit with a literal % 5, so the length of this list and those places change
// together.
const char *const kUnits[] = {"件", "套", "个", "只", "条"};

// One bare connection used only while building; statements are prepared once
// and re-bound for every row.
class Writer {
public:
    // Throws a QString on failure, as every other method that can fail here does; ensure() catches
    // it.
    explicit Writer(const QString &path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK)
            fail("open");
        // Without a journal a failed fill cannot be rolled back. That is acceptable because the
        // file lies in the side directory, which the next build wipes.
        exec("PRAGMA journal_mode=OFF");
        exec("PRAGMA synchronous=OFF");
        // A negative size counts in KiB, so this is 256 MiB of page cache.
        exec("PRAGMA cache_size=-262144");
    }
    ~Writer()
    {
        // Statements go first: sqlite3_close() refuses to close a connection that still has
        // unfinalized ones.
        for (sqlite3_stmt *s : m_stmts)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    void exec(const char *sql)
    {
        char *msg = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            // The text is copied before sqlite3_free() releases it, and the copy is what gets
            // thrown.
            m_error = QString::fromUtf8(msg ? msg : "?");
            sqlite3_free(msg);
            throw m_error;
        }
    }
    // The statement belongs to the Writer, which finalizes it; callers only keep the pointer for
    // row().
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            fail(sql);
        m_stmts.push_back(s);
        return s;
    }
    // Binds the values in order and runs the insert.
    template<typename... T>
    void row(sqlite3_stmt *s, const T &...v)
    {
        // The comma fold runs left to right, so the first value goes to parameter 1, the next to 2
        // and so on.
        int i = 0;
        (bind(s, ++i, v), ...);
        // SQLITE_DONE also comes back from an update that matches no row, so only real errors end
        // up here.
        if (sqlite3_step(s) != SQLITE_DONE)
            fail("insert");
        // A reset keeps the old bindings. Each call therefore has to pass a value for every
        // placeholder, or the previous row's value is written again.
        sqlite3_reset(s);
    }

private:
    void bind(sqlite3_stmt *s, int i, int v) { sqlite3_bind_int(s, i, v); }
    void bind(sqlite3_stmt *s, int i, double v) { sqlite3_bind_double(s, i, v); }
    void bind(sqlite3_stmt *s, int i, const QByteArray &v)
    {
        // SQLite takes its own copy, so the statement keeps no pointer into a QByteArray that ends
        // with the call.
        sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    // Not copied: pass only string literals or table entries, which outlive the statement.
    void bind(sqlite3_stmt *s, int i, const char *v) { sqlite3_bind_text(s, i, v, -1, SQLITE_STATIC); }
    [[noreturn]] void fail(const char *what)
    {
        m_error = QStringLiteral("%1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(m_db)));
        throw m_error;
    }

    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_stmts;
    QString m_error;
};

QByteArray u8(const QString &s) { return s.toUtf8(); }

// Runs from 5.00 to 254.75 and repeats every 1000 goods; goods 1003 costs 5.75. The goods row, the
// receipts and the cost of sales all use it, so they agree.
double price(int goods) { return 5.0 + (goods % 1000) * 0.25; }
// Between 1 and 9.
int quantity(int r, int l) { return 1 + (r + l) % 9; }
// The lines step through the goods by goods / linesPerReceipt, which keeps them apart as long as a
// receipt has no more lines than there are goods. With 1000 goods and 10 lines, receipt 1 takes
// 131, 231 and so on to 931, then wraps to 31. The products are 64-bit so that large receipt
// numbers do not overflow.
int lineGoods(const Scale &s, int r, int l)
{
    // Distinct goods within a receipt, every goods bought now and then.
    return int((qint64(r) * 131 + qint64(l) * (s.goods / s.linesPerReceipt)) % s.goods);
}
// The index at the end keeps names unique although the words repeat every kWordCount goods.
QByteArray goodsName(int i)
{
    return u8(QString::fromUtf8(kWords[i % kWordCount][0]) + QStringLiteral(" 型号%1").arg(i));
}

// The daily figures (jxc_tempyyfx) the postings keep, summed per day.
class DayFigures {
public:
    // One slot per day of the scale, slot 0 being the first day.
    explicit DayFigures(const Scale &s)
        : m_first(s.firstDay()), m_days(size_t(s.days))
    {
    }
    void purchase(const QDate &d, double qty, double amount)
    {
        Day &x = at(d);
        x.cgsl += qty;
        x.cgje += amount;
    }
    void sale(const QDate &d, double qty, double amount, double cost)
    {
        Day &x = at(d);
        x.xssl += qty;
        x.xsje += amount;
        x.xscb += cost;
    }
    void write(Writer &w)
    {
        sqlite3_stmt *st = w.prepare("insert into jxc_tempyyfx (yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,a_name) "
                                     "values (?,?,?,?,?,?,?,'admin')");
        // Days without a document get a row of zeros, so the dates have no gaps.
        for (size_t i = 0; i < m_days.size(); ++i) {
            const Day &x = m_days[i];
            // The profit is taken from the unrounded sums and rounded once, not from the two
            // rounded figures beside it.
            w.row(st, u8(m_first.addDays(qint64(i)).toString(QStringLiteral("yyyy-MM-dd"))), x.cgsl, money(x.cgje), x.xssl,
                  money(x.xsje), money(x.xscb), money(x.xsje - x.xscb));
        }
    }

private:
    struct Day {
        double cgsl = 0, cgje = 0, xssl = 0, xsje = 0, xscb = 0;
    };
    static double money(double v) { return std::round(v * 10000) / 10000; }
    // The index is not checked: d has to lie within the scale's days. receiptDay() and saleDay()
    // keep to that for every r below their document count.
    Day &at(const QDate &d) { return m_days[size_t(m_first.daysTo(d))]; }
    QDate m_first;
    std::vector<Day> m_days;
};

// Sales as the postings write them: the header, the lines, one movement row
// per line (the member in the party columns, the profit against the
// reference price), the member's spend and the day's figures. The sales
// summary per day and class and the members' open sales are built afterwards
// (their triggers are dropped while filling; opening the set puts them back).
void fillSales(Writer &w, const Scale &s, DayFigures &days)
{
    w.exec("drop trigger if exists tr_xsrhz_xs_line_ins");
    w.exec("drop trigger if exists tr_xsrhz_xs_head_ins");
    w.exec("drop trigger if exists tr_hyqk_sale_ins");
    sqlite3_stmt *level = w.prepare("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values (?,?,?,0,?,?)");
    // Members refer to these two numbers below: even ones to 100002, odd ones to 100003.
    w.row(level, "100002", "普通会员", 0.95, 1000.0, 0);
    w.row(level, "100003", "批发会员", 0.9, 99999.0, 1);
    sqlite3_stmt *stored = w.prepare("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) "
                                     "values ('100002','储值优惠',0,1,0,0)");
    w.row(stored);

    // Spend per member, with the walk-in member at 0. It is summed while the sales are written,
    // which is why the member rows come after them.
    std::vector<double> spend(size_t(s.members), 0.0);
    // Sales are paid in full: the same total goes into ls_yfje, ls_sfje and pos_xj, while ls_qk is
    // 0.
    sqlite3_stmt *head = w.prepare(
        "insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,a_name,ls_note,ls_th,ls_qk,pos_zffs,"
        "hy_sn,pos_xj,pos_czk,pos_yhk,pos_djq,ls_zt,pos_sdjf,pos_xfcs,ls_lr) "
        "values (?,?,'100001','100001',?,?,?,0,'admin','',0,0,1,?,?,0,0,0,?,0,0,?)");
    sqlite3_stmt *line = w.prepare("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_sl,ls_dj,ls_zje,ls_dzl,ls_zhje) "
                                   "values (?,?,'admin',?,?,?,1,?)");
    sqlite3_stmt *move = w.prepare(
        "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,u_name,a_name,"
        "ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_dzl) "
        "values ('xs',?,?,?,?,?,?,?,?,?,?,'','admin','100001','主仓库',?,?,?,?,?,'',0,1)");
    const QByteArray walkInName = "无卡客户";
    for (int r = 0; r < s.sales; ++r) {
        const QByteArray no = u8(saleNo(r));
        const QDate d = saleDay(r);
        const bool counter = isCounterSale(r);
        // Counter sales carry the time they were rung up, wholesale sales the day.
        const QString dayText = d.toString(QStringLiteral("yyyy-MM-dd"));
        // Sale 62 is rung up at 11:02:14: hour 9 + 62 % 12, minute 62 % 60, second 434 % 60. Hours
        // stay between 9 and 20, and the times within a day do not rise with the sale number.
        const QByteArray when = u8(counter ? dayText + QStringLiteral(" %1:%2:%3")
                                                          .arg(9 + r % 12, 2, 10, QLatin1Char('0'))
                                                          .arg(r % 60, 2, 10, QLatin1Char('0'))
                                                          .arg((r * 7) % 60, 2, 10, QLatin1Char('0'))
                                           : dayText);
        const int k = saleMember(r);
        const QByteArray member = u8(memberSn(k));
        const QByteArray memberName = k == 0 ? walkInName : u8(QStringLiteral("会员%1").arg(k));
        double total = 0, cost = 0;
        int qtySum = 0;
        for (int l = 0; l < s.linesPerSale; ++l) {
            // The same stepping as in lineGoods(), with the lines per sale and another multiplier,
            // so sales do not simply repeat the goods of the receipts.
            const int g = int((qint64(r) * 137 + qint64(l) * (s.goods / s.linesPerSale)) % s.goods);
            const double jj = price(g);
            // The purchase price plus 30 percent, rounded to two decimals: 5.25 gives 682.5,
            // rounded to 683, so 6.83. The goods rows in fill() use the same formula and have to
            // stay in step.
            const double sj = std::round(jj * 130) / 100;
            const int q = 1 + (r + 2 * l) % 4;
            const QByteArray gsn = u8(goodsSn(g));
            total += sj * q;
            cost += jj * q;
            qtySum += q;
            w.row(line, no, gsn, double(q), sj, sj * q, sj * q);
            // The line's profit is rounded to four decimals here, while the header below takes
            // total - cost as it is.
            w.row(move, no, when, gsn, goodsName(g), u8(QString::fromLatin1(kWords[g % kWordCount][1]) + QString::number(g)),
                  kUnits[g % 5], sj, double(q), sj * q, std::round((sj - jj) * q * 10000) / 10000, member, memberName,
                  u8(QStringLiteral("规格%1").arg(g % 200)), u8(QStringLiteral("颜色%1").arg(g % 12)), double(q));
        }
        // Written after its lines, because the total and the cost are known only then.
        w.row(head, no, member, when, total, total, member, total, counter ? "qtxs" : "pf", total - cost);
        spend[size_t(k)] += total;
        days.sale(d, qtySum, total, cost);
    }

    // Members: every third one owes money on the card (a negative balance).
    sqlite3_stmt *mem = w.prepare(
        "insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hy_jm,hy_status,hl_sn,hh_sn,hy_mm,hy_jf,hy_zhje,hy_ye,hy_zje,"
        "hy_jrrq,hy_dqrq,hy_sj,hy_qx,hy_cs,hy_syje,hy_xjsyje,hy_glnl,hy_sex,hy_mobile,hy_cg) "
        "values (?,'',?,?,?,1,?,?,'',?,?,0,?,?,'',0,0,0,0,0,0,?,?,0)");
    // Starts at 1 because the walk-in member already exists. Points are a tenth of the spend,
    // rounded down. Member 3 gets a balance of -103, member 4 one of 4.
    for (int k = 1; k < s.members; ++k)
        w.row(mem, u8(memberSn(k)), u8(QStringLiteral("HY%1").arg(k, 6, 10, QLatin1Char('0'))),
              u8(QStringLiteral("会员%1").arg(k)), u8(QStringLiteral("HY%1").arg(k)), k % 2 ? "100003" : "100002",
              k % 5 ? "100001" : "100002", std::floor(spend[size_t(k)] / 10), k % 3 == 0 ? -100.0 - k % 500 : double(k % 200),
              std::round(spend[size_t(k)] * 100) / 100,
              u8(s.firstDay().addDays(k % s.days).toString(QStringLiteral("yyyy-MM-dd"))), k % 2 ? "男" : "女",
              u8(QString::number(13900000000LL + k)));
    sqlite3_stmt *walkIn = w.prepare("update jxc_hyxx set hy_zje=? where hy_sn=?");
    // The sales booked this spend under memberSn(0), so WalkInMemberSn has to be that same number.
    // If it named no row, the update would change nothing and report no error.
    w.row(walkIn, std::round(spend[0] * 100) / 100, u8(WalkInMemberSn));
}

// Expects a set the program has already created, with its tables, the default supplier and the
// walk-in member in place. Throws a QString on the first failure.
void fill(const QString &dbPath, const Scale &s)
{
    Writer w(dbPath);
    // One transaction around all rows, since otherwise each insert would be committed on its own.
    w.exec("BEGIN");
    // The goods totals are built from the movement rows afterwards, as the
    // sales summary is.
    w.exec("drop trigger if exists tr_spljhz_ins");

    // Classes: ten top-level ones (1000..1009), the rest spread below them.
    sqlite3_stmt *cls = w.prepare("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_pid,gc_cid) values (?,?,?,?,?)");
    const int top = std::min(10, s.classes);
    for (int c = 0; c < s.classes; ++c) {
        // With ten top classes, class 23 has node 123, hangs below node 103 and gets the number
        // 1003101: parent 1003, then 100 + 13 / 10.
        const int cid = goodsClassCid(c);
        const bool isTop = c < top;
        const int pid = isTop ? 1 : goodsClassCid((c - top) % top);
        const QString sn = isTop ? QString::number(1000 + c)
                                 : QString::number(1000 + (c - top) % top) + QString::number(100 + (c - top) / top);
        w.row(cls, u8(sn), u8(QStringLiteral("类别%1").arg(c)), u8(QStringLiteral("LB%1").arg(c)), pid, cid);
    }
    // Has to give the same numbers as the loop above, because the goods rows refer to their class
    // by it.
    auto classSn = [&](int c) {
        return c < top ? QString::number(1000 + c)
                       : QString::number(1000 + (c - top) % top) + QString::number(100 + (c - top) / top);
    };

    sqlite3_stmt *goods = w.prepare(
        "insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cbj,g_zdkc,g_cgpl,g_xspl,g_jy,"
        "gc_cid,gc_sn,dw_name,gg_name,color_name,g_sccs,g_bz,ghs_sn,g_tjsp,g_tjqx,g_dxdz,g_iszp,g_zpjf,g_dzll,g_hyj,g_tj) "
        "values (?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,?,?,?,?,0,0,0,0,0,1,0,0)");
    sqlite3_stmt *stock = w.prepare("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,?,'100001')");
    for (int i = 0; i < s.goods; ++i) {
        // The same remainder as in goodsSn(), so the first digits of a goods code are the node of
        // the class it is stored under.
        const int c = i % s.classes;
        const double jj = price(i);
        // Between 20 and 69, and written alike to the goods row and the stock row. It is set
        // freely, not worked out from the receipts and sales.
        const int kc = 20 + i % 50;
        const QByteArray sn = u8(goodsSn(i));
        // The two counts after the 5 are averages, document lines per goods in whole numbers, not
        // counts of the rows written.
        w.row(goods, sn, goodsName(i), u8(QString::fromLatin1(kWords[i % kWordCount][1]) + QString::number(i)),
              u8(QString::number(6900000000000LL + i)), jj, std::round(jj * 130) / 100, kc, jj, jj, jj, 5,
              s.receipts * s.linesPerReceipt / s.goods, s.sales * s.linesPerSale / s.goods, goodsClassCid(c), u8(classSn(c)), kUnits[i % 5],
              u8(QStringLiteral("规格%1").arg(i % 200)), u8(QStringLiteral("颜色%1").arg(i % 12)), "麒澜配件厂", "",
              u8(supplierSn(i % s.suppliers)));
        w.row(stock, double(kc), jj, sn);
    }

    // The default supplier 100001 is already there.
    sqlite3_stmt *sup = w.prepare("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_note,"
                                  "ghs_lwje,ghs_default,ghs_pl,ghs_forbid,ghs_lwje2,gt_name,z_name) "
                                  "values (?,?,?,'联系人','13800000000','地址','',0,0,?,0,0,'A级供货商','省会地区')");
    // The last value is the average number of receipts per supplier, in whole numbers.
    for (int k = 1; k < s.suppliers; ++k)
        w.row(sup, u8(supplierSn(k)), u8(QStringLiteral("供货商%1").arg(k)), u8(QStringLiteral("GHS%1").arg(k)),
              s.receipts / s.suppliers);

    sqlite3_stmt *head = w.prepare("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_sn2,"
                                   "j_yhje,j_th,j_qk) values (?,?,'100001',?,?,?,'100001','','admin','',0,0,0)");
    sqlite3_stmt *line = w.prepare("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_dj,jh_sl,jh_zje) values (?,?,'admin',?,?,?)");
    sqlite3_stmt *move = w.prepare(
        "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,u_name,a_name,"
        "ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_dzl) "
        "values ('cj',?,?,?,?,?,?,?,?,?,0,'','admin','100001','主仓库',?,?,?,?,?,'',0,1)");
    // Shared by the receipts and the sales, so it is written out only after both.
    DayFigures days(s);
    for (int r = 0; r < s.receipts; ++r) {
        const QByteArray no = u8(receiptNo(r));
        const QDate receiptDate = receiptDay(r);
        const QByteArray day = u8(receiptDate.toString(QStringLiteral("yyyy-MM-dd")));
        // The multiplier scatters neighbouring receipts over the suppliers: with 20 of them,
        // receipts 0, 1 and 2 go to 0, 19 and 18.
        const int supplier = (r * 7919) % s.suppliers;
        const QByteArray supSn = u8(supplierSn(supplier));
        const QByteArray supName = supplier == 0 ? QByteArray("普通供货商") : u8(QStringLiteral("供货商%1").arg(supplier));
        double total = 0;
        for (int l = 0; l < s.linesPerReceipt; ++l) {
            const int g = lineGoods(s, r, l);
            const double p = price(g);
            const int q = quantity(r, l);
            const QByteArray gsn = u8(goodsSn(g));
            total += p * q;
            days.purchase(receiptDate, q, p * q);
            w.row(line, no, gsn, p, double(q), p * q);
            w.row(move, no, day, gsn, goodsName(g), u8(QString::fromLatin1(kWords[g % kWordCount][1]) + QString::number(g)),
                  kUnits[g % 5], p, double(q), p * q, supSn, supName, u8(QStringLiteral("规格%1").arg(g % 200)),
                  u8(QStringLiteral("颜色%1").arg(g % 12)), double(q));
        }
        w.row(head, no, supSn, day, total, total);
    }
    fillSales(w, s, days);
    days.write(w);
    w.exec("COMMIT");
    // Comes after the commit because SQLite does not switch to WAL inside a transaction. The mode
    // is stored in the file, so later connections find it set.
    w.exec("PRAGMA journal_mode=WAL");
}

} // namespace

Scale scale()
{
    Scale s;
    bool ok = false;
    const double f = qEnvironmentVariable("QILAN_BIGSET_SCALE").toDouble(&ok);
    // An unset, unreadable, zero or negative factor means the standard size, the same as 1.
    if (!ok || f <= 0 || f == 1.0)
        return s;
    s.factor = f;
    s.goods = scaled(s.goods, f, 1000);
    // Classes follow the square root: at a factor of 4 there are twice as many classes, each with
    // about twice the goods. This also slows the growth of the class nodes, which are meant to
    // stay at three digits.
    s.classes = scaled(s.classes, std::sqrt(f), 20);
    s.suppliers = scaled(s.suppliers, f, 20);
    s.receipts = scaled(s.receipts, f, 100);
    s.days = scaled(s.days, f, 30);
    // The floor also keeps members - 1, the divisor in saleMember(), above zero.
    s.members = scaled(s.members, f, 100);
    s.sales = scaled(s.sales, f, 100);
    return s;
}

QString home()
{
    const QString dir = qEnvironmentVariable("QILAN_BIGSET_DIR");
    const Scale s = scale();
    const QString base = dir.isEmpty() ? QDir::tempPath() : dir;
    // Sets of different sizes lie side by side. Only these three figures are in the name, so after
    // a change to another figure or to the filling itself the existing directory is still reused
    // until it is deleted.
    return QDir(base).filePath(QStringLiteral("qilan-bigset-%1-%2-%3").arg(s.goods).arg(s.receipts).arg(s.sales));
}

// Class nodes 100.., so that every goods code is the three digits of its
// class and a five-digit counter, as the program numbers them, and unique.
int goodsClassCid(int c) { return 100 + c; }

QString goodsSn(int i)
{
    const Scale s = scale();
    // With 20 classes, goods 47 is 10700003: node 107 and the third goods of its class.
    return QString::number(goodsClassCid(i % s.classes)) + QString::number(i / s.classes + 1).rightJustified(5, QLatin1Char('0'));
}

// Supplier 0 is 100001, the default supplier that the set already has.
QString supplierSn(int k) { return QString::number(100001 + k); }

QDate receiptDay(int r)
{
    const Scale s = scale();
    // Rounds down, so any r below the count stays within the days: of 100 receipts over 30 days,
    // number 50 falls on day 15.
    return s.firstDay().addDays(qint64(r) * s.days / s.receipts);
}

namespace {

// Document r of `count` spread over the days: its prefix, the day and its
// counter within the day, as the program numbers them.
QString documentNo(const char *prefix, int r, int count)
{
    const Scale s = scale();
    // The same division as in receiptDay() and saleDay(); if they differed, the date inside the
    // number would no longer match the date of the document.
    const qint64 d = qint64(r) * s.days / count;
    // The first document of day d, rounding up. With 100 documents over 30 days, day 15 starts at
    // (1500 + 29) / 30 = 50, so document 50 ends in 010001 and document 53 in 010004.
    const qint64 firstOfDay = (d * count + s.days - 1) / s.days;
    return QLatin1String(prefix) + s.firstDay().addDays(d).toString(QStringLiteral("yyMMdd")) + QLatin1Char('0')
        + QString::number(10001 + r - firstOfDay);
}

}

QString receiptNo(int r)
{
    return documentNo("CJ", r, scale().receipts);
}

// Member 0 is the walk-in member.
QString memberSn(int k) { return QString::number(100001 + k); }

QString saleNo(int r)
{
    return documentNo("XS", r, scale().sales);
}

QDate saleDay(int r)
{
    const Scale s = scale();
    return s.firstDay().addDays(qint64(r) * s.days / s.sales);
}

int saleMember(int r)
{
    const Scale s = scale();
    // Every third sale goes to the walk-in member, the others to 1 up to members - 1, so a named
    // sale never lands on 0.
    return r % 3 == 0 ? 0 : 1 + int((qint64(r) * 7919) % (s.members - 1));
}

// Sales with remainder 1 are wholesale. Walk-in sales have remainder 0, so they are all counter
// sales and each wholesale sale has a named member.
bool isCounterSale(int r) { return r % 3 != 1; }

bool ensure(QString *error)
{
    const QString dir = home();
    // The file's presence alone counts as a finished set, which holds because the directory gets
    // this name only after the build has passed its checks.
    if (QFileInfo::exists(QDir(dir).filePath(QStringLiteral("data/jxc.mdb"))))
        return true;
    const Scale s = scale();
    std::printf("building the benchmark account set (%d goods, %d receipts, %d members, %d sales) in %s ...\n", s.goods,
                s.receipts, s.members, s.sales, qPrintable(dir));
    // Shows the message before the long build even when the output goes to a pipe.
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    // Built beside its final place and renamed at the end, so a run that was
    // cut off never leaves a half-filled set to be reused.
    const QString building = dir + QStringLiteral(".building");
    QDir(building).removeRecursively();
    QDir().mkpath(building);
    // The program opens its set below the home directory, so the home is moved for the build. Both
    // ways out of the try block put it back.
    const QString oldHome = AppPaths::home();
    AppPaths::setHome(building);
    try {
        {
            // This module ends with its block, before fill() opens the same file on its own
            // connection.
            TF_DataModule module;
            QString e;
            if (!AccountSet::openDefault(module, &e))
                throw e;
        }
        fill(QDir(building).filePath(QStringLiteral("data/jxc.mdb")), s);
        // Opening it again builds the kept summaries and puts their triggers back.
        TF_DataModule module;
        QString e;
        if (!AccountSet::openDefault(module, &e))
            throw e;
        // Opening can succeed without the summaries being right, so they are checked before the
        // set is kept for later runs.
        if (!SalesDays::intact(module) || !GoodsTotals::intact(module) || !OpenSales::intact(module))
            throw QStringLiteral("kept summaries not rebuilt");
    } catch (const QString &e) {
        // The half-built directory is left where it is; the next call removes it before starting
        // again.
        AppPaths::setHome(oldHome);
        if (error)
            *error = e;
        return false;
    }
    AppPaths::setHome(oldHome);
    // Both names are in the same parent directory, so this moves no data. The modules and the
    // Writer are gone by now.
    if (!QDir().rename(building, dir)) {
        if (error)
            *error = QStringLiteral("cannot rename %1").arg(building);
        return false;
    }
    std::printf("built in %.1f s\n", t.elapsed() / 1000.0);
    return true;
}

} // namespace BigSet

// Does not throw: a failure leaves its text in m_error, and if the set cannot be built or copied
// no data module is made.
BigAccountSet::BigAccountSet(Mode mode)
{
    if (!BigSet::ensure(&m_error))
        return;
    QString root = BigSet::home();
    // A copy lets a benchmark write freely. In the other mode it works on the shared set, where
    // its changes stay for later runs.
    if (mode == Mode::Copy) {
        m_copy = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("qilan-bigcopy-XXXXXX")));
        QDir(m_copy->path()).mkpath(QStringLiteral("data"));
        // Only the main database file is taken, without a -wal file beside it, so the shared set
        // has to be closed with its log written back.
        for (const char *f : {"data/jxc.mdb", "data/codeinfo.dll"})
            if (!QFile::copy(QDir(root).filePath(QLatin1String(f)), QDir(m_copy->path()).filePath(QLatin1String(f)))) {
                m_error = QStringLiteral("cannot copy %1").arg(QLatin1String(f));
                return;
            }
        root = m_copy->path();
    }
    // Has to come before the opening, which looks for the set there. The destructor does not put
    // the earlier home back.
    AppPaths::setHome(root);
    m_dm = std::make_unique<TF_DataModule>();
    m_ok = AccountSet::openDefault(*m_dm, &m_error);
}

BigAccountSet::~BigAccountSet() = default;

QString BigAccountSet::home() const
{
    // The copy's directory if there is one, otherwise the shared set's.
    return m_copy ? m_copy->path() : BigSet::home();
}

QString BigAccountSet::dbPath() const
{
    return QDir(home()).filePath(QStringLiteral("data/jxc.mdb"));
}
