/*
 * Maintains the accounts in jxc_yhzh, identified by the code yh_sn, together with their balance
 * yh_zje. Each write runs in saveInOneTransaction and first asks the matching refusal function or
 * checkInput, so the rules hold even if the caller did not ask beforehand. The balance can be
 * written in three places: on adding, on modifying, and through setOpening, which has its own
 * condition. Cash is recognised by its name, not by its code.
 */
#include "masterdata/yhzhregister.h"
#include "documents/smallsave.h"

#include "core/datamodule.h"
#include "core/codes.h"
#include "core/querymodel.h"
#include "core/textutil.h"

#include <QSqlQuery>

namespace {

// The account with exactly this name is protected from modify and remove; setOpening does not test
// for it.
const QString kCash = QStringLiteral("现金");

QString accountStored(const QString &typed) { return sanitizeInputText(typed.trimmed()); }

QString nameOf(const QString &sn) { return dm().queryScalar(QStringLiteral("select yh_name from jxc_yhzh where yh_sn=?"), {sn}); }

// Returns the refusal text, or an empty string when the input can be saved. ownSn is the account
// being changed, null for a new one.
QString checkInput(const AccountInput &in, const QString &ownSn)
{
    if (in.name.trimmed().isEmpty())
        return QStringLiteral("账户名称必须填写！");
    if (in.type.trimmed().isEmpty())
        return QStringLiteral("账户类型必须填写！");
    // The name is compared in stored form, the form the writes use. A null ownSn must not be bound
    // as it is: it would reach SQL as NULL, "yh_sn<>NULL" is never true, and duplicates would go
    // unnoticed on add.
    if (!dm().queryScalar(QStringLiteral("select yh_sn from jxc_yhzh where yh_name=? and yh_sn<>? limit 1"), {accountStored(in.name), ownSn.isNull() ? QStringLiteral("") : ownSn}).isEmpty())
        return QStringLiteral("账户名称已经存在！");
    return QString();
}


}

namespace AccountRegister {

Documents::PostingOutcome add(const AccountInput &in)
{
    return Documents::saveInOneTransaction([&] {
        if (QString r = checkInput(in, QString()); !r.isEmpty())
            return Documents::PostingOutcome::refused(r);
        // The code is taken after the checks, so refused input does not use one up.
        const QString sn = nextSerial(QStringLiteral("jxc_yhzh"), QStringLiteral("yh_sn"));
        dm().execSql(QStringLiteral("insert into jxc_yhzh (yh_sn,yh_type,yh_name,yh_zje,yh_note) values (?,?,?,?,?)"),
                     {sn, accountStored(in.type), accountStored(in.name), in.balance.rounded(2).toVariant(), accountStored(in.note)});
        return Documents::PostingOutcome::done(sn);
    });
}

QString modifyRefusal(const QString &sn)
{
    return nameOf(sn) == kCash ? QStringLiteral("“现金”不能修改！") : QString();
}

Documents::PostingOutcome modify(const QString &sn, const AccountInput &in)
{
    return Documents::saveInOneTransaction([&] {
        // The cash rule comes first; the input is checked only when the account may be changed at
        // all.
        QString r = modifyRefusal(sn);
        if (r.isEmpty())
            r = checkInput(in, sn);
        if (!r.isEmpty())
            return Documents::PostingOutcome::refused(r);
        dm().execSql(QStringLiteral("update jxc_yhzh set yh_type=?,yh_name=?,yh_zje=?,yh_note=? where yh_sn=?"),
                        {accountStored(in.type), accountStored(in.name), in.balance.rounded(2).toVariant(), accountStored(in.note), sn});
        return Documents::PostingOutcome::done(sn);
    });
}

bool load(const QString &sn, AccountInput *out)
{
    // The column order matches the members of AccountInput, which is filled by position. *out is
    // left alone when the code is unknown.
    QSqlQuery q = dm().openSelect(QStringLiteral("select yh_type,yh_name,yh_zje,yh_note from jxc_yhzh where yh_sn=?"), {sn});
    if (!q.next())
        return false;
    *out = AccountInput{q.value(0).toString(), q.value(1).toString(), Money::fromVariant(q.value(2)), q.value(3).toString()};
    return true;
}

QString deleteRefusal(const QString &sn)
{
    return nameOf(sn) == kCash ? QStringLiteral("“现金”不能删除！") : QString();
}

Documents::PostingOutcome remove(const QString &sn)
{
    return Documents::saveInOneTransaction([&] {
        if (QString r = deleteRefusal(sn); !r.isEmpty())
            return Documents::PostingOutcome::refused(r);
        dm().execSql(QStringLiteral("delete from jxc_yhzh where yh_sn=?"), {sn});
        return Documents::PostingOutcome::done(sn);
    });
}

// Movements in jxc_xjyh carry the account's name in xj_kmmc, so the code is translated first. The
// date fetched only shows that a row exists; its value is not used.
QString openingRefusal(const QString &sn)
{
    const QString used = dm().queryScalar(QStringLiteral("select xj_rq from jxc_xjyh where xj_kmmc=? and xj_rq<>'' limit 1"), {nameOf(sn)});
    return used.isEmpty() ? QString() : QStringLiteral("该银行账户已有业务发生，不能建立期初帐！");
}

Documents::PostingOutcome setOpening(const QString &sn, Money amount)
{
    return Documents::saveInOneTransaction([&] {
        if (QString r = openingRefusal(sn); !r.isEmpty())
            return Documents::PostingOutcome::refused(r);
        // Replaces the balance rather than adding to it, rounded to two decimals like the other
        // balance writes.
        dm().execSql(QStringLiteral("update jxc_yhzh set yh_zje=? where yh_sn=?"), {amount.rounded(2).toVariant(), sn});
        return Documents::PostingOutcome::done(sn);
    });
}

void openList(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_yhzh order by id"));
}

}
