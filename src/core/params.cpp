#include "core/params.h"

#include "core/datamodule.h"
#include "core/fieldtext.h"
#include "core/globals.h"
#include "core/textutil.h"

#include <QSqlRecord>

namespace {

enum class Kind { Plain, Bit };

struct Setting {
    QString *value;
    const char *column;
    Kind kind;
};

const Setting kCompany[] = {
    {&gCompanyName, "c_name", Kind::Plain},
    {&gCompanyTel, "c_tele", Kind::Plain},
    {&gCompanyAddress, "c_address", Kind::Plain},
    {&gCompanyShortName, "c_jc", Kind::Plain},
};

const Setting kParameters[] = {
    {&gParamPurchasePriceMode, "cs_cgdj", Kind::Plain},
    {&gParamSalesPriceMode, "cs_xsdj", Kind::Plain},
    {&gParamAllowPriceEdit, "cs_xgdj", Kind::Bit},
    {&gParamAllowZeroStock, "cs_kc", Kind::Bit},
    {&gParamOriginalDocNo, "cs_ysdh", Kind::Bit},
    {&gParamAutoGoodsCode, "cs_spbh", Kind::Bit},
    {&gParamReturnOnlySupplied, "cs_ct", Kind::Bit},
    {&gParamReturnOnlySold, "cs_xt", Kind::Bit},
    {&gParamShdj, "cs_shdj", Kind::Bit},
    {&gParamCashBank, "cs_xjyh", Kind::Bit},
    {&gParamCostMethod, "cs_cbjs", Kind::Plain},
    {&gParamPosPriceEdit, "cs_posdj", Kind::Bit},
    {&gParamAutoPrintDoc, "cs_djzddy", Kind::Bit},
    {&gParamAutoPrintCopies, "cs_djzddysl", Kind::Plain},
    {&gParamAutoBarcode, "cs_tmzdsc", Kind::Bit},
    {&gParamBarcodeMethod, "cs_tmscff", Kind::Plain},
    {&gParamSpecialPricePoints, "cs_tjcyjf", Kind::Bit},
    {&gParamPosPayDecimals, "cs_posfkws", Kind::Plain},
    {&gParamPosHoldTodayOnly, "cs_poshooktoday", Kind::Bit},
    {&gParamStdBarcodeLib, "cs_barcode", Kind::Bit},
    {&gParamBarcodeDuplicates, "cs_barunique", Kind::Bit},
    {&gParamZeroCostSale, "cs_zerocost", Kind::Bit},
};

const Setting kPoints[] = {
    {&gPointsRule, "jf_jfgz", Kind::Plain},
    {&gPointsAmountPerPoint, "jf_mfje", Kind::Plain},
    {&gPointsMultiLevel, "jf_djjf", Kind::Bit},
    {&gPointsReferrerRatio, "jf_jsrjf", Kind::Plain},
    {&gPointsReferralBonus, "jf_jsrjl", Kind::Plain},
    {&gPointsMultiple, "jf_dbjf", Kind::Plain},
    {&gPointsMultipleFrom, "jf_dbrq1", Kind::Plain},
    {&gPointsMultipleTo, "jf_dbrq2", Kind::Plain},
    {&gPointsCarryRemainder, "jf_yelj", Kind::Bit},
    {&gMemberCardOnly, "jf_hysk", Kind::Bit},
    {&gMemberAutoClear, "jf_qchy", Kind::Bit},
    {&gMemberAllowTotalEdit, "jf_xgxf", Kind::Bit},
    {&gIcCardEnabled, "jf_ick", Kind::Bit},
    {&gIcCardType, "jf_icktype", Kind::Plain},
};

// The first row of a single-row table; an empty record when it has none.
QSqlRecord firstRow(const QString &table)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select * from %1 order by id limit 1").arg(table));
    if (!q.next())
        return QSqlRecord();
    return q.record();
}

QString fieldText(const QSqlRecord &row, const char *column, Kind kind)
{
    const QString name = QString::fromLatin1(column);
    if (!row.contains(name))
        return QString();
    return FieldText::text(row.value(name), kind == Kind::Bit);
}

template <size_t N>
void loadRow(const QString &table, const Setting (&settings)[N])
{
    const QSqlRecord row = firstRow(table);
    for (const Setting &s : settings)
        *s.value = fieldText(row, s.column, s.kind);
}

int bit(bool on) { return on ? 1 : 0; }

bool rowBit(const QSqlRecord &row, const char *column)
{
    return FieldText::isOn(fieldText(row, column, Kind::Bit));
}

int rowInt(const QSqlRecord &row, const char *column)
{
    return fieldText(row, column, Kind::Plain).toInt();
}

} // namespace

bool loadSystemParameters(QString *error)
{
    try {
        loadRow(QStringLiteral("jxc_company"), kCompany);
        loadRow(QStringLiteral("jxc_xtcs"), kParameters);
        loadRow(QStringLiteral("jxc_jfsz"), kPoints);

        const QSqlRecord backup = firstRow(QStringLiteral("jxc_backup"));
        gBackupHours = backup.isEmpty() ? 0 : rowInt(backup, "back_sj");
        gBackupAuto = fieldText(backup, "back_auto", Kind::Bit);
        gBackupOnExit = fieldText(backup, "back_exit", Kind::Bit);
        // Readers of these two test for "1".
        if (gBackupAuto == QLatin1String("True"))
            gBackupAuto = QStringLiteral("1");
        if (gBackupOnExit == QLatin1String("True"))
            gBackupOnExit = QStringLiteral("1");
        return true;
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

SystemSettings readSystemSettings()
{
    SystemSettings s;
    const QSqlRecord company = firstRow(QStringLiteral("jxc_company"));
    s.companyName = fieldText(company, "c_name", Kind::Plain);
    s.companyShortName = fieldText(company, "c_jc", Kind::Plain);
    s.companyTel = fieldText(company, "c_tele", Kind::Plain);
    s.companyAddress = fieldText(company, "c_address", Kind::Plain);

    const QSqlRecord p = firstRow(QStringLiteral("jxc_xtcs"));
    s.purchasePriceMode = rowInt(p, "cs_cgdj");
    s.allowPriceEdit = rowBit(p, "cs_xgdj");
    s.allowZeroStock = rowBit(p, "cs_kc");
    s.originalDocNo = rowBit(p, "cs_ysdh");
    s.autoGoodsCode = rowBit(p, "cs_spbh");
    s.returnOnlySupplied = rowBit(p, "cs_ct");
    s.returnOnlySold = rowBit(p, "cs_xt");
    s.specialPricePoints = rowBit(p, "cs_tjcyjf");
    s.posPriceEdit = rowBit(p, "cs_posdj");
    s.cashBank = rowBit(p, "cs_xjyh");
    s.posHoldTodayOnly = rowBit(p, "cs_poshooktoday");
    s.stdBarcodeLib = rowBit(p, "cs_barcode");
    s.zeroCostSale = rowBit(p, "cs_zerocost");
    s.barcodeDuplicates = rowBit(p, "cs_barunique");
    s.posPayDecimals = rowInt(p, "cs_posfkws");
    s.systemDecimals = rowInt(p, "cs_xsws");
    return s;
}

bool saveSystemSettings(const SystemSettings &s, QString *error)
{
    const QString name = sanitizeInputText(s.companyName.trimmed());
    const QString shortName = sanitizeInputText(s.companyShortName.trimmed());
    if (name.isEmpty() || shortName.isEmpty()) {
        if (error)
            *error = QStringLiteral("公司信息必须填写！");
        return false;
    }
    const QString tel = sanitizeInputText(s.companyTel.trimmed());
    const QString address = sanitizeInputText(s.companyAddress.trimmed());
    try {
        Transaction tx;
        if (dm().execSql(QStringLiteral("update jxc_company set c_name=?,c_jc=?,c_tele=?,c_address=?"),
                         {name, shortName, tel, address}) == 0)
            dm().execSql(QStringLiteral("insert into jxc_company (c_sn,c_name,c_jc,c_tele,c_address) values (?,?,?,?,?)"),
                         {QStringLiteral("100001"), name, shortName, tel, address});

        // In place: the columns this window does not show keep their values.
        const Params values{s.purchasePriceMode, bit(s.allowPriceEdit), bit(s.allowZeroStock), bit(s.originalDocNo),
                            bit(s.autoGoodsCode), bit(s.returnOnlySupplied), bit(s.returnOnlySold),
                            bit(s.specialPricePoints), bit(s.posPriceEdit), bit(s.cashBank), bit(s.posHoldTodayOnly),
                            bit(s.stdBarcodeLib), bit(s.zeroCostSale), bit(s.barcodeDuplicates), s.posPayDecimals,
                            s.systemDecimals};
        const QString columns = QStringLiteral("cs_cgdj,cs_xgdj,cs_kc,cs_ysdh,cs_spbh,cs_ct,cs_xt,cs_tjcyjf,cs_posdj,"
                                               "cs_xjyh,cs_poshooktoday,cs_barcode,cs_zerocost,cs_barunique,"
                                               "cs_posfkws,cs_xsws");
        if (dm().execSql(QStringLiteral("update jxc_xtcs set ") + columns.split(u',').join(QStringLiteral("=?,")) + QStringLiteral("=?"),
                         values) == 0)
            dm().execSql(QStringLiteral("insert into jxc_xtcs (") + columns + QStringLiteral(") values (?")
                             + QStringLiteral(",?").repeated(values.size() - 1) + QStringLiteral(")"),
                         values);
        tx.commit();
        return true;
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

bool saveBackupSettings(bool autoBackup, int hours, const QString &path, bool onExit, QString *error)
{
    try {
        Transaction tx;
        const Params values{bit(autoBackup), hours, path, bit(onExit)};
        if (dm().execSql(QStringLiteral("update jxc_backup set back_auto=?,back_sj=?,back_path=?,back_exit=?"), values) == 0)
            dm().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_path,back_exit) values (?,?,?,?)"),
                         values);
        tx.commit();
        return true;
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

QMap<QString, QString> companyReportVariables()
{
    return {{QStringLiteral("comName"), gCompanyName},
            {QStringLiteral("comTele"), gCompanyTel},
            {QStringLiteral("comAddress"), gCompanyAddress},
            {QStringLiteral("aName"), gOperatorName}};
}
