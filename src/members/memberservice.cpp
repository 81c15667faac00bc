/*
 * Creates, edits and removes members, singly or as a batch of numbered cards, and changes their
 * cards, passwords, status and points. Most operations first work out a refusal text, empty when
 * all is well, and hand it to Documents::runPosting with a lambda that does the writes, so the
 * checks come before the writes. When a new member brings money, allocate divides the payment into
 * shares, which go to StoredValue and CountCards under the new member's code within the same
 * posting. Codes, passwords and levels go through the shared helpers here, so the checks and the
 * writes see the same text.
 */
#include "members/memberservice.h"
#include "core/datamodule.h"

#include "core/codes.h"
#include "documents/smallsave.h"
#include "core/oplog.h"
#include "core/password.h"
#include "core/textutil.h"
#include "members/countcards.h"
#include "members/storedvalue.h"
#include "members/transfers.h"

#include <QSqlQuery>

namespace Members::MemberService {

using Documents::PostingOutcome;

namespace {

const QString CardTooLong = QStringLiteral("会员卡号不能超过32个字符！");

// The form in which cards and names are written. A card must pass through it before it is measured
// or given to cardTaken, or the check would look at other text than the table holds.
QString stored(const QString &typed)
{
    return storedText(typed);
}

// A typed password as stored: "" stays "" (no password), else its hash.
QString hashed(const QString &typed)
{
    const QString clean = stored(typed);
    if (clean.isEmpty())
        return QString();
    const QString h = Password::hash(clean);
    // An empty hash would be saved as "no password", so a failed hash throws instead.
    if (h.isEmpty())
        throw DbError(QStringLiteral("密码加密失败，请重试！"));
    return h;
}

// exceptSn lets a member keep his own number. The coalesce is needed for the default: a null
// string can arrive as SQL null, and hy_sn<>null is never true, so without it every card would
// look free.
bool cardTaken(const QString &card, const QString &exceptSn = QString())
{
    return !dm().queryScalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh=? and hy_sn<>coalesce(?,'') limit 1"),
                             {card, exceptSn}).isEmpty();
}

// Cuts a time off: "2024-05-31 08:30:00" becomes "2024-05-31".
QString day(const QString &text)
{
    return text.left(10);
}

// add and issueBatch bind 27 values by position: 26 in column order, then hy_cs, which comes after
// the two fixed zeros for hy_ye and hy_zje. A column added or moved here must be changed in both
// value lists.
const QString InsertMember = QStringLiteral(
    "insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_mm,hy_jf,hy_zhje,hy_status,hy_sj,hy_qx,hy_dqrq,"
    "hy_sr,hy_jrrq,hy_fsn,hy_sex,hy_tele,hy_mobile,hy_email,hy_zjlx,hy_zjhm,hy_dwzy,hy_address,hy_qtxx,hy_note,"
    "hy_ye,hy_zje,hy_cs,hy_cg,hy_syje,hy_xjsyje,hy_chk) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,?,0,0,0,0)");

}

// The left joins still find a member whose level or card type row is gone, unlike the member list.
// When the code is unknown, exists is not set to true, so callers look at it before the data. The
// password is not read back; update therefore takes a blank one as "unchanged".
MemberView read(const QString &memberSn)
{
    MemberView v;
    QSqlQuery q = dm().openSelect(
        QStringLiteral("select a.*,b.hl_name,c.hh_name,(select i.hy_name from jxc_hyxx i where i.hy_sn=a.hy_fsn) as jsr,"
                       "exists(select 1 from jxc_lsxsd s where s.hy_sn=a.hy_sn) as sold from jxc_hyxx a "
                       "left join jxc_hyfl b on a.hl_sn=b.hl_sn left join jxc_hyyh c on a.hh_sn=c.hh_sn where a.hy_sn=?"),
        {memberSn});
    if (!q.next())
        return v;
    // Reads the current row of q by column name; a null field becomes an empty string.
    const auto text = [&q](const char *field) { return q.value(QString::fromLatin1(field)).toString(); };
    v.exists = true;
    MemberData &m = v.data;
    m.card = text("hy_bh");
    m.name = text("hy_name");
    m.stored = Money::fromVariant(q.value(QStringLiteral("hy_zhje")));
    m.points = Money::fromVariant(q.value(QStringLiteral("hy_jf")));
    m.enabled = q.value(QStringLiteral("hy_status")).toInt() != 0;
    m.followsPoints = q.value(QStringLiteral("hy_sj")).toInt() != 0;
    m.hasExpiry = q.value(QStringLiteral("hy_qx")).toInt() != 0;
    m.expiry = text("hy_dqrq");
    m.levelSn = text("hl_sn");
    m.cardTypeSn = text("hh_sn");
    m.sex = text("hy_sex");
    m.birthday = text("hy_sr");
    m.joined = text("hy_jrrq");
    m.tele = text("hy_tele");
    m.mobile = text("hy_mobile");
    m.note = text("hy_note");
    m.email = text("hy_email");
    m.zjlx = text("hy_zjlx");
    m.zjhm = text("hy_zjhm");
    m.dwzy = text("hy_dwzy");
    m.address = text("hy_address");
    m.qtxx = text("hy_qtxx");
    m.introducerSn = text("hy_fsn");
    v.levelName = text("hl_name");
    v.cardTypeName = text("hh_name");
    v.introducerName = text("jsr");
    v.spent = Money::fromVariant(q.value(QStringLiteral("hy_zje")));
    v.hasSale = q.value(QStringLiteral("sold")).toInt() != 0;
    return v;
}

// Both ends of a range count. With levels 0 to 100 and 100 to 500, 100 points fit both, and the
// order picks the one that starts at 0. Empty when no range holds the points.
QString levelHolding(Money points)
{
    return dm().queryScalar(QStringLiteral("select hl_sn from jxc_hyfl where hl_jfxx<=? and hl_jfsx>=? order by hl_jfxx,id limit 1"),
                            {points.toVariant(), points.toVariant()});
}

// Points that fall in no range get the level with the lowest start: with ranges 0 to 100 and 200
// to 500, 150 points give the first. "0" is returned only when there are no levels.
QString levelForPoints(Money points)
{
    QString level = levelHolding(points);
    if (level.isEmpty())
        level = dm().queryScalar(QStringLiteral("select hl_sn from jxc_hyfl order by hl_jfxx,id limit 1"));
    return level.isEmpty() ? QStringLiteral("0") : level;
}

// Returns the first failed check, or an empty string. The card comes last because cardTaken asks
// the database, while the others need only the typed data.
QString checkAdd(const MemberData &m)
{
    if (m.card.trimmed().isEmpty())
        return QStringLiteral("会员编号必须填写！");
    if (m.password.trimmed() != m.password2.trimmed())
        return QStringLiteral("两次密码输入不一致！");
    if (m.name.trimmed().isEmpty())
        return QStringLiteral("会员名称必须填写！");
    if (m.stored.isNegative())
        return QStringLiteral("储值金额不能为负数！");
    if (stored(m.card).size() > 32)
        return CardTooLong;
    if (cardTaken(stored(m.card)))
        return QStringLiteral("会员卡号不能重复！");
    return QString();
}

// The opening stored value plus the count-card items this operator has staged, the same two parts
// add divides the payment over.
Money addDue(const MemberData &m, const QString &operatorName)
{
    return m.stored + CountCards::totals(operatorName).amount;
}

// Serves the parts in order, each from cash first, then card, then voucher. Cash 50 and card 100
// over parts of 80 and 70 give cash 50 with card 30, then card 70. For parts that are not
// negative, each share adds up to exactly its part, which lets the journals agree with the amounts
// booked.
QList<PaymentSplit> allocate(const PaymentSplit &total, const QList<Money> &parts)
{
    PaymentSplit left = total;
    QList<PaymentSplit> out;
    for (Money need : parts) {
        PaymentSplit s;
        for (auto [from, to] : {std::pair{&left.cash, &s.cash}, {&left.card, &s.card}, {&left.voucher, &s.voucher}}) {
            // A combined payment can leave negative cash: cash 20 and card 100 for 90 due is 30
            // change, so cash is -10. The inner max counts that as nothing, and a part of 90 is
            // then taken wholly from the card.
            const Money take = std::min(need, std::max(*from, Money()));
            *to = take;
            *from -= take;
            need -= take;
        }
        s.cash += need; // whatever the payment did not cover is counted as cash
        out << s;
    }
    return out;
}

PostingOutcome add(const MemberData &m, const MemberPayment &payment, Money referralBonus,
                   const Documents::PostingContext &context)
{
    QString refusal = checkAdd(m);
    // The payment is looked at only when the data passed, so the operator sees the first problem.
    if (refusal.isEmpty() && !payment.enough())
        refusal = QStringLiteral("付款金额不足，不能保存！");
    return Documents::runPosting(Documents::Kind::TopUp, context, refusal, [&](Documents::Posting &p) {
        // Drawn first because the top-up, the member row and the count items all carry this code.
        const QString sn = nextSerial(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"));
        const QString card = stored(m.card);
        // Read once, so the amount that is split and the uses written to hy_cs belong to the same
        // staged items.
        const StagedTotals staged = CountCards::totals(context.operatorName);
        // Share 0 is the stored value and share 1 the count items. Stored value therefore takes
        // the cash first.
        const QList<PaymentSplit> shares = allocate(payment.appliedSplit(), {m.stored, staged.amount});
        // Runs before the member row exists, so the balance in hy_zhje comes from the insert
        // below, not from this step.
        if (m.stored > Money())
            StoredValue::openingTopUp(p, sn, m.name.trimmed(), m.stored, shares.at(0));
        // A member who follows points gets the level his points call for, and the level chosen in
        // the data is ignored.
        const QString level = m.followsPoints ? levelForPoints(m.points) : m.levelSn;
        dm().execSql(InsertMember,
                     {sn, card, stored(m.name), pinyinInitials(m.name), level, m.cardTypeSn, hashed(m.password),
                      m.points.toVariant(), m.stored.toVariant(), m.enabled ? 1 : 0, m.followsPoints ? 1 : 0,
                      m.hasExpiry ? 1 : 0, m.hasExpiry ? day(m.expiry) : QString(), day(m.birthday), day(m.joined),
                      m.introducerSn, m.sex, sanitizeInputText(m.tele), sanitizeInputText(m.mobile),
                      sanitizeInputText(m.email), sanitizeInputText(m.zjlx), sanitizeInputText(m.zjhm),
                      sanitizeInputText(m.dwzy), sanitizeInputText(m.address), sanitizeInputText(m.qtxx), stored(m.note),
                      staged.uses});
        CountCards::saveStep(p, sn, shares.at(1), false);
        // Null points count as 0, since null plus the bonus would stay null. remove takes the
        // bonus off with the same expression.
        if (!m.introducerSn.isEmpty() && !referralBonus.isZero())
            dm().execSql(QStringLiteral("update jxc_hyxx set hy_jf=round(coalesce(hy_jf,0)+?,4) where hy_sn=?"),
                         {referralBonus.toVariant(), m.introducerSn});
        writeLog(QStringLiteral("新添加会员：") + card, context.operatorName);
        return sn;
    });
}

// Looks only at the typed texts and never at the database. planBatch relies on it, as it converts
// the numbers again without testing the result.
QString checkBatch(const BatchIssue &b)
{
    if (b.prefix.trimmed().isEmpty())
        return QStringLiteral("卡号前缀必须填写！");
    if (b.suffix.trimmed().isEmpty())
        return QStringLiteral("卡号后缀必须填写！");
    if (b.base.trimmed().isEmpty())
        return QStringLiteral("卡号基数必须填写！");
    if (b.count.trimmed().isEmpty())
        return QStringLiteral("卡数量必须填写！");
    // The conversion also fails on a number too large for 64 bits, so such a base or count gets
    // the "digits only" message.
    bool okCount = false, okBase = false;
    const qint64 count = b.count.trimmed().toLongLong(&okCount);
    b.base.trimmed().toLongLong(&okBase);
    if (!okBase || !okCount)
        return QStringLiteral("卡号基数和卡数量只能是数字！");
    if (count == 0)
        return QStringLiteral("卡数量必须大于0！");
    if (b.stored.isNegative())
        return QStringLiteral("储值金额不能为负数！");
    if (b.points.trimmed().isEmpty())
        return QStringLiteral("会员积分必须填写！");
    if (b.password.trimmed() != b.password2.trimmed())
        return QStringLiteral("两次密码输入不一致！");
    return QString();
}

// Works out the card numbers without writing anything. Prefix A, base 007, count 3 and suffix X
// give A7X, A8X and A9X: the base is a number, so its leading zeros are lost.
BatchPlan planBatch(const BatchIssue &b)
{
    BatchPlan plan;
    const qint64 base = b.base.trimmed().toLongLong();
    const qint64 count = b.count.trimmed().toLongLong();
    // Capped before narrowing, so the value fits an int even when the count is refused next.
    plan.wanted = int(std::min<qint64>(count, 1'000'000));
    // Compares against the maximum less the count, because adding base and count first could
    // itself overflow.
    if (count > 1'000'000 || base > std::numeric_limits<qint64>::max() - count) {
        plan.refusal = QStringLiteral("卡数量太大！");
        return plan;
    }
    QSet<QString> seen;
    for (qint64 i = 0; i < count; ++i) {
        const QString card = stored(b.prefix) + QString::number(base + i) + stored(b.suffix);
        // Numbers grow on the way, from 99 to 100 for instance, so the length is tested for each
        // card. One that is too long refuses the whole batch.
        if (card.size() > 32) {
            plan.refusal = CardTooLong;
            return plan;
        }
        // A number already in use is skipped and counted, not refused: with 101 taken, a batch
        // from 100 to 102 has two fresh cards and one duplicate.
        if (seen.contains(card) || cardTaken(card)) {
            ++plan.duplicates;
            continue;
        }
        seen.insert(card);
        plan.fresh << card;
    }
    return plan;
}

BatchResult issueBatch(const BatchIssue &b, const MemberPayment &payment, const Documents::PostingContext &context)
{
    BatchResult r;
    QString refusal = checkBatch(b);
    BatchPlan plan;
    if (refusal.isEmpty()) {
        // Planning queries the database for each card; a failure there becomes the refusal and
        // reaches the operator as a message.
        try {
            plan = planBatch(b);
            refusal = plan.refusal;
        } catch (const DbError &e) {
            refusal = e.message();
        }
    }
    // Only fresh cards are charged. Ten wanted at 50 with two duplicates come to 400, and a
    // payment made out for 500 is refused below because its due differs, as happens when a number
    // was taken after the amount was shown.
    const Money due = b.stored * Money::fromInt(plan.fresh.size());
    if (refusal.isEmpty() && due > Money() && (payment.due != due || !payment.enough()))
        refusal = QStringLiteral("付款金额不足，不能保存！");
    r.wanted = plan.wanted;
    r.duplicates = plan.duplicates;
    // Assigns just the PostingOutcome base of r; the remaining fields keep what is set above and
    // in the lambda.
    static_cast<Documents::PostingOutcome &>(r) = Documents::runPosting(Documents::Kind::TopUp, context, refusal, [&](Documents::Posting &p) {
        SerialSequence codes(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"));
        QList<Money> parts;
        // One equal part per fresh card, so shares.at(i) belongs to card i. Three cards at 50 paid
        // with cash 60 and card 90 get cash 50, then cash 10 with card 40, then card 50.
        for (qsizetype i = 0; i < plan.fresh.size(); ++i)
            parts << b.stored;
        const QList<PaymentSplit> shares = allocate(payment.appliedSplit(), parts);
        const Money points = Money::fromString(b.points.trimmed());
        const QString level = b.followsPoints ? levelForPoints(points) : b.levelSn;
        // Hashed once ahead of the loop, so the cards of a batch share one hash and the work is
        // not repeated for each.
        const QString password = hashed(b.password);
        for (qsizetype i = 0; i < plan.fresh.size(); ++i) {
            const QString &card = plan.fresh.at(i);
            const QString sn = codes.next();
            if (b.stored > Money())
                StoredValue::openingTopUp(p, sn, card, b.stored, shares.at(i));
            // The card number doubles as the name until the member is edited. The join day is
            // bound twice, filling both hy_sr and hy_jrrq, and the closing 0 is hy_cs, as batch
            // cards carry no count items.
            dm().execSql(InsertMember,
                         {sn, card, card, pinyinInitials(card), level, b.cardTypeSn, password, points.toVariant(),
                          b.stored.toVariant(), b.enabled ? 1 : 0, b.followsPoints ? 1 : 0, b.hasExpiry ? 1 : 0,
                          b.hasExpiry ? day(b.expiry) : QString(), day(b.joined), day(b.joined), QString(), QString(),
                          QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                          QString(), 0});
        }
        r.added = int(plan.fresh.size());
        const QString counts[3] = {QStringLiteral("欲添加会员卡数量：") + QString::number(r.wanted),
                                   QStringLiteral("已成功添加会员卡数量：") + QString::number(r.added),
                                   QStringLiteral("因卡号重复而不能添加的会员卡数量：") + QString::number(r.duplicates)};
        writeLog(QStringLiteral("批量发卡添加会员：") + counts[0] + counts[1] + counts[2], context.operatorName);
        r.message = counts[0] + QStringLiteral("\r\n\r\n") + counts[1] + QStringLiteral("\r\n\r\n") + counts[2];
        return QString();
    });
    // The lambda sets added before the posting has ended, so a posting that then fails must not
    // report cards.
    if (!r.ok)
        r.added = 0;
    return r;
}

PostingOutcome update(const QString &memberSn, const MemberData &m, const Documents::PostingContext &context)
{
    // The chain stops at the first failure. Passing memberSn to cardTaken lets the member's
    // unchanged number through.
    QString refusal;
    if (m.card.trimmed().isEmpty())
        refusal = QStringLiteral("会员编号必须填写！");
    else if (m.password.trimmed() != m.password2.trimmed())
        refusal = QStringLiteral("两次密码输入不一致！");
    else if (m.name.trimmed().isEmpty())
        refusal = QStringLiteral("会员名称必须填写！");
    // The stored value is not checked: the edit never writes it, and a member in debt (a negative
    // balance) must still have his name, telephone and card type changeable.
    else if (cardTaken(stored(m.card), memberSn))
        refusal = QStringLiteral("会员编号不能重复！");
    // Card number, stored value and introducer are not among the columns written; replaceCard is
    // what changes the number.
    return Documents::runPosting(Documents::Kind::TopUp, context, refusal, [&](Documents::Posting &) {
        const QString level = m.followsPoints ? levelForPoints(m.points) : m.levelSn;
        // Bound twice, once for the test and once as the value. A blank password keeps the old
        // hash, so an edit cannot remove a password; setPassword can.
        const QString password = hashed(m.password);
        // A date column holding something other than a date keeps it unless it was changed.
        dm().execSql(QStringLiteral(
                         "update jxc_hyxx set hy_name=?,hy_jm=?,hl_sn=?,hh_sn=?,hy_mm=case when coalesce(?,'')='' then hy_mm else ? end,"
                         "hy_jf=?,hy_status=?,hy_sj=?,hy_qx=?,hy_dqrq=?,"
                         "hy_sr=case when coalesce(?,'')='' then hy_sr else ? end,hy_jrrq=case when coalesce(?,'')='' then hy_jrrq else ? end,"
                         "hy_sex=?,hy_tele=?,hy_mobile=?,hy_email=?,hy_zjlx=?,hy_zjhm=?,hy_dwzy=?,hy_address=?,hy_qtxx=?,"
                         "hy_note=? where hy_sn=?"),
                     {stored(m.name), pinyinInitials(m.name), level, m.cardTypeSn, password, password,
                      m.points.toVariant(), m.enabled ? 1 : 0, m.followsPoints ? 1 : 0, m.hasExpiry ? 1 : 0,
                      m.hasExpiry ? QVariant(day(m.expiry)) : QVariant(), day(m.birthday), day(m.birthday),
                      day(m.joined), day(m.joined), m.sex, sanitizeInputText(m.tele), sanitizeInputText(m.mobile),
                      sanitizeInputText(m.email), sanitizeInputText(m.zjlx), sanitizeInputText(m.zjhm),
                      sanitizeInputText(m.dwzy), sanitizeInputText(m.address), sanitizeInputText(m.qtxx),
                      stored(m.note), memberSn});
        writeLog(QStringLiteral("更新会员信息：") + stored(m.card), context.operatorName);
        return memberSn;
    });
}


PostingOutcome replaceCard(const QString &memberSn, const QString &newCard, const QString &oldPassword,
                           const QString &password, const QString &password2, const Documents::PostingContext &context)
{
    // The old card's password must match before the new number is examined. The member's own
    // number is allowed, so a card can be replaced under the same number.
    QString refusal;
    if (newCard.trimmed().isEmpty())
        refusal = QStringLiteral("会员编号必须填写！");
    else if (password.trimmed() != password2.trimmed())
        refusal = QStringLiteral("两次密码输入不一致！");
    else if (!Transfers::passwordMatches(memberSn, oldPassword))
        refusal = QStringLiteral("旧卡密码不正确！");
    else if (stored(newCard).size() > 32)
        refusal = CardTooLong;
    else if (cardTaken(stored(newCard), memberSn))
        refusal = QStringLiteral("会员编号不能重复！");
    return Documents::runPosting(Documents::Kind::TopUp, context, refusal, [&](Documents::Posting &) {
        // Number and password change in one statement. Unlike in update, a blank new password is
        // written and leaves the card without one.
        dm().execSql(QStringLiteral("update jxc_hyxx set hy_bh=?,hy_mm=? where hy_sn=?"),
                     {stored(newCard), hashed(password), memberSn});
        return memberSn;
    });
}

PostingOutcome setPassword(const QString &memberSn, const QString &password, const QString &password2,
                           const Documents::PostingContext &context)
{
    // Two blank entries match, and hashed then stores an empty string, which removes the password.
    // The old password is not asked for.
    const QString refusal = password.trimmed() != password2.trimmed() ? QStringLiteral("两次密码输入不一致！") : QString();
    return Documents::runPosting(Documents::Kind::TopUp, context, refusal, [&](Documents::Posting &) {
        dm().execSql(QStringLiteral("update jxc_hyxx set hy_mm=? where hy_sn=?"), {hashed(password), memberSn});
        return memberSn;
    });
}

QString checkRemove(const QString &memberSn)
{
    // The walk-in member, which the lists leave out and clearPoints skips.
    if (memberSn == QLatin1String("100001"))
        return QStringLiteral("该会员为系统默认会员，不能删除！");
    if (!dm().queryScalar(QStringLiteral("select hy_sn from jxc_lsxsd where hy_sn=? limit 1"), {memberSn}).isEmpty())
        return QStringLiteral("该会员已发生过业务，不能删除！");
    // Any balance other than zero blocks removal, a debt included, and so does a count item with
    // uses left. Null counts as 0 in both tests.
    if (!dm().queryScalar(QStringLiteral("select 1 from jxc_hyxx where hy_sn=? and (coalesce(hy_zhje,0)<>0 or exists "
                                         "(select 1 from jxc_hycs where hy_sn=? and coalesce(hc_cs,0)>0))"),
                          {memberSn, memberSn}).isEmpty())
        return QStringLiteral("该会员卡内还有余额或剩余次数，不能删除！");
    return QString();
}

PostingOutcome remove(const QString &memberSn, Money referralBonus, const Documents::PostingContext &context)
{
    const QString refusal = checkRemove(memberSn);
    return Documents::runPosting(Documents::Kind::TopUp, context, refusal, [&](Documents::Posting &) {
        // Read before the delete, which takes the introducer's code away with the row.
        const QString introducer = dm().queryScalar(QStringLiteral("select coalesce(hy_fsn,'') from jxc_hyxx where hy_sn=?"), {memberSn});
        // Takes the bonus back from the introducer. The amount is the one passed in now, not one
        // recorded when the member was added.
        if (!introducer.isEmpty() && !referralBonus.isZero())
            dm().execSql(QStringLiteral("update jxc_hyxx set hy_jf=round(coalesce(hy_jf,0)-?,4) where hy_sn=?"),
                         {referralBonus.toVariant(), introducer});
        dm().execSql(QStringLiteral("delete from jxc_hyxx where hy_sn=?"), {memberSn});
        return memberSn;
    });
}

PostingOutcome toggleStatus(const QString &memberSn, const Documents::PostingContext &context)
{
    return Documents::runPosting(Documents::Kind::TopUp, context, QString(), [&](Documents::Posting &) {
        // The switch is made inside the statement, so no earlier read can be out of date: 0
        // becomes 1, anything else, null included, becomes 0.
        dm().execSql(QStringLiteral("update jxc_hyxx set hy_status=case when hy_status=0 then 1 else 0 end where hy_sn=?"),
                     {memberSn});
        return memberSn;
    });
}

PostingOutcome clearPoints(const QStringList &memberSns, const Documents::PostingContext &context)
{
    // One posting covers the whole list, and the walk-in member is passed over silently. Only
    // hy_jf is written, so the levels stay as they are.
    return Documents::runPosting(Documents::Kind::TopUp, context, QString(), [&](Documents::Posting &) {
        for (const QString &sn : memberSns)
            if (sn != QLatin1String("100001"))
                dm().execSql(QStringLiteral("update jxc_hyxx set hy_jf=0 where hy_sn=?"), {sn});
        return QString();
    });
}

Documents::PostingOutcome saveCustomCaptions(const QStringList &captions)
{
    return Documents::saveInOneTransaction([&] {
        // Position i belongs to code 100001 + i, so the third caption goes to 100003. Entries past
        // the sixth are ignored, and a blank one leaves the saved caption in place.
        for (int i = 0; i < 6 && i < captions.size(); ++i)
            if (!captions.at(i).trimmed().isEmpty())
                dm().execSql(QStringLiteral("update jxc_hyzdy set hz_name=? where hz_sn=?"),
                             {captions.at(i).trimmed(), QString::number(100001 + i)});
    });
}

// Returns six entries in the positions saveCustomCaptions uses, so the result can be edited and
// passed straight back.
QStringList customCaptions()
{
    QStringList c;
    for (int i = 0; i < 6; ++i)
        c << dm().queryScalar(QStringLiteral("select hz_name from jxc_hyzdy where hz_sn=?"), {QString::number(100001 + i)}).trimmed();
    return c;
}

}
