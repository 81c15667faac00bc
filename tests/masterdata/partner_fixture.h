#pragma once
// Shared fixture of the register tests.
#include "core/datamodule.h"
#include "core/querymodel.h"

#include "testsupport.h"
#include <QObject>
#include <QtTest>
#include <memory>

// One field down the rows of an opened list, joined by ",".
inline QString columnOf(const QueryModel &rows, const QString &field)
{
    QStringList values;
    for (int r = 0; r < rows.rowCount(); ++r)
        values << rows.value(r, field).toString();
    return values.join(QLatin1Char(','));
}

// Base of the register tests: a fresh account set per test function.
class MasterDataTest : public QObject {
protected:
    std::unique_ptr<TempAccountSet> m_set;
    void exec(const QString &sql, const Params &p = {}) { m_set->dm().execSql(sql, p); }
    bool openSet()
    {
        m_set = std::make_unique<TempAccountSet>();
        if (!m_set->ok())
            return false;
        return true;
    }
};
