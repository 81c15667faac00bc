#include "core/schema.h"

#include "core/datamodule.h"

// Minimal schema: the operation log and the parameter row. The full table
// registry replaces this.
namespace Schema {

void createAllTables(TF_DataModule &dm)
{
    Transaction tx(dm);
    dm.execSql(QStringLiteral("create table jxc_log (id INTEGER PRIMARY KEY AUTOINCREMENT, log_time TEXT, a_name TEXT COLLATE NOCASE, log_note TEXT COLLATE NOCASE)"));
    dm.execSql(QStringLiteral("create table jxc_xtcs (id INTEGER PRIMARY KEY AUTOINCREMENT, cs_name TEXT COLLATE NOCASE)"));
    tx.commit();
}

void createAccountSetList(TF_DataModule &dm)
{
    dm.execSqlZT(QStringLiteral("create table jxc_xtzt (id INTEGER PRIMARY KEY AUTOINCREMENT, zt_sn TEXT COLLATE NOCASE, zt_name TEXT COLLATE NOCASE, zt_default INTEGER NOT NULL DEFAULT 0, zt_forbid INTEGER NOT NULL DEFAULT 0, zt_note TEXT COLLATE NOCASE, zt_dbname TEXT COLLATE NOCASE, zt_dbpwd TEXT COLLATE NOCASE)"));
    dm.execSqlZT(QStringLiteral("insert into jxc_xtzt (zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname,zt_dbpwd) values (?,?,?,?,?,?,?)"),
                 {QStringLiteral("100001"), QStringLiteral("系统默认帐套"), 1, 0, QString(), QStringLiteral("jxc.mdb"), QString()});
}

bool isAccountSet(TF_DataModule &dm)
{
    return dm.tableExists(QStringLiteral("jxc_log")) && dm.tableExists(QStringLiteral("jxc_xtcs"));
}

}
