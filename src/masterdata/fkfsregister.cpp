/*
 * Maintains the payment methods in jxc_fkfs and the expense and income types in jxc_fylx. A
 * payment method is known by a serial drawn when it is added, an expense type by its row id, and
 * removal goes by that same key. Both add functions refuse a blank name before touching the
 * database.
 */
#include "masterdata/fkfsregister.h"
#include "documents/smallsave.h"

#include "core/datamodule.h"
#include "core/codes.h"
#include "core/querymodel.h"
#include "core/textutil.h"

namespace PaymentMethodRegister {

void openList(QueryModel &into)
{
    into.open(QStringLiteral("select * from jxc_fkfs order by id"));
}

Documents::PostingOutcome add(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Documents::PostingOutcome::refused(QStringLiteral("付款方式必须填写！"));
    // Two steps, drawing the serial and inserting the row, so this needs a transaction around
    // both, where the other writes here are single statements.
    return Documents::saveInOneTransaction([&] {
        const QString sn = nextSerial(QStringLiteral("jxc_fkfs"), QStringLiteral("fk_sn"));
        dm().execSql(QStringLiteral("insert into jxc_fkfs (fk_sn,fk_name) values (?,?)"), {sn, sanitizeSearchText(trimmed)});
        return Documents::PostingOutcome::done(sn);
    });
}

Documents::PostingOutcome remove(const QString &sn)
{
    return Documents::writeOneStatement(QStringLiteral("delete from jxc_fkfs where fk_sn=?"), {sn}, sn);
}

}

namespace ExpenseTypeRegister {

void openList(QueryModel &into, int direction)
{
    // Folds every direction but 1 to 0, exactly as add() does when storing; the two must stay
    // alike or added types would not be listed.
    into.open(QStringLiteral("select * from jxc_fylx where fy_fx=? order by id"), {direction == 1 ? 1 : 0});
}

Documents::PostingOutcome add(const QString &name, const QString &note, int direction)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Documents::PostingOutcome::refused(QString());
    Documents::PostingOutcome r = Documents::writeOneStatement(QStringLiteral("insert into jxc_fylx (fy_lx,fy_fx,fy_note) values (?,?,?)"),
                                {sanitizeSearchText(trimmed), direction == 1 ? 1 : 0, sanitizeSearchText(note.trimmed())});
    // On success the number carries the name in the cleaned form that was stored in fy_lx, which
    // may differ from what was typed.
    if (r.ok)
        r.number = sanitizeSearchText(trimmed);
    return r;
}

Documents::PostingOutcome remove(qint64 id)
{
    return Documents::writeOneStatement(QStringLiteral("delete from jxc_fylx where id=?"), {id});
}

}
