#pragma once
// Makes one kind of statement on one table fail, the way a full disk or a
// broken file would in the middle of a save: a trigger that aborts with the
// given text, for every row or only for the rows the condition picks
// ("new.dw_name='坏'"). Dropped again when the object goes; one per table
// and statement kind at a time.
#include "core/datamodule.h"

class FailingStatement {
public:
    // event: "insert", "update" or "delete".
    FailingStatement(TF_DataModule &dm, const QString &table, const QString &event,
                     const QString &message = QStringLiteral("boom"), const QString &when = {})
        : m_dm(dm), m_name(QStringLiteral("qilan_test_fail_%1_%2").arg(event, table))
    {
        m_dm.execSql(QStringLiteral("create trigger %1 before %2 on %3 %4 begin select raise(abort,'%5'); end")
                         .arg(m_name, event, table, when.isEmpty() ? QString() : QStringLiteral("when ") + when, message));
    }
    ~FailingStatement()
    {
        // The code under test may have closed or replaced the connection;
        // then the trigger went with it.
        try {
            m_dm.execSql(QStringLiteral("drop trigger if exists ") + m_name);
        } catch (...) {
        }
    }
    FailingStatement(const FailingStatement &) = delete;
    FailingStatement &operator=(const FailingStatement &) = delete;

private:
    TF_DataModule &m_dm;
    QString m_name;
};
