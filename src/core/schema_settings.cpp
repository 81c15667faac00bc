// Skin, operators, company, log, roles, tips, shifts, parameters, backup, branches,
// year-end figures and the label layout.
#include "core/schema_tables.h"

namespace Schema::Data {

// The built-in administrator starts with an empty password. Its stored form is
// a salted hash of the empty text, computed once: hashing at every creation
// would cost more than creating all the tables, and the value it protects is
// publicly known anyway.
constexpr const char *kEmptyPasswordHash =
    "$argon2id$v=19$m=65536,t=2,p=1$Ih7MYKD65H+AVy1vVXAlUA$8Aygk+z2DtHWh7Z0Wp0ZbvQW/IN8W4DbROiFOkMfuL4";

namespace {

// The skin, the operators, the company, the log and the roles.
std::vector<TableDef> operatorTables()
{
    // The seed order need not follow the column order: a_pwd is declared after a_zreoje but seeded
    // before it, and the row follows the seed list, with the hash fourth and 0 fifth. The
    // administrator's r_sn 100001 is the code of the seeded role, so both must change together.
    // The stored hash includes its own cost settings and salt, which makes it 97 characters long,
    // and a_pwd must remain wide enough for the whole of it. The role row fills all six rights
    // columns with ones.
    return {
        {"jxc_skin", Kept,
             "skin_name:v64",
             "",
             "skin_name",
             {{"Blue"}}},
        {"jxc_admin", Kept,
             "a_sn:v8 a_name:v32 r_sn:v8 a_zreoje:m a_pwd:v128 a_fdmc:v64",
             "a_name",
             "a_sn a_name r_sn a_pwd a_zreoje",
             {{"100001", "admin", "100001", kEmptyPasswordHash, "0"}}},
        {"jxc_company", Kept,
             "c_sn:v8 c_name:v32 c_jc:v32 c_tele:v32 c_address:v128",
             "",
             "c_sn c_name c_jc c_tele",
             {{"100001", "麒澜信息技术有限公司", "麒澜公司", "400-000-0000"}}},
        {"jxc_log", Business,
             "log_time:v32 a_name:v32 log_note:v200",
             "log_time"},
        {"jxc_role", Kept,
             "r_sn:v8 r_name:v32 cggl:v64 xsgl:v64 kcgl:v64 tjgl:v64 rcgl:v64 qtcz:v64",
             "",
             "r_sn r_name cggl xsgl kcgl tjgl rcgl qtcz",
             {{"100001", "系统管理员", "11111111111111111111111111111111",
               "11111111111111111111111111111111", "11111111111111111111111111111111",
               "11111111111111111111111111111111", "11111111111111111111111111111111",
               "11111111111111111111111111111111"}}},
    };
}

// The tips shown at start-up and the shift handovers.
std::vector<TableDef> dailyTables()
{
    // New tips need all three values and have to fit mr_ts; the seeded ones start with mr_state 0.
    // The second tip documents how goods codes are numbered: 5400012 is class 54 followed by the
    // serial 00012, so the next item in that class would be 5400013. Keep the text in step with
    // the code that assigns those numbers. Of the two handover tables, only jxc_jbgl2 is indexed
    // by operator.
    return {
        {"jxc_mryt", Kept,
             "mr_ts:v200 mr_state:v1 mr_rq:v16",
             "",
             "mr_ts mr_state mr_rq",
             {{"同一个操作员不可以同时在不同的机器上登录，因为系统要记录下一些操作的操作员。单据的单号中也有操作员的编号，如果同时登录可能会造成单据号的重复。", "0", "2011-1-1"},
              {"商品的自动编号规则：例如商品编号5400012，其中54是该商品的类别号，00012是该类商品的序号，由00001开始向后排。", "0", "2011-1-1"},
              {"把某个常用的仓库、供货商、客户设置为默认的，可以提高工作效率。如：打开采购进货窗口，供货商名称显示的将是默认供货商，仓库显示的也将是默认仓库。", "0", "2011-1-1"},
              {"普通供货商是指那些零散的，或者是因为某种原因不能记录下具体信息的商品供应商，统称为普通供货商。", "0", "2011-1-1"},
              {"普通客户是指那些零散的，或者是因为某种原因不能记录下具体信息的客户,统称为普通客户。", "0", "2011-1-1"},
              {"经办人和业务员指的是同一类型的员工，都是在员工设置中增加，如果增加了一个员工，在开单窗口的经办人后将会列出该员工。", "0", "2011-1-1"},
              {"在程序正式使用前要进行期初建帐，首先确定程序没有进行过采购或销售等业务。在“系统设置”中点击“商品信息”按钮，在出现的窗口中选择建立商品期初帐。", "0", "2011-1-1"},
              {"在系统设置中点击“系统维护”按钮，在打开的窗口中点击“修改密码”即可修改当前操作员的密码。", "0", "2011-1-1"},
              {"系统中默认采用小单位，即以销售时的最小销售单位为准；采购进货时的进货单位也是以最小单位为准。", "0", "2011-1-1"},
              {"在增加供货商或客户时可以输入期初应付或期初应收金额，如果该供货商或客户发生了业务将不能再修改期初应付或期初应收金额。", "0", "2011-1-1"},
              {"系统对商品成本价，采用加权平均算法! ", "0", "2011-1-1"},
              {"\"在统计报表中点击\"\"供应商统计\"\",可以查询供货商的供货情况,帐务情况以及该供货商所供商品的销售情况!", "0", "2011-1-1"},
              {"\"在统计报表中点击\"\"客户销售统计\"\",可以查询客户的帐务情况以及该客户的商品销售情况! ", "0", "2011-1-1"},
              {"\"在统计报表中点击\"\"商品销售统计\"\",可以查询不同商品的销售情况,包括销售数量,利润和毛利率等! ", "0", "2011-1-1"},
              {"\"在统计报表中点击\"\"商品销售排行\"\",可以以列表和图表形式显示不同商品的销售排行情况,排行内容包括销售数量,销售总金额,利润和毛利率等!", "0", "2011-1-1"},
              {"\"在统计报表中点击\"\"营业分析\"\",可以查询不同时间段内的营业状况,包括商品的采购,销售,调拨,报损报溢等! ", "0", "2011-1-1"}}},
        {"jxc_jbgl", Business,
             "jb_time:v32 jb_curruser:v32 jb_nextuser:v32 jb_jjzje:m jb_bbskzje:m jb_sjyyk:m jb_xfyyk:m "
             "jb_note:v200"},
        {"jxc_jbgl2", Business,
             "jb_begintime:v32 jb_endtime:v32 a_name:v32 jb_xjje:m jb_czkje:m jb_yhkje:m jb_djqje:m "
             "jb_xfje:m jb_xjxf:m jb_yhkxf:m jb_djqxf:m",
             "a_name"},
    };
}

// The system's parameters and the backup schedule.
std::vector<TableDef> parameterTables()
{
    // The parameters are one wide row. Its 27 values follow the seed column list, whose order
    // differs from the declaration: cs_shtc is declared twelfth but seeded seventeenth, and the 2
    // after it belongs to cs_xsws. Inserting a name without a value at the same position would
    // shift each later setting. Five declared columns, cs_cgyh, cs_xsyh, cs_ts, cs_xsjgts and
    // cs_djsh, are not in the seed list.
    return {
        {"jxc_xtcs", Kept,
             "cs_cgdj:i cs_xsdj:i cs_xgdj:B cs_kc:B cs_ysdh:B cs_spbh:B cs_ct:B cs_xt:B cs_cgyh:i "
             "cs_xsyh:i cs_shdj:B cs_shtc:B cs_xjyh:B cs_cbjs:i cs_xsws:i cs_ts:v64 cs_posdj:B "
             "cs_tjcyjf:B cs_posfkws:i cs_posblur:B cs_poshooktoday:B cs_barcode:B cs_barunique:B "
             "cs_zerocost:B cs_possk:B cs_xsjgts:i cs_djsh:i cs_djzddy:B cs_djzddysl:i cs_tmzdsc:B "
             "cs_tmscff:i cs_posrq:b",
             "",
             "cs_cgdj cs_xsdj cs_xgdj cs_kc cs_ysdh cs_spbh cs_ct cs_xt cs_shdj cs_xjyh cs_cbjs cs_posdj "
             "cs_djzddy cs_djzddysl cs_tmzdsc cs_tmscff cs_shtc cs_xsws cs_tjcyjf cs_posfkws cs_posblur "
             "cs_poshooktoday cs_barcode cs_barunique cs_zerocost cs_possk cs_posrq",
             {{"0", "0", "1", "1", "0", "1", "1", "1", "1", "0", "0", "0", "0", "1", "0", "0",
               "0", "2", "0", "0", "1", "1", "1", "1", "1", "0", "1"}}},
        {"jxc_backup", Kept,
             "back_auto:B back_sj:i back_path:v200 back_exit:B"},
    };
}

// The branches, the year-end figures and the label layout.
std::vector<TableDef> branchTables()
{
    // The label row seeds all 22 columns, and its positions depend on each other: the code starts
    // at 50 and is 50 high, so the footer starts at 50 + 50 = 100. Raising tm_codeheight without
    // moving tm_foottop would make the two overlap. The year-end table keeps returns in columns of
    // their own beside purchases and sales, so net figures have to be worked out by the reader.
    return {
        {"jxc_fd", Business,
             "fd_sn:v8 fd_name:v64 fd_dcrq:v16",
             "",
             "fd_sn fd_name fd_dcrq",
             {{"100001", "麒澜旗舰店", ""}}},
        {"jxc_lsfdxx", Business,
             "fd_sn:V8 fd_name:v64 fd_lxr:v32 fd_tele:v32 fd_address:v128 fd_note:t"},
        {"jxc_nj", Business,
             "nj_jsrq:v16 nj_year:v4 nj_cgds:i nj_cgthds:i nj_cgsl:m nj_cgje:m nj_cgthsl:m nj_cgthje:m "
             "nj_xsds:i nj_xsthds:i nj_xssl:m nj_xsje:m nj_xsthsl:m nj_xsthje:m nj_dbds:i nj_dbsl:m "
             "nj_bsds:i nj_byds:i nj_bssl:m nj_bsje:m nj_bysl:m nj_byje:m"},
        {"jxc_tmdy", Business,
             "tm_width:i tm_height:i tm_num:i tm_padding:i tm_titledisp:B tm_title:v64 tm_titleleft:i "
             "tm_titletop:i tm_titlepadding:i tm_titlealign:i tm_code:v64 tm_codeleft:i tm_codetop:i "
             "tm_codeheight:i tm_codetype:i tm_codedisp:b tm_footdisp:b tm_foot:v64 tm_footleft:i "
             "tm_foottop:i tm_footpadding:i tm_footalign:i",
             "",
             "tm_width tm_height tm_num tm_padding tm_titledisp tm_title tm_titleleft tm_titletop "
             "tm_titlepadding tm_titlealign tm_code tm_codeleft tm_codetop tm_codeheight tm_codetype "
             "tm_codedisp tm_footdisp tm_foot tm_footleft tm_foottop tm_footpadding tm_footalign",
             {{"100", "30", "1", "150", "1", "麒澜软件标题", "2", "2", "2", "0", "1234567890", "2",
               "50", "50", "14", "1", "1", "麒澜软件脚注", "2", "100", "2", "0"}}},
    };
}

}

// This is the way out for the settings tables; the builders themselves have internal linkage and
// cannot be called from another source file.
const std::vector<TableDef> &settingTables()
{
    // Building happens on the first call only, so later calls cost no more than a check. The
    // definitions are plain data fixed for the life of the process, and an edit to a builder shows
    // only after a rebuild and restart.
    static const std::vector<TableDef> defs = joined({operatorTables(), dailyTables(),
                                                        parameterTables(), branchTables()});
    // Callers may keep this reference, since the list is not rebuilt or moved after its first
    // construction.
    return defs;
}

}
