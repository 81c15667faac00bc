// Goods, goods classes, partners, dictionaries, reminders and the import catalogue.
#include "core/schema_tables.h"

namespace Schema::Data {

namespace {

// Goods, their classes, the dictionaries of their fields, the warehouses and
// the goods reminders.
std::vector<TableDef> goodsTables()
{
    // Each entry is filled by position: name, retention tag, columns, indexes, seed columns, seed
    // rows. In the index text a semicolon starts a new index and a comma adds a column to the same
    // one, so g_sn,g_jy,g_jj,g_kc is a single four-column index. Seed values pair with the seed
    // column list, not with the full column list: the goods class row gives gc_name, gc_pid 0 and
    // gc_cid 1, and names neither gc_sn nor gc_jm. The seeded goods row 00000000 is, by its own
    // note, the item that balances goods totals when a sale or purchase carries a discount.
    return {
        {"jxc_goodsclass", Kept,
             "gc_sn:v16 gc_name:v64 gc_jm:v32 gc_pid:i gc_cid:i",
             "gc_sn; gc_cid",
             "gc_name gc_pid gc_cid",
             {{"所有类别", "0", "1"}}},
        {"jxc_goods", Kept,
             "g_sn:v32 g_name:v64 g_jm:v32 g_jj:m g_sj:m g_zdkc:i g_tjsp:b g_sccs:v64 g_bz:v64 g_kc:m "
             "g_scjj:m g_cbj:m g_cgpl:i g_xspl:i g_jy:b bl:i g_sptm:v64 g_pjjj:m g_zbq:v64 g_dzll:m "
             "g_hyj:m g_tj:m g_tjqx:b g_ks:v32 g_js:v32 g_dxdz:b g_updatepos:v64 g_iszp:b g_zpjf:m "
             "g_zpck:v8 g_clxs:m g_yjlx:v64 g_tym:v64 g_sy:b g_tcje:m g_bzq:m g_tclb:i g_tc:m g_tssp:b "
             "g_tsjf:m gc_cid:i gc_sn:v16 dw_name:v16 gg_name:v64 color_name:v64 gg_jm:v64 color_jm:v64 "
             "ghs_sn:v8",
             // The pickers list the most purchased or sold goods first; the
             // stock valuation and the slow movers read the goods in code
             // order from the code index with the figures they need.
             "g_sn; g_sptm; gc_sn; g_name; g_sn,g_jy,g_jj,g_kc; g_cgpl desc; g_xspl desc",
             "g_sn g_name g_jm g_jj g_sj g_zdkc g_tjsp g_sccs g_bz g_kc g_scjj g_cbj g_cgpl g_xspl g_jy "
             "g_sptm g_pjjj ghs_sn gc_cid gc_sn dw_name gg_name color_name g_dzll g_hyj g_tj g_tjqx "
             "g_dxdz g_iszp g_zpjf",
             {{"00000000", "优惠商品", "YHSP", "0", "0", "0", "0", "", "在销售或进货有优惠时,平衡商品总额!", "0",
               "0", "0", "0", "0", "1", "", "0", "100001", "2", "", "", "", "", "1", "0", "0",
               "0", "0", "0", "0"}}},
        {"jxc_goodsprice", Business,
             "gp_name:v32 gp_price:m g_sn:v32",
             "g_sn"},
        {"jxc_goodstmp", Business,
             "g_sn:v32 g_name:v64"},
        {"jxc_color", Kept,
             "color_sn:v8 color_name:v64 color_jm:v64 color_date:v32 color_click:i",
             "",
             "color_sn color_name color_jm color_date color_click",
             {{"100001", "红色", "FXG", "2012-01-01", "0"},
              {"100002", "蓝色", "MKE B", "2012-01-01", "0"}}},
        {"jxc_dw", Kept,
             "dw_sn:v8 dw_name:v64",
             "",
             "dw_sn dw_name",
             {{"100001", "件"},
              {"100002", "套"}}},
        {"jxc_ggxh", Kept,
             "gg_sn:v8 gg_name:v64",
             "",
             "gg_sn gg_name",
             {{"100001", "男式"},
              {"100002", "女式"}}},
        {"jxc_ckxx", Kept,
             "ck_sn:v8 ck_name:v64 ck_jm:v32 ck_fzr:v32 ck_tele:v32 ck_address:v64 ck_note:v128 "
             "ck_default:b ck_pos:B",
             "ck_sn",
             "ck_sn ck_name ck_jm ck_fzr ck_default ck_note",
             {{"100001", "主仓库", "ZCK", "阿岚", "1", "各种商品"}}},
        {"jxc_goodsremind", Business,
             "gr_mode:v1 gr_date:v64 gr_note:t gr_time:d gr_obj:v8 a_name:v32 g_sn:v32"},
    };
}

// Suppliers and customers with their types and regions, and the employees.
std::vector<TableDef> partnerTables()
{
    // Suppliers and customers hold the text of their type and region (gt_name or kt_name, and
    // z_name), not the codes gt_sn, kt_sn or z_sn, so renaming a dictionary row does not by itself
    // change the partners that carry the old text. Both partner tables draw z_name from the same
    // kind of region text. Each starts with one general partner, 100001, whose default column is 1
    // and whose forbid column is 0. The seeded goods row 00000000 has ghs_sn 100001, so that
    // supplier code must stay in step with it. The employee row sets only its code, figures and
    // switches.
    return {
        {"jxc_ghsxx", Kept,
             "ghs_sn:v8 ghs_name:v128 ghs_jm:v128 ghs_lxr:v32 ghs_tele:v64 ghs_address:v128 ghs_note:t "
             "ghs_lwje:m ghs_default:B ghs_pl:i ghs_forbid:B ghs_lwje2:m gt_name:v32 z_name:v32",
             "ghs_sn; ghs_name",
             "ghs_sn ghs_name ghs_jm ghs_lxr ghs_tele ghs_address ghs_note ghs_lwje ghs_default ghs_pl "
             "ghs_forbid ghs_lwje2 gt_name z_name",
             {{"100001", "普通供货商", "PTGHS", "", "", "", "普通供货商为一些零碎的,不固定的商品供货商", "0", "1", "0",
               "0", "0", "", ""}}},
        {"jxc_ghstype", Kept,
             "gt_sn:v8 gt_name:v32 gt_default:B",
             "",
             "gt_sn gt_name gt_default",
             {{"100001", "A级供货商", "0"},
              {"100002", "B级供货商", "0"},
              {"100003", "C级供货商", "0"}}},
        {"jxc_zone", Kept,
             "z_sn:v8 z_name:v32 z_default:B",
             "",
             "z_sn z_name z_default",
             {{"100001", "省会地区", "0"},
              {"100002", "地市区域", "0"},
              {"100003", "其他区域", "0"}}},
        {"jxc_khxx", Kept,
             "kh_sn:v8 kh_name:v128 kh_jm:v128 kh_lxr:v32 kh_tele:v64 kh_address:v128 kh_note:t kh_lwje:m "
             "kh_default:B kh_pl:i kh_forbid:B kt_name:v32 z_name:v32",
             "kh_sn; kh_name",
             "kh_sn kh_name kh_jm kh_lxr kh_tele kh_address kh_note kh_lwje kh_default kh_pl kh_forbid "
             "kt_name z_name",
             {{"100001", "普通客户", "PTKH", "", "", "", "", "0", "1", "0", "0", "", ""}}},
        {"jxc_khtype", Kept,
             "kt_sn:v8 kt_name:v32 kt_default:B",
             "",
             "kt_sn kt_name kt_default",
             {{"100001", "A级客户", "0"},
              {"100002", "B级客户", "0"},
              {"100003", "C级客户", "0"}}},
        {"jxc_user", Kept,
             "u_sn:v8 u_name:v32 u_jm:v32 u_duty:v32 u_tele:v32 u_address:v128 u_note:t u_tc:m u_cgpl:i "
             "u_xspl:i u_cg:B u_xs:B u_kc:B u_fdmc:v64",
             "u_sn",
             "u_sn u_tc u_cgpl u_xspl u_cg u_xs u_kc",
             {{"100001", "0", "0", "0", "1", "1", "1"}}},
    };
}

// Payment kinds, accounts, expense kinds, prices, quotes, contracts, contacts,
// the salesmen's log, reminders and labels.
std::vector<TableDef> registerTables()
{
    // The quote tables put g_sn first in their two-column indexes, which suits finding all quotes
    // for one goods item; a search by supplier or customer alone cannot seek on the second column.
    // The supplier and customer versions of quotes, contracts and contacts differ only in the
    // partner code and, for quotes, the column prefix, so a change to one usually has to be made
    // to its twin. jxc_sptjtmp is indexed by a_name, which lets the working rows of one operator
    // be picked out. The two bank accounts share one yh_type text, trailing blank included, and
    // grouping by it relies on both staying identical.
    return {
        {"jxc_fkfs", Business,
             "fk_sn:v8 fk_name:v32",
             "",
             "fk_sn fk_name",
             {{"100001", "现金"},
              {"100002", "银行转帐"}}},
        {"jxc_yhzh", Business,
             "yh_sn:v8 yh_type:v32 yh_name:v32 yh_zje:m yh_note:v128",
             "yh_name",
             "yh_sn yh_type yh_name yh_zje yh_note",
             {{"100001", "现金 ", "现金", "0", ""},
              {"100002", "全部银行合计 ", "工行帐号", "0", ""},
              {"100003", "全部银行合计 ", "建行帐号", "0", ""}}},
        {"jxc_fylx", Business,
             "fy_lx:v64 fy_fx:i fy_note:v200"},
        {"jxc_dxdz", Business,
             "g_sn:v32 hl_sn:v8 hl_dxzk:m",
             "g_sn,hl_sn"},
        {"jxc_sptjb", Business,
             "g_sn:v32 tj_rq:v32 tj_nr:v255 a_name:v32",
             "g_sn"},
        {"jxc_sptjtmp", Business,
             "hl_sn:v8 hl_name:v32 g_name:v64 sp_sj:m sp_dzll:m sp_zk:m sp_dxdz:v8 sp_zzzk:m sp_tjsp:v8 "
             "sp_tj:m sp_zzdj:m a_name:v32",
             "a_name"},
        {"jxc_ghsbj", Business,
             "g_sn:v32 gb_bj:m ghs_sn:v8 gb_bjrq:v16 u_sn:v8 a_name:v32 gb_note:v200",
             "g_sn,ghs_sn"},
        {"jxc_khbj", Business,
             "g_sn:v32 kb_bj:m kh_sn:v8 kb_bjrq:v16 u_sn:v8 a_name:v32 kb_note:v200",
             "g_sn,kh_sn"},
        {"jxc_htgl", Business,
             "ht_sn:v8 ht_rq:v16 ht_name:v64 ht_path:v128 ht_jm:v32 u_sn:v8 ghs_sn:v8"},
        {"jxc_khhtgl", Business,
             "ht_sn:v8 ht_rq:v16 ht_name:v64 ht_path:v128 ht_jm:v32 u_sn:v8 kh_sn:v8"},
        {"jxc_ghslx", Business,
             "lx_rq:v16 lx_note:t u_sn:v8 ghs_sn:v8"},
        {"jxc_khlx", Business,
             "lx_rq:v16 lx_note:t u_sn:v8 kh_sn:v8"},
        {"jxc_ywyrz", Business,
             "rz_rq:v16 rz_note:t u_sn:v8"},
        {"jxc_tx", Business,
             "tx_dx:v8 tx_fs:i tx_sj:v64 tx_note:t tx_tjsj:v16 a_name:v32 tx_lb:i g_sn:v32"},
        {"jxc_txdisp", Business,
             "t_mryt:v1 t_sjtx:v1",
             "",
             "t_mryt t_sjtx",
             {{"1", "1"}}},
        {"jxc_tm", Business,
             "g_sn:v32 tm_sl:m",
             "g_sn"},
    };
}

// The import catalogue and the rows an import stages.
std::vector<TableDef> importTables()
{
    // Each catalogue row ties a column name to the caption a user sees and to the table that owns
    // it. A caption or a column name is not unique alone: 备注 stands for g_bz, ghs_note or kh_note,
    // and z_name appears for both suppliers and customers. A lookup therefore needs the table as
    // well, which is why the index starts with i_tablename and continues with i_fieldname. The
    // names for goods, suppliers, customers and members repeat the columns declared for those
    // tables, so renaming a column there means changing its row here too, as nothing at compile
    // time links the two strings.
    return {
        {"jxc_import", Kept,
             "i_fieldid:v32 i_fieldname:v32 i_tablename:v32",
             "i_tablename,i_fieldname",
             "i_fieldid i_fieldname i_tablename",
             {{"g_sn", "商品编号", "jxc_goods"},
              {"g_name", "商品名称", "jxc_goods"},
              {"g_sptm", "商品条码", "jxc_goods"},
              {"dw_name", "单位", "jxc_goods"},
              {"gg_name", "产品规格", "jxc_goods"},
              {"g_bzq", "颜色", "jxc_goods"},
              {"g_zdkc", "最低库存", "jxc_goods"},
              {"g_jj", "预设进价", "jxc_goods"},
              {"g_sj", "预设售价", "jxc_goods"},
              {"g_sccs", "生产厂商", "jxc_goods"},
              {"g_bz", "备注", "jxc_goods"},
              {"ghs_name", "供货商名称", "jxc_ghsxx"},
              {"ghs_lxr", "联系人", "jxc_ghsxx"},
              {"ghs_tele", "联系电话", "jxc_ghsxx"},
              {"gt_name", "供货商类型", "jxc_ghsxx"},
              {"z_name", "所属地区", "jxc_ghsxx"},
              {"ghs_address", "联系地址", "jxc_ghsxx"},
              {"ghs_note", "备注", "jxc_ghsxx"},
              {"kh_name", "客户名称", "jxc_khxx"},
              {"kh_lxr", "联系人", "jxc_khxx"},
              {"kh_tele", "联系电话", "jxc_khxx"},
              {"kt_name", "客户类型", "jxc_khxx"},
              {"z_name", "所属地区", "jxc_khxx"},
              {"kh_address", "联系地址", "jxc_khxx"},
              {"kh_note", "备注", "jxc_khxx"},
              {"hy_bh", "会员卡号", "jxc_hyxx"},
              {"hy_name", "会员姓名", "jxc_hyxx"},
              {"hy_mm", "会员密码", "jxc_hyxx"},
              {"hy_sex", "性别", "jxc_hyxx"},
              {"hy_sr", "出生日期", "jxc_hyxx"},
              {"hy_jf", "会员积分", "jxc_hyxx"},
              {"hy_zhje", "卡内金额", "jxc_hyxx"},
              {"hy_zje", "累计消费", "jxc_hyxx"},
              {"hy_jrrq", "加入日期", "jxc_hyxx"},
              {"hy_dwzy", "单位职业", "jxc_hyxx"},
              {"hy_mobile", "移动电话", "jxc_hyxx"},
              {"hy_tele", "固定电话", "jxc_hyxx"},
              {"hy_email", "电子邮件", "jxc_hyxx"},
              {"hy_zjlx", "证件类型", "jxc_hyxx"},
              {"hy_zjhm", "证件号码", "jxc_hyxx"},
              {"hy_address", "联系地址", "jxc_hyxx"},
              {"g_sn", "商品编号", "jxc_dbsp"},
              {"g_name", "名称", "jxc_dbsp"},
              {"dw_name", "单位", "jxc_dbsp"},
              {"gg_name", "规格型号", "jxc_dbsp"},
              {"color_name", "颜色", "jxc_dbsp"},
              {"db_sl", "数量", "jxc_dbsp"}}},
        {"jxc_importchk", Business,
             "i_fieldid:v32 i_excelfield:v64 i_sele:b i_image:i"},
        {"jxc_importdata", Business,
             "id_exceldata:v128 id_status:v64 id_sele:b id_image:i"},
    };
}

}

// Gives the definitions by const reference, so callers share one list and cannot alter it. The
// builders are hidden in the unnamed namespace, which makes this function the only way to reach
// their tables from another source file.
const std::vector<TableDef> &masterDataTables()
{
    // The list is built on the first call and reused afterwards; C++ guarantees that a local
    // static is initialised once even when several threads arrive together. A new builder has to
    // be added to this call, or its tables never enter the list. The braces evaluate the builders
    // from left to right.
    static const std::vector<TableDef> defs = joined({goodsTables(), partnerTables(), registerTables(), importTables()});
    // Returning a reference is sound because the static outlives the call and lasts until the
    // program shuts down.
    return defs;
}

}
