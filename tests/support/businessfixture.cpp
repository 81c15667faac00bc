/*
 * Fills the open account set with SQL rows, with no window or posting service in between. Three
 * steps build on each other and have to run in this order: the shop with its members and goods,
 * the nine documents that name them, then the money around those documents. Each step writes
 * inside one inOneTransaction() call and hands back its message, empty when all went well. Heads,
 * lines, movement rows and monthly accounts are typed in separately, so an amount changed in one
 * place has to be changed in the others and in the tests that expect it.
 */
#include "businessfixture.h"

#include "core/datamodule.h"
#include "core/onetransaction.h"
#include "core/params.h"
#include "core/settings.h"
#include "core/textutil.h"

namespace BusinessFixture {

namespace {

// Leaves the transaction to its caller. The codes bound here come from the header's constants or
// are spelled out again in the tables below, and both have to stay the same.
void seedRows()
{
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values (?,'李销售',0,1,0,0,0,0)",
                 {Salesman});
    // Classes by points; the walk-in class of the empty set stays as it is.
    dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values "
                 "('100002','普通会员',1,0,99,0),('100003','批发会员',0.95,100,499,1),"
                 "('100004','金牌批发',0.9,500,999999,1)");
    // Every 100 of spend credits 5 to the card; a top-up is credited as
    // paid (factor 1), as the card settings store a card type of this kind.
    dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3,hh_zlname,hh_note) values "
                 "('100002','消费返现',1,1,100,5,'消费金额转现金','累计消费 100元 转换现金5 元')");
    // code, referrer, card no, name, class, points, stored value, class follows points, phone
    const char *members[][9] = {
        {"200001", "200002", "8001", "王批发", "100003", "120", "50", "1", "13800000001"},
        {"200002", "200003", "8002", "李推荐", "100003", "300", "0", "1", "13800000002"},
        {"200003", "", "8003", "赵上级", "100004", "600", "0", "0", "13800000003"},
        {"200004", "", "8004", "陈零售", "100002", "10", "20", "1", "13800000004"},
    };
    // The referrers form a chain, 200001 to 200002 to 200003, which has none. Points lie within
    // the range of each member's class: 120 and 300 in 100 to 499, 600 from 500 up, 10 below 100.
    for (auto &m : members)
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,"
                     "hy_qx,hy_cs,hy_status,hy_tele,hy_jrrq,hy_dqrq) values (?,?,?,?,'',?,'100002',?,?,0,0,?,0,0,1,?,"
                     "'2024-01-01','')",
                     {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]});
    // 10 of spend per point, carried remainder, referrers one point per 10.
    dm().execSql("update jxc_jfsz set jf_jfgz=1,jf_mfje=10,jf_djjf=1,jf_jsrjf=10,jf_dbjf=0,jf_dbrq1='',jf_dbrq2='',"
                 "jf_yelj=1");
    // An update, like the one above, so it relies on the account set already holding its settings
    // row; on an empty table it would change nothing and report nothing.
    dm().execSql("update jxc_xtcs set cs_tjcyjf=0");

    // The goods below repeat this class's gc_sn '01' and gc_cid 2, so the three places change
    // together.
    dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_pid,gc_cid) values ('01','保养件','BYJ',1,2)");
    // The goods' unit, offered by the goods windows beside the set's own.
    dm().execSql("insert into jxc_dw (dw_sn,dw_name) values ('100003','个')");
    // code, name, barcode, purchase price g_jj, retail price g_sj, special price, stock in the main warehouse;
    // the other columns as the goods window writes them (no discount, no commission).
    const char *goods[][7] = {
        {"30000001", "机油滤芯", "6930000000011", "8", "15", "0", "40"},
        {"30000002", "刹车片", "6930000000028", "50", "88", "0", "12"},
        {"30000003", "雨刮器", "6930000000035", "20", "35", "0", "0"},
        {"30000004", "特价防冻液", "6930000000042", "25", "30", "1", "24"},
        {"30000005", "清仓轮胎", "6930000000059", "300", "260", "0", "4"},
        {"30000006", "火花塞", "6930000000066", "12.5", "22.8", "0", "2.5"},
    };
    // The one purchase price fills g_jj, g_pjjj, g_scjj and g_cbj, so 机油滤芯 has 8 in all four, and
    // the stock goes both here and into the warehouse's row.
    for (auto &g : goods) {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cbj,g_cgpl,g_xspl,g_jy,"
                     "dw_name,gc_cid,gc_sn,g_tjsp,g_zdkc,g_dzll,g_tclb,g_tc,g_tjqx,g_iszp,g_hyj,g_tj,g_zpjf,g_dxdz,g_tssp,"
                     "g_tsjf) values (?,?,?,?,?,?,?,?,?,?,0,0,0,'个',2,'01',?,0,1,0,0,0,0,0,0,0,0,0,0)",
                     {g[0], g[1], pinyinInitials(QString::fromUtf8(g[1])), g[2], g[3], g[4], g[6], g[3], g[3], g[3], g[5]});
        // Goods without stock get no row at all, as 雨刮器 here. The other five make 82.5 pieces,
        // worth 2,751.25 at kc_cbj.
        if (QString::fromLatin1(g[6]) != QLatin1String("0"))
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,?,'100001')",
                         {g[6], g[3], g[0]});
    }
}

}

// The settings are loaded only after the rows are written, since they are read from the rows just
// changed.
QString seedSalesBusiness()
{
    const QString error = inOneTransaction(seedRows);
    if (!error.isEmpty())
        return error;
    QString why;
    // An empty string means success to the callers, so a failure that gives no reason gets a
    // general message instead.
    if (!loadSettings(&why))
        return why.isEmpty() ? QStringLiteral("系统参数读取失败！") : why;
    return QString();
}

// Writes the documents only: no statement here touches jxc_kcsp or g_kc, so the stock stays as
// seedRows() set it, 40 of 30000001 for one, whatever the documents move.
QString seedNineDocuments()
{
    return inOneTransaction([] {
        const QString op = QStringLiteral("admin");
        dm().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values ('100002','二号仓库',0,0)");
        dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_lwje,ghs_default,"
                     "ghs_pl,ghs_forbid,ghs_lwje2) values (?,'东风配件','DFPJ','周经理','027-1234','武汉车城路1号',0,0,0,0,0)",
                     {Supplier});
        dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_tele,kh_address) values (?,'顺达汽修','SDQX','0710-55',"
                     "'襄阳长虹路8号')",
                     {Customer});
        // Due 160, the line's 20 at 8, with 100 paid, so 60 stays open.
        dm().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_sn2) values "
                     "(?,?,'100001','2024-05-01',160,100,?,'首批进货',?,'YS-001')",
                     {Receipt, Supplier, Salesman, op});
        dm().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje) values (?,'30000001',8,20,160)", {Receipt});
        // The minus is in the head alone; the line below keeps 6 at 50 as a positive 300.
        dm().execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,th_note,a_name) values "
                     "(?,?,'100001','2024-05-02',-300,-300,?,'质量问题',?)",
                     {PurchaseReturn, Supplier, Salesman, op});
        dm().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje) values (?,'30000002',50,6,300)", {PurchaseReturn});
        dm().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_note,gl_djh,gf_je,u_sn,a_name,ghs_sn) values "
                     "(?,'2024-05-03','现金',80000,'货款','',80000,?,?,?)",
                     {SupplierVoucher, Salesman, op, Supplier});
        // Member code in both kh_sn and hy_sn; the customer 顺达汽修 appears only on the voucher. This
        // date carries a time, unlike the other eight, and the remark's quotes, & and angle
        // brackets try out escaping.
        dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,hy_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,gl_djh2) "
                     "values (?,?,?,'100001','2024-05-04 10:30:00',118,118,?,'客户说\"加急\" & <快>',?,'ORIG-9')",
                     {Sale, WholesaleMember, WholesaleMember, Salesman, op});
        // 2 at 15 and 1 at 88 make the head's 118; the third line is the gift, priced 35 with an
        // amount of 0.
        dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl) values "
                     "(?,'30000001',15,2,30,1),(?,'30000002',88,1,88,1),(?,'30000003',35,1,0,0)",
                     {Sale, Sale, Sale});
        dm().execSql("insert into jxc_xsthd (gl_djh,kh_sn,hy_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,th_note,a_name) values "
                     "(?,?,?,'100001','2024-05-05',-120,-120,?,'退回',?)",
                     {CustomerReturn, WholesaleMember, WholesaleMember, Salesman, op});
        // Again positive in the line, 2 at 60, against -120 in the head.
        dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_dzl) values (?,'30000002',60,2,120,1)",
                     {CustomerReturn});
        dm().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_note,gl_djh,kf_je,u_sn,a_name,kh_sn) values "
                     "(?,'2024-05-06','银行转账',1234.5,'修理费','',1234.5,?,?,?)",
                     {CustomerVoucher, Salesman, op, Customer});
        dm().execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,u_sn,db_note,a_name) values "
                     "(?,'100001','100002','2024-05-07',?,'补货',?)",
                     {Transfer, Salesman, op});
        dm().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl) values (?,'30000001',4)", {Transfer});
        dm().execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,u_sn,bs_note,a_name) values "
                     "(?,'100001','2024-05-08',?,'搬运损坏',?)",
                     {Loss, Salesman, op});
        dm().execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,bs_note) values (?,'30000002',1,50,50,'破损')",
                     {Loss});
        dm().execSql("insert into jxc_byd (gl_djh,ck_sn,by_byrq,u_sn,by_note,a_name) values "
                     "(?,'100001','2024-05-09',?,'盘盈',?)",
                     {Overflow, Salesman, op});
        // 2 at 12.5 make 25; the head has no amount, as with the loss.
        dm().execSql("insert into jxc_bysp (gl_djh,g_sn,by_sl,by_dj,by_zje,by_note) values (?,'30000006',2,12.5,25,'')",
                     {Overflow});
    });
}

// Needs seedNineDocuments() first: it refers to those documents and changes the supplier they
// brought.
QString seedFinance()
{
    return inOneTransaction([] {
        dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lwje,ghs_default,ghs_pl,ghs_forbid,ghs_lwje2) "
                     "values (?,'配件10号','PJSH',250,0,0,0,0)",
                     {SecondSupplier});
        // Gives the suppliers balances of both signs, -60 here and 250 above. Without the
        // supplier's row the update would match nothing.
        dm().execSql("update jxc_ghsxx set ghs_lwje=-60 where ghs_sn=?", {Supplier});
        // As text, '2024-05-31 18:00:00' sorts after '2024-05-31', so a period whose end is
        // compared as a bare date would lose this sale.
        dm().execSql("insert into jxc_lsxsd (gl_djh,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name) values "
                     "(?,'100001','2024-05-31 18:00:00',200,150,?,'月末',?)",
                     {LateSale, Salesman, QStringLiteral("admin")});
        // Not a copy of the document lines: the whole sale of 118 stands on 30000002. The two 'xs'
        // rows make 318 with a profit of 90, hence the cost of 228 in May's account below; the
        // return takes off 120 and 30.
        dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,ck_sn) values "
                     "('xs',?,'2024-05-04 10:30:00','30000002',1,118,40,'100001'),"
                     "('xt',?,'2024-05-05','30000002',-2,-120,-30,'100001'),"
                     "('xs',?,'2024-05-31 18:00:00','30000001',10,200,50,'100001'),"
                     "('cj',?,'2024-05-01','30000001',20,160,0,'100001')",
                     {Sale, CustomerReturn, LateSale, Receipt});
        // date, type, amount (expenses negative), kind
        const char *entries[][4] = {
            {"2024-04-20", "水电", "-120", "费用"}, {"2024-05-01", "房租", "-1000", "费用"},
            {"2024-05-10", "其他", "-80", "费用"},  {"2024-05-03", "租金收入", "300", "收入"},
            {"2024-05-12", "其他", "50", "收入"},   {"2024-03-15", "租金收入", "300", "收入"},
        };
        // The kind in fy_sc is what tells the two "其他" apart. May has 1,080 of expenses and 350 of
        // income; the April and March entries lie outside it.
        for (auto &e : entries)
            dm().execSql("insert into jxc_yyfy (fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc) values (?,?,?,?,'','admin',?)",
                         {e[0], e[1], e[2], Salesman, e[3]});
        // Cash stands at 1,500 at the end of May and 1,200 after the June payment.
        dm().execSql("insert into jxc_xjyh (xj_rq,xj_dlx,xj_je,xj_kmmc,a_name) values "
                     "('2024-04-01','期初',1000,'现金','admin'),('2024-05-31','收款',500,'现金','admin'),"
                     "('2024-06-01','付款',-300,'现金','admin')");
        // Ten bank accounts, 100, 200, ... 1,000 each, and one row after May.
        for (int i = 1; i <= 10; ++i)
            dm().execSql("insert into jxc_xjyh (xj_rq,xj_dlx,xj_je,xj_kmmc,a_name) values ('2024-05-02','期初',?,?,'admin')",
                         {i * 100, QStringLiteral("银行账户%1").arg(i, 2, 10, QLatin1Char('0'))});
        // Lifts 银行账户01 from 100 to 107, but only after May; the ten accounts hold 5,500 at the
        // month's end.
        dm().execSql("insert into jxc_xjyh (xj_rq,xj_dlx,xj_je,xj_kmmc,a_name) values ('2024-06-02','收款',7,'银行账户01','admin')");
        // 4,200 at the end of May; the June row must not count yet.
        dm().execSql("insert into jxc_zcmx (zc_rq,zc_je,zc_lx,a_name) values ('2024-04-01',5000,'增加','admin'),"
                     "('2024-05-15',-800,'减少','admin'),('2024-06-01',999,'增加','admin')");
        // Both warehouses together give May 418 of sales at a cost of 318; April has the first
        // warehouse only.
        dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_xsje,js_xscb) values ('2024-04','100001',1000,700),"
                     "('2024-05','100001',318,228),('2024-05','100002',100,90)");
    });
}

}
