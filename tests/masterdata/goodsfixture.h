/*
 * Creates the tables the goods code works on in whatever data module it is handed, and leaves
 * alone those already there. One function walks a fixed list of table name, column list and
 * optional first rows; for each name the module lacks it runs the create statement and then the
 * insert. Rows go in only beside a table made in the same pass, so a second call changes nothing.
 * A table that already exists keeps its own columns and rows, even where they differ from the list
 * here.
 */
#pragma once
// Tables the goods tests need, made here until the schema registry makes them.
#include "core/datamodule.h"

inline void createGoodsTables(TF_DataModule &m)
{
    // ddl is the bare column list, without the create statement or its brackets; rows is one
    // complete insert statement, or null for a table that starts empty.
    struct T { const char *name; const char *ddl; const char *rows; };
    // Goods numbers compare without regard to ASCII case in jxc_goods, but case counts in the g_sn
    // of the other tables here.
    const T tables[] = {
        {"jxc_goodsclass", "id INTEGER PRIMARY KEY AUTOINCREMENT, gc_sn TEXT COLLATE NOCASE, gc_name TEXT COLLATE NOCASE, gc_jm TEXT COLLATE NOCASE, gc_pid INTEGER, gc_cid INTEGER",
         "insert into jxc_goodsclass (gc_name,gc_pid,gc_cid) values ('所有类别',0,1)"},
        {"jxc_goods", "id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn TEXT COLLATE NOCASE, g_name TEXT COLLATE NOCASE, g_jm TEXT COLLATE NOCASE, g_jj REAL, g_sj REAL, g_zdkc INTEGER, g_tjsp INTEGER NOT NULL DEFAULT 0, g_sccs TEXT, g_bz TEXT, g_kc REAL, g_scjj REAL, g_cbj REAL, g_cgpl INTEGER, g_xspl INTEGER, g_jy INTEGER NOT NULL DEFAULT 0, bl INTEGER, g_sptm TEXT, g_pjjj REAL, g_dzll REAL, g_hyj REAL, g_tj REAL, g_tjqx INTEGER NOT NULL DEFAULT 0, g_dxdz INTEGER NOT NULL DEFAULT 0, g_iszp INTEGER NOT NULL DEFAULT 0, g_zpjf REAL, g_tclb INTEGER, g_tc REAL, g_tssp INTEGER NOT NULL DEFAULT 0, g_tsjf REAL, gc_cid INTEGER, gc_sn TEXT COLLATE NOCASE, dw_name TEXT, gg_name TEXT, color_name TEXT, ghs_sn TEXT",
         "insert into jxc_goods (g_sn,g_name,g_jm,g_jy,gc_cid,gc_sn) values ('00000000','优惠商品','YHSP',1,2,'')"},
        {"jxc_goodsprice", "id INTEGER PRIMARY KEY AUTOINCREMENT, gp_name TEXT, gp_price REAL, g_sn TEXT", nullptr},
        {"jxc_goodstmp", "id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn TEXT, g_name TEXT", nullptr},
        {"jxc_dw", "id INTEGER PRIMARY KEY AUTOINCREMENT, dw_sn TEXT, dw_name TEXT",
         "insert into jxc_dw (dw_sn,dw_name) values ('100001','件'),('100002','套')"},
        {"jxc_color", "id INTEGER PRIMARY KEY AUTOINCREMENT, color_sn TEXT, color_name TEXT, color_jm TEXT, color_date TEXT, color_click INTEGER",
         "insert into jxc_color (color_sn,color_name) values ('100001','红色'),('100002','蓝色')"},
        {"jxc_ggxh", "id INTEGER PRIMARY KEY AUTOINCREMENT, gg_sn TEXT, gg_name TEXT",
         "insert into jxc_ggxh (gg_sn,gg_name) values ('100001','男式'),('100002','女式')"},
        {"jxc_ckxx", "id INTEGER PRIMARY KEY AUTOINCREMENT, ck_sn TEXT, ck_name TEXT, ck_jm TEXT, ck_default INTEGER NOT NULL DEFAULT 0",
         "insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_default) values ('100001','主仓库','ZCK',1)"},
        {"jxc_kcsp", "id INTEGER PRIMARY KEY AUTOINCREMENT, kc_sl REAL, kc_cbj REAL, kc_xssl REAL, g_sn TEXT, ck_sn TEXT", nullptr},
        {"jxc_kcjs", "id INTEGER PRIMARY KEY AUTOINCREMENT, js_rq TEXT, js_sl REAL, js_zje REAL, js_xssl REAL, js_xsje REAL, js_cgsl REAL, js_cgje REAL, js_xslr REAL, js_xscb REAL, ck_sn TEXT", nullptr},
        {"jxc_jhsp", "id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn TEXT", nullptr},
        {"jxc_lsxssp", "id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn TEXT", nullptr},
        {"jxc_ghsxx", "id INTEGER PRIMARY KEY AUTOINCREMENT, ghs_sn TEXT, ghs_default INTEGER NOT NULL DEFAULT 0, z_name TEXT", nullptr},
        {"jxc_khxx", "id INTEGER PRIMARY KEY AUTOINCREMENT, kh_sn TEXT, z_name TEXT", nullptr},
        {"jxc_zone", "id INTEGER PRIMARY KEY AUTOINCREMENT, z_sn TEXT, z_name TEXT, z_default INTEGER NOT NULL DEFAULT 0",
         "insert into jxc_zone (z_sn,z_name) values ('100001','省会地区'),('100002','地市区域'),('100003','其他区域')"},
    };
    for (const T &t : tables) {
        const QString name = QString::fromLatin1(t.name);
        if (m.tableExists(name))
            continue;
        // Names and column lists cannot be bound as parameters, so they are put into the text;
        // both come from the constants above.
        m.execSql(QStringLiteral("create table %1 (%2)").arg(name, QString::fromUtf8(t.ddl)));
        // The first rows need the table, so they follow its creation. They hold Chinese text and
        // must be read as UTF-8, while the table names are plain ASCII.
        if (t.rows)
            m.execSql(QString::fromUtf8(t.rows));
    }
}
