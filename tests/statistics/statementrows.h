#pragma once
#include "core/datamodule.h"
#include "core/money.h"
#include "core/querymodel.h"

#include <QStringList>

// The rows of a statement as "a|b|c" texts of the given fields; numbers
// with two decimals, so sums read alike however SQLite typed them.
inline QStringList statementRows(const QString &sql, const Params &params, const QStringList &fields)
{
    QueryModel *m = dm().openQuery(QStringLiteral("Q_tst"), sql, params);
    m->waitComplete();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (const QString &f : fields) {
            const QVariant v = m->value(r, f);
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                                || v.typeId() == QMetaType::Int;
            cells << (number ? Money::fromVariant(v).toFixed(2) : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}
