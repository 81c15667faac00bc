#include "testsupport.h"

#include "core/accountset.h"
#include "platform/apppaths.h"
#include "core/datamodule.h"

#include <QDir>

TempAccountSet::TempAccountSet()
{
    AppPaths::setHome(m_dir.path());
    m_dm = std::make_unique<TF_DataModule>();
    QString error;
    m_ok = AccountSet::openDefault(*m_dm, &error);
    if (!m_ok)
        qWarning("account set not created: %s", qPrintable(error));
}

TempAccountSet::~TempAccountSet() = default;

QString TempAccountSet::dbPath() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("data/jxc.mdb"));
}
