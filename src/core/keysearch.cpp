#include "core/keysearch.h"

#include "platform/foldedtext.h"

namespace KeySearch {

namespace {

// The key as a LIKE pattern's text: its own % and _ stand for themselves.
QString escaped(const QString &key)
{
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString quotedName(const QString &field)
{
    QString name = field;
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The planner is told few rows hold the key, so it finds them first (by the
// fields' indexes for a prefix, else by reading their table) and sorts the
// few found, rather than walking the list's order index and testing every
// row of the list on the way.
Statement matching(const QString &sql, const QVariantList &params, const QStringList &fields, const QString &pattern,
                   const QString &tail)
{
    Statement s{QStringLiteral("select * from (") + sql + QStringLiteral(") where "), params};
    QStringList terms;
    for (const QString &f : fields) {
        terms << quotedName(f) + QStringLiteral(" like ? escape '\\'");
        s.params << pattern;
    }
    const QString any = terms.isEmpty() ? QStringLiteral("0") : terms.join(QStringLiteral(" or "));
    s.sql += QStringLiteral("likelihood(") + any + QStringLiteral(",0.001)");
    s.sql += tail;
    return s;
}

}

bool answerable(const QString &lowerKey)
{
    return !lowerKey.isEmpty() && !FoldedText::key(lowerKey).isEmpty();
}

Statement containing(const QString &sql, const QVariantList &params, const QString &lowerKey, const QStringList &fields)
{
    return matching(sql, params, fields, QLatin1Char('%') + escaped(lowerKey) + QLatin1Char('%'), QString());
}

Statement startingWith(const QString &sql, const QVariantList &params, const QString &lowerKey,
                       const QStringList &fields, int limit)
{
    return matching(sql, params, fields, escaped(lowerKey) + QLatin1Char('%'),
                    QStringLiteral(" limit ") + QString::number(limit));
}

}
