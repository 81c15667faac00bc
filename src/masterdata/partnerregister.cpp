/*
 * Keeps the customer and supplier registers with one set of code: the PartnerKind picks a KindSpec
 * of table names, column names and messages, and the statements shared by both kinds are built
 * from it. Adding and modifying test the input and write inside one transaction, with the
 * partner's row and its opening voucher going through the posting frame together. Refusals travel
 * back as outcomes carrying the text to show. Business found in the kind's lock tables freezes a
 * partner's name and opening amount, while a separate list of tables decides whether it may be
 * deleted. A customer's balance holds the opening as entered, a supplier's holds it negated, with
 * ghs_lwje2 as the copy of opposite sign.
 */
#include "masterdata/partnerregister.h"
#include "documents/smallsave.h"

#include "core/datamodule.h"
#include "core/session.h"
#include "core/schema.h"
#include "core/codes.h"
#include "core/lookup.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "documents/postingframe.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// Column names and texts of one partner kind.
struct KindSpec {
    // Filled by position in spec(), so the order of the fields is part of the contract: a field
    // moved or inserted here without the same change in both initialisers shifts the later texts
    // into the wrong members.
    QString table, sn, name, jm, lxr, tele, address, note, lwje, isDefault, pl, forbid, typeCol;
    QString typeTable, typeSn, typeDefault;
    QString fkTable, fkSn, fkDate, fkMethod, fkOpen, fkPaid, fkNote, prefix, openingMethod;
    QStringList lockTables, deleteTables;
    QString msgNameRequired, msgExists, msgBusiness, msgBuiltin, msgTypeRequired, msgTypeInUse;
    // The condition that keeps the business tables to the kind's own series:
    // a sale, return or voucher naming a member (hy_sn) is never the business
    // of a customer that shares its code.
    QString ownRows;
};

// Both descriptions are static and built once, so the returned reference stays valid and callers
// may keep it or capture it in their lambdas.
const KindSpec &spec(PartnerKind kind)
{
    static const KindSpec customer{
        "jxc_khxx", "kh_sn", "kh_name", "kh_jm", "kh_lxr", "kh_tele", "kh_address", "kh_note", "kh_lwje",
        "kh_default", "kh_pl", "kh_forbid", "kt_name",
        "jxc_khtype", "kt_sn", "kt_default",
        "jxc_khfk", "kf_sn", "kf_fkrq", "kf_fkfs", "kf_fkje", "kf_je", "kf_note", "KF", "期初应收",
        {"jxc_lsxsd", "jxc_xsthd", "jxc_khfk"}, {"jxc_lsxsd", "jxc_posxsd"},
        "客户名称必须填写！", "客户已经存在！", "该客户已发生过业务，不能删除！",
        "该客户为系统内置客户，不能删除！", "客户类型名称必须填写！", "该类型客户在使用，不能删除！",
        " and coalesce(hy_sn,'')=''"};
    // The supplier leaves out the last member, ownRows, which stays empty and adds no condition to
    // the business queries; the supplier tables are searched by ghs_sn alone.
    static const KindSpec supplier{
        "jxc_ghsxx", "ghs_sn", "ghs_name", "ghs_jm", "ghs_lxr", "ghs_tele", "ghs_address", "ghs_note", "ghs_lwje",
        "ghs_default", "ghs_pl", "ghs_forbid", "gt_name",
        "jxc_ghstype", "gt_sn", "gt_default",
        "jxc_ghsfk", "gf_sn", "gf_fkrq", "gf_fkfs", "gf_fkje", "gf_je", "gf_note", "GF", "期初应付",
        {"jxc_jhd", "jxc_thd", "jxc_ghsfk"}, {"jxc_jhd"},
        "供货商名称必须填写！", "供货商已经存在！", "该供货商已发生过业务，不能删除！",
        "该供货商为系统内置供货商，不能删除！", "供货商类型名称必须填写！", "该类型供货商在使用，不能删除！"};
    return kind == PartnerKind::Customer ? customer : supplier;
}

// The supplier's note column is cut to 64 characters before it is stored.
constexpr int kSupplierNoteLength = 64;

// Read from the schema rather than written down here, so the limit follows the voucher table's
// note column when that changes.
int voucherNoteLength(PartnerKind kind)
{
    const KindSpec &s = spec(kind);
    return Schema::columnWidth(s.fkTable, s.fkNote);
}

QString stored(const QString &typed) { return storedText(typed); }

bool nameTaken(const KindSpec &s, const QString &typedName)
{
    // The typed form and the form it is stored in both count: a name the
    // safe-text change alters would otherwise slip past the test.
    return !dm().queryScalar(QStringLiteral("select %1 from %2 where %1=? or %1=? limit 1").arg(s.name, s.table),
                             {typedName, sanitizeInputText(typedName)})
                .isEmpty();
}

// The cut comes before the character change, which swaps one character for one, so a supplier's
// note of 70 characters is stored as 64 and does not grow again. A customer's note is not cut.
QString storedNote(PartnerKind kind, const QString &trimmedNote)
{
    return sanitizeInputText(kind == PartnerKind::Supplier ? trimmedNote.left(kSupplierNoteLength) : trimmedNote);
}

// Touches every row of the table, so it has to run before the new default is written; afterwards
// it would wipe that flag as well.
void clearDefaultFlag(const KindSpec &s) { dm().execSql(QStringLiteral("update %1 set %2=0").arg(s.table, s.isDefault)); }

// The opening amount's voucher row, when the amount is not 0: a new row of
// the kind's series, or for a supplier the opening row a removed supplier of
// the same code left behind, rewritten. voucherAmount is the negated opening.
void writeOpeningVoucher(Documents::Posting &p, PartnerKind kind, const QString &code, Money voucherAmount,
                         const QString &note)
{
    // Callers pass a nonzero amount and run inside a posting, whose context supplies the date and
    // the operator. The note goes in uncut, which is why add and modify test its length first.
    const Ledger::VoucherSeries series =
        kind == PartnerKind::Customer ? Ledger::VoucherSeries::Customer : Ledger::VoucherSeries::Supplier;
    // The number, the first member, is left empty: whether one is needed is known only after the
    // rewrite below has been tried.
    Ledger::VoucherRow row{QString(), p.context.today.toString(QStringLiteral("yyyy-MM-dd")), spec(kind).openingMethod,
                           voucherAmount, note, Money(), defaultEmployeeSn(), p.context.operatorName, code, QString(),
                           QString()};
    // The leftover row exists because remove() deletes only the partner's own row, and nextSerial
    // can hand out the removed code again when it was the largest.
    if (kind == PartnerKind::Supplier && p.voucher.rewriteOpening(series, row))
        return;
    // Taken only when a new row is really written, so a rewritten opening row uses up no number.
    row.number = p.takeNumber(p.context.today, QString());
    p.voucher.write(series, row);
}

// A save of the register that may write an opening voucher runs in the
// posting frame of the kind's vouchers: the partner's row and its voucher in
// one transaction, the voucher numbered and stamped as every voucher is.
Documents::PostingOutcome runOpeningPosting(PartnerKind kind, const std::function<QString(Documents::Posting &)> &write)
{
    // The write callback gets the running posting and returns the partner's code. Callers do their
    // refusal tests before this point, so the posting starts only with input that has passed them.
    const Documents::PostingOutcome o = Documents::runPosting(
        kind == PartnerKind::Customer ? Documents::Kind::CustomerReceipt : Documents::Kind::SupplierPayment,
        Documents::PostingContext::forOperator(session().operatorName), QString(), write);
    // Only the number or the error text is handed on, as a fresh outcome.
    return o.ok ? Documents::PostingOutcome::done(o.number) : Documents::PostingOutcome::refused(o.error);
}

// Refusal for input that cannot be stored whole; "" when it fits.
// The voucher's note column is shorter than the partner's note box.
QString inputRefusal(PartnerKind kind, const PartnerInput &in, bool writesVoucher)
{
    // The length is taken from the trimmed note before any cut, since the voucher receives that
    // whole text even where the supplier's own row keeps just 64 characters. Without a voucher no
    // limit applies here.
    const int limit = voucherNoteLength(kind);
    if (writesVoucher && in.note.trimmed().size() > limit)
        return QStringLiteral("有期初金额时，备注不能超过%1个字符！").arg(limit);
    return QString();
}

}

namespace PartnerRegister {

int openingNoteLimit(PartnerKind kind) { return voucherNoteLength(kind); }

// The name is tested before the transaction opens, as that needs no database. The duplicate test,
// the new code, the insert and the voucher then share one transaction, so they stand or fall
// together.
Documents::PostingOutcome add(PartnerKind kind, const PartnerInput &in)
{
    const KindSpec &s = spec(kind);
    const QString name = in.name.trimmed();
    if (name.isEmpty())
        return Documents::PostingOutcome::refused(s.msgNameRequired);
    // Rounded before it is tested for zero, so an opening of 0.004 counts as 0 and writes no
    // voucher, and the row and the voucher carry the same figure.
    const Money opening = in.opening.rounded(2);
    return Documents::saveInOneTransaction([&] {
        if (nameTaken(s, name))
            return Documents::PostingOutcome::refused(s.msgExists);
        if (QString r = inputRefusal(kind, in, !opening.isZero()); !r.isEmpty())
            return Documents::PostingOutcome::refused(r);
        return runOpeningPosting(kind, [&](Documents::Posting &p) {
            if (in.isDefault)
                clearDefaultFlag(s);
            // In an empty table this gives 100001, the code that deleteRefusal treats as built in.
            const QString code = nextSerial(s.table, s.sn);
            // The order of these 13 columns has to match the values below one for one; the
            // supplier's extra column goes to the end of both lists.
            const QString cols = QStringList{s.sn, s.name, s.jm, s.lxr, s.tele, s.address, s.note, s.lwje,
                                             s.isDefault, s.forbid, s.pl, s.typeCol, QStringLiteral("z_name")}
                                     .join(QLatin1Char(','));
            // An opening of 500 is stored as 500 for a customer and as -500 for a supplier, whose
            // ghs_lwje2 takes the 500. The voucher amount is -500 for both.
            const Money balance = kind == PartnerKind::Customer ? opening : -opening;
            Params values{code, stored(name), pinyinInitials(name), stored(in.contact), stored(in.telephone),
                          in.address.trimmed(), storedNote(kind, in.note.trimmed()), balance.toVariant(),
                          in.isDefault ? 1 : 0, in.forbidden ? 1 : 0, 0, in.typeName, in.zoneName};
            QString sql = QStringLiteral("insert into %1 (%2").arg(s.table, cols);
            if (kind == PartnerKind::Supplier) {
                sql += QStringLiteral(",ghs_lwje2");
                values << opening.toVariant();
            }
            // The placeholders are counted from the values, after the supplier's extra one was
            // added, so there are 13 or 14 without a second count to maintain.
            sql += QStringLiteral(") values (") + QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
            dm().execSql(sql, values);
            if (!opening.isZero())
                writeOpeningVoucher(p, kind, code, -opening, in.note.trimmed());
            return code;
        });
    });
}

// An unknown code returns the record with found not set to true, so callers test that before they
// use the values.
PartnerRecord load(PartnerKind kind, const QString &code)
{
    const KindSpec &s = spec(kind);
    PartnerRecord rec;
    // A supplier's opening is read from ghs_lwje2 below, so that column is first derived again
    // from ghs_lwje. Loading a supplier therefore also updates the supplier table.
    if (kind == PartnerKind::Supplier)
        syncSupplierShownAmounts();
    QSqlQuery q = dm().openSelect(QStringLiteral("select * from %1 where %2=?").arg(s.table, s.sn), {code});
    if (!q.next())
        return rec;
    rec.found = true;
    rec.code = code;
    PartnerInput &v = rec.values;
    v.name = q.value(s.name).toString();
    v.contact = q.value(s.lxr).toString();
    v.telephone = q.value(s.tele).toString();
    v.address = q.value(s.address).toString();
    v.note = q.value(s.note).toString();
    v.typeName = q.value(s.typeCol).toString();
    v.zoneName = q.value(QStringLiteral("z_name")).toString();
    v.opening = Money::fromVariant(q.value(kind == PartnerKind::Customer ? s.lwje : QStringLiteral("ghs_lwje2")));
    v.isDefault = q.value(s.isDefault).toInt() != 0;
    v.forbidden = q.value(s.forbid).toInt() != 0;
    // The same test that modify repeats for itself, so this value serves to show the state, not to
    // enforce it.
    rec.locked = hasBusiness(kind, code);
    return rec;
}

Documents::PostingOutcome modify(PartnerKind kind, const QString &code, const PartnerInput &in)
{
    const KindSpec &s = spec(kind);
    return Documents::saveInOneTransaction([&] {
        // Determined again inside the transaction instead of being taken from the caller, because
        // business may have been posted since the record was loaded.
        const bool locked = hasBusiness(kind, code);
        QSqlQuery q = dm().openSelect(QStringLiteral("select %1 from %2 where %3=?").arg(s.name, s.table, s.sn), {code});
        if (!q.next())
            return Documents::PostingOutcome::refused(kind == PartnerKind::Customer ? QStringLiteral("该客户不存在！") : QStringLiteral("该供货商不存在！"));
        // A locked partner keeps the stored name whatever reaches us.
        const QString name = locked ? q.value(0).toString() : in.name.trimmed();
        // The name has been copied out by now, so the select can be ended before the updates on
        // the same table begin.
        q = QSqlQuery();
        if (name.isEmpty())
            return Documents::PostingOutcome::refused(s.msgNameRequired);
        const Money opening = in.opening.rounded(2);
        // A locked partner's opening amount is ignored without a refusal, so its note is not held
        // to the voucher's limit either.
        const bool writesOpening = !locked && !opening.isZero();
        if (QString r = inputRefusal(kind, in, writesOpening); !r.isEmpty())
            return Documents::PostingOutcome::refused(r);

        // Also used when no voucher is due, so that a change with and without an opening amount
        // takes the same path.
        return runOpeningPosting(kind, [&](Documents::Posting &p) {
            if (in.isDefault)
                clearDefaultFlag(s);
            QStringList sets{s.name, s.jm, s.lxr, s.tele, s.address, s.note, s.isDefault, s.forbid, s.typeCol, QStringLiteral("z_name")};
            Params values{stored(name), pinyinInitials(name), stored(in.contact), stored(in.telephone), stored(in.address),
                          storedNote(kind, in.note.trimmed()), in.isDefault ? 1 : 0, in.forbidden ? 1 : 0, in.typeName, in.zoneName};
            // For a locked partner the amount columns stay out of the statement altogether and
            // keep what is stored, whatever the input says.
            if (!locked) {
                sets << s.lwje;
                values << (kind == PartnerKind::Customer ? opening : -opening).toVariant();
                if (kind == PartnerKind::Supplier) {
                    sets << QStringLiteral("ghs_lwje2");
                    values << opening.toVariant();
                }
            }
            // Has to come last, as it fills the placeholder of the where clause after those of the
            // set list.
            values << code;
            // The join puts "=?," between the names and the pattern adds the final "=?", so a list
            // of a, b and c becomes a=?,b=?,c=?.
            dm().execSql(QStringLiteral("update %1 set %2=? where %3=?").arg(s.table, sets.join(QStringLiteral("=?,")), s.sn), values);
            if (writesOpening)
                writeOpeningVoucher(p, kind, code, -opening, in.note.trimmed());
            return code;
        });
    });
}

// Stops at the first table with a matching row. The kind's voucher table is among those searched,
// so a partner with a voucher there is locked even if it has never traded.
bool hasBusiness(PartnerKind kind, const QString &code)
{
    const KindSpec &s = spec(kind);
    for (const QString &t : s.lockTables)
        if (!dm().queryScalar(QStringLiteral("select %1 from %2 where %1=?%3 limit 1").arg(s.sn, t, s.ownRows), {code})
                 .isEmpty())
            return true;
    return false;
}

// Searches deleteTables, not lockTables, so being locked and being undeletable are different
// things: a supplier whose only rows are in jxc_ghsfk is locked but may still be removed.
QString deleteRefusal(PartnerKind kind, const QString &code)
{
    const KindSpec &s = spec(kind);
    for (const QString &t : s.deleteTables)
        if (!dm().queryScalar(QStringLiteral("select %1 from %2 where %1=?%3 limit 1").arg(s.sn, t, s.ownRows), {code})
                 .isEmpty())
            return s.msgBusiness;
    // Tested after the business search, so a built-in partner with business gets the business
    // message.
    if (code == QLatin1String("100001"))
        return s.msgBuiltin;
    return QString();
}

// The refusal is worked out inside the transaction that deletes, so a caller's earlier
// deleteRefusal is only a preview. Voucher rows of the partner stay on file.
Documents::PostingOutcome remove(PartnerKind kind, const QString &code)
{
    const KindSpec &s = spec(kind);
    return Documents::saveInOneTransaction([&] {
        if (QString r = deleteRefusal(kind, code); !r.isEmpty())
            return Documents::PostingOutcome::refused(r);
        dm().execSql(QStringLiteral("delete from %1 where %2=?").arg(s.table, s.sn), {code});
        return Documents::PostingOutcome::done(code);
    });
}

// Changes the flag alone and needs no business test: the row and its history stay, and openInUse
// simply stops listing the partner.
Documents::PostingOutcome setForbidden(PartnerKind kind, const QString &code, bool forbidden)
{
    const KindSpec &s = spec(kind);
    return Documents::saveInOneTransaction([&] {
        dm().execSql(QStringLiteral("update %1 set %2=? where %3=?").arg(s.table, s.forbid, s.sn), {forbidden ? 1 : 0, code});
        return Documents::PostingOutcome::done(code);
    });
}

// Overwrites ghs_lwje2 in every supplier row, so ghs_lwje is the figure that counts: -500 there
// shows as 500. A value written to ghs_lwje2 alone is lost at the next call.
void syncSupplierShownAmounts()
{
    dm().execSql(QStringLiteral("update jxc_ghsxx set ghs_lwje2=-1*ghs_lwje"));
}

// The amount goes into the voucher with the sign it is given, whereas add and modify negate the
// opening before they hand it over. The supplier's own row is not touched.
void saveSupplierOpeningPayable(const QString &code, Money amount, const QString &note)
{
    const Documents::PostingOutcome r = runOpeningPosting(PartnerKind::Supplier, [&](Documents::Posting &p) {
        writeOpeningVoucher(p, PartnerKind::Supplier, code, amount, note);
        return code;
    });
    // There is no outcome to return, so a refusal leaves as an exception and callers have to be
    // ready for it.
    if (!r.ok)
        throw Refusal(r.error);
}

// Makes a partner of the target kind from one of the opposite kind. No opening amount is carried
// over, so no voucher arises and the posting frame is not needed.
Documents::PostingOutcome copyFrom(PartnerKind target, const QString &sourceCode)
{
    const KindSpec &t = spec(target);
    const KindSpec &src = spec(target == PartnerKind::Customer ? PartnerKind::Supplier : PartnerKind::Customer);
    return Documents::saveInOneTransaction([&] {
        QSqlQuery q = dm().openSelect(QStringLiteral("select * from %1 where %2=?").arg(src.table, src.sn), {sourceCode});
        // A missing source is refused with an empty text, so callers cannot take an empty error
        // for success.
        if (!q.next())
            return Documents::PostingOutcome::refused(QString());
        const QString name = q.value(src.name).toString();
        // The texts are taken as the source row holds them, without another change of characters;
        // only the initials are worked out anew from the name.
        Params values{name, pinyinInitials(name), q.value(src.lxr), q.value(src.tele), q.value(src.address),
                      q.value(src.note), q.value(src.typeCol), q.value(QStringLiteral("z_name"))};
        q = QSqlQuery();
        if (!dm().queryScalar(QStringLiteral("select %1 from %2 where %1=? limit 1").arg(t.name, t.table), {name}).isEmpty())
            return Documents::PostingOutcome::refused(t.msgExists);
        // The copy gets the next code of its own table; the two registers count separately, so the
        // source's code is not reused.
        const QString code = nextSerial(t.table, t.sn);
        values.prepend(code);
        QStringList cols{t.sn, t.name, t.jm, t.lxr, t.tele, t.address, t.note, t.typeCol, QStringLiteral("z_name"),
                         t.isDefault, t.forbid, t.lwje, t.pl};
        // These zeros belong to the last four columns: not the default, not forbidden, no balance,
        // and 0 in the pl column. With the code put in front, that makes 13 values for 13 columns.
        values << 0 << 0 << 0 << 0;
        if (target == PartnerKind::Supplier) {
            cols << QStringLiteral("ghs_lwje2");
            values << 0;
        }
        dm().execSql(QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(t.table, cols.join(QLatin1Char(',')), QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                     values);
        return Documents::PostingOutcome::done(code);
    });
}

// An empty typeSn means a new type, which gets the next code; otherwise the type with that code is
// updated. The outcome carries the code in both cases.
Documents::PostingOutcome saveType(PartnerKind kind, const QString &typeSn, const QString &name, bool isDefault)
{
    const KindSpec &s = spec(kind);
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Documents::PostingOutcome::refused(s.msgTypeRequired);
    // Measured on the trimmed name, before the change to its stored form, and refused instead of
    // cut.
    if (const int limit = Schema::columnWidth(s.typeTable, s.typeCol); trimmed.size() > limit)
        return Documents::PostingOutcome::refused(QStringLiteral("类型名称不能超过%1个字符！").arg(limit));
    return Documents::saveInOneTransaction([&] {
        // Cleared for all types first, so that the row written below is the only one left with the
        // flag.
        if (isDefault)
            dm().execSql(QStringLiteral("update %1 set %2=0").arg(s.typeTable, s.typeDefault));
        QString sn = typeSn;
        if (sn.isEmpty()) {
            sn = nextSerial(s.typeTable, s.typeSn);
            dm().execSql(QStringLiteral("insert into %1 (%2,%3,%4) values (?,?,?)").arg(s.typeTable, s.typeSn, s.typeCol, s.typeDefault),
                         {sn, stored(trimmed), isDefault ? 1 : 0});
        } else {
            dm().execSql(QStringLiteral("update %1 set %2=?,%3=? where %4=?").arg(s.typeTable, s.typeCol, s.typeDefault, s.typeSn),
                         {stored(trimmed), isDefault ? 1 : 0, sn});
        }
        return Documents::PostingOutcome::done(sn);
    });
}

// Partners hold the type's name, not its code, so the search for users of a type goes by name.
QString typeDeleteRefusal(PartnerKind kind, const QString &typeName)
{
    const KindSpec &s = spec(kind);
    if (!dm().queryScalar(QStringLiteral("select %1 from %2 where %1=? limit 1").arg(s.typeCol, s.table), {typeName}).isEmpty())
        return s.msgTypeInUse;
    return QString();
}

Documents::PostingOutcome removeType(PartnerKind kind, const QString &typeSn)
{
    const KindSpec &s = spec(kind);
    return Documents::saveInOneTransaction([&] {
        // The caller knows the type by its code, so the name has to be read before the row is
        // deleted, both for the use test and because it is gone afterwards.
        const QString name = dm().queryScalar(QStringLiteral("select %1 from %2 where %3=?").arg(s.typeCol, s.typeTable, s.typeSn), {typeSn});
        if (QString r = typeDeleteRefusal(kind, name); !r.isEmpty())
            return Documents::PostingOutcome::refused(r);
        dm().execSql(QStringLiteral("delete from %1 where %2=?").arg(s.typeTable, s.typeSn), {typeSn});
        return Documents::PostingOutcome::done(typeSn);
    });
}

void openList(QueryModel &into, PartnerKind kind)
{
    into.open(QStringLiteral("select * from %1 order by id").arg(spec(kind).table));
}

void openInUse(QueryModel &into, PartnerKind kind)
{
    const KindSpec &s = spec(kind);
    // Only rows holding exactly 0 qualify; in SQL a NULL flag would fail the comparison too, which
    // is why the inserts here always write the column.
    into.open(QStringLiteral("select * from %1 where %2=0 order by id").arg(s.table, s.forbid));
}

void openTypes(QueryModel &into, PartnerKind kind)
{
    into.open(QStringLiteral("select * from %1 order by id").arg(spec(kind).typeTable));
}

// Works because typeCol names the same column in the type table and in the partner table: the name
// chosen from the list is the text the partner row stores.
ComboSource typeNames(PartnerKind kind)
{
    ComboSource source;
    source.table = spec(kind).typeTable;
    source.shownColumn = spec(kind).typeCol;
    source.blankItem = true;
    return source;
}

}
