#pragma once
// TEMPORARY: the tables these tests need, until the full schema lands.
#include "core/datamodule.h"

inline void ensurePartnerTables(TF_DataModule &d)
{
    if (d.tableExists(QStringLiteral("jxc_khxx")))
        return;
    const char *ddl[] = {
        "create table jxc_khxx (id INTEGER PRIMARY KEY AUTOINCREMENT, kh_sn TEXT, kh_name TEXT COLLATE NOCASE, kh_jm TEXT, kh_lxr TEXT, kh_tele TEXT, kh_address TEXT, kh_note TEXT, kh_lwje REAL, kh_default INTEGER NOT NULL DEFAULT 0, kh_pl INTEGER, kh_forbid INTEGER NOT NULL DEFAULT 0, kt_name TEXT, z_name TEXT)",
        "insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_note,kh_lwje,kh_default,kh_pl,kh_forbid,kt_name,z_name) values ('100001','普通客户','PTKH','','','','',0,1,0,0,'','')",
        "create table jxc_ghsxx (id INTEGER PRIMARY KEY AUTOINCREMENT, ghs_sn TEXT, ghs_name TEXT COLLATE NOCASE, ghs_jm TEXT, ghs_lxr TEXT, ghs_tele TEXT, ghs_address TEXT, ghs_note TEXT, ghs_lwje REAL, ghs_default INTEGER NOT NULL DEFAULT 0, ghs_pl INTEGER, ghs_forbid INTEGER NOT NULL DEFAULT 0, ghs_lwje2 REAL, gt_name TEXT, z_name TEXT)",
        "insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_note,ghs_lwje,ghs_default,ghs_pl,ghs_forbid,ghs_lwje2,gt_name,z_name) values ('100001','普通供货商','PTGHS','','','','普通供货商为一些零碎的,不固定的商品供货商',0,1,0,0,0,'','')",
        "create table jxc_khtype (id INTEGER PRIMARY KEY AUTOINCREMENT, kt_sn TEXT, kt_name TEXT, kt_default INTEGER NOT NULL DEFAULT 0)",
        "insert into jxc_khtype (kt_sn,kt_name) values ('100001','A级客户'),('100002','B级客户'),('100003','C级客户')",
        "create table jxc_ghstype (id INTEGER PRIMARY KEY AUTOINCREMENT, gt_sn TEXT, gt_name TEXT, gt_default INTEGER NOT NULL DEFAULT 0)",
        "insert into jxc_ghstype (gt_sn,gt_name) values ('100001','A级供货商'),('100002','B级供货商'),('100003','C级供货商')",
        "create table jxc_zone (id INTEGER PRIMARY KEY AUTOINCREMENT, z_sn TEXT, z_name TEXT, z_default INTEGER NOT NULL DEFAULT 0)",
        "insert into jxc_zone (z_sn,z_name) values ('100001','省会地区'),('100002','地市区域'),('100003','其他区域')",
        "create table jxc_khfk (id INTEGER PRIMARY KEY AUTOINCREMENT, kf_sn TEXT, kf_fkrq TEXT, kf_fkfs TEXT, kf_fkje REAL, kf_note TEXT, gl_djh TEXT, kf_je REAL, kf_fdmc TEXT, u_sn TEXT, a_name TEXT, kh_sn TEXT)",
        "create table jxc_ghsfk (id INTEGER PRIMARY KEY AUTOINCREMENT, gf_sn TEXT, gf_fkrq TEXT, gf_fkfs TEXT, gf_fkje REAL, gf_note TEXT, gl_djh TEXT, gf_je REAL, u_sn TEXT, a_name TEXT, ghs_sn TEXT)",
        "create table jxc_lsxsd (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT, kh_sn TEXT, u_sn TEXT)",
        "create table jxc_xsthd (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT, kh_sn TEXT, u_sn TEXT)",
        "create table jxc_posxsd (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT, kh_sn TEXT)",
        "create table jxc_jhd (id INTEGER PRIMARY KEY AUTOINCREMENT, j_sn TEXT, ghs_sn TEXT, u_sn TEXT)",
        "create table jxc_thd (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT, ghs_sn TEXT, u_sn TEXT)",
        "create table jxc_user (id INTEGER PRIMARY KEY AUTOINCREMENT, u_sn TEXT, u_name TEXT COLLATE NOCASE, u_jm TEXT, u_duty TEXT, u_tele TEXT, u_address TEXT, u_note TEXT, u_tc REAL, u_cgpl INTEGER, u_xspl INTEGER, u_cg INTEGER NOT NULL DEFAULT 0, u_xs INTEGER NOT NULL DEFAULT 0, u_kc INTEGER NOT NULL DEFAULT 0, u_fdmc TEXT)",
        "insert into jxc_user (u_sn,u_tc,u_cgpl,u_xspl,u_cg,u_xs,u_kc) values ('100001',0,0,0,1,1,1)",
        "create table jxc_ckxx (id INTEGER PRIMARY KEY AUTOINCREMENT, ck_sn TEXT, ck_name TEXT, ck_jm TEXT, ck_fzr TEXT, ck_tele TEXT, ck_address TEXT, ck_note TEXT, ck_default INTEGER NOT NULL DEFAULT 0, ck_pos INTEGER NOT NULL DEFAULT 0)",
        "insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_fzr,ck_default,ck_note) values ('100001','主仓库','ZCK','阿岚',1,'各种商品')",
        "create table jxc_kcsp (id INTEGER PRIMARY KEY AUTOINCREMENT, kc_sl REAL, kc_cbj REAL, kc_xssl REAL, g_sn TEXT, ck_sn TEXT)",
        "create table jxc_kcjs (id INTEGER PRIMARY KEY AUTOINCREMENT, js_rq TEXT, js_sl REAL, js_zje REAL, js_xssl REAL, js_xsje REAL, js_cgsl REAL, js_cgje REAL, js_xslr REAL, js_xscb REAL, ck_sn TEXT)",
        "create table jxc_yhzh (id INTEGER PRIMARY KEY AUTOINCREMENT, yh_sn TEXT, yh_type TEXT, yh_name TEXT COLLATE NOCASE, yh_zje REAL, yh_note TEXT)",
        "insert into jxc_yhzh (yh_sn,yh_type,yh_name,yh_zje,yh_note) values ('100001','现金 ','现金',0,''),('100002','全部银行合计 ','工行帐号',0,''),('100003','全部银行合计 ','建行帐号',0,'')",
        "create table jxc_xjyh (id INTEGER PRIMARY KEY AUTOINCREMENT, xj_rq TEXT, gl_djh TEXT, xj_dlx TEXT, xj_je REAL, u_name TEXT, ghs_name TEXT, ghs_sn TEXT, ck_name TEXT, xj_kmmc TEXT, xj_note TEXT, a_name TEXT)",
        "create table jxc_fkfs (id INTEGER PRIMARY KEY AUTOINCREMENT, fk_sn TEXT, fk_name TEXT)",
        "insert into jxc_fkfs (fk_sn,fk_name) values ('100001','现金'),('100002','银行转帐')",
        "create table jxc_fylx (id INTEGER PRIMARY KEY AUTOINCREMENT, fy_lx TEXT, fy_fx INTEGER, fy_note TEXT)",
        "create table jxc_zcmx (id INTEGER PRIMARY KEY AUTOINCREMENT, u_name TEXT)",
        "create table jxc_yyfy (id INTEGER PRIMARY KEY AUTOINCREMENT, fy_lx TEXT, u_sn TEXT)",
    };
    for (const char *s : ddl)
        d.execSql(QString::fromUtf8(s));
}

#include "testsupport.h"
#include <QObject>
#include <QtTest>
#include <memory>

// Base of the register tests: a fresh account set per test function.
class MasterDataTest : public QObject {
protected:
    std::unique_ptr<TempAccountSet> m_set;
    QString scalar(const QString &sql, const Params &p = {}) { return m_set->dm().queryScalar(sql, p); }
    void exec(const QString &sql, const Params &p = {}) { m_set->dm().execSql(sql, p); }
    bool openSet()
    {
        m_set = std::make_unique<TempAccountSet>();
        if (!m_set->ok())
            return false;
        ensurePartnerTables(m_set->dm());
        return true;
    }
};
