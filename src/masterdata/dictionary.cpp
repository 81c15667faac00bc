/*
 * Serves three small name lists, one table each, through a single set of functions. info() maps a
 * kind to its table, its columns and its window texts, and the statements are assembled from that
 * entry, so the identifiers in the SQL are fixed texts while typed values are bound as parameters.
 * Writes run through Documents::saveInOneTransaction and answer a PostingOutcome, and reads come
 * back newest first by id.
 */
#include "masterdata/dictionary.h"

#include "core/datamodule.h"
#include "core/codes.h"
#include "core/textutil.h"
#include "core/querymodel.h"
#include "documents/smallsave.h"

namespace Dictionary {

const Info &info(Kind kind)
{
    // The entries are built on the first call and live until the program ends, so callers may keep
    // the reference. The initialisers are positional: a field inserted into Info shifts every text
    // after it in all three.
    static const Info unit{QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name"),
                           QStringLiteral("TF_Dwgl"), QStringLiteral("单位管理"), QStringLiteral("单位名称"),
                           QStringLiteral("TF_Dwgl_Add"), QStringLiteral("增加单位"), QStringLiteral("单位名称："),
                           QStringLiteral("单位名称必须填写！"), QStringLiteral("您确定要删除该单位信息吗！"),
                           QStringLiteral("增加新单位..."), QStringLiteral("ComDw"), false};
    static const Info colour{QStringLiteral("jxc_color"), QStringLiteral("color_sn"), QStringLiteral("color_name"),
                             QStringLiteral("TF_Color"), QStringLiteral("颜色管理"), QStringLiteral("颜色名称"),
                             QStringLiteral("TF_Color_Add"), QStringLiteral("颜色"), QStringLiteral("颜色名称："),
                             QStringLiteral("颜色名称必须填写！"), QStringLiteral("您确定要删除该颜色信息吗！"),
                             QStringLiteral("增加新颜色..."), QStringLiteral("comColor"), false};
    static const Info spec{QStringLiteral("jxc_ggxh"), QStringLiteral("gg_sn"), QStringLiteral("gg_name"),
                           QStringLiteral("TF_Ggxh"), QStringLiteral("规格型号"), QStringLiteral("规格型号"),
                           QStringLiteral("TF_Ggxh_Add"), QStringLiteral("增加规格型号"), QStringLiteral("规格型号名称："),
                           QStringLiteral("规格型号名称必须填写！"), QStringLiteral("您确定要删除该规格型号吗！"),
                           QStringLiteral("增加新规格型号..."), QStringLiteral("comGgxh"), true};
    switch (kind) {
    case Kind::Unit: return unit;
    case Kind::Colour: return colour;
    case Kind::Spec: break;
    }
    return spec;
}

Documents::PostingOutcome add(Kind kind, const QString &name)
{
    const Info &d = info(kind);
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Documents::PostingOutcome::refused(d.emptyNameMessage);
    // The code is drawn inside the same transaction as the insert that uses it, and the work
    // returns it so that the outcome can carry it.
    return Documents::saveInOneTransaction([&] {
        const QString code = nextSerial(d.table, d.codeColumn);
        dm().execSql(QStringLiteral("insert into %1 (%2,%3) values (?,?)").arg(d.table, d.codeColumn, d.nameColumn),
                     {code, sanitizeSearchText(trimmed)});
        return code;
    });
}

Documents::PostingOutcome remove(Kind kind, const QString &code)
{
    const Info &d = info(kind);
    return Documents::saveInOneTransaction(
        [&] { dm().execSql(QStringLiteral("delete from %1 where %2=?").arg(d.table, d.codeColumn), {code}); });
}

QStringList names(Kind kind)
{
    const Info &d = info(kind);
    QStringList out;
    // A database error is swallowed here: the caller gets the names read so far, perhaps none, and
    // cannot tell that from an empty table.
    try {
        QSqlQuery q = dm().openSelect(QStringLiteral("select %1 from %2 order by id desc").arg(d.nameColumn, d.table));
        while (q.next())
            out << q.value(0).toString();
    } catch (const DbError &) {
    }
    return out;
}

void openList(QueryModel &into, Kind kind)
{
    into.open(QStringLiteral("select * from %1 order by id desc").arg(info(kind).table));
}

} // namespace Dictionary
