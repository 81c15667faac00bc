#pragma once
// An account set with business in two years, for the clean-up and the
// year-end closing: real purchase receipts (stock, cost, cash, supplier,
// summaries, movement list, log) plus documents inserted directly for the
// kinds whose posting is not at hand.
#include "core/session.h"
#include "purchaseworld.h"
#include "core/schema.h"
#include "platform/clock.h"
#include "core/datamodule.h"
#include "core/goodstotals.h"
#include "goodstotalscheck.h"

namespace cleanupfixture {

using namespace purchasefixture;

inline void postReceipt(const QDate &date, const QString &number, const QList<Purchasing::ReceiptLine> &lines,
                        const char *paid)
{
    Purchasing::Receipt r = receipt(lines, paid);
    r.date = date;
    r.number = number;
    const auto res = Purchasing::postReceipt(r);
    QVERIFY2(res.ok, qPrintable(res.error));
}

// Header and lines of a document keyed by gl_djh.
inline void insertDocument(const char *header, const char *dateColumn, const char *amountColumn, const QString &date,
                           const QString &number, const QString &amount, const char *lines, const char *qtyColumn,
                           const char *lineAmountColumn, const QList<QPair<QString, QString>> &qtyAmounts)
{
    if (amountColumn)
        dm().execSql(QStringLiteral("insert into %1 (gl_djh,ck_sn,%2,%3,a_name) values (?,'100001',?,?,'admin')")
                         .arg(QString::fromLatin1(header), QString::fromLatin1(dateColumn), QString::fromLatin1(amountColumn)),
                     {number, date, amount});
    else
        dm().execSql(QStringLiteral("insert into %1 (gl_djh,%2,a_name) values (?,?,'admin')")
                         .arg(QString::fromLatin1(header), QString::fromLatin1(dateColumn)),
                     {number, date});
    for (const auto &qa : qtyAmounts) {
        if (lineAmountColumn)
            dm().execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2,%3,a_name) values (?,'10000001',?,?,'admin')")
                             .arg(QString::fromLatin1(lines), QString::fromLatin1(qtyColumn), QString::fromLatin1(lineAmountColumn)),
                         {number, qa.first, qa.second});
        else
            dm().execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2,a_name) values (?,'10000001',?,'admin')")
                             .arg(QString::fromLatin1(lines), QString::fromLatin1(qtyColumn)),
                         {number, qa.first});
    }
}

// 2023: receipt 10@8 + 2@50 (180), a sale of 3 for 45 (2 lines), a
// purchase return of 1 for 8, a sales return of 1 for 15, a transfer of 4,
// a loss of 1 (8) and an overflow of 2 (16); 2024: receipt 5@9 (45) and a
// sale of 1 for 15. A log line late on 2024-03-15 and one on 2024-03-16.
inline void seedTwoYears()
{
    seed();
    editSession().operatorRole = QStringLiteral("100001");
    postReceipt(QDate(2023, 6, 10), QStringLiteral("CJ230610010001"),
                {line("10000001", "8", "10"), line("10000002", "50", "2")}, "180");
    postReceipt(QDate(2024, 3, 15), QStringLiteral("CJ240315010001"), {line("10000001", "9", "5")}, "0");
    insertDocument("jxc_lsxsd", "ls_xsrq", "ls_yfje", "2023-07-01", "XS230701010001", "45", "jxc_lsxssp", "ls_sl", "ls_zje",
                   {{"2", "30"}, {"1", "15"}});
    insertDocument("jxc_lsxsd", "ls_xsrq", "ls_yfje", "2024-03-16", "XS240316010001", "15", "jxc_lsxssp", "ls_sl", "ls_zje",
                   {{"1", "15"}});
    insertDocument("jxc_thd", "th_thrq", "th_yfje", "2023-08-01", "CT230801010001", "-8", "jxc_thsp", "th_sl", "th_zje",
                   {{"1", "-8"}});
    insertDocument("jxc_xsthd", "th_xsrq", "th_yfje", "2023-08-02", "XT230802010001", "-15", "jxc_xsthsp", "th_sl",
                   "th_zje", {{"1", "-15"}});
    insertDocument("jxc_kcdbd", "db_dbrq", nullptr, "2023-09-01", "DB230901010001", "", "jxc_dbsp", "db_sl", nullptr,
                   {{"4", ""}});
    insertDocument("jxc_bsd", "bs_bsrq", nullptr, "2023-10-01", "BS231001010001", "", "jxc_bssp", "bs_sl", "bs_zje",
                   {{"1", "8"}});
    insertDocument("jxc_byd", "by_byrq", nullptr, "2023-10-02", "BY231002010001", "", "jxc_bysp", "by_sl", "by_zje",
                   {{"2", "16"}});
    dm().execSql("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-15 18:30:00','admin','晚间')");
    dm().execSql("insert into jxc_log (log_time,a_name,log_note) values ('2024-03-16 08:00:00','admin','次日')");
}

inline int count(const QString &table, const QString &where = QString(), const Params &params = {})
{
    return dm().queryScalar(QStringLiteral("select count(*) from ") + table +
                                (where.isEmpty() ? QString() : QStringLiteral(" where ") + where),
                            params)
        .toInt();
}

// Sale movement lines written as a posting writes them, one per day.
inline void addSaleLines(const QStringList &days)
{
    int n = 0;
    for (const QString &day : days)
        dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_djh,g_sn,ck_sn,gl_flag,gl_kdrq,gl_sl,gl_zje,gl_lr) "
                                    "values (?,'10000001','100001','xs',?,2,30,6)"),
                     {QStringLiteral("XSLINE%1").arg(++n), day + QStringLiteral(" 10:00:00")});
}

// The kept totals (over all time and per year) are the sums of the movement
// lines left, and their triggers keep a line written afterwards.
inline void totalsFollowTheLines()
{
    QCOMPARE(GoodsTotalsCheck::difference(), QString());
    QVERIFY(GoodsTotals::intact(dm()));
    QVERIFY(GoodsTotals::yearsIntact(dm()));
    addSaleLines({QStringLiteral("2024-12-30")});
    QCOMPARE(GoodsTotalsCheck::difference(), QString());
}

// The tables a failure must leave exactly as they were.
inline QMap<QString, QStringList> snapshot()
{
    QMap<QString, QStringList> all;
    for (const char *t : {"jxc_jhd", "jxc_jhsp", "jxc_lsxsd", "jxc_lsxssp", "jxc_thd", "jxc_kcdbd", "jxc_goodslist",
                          "jxc_kcjs", "jxc_xjyh", "jxc_tempyyfx", "jxc_log", "jxc_kcsp", "jxc_goods", "jxc_nj",
                          "jxc_ghsxx", "jxc_admin", "jxc_spljhz", "jxc_spnhz"})
        all[QString::fromLatin1(t)] = dump(QString::fromLatin1(t));
    QStringList triggers;
    for (QSqlQuery q = dm().openSelect(QStringLiteral("select name,sql from sqlite_master where type='trigger' order by name"));
         q.next();)
        triggers << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    all[QStringLiteral("triggers")] = triggers;
    return all;
}

// A fresh account set per test function with the two years of business.
class TwoYears : public QObject {
public:
    void open()
    {
        Clock::freezeAt(QDateTime(QDate(2024, 12, 31), QTime(10, 0)));
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        seedTwoYears();
    }
    void close()
    {
        m_set.reset();
        Clock::setSource({});
    }
    QString home() const { return m_set->home(); }

private:
    std::unique_ptr<TempAccountSet> m_set;
};

}
