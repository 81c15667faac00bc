#pragma once
// Makes the open account set into one as the release before the goods totals
// per year left it: no jxc_spnhz, jxc_hzjd or their triggers, and the stock
// rows' narrow indexes in place of this build's, so that its next opening
// brings it up to date (the index rebuild, the new table and its fill).
#include "core/datamodule.h"
#include "ledger/opensales.h"

// Makes the open account set's record of the bring-up's steps into an
// earlier build's, which kept none (core/accountset.h): its next opening
// tells by its shape what it needs, as at an older set's first opening.
inline void forgetStepsDone(TF_DataModule &dm)
{
    dm.execSql(QStringLiteral("pragma user_version=0"));
}

inline void makeOlderSet(TF_DataModule &dm)
{
    forgetStepsDone(dm);
    for (const char *t : {"ins_xs", "del_xs", "ins_cg", "del_cg", "upd"})
        dm.execSql(QStringLiteral("drop trigger if exists tr_spnhz_") + QLatin1String(t));
    dm.execSql(QStringLiteral("drop table if exists jxc_spnhz"));
    dm.execSql(QStringLiteral("drop table if exists jxc_hzjd"));
    dm.execSql(QStringLiteral("drop index if exists ix_jxc_kcsp_g_sn_ck_sn_kc_sl_kc_cbj_kc_xssl"));
    dm.execSql(QStringLiteral("drop index if exists ix_jxc_kcsp_ck_sn_g_sn_kc_sl_kc_cbj_kc_xssl"));
    dm.execSql(QStringLiteral("create index ix_jxc_kcsp_g_sn_ck_sn_kc_sl_kc_cbj on jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj)"));
    dm.execSql(QStringLiteral("create index ix_jxc_kcsp_ck_sn_g_sn_kc_sl_kc_cbj on jxc_kcsp (ck_sn,g_sn,kc_sl,kc_cbj)"));
}

// Makes the open account set into one made before a member's open sales
// were kept (core/opensales.h): neither their tables nor their triggers.
inline void makeSetBeforeOpenSales(TF_DataModule &dm)
{
    OpenSales::pause(dm);
    dm.execSql(QStringLiteral("drop table if exists jxc_hyqkd"));
    dm.execSql(QStringLiteral("drop table if exists jxc_hyqkhz"));
}

// Makes the open account set into one as the build before the members'
// settlement rows left it (its own sets are kept in tests/support/oldsets):
// no jxc_hyjs, and the points records (jxc_djjf) without the columns that
// came with the rule's two ways of earning and the multiple, so that its
// next opening adds them and makes the rows.
inline void makeSetBeforeSettlementRows(TF_DataModule &dm)
{
    forgetStepsDone(dm);
    makeSetBeforeOpenSales(dm);
    dm.execSql(QStringLiteral("drop table if exists jxc_hyjs"));
    for (const char *c : {"jf_je", "jf_kje", "jf_kfx", "jf_pje", "jf_pfx", "jf_bs"})
        dm.execSql(QStringLiteral("alter table jxc_djjf drop column ") + QLatin1String(c));
}
