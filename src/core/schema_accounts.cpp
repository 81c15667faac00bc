// Vouchers, allocations, cash and bank movements, expenses and income, fixed assets.
#include "core/schema_tables.h"

namespace Schema::Data {

// Built on the first call and kept, as registry() holds pointers to the entries while it parses
// them. All tables here are Business, so each clean-up that recreates the business tables empties
// them. Parts left off at the end of an entry stay empty: jxc_zcmx and jxc_jhgl have no index
// besides their id. jxc_gdzc alone has a default row, both amounts 0. The four-column index of
// jxc_yyfy also holds fy_je and fy_sc, so sums by fy_lx and date can be read from the index alone.
const std::vector<TableDef> &accountTables()
{
    static const std::vector<TableDef> defs = {
        {"jxc_ghsfk", Business,
             "gf_sn:v16 gf_fkrq:v32 gf_fkfs:v32 gf_fkje:m gf_note:v200 gl_djh:v16 gf_je:m u_sn:v8 "
             "a_name:v32 ghs_sn:v8",
             "ghs_sn; gl_djh; gf_sn"},
        {"jxc_khfk", Business,
             "kf_sn:v16 kf_fkrq:v32 kf_fkfs:v32 kf_fkje:m kf_note:v200 gl_djh:v16 kf_je:m kf_fdmc:v32 "
             "u_sn:v8 a_name:v32 kh_sn:v8 hy_sn:v8",
             "kh_sn; gl_djh; kf_sn; hy_sn"},
        {"jxc_fkmx", Business,
             "fk_sn:v16 gl_djh:v16 fk_je:m fk_lx:b",
             "fk_sn"},
        {"jxc_xjyh", Business,
             "xj_rq:v16 gl_djh:v16 xj_dlx:v32 xj_je:m u_name:v32 ghs_name:v128 ghs_sn:v8 ck_name:v64 "
             "xj_kmmc:v64 xj_note:v200 a_name:v32",
             "xj_kmmc; gl_djh; xj_kmmc,xj_rq"},
        {"jxc_yyfy", Business,
             "fy_rq:v16 fy_lx:v64 fy_je:m u_sn:v8 fy_note:v64 a_name:v32 fy_sc:v16",
             "fy_rq; fy_lx,fy_rq,fy_je,fy_sc"},
        {"jxc_gdzc", Business,
             "zc_qcje:m zc_ljje:m",
             "",
             "zc_qcje zc_ljje",
             {{"0", "0"}}},
        {"jxc_zcmx", Business,
             "zc_rq:v16 zc_je:m zc_lx:v32 zc_note:v200 u_name:v32 a_name:v32"},
        {"jxc_jhgl", Business,
             "kh_sn:v8 jh_rq:v16 gl_djh:v16 g_sn:v32 jh_dj:m jh_sl:m ck_sn:v8 u_sn:v8 a_name:v32 "
             "jh_note:v200 jh_flag:v2 t_ph:v64 t_scrq:v16"},
    };
    return defs;
}

}
