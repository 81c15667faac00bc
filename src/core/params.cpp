/*
 * Carries the shop's settings between their database tables and the Settings object in memory.
 * readSettings() takes one row from each of four tables and builds a fresh object, which
 * loadSettings() then puts in place of the shared one. The two save functions go the other way,
 * each inside one transaction, and leave the settings in memory untouched, so a saved change shows
 * there only after a later load. Columns are matched by name when read but by position when
 * written.
 */
#include "core/params.h"

#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "core/onetransaction.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/textutil.h"

#include <QSqlRecord>

namespace {

// Chosen by each row reader below; Bit makes fieldText() tell FieldText::text() that the column
// holds a switch.
enum class Kind { Plain, Bit };

// Writes the values into these columns of a single-row table's row, making
// the row when there is none; its other columns keep their values.
void writeOneRow(const QString &table, const QString &columns, const Params &values)
{
    // Joining puts "=?," between the names and the last one gets its own "=?": "a,b" becomes
    // "a=?,b=?". The values must stand in the same order as the names, which may have no blanks
    // around the commas.
    const QString assignments = columns.split(u',').join(QStringLiteral("=?,")) + QStringLiteral("=?");
    // There is no where clause, so 0 rows updated is taken to mean an empty table, and the same
    // values are then inserted. With four values the insert gets "?" and three times ",?". Columns
    // not named start at the table's defaults.
    if (dm().execSql(QStringLiteral("update %1 set %2").arg(table, assignments), values) == 0)
        dm().execSql(QStringLiteral("insert into %1 (%2) values (?%3)")
                         .arg(table, columns, QStringLiteral(",?").repeated(values.size() - 1)),
                     values);
}

// The first row of a single-row table; an empty record when it has none.
QSqlRecord firstRow(const QString &table)
{
    // Ordering by id makes each reading pick the same row should the table hold several.
    QSqlQuery q = dm().openSelect(QStringLiteral("select * from %1 order by id limit 1").arg(table));
    const QSqlRecord row = q.next() ? q.record() : QSqlRecord();
    // One row is all it wants: the statement, kept for the next reading, must
    // not hold its read of the file open once that row is in hand.
    q.finish();
    return row;
}

// The one way from a record to a value for the readers below. A column the record lacks gives a
// null text, not an error, and so does the empty record firstRow() returns for an empty table.
QString fieldText(const QSqlRecord &row, const char *column, Kind kind)
{
    const QString name = QString::fromLatin1(column);
    if (!row.contains(name))
        return QString();
    return FieldText::text(row.value(name), kind == Kind::Bit);
}

int bit(bool on) { return on ? 1 : 0; }

// Gives a plain yes or no; where an absent value must be told from "off", rowSwitch() is the one
// to use.
bool rowBit(const QSqlRecord &row, const char *column)
{
    return FieldText::isOn(fieldText(row, column, Kind::Bit));
}

// toInt() gives 0 for an empty text or one that is not a number, so a missing row reads as 0.
int rowInt(const QSqlRecord &row, const char *column)
{
    return fieldText(row, column, Kind::Plain).toInt();
}

QString rowText(const QSqlRecord &row, const char *column)
{
    return fieldText(row, column, Kind::Plain);
}

// No value without the row (or with NULL).
std::optional<bool> rowSwitch(const QSqlRecord &row, const char *column)
{
    const QString text = fieldText(row, column, Kind::Bit);
    // Tested before isOn(), whose bool could not carry the third state.
    if (text.isEmpty())
        return std::nullopt;
    return FieldText::isOn(text);
}

} // namespace

// An empty table is no error here, but a failed query throws DbError through to the caller, and
// nothing shared has been changed by then.
Settings readSettings()
{
    Settings s;
    const QSqlRecord company = firstRow(QStringLiteral("jxc_company"));
    s.company.name = rowText(company, "c_name");
    s.company.tel = rowText(company, "c_tele");
    s.company.address = rowText(company, "c_address");
    s.company.shortName = rowText(company, "c_jc");

    const QSqlRecord p = firstRow(QStringLiteral("jxc_xtcs"));
    SystemParameters &c = s.params;
    c.purchasePriceMode = rowText(p, "cs_cgdj");
    c.salesPriceMode = rowText(p, "cs_xsdj");
    c.allowPriceEdit = rowBit(p, "cs_xgdj");
    // This switch and cashBank keep "not set" apart from "off" when read. saveSystemSettings()
    // writes an unset one as 0, so after a save they read back with a value.
    c.allowZeroStock = rowSwitch(p, "cs_kc");
    c.originalDocNo = rowBit(p, "cs_ysdh");
    c.autoGoodsCode = rowBit(p, "cs_spbh");
    c.returnOnlySupplied = rowBit(p, "cs_ct");
    c.returnOnlySold = rowBit(p, "cs_xt");
    c.reviewPrices = rowBit(p, "cs_shdj");
    c.cashBank = rowSwitch(p, "cs_xjyh");
    c.costMethod = rowInt(p, "cs_cbjs");
    c.posPriceEdit = rowBit(p, "cs_posdj");
    c.autoPrintDoc = rowBit(p, "cs_djzddy");
    c.autoPrintCopies = rowInt(p, "cs_djzddysl");
    c.autoBarcode = rowBit(p, "cs_tmzdsc");
    c.barcodeMethod = rowText(p, "cs_tmscff");
    c.specialPricePoints = rowBit(p, "cs_tjcyjf");
    c.posPayDecimals = rowInt(p, "cs_posfkws");
    c.posHoldTodayOnly = rowBit(p, "cs_poshooktoday");
    c.stdBarcodeLib = rowBit(p, "cs_barcode");
    c.barcodeDuplicates = rowBit(p, "cs_barunique");
    c.zeroCostSale = rowBit(p, "cs_zerocost");
    c.systemDecimals = rowInt(p, "cs_xsws");

    const QSqlRecord backup = firstRow(QStringLiteral("jxc_backup"));
    s.backup.autoBackup = rowBit(backup, "back_auto");
    s.backup.onExit = rowBit(backup, "back_exit");
    s.backup.hours = rowInt(backup, "back_sj");

    const QSqlRecord j = firstRow(QStringLiteral("jxc_jfsz"));
    MemberPointsSettings &m = s.points;
    // A blank rule leaves the default that MemberPointsSettings starts with, where a plain toInt()
    // would overwrite it with 0. A text such as " 2 " gives 2.
    const QString rule = rowText(j, "jf_jfgz").trimmed();
    if (!rule.isEmpty())
        m.rule = rule.toInt();
    m.amountPerPoint = Money::fromString(rowText(j, "jf_mfje"));
    m.multiLevel = rowBit(j, "jf_djjf");
    m.referrerRatio = Money::fromString(rowText(j, "jf_jsrjf"));
    m.referralBonus = Money::fromString(rowText(j, "jf_jsrjl"));
    m.multiple = Money::fromString(rowText(j, "jf_dbjf"));
    m.multipleFrom = rowText(j, "jf_dbrq1");
    m.multipleTo = rowText(j, "jf_dbrq2");
    m.carryRemainder = rowBit(j, "jf_yelj");
    m.cardOnly = rowBit(j, "jf_hysk");
    m.autoClear = rowBit(j, "jf_qchy");
    m.allowTotalEdit = rowBit(j, "jf_xgxf");
    m.icCardEnabled = rowBit(j, "jf_ick");
    m.icCardType = rowInt(j, "jf_icktype");
    return s;
}

bool loadSettings(QString *error)
{
    try {
        // The reading is finished before the assignment, so a DbError halfway leaves the former
        // settings whole instead of a mix of old and new.
        editSettings() = readSettings();
        return true;
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

// Not everything in s is written: the sales price mode, price review, cost method, automatic
// printing and its copies, automatic barcodes and the barcode method stay as the table has them.
bool saveSystemSettings(const Company &company, const SystemParameters &s, QString *error)
{
    // The emptiness test below sees the cleaned text, so a name made only of blanks is refused,
    // and that happens before any transaction begins.
    const QString name = sanitizeInputText(company.name.trimmed());
    const QString shortName = sanitizeInputText(company.shortName.trimmed());
    if (name.isEmpty() || shortName.isEmpty()) {
        if (error)
            *error = QStringLiteral("公司信息必须填写！");
        return false;
    }
    const QString tel = sanitizeInputText(company.tel.trimmed());
    const QString address = sanitizeInputText(company.address.trimmed());
    // Company and parameters share the transaction, so a failure on the second table also takes
    // back the first.
    return runInOneTransaction([&] {
        // Not done by writeOneRow(), because only a new row gets c_sn; an update must leave the
        // existing one alone.
        if (dm().execSql(QStringLiteral("update jxc_company set c_name=?,c_jc=?,c_tele=?,c_address=?"),
                         {name, shortName, tel, address}) == 0)
            dm().execSql(QStringLiteral("insert into jxc_company (c_sn,c_name,c_jc,c_tele,c_address) values (?,?,?,?,?)"),
                         {QStringLiteral("100001"), name, shortName, tel, address});

        // In place: the columns this window does not show keep their values.
        const Params values{s.purchasePriceMode.toInt(), bit(s.allowPriceEdit), bit(s.allowZeroStock.value_or(false)),
                            bit(s.originalDocNo), bit(s.autoGoodsCode), bit(s.returnOnlySupplied), bit(s.returnOnlySold),
                            bit(s.specialPricePoints), bit(s.posPriceEdit), bit(s.cashBank.value_or(false)),
                            bit(s.posHoldTodayOnly), bit(s.stdBarcodeLib), bit(s.zeroCostSale), bit(s.barcodeDuplicates),
                            s.posPayDecimals, s.systemDecimals};
        // Names and values pair up by position, so a column added here needs its value at the same
        // place in the list above.
        writeOneRow(QStringLiteral("jxc_xtcs"),
                    QStringLiteral("cs_cgdj,cs_xgdj,cs_kc,cs_ysdh,cs_spbh,cs_ct,cs_xt,cs_tjcyjf,cs_posdj,cs_xjyh,"
                                   "cs_poshooktoday,cs_barcode,cs_zerocost,cs_barunique,cs_posfkws,cs_xsws"),
                    values);
    }, error);
}

bool saveBackupSettings(bool autoBackup, int hours, const QString &path, bool onExit, QString *error)
{
    return runInOneTransaction([&] {
        writeOneRow(QStringLiteral("jxc_backup"), QStringLiteral("back_auto,back_sj,back_path,back_exit"),
                    {bit(autoBackup), hours, path, bit(onExit)});
    }, error);
}

// Built anew at each call from the current settings and session; a map kept by the caller does not
// follow later changes.
QMap<QString, QString> companyReportVariables()
{
    const Company &company = currentSettings().company;
    return {{QStringLiteral("comName"), company.name},
            {QStringLiteral("comTele"), company.tel},
            {QStringLiteral("comAddress"), company.address},
            {QStringLiteral("aName"), session().operatorName}};
}
