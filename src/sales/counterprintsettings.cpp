/*
 * Loads and saves the receipt settings held in jxc_posprint. Both directions depend on one column
 * order, which the load reads by position and the save repeats in its value list. The load takes
 * the row with the lowest id, and the save changes that same row and removes the others.
 */
#include "sales/counterprintsettings.h"

#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "documents/smallsave.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace Sales {

namespace {

// The order is a contract: positions 0 to 6 are the switches, 7 to 12 the texts, 13 the print mode
// and 14 the printer. The value list and the update statement in savePosPrintSettings follow it
// too.
const char *const Columns = "pp_zjdy,pp_dkqx,pp_zdqz,pp_xfjf,pp_fkfs,pp_jedx,pp_bzxx,pp_bt1,pp_bt2,pp_jz1,pp_jz2,"
                            "pp_khs,pp_fs,pp_dyfs,pp_dyj";

bool on(const QVariant &v) { return FieldText::isOn(FieldText::text(v, true)); }

}

PosPrintSettings loadPosPrintSettings(bool *exists)
{
    PosPrintSettings s;
    QSqlQuery q = dm().openSelect(QStringLiteral("select %1 from jxc_posprint order by id limit 1").arg(QLatin1String(Columns)));
    const bool found = q.next();
    // Set before the early return, so the caller can tell defaults from a stored row.
    if (exists)
        *exists = found;
    if (!found)
        return s;
    bool *bits[] = {&s.printAfterCheckout, &s.openDrawer, &s.cutPaper, &s.memberFigures, &s.paymentKinds,
                    &s.amountInCapitals, &s.remark};
    for (int i = 0; i < 7; ++i)
        *bits[i] = on(q.value(i));
    QString *texts[] = {&s.title1, &s.title2, &s.footer1, &s.footer2, &s.blankLines, &s.copies};
    for (int i = 0; i < 6; ++i)
        *texts[i] = q.value(7 + i).toString();
    s.printMode = q.value(13).isNull() ? 0 : q.value(13).toInt();
    // A missing printer becomes -1, because 0 is itself a position in the printer list.
    s.printer = q.value(14).isNull() ? -1 : q.value(14).toInt();
    return s;
}

Documents::PostingOutcome savePosPrintSettings(PosPrintSettings s)
{
    // Defaults are filled in before the digit checks, so an empty field is saved as "5" or "1" and
    // not refused.
    s.blankLines = s.blankLines.trimmed().isEmpty() ? QStringLiteral("5") : s.blankLines.trimmed();
    s.copies = s.copies.trimmed().isEmpty() ? QStringLiteral("1") : s.copies.trimmed();
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    // The length limit allows 0 to 99; "100" is refused with the same message as letters.
    if (!digits.match(s.blankLines).hasMatch() || s.blankLines.size() > 2)
        return Documents::PostingOutcome::refused(QStringLiteral("小票空行数只能输入数字！"));
    if (!digits.match(s.copies).hasMatch() || s.copies.size() > 3)
        return Documents::PostingOutcome::refused(QStringLiteral("销售单份数只能输入数字！"));
    const Params values{s.printAfterCheckout ? 1 : 0, s.openDrawer ? 1 : 0, s.cutPaper ? 1 : 0, s.memberFigures ? 1 : 0,
                        s.paymentKinds ? 1 : 0, s.amountInCapitals ? 1 : 0, s.remark ? 1 : 0,
                        s.title1.trimmed(), s.title2.trimmed(), s.footer1.trimmed(), s.footer2.trimmed(),
                        s.blankLines, s.copies, s.printMode, s.printer};
    return Documents::saveInOneTransaction([&] {
        // The one row is changed where it stands; a first save adds it.
        const QString first = dm().queryScalar(QStringLiteral("select min(id) from jxc_posprint"));
        if (first.isEmpty()) {
            dm().execSql(QStringLiteral("insert into jxc_posprint (%1) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                             .arg(QLatin1String(Columns)),
                         values);
            return;
        }
        Params withId = values;
        // The id goes last, to meet the placeholder of the where clause after the fifteen
        // settings.
        withId << first.toLongLong();
        dm().execSql(QStringLiteral("update jxc_posprint set pp_zjdy=?,pp_dkqx=?,pp_zdqz=?,pp_xfjf=?,pp_fkfs=?,pp_jedx=?,"
                                    "pp_bzxx=?,pp_bt1=?,pp_bt2=?,pp_jz1=?,pp_jz2=?,pp_khs=?,pp_fs=?,pp_dyfs=?,pp_dyj=? "
                                    "where id=?"),
                     withId);
        // Clears out extra rows so that a single row remains.
        dm().execSql(QStringLiteral("delete from jxc_posprint where id<>?"), {first.toLongLong()});
    });
}

}
