#pragma once
#include "core/datamodule.h"

#include <QTemporaryDir>
#include <memory>

// A fresh account set in a temporary home folder, opened on the data module.
class TempAccountSet {
public:
    TempAccountSet();
    ~TempAccountSet();
    bool ok() const { return m_ok; }
    QString home() const { return m_dir.path(); }
    QString dbPath() const;
    TF_DataModule &dm() { return *m_dm; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TF_DataModule> m_dm;
    bool m_ok = false;
};

// The first column of the first row, read through the program's data module:
// it sees the module's own open transaction, where Probe sees only what was
// committed.
inline QString scalar(const QString &sql, const Params &params = {})
{
    return dm().queryScalar(sql, params);
}
