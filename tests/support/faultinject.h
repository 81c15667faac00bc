#pragma once
// Makes one kind of statement on one table fail, the way a full disk or a
// broken file would in the middle of a save: a trigger that aborts with the
// given text. Dropped again when the object goes.
#include "core/datamodule.h"

class FailingStatement {
public:
    // event: "insert", "update" or "delete".
    FailingStatement(TF_DataModule &dm, const QString &table, const QString &event,
                     const QString &message = QStringLiteral("boom"))
        : m_dm(dm)
    {
        m_dm.execSql(QStringLiteral("create trigger qilan_test_fail before %1 on %2 begin select raise(abort,'%3'); end")
                         .arg(event, table, message));
    }
    ~FailingStatement() { m_dm.execSql(QStringLiteral("drop trigger if exists qilan_test_fail")); }
    FailingStatement(const FailingStatement &) = delete;
    FailingStatement &operator=(const FailingStatement &) = delete;

private:
    TF_DataModule &m_dm;
};
