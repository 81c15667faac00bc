#pragma once
#include "core/datamodule.h"

#include <QFile>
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

// Writes a small file into the folder for a test to pick; its path. Stops
// the test program when the file cannot be written.
inline QString writeTestFile(const QString &folder, const QString &name, const QByteArray &content)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}
