#include "testsupport.h"

#include "core/accountset.h"
#include "platform/apppaths.h"
#include "core/datamodule.h"

#include <QDir>
#include <QFile>

namespace {

// The data folder of a new account set, made once for the test program and
// copied into each set a test opens: making the tables, their default rows
// and the summaries is the same work every time, a few hundred statements
// each committed on their own, where a copy of the finished files is one
// read. The copy is opened as every set is (its check and bring-up), so a
// test still meets what the program meets on a set of this build. The set
// is made afresh when the one thing that enters it from outside, the list's
// stored password text, is another than when it was made.
struct MadeOnce
{
    QTemporaryDir home;
    QString dbPassword;
    bool ok = false;
};

const MadeOnce *madeOnce()
{
    static std::unique_ptr<MadeOnce> made;
    if (made && made->ok && made->dbPassword == AccountSet::dbPasswordText())
        return made.get();
    made = std::make_unique<MadeOnce>();
    made->dbPassword = AccountSet::dbPasswordText();
    AppPaths::setHome(made->home.path());
    {
        TF_DataModule module;
        QString error;
        made->ok = made->home.isValid() && AccountSet::openDefault(module, &error);
        if (!made->ok)
            qWarning("account set not created: %s", qPrintable(error));
    }
    return made->ok ? made.get() : nullptr;
}

// Copies every file of the made set's data folder (the set and its list,
// written back whole once their module closed) into `home`'s.
bool copyMadeSet(const MadeOnce &made, const QString &home)
{
    const QDir from(QDir(made.home.path()).filePath(QStringLiteral("data")));
    const QDir to(QDir(home).filePath(QStringLiteral("data")));
    if (!QDir().mkpath(to.path()))
        return false;
    for (const QString &name : from.entryList(QDir::Files | QDir::Hidden))
        if (!QFile::copy(from.filePath(name), to.filePath(name))) {
            qWarning("cannot copy the made account set's %s", qPrintable(name));
            return false;
        }
    return true;
}

}

TempAccountSet::TempAccountSet()
{
    const MadeOnce *made = madeOnce();
    AppPaths::setHome(m_dir.path());
    m_dm = std::make_unique<TF_DataModule>();
    QString error;
    // Without a made set, or its copy (each said why), the set is made
    // here, as the program makes it.
    if (made && !copyMadeSet(*made, m_dir.path()))
        QDir(QDir(m_dir.path()).filePath(QStringLiteral("data"))).removeRecursively();
    m_ok = AccountSet::openDefault(*m_dm, &error);
    if (!m_ok)
        qWarning("account set not created: %s", qPrintable(error));
}

TempAccountSet::~TempAccountSet() = default;

QString TempAccountSet::dbPath() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("data/jxc.mdb"));
}
