/*
 * Builds tables in the database behind dm() from short column lists and puts a starting row into
 * four of them. create() hands each list to ensure(), which keeps, replaces or makes the table,
 * and then seeds the goods classes, the company and two settings tables only when they are empty.
 * Calling it again therefore neither rebuilds a matching table nor doubles a row. Each ensure()
 * has to come before the count on its table, which needs the table to be there.
 */
#pragma once
// The tables the core services read and write, for tests that run before the
// full table registry creates them. A table already created with its columns
// is left as it is.
#include "core/datamodule.h"
#include "core/fieldtext.h"

#include <QSqlRecord>
#include <QStringList>

namespace CoreTables {

// The table and column names go into the SQL unquoted, so they must be plain identifiers. The list
// must not begin with a space: the first column is cut at the first space and would come out
// empty.
inline void ensure(const QString &name, const QString &columns)
{
    const QString firstColumn = columns.section(' ', 0, 0);
    if (dm().tableExists(name)) {
        // Only the first column is compared, so a table that is kept may lack later ones. The
        // jxc_jhd of ensureAdminTables() has a_name but no j_sn, so it is dropped here with its
        // rows and made anew.
        if (dm().db().record(name).contains(firstColumn))
            return;
        dm().execSql("drop table " + name);
    }
    QStringList defs;
    for (const QString &c : columns.split(',')) {
        // Splitting at commas leaves a space before each column after the first, hence the trim: "
        // gc_pid i" gives gc_pid and i, and ends as gc_pid INTEGER.
        const QString col = c.trimmed().section(' ', 0, 0);
        const QString type = c.trimmed().section(' ', 1, 1);
        if (type == "t")
            defs << col + " TEXT COLLATE NOCASE";
        else if (type == "m")
            defs << col + " REAL";
        else if (type == "b") {
            defs << col + " INTEGER NOT NULL DEFAULT 0";
            // Registered by the bare column name, and only when the table is made here: for a kept
            // table the function has already returned.
            FieldText::registerBitColumns({col});
        } else
            defs << col + " INTEGER";
    }
    dm().execSql("create table " + name + " (id INTEGER PRIMARY KEY AUTOINCREMENT, " + defs.join(", ") + ")");
}

// Column lists: name and t (text), m (money), b (bit), i (int).
inline void create()
{
    ensure("jxc_goodsclass", "gc_sn t, gc_name t, gc_jm t, gc_pid i, gc_cid i");
    if (dm().queryScalar("select count(*) from jxc_goodsclass") == "0")
        dm().execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid) values ('所有类别',0,1)");
    ensure("jxc_goods", "g_sn t, g_name t, g_jm t, gc_sn t, g_kc m, g_pjjj m, g_jj m");
    ensure("jxc_jhd", "j_sn t, ghs_sn t, ck_sn t, j_jhrq t, j_yfje m, j_sfje m, j_yhje m, u_sn t, a_name t");
    ensure("jxc_thd", "gl_djh t, ghs_sn t, ck_sn t, th_yfje m, th_sfje m, a_name t");
    ensure("jxc_shdj", "gl_djh t, a_name t");
    ensure("jxc_lsxsd", "gl_djh t, kh_sn t, ls_yfje m, ls_sfje m, a_name t");
    ensure("jxc_xsthd", "gl_djh t, kh_sn t, th_yfje m, th_sfje m, a_name t");
    ensure("jxc_posxsd", "gl_djh t, a_name t");
    ensure("jxc_lsxssptemp", "gl_djh t, g_sn t, a_name t");
    ensure("jxc_lsxssp", "gl_djh t, g_sn t, ls_dj m, ls_sl m");
    ensure("jxc_kcdbd", "gl_djh t, a_name t");
    ensure("jxc_hycsjl", "gl_djh t, hy_sn t, g_sn t, hc_rq t, hc_cs i, hc_je m, hc_zt i");
    ensure("jxc_ghsfk", "gf_sn t, gf_fkrq t, gf_fkfs t, gf_fkje m, gf_je m, ghs_sn t, gl_djh t");
    ensure("jxc_khfk", "kf_sn t, kf_fkrq t, kf_fkje m, kf_je m, kh_sn t, gl_djh t");
    ensure("jxc_ghsxx", "ghs_sn t, ghs_name t, ghs_lwje m, ghs_default b, ghs_forbid b");
    ensure("jxc_khxx", "kh_sn t, kh_name t, kh_lwje m, kh_default b, kh_forbid b");
    ensure("jxc_ckxx", "ck_sn t, ck_name t, ck_default b");
    ensure("jxc_kcsp", "g_sn t, ck_sn t, kc_sl m, kc_cbj m, kc_xssl m");
    ensure("jxc_user", "u_sn t, u_name t, u_cgpl i, u_xspl i");
    ensure("jxc_yhzh", "yh_sn t, yh_name t, yh_zje m");
    ensure("jxc_hyxx", "hy_sn t, hy_fsn t, hy_bh t, hy_name t, hy_jf m, hy_sj b, hy_ye m, hl_sn t, hy_zje m, hy_zhje m");
    ensure("jxc_hyfl", "hl_sn t, hl_name t, hl_zk m, hl_jfxx m, hl_jfsx m, hl_pfsp b");
    ensure("jxc_tempyyfx", "yy_rq t, yy_cgsl m, yy_cgje m, yy_xssl m, yy_xsje m, yy_xscb m, yy_xslr m, a_name t");
    ensure("jxc_kcjs", "js_rq t, js_sl m, js_zje m, js_xssl m, js_xsje m, js_cgsl m, js_cgje m, js_xslr m, js_xscb m, ck_sn t");
    ensure("jxc_tempspxf", "g_sn t, a_name t");
    ensure("jxc_import", "i_fieldid t, i_fieldname t, i_tablename t");
    ensure("jxc_company", "c_sn t, c_name t, c_jc t, c_tele t, c_address t");
    if (dm().queryScalar("select count(*) from jxc_company") == "0")
        dm().execSql("insert into jxc_company (c_sn,c_name,c_jc,c_tele) values ('100001','麒澜信息技术有限公司','麒澜公司','400-000-0000')");
    // The adjacent literals join into one list, so each piece but the last has to end with its
    // comma.
    ensure("jxc_xtcs", "cs_cgdj i, cs_xsdj i, cs_xgdj b, cs_kc b, cs_ysdh b, cs_spbh b, cs_ct b, cs_xt b, cs_cgyh i, "
                       "cs_xsyh i, cs_shdj b, cs_shtc b, cs_xjyh b, cs_cbjs i, cs_xsws i, cs_ts t, cs_posdj b, cs_tjcyjf b, "
                       "cs_posfkws i, cs_posblur b, cs_poshooktoday b, cs_barcode b, cs_barunique b, cs_zerocost b, "
                       "cs_possk b, cs_xsjgts i, cs_djsh i, cs_djzddy b, cs_djzddysl i, cs_tmzdsc b, cs_tmscff i, cs_posrq b");
    // Columns not named here take their defaults: in a table made above, the bit cs_shtc becomes
    // 0, while the integer cs_cgyh and the text cs_ts stay NULL.
    if (dm().queryScalar("select count(*) from jxc_xtcs") == "0")
        dm().execSql("insert into jxc_xtcs (cs_cgdj,cs_xsdj,cs_xgdj,cs_kc,cs_ysdh,cs_spbh,cs_ct,cs_xt,cs_shdj,cs_xjyh,cs_cbjs,"
                     "cs_posdj,cs_djzddy,cs_djzddysl,cs_tmzdsc,cs_tmscff) values (0,0,1,1,0,1,1,1,1,0,0,0,0,1,0,0)");
    ensure("jxc_backup", "back_auto b, back_sj i, back_path t, back_exit b");
    ensure("jxc_jfsz", "jf_jfgz i, jf_mfje m, jf_djjf b, jf_jsrjf m, jf_jsrjl m, jf_dbjf m, jf_dbrq1 t, jf_dbrq2 t, "
                       "jf_yelj b, jf_hysk b, jf_qchy b, jf_xgxf b, jf_ick b, jf_icktype i");
    // Values go to columns by position, here jf_mfje 2, jf_jsrjf 10 and jf_jsrjl 5, so a column
    // added to the names needs its value at the same place.
    if (dm().queryScalar("select count(*) from jxc_jfsz") == "0")
        dm().execSql("insert into jxc_jfsz (jf_jfgz,jf_mfje,jf_djjf,jf_jsrjf,jf_jsrjl,jf_dbjf,jf_dbrq1,jf_dbrq2,jf_yelj,"
                     "jf_hysk,jf_qchy,jf_xgxf,jf_ick,jf_icktype) values (1,2,1,10,5,0,'','',1,1,1,1,1,1)");
}

}
