/*
 * Holds the tests registered before main() runs.
 */
#include "testmain.h"

#include <QFileInfo>

namespace QilanTest {

static QList<Registered> &registry()
{
    // Local, so it exists whichever file's static initializer calls add() first.
    static QList<Registered> tests;
    return tests;
}

bool add(const char *sourceFile, const char *className, Run run)
{
    registry().append({QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName(),
                       QString::fromLatin1(className), run});
    // Gives the macro's static bool its initializer.
    return true;
}

const QList<Registered> &registered() { return registry(); }

} // namespace QilanTest
