#pragma once
// A small seeded business, the world of the posting tests: two warehouses,
// a purchasing employee, a second supplier and a few goods.
#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "core/session.h"
#include "core/money.h"
#include "purchasing/receiptposting.h"
#include "faultinject.h"
#include "testsupport.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>

namespace purchasefixture {

inline void seed()
{
    // The administrator, as a log-in leaves him: with his role.
    editSession().operatorName = QStringLiteral("admin");
    editSession().operatorRole = QStringLiteral("100001");
    dm().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values ('100002','二号仓库',0,0)");
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values ('100002','张采购',1,0,0,0,0,0)");
    dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lwje,ghs_default,ghs_pl,ghs_forbid,ghs_lwje2) "
                 "values ('100002','华东配件','HDPJ',0,0,0,0,0)");
    const char *goods[][5] = {
        // code, name, barcode, preset price g_jj, unit
        {"10000001", "机油滤芯", "6901", "8", "个"},
        {"10000002", "刹车片", "6902", "50", "套"},
        {"10000003", "雨刮器", "", "20", "副"},
    };
    for (auto &g : goods)
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,dw_name,"
                     "gc_cid,gc_sn) values (?,?,'',?,?,0,0,0,0,0,0,0,?,1,'')",
                     {g[0], g[1], g[2], g[3], g[4]});
}

inline Purchasing::ReceiptLine line(const QString &goods, const char *price, const char *qty)
{
    const Money p = Money::fromString(QString::fromLatin1(price));
    const Money q = Money::fromString(QString::fromLatin1(qty));
    return {goods, p, q, p * q, QString()};
}

inline Purchasing::Receipt receipt(const QList<Purchasing::ReceiptLine> &lines, const char *paid,
                                   const QString &mode = QString())
{
    Purchasing::Receipt r;
    r.number = QStringLiteral("CJ240315010001");
    r.supplierSn = QStringLiteral("100002");
    r.warehouseSn = QStringLiteral("100001");
    r.handlerSn = QStringLiteral("100002");
    r.date = QDate(2024, 3, 15);
    r.lines = lines;
    r.paid = Money::fromString(QString::fromLatin1(paid));
    r.accountName = QStringLiteral("现金");
    r.settleMode = mode;
    r.remark = QStringLiteral("备注");
    r.operatorName = session().operatorName;
    return r;
}

// The first row's cells as the windows show them, joined by "/".
inline QString row(const QString &sql, const Params &params = {})
{
    QSqlQuery q = dm().openSelect(sql, params);
    if (!q.next())
        return QString();
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i)
        cells << FieldText::text(q.value(i), false);
    return cells.join(QLatin1Char('/'));
}

// Every row of a table as text, in id order, for before/after comparisons.
inline QStringList dump(const QString &table)
{
    QStringList rows;
    QSqlQuery q = dm().openSelect(QStringLiteral("select * from %1 order by id").arg(table));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Makes every statement of the kind on the table fail, posts, and checks the
// posting failed with that error and left every listed table as it was.
template <class Post>
void expectFailureLeavesNothing(const QString &table, const QString &event, const QStringList &tables, Post post)
{
    FailingStatement boom(dm(), table, event);
    QMap<QString, QStringList> before;
    for (const QString &t : tables)
        before[t] = dump(t);
    const auto res = post();
    QVERIFY(!res.ok);
    QVERIFY2(res.error.contains("boom"), qPrintable(res.error));
    for (const QString &t : tables)
        QVERIFY2(dump(t) == before[t], qPrintable(t));
}

// A fresh, seeded account set per test function: call open() from init()
// and close() from cleanup().
class Fixture : public QObject {
public:
    void open()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        seed();
    }
    void close() { m_set.reset(); }

private:
    std::unique_ptr<TempAccountSet> m_set;
};

}
