/*
 * Maintains the stock phrases for document notes in jxc_djbz and fills query models with them or
 * with notes already used on jxc_jhd. Adding and changing share one check for empty and duplicate
 * text, made in the same transaction as the write that follows it. Database errors in the writing
 * functions are caught and come back as the outcome's message.
 */
#include "system/djbz.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/schema.h"
#include "core/textutil.h"

namespace Djbz {

namespace {

// The duplicate test looks at the text as typed and as it would be stored.
// ownSn must not be a null string: it would bind as NULL and match nothing.
QString checkText(const QString &trimmed, const QString &stored, const QString &ownSn)
{
    if (trimmed.isEmpty())
        return QStringLiteral("备注信息必须填写！");
    // Leaving out the row numbered ownSn lets a phrase be saved again unchanged. The coalesce is
    // needed because NULL<>? is not true in SQL, which would hide rows without a number from the
    // test.
    if (!dm().queryScalar(QStringLiteral("select dj_name from jxc_djbz where (dj_name=? or dj_name=?) and coalesce(dj_sn,'')<>?"),
                          {trimmed, stored, ownSn})
             .isEmpty())
        return QStringLiteral("备注信息不能重复！");
    return {};
}

} // namespace

Documents::PostingOutcome add(const QString &text)
{
    Documents::PostingOutcome r;
    const QString trimmed = text.trimmed();
    const QString stored = sanitizeSearchText(trimmed);
    try {
        Transaction tx;
        r.error = checkText(trimmed, stored, QStringLiteral(""));
        if (!r.error.isEmpty())
            return r;
        // Drawn only after the text has passed, and inside the transaction that inserts it.
        r.number = nextSerial(QStringLiteral("jxc_djbz"), QStringLiteral("dj_sn"));
        dm().execSql(QStringLiteral("insert into jxc_djbz (dj_sn,dj_name,dj_pl) values (?,?,0)"), {r.number, stored});
        tx.commit();
        r.ok = true;
    } catch (const DbError &e) {
        r.error = e.message();
        // The number may already be set when the insert or commit fails; it is cleared so the
        // caller never gets the number of a phrase that was not stored.
        r.number.clear();
    }
    return r;
}

Documents::PostingOutcome modify(const QString &sn, const QString &text)
{
    Documents::PostingOutcome r;
    // Set at once, so a refused change still tells which phrase it was about.
    r.number = sn;
    const QString trimmed = text.trimmed();
    const QString stored = sanitizeSearchText(trimmed);
    try {
        Transaction tx;
        r.error = checkText(trimmed, stored, sn);
        if (!r.error.isEmpty())
            return r;
        dm().execSql(QStringLiteral("update jxc_djbz set dj_name=? where dj_sn=?"), {stored, sn});
        tx.commit();
        r.ok = true;
    } catch (const DbError &e) {
        r.error = e.message();
    }
    return r;
}

Documents::PostingOutcome remove(const QString &sn)
{
    try {
        Transaction tx;
        dm().execSql(QStringLiteral("delete from jxc_djbz where dj_sn=?"), {sn});
        tx.commit();
    } catch (const DbError &e) {
        return Documents::PostingOutcome::refused(e.message());
    }
    return Documents::PostingOutcome::done(sn);
}

void openPhrases(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_djbz order by id"));
}

void openHistory(QueryModel &into)
{
    // A NULL note fails the <> test just as an empty one does. Notes used more than once are
    // listed each time.
    into.open(QStringLiteral("select j_note from jxc_jhd where j_note<>'' order by id limit ?"), {HistoryLimit});
}

QString textOf(const QString &sn)
{
    return dm().queryScalar(QStringLiteral("select dj_name from jxc_djbz where dj_sn=?"), {sn});
}

int maxLength()
{
    // Taken from the schema, so the limit follows the column's width.
    return Schema::columnWidth(QStringLiteral("jxc_djbz"), QStringLiteral("dj_name"));
}

}
