/*
 * Reads and writes the member levels, the card types and the single settings row that holds points
 * and card options. Changes to levels and card types pass a refusal check and, when saving, a
 * check of the values before the transaction starts; the value lists built by levelValues and
 * cardValues then serve both insert and update. The points and card options live in different
 * columns of the same jxc_jfsz row, and each save writes just its own columns, so neither
 * overwrites the other. Reading never creates that row, while saving does so through
 * settingsRowId.
 */
#include "members/cardsettings.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "documents/smallsave.h"
#include "core/textutil.h"

#include <QSqlQuery>

namespace Members::CardSettings {

using Documents::PostingOutcome;
using Documents::saveInOneTransaction;

namespace {

// Used for both writing and reading the period dates, so the two directions must keep sharing it.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// Tells whether a member in jxc_hyxx refers to the code. A column name cannot be bound as a
// parameter and is put into the SQL text, so pass fixed names only, as the callers here do.
bool inUse(const char *column, const QString &sn)
{
    return !dm().queryScalar(QStringLiteral("select id from jxc_hyxx where %1=? limit 1").arg(QLatin1String(column)),
                             {sn})
                .isEmpty();
}

QString checkLevel(const Level &l)
{
    if (l.name.trimmed().isEmpty())
        return QStringLiteral("分类名称必须填写！");
    return QString();
}

// Only the numbers of the chosen kind are checked. A top-up factor of 0 is refused, since the real
// deposit is the amount paid times the factor, whereas a threshold or cash amount of 0 passes.
QString checkCardType(const CardType &t)
{
    if (t.name.trimmed().isEmpty())
        return QStringLiteral("会员卡名称必须填写！");
    if (t.kind == CardKind::TopUpFactor && t.factor <= Money())
        return QStringLiteral("实际存款=所存金额的系数必须大于0！");
    if (t.kind == CardKind::SpendingToCash && (t.threshold.isNegative() || t.cash.isNegative()))
        return QStringLiteral("累计消费 和 转换现金不能为负数！");
    return QString();
}

// The order must match the column lists in addLevel and updateLevel. The code is left out because
// the insert needs it first and the update last.
Params levelValues(const Level &l)
{
    return {sanitizeInputText(l.name.trimmed()), l.rate.toVariant(), l.pointsFrom.toVariant(), l.pointsTo.toVariant(),
            l.wholesale ? 1 : 0};
}

// The kind's name and the note are derived anew on each save, so they follow the numbers stored
// beside them. The numbers of the kind not chosen are stored as well.
Params cardValues(const CardType &t)
{
    return {sanitizeInputText(t.name.trimmed()), int(t.kind), t.factor.toVariant(), t.threshold.toVariant(),
            t.cash.toVariant(), kindName(t.kind), cardNote(t)};
}

// The id of the settings row; a missing row is created with the schema's defaults.
QString settingsRowId()
{
    // The lowest id is the same row that points and cardOptions read with "order by id limit 1".
    // On an empty table min(id) still returns one row, holding NULL, which arrives here as empty
    // text.
    QString id = dm().queryScalar(QStringLiteral("select min(id) from jxc_jfsz"));
    if (id.isEmpty()) {
        dm().execSql(QStringLiteral("insert into jxc_jfsz (jf_jfgz) values (1)"));
        id = QString::number(dm().lastInsertId());
    }
    return id;
}

// Keeps the first ten characters, the length of the format, so a time part behind the date does
// not spoil the parsing.
QDate storedDate(const QVariant &v)
{
    return QDate::fromString(v.toString().trimmed().left(10), kDayFormat);
}

} // namespace

QString kindName(CardKind kind)
{
    return kind == CardKind::TopUpFactor ? QStringLiteral("存款优惠") : QStringLiteral("消费金额转现金");
}

// With a threshold of 1000 and cash of 50 the text says that spending 1000 in total converts to 50
// in cash; a top-up card shows its factor instead. The numbers appear as Money formats them.
QString cardNote(const CardType &t)
{
    if (t.kind == CardKind::TopUpFactor)
        return QStringLiteral("实际款=所付存款*") + t.factor.toString();
    return QStringLiteral("累计消费 ") + t.threshold.toString() + QStringLiteral("元 转换现金") + t.cash.toString()
           + QStringLiteral(" 元");
}

// An unknown code returns the defaults of Level with an empty sn, which is how a caller can tell
// that nothing was found.
Level level(const QString &sn)
{
    Level l;
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp from jxc_hyfl where hl_sn=?"), {sn});
    if (q.next()) {
        l.sn = q.value(0).toString();
        l.name = q.value(1).toString();
        l.rate = Money::fromVariant(q.value(2));
        l.pointsFrom = Money::fromVariant(q.value(3));
        l.pointsTo = Money::fromVariant(q.value(4));
        l.wholesale = FieldText::isOn(q.value(5).toString());
    }
    return l;
}

CardType cardType(const QString &sn)
{
    CardType t;
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3 from jxc_hyyh where hh_sn=?"), {sn});
    if (q.next()) {
        t.sn = q.value(0).toString();
        t.name = q.value(1).toString();
        // Only a stored 1 means SpendingToCash. Any other value, including NULL or text that is
        // not a number, reads as TopUpFactor.
        t.kind = q.value(2).toInt() == 1 ? CardKind::SpendingToCash : CardKind::TopUpFactor;
        t.factor = Money::fromVariant(q.value(3));
        t.threshold = Money::fromVariant(q.value(4));
        t.cash = Money::fromVariant(q.value(5));
    }
    return t;
}

// Any code in l.sn is ignored; the new row gets the next serial, which the callback returns for
// the outcome.
PostingOutcome addLevel(const Level &l)
{
    if (const QString refusal = checkLevel(l); !refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    return saveInOneTransaction([&] {
        const QString sn = nextSerial(QStringLiteral("jxc_hyfl"), QStringLiteral("hl_sn"));
        dm().execSql(QStringLiteral("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx,hl_pfsp) values (?,?,?,?,?,?)"),
                     Params{sn} + levelValues(l));
        return sn;
    });
}

// The built-in level is refused before the values are looked at, so its message wins over one
// about a blank name.
PostingOutcome updateLevel(const Level &l)
{
    if (const QString refusal = levelModifyRefusal(l.sn); !refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    if (const QString refusal = checkLevel(l); !refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    return saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_hyfl set hl_name=?,hl_zk=?,hl_jfxx=?,hl_jfsx=?,hl_pfsp=? where hl_sn=?"),
                     levelValues(l) + Params{l.sn});
    });
}

QString levelModifyRefusal(const QString &sn)
{
    return sn == kBuiltIn ? QStringLiteral("该会员等级是系统默认，不能修改！") : QString();
}

// The built-in test needs no query and comes first; after it, a level still assigned to a member
// is refused.
QString levelRemoveRefusal(const QString &sn)
{
    if (sn == kBuiltIn)
        return QStringLiteral("该会员等级是系统默认，不能删除！");
    if (inUse("hl_sn", sn))
        return QStringLiteral("该等级已存在会员信息，不能删除！");
    return QString();
}

PostingOutcome removeLevel(const QString &sn)
{
    if (const QString refusal = levelRemoveRefusal(sn); !refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    return saveInOneTransaction([&] { dm().execSql(QStringLiteral("delete from jxc_hyfl where hl_sn=?"), {sn}); });
}

// As with levels, the code comes from nextSerial and t.sn is not read.
PostingOutcome addCardType(const CardType &t)
{
    if (const QString refusal = checkCardType(t); !refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    return saveInOneTransaction([&] {
        const QString sn = nextSerial(QStringLiteral("jxc_hyyh"), QStringLiteral("hh_sn"));
        // Eight placeholders: the code, then the seven entries of cardValues in their order.
        dm().execSql(QStringLiteral("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3,hh_zlname,hh_note) "
                                    "values (?,?,?,?,?,?,?,?)"),
                     Params{sn} + cardValues(t));
        return sn;
    });
}

PostingOutcome updateCardType(const CardType &t)
{
    if (const QString refusal = cardTypeModifyRefusal(t.sn); !refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    if (const QString refusal = checkCardType(t); !refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    // The callback returns nothing here, because an update has no new code to report.
    return saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("update jxc_hyyh set hh_name=?,hh_zl=?,hh_yh1=?,hh_yh2=?,hh_yh3=?,hh_zlname=?,"
                                    "hh_note=? where hh_sn=?"),
                     cardValues(t) + Params{t.sn});
    });
}

QString cardTypeModifyRefusal(const QString &sn)
{
    return sn == kBuiltIn ? QStringLiteral("该优惠选项是系统默认，不能修改！") : QString();
}

// Same order as for levels, but members are searched by their card type in hh_sn.
QString cardTypeRemoveRefusal(const QString &sn)
{
    if (sn == kBuiltIn)
        return QStringLiteral("该优惠选项是系统默认，不能删除！");
    if (inUse("hh_sn", sn))
        return QStringLiteral("该优惠选项已存在会员信息，不能删除！");
    return QString();
}

PostingOutcome removeCardType(const QString &sn)
{
    if (const QString refusal = cardTypeRemoveRefusal(sn); !refusal.isEmpty())
        return PostingOutcome::refused(refusal);
    return saveInOneTransaction([&] { dm().execSql(QStringLiteral("delete from jxc_hyyh where hh_sn=?"), {sn}); });
}

// Without a settings row the defaults of Points come back, so a caller cannot tell a missing row
// from one that holds those values.
Points points()
{
    Points p;
    QSqlQuery q = dm().openSelect(QStringLiteral(
        "select jf_jfgz,jf_mfje,jf_jsrjf,jf_jsrjl,jf_dbjf,jf_dbrq1,jf_dbrq2 from jxc_jfsz order by id limit 1"));
    if (q.next()) {
        p.rule = q.value(0).toInt();
        p.amountPerPoint = Money::fromVariant(q.value(1));
        p.referrerRatio = q.value(2).toInt();
        p.referralBonus = q.value(3).toInt();
        p.multiple = q.value(4).toInt();
        p.from = storedDate(q.value(5));
        p.to = storedDate(q.value(6));
    }
    return p;
}

CardOptions cardOptions()
{
    CardOptions o;
    QSqlQuery q = dm().openSelect(QStringLiteral(
        "select jf_yelj,jf_hysk,jf_qchy,jf_xgxf,jf_ick,jf_icktype from jxc_jfsz order by id limit 1"));
    if (q.next()) {
        // The index is the column's position in the select above, so the two must be changed
        // together.
        auto on = [&q](int i) { return FieldText::isOn(q.value(i).toString()); };
        o.carryRemainder = on(0);
        o.cardOnly = on(1);
        o.autoClear = on(2);
        o.allowTotalEdit = on(3);
        o.icCard = on(4);
        o.icCardType = q.value(5).toInt();
    }
    return o;
}

PostingOutcome savePoints(const Points &p)
{
    // A multiple of 0 switches the period off: from and to are then not written, and dates stored
    // earlier are overwritten.
    const bool period = p.multiple != 0;
    return saveInOneTransaction([&] {
        // settingsRowId is evaluated as an argument, before the update runs. A row it has to
        // create therefore belongs to the same transaction as the values.
        dm().execSql(QStringLiteral("update jxc_jfsz set jf_jfgz=?,jf_mfje=?,jf_jsrjf=?,jf_jsrjl=?,jf_dbjf=?,jf_dbrq1=?,"
                                    "jf_dbrq2=? where id=?"),
                     {p.rule, p.amountPerPoint.toVariant(), p.referrerRatio, p.referralBonus, p.multiple,
                      period ? p.from.toString(kDayFormat) : QStringLiteral(""), period ? p.to.toString(kDayFormat) : QStringLiteral(""),
                      settingsRowId()});
    });
}

PostingOutcome saveCardOptions(const CardOptions &o)
{
    return saveInOneTransaction([&] {
        // The flags are converted to int so that they are stored as 0 or 1. The values follow the
        // column order, with the row id last.
        dm().execSql(QStringLiteral("update jxc_jfsz set jf_yelj=?,jf_hysk=?,jf_qchy=?,jf_xgxf=?,jf_ick=?,jf_icktype=? "
                                    "where id=?"),
                     {int(o.carryRemainder), int(o.cardOnly), int(o.autoClear), int(o.allowTotalEdit), int(o.icCard),
                      o.icCardType, settingsRowId()});
    });
}

}
