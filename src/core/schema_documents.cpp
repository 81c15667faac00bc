// Document headers and lines, pending documents, parked counter lines and remarks.
#include "core/schema_tables.h"

namespace Schema::Data {

namespace {

// Purchase receipts and returns, sales and sales returns.
std::vector<TableDef> tradeDocumentTables()
{
    return {
        {"jxc_jhd", Business,
             "j_sn:v16 ghs_sn:v8 ck_sn:v8 j_jhrq:v16 j_yfje:m j_sfje:m u_sn:v8 j_note:v200 a_name:v32 "
             "j_sn2:v16 j_yhje:m j_th:i j_qk:B j_dhdid:v16 j_dhbz:i",
             // The notes that say a payment was deleted: the numbering reads
             // them for the numbers they still name (ledger/namednumbers.cpp).
             "!j_sn; j_jhrq; ghs_sn,j_sn; j_note where instr(j_note,'删除付款单')>0 as deleted"},
        {"jxc_jhsp", Business,
             "j_sn:v16 jh_dj:m jh_sl:m jh_zje:m g_sn:v32 a_name:v32 t_ph:v64 t_scrq:v16",
             // A document's lines in line order, with the figures its sums read.
             "j_sn,id,jh_sl,jh_zje; g_sn"},
        {"jxc_thd", Business,
             "gl_djh:v16 ghs_sn:v8 ck_sn:v8 th_thrq:v16 th_yfje:m th_sfje:m u_sn:v8 th_note:v200 "
             "a_name:v32 th_qk:B",
             "!gl_djh; th_thrq"},
        {"jxc_thsp", Business,
             "gl_djh:v16 g_sn:v32 th_dj:m th_sl:m th_zje:m a_name:v32 t_ph:v64 t_scrq:v16",
             "gl_djh; g_sn"},
        {"jxc_lsxsd", Business,
             "gl_djh:v16 kh_sn:v8 ck_sn:v8 ls_xsrq:v32 ls_yfje:m ls_sfje:m u_sn:v8 ls_note:v200 "
             "a_name:v32 gl_djh2:v16 ls_yhje:m ls_th:i ls_qk:B ls_fdmc:v32 ls_hy:v32 ls_ckrq:v16 "
             "ls_dhbz:i ls_lr:m ls_zt:v8 hy_sn:v8 pos_xfcs:i pos_sdjf:i pos_zffs:i pos_xj:m pos_czk:m "
             "pos_yhk:m pos_djq:m pos_rjid:v32 hy_fdzt:v32 hy_fd:v32",
             // The counter console pages a member's history newest first; a
             // member's settlement reads its open wholesale sales alone; the
             // numbering the notes that say a payment was deleted.
             "!gl_djh; ls_xsrq; hy_sn; kh_sn; hy_sn,ls_xsrq; "
             "hy_sn where ls_zt='pf' and round(coalesce(ls_yfje,0)-coalesce(ls_sfje,0),4)>0 as open; "
             "ls_note where instr(ls_note,'删除付款单')>0 as deleted"},
        {"jxc_lsxssp", Business,
             "gl_djh:v16 g_sn:v32 ls_dj:m ls_sl:m ls_zje:m a_name:v32 ls_dzl:m ls_zhje:m ls_dhdj:m "
             "ls_dhbz:i ghs_sn:v8 gl_djh2:v16 t_ph:v64 t_scrq:v16 ls_ygmc:v64",
             // A document's lines in line order, with the figures its sums read.
             "gl_djh,id,ls_sl,ls_zje; g_sn"},
        {"jxc_xsthd", Business,
             "gl_djh:v16 kh_sn:v8 ck_sn:v8 th_xsrq:v32 th_yfje:m th_sfje:m u_sn:v8 th_note:v200 "
             "a_name:v32 th_qk:B th_zt:v32 th_fdmc:v50 th_lr:m hy_sn:v8 pos_zffs:i pos_xj:m pos_czk:m "
             "pos_yhk:m pos_djq:m pos_yhje:m pos_sdjf:i pos_rjid:v50",
             "!gl_djh; th_xsrq; hy_sn; hy_sn,th_xsrq"},
        {"jxc_xsthsp", Business,
             "gl_djh:v16 g_sn:v32 th_dj:m th_sl:m th_zje:m a_name:v32 th_dzl:m th_zhje:m t_ph:v64 "
             "t_scrq:v16",
             "gl_djh; g_sn"},
    };
}

// What the sales documents leave beside them.
std::vector<TableDef> documentTraceTables()
{
    return {
        // Net sales per day and class, kept by triggers (see salesdays.h).
        {"jxc_xsrhz", Business,
             "rq:v10 lx:i gc_sn:v16 xs_sl:i xs_zje:i xs_n:i th_sl:i th_zje:i th_n:i",
             "!lx,gc_sn,rq"},
        // A return that took a document back whole (a sale, or a purchase
        // receipt) and that document, so deleting the return clears its mark.
        {"jxc_zdth", Business, "th_djh:v16 gl_djh:v16", "th_djh"},
        // What a sales document did to its member's points: the points moved
        // (jf_jf), the points the referrers' shares were counted from (jf_fx)
        // and the change of the carried remainder (jf_ye), each signed as
        // written, the card type's bonus (jf_fxje) and the amount the points
        // were counted on (jf_je, signed: a return's is negative); deleting
        // the document takes them back. A wholesale sale whose points and
        // bonus depend on whether the card paid its rest keeps both: if it
        // did (jf_kje, jf_kfx), if not (jf_pje, jf_pfx).
        {"jxc_djjf", Business,
             "gl_djh:v16 hy_sn:v8 jf_jf:m jf_fx:m jf_ye:m jf_fxje:m jf_je:m jf_kje:m jf_kfx:m jf_pje:m jf_pfx:m jf_bs:m",
             "gl_djh"},
        // What settled a member's wholesale sale: one row per settling
        // document (js_djh), sale (gl_djh; empty: kept on the card) and kind
        // (js_lx 0 the sale's own take from the balance, 1 money, 2 card
        // value, 3 card value taken off, 4 a payment's write-off, 5 what of
        // it was let go, finding nothing owed at its place), in the
        // order of the settling documents (js_rq, js_xh); js_dy
        // the sale a payment was taken for; js_gd 0 on every row made now: a
        // row with js_gd<>0 comes from an earlier bring-up, and the set's rows
        // are derived afresh from its documents at its next opening (the
        // member book's bring-up step, ledger/memberbook_bringup.h).
        // A member's wholesale sales, those with something open in the
        // settlement order, and per member their count and what is open,
        // kept by triggers (see opensales.h).
        {"jxc_hyqkd", Business, "gl_djh:v16 hy_sn:v8 qk_rq:v16 qk_xh:i qk_je:i",
             "!gl_djh; hy_sn,qk_rq,qk_xh,gl_djh,qk_je where qk_je>0 as open"},
        {"jxc_hyqkhz", Business, "hy_sn:v8 qk_n:i qk_je:i", "!hy_sn"},
        {"jxc_hyjs", Business,
             "hy_sn:v8 js_djh:v16 gl_djh:v16 js_lx:i js_je:m js_rq:v16 js_xh:i js_dy:v16 js_gd:i",
             // (fixed: found at each opening without reading the rows)
             "hy_sn,js_rq,js_xh; gl_djh; js_djh; js_gd where js_gd<>0 as fixed"},
    };
}

// Transfers, losses, overflows, splits, assemblies and stock takes.
std::vector<TableDef> stockDocumentTables()
{
    return {
        {"jxc_kcdbd", Business,
             "gl_djh:v16 ck_out:v8 ck_in:v8 db_dbrq:v20 u_sn:v8 db_note:v200 a_name:v32",
             "!gl_djh; db_dbrq"},
        {"jxc_dbsp", Business,
             "gl_djh:v16 g_sn:v32 db_sl:m a_name:v32 t_ph:v64 t_scrq:v16",
             "gl_djh; g_sn"},
        {"jxc_bsd", Business,
             "gl_djh:v16 ck_sn:v8 bs_bsrq:v16 u_sn:v8 bs_note:v200 a_name:v32",
             "!gl_djh; bs_bsrq"},
        {"jxc_bssp", Business,
             "gl_djh:v16 g_sn:v32 bs_sl:m bs_dj:m bs_zje:m bs_note:v200 a_name:v32 t_ph:v64 t_scrq:v16",
             "gl_djh; g_sn"},
        {"jxc_byd", Business,
             "gl_djh:v16 ck_sn:v8 by_byrq:v16 u_sn:v8 by_note:v200 a_name:v32",
             "!gl_djh; by_byrq"},
        {"jxc_bysp", Business,
             "gl_djh:v16 g_sn:v32 by_sl:m by_dj:m by_zje:m by_note:v200 a_name:v32 t_ph:v64 t_scrq:v16",
             "gl_djh; g_sn"},
        {"jxc_cfd", Business,
             "gl_djh:v16 ck_sn:v8 cf_cfrq:v16 g_sn:v32 cf_cbj:m cf_sl:m u_sn:v8 a_name:v32 cf_note:v128 "
             "t_ph:v64 t_scrq:v16",
             "!gl_djh; cf_cfrq; g_sn"},
        {"jxc_cfsp", Business,
             "gl_djh:v16 g_sn:v32 cf_dj:m cf_sl:m cf_zje:m ck_sn:v8 a_name:v32 t_ph:v64 t_scrq:v16",
             "gl_djh; g_sn"},
        {"jxc_kbd", Business,
             "gl_djh:v16 ck_sn:v8 kb_kbrq:v16 g_sn:v32 kb_cbj:m kb_sl:m u_sn:v8 a_name:v32 kb_note:v128 "
             "t_ph:v64 t_scrq:v16",
             "!gl_djh; kb_kbrq; g_sn"},
        {"jxc_kbsp", Business,
             "gl_djh:v16 g_sn:v32 kb_dj:m kb_sl:m kb_zje:m ck_sn:v8 a_name:v32 t_ph:v64 t_scrq:v16",
             "gl_djh; g_sn"},
        {"jxc_kcpd", Business,
             "gl_djh:v16 g_sn:v32 pd_sl:m ck_sn:v8 pd_rq:v16 kc_sl:m pd_status:B pd_note:v200 a_name:v32",
             "gl_djh,g_sn; pd_status; g_sn,ck_sn"},
        {"jxc_kcpdtemp", Business,
             "gl_djh:v16 pd_sl:m sp_sl:m ck_name:v64 pd_rq:v16 pd_status:B a_name:v32"},
    };
}

// Documents waiting to be approved, the remarks documents pick from and
// the counter lines parked.
std::vector<TableDef> pendingTables()
{
    return {
        {"jxc_shdj", Business,
             "gl_djh:v16 ghs_sn:v8 ck_sn:v8 sh_rq:v16 sh_yfje:m sh_sfje:m sh_yhje:m u_sn:v8 sh_note:v200 "
             "a_name:v32 gl_djh2:v16 sh_th:i sh_flag:v8 sh_djzt:i sh_kmmc:v32",
             "!gl_djh; sh_rq"},
        {"jxc_shsp", Business,
             "gl_djh:v16 g_sn:v32 sh_dj:m sh_sl:m sh_zje:m sh_dzl:m sh_zhje:m a_name:v32 t_ph:v64 "
             "t_scrq:v16",
             "gl_djh; g_sn"},
        {"jxc_djbz", Business,
             "dj_sn:v8 dj_name:v32 dj_pl:i"},
        {"jxc_lsxssptemp", Business,
             "gl_djh:v16 g_sn:v32 ls_dj:m ls_sl:m ls_zje:m a_name:v32 ls_dzl:m ls_zhje:m ls_dhdj:m "
             "ls_dhbz:i ls_flag:v8 ghs_sn:v8 gl_djh2:v16 ls_xsrq:v32 t_ph:v64 t_scrq:v16",
             "gl_djh; a_name; ls_xsrq; ls_flag,a_name"},
    };
}

}

const std::vector<TableDef> &documentTables()
{
    static const std::vector<TableDef> defs = joined({tradeDocumentTables(), documentTraceTables(),
                                                        stockDocumentTables(), pendingTables()});
    return defs;
}

}
