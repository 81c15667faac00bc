/*
 * Keeps the list of goods to print labels for and the one stored label layout. A typed code is
 * first resolved to a stored goods code, which the list calls then use as their key; the window's
 * models and the printed items read the list back through the same join and order. The layout is
 * moved by column position: one column string serves both reading and writing, so that string, the
 * value list and the indexes used on loading must change together. Writes run in one transaction
 * each and report an outcome, while the reading calls mostly let DbError through.
 */
#include "system/labels.h"

#include "core/datamodule.h"
#include "core/pagedquerymodel.h"
#include "core/fieldtext.h"
#include "documents/smallsave.h"
#include "core/textutil.h"
#include "core/readrow.h"

namespace Labels {

namespace {

const QString CopiesMustBePositive = QStringLiteral("数量必须大于0！");

// Column order of jxc_tmdy as load and save use it.
const char *const LayoutColumns =
    "tm_width,tm_height,tm_num,tm_padding,tm_titledisp,tm_title,tm_titleleft,tm_titletop,tm_titlepadding,tm_titlealign,"
    "tm_code,tm_codeleft,tm_codetop,tm_codeheight,tm_codetype,tm_codedisp,tm_footdisp,tm_foot,tm_footleft,tm_foottop,"
    "tm_footpadding,tm_footalign";

// The values in exactly the order of LayoutColumns, 22 of each. A value moved or added here alone
// would land in its neighbour's column without an error from the positional placeholders.
Params layoutValues(const Layout &l)
{
    return {l.width, l.height, l.perRow, l.padding, l.showTitle ? 1 : 0, l.title, l.titleLeft, l.titleTop,
            l.titleSpacing, l.titleAlign, l.sampleCode, l.codeLeft, l.codeTop, l.codeHeight, l.codeType,
            l.showCodeText ? 1 : 0, l.showFoot ? 1 : 0, l.foot, l.footLeft, l.footTop, l.footSpacing, l.footAlign};
}

// Turns a stored number into a usable index: with a count of 3, 2 stays 2, while 3 and -1 both
// become 0, the first choice.
int clampedIndex(int value, int count)
{
    return value >= 0 && value < count ? value : 0;
}

}

// Returns the code as the database holds it, not as typed. A blank box is refused before any
// query, and a database error becomes the refusal text, so the caller need not catch DbError. On
// success *refusal is cleared, which removes a message left from an earlier try.
QString goodsCodeOf(const QString &typed, QString *refusal)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty()) {
        *refusal = QStringLiteral("请输入商品编号！");
        return QString();
    }
    const QString code = sanitizeSearchText(trimmed);
    QString found;
    try {
        found = dm().queryScalar(QStringLiteral("select g_sn from jxc_goods where g_sn=?"), {code});
    } catch (const DbError &e) {
        *refusal = e.message();
        return QString();
    }
    if (found.isEmpty())
        *refusal = QStringLiteral("系统中没有所查询的商品，请核对后输入！");
    else
        refusal->clear();
    return found;
}

bool isListed(const QString &goodsSn)
{
    try {
        return !dm().queryScalar(QStringLiteral("select g_sn from jxc_tm where g_sn=?"), {goodsSn}).isEmpty();
    } catch (const DbError &) {
        // A database error reads as "not listed". The answer is only a hint: add() finds out for
        // itself whether a row exists.
        return false;
    }
}

Documents::PostingOutcome add(const QString &goodsSn, int copies)
{
    if (copies <= 0)
        return Documents::PostingOutcome::refused(CopiesMustBePositive);
    return Documents::saveInOneTransaction([&] {
        // The update comes first and its count of changed rows decides: 3 labels plus 2 copies
        // gives 5, and 0 rows changed means the goods is new and gets inserted. This order keeps
        // one row per goods.
        if (dm().execSql(QStringLiteral("update jxc_tm set tm_sl=tm_sl+? where g_sn=?"), {copies, goodsSn}) == 0)
            dm().execSql(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,?)"), {goodsSn, copies});
    });
}

Documents::PostingOutcome setCopies(const QString &goodsSn, int copies)
{
    if (copies <= 0)
        return Documents::PostingOutcome::refused(CopiesMustBePositive);
    return Documents::saveInOneTransaction([&] {
        // Unlike add(), a missing row is not created here: the goods has left the list meanwhile,
        // and the thrown Refusal ends the transaction block with that message.
        if (dm().execSql(QStringLiteral("update jxc_tm set tm_sl=? where g_sn=?"), {copies, goodsSn}) == 0)
            throw Refusal(QStringLiteral("该商品已经不在条码打印清单中！"));
    });
}

Documents::PostingOutcome remove(const QString &goodsSn)
{
    return Documents::saveInOneTransaction([&] { dm().execSql(QStringLiteral("delete from jxc_tm where g_sn=?"), {goodsSn}); });
}

QString listSql()
{
    // The join drops a listed goods whose jxc_goods row is gone. items() uses the same join and
    // order, so labels come out in the order shown on screen.
    return QStringLiteral("select a.*,b.g_name,b.g_sptm,b.g_sj from jxc_tm a,jxc_goods b where a.g_sn=b.g_sn order by a.id");
}

void openList(QueryModel &into)
{
    into.open(listSql());
}

void openGoodsWithBarcode(QueryModel &into)
{
    // The drop-down shows its first screen at once, the rest is read on a
    // worker; a code typed meanwhile is found at once.
    into.setDatabaseSearch({QStringLiteral("g_sn")});
    readFirstScreen(&into, goodsWithBarcodeSql());
}

QString goodsWithBarcodeSql()
{
    // The comparison g_sptm<>'' also leaves out goods whose barcode is null.
    return QStringLiteral("select g_sn,g_name,g_jm,g_sptm,g_sj from jxc_goods where g_sn<>'00000000' and g_jy=0 and "
                          "g_sptm<>'' order by g_sn");
}

QList<Item> items()
{
    QList<Item> out;
    QSqlQuery q = dm().openSelect(QStringLiteral("select a.g_sn,b.g_name,b.g_sptm,b.g_sj,a.tm_sl from jxc_tm a,jxc_goods b "
                                                 "where a.g_sn=b.g_sn order by a.id"));
    while (q.next()) {
        // Copies are whole labels; a stored fraction prints no partial label.
        const int copies = int(Money::fromVariant(q.value(4)).raw() / Money::Scale);
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed(),
                    Money::fromVariant(q.value(3)), copies});
    }
    return out;
}

// The position in this list is what tm_codetype stores, 0 to 22, so inserting or reordering a name
// changes the meaning of saved layouts. Index 14 is bcCodeEAN13, the default of Layout.
const QStringList &codeTypeNames()
{
    static const QStringList names = {
        QStringLiteral("bcCode_2_5_interleave"), QStringLiteral("bcCode_2_5_industrail"), QStringLiteral("bcCode_2_5_matrix"),
        QStringLiteral("bcCode39"), QStringLiteral("bcCode39Extended"), QStringLiteral("bcCode128A"),
        QStringLiteral("bcCode128B"), QStringLiteral("bcCode128C"), QStringLiteral("bcCode93"),
        QStringLiteral("bcCode93Extended"), QStringLiteral("bcCodeMSI"), QStringLiteral("bcCodePostNet"),
        QStringLiteral("bcCodeCodabar"), QStringLiteral("bcCodeEAN8"), QStringLiteral("bcCodeEAN13"),
        QStringLiteral("bcCodeUPC_A"), QStringLiteral("bcCodeUPC_E0"), QStringLiteral("bcCodeUPC_E1"),
        QStringLiteral("bcCodeUPC_Supp2"), QStringLiteral("bcCodeUPC_Supp5"), QStringLiteral("bcCodeEAN128A"),
        QStringLiteral("bcCodeEAN128B"), QStringLiteral("bcCodeEAN128C")};
    return names;
}

bool load(Layout *layout)
{
    QSqlQuery q = dm().openSelect(QStringLiteral("select %1 from jxc_tmdy order by id limit 1").arg(QLatin1String(LayoutColumns)));
    if (!q.next())
        return false;
    auto i = [&q](int c) { return q.value(c).toInt(); };
    auto on = [&q](int c) { return FieldText::isOn(FieldText::text(q.value(c), true)); };
    // Filled apart and handed over at the end, so a DbError half way leaves the caller's layout as
    // it was. The numbers below are positions in LayoutColumns: 4 is tm_titledisp, 10 tm_code, 16
    // tm_footdisp.
    Layout l;
    readRow(q, l.width, l.height, l.perRow, l.padding);
    l.showTitle = on(4);
    readRowFrom(q, 5, l.title, l.titleLeft, l.titleTop, l.titleSpacing);
    l.titleAlign = clampedIndex(i(9), 3);
    readRowFrom(q, 10, l.sampleCode, l.codeLeft, l.codeTop, l.codeHeight);
    l.codeType = clampedIndex(i(14), int(codeTypeNames().size()));
    l.showCodeText = on(15);
    l.showFoot = on(16);
    readRowFrom(q, 17, l.foot, l.footLeft, l.footTop, l.footSpacing);
    l.footAlign = clampedIndex(i(21), 3);
    *layout = l;
    return true;
}

Documents::PostingOutcome save(const Layout &layout)
{
    return Documents::saveInOneTransaction([&] {
        const QString id = dm().queryScalar(QStringLiteral("select id from jxc_tmdy order by id limit 1"));
        const QString columns = QLatin1String(LayoutColumns);
        if (id.isEmpty()) {
            // One mark per column: 21 commas give 21 times "?," and the closing "?" makes 22.
            const QString marks = QStringLiteral("?,").repeated(int(columns.count(QLatin1Char(',')))) + QStringLiteral("?");
            dm().execSql(QStringLiteral("insert into jxc_tmdy (%1) values (%2)").arg(columns, marks), layoutValues(layout));
        } else {
            QString sets = columns;
            // Turns "a,b" into "a=?,b"; the "=?" for the last column stands in the statement
            // itself. The id goes after the 22 layout values, as its mark is the last.
            sets.replace(QLatin1Char(','), QStringLiteral("=?,"));
            dm().execSql(QStringLiteral("update jxc_tmdy set %1=? where id=?").arg(sets), layoutValues(layout) << id);
        }
    });
}

}
