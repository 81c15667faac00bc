#include "businessfixture.h"

#include "core/datamodule.h"
#include "core/onetransaction.h"
#include "core/params.h"

namespace BusinessFixture {

namespace {

void seedRows()
{
    dm().execSql("insert into jxc_user (u_sn,u_name,u_cg,u_xs,u_kc,u_cgpl,u_xspl,u_tc) values (?,'李销售',0,1,0,0,0,0)",
                 {Salesman});
    // Classes by points; the walk-in class of the empty set stays as it is.
    dm().execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values "
                 "('100002','普通会员',1,0,99,0),('100003','批发会员',0.95,100,499,1),"
                 "('100004','金牌批发',0.9,500,999999,1)");
    // Every 100 of spend credits 5 to the card.
    dm().execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3,hh_zlname,hh_note) values "
                 "('100002','消费返现',1,0,100,5,'累计消费','每消费100元转换现金5元')");
    // code, referrer, card no, name, class, points, stored value, class follows points, phone
    const char *members[][9] = {
        {"200001", "200002", "8001", "王批发", "100003", "120", "50", "1", "13800000001"},
        {"200002", "200003", "8002", "李推荐", "100003", "300", "0", "1", "13800000002"},
        {"200003", "", "8003", "赵上级", "100004", "600", "0", "0", "13800000003"},
        {"200004", "", "8004", "陈零售", "100002", "10", "20", "1", "13800000004"},
    };
    for (auto &m : members)
        dm().execSql("insert into jxc_hyxx (hy_sn,hy_fsn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_jf,hy_zhje,hy_ye,hy_zje,hy_sj,"
                     "hy_qx,hy_cs,hy_status,hy_tele,hy_jrrq,hy_dqrq) values (?,?,?,?,'',?,'100002',?,?,0,0,?,0,0,1,?,"
                     "'2024-01-01','')",
                     {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]});
    // 10 of spend per point, carried remainder, referrers one point per 10.
    dm().execSql("update jxc_jfsz set jf_jfgz=1,jf_mfje=10,jf_djjf=1,jf_jsrjf=10,jf_dbjf=0,jf_dbrq1='',jf_dbrq2='',"
                 "jf_yelj=1");
    dm().execSql("update jxc_xtcs set cs_tjcyjf=0");

    dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_pid,gc_cid) values ('01','保养件','BYJ',1,2)");
    // code, name, barcode, purchase price g_jj, retail price g_sj, special price, stock in the main warehouse
    const char *goods[][7] = {
        {"30000001", "机油滤芯", "6930000000011", "8", "15", "0", "40"},
        {"30000002", "刹车片", "6930000000028", "50", "88", "0", "12"},
        {"30000003", "雨刮器", "6930000000035", "20", "35", "0", "0"},
        {"30000004", "特价防冻液", "6930000000042", "25", "30", "1", "24"},
        {"30000005", "清仓轮胎", "6930000000059", "300", "260", "0", "4"},
        {"30000006", "火花塞", "6930000000066", "12.5", "22.8", "0", "2.5"},
    };
    for (auto &g : goods) {
        dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_jj,g_sj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,"
                     "dw_name,gc_cid,gc_sn,g_tjsp,g_zdkc) values (?,?,'',?,?,?,?,?,?,0,0,0,'个',2,'01',?,0)",
                     {g[0], g[1], g[2], g[3], g[4], g[6], g[3], g[3], g[5]});
        if (QString::fromLatin1(g[6]) != QLatin1String("0"))
            dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,0,?,'100001')",
                         {g[6], g[3], g[0]});
    }
}

}

QString seedSalesBusiness()
{
    const QString error = inOneTransaction(seedRows);
    if (!error.isEmpty())
        return error;
    QString why;
    if (!loadSystemParameters(&why))
        return why.isEmpty() ? QStringLiteral("系统参数读取失败！") : why;
    return QString();
}

}
