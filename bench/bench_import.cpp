// Importing a large goods workbook, a large customer workbook, a large
// supplier workbook and a large member workbook whose every row carries a
// card PIN: read, stage, import. The partner imports are printed beside the
// same rows inserted by a bare prepared statement (codes counted up, one
// transaction) through the SQLite C API in the same run; the members beside
// the goods.
// Run: build/bench/bench_import [rows] [member rows]   (default 20,000; the members 50,000)
//      build/bench/bench_import partners [rows] [rounds]   (the partner imports alone, each round
//      beside its bare inserts: customers, bare, suppliers, bare; default 5 rounds)
#include "benchmain.h"
#include "benchstats.h"
#include "core/datamodule.h"
#include "masterdata/goodsclass.h"
#include "masterdata/import.h"
#include "members/memberimport.h"
#include "platform/workbook.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Generates workbooks, imports them through the program's own import sessions and reports rows per
// second, with plain SQLite inserts as the yardstick for partners. A session must open its
// workbook, then stage it, then import the staged rows, and each phase is timed by itself. The
// default run goes through goods, members, customers and suppliers once and adds the bare inserts
// at the end. The partners mode repeats import and bare insert side by side and removes the rows
// after each pair, so that the ratios of its rounds can be compared.
double importRun(const char *what, Import::Session &s, const QString &path)
{
    QElapsedTimer t;
    t.start();
    // A workbook that fails to open or stage prints its error and gives a rate of 0, and nothing
    // is imported.
    if (const Documents::PostingOutcome opened = s.openWorkbook(path); !opened.ok) {
        std::printf("%s: %s\n", what, qPrintable(opened.error));
        return 0;
    }
    // restart returns the elapsed time and begins again from zero, so the three phases adjoin with
    // no gap between them.
    const qint64 read = t.restart();
    if (const Documents::PostingOutcome staged = s.stage(true); !staged.ok) {
        std::printf("%s: %s\n", what, qPrintable(staged.error));
        return 0;
    }
    const qint64 staged = t.restart();
    const Import::Session::Outcome out = s.importRows();
    const qint64 imported = t.elapsed();
    std::printf("%s: %d rows staged, %d imported; read %lld ms, stage %lld ms, import %lld ms (%.0f rows/s)\n", what,
                s.stagedCount(), out.summary.imported, read, staged, imported,
                imported > 0 ? out.summary.imported * 1000.0 / imported : 0.0);
    // The timer counts whole milliseconds here, so an import that took 0 ms must not be divided
    // by. For example, 20,000 rows in 400 ms give 50,000 rows/s.
    return imported > 0 ? out.summary.imported * 1000.0 / imported : 0.0;
}

// The partner rows written with one prepared insert and nothing else; codes
// from firstCode on.
double bareRowsPerSecond(const QString &dbPath, const char *table, const char *prefix, int rows, int firstCode = -1)
{
    // Without a first code the range ends just below 900000: 20,000 rows take codes 880000 to
    // 899999. A caller that inserts more than once passes its own start to keep the ranges apart.
    if (firstCode < 0)
        firstCode = 900000 - rows;
    sqlite3 *db = nullptr;
    sqlite3_open(dbPath.toUtf8().constData(), &db);
    // This is a second connection to a file the data module also has open, so it waits up to five
    // seconds for a lock instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    // As the program's connection: no checkpoint inside a commit.
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    // The two partner tables differ only in their column prefix, so \"kh_\" yields kh_sn, kh_name
    // and so on. Five values are bound, in this order: code, name, short code, phone and zone; the
    // rest are constants.
    const QByteArray sql = QStringLiteral("insert into %1 (%2sn,%2name,%2jm,%2lxr,%2tele,%2address,%2note,%2default,%2forbid,"
                                          "%2lwje,z_name) values (?,?,?,'联系人',?,'地址',NULL,0,0,0,?)")
                               .arg(QLatin1String(table), QLatin1String(prefix))
                               .toUtf8();
    sqlite3_stmt *st = nullptr;
    // The clock starts after the connection is open but covers the preparing, the inserts and the
    // commit.
    QElapsedTimer t;
    t.start();
    // Takes the write lock at the start, so any wait for another writer happens here and not at
    // the first insert.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    for (int i = 0; i < rows; ++i) {
        // These buffers last for one pass of the loop. They are bound as transient, which makes
        // SQLite copy them, while the literal below lives for the whole program and needs no copy.
        const QByteArray code = QByteArray::number(firstCode + i), name = QStringLiteral("对照%1-%2").arg(firstCode).arg(i).toUtf8(),
                         tele = QByteArray::number(13900000000LL + i), zone = QStringLiteral("地区%1").arg(i % 30).toUtf8();
        sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, "DZ", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, tele.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, zone.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(st);
    }
    // The statement has to be finalized before the connection is closed, as sqlite3_close refuses
    // while one is left.
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return rows * 1000.0 / ms;
}

// A workbook of partners named for the round.
QString partnerBook(const TempAccountSet &set, bool customers, int round, int rows)
{
    // The kind and the round go into every name, so round 1 gives 客户1-0, 客户1-1 and so on.
    // partnerRounds relies on the round number and the dash to find these rows again.
    const QString kind = customers ? QStringLiteral("客户") : QStringLiteral("供货商");
    QList<QVariantList> table;
    // The cells follow the order of the headings written below, so a column added or moved in one
    // place must change in the other.
    for (int i = 0; i < rows; ++i)
        table.append({QStringLiteral("%1%2-%3").arg(kind).arg(round).arg(i), QStringLiteral("联系人"),
                      QString::number(13800000000LL + i), QStringLiteral("类型%1").arg(i % 20),
                      QStringLiteral("地区%1").arg(i % 30), QStringLiteral("地址"), QString()});
    // The sheet read is the one named as the file.
    const QString sheet = kind + QStringLiteral("模板") + QString::number(round);
    const QString path = set.home() + QLatin1Char('/') + sheet + QStringLiteral(".xlsx");
    QString error;
    if (!WorkbookWriter::write(path, {WorkbookSheet{sheet,
                                                    {kind + QStringLiteral("名称"), QStringLiteral("联系人"),
                                                     QStringLiteral("联系电话"), kind + QStringLiteral("类型"),
                                                     QStringLiteral("所属地区"), QStringLiteral("联系地址"),
                                                     QStringLiteral("备注")},
                                                    table}},
                               &error))
        std::printf("%s: %s\n", qPrintable(path), qPrintable(error));
    return path;
}

// Rounds of customers, bare, suppliers, bare; the import's time over the
// bare insert's, per round, as medians and ranges.
int partnerRounds(const TempAccountSet &set, int rows, int rounds)
{
    // One ratio per round is kept for each kind, since the two go into different tables and are
    // summed up separately.
    std::vector<double> customerRatio, supplierRatio;
    for (int round = 0; round < rounds; ++round) {
        for (const bool customers : {true, false}) {
            // The workbook is written before importRun starts its timer, so making it costs the
            // import nothing.
            const QString path = partnerBook(set, customers, round, rows);
            // The log written so far is checkpointed, as the program does
            // once idle after a commit (the event loop does not run here).
            dm().checkpoint(true);
            Import::Session session(customers ? Import::Target::Customers : Import::Target::Suppliers);
            const double rate = importRun(customers ? "customers" : "suppliers", session, path);
            // Each round has its own block of codes: with 20,000 rows, round 0 starts at 500000
            // and round 1 at 520000.
            const double bare = bareRowsPerSecond(set.dbPath(), customers ? "jxc_khxx" : "jxc_ghsxx",
                                                  customers ? "kh_" : "ghs_", rows, 500000 + round * rows);
            // The round's partners go again, so every round starts from the
            // same set (the names on file are read once per run).
            const QString table = customers ? QStringLiteral("jxc_khxx") : QStringLiteral("jxc_ghsxx");
            const QString name = customers ? QStringLiteral("kh_name") : QStringLiteral("ghs_name");
            // In the first pattern the leading percent sign is the SQL wildcard and %1 is the
            // round, so round 2 looks for \"%2-%\" and finds the imported names. The second
            // pattern removes the bare rows, whose names all begin with 对照.
            dm().execSql(QStringLiteral("delete from %1 where %2 like ? or %2 like ?").arg(table, name),
                         {QStringLiteral("%%1-%").arg(round), QStringLiteral("对照%")});
            dm().checkpoint(true);
            // Both rates are for the same number of rows, so bare over import equals import time
            // over bare time. At 200,000 against 50,000 rows/s the ratio is 4.00, meaning the
            // import took four times as long.
            std::printf("  bare insert %.0f rows/s, ratio %.2f\n", bare, bare / rate);
            (customers ? customerRatio : supplierRatio).push_back(bare / rate);
        }
    }
    const BenchStats c = benchStats(customerRatio), s = benchStats(supplierRatio);
    std::printf("customers: import over bare insert, median %.2f (%.2f-%.2f) of %d rounds\n", c.median, c.min, c.max, rounds);
    std::printf("suppliers: import over bare insert, median %.2f (%.2f-%.2f) of %d rounds\n", s.median, s.min, s.max, rounds);
    return 0;
}

} // namespace

QILAN_BENCH_MAIN(bench_import)
{
    QCoreApplication app(argc, argv);
    TempAccountSet set;
    if (!set.ok())
        return 1;
    // In this mode the second argument is the row count and the third the rounds, while in the
    // default run the second is the number of members. Nothing of the default run is done.
    if (argc > 1 && qstrcmp(argv[1], "partners") == 0)
        return partnerRounds(set, argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20000,
                             argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;

    QList<QVariantList> goods, customers, suppliers;
    for (int i = 0; i < rows; ++i) {
        // The code cell is left empty because the session is told below to number the goods
        // itself. Barcodes count up from a 13-digit number, which needs the 64-bit literal. Units
        // and specifications repeat, with 50 and 200 different values.
        goods.append({QString(), QStringLiteral("商品%1").arg(i), QString::number(6900000000000LL + i), QStringLiteral("单位%1").arg(i % 50),
                      QStringLiteral("规格%1").arg(i % 200), QString(), i % 10, 12.5, 20, QStringLiteral("厂商"), QString()});
        // Names and phones differ in every row, while the 20 types and 30 zones come round again,
        // so the import meets new values early on and known ones after that.
        customers.append({QStringLiteral("客户%1").arg(i), QStringLiteral("联系人"), QString::number(13800000000LL + i),
                          QStringLiteral("类型%1").arg(i % 20), QStringLiteral("地区%1").arg(i % 30), QStringLiteral("地址"), QString()});
        suppliers.append({QStringLiteral("供货商%1").arg(i), QStringLiteral("联系人"), QString::number(13700000000LL + i),
                          QStringLiteral("类型%1").arg(i % 20), QStringLiteral("地区%1").arg(i % 30), QStringLiteral("地址"), QString()});
    }
    const QString goodsPath = set.home() + QStringLiteral("/商品信息模板.xlsx");
    const QString customerPath = set.home() + QStringLiteral("/客户模板.xlsx");
    const QString supplierPath = set.home() + QStringLiteral("/供货商模板.xlsx");
    WorkbookWriter::write(goodsPath, {WorkbookSheet{QStringLiteral("商品信息模板"),
                                                    {"商品编号", "商品名称", "商品条码", "单位", "产品规格", "颜色", "最低库存",
                                                     "预设进价", "预设售价", "生产厂商", "备注"},
                                                    goods}});
    WorkbookWriter::write(customerPath, {WorkbookSheet{QStringLiteral("客户模板"),
                                                       {"客户名称", "联系人", "联系电话", "客户类型", "所属地区", "联系地址", "备注"},
                                                       customers}});
    WorkbookWriter::write(supplierPath, {WorkbookSheet{QStringLiteral("供货商模板"),
                                                       {"供货商名称", "联系人", "联系电话", "供货商类型", "所属地区", "联系地址", "备注"},
                                                       suppliers}});

    // The goods workbook has no class column, so the session is given one class for all its rows.
    // The class is created first and then looked up by its new cid, because the session needs the
    // sn and name as well.
    const GoodsClass::Outcome cls = GoodsClass::create(1, QStringLiteral("配件"));
    GoodsClass::Node node;
    GoodsClass::find(cls.cid, &node);
    Import::Session g(Import::Target::Goods);
    g.setGoodsClass({node.cid, node.sn, node.name});
    g.setAutoNumber(true);
    g.setUniqueNames(true);
    const double goodsRate = importRun("goods", g, goodsPath);

    // Members with a six-digit PIN each, hashed on every core before the inserts.
    const int memberRows = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 50000;
    QList<QVariantList> members;
    // The remainder keeps the PIN between 100000 and 999999, so it always has six digits; values
    // repeat only beyond 900,000 members.
    for (int i = 0; i < memberRows; ++i)
        members.append({QStringLiteral("会员%1").arg(i), QString::number(100000 + i % 900000), i % 2 ? "男" : "女",
                        QStringLiteral("1990-01-01"), QStringLiteral("2024-01-01")});
    const QString memberPath = set.home() + QStringLiteral("/会员信息模板.xlsx");
    WorkbookWriter::write(memberPath, {WorkbookSheet{QStringLiteral("会员信息模板"),
                                                     {"会员姓名", "会员密码", "性别", "出生日期", "加入日期"}, members}});
    // The member import works on this session and is declared after it, so it is destroyed first.
    // The session opens the workbook, while staging and importing go through the member import,
    // which is why importRun is not used here.
    Import::Session m(Import::Target::Members);
    Members::MemberImport mi(m);
    QElapsedTimer t;
    t.start();
    m.openWorkbook(memberPath);
    mi.stage(true, true);
    // Reading and staging share one figure here, unlike in importRun, and the restart leaves the
    // import to be timed alone.
    const qint64 staged = t.restart();
    const Import::Session::Outcome out = mi.importRows({QStringLiteral("100002"), QStringLiteral("100002"), true, false},
                                                       QDate(2024, 3, 15));
    const qint64 imported = t.elapsed();
    const double memberRate = imported > 0 ? out.summary.imported * 1000.0 / imported : 0.0;
    // The thread count is printed because hashing the PINs is spread over the cores, so this rate
    // depends on the machine's core count as well as on the database.
    std::printf("members with PINs: %d imported (%s), read and stage %lld ms, import %lld ms (%.0f rows/s, %d hashing threads) "
                "| goods %.0f rows/s\n",
                out.summary.imported, out.ok ? "ok" : qPrintable(out.error), staged, imported, memberRate,
                QThread::idealThreadCount(), goodsRate);

    Import::Session c(Import::Target::Customers);
    const double customerRate = importRun("customers", c, customerPath);
    Import::Session sup(Import::Target::Suppliers);
    const double supplierRate = importRun("suppliers", sup, supplierPath);
    // Both bare runs come after both imports, so they write into tables that already hold the
    // imported partners. In the partners mode each bare run follows its own import directly.
    const double bareCustomers = bareRowsPerSecond(set.dbPath(), "jxc_khxx", "kh_", rows);
    const double bareSuppliers = bareRowsPerSecond(set.dbPath(), "jxc_ghsxx", "ghs_", rows);
    // The ratio is formed as in partnerRounds: above 1 means that the import is slower than the
    // bare insert.
    std::printf("customers: %.0f rows/s | bare insert %.0f rows/s | ratio %.2f\n", customerRate, bareCustomers,
                bareCustomers / customerRate);
    std::printf("suppliers: %.0f rows/s | bare insert %.0f rows/s | ratio %.2f\n", supplierRate, bareSuppliers,
                bareSuppliers / supplierRate);
    return 0;
}
