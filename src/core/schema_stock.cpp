// Stock per warehouse, the movement journal, daily and monthly summaries and scratch lists.
#include "core/schema_tables.h"

namespace Schema::Data {

const std::vector<TableDef> &stockTables()
{
    static const std::vector<TableDef> defs = {
        {"jxc_kcsp", Kept,
             "kc_sl:m kc_cbj:m kc_xssl:m g_sn:v32 ck_sn:v8",
             "g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl; ck_sn,g_sn,kc_sl,kc_cbj,kc_xssl"},
        {"jxc_goodslist", Business,
             "gl_flag:v8 gl_djh:v16 gl_kdrq:v32 g_sn:v32 g_name:v64 g_jm:v32 dw_name:v64 gl_dj:m gl_sl:m "
             "gl_dzl:m gl_zje:m gl_lr:m u_name:v32 a_name:v32 ck_sn:v8 ck_name:v64 ghs_sn:v8 "
             "ghs_name:v128 gg_name:v64 color_name:v64 gl_sysl:m gl_fdmc:v64 gl_dqkc:m t_ph:v64 "
             "t_scrq:v16",
             "gl_djh; g_sn,gl_kdrq,gl_flag,gl_sl,gl_zje,gl_lr; ghs_sn,gl_flag,gl_kdrq,gl_sl,gl_zje,gl_lr; "
             "gl_flag,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,ck_sn; gl_kdrq"},
        // Sales and purchases per goods and warehouse over all time, kept by
        // triggers (see goodstotals.h).
        {"jxc_spljhz", Business,
             "g_sn:v32 ck_sn:v8 xs_n:i xs_sl:i xs_sln:i xs_zje:i xs_zjen:i xs_lr:i xs_lrn:i xs_odd:i "
             "cg_n:i cg_sl:i cg_sln:i cg_odd:i",
             "!g_sn,ck_sn"},
        // The same per year (see goodstotals.h). The second index holds
        // every column in year and code order: a year's rankings read their
        // rows from it alone, without a look-up in the table for each.
        {"jxc_spnhz", Business,
             "nf:i g_sn:v32 ck_sn:v8 xs_n:i xs_sl:i xs_sln:i xs_zje:i xs_zjen:i xs_lr:i xs_lrn:i xs_odd:i "
             "cg_n:i cg_sl:i cg_sln:i cg_odd:i",
             "!nf,g_sn,ck_sn; "
             "nf,g_sn,ck_sn,xs_n,xs_sl,xs_sln,xs_zje,xs_zjen,xs_lr,xs_lrn,xs_odd,cg_n,cg_sl,cg_sln,cg_odd"},
        {"jxc_tempspbd", Business,
             "t_rq:v16 g_sn:v32 g_name:v64 t_cg:m t_ct:m t_cj:m t_xs:m t_xt:m t_xj:m a_name:v32",
             "t_rq,g_sn"},
        {"jxc_tempspxf", Business,
             "g_sn:v32 ts_dj:m ts_sl:m ts_zje:m a_name:v32 ts_dzl:m ts_zhdj:m ts_note:v200 ghs_sn:v8 "
             "t_ph:v64 t_scrq:v16 hy_sn:v8",
             "a_name,hy_sn"},
        {"jxc_tempyyfx", Business,
             "yy_rq:v16 yy_cgsl:m yy_cgje:m yy_xssl:m yy_xsje:m yy_xscb:m yy_xslr:m a_name:v32",
             "yy_rq"},
        {"jxc_kcjs", Business,
             "js_rq:v16 js_sl:m js_zje:m js_xssl:m js_xsje:m js_cgsl:m js_cgje:m js_xslr:m js_xscb:m "
             "ck_sn:v8",
             "js_rq,ck_sn"},
        {"jxc_crk", Business,
             "gl_djh:v16 crk_rq:v32 crk_flag:v1 crk_je:m crk_note:v64 a_name:v32 a_name2:v32"},
        {"jxc_cfsptmp", Business,
             "g_sn:v32 g_name:v64 tmp_cksl:m tmp_ckje:m tmp_rksl:m tmp_rkje:m tmp_currkc:m tmp_kc:m "
             "a_name:v32 t_ph:v64 t_scrq:v16"},
        {"jxc_ckjth", Business,
             "g_sn:v32 jt_sl:m ghs_name:v128 jt_flag:v1 jt_rq:v16"},
        {"jxc_tkc", Business,
             "g_sn:v32 t_jhrq:v16 t_ph:v64 t_scrq:v16 t_sl:m ck_sn:v8"},
    };
    return defs;
}

}
