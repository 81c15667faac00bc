#include "waitforwork.h"

#include <QFile>
#include <QtTest>

namespace QilanTest {

int waitLimitMs()
{
    bool ok = false;
    const int set = qEnvironmentVariableIntValue("QILAN_TEST_WAIT_LIMIT_MS", &ok);
    return ok && set > 0 ? set : 60000;
}

// The source line `line` of `file`, trimmed; empty when the file cannot be
// read. The compiler may name the file relative to the build folder, so a
// path that is not found is also looked for under QILAN_SOURCE_DIR from its
// "tests/" on.
static QString waitingLine(const QString &file, int line)
{
    QFile f(file);
    if (!f.exists()) {
        const qsizetype at = file.lastIndexOf(QLatin1String("tests/"));
        if (at >= 0)
            f.setFileName(qEnvironmentVariable("QILAN_SOURCE_DIR") + QLatin1Char('/') + file.mid(at));
    }
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    for (int n = 1; !f.atEnd(); ++n) {
        const QByteArray text = f.readLine();
        if (n == line)
            return QString::fromUtf8(text).trimmed();
    }
    return {};
}

void waitGaveUp(const QString &what, const Site &where)
{
    QString awaited = what;
    if (awaited.isEmpty())
        awaited = waitingLine(QString::fromUtf8(where.file), where.line);
    if (awaited.isEmpty())
        awaited = QStringLiteral("the work of this line");
    const QByteArray message = QStringLiteral("gave up after %1 s waiting for: %2")
                                   .arg(waitLimitMs() / 1000.0)
                                   .arg(awaited)
                                   .toUtf8();
    QTest::qFail(message.constData(), where.file, where.line);
    throw WaitGaveUp{};
}

} // namespace QilanTest
