// The goods statistics on a shop-sized account set: the big set's goods,
// classes and suppliers (see bigset.h) with its movement list replaced by
// 1,000,000 rows over three years (sales and their returns, time-stamped,
// with their documents; purchase receipts and returns), kept under /tmp
// beside the big set so later runs start at once. Times, as the windows
// read them (every row): each list of the goods sales statistics' first
// tab for one month and for all time, the supplier tab for all time, the
// goods purchase statistics' lists, and the single-goods figures.
// Run: build/bench/bench_goodsstatistics   (QILAN_BIGSET_SCALE=0.1 for a tenth;
// QILAN_BENCH_ONLY=<text> times only the lines whose label holds it;
// QILAN_BENCH_SHOTS=<folder> also saves the purchase statistics window)
#include "benchbare.h"
#include "benchmain.h"
#include "benchstats.h"
#include "bigset.h"
#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "platform/apppaths.h"
#include "statistics/goodspurchasestats.h"
#include "statistics/goodsstatistics.h"
#include "statistics/singlegoodsanalysis.h"
#include "statistics/ui/spcgtj.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr int goodsstatisticsKRuns = 7;
constexpr int kLinesPerDocument = 5;

double goodsstatisticsSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

QDate firstDay() { return QDate(2022, 1, 1); }
QDate lastDay() { return QDate(2024, 12, 31); }

// Movement rows at this scale: a million at scale 1.
int movementRows() { return int(1000000 * BigSet::scale().factor); }

QString goodsstatisticsHome() { return BigSet::home() + QStringLiteral("-goodsstats"); }

// A prepared insert, re-bound for every row.
struct Insert {
    QSqlQuery q;
    explicit Insert(const char *sql) : q(dm().db())
    {
        if (!q.prepare(QString::fromUtf8(sql)))
            throw QStringLiteral("prepare: ") + QString::fromUtf8(sql);
    }
    void operator()(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            throw q.lastError().text();
    }
};

// Documents of five lines each, one kind by turn: 13 sales, a customer
// return, 5 receipts and a supplier return in every 20, spread evenly over
// the three years; a tenth of them in a second warehouse.
void fillMovements()
{
    const BigSet::Scale s = BigSet::scale();
    const int documents = movementRows() / kLinesPerDocument;
    const int days = int(firstDay().daysTo(lastDay())) + 1;
    dm().execSql("delete from jxc_goodslist");
    dm().execSql("insert into jxc_ckxx (ck_sn,ck_name) values ('100002','分仓库')");
    Transaction tx;
    Insert move("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
                "u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_dzl) "
                "values (?,?,?,?,?,?,'件',?,?,?,?,?,'admin',?,?,?,?,?,?,1)");
    Insert saleHead("insert into jxc_lsxsd (gl_djh,ck_sn,ls_xsrq,ls_yfje,ls_sfje) values (?,?,?,?,?)");
    Insert saleLine("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje) values (?,?,?,?,?)");
    Insert returnHead("insert into jxc_xsthd (gl_djh,ck_sn,th_xsrq,th_yfje,th_sfje) values (?,?,?,?,?)");
    Insert returnLine("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje) values (?,?,?,?,?)");
    for (int d = 0; d < documents; ++d) {
        const int turn = d % 20;
        const char *flag = turn < 13 ? "xs" : turn == 13 ? "xt" : turn < 19 ? "cj" : "ct";
        const bool sale = turn <= 13;
        const bool back = turn == 13 || turn == 19;
        const QDate day = firstDay().addDays(qint64(d) * days / documents);
        QString when = day.toString(QStringLiteral("yyyy-MM-dd"));
        if (sale)
            when += QStringLiteral(" %1:%2:%3").arg(8 + d % 12, 2, 10, QLatin1Char('0')).arg(d % 60, 2, 10, QLatin1Char('0'))
                        .arg((d / 60) % 60, 2, 10, QLatin1Char('0'));
        const QString no = QString::fromLatin1(flag).toUpper() + QStringLiteral("%1").arg(d, 10, 10, QLatin1Char('0'));
        const bool second = d % 10 == 9;
        const QString ck = second ? QStringLiteral("100002") : QStringLiteral("100001");
        const QString ckName = second ? QStringLiteral("分仓库") : QStringLiteral("主仓库");
        const int supplier = (d * 7919) % s.suppliers;
        const QString party = sale ? QStringLiteral("H%1").arg(d % 5000) : BigSet::supplierSn(supplier);
        const QString partyName = sale ? QStringLiteral("客户%1").arg(d % 5000)
                                       : supplier == 0 ? QStringLiteral("普通供货商") : QStringLiteral("供货商%1").arg(supplier);
        double total = 0;
        for (int l = 0; l < kLinesPerDocument; ++l) {
            const int g = int((qint64(d) * 131 + qint64(l) * (s.goods / kLinesPerDocument)) % s.goods);
            const double cost = 5.0 + (g % 1000) * 0.25;
            const double price = sale ? std::round(cost * 130) / 100 : cost;
            const double qty = (1 + (d + l) % 5) * (back ? -1 : 1);
            const double amount = price * qty;
            total += amount;
            move({QLatin1String(flag), no, when, BigSet::goodsSn(g), QStringLiteral("商品%1").arg(g),
                  QStringLiteral("SP%1").arg(g), price, qty, amount, sale ? amount - cost * qty : 0.0,
                  d % 2 ? QStringLiteral("张三") : QStringLiteral("李四"), ck, ckName, party, partyName,
                  QStringLiteral("规格%1").arg(g % 200), QStringLiteral("颜色%1").arg(g % 12)});
            if (turn < 13)
                saleLine({no, BigSet::goodsSn(g), price, qty, amount});
            else if (turn == 13)
                returnLine({no, BigSet::goodsSn(g), price, -qty, -amount}); // return lines are stored positive
        }
        if (turn < 13)
            saleHead({no, ck, when, total, total});
        else if (turn == 13)
            returnHead({no, ck, when, total, total});
    }
    tx.commit();
}

// Opens the cached set, building it from a copy of the big set first when
// it is not there; nullptr with *error when it cannot.
std::unique_ptr<TF_DataModule> goodsstatisticsOpen(QString *error)
{
    const QString dir = goodsstatisticsHome();
    if (!QFileInfo::exists(QDir(dir).filePath(QStringLiteral("data/jxc.mdb")))) {
        if (!BigSet::ensure(error))
            return nullptr;
        const QString building = dir + QStringLiteral(".building");
        QDir(building).removeRecursively();
        QDir().mkpath(building + QStringLiteral("/data"));
        for (const char *f : {"data/jxc.mdb", "data/codeinfo.dll"})
            if (!QFile::copy(QDir(BigSet::home()).filePath(QLatin1String(f)), QDir(building).filePath(QLatin1String(f)))) {
                *error = QStringLiteral("cannot copy %1").arg(QLatin1String(f));
                return nullptr;
            }
        std::printf("building %d movement rows in %s ...\n", movementRows(), qPrintable(dir));
        std::fflush(stdout);
        QElapsedTimer t;
        t.start();
        {
            AppPaths::setHome(building);
            TF_DataModule builder;
            if (!AccountSet::openDefault(builder, error))
                return nullptr;
            try {
                fillMovements();
            } catch (const QString &e) {
                *error = e;
                return nullptr;
            }
            dm().checkpoint(true);
        }
        if (!QDir().rename(building, dir)) {
            *error = QStringLiteral("cannot rename %1").arg(building);
            return nullptr;
        }
        std::printf("built in %.1f s\n", t.elapsed() / 1000.0);
    }
    AppPaths::setHome(dir);
    QElapsedTimer t;
    t.start();
    auto module = std::make_unique<TF_DataModule>();
    if (!AccountSet::openDefault(*module, error))
        return nullptr;
    std::printf("opened in %.0f ms (missing indexes are made here)\n", goodsstatisticsSince(t));
    return module;
}

// Medians of `runs` calls of run(), which hands back the rows it read.
void goodsstatisticsTime(const char *label, const std::function<qsizetype(int run)> &run)
{
    const QString only = qEnvironmentVariable("QILAN_BENCH_ONLY");
    if (!only.isEmpty() && !QString::fromUtf8(label).contains(only))
        return;
    std::vector<double> ms;
    QElapsedTimer t;
    qsizetype rows = 0;
    for (int r = 0; r < goodsstatisticsKRuns; ++r) {
        t.restart();
        rows = run(r);
        ms.push_back(goodsstatisticsSince(t));
    }
    std::printf("%-46s %8lld rows ", label, qlonglong(rows));
    printBenchStats("", ms);
}

}

QILAN_BENCH_MAIN(bench_goodsstatistics)
{
    QApplication app(argc, argv);
    QString error;
    const std::unique_ptr<TF_DataModule> module = goodsstatisticsOpen(&error);
    if (!module) {
        std::fprintf(stderr, "goods statistics set: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("medians of %d runs\n", goodsstatisticsKRuns);

    const QDate monthStart(lastDay().year(), lastDay().month(), 1);
    GoodsStatistics::SalesCriteria month;
    month.from = monthStart;
    month.to = lastDay();
    GoodsStatistics::SalesCriteria all = month;
    all.from = QDate(2010, 1, 1);
    GoodsPurchaseStats::Criteria bought;
    bought.from = month.from;
    bought.to = month.to;
    GoodsPurchaseStats::Criteria boughtAll = bought;
    boughtAll.from = all.from;
    GoodsStatistics::SupplierCriteria supplierAll;
    supplierAll.from = all.from;
    supplierAll.to = all.to;
    using namespace GoodsStatistics;
    // Building a statement is timed with its reading: the supplier list sums
    // its lines while it builds.
    const QList<QPair<const char *, std::function<Statement()>>> lists = {
        {"sales lines, one month", [&] { return salesLines(month); }},
        {"sales per goods, one month", [&] { return salesByGoods(month); }},
        {"sales per class, one month", [&] { return salesByClass(month); }},
        {"sales lines, all time", [&] { return salesLines(all); }},
        {"sales per goods, all time", [&] { return salesByGoods(all); }},
        {"sales per class, all time", [&] { return salesByClass(all); }},
        {"purchases against sales per supplier, all time", [&] { return salesBySupplier(supplierAll); }},
        {"  the same read wholly in SQL", [&] { return salesBySupplierInSql(supplierAll); }},
        {"purchase lines, one month", [&] { return GoodsPurchaseStats::lines(bought); }},
        {"purchase lines, all time", [&] { return GoodsPurchaseStats::lines(boughtAll); }},
        {"purchases per goods, all time", [&] { return GoodsPurchaseStats::byGoods(boughtAll); }},
        {"purchases per class, all time", [&] { return GoodsPurchaseStats::byClass(boughtAll); }},
    };
    // Every row read, as the windows read them.
    for (const auto &[label, statement] : lists)
        goodsstatisticsTime(label, [&, &statement = statement](int) {
            const Statement s = statement();
            return FastQuery::read(dm().db(), s.sql, s.params).rowCount();
        });

    // The rows the supplier list sums, read bare one after another on one
    // connection: the sale and purchase lines of the period, the goods and
    // the suppliers.
    goodsstatisticsTime("  bare: its lines, goods and suppliers", [&](int) {
        sqlite3 *db = Connections::handleOf(dm().db());
        const std::vector<QByteArray> period{"2010-01-01", lastDay().toString(QStringLiteral("yyyy-MM-dd 23:59:59")).toUtf8()};
        return qsizetype(bareRead(db,
                                  "select a.g_sn,a.gl_sl,a.gl_zje,a.gl_lr from jxc_goodslist a where (a.gl_flag='xs' or "
                                  "a.gl_flag='xt') and a.gl_kdrq>=? and a.gl_kdrq<=?",
                                  period)
                         + bareRead(db,
                                    "select a.ghs_sn,a.g_sn,a.gl_sl,a.gl_zje from jxc_goodslist a where (a.gl_flag='cj' or "
                                    "a.gl_flag='ct') and a.gl_kdrq>=? and a.gl_kdrq<=?",
                                    period)
                         + bareRead(db, "select g_sn,ghs_sn from jxc_goods where g_sn is not null")
                         + bareRead(db, "select ghs_sn from jxc_ghsxx where ghs_sn is not null"));
    });

    bool failed = false;
    goodsstatisticsTime("single-goods figures (rows: figures)", [&](int run) {
        try {
            const auto figures = SingleGoodsAnalysis::figures(BigSet::goodsSn(run * 997), lastDay());
            failed = failed || figures.isEmpty();
            return figures.size();
        } catch (const DbError &e) {
            error = e.message();
            failed = true;
            return qsizetype(0);
        }
    });
    // The first goods sits in class 1000, whose code begins the code of a
    // tenth of all goods: its class is summed over the year's documents.
    goodsstatisticsTime("single-goods figures, class of a tenth of the goods", [&](int) {
        try {
            const auto figures = SingleGoodsAnalysis::figures(BigSet::goodsSn(0), lastDay());
            failed = failed || figures.isEmpty();
            return figures.size();
        } catch (const DbError &e) {
            error = e.message();
            failed = true;
            return qsizetype(0);
        }
    });
    if (failed) {
        std::fprintf(stderr, "single goods: %s\n", qPrintable(error));
        return 1;
    }

    const QString shots = qEnvironmentVariable("QILAN_BENCH_SHOTS");
    if (!shots.isEmpty()) {
        TF_Spcgtj w;
        w.resize(1024, 740);
        w.show();
        w.FormActivate();
        w.findChild<QDateEdit *>(QStringLiteral("tdate1"))->setDate(monthStart);
        w.findChild<QDateEdit *>(QStringLiteral("tdate2"))->setDate(lastDay());
        w.btnSearch1Click();
        QApplication::processEvents();
        w.grab().save(shots + QStringLiteral("/spcgtj-month.png"));
    }
    return 0;
}
