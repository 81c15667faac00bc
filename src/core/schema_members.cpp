// Members, levels, card types, count cards, points, gifts and the counter tables.
#include "core/schema_tables.h"

namespace Schema::Data {

namespace {

// The members, their levels, their discounts on stored value and the
// fields of their own the operator names.
std::vector<TableDef> memberRegisterTables()
{
    // The seed rows refer to each other: member 100001, the customer without a card, has hl_sn
    // 100001 and hh_sn 100001, the codes of the seeded level and the seeded deposit rule. Changing
    // one code means changing the others. That deposit rule is neutral: its note gives the real
    // amount as the deposit times 1, and hh_yh1 is 1, so 100 paid in counts as 100. The six
    // captions in jxc_hyzdy follow the order of hy_email, hy_zjlx, hy_zjhm, hy_dwzy, hy_address
    // and hy_qtxx in the member table, so keep both orders together.
    return {
        {"jxc_hyfl", Kept,
             "hl_sn:v8 hl_name:v32 hl_zk:m hl_jfxx:m hl_jfsx:m hl_pfsp:b",
             "hl_sn",
             "hl_sn hl_name hl_zk hl_jfxx hl_jfsx hl_pfsp",
             {{"100001", "无卡客户", "1", "0", "0", "1"}}},
        {"jxc_hyyh", Business,
             "hh_sn:v8 hh_name:v32 hh_zl:i hh_yh1:m hh_yh2:m hh_yh3:m hh_zlname:v32 hh_note:v32",
             "",
             "hh_sn hh_name hh_zl hh_yh1 hh_yh2 hh_yh3 hh_zlname hh_note",
             {{"100001", "不优惠", "0", "1", "0", "0", "存款优惠", "实际款=所付存款*1"}}},
        {"jxc_hyzdy", Business,
             "hz_sn:v8 hz_name:v16",
             "",
             "hz_sn hz_name",
             {{"100001", "电子邮件 "},
              {"100002", "证件类型 "},
              {"100003", "证件号码 "},
              {"100004", "单位职业 "},
              {"100005", "联系地址 "},
              {"100006", "其他信息 "}}},
        {"jxc_hyxx", Kept,
             "hy_sn:V8 hy_fsn:v8 hy_bh:v32 hy_name:v32 hy_jm:v32 hy_status:B hl_sn:v8 hh_sn:v8 hy_mm:v128 "
             "hy_jf:m hy_zhje:m hy_ye:m hy_zje:m hy_jrrq:v16 hy_dqrq:v16 hy_sj:B hy_qx:B hy_cs:i "
             "hy_syje:m hy_xjsyje:m hy_note:t hy_fd:v32 hy_fdzt:v32 hy_hyidkh:v32 hy_glnl:i hy_sex:v2 "
             "hy_sr:v16 hy_tele:v32 hy_mobile:v16 hy_email:v64 hy_zjlx:v64 hy_zjhm:v64 hy_dwzy:v64 "
             "hy_address:v64 hy_qtxx:v64 hy_cg:B hy_chk:b",
             "hy_bh; hy_sn",
             "hy_sn hy_bh hy_name hl_sn hh_sn hy_jf hy_zhje hy_ye hy_zje hy_sj hy_qx hy_cs hy_syje "
             "hy_xjsyje hy_glnl hy_cg",
             {{"100001", "0000", "无卡客户", "100001", "100001", "0", "0", "0", "0", "0", "0", "0",
               "0", "0", "0", "0"}}},
    };
}

// Count cards and their use, the members' payment records and the levels by
// points.
std::vector<TableDef> countCardTables()
{
    // jxc_hycs is indexed by member and goods together, since a count card is held per member for
    // a given goods item. jxc_hycstmp repeats its columns except hc_sele and is indexed by a_name
    // instead, so one operator's working rows can be fetched apart from another's. A column added
    // to one of the pair probably has to be added to the other. jxc_hycsjl is found through
    // gl_djh, the document that used the card.
    return {
        {"jxc_hycs", Business,
             "hy_sn:v8 g_sn:v32 hc_rq:v32 hc_cs:i hc_sycs:i hc_sele:b hc_je:m hc_note:v64 a_name:v32",
             "hy_sn,g_sn"},
        {"jxc_hycstmp", Business,
             "hy_sn:v8 g_sn:v32 hc_rq:v32 hc_cs:i hc_sycs:i hc_je:m hc_note:v64 a_name:v32",
             "a_name"},
        {"jxc_hycsjl", Business,
             "hy_sn:v8 g_sn:v32 hc_rq:v16 hc_cs:i hc_je:m hc_zt:i gl_djh:v16",
             "gl_djh"},
        {"jxc_hyxf", Business,
             "hy_sn:v8 xf_rq:v32 xf_je:m xf_yhje:m xf_xj:m xf_czk:m xf_xyk:m xf_djq:m xf_note:v64 "
             "xf_zt:v32 xf_fdzt:v32 xf_fd:v32 xf_id:v32 a_name:v32",
             // A member payment's journal row is found by its voucher (xf_id).
             "hy_sn; xf_id"},
        {"jxc_hyjbxx", Kept,
             "hj_sn:v8 hj_jbid:v16 hj_jbmc:v32 hj_zkl:m hj_jfxx:m hj_jfsx:m"},
    };
}

// Member sales and gift exchanges for points.
std::vector<TableDef> memberDocumentTables()
{
    // Both documents are split into a header and goods lines joined by gl_djh. The number is
    // marked with an exclamation mark on the headers but not on the lines, because a document with
    // three goods repeats its number on three line rows.
    return {
        {"jxc_hyxsd", Business,
             "gl_djh:v16 hy_sn:v8 hy_xsrq:v32 hy_je:m a_name:v32 u_sn:v8 hy_note:t hy_zffs:i hy_xj:m "
             "hy_czk:m hy_yhk:m hy_djq:m hy_zfje:m hy_bcjf:m hy_jfye:m hy_zhje:m hy_zjf:m",
             "!gl_djh"},
        {"jxc_hyxssp", Business,
             "gl_djh:v16 g_sn:v32 hy_dj:m hy_sl:m hy_zje:m a_name:v32 hy_dzl:m hy_zhje:m",
             "gl_djh"},
        {"jxc_dhd", Business,
             "gl_djh:v16 hy_sn:v8 dh_dhrq:v32 dh_sl:m dh_jf:m dh_note:t a_name:v32 ck_sn:v8",
             "!gl_djh"},
        {"jxc_dhzp", Business,
             "gl_djh:v16 g_sn:v32 dh_zpjf:m dh_sl:m dh_jf:m a_name:v32",
             "gl_djh"},
    };
}

// Counter sales and returns, and the counters themselves.
std::vector<TableDef> counterTables()
{
    // The sale and return headers have identical column lists, so code can treat them alike, and a
    // column added to one should be added to the other. The return lines differ from the sale
    // lines by one column, pos_xssl. The headers have a separate index on pos_xsrq, which serves
    // searches over a period that do not know the document number.
    return {
        {"jxc_posxsd", Business,
             "gl_djh:v16 hy_sn:v8 pos_xsrq:v32 kh_sn:v8 ck_sn:v8 pos_yfje:m pos_sfje:m pos_mlje:m "
             "a_name:v32 u_sn:v8 pos_note:t pos_zffs:i pos_xj:m pos_czk:m pos_yhk:m pos_djq:m pos_yhje:m "
             "pos_yhzkje:m pos_rjid:v50 pos_bcjf:m pos_jfye:m pos_zlje:m pos_zjf:m",
             "!gl_djh; pos_xsrq"},
        {"jxc_posxssp", Business,
             "gl_djh:v16 g_sn:v32 pos_dj:m pos_sl:m pos_zje:m a_name:v32 pos_dzl:m pos_zhje:m",
             "gl_djh"},
        {"jxc_posthd", Business,
             "gl_djh:v16 hy_sn:v8 pos_xsrq:v32 kh_sn:v8 ck_sn:v8 pos_yfje:m pos_sfje:m pos_mlje:m "
             "a_name:v32 u_sn:v8 pos_note:t pos_zffs:i pos_xj:m pos_czk:m pos_yhk:m pos_djq:m pos_yhje:m "
             "pos_yhzkje:m pos_rjid:v50 pos_bcjf:m pos_jfye:m pos_zlje:m pos_zjf:m",
             "!gl_djh; pos_xsrq"},
        {"jxc_posthsp", Business,
             "gl_djh:v16 g_sn:v32 pos_dj:m pos_xssl:m pos_sl:m pos_zje:m a_name:v32 pos_dzl:m pos_zhje:m",
             "gl_djh"},
        {"jxc_postable", Business,
             "posnumber:v16 posname:v32 posunique:v32"},
    };
}

// The points rules, points spent, and the counter's print, keys, font
// and cash drawer.
std::vector<TableDef> counterSetupTables()
{
    // Each of the fourteen counter functions has its own gn_jz number; a repeated number could no
    // longer tell two functions apart. The points rules seed every column of their table, so a new
    // column there also needs a place in the seed columns and a value at the same position in the
    // row: jf_mfje is second and gets 2, jf_jsrjf is fourth and gets 10.
    return {
        {"jxc_jfsz", Business,
             "jf_jfgz:i jf_mfje:m jf_djjf:b jf_jsrjf:m jf_jsrjl:m jf_dbjf:m jf_dbrq1:v32 jf_dbrq2:v32 "
             "jf_yelj:b jf_hysk:b jf_qchy:b jf_xgxf:b jf_ick:b jf_icktype:i",
             "",
             "jf_jfgz jf_mfje jf_djjf jf_jsrjf jf_jsrjl jf_dbjf jf_dbrq1 jf_dbrq2 jf_yelj jf_hysk jf_qchy "
             "jf_xgxf jf_ick jf_icktype",
             {{"1", "2", "1", "10", "5", "0", "", "", "1", "1", "1", "1", "1", "1"}}},
        {"jxc_jfdh", Business,
             "hy_sn:v8 jf_xfjf:m jf_rq:v16 a_name:v50 jf_note:t"},
        {"jxc_posprint", Kept,
             "pp_zjdy:b pp_dkqx:b pp_zdqz:b pp_dyfs:i pp_dyj:i pp_bt1:v64 pp_bt2:v64 pp_jz1:v64 "
             "pp_jz2:v64 pp_khs:v2 pp_fs:v4 pp_xfjf:b pp_fkfs:b pp_jedx:b pp_bzxx:b"},
        {"jxc_gnb", Kept,
             "gn_name:v32 gn_jz:i",
             "",
             "gn_name gn_jz",
             {{"付款结账", "187"},
              {"修改折扣", "118"},
              {"修改单价", "114"},
              {"修改数量", "191"},
              {"删除当前", "46"},
              {"删除全部", "34"},
              {"选择会员", "113"},
              {"打开钱箱", "117"},
              {"读IC卡", "115"},
              {"选择商品", "122"},
              {"选择员工", "121"},
              {"消费积分", "45"},
              {"挂单", "119"},
              {"解挂", "120"}}},
        {"jxc_posfont", Kept,
             "font_size:v32",
             "",
             "font_size",
             {{"14"}}},
        {"jxc_poskx", Business,
             "pos_com:v8"},
    };
}

// Stored-value records and the counter's day closes.
std::vector<TableDef> dayCloseTables()
{
    // A day close is a header with lines under the same gl_djh. Quantity and amount appear at both
    // levels, so code that changes a line has to keep the header's rj_sl and rj_je in step.
    return {
        {"jxc_czxf", Business,
             "hy_sn:v8 xf_je:m hy_rq:v16 a_admin:v32 hy_bz:v64"},
        {"jxc_rjd", Business,
             "gl_djh:v16 rj_rq:v16 rj_sl:m rj_je:m a_name:v32",
             "!gl_djh"},
        {"jxc_rjsp", Business,
             "gl_djh:v16 rj_xsrq:v16 g_sn:v32 rj_sl:m rj_je:m a_name:v32",
             "gl_djh"},
    };
}

// Gifts: their register, their receipts, those given and those a member
// took.
std::vector<TableDef> giftTables()
{
    // Gifts given on a document are lines coded by zp_sn, while those a member took are recorded
    // by the goods code g_sn, so the two cannot be joined on one gift code. jxc_hyzp has two
    // separate indexes, one for searching by member and one by date.
    return {
        {"jxc_zpxx", Business,
             "zp_sn:v8 zp_name:v32 zp_jm:v32 zp_sl:m zp_jf:m"},
        {"jxc_zpjh", Business,
             "zp_sn:v8 zp_jhrq:v32 zp_sl:m zp_note:v32 a_name:v32"},
        {"jxc_zsd", Business,
             "gl_djh:v16 gl_xsdjh:v16 zp_zsrq:v16 zp_sl:m zp_zl:m zp_note:v32 a_name:v32",
             "!gl_djh"},
        {"jxc_zszp", Business,
             "gl_djh:v16 zp_sn:v8 zp_sl:m a_name:v32",
             "gl_djh"},
        {"jxc_hyzp", Business,
             "hy_sn:v8 g_sn:v32 hz_sl:m hz_rq:v32 hz_dhjf:m hz_dhje:m a_name:v32",
             "hy_sn; hz_rq"},
    };
}

}

// Callers receive the same shared list on each call, and its const type keeps them from changing
// definitions that others are reading.
const std::vector<TableDef> &memberTables()
{
    // Seven builders are joined here once, on first use. Splitting them keeps each group readable,
    // but a builder left out of this call would contribute no tables.
    static const std::vector<TableDef> defs = joined({memberRegisterTables(), countCardTables(), memberDocumentTables(),
                                                        counterTables(), counterSetupTables(), dayCloseTables(),
                                                        giftTables()});
    // The reference stays valid after the return because defs has static storage.
    return defs;
}

}
