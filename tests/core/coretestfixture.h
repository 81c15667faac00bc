/*
 * Gives a test a temporary account set with the tables and rows it reads, and a frozen clock for
 * as long as the fixture lives. FrozenAccountSet makes the set first, since createFallbackTables()
 * works through dm(), and freezes the clock last. A test checks ok() before it uses the set,
 * because a failed set gets no tables.
 */
#pragma once
#include "core/datamodule.h"
#include "platform/clock.h"
#include "testsupport.h"

#include <memory>

// Until the full schema is part of every account set: the tables these tests use.
inline void createFallbackTables()
{
    const char *ddl[] = {
        "create table if not exists jxc_jbgl2 (id INTEGER PRIMARY KEY AUTOINCREMENT, jb_begintime TEXT, jb_endtime TEXT, a_name TEXT COLLATE NOCASE, jb_xjje REAL, jb_czkje REAL, jb_yhkje REAL, jb_djqje REAL, jb_xfje REAL, jb_xjxf REAL, jb_yhkxf REAL, jb_djqxf REAL)",
        "create table if not exists jxc_lsxsd (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT, ls_xsrq TEXT, a_name TEXT COLLATE NOCASE, pos_xj REAL, pos_czk REAL, pos_yhk REAL, pos_djq REAL)",
        "create table if not exists jxc_xsthd (id INTEGER PRIMARY KEY AUTOINCREMENT, gl_djh TEXT, th_xsrq TEXT, a_name TEXT COLLATE NOCASE, pos_xj REAL, pos_czk REAL, pos_yhk REAL, pos_djq REAL)",
        "create table if not exists jxc_hyxf (id INTEGER PRIMARY KEY AUTOINCREMENT, hy_sn TEXT, xf_rq TEXT, xf_je REAL, xf_yhje REAL, xf_xj REAL, xf_czk REAL, xf_xyk REAL, xf_djq REAL, xf_note TEXT, xf_zt TEXT, a_name TEXT COLLATE NOCASE)",
        "create table if not exists jxc_backup (id INTEGER PRIMARY KEY AUTOINCREMENT, back_auto INTEGER NOT NULL DEFAULT 0, back_sj INTEGER, back_path TEXT, back_exit INTEGER NOT NULL DEFAULT 0)",
        "create table if not exists jxc_mryt (id INTEGER PRIMARY KEY AUTOINCREMENT, mr_ts TEXT, mr_state TEXT, mr_rq TEXT)",
        "create table if not exists jxc_txdisp (id INTEGER PRIMARY KEY AUTOINCREMENT, t_mryt TEXT, t_sjtx TEXT)",
        "create table if not exists jxc_skin (id INTEGER, skin_name TEXT)",
        "create table if not exists jxc_admin (id INTEGER PRIMARY KEY AUTOINCREMENT, a_sn TEXT, a_name TEXT COLLATE NOCASE)",
    };
    for (const char *sql : ddl)
        dm().execSql(QLatin1String(sql));
    // Added only to an empty table, so a row already there keeps its own values.
    if (dm().queryScalar("select count(*) from jxc_txdisp") == "0")
        dm().execSql("insert into jxc_txdisp (t_mryt,t_sjtx) values ('1','0')");
    if (dm().queryScalar("select count(*) from jxc_skin") == "0")
        dm().execSql("insert into jxc_skin (skin_name) values ('Blue')");
}

// A fresh account set with the clock standing still at the given moment.
class FrozenAccountSet {
public:
    explicit FrozenAccountSet(const QDateTime &at)
    {
        if (m_set.ok())
            createFallbackTables();
        // Comes last so that a throw while the tables are made leaves the clock unfrozen: the
        // destructor does not run for an object whose constructor threw.
        Clock::freezeAt(at);
    }
    // This body runs before m_set is destroyed. The clock is shared, so of two fixtures alive at
    // once the first to go clears the source for both.
    ~FrozenAccountSet() { Clock::setSource({}); }
    bool ok() const { return m_set.ok(); }
    TempAccountSet &set() { return m_set; }

private:
    TempAccountSet m_set;
};
