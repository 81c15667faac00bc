// A list grid of 100,000 goods rows: time to open it (rows read, first
// paint) and to filter it on a keyword, over an in-memory model, over Qt's
// SQLite query model and over the data module's query model (rows read
// straight through SQLite).
#include "benchmain.h"
#include "core/querymodel.h"
#include "ui/grid.h"
#include "core/datamodule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Runs the same open and filter sequence over three models holding identical rows, so the
// differences in the printed lines come from the models. The in-memory model is built first and
// also supplies the rows written to a temporary SQLite file, which the two query models then read.
// Each run makes a new grid, so no filter or cached text carries over from one model to the next.
constexpr int kRows = 100000;

// The words repeat every eight rows, so row 2 is \"刹车片 型号2\" and 12,500 of the 100,000 names
// contain 刹车.
QString nameOf(int i)
{
    static const char *const words[] = {"机油滤清器", "空气滤清器", "刹车片", "火花塞", "雨刮器", "轮胎", "蓄电池", "大灯总成"};
    return QString::fromUtf8(words[i % 8]) + QStringLiteral(" 型号%1").arg(i);
}

// A read-only table whose columns follow the order of the field names in headerData. The lists are
// public because the database is filled from them.
class GridGoods : public QAbstractTableModel {
public:
    GridGoods()
    {
        for (int i = 0; i < kRows; ++i) {
            sn << QStringLiteral("%1").arg(10000000 + i);
            name << nameOf(i);
            // Multiplying by 7 scatters the codes without repeating any, since 7 shares no factor
            // with 100,000: row 20,000 gives 140,000 and so JM40000.
            jm << QStringLiteral("JM%1").arg(i * 7 % 100000);
            // Prices run from 0 to 1248.75 and start again every 1,000 rows, which makes the whole
            // column add up to 62,437,500.
            price << (i % 1000) * 1.25;
        }
    }
    // A table has no child rows, so a valid parent must give 0, as Qt's model rules ask.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (i.column()) {
        case 0: return sn.at(i.row());
        case 1: return name.at(i.row());
        case 2: return jm.at(i.row());
        default: return price.at(i.row());
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        // Headers are the database field names, as a query model would give them, and match the
        // names in the grid's column list. The captions shown come from that list.
        static const char *const f[] = {"g_sn", "g_name", "g_jm", "g_jj"};
        return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(QString::fromLatin1(f[s])) : QVariant();
    }
    QStringList sn, name, jm;
    QVector<double> price;
};

// Returns the time and restarts the timer, so successive calls measure adjoining steps.
double gridMs(QElapsedTimer &t)
{
    const double v = t.nsecsElapsed() / 1e6;
    t.restart();
    return v;
}

// The grid is local and goes away before the caller's model does. A null reopen means the model
// already holds its rows.
void gridRun(const char *label, QAbstractItemModel *source, const std::function<void()> &reopen)
{
    QilanGrid grid;
    grid.resize(1000, 700);
    grid.setColumns({{"g_sn", "商品编码", 90}, {"g_name", "商品名称", 200}, {"g_jm", "名称简码", 90},
                     {"g_jj", "预设进价", 100, "￥,0.00;-￥,0.00"}});
    grid.setFooter({{"g_sn", GridFooter::Text, "商品合计:"}, {"g_name", GridFooter::Count}, {"g_jj", GridFooter::Sum}});
    grid.show();
    // The empty grid is shown and settled before the clock starts, so creating the window is not
    // counted.
    QCoreApplication::processEvents();

    QElapsedTimer t;
    t.start();
    // The query runs on the clock, before the grid gets the model, so reading rows is part of the
    // opening time.
    if (reopen)
        reopen();
    grid.setSourceModel(source);
    // repaint draws at once, where update would only queue the drawing and leave it out of the
    // time.
    grid.view()->viewport()->repaint();
    QCoreApplication::processEvents();
    const double open = gridMs(t);

    const QStringList fields{"g_jm", "g_name", "g_sn"};
    grid.setKeyword(QStringLiteral("刹车"), fields);
    grid.view()->viewport()->repaint();
    const double first = gridMs(t);
    const int hits = grid.rowCount();

    // As a substring this fits rows 9999 and 99990 to 99999, 11 in all, against the 12,500 of the
    // first keyword.
    grid.setKeyword(QStringLiteral("型号9999"), fields);
    grid.view()->viewport()->repaint();
    const double second = gridMs(t);
    const int hits2 = grid.rowCount();

    grid.setKeyword(QString(), fields);
    grid.view()->viewport()->repaint();
    const double cleared = gridMs(t);

    std::printf("%-22s open %7.1f ms | keyword '刹车' %6.1f ms (%d rows, first filter builds the text cache) | "
                "next keyword %5.1f ms (%d rows) | cleared %5.1f ms | footer %s\n",
                label, open, first, hits, second, hits2, cleared, qPrintable(grid.footerText("g_jj")));
}
}

QILAN_BENCH_MAIN(bench_grid)
{
    // Offscreen is only the default here; a platform set in the environment is kept, so the
    // painting can also be measured on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QElapsedTimer build;
    build.start();
    GridGoods goods;
    std::printf("in-memory model built in %.1f ms (not counted)\n", build.nsecsElapsed() / 1e6);
    gridRun("in-memory model", &goods, nullptr);

    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(dir.filePath(QStringLiteral("bench.db")));
    if (!db.open())
        return 1;
    {
        // The query and both models live in this block so that they are gone before the database
        // is closed; Qt expects no query to be active on a connection being closed.
        QSqlQuery q(db);
        q.exec(QStringLiteral("create table jxc_goods (id integer primary key, g_sn text, g_name text, g_jm text, g_jj real)"));
        // One transaction for all the rows, as otherwise SQLite would commit each insert by
        // itself.
        db.transaction();
        q.prepare(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jm, g_jj) values (?, ?, ?, ?)"));
        for (int i = 0; i < kRows; ++i) {
            q.addBindValue(goods.sn.at(i));
            q.addBindValue(goods.name.at(i));
            q.addBindValue(goods.jm.at(i));
            q.addBindValue(goods.price.at(i));
            q.exec();
        }
        db.commit();
        // Ordering by id returns the rows in the order of the in-memory model.
        const QString sql = QStringLiteral("select * from jxc_goods order by id");
        QSqlQueryModel model;
        gridRun("Qt SQLite query model", &model, [&] { model.setQuery(sql, db); });
        QueryModel fast;
        gridRun("data-module query", &fast, [&] { fast.setResult(FastQuery::read(db, sql)); });
    }
    db.close();
    return 0;
}
