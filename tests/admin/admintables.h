/*
 * Creates seven tables where they do not exist yet and, when jxc_admin has no rows, adds one
 * operator and the rows that go with it. The DDL runs first because the count and the inserts need
 * the tables. A second call on the same set adds nothing, since the operator is there by then.
 */
#pragma once
// Fallback tables for the operator, role and main-window tests while the
// account set does not create them yet.
#include "core/datamodule.h"

inline void ensureAdminTables(TF_DataModule &m)
{
    const char *ddl[] = {
        "create table if not exists jxc_admin (id INTEGER PRIMARY KEY AUTOINCREMENT, a_sn TEXT COLLATE NOCASE, a_name TEXT COLLATE NOCASE, r_sn TEXT COLLATE NOCASE, a_zreoje REAL, a_pwd TEXT, a_fdmc TEXT)",
        "create table if not exists jxc_role (id INTEGER PRIMARY KEY AUTOINCREMENT, r_sn TEXT COLLATE NOCASE, r_name TEXT COLLATE NOCASE, cggl TEXT, xsgl TEXT, kcgl TEXT, tjgl TEXT, rcgl TEXT, qtcz TEXT)",
        "create table if not exists jxc_company (id INTEGER PRIMARY KEY AUTOINCREMENT, c_sn TEXT, c_name TEXT, c_jc TEXT, c_tele TEXT, c_address TEXT)",
        "create table if not exists jxc_skin (id INTEGER, skin_name TEXT)",
        "create table if not exists jxc_txdisp (id INTEGER PRIMARY KEY AUTOINCREMENT, t_mryt TEXT, t_sjtx TEXT)",
        "create table if not exists jxc_jhd (id INTEGER PRIMARY KEY AUTOINCREMENT, a_name TEXT COLLATE NOCASE)",
        "create table if not exists jxc_lsxsd (id INTEGER PRIMARY KEY AUTOINCREMENT, a_name TEXT COLLATE NOCASE)",
    };
    for (const char *s : ddl)
        m.execSql(QString::fromLatin1(s));
    // This one count guards all five inserts: a set that already has an operator gets none of the
    // other rows from here either.
    if (m.queryScalar(QStringLiteral("select count(*) from jxc_admin")) == QLatin1String("0")) {
        m.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values ('100001','admin','100001',0,'')"));
        // Thirty-two ones go into each of the six columns from cggl to qtcz. The role's r_sn,
        // 100001, is the one the operator above carries.
        const QString all(32, QLatin1Char('1'));
        m.execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) values ('100001','系统管理员',?,?,?,?,?,?)"),
                  {all, all, all, all, all, all});
        m.execSql(QStringLiteral("insert into jxc_company (c_sn,c_name,c_jc) values ('100001','麒澜信息技术有限公司','麒澜公司')"));
        m.execSql(QStringLiteral("insert into jxc_skin (skin_name) values ('Blue')"));
        m.execSql(QStringLiteral("insert into jxc_txdisp (t_mryt,t_sjtx) values ('1','1')"));
    }
}
