/*
 * Turns a chosen group of members into an export file. write takes the rows from lines, converts
 * the joined text in memory and opens the output only once that has succeeded, so a failed
 * conversion leaves an earlier file alone.
 */
#include "members/mobileexport.h"

#include "core/datamodule.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <iconv.h>

namespace Members::MobileExport {

QString fileName(const QString &chosen)
{
    return chosen.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".txt");
}

QStringList lines(Group group, double points, const QDate &today)
{
    QString sql = QStringLiteral("select hy_bh,hy_name,hy_mobile from jxc_hyxx where hy_mobile<>'' and hy_mobile is not null");
    Params params;
    switch (group) {
    case Group::All: break;
    case Group::PointsAtLeast:
        sql += QStringLiteral(" and hy_jf>=?");
        params << points;
        break;
    case Group::NoPoints: sql += QStringLiteral(" and hy_jf<=0"); break;
    case Group::BirthdayToday:
        // Only the end of the stored date is compared, so the year is ignored: on 3 May the
        // pattern %05-03 finds 1990-05-03.
        sql += QStringLiteral(" and hy_sr like ?");
        params << QStringLiteral("%") + today.toString(QStringLiteral("MM-dd"));
        break;
    }
    QStringList out;
    QSqlQuery q = dm().openSelect(sql + QStringLiteral(" order by id"), params);
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
    return out;
}

namespace {

QByteArray toGb18030(const QString &text, bool *ok)
{
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    *ok = cd != iconv_t(-1);
    if (!*ok)
        return {};
    QByteArray in = text.toUtf8();
    // Twice the UTF-8 size is enough: a two-byte character may grow to four bytes in GB18030, and
    // longer ones need no more than four.
    QByteArray out(in.size() * 2 + 16, '\0');
    char *src = in.data();
    char *dst = out.data();
    size_t left = size_t(in.size()), room = size_t(out.size());
    *ok = iconv(cd, &src, &left, &dst, &room) != size_t(-1);
    iconv_close(cd);
    out.truncate(out.size() - int(room));
    return out;
}

}

Documents::PostingOutcome write(const QString &chosen, Group group, double points, const QDate &today, int *count)
{
    using Documents::PostingOutcome;
    const QStringList rows = lines(group, points, today);
    // Set before the early returns: an empty group gives 0, and a refused export still gives the
    // number of rows selected.
    if (count)
        *count = int(rows.size());
    if (rows.isEmpty())
        return PostingOutcome::done(QString());
    bool ok = false;
    const QByteArray bytes = toGb18030(rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n"), &ok);
    if (!ok)
        return PostingOutcome::refused(QStringLiteral("导出失败：文字无法转换！"));
    // The target is replaced only by commit, so a short write keeps the earlier file.
    QSaveFile f(fileName(chosen));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return PostingOutcome::refused(QStringLiteral("导出失败：") + f.errorString());
    return PostingOutcome::done(QString());
}

}
