#pragma once
// Shared fixture of the register tests.
#include "core/datamodule.h"

#include "testsupport.h"
#include <QObject>
#include <QtTest>
#include <memory>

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
