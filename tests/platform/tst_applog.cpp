/*
 * Exercises the program's log as other code meets it: start it on a folder, send messages through
 * Qt's logging calls, then read the files back and match the lines against one pattern of time,
 * level, category and text. The log is one per process, so a cleanup step stops it after each test
 * and clears the variable that sets its level. A helper class catches standard error for the test
 * in which the file cannot be written.
 */
#include "core/worker.h"
#include "platform/applog.h"
#include "testmain.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcAppLogTest, "qilan.applogtest")

// Every line the days' files of the folder hold, oldest day first (a test
// may run over midnight).
QStringList applogLines(const QString &folder)
{
    QStringList lines;
    const QDir dir(folder);
    // The date in the name runs from year to day, so name order is also date order. A missing
    // folder gives no names and so an empty list.
    for (const QString &name : dir.entryList({QStringLiteral("qilan-*.log")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly | QIODevice::Text))
            lines << QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return lines;
}

// "2026-12-16 18:20:01.123 warning qilan.applogtest: text"
const QRegularExpression applogLine(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} (\\w+) ([\\w.]+): (.*)$"));

// What the process writes on standard error from its making to taken(),
// line by line.
class ApplogStderr {
public:
    // Opens a temporary file and points the standard error descriptor at it, keeping a duplicate
    // of the old one to go back to. Working on the descriptor catches direct writes as well as
    // those through stdio.
    ApplogStderr()
    {
        m_file.open();
        // Text still buffered belongs to the old target and has to leave before the switch.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~ApplogStderr() { restore(); }
    // Ends the catching, then reads from the start: the duplicated descriptor shares its position
    // with the file, which stands after the last write.
    QStringList taken()
    {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    // Takes effect only once: m_saved is -1 afterwards, so the destructor does nothing after
    // taken(), yet still puts standard error back when a failed check leaves the test early.
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};
}

class TestAppLog : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        AppLog::stop();
        qunsetenv("QILAN_LOG");
    }

    // Warnings of the window's thread, of workers writing at once, and of
    // no category each land whole as a line of the day's file.
    void everyThreadLandsInTheDaysFile()
    {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("log"));
        QVERIFY(AppLog::start(folder));
        qCWarning(lcAppLogTest, "from the window's thread: 帐套");
        {
            const auto many = [](int who) {
                for (int i = 0; i < 50; ++i)
                    qCCritical(lcAppLogTest, "worker %d line %d", who, i);
            };
            Worker first([&] { many(1); });
            Worker second([&] { many(2); });
        }
        qWarning("no category");
        AppLog::stop();
        qWarning("after the log stopped");

        const QStringList lines = applogLines(folder);
        // One line from this thread, 50 from each of two workers and one without category make
        // 102; the warning after stop() must not be there.
        QCOMPARE(lines.size(), 102);
        // Time is left out of the key, so 102 different entries mean that no message was doubled,
        // lost or mixed with another.
        QSet<QString> seen;
        for (const QString &line : lines) {
            const auto m = applogLine.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            seen.insert(m.captured(1) + QLatin1Char(' ') + m.captured(2) + QLatin1Char(' ') + m.captured(3));
        }
        QVERIFY(seen.contains(QStringLiteral("warning qilan.applogtest from the window's thread: 帐套")));
        QVERIFY(seen.contains(QStringLiteral("critical qilan.applogtest worker 1 line 49")));
        QVERIFY(seen.contains(QStringLiteral("critical qilan.applogtest worker 2 line 0")));
        QVERIFY(seen.contains(QStringLiteral("warning default no category")));
        QCOMPARE(seen.size(), 102);
    }

    // A message of several lines is one line of the file, its line breaks
    // shown as " ⏎ ", so a search by level or category finds all of it.
    void messageOfSeveralLinesIsOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("a check's finding")
            << QStringLiteral("检查发现错误：quick_check：*** in database main ***\nPage 952: btreeInitPage() returns error code 11（文件：a.mdb）")
            << QStringLiteral("检查发现错误：quick_check：*** in database main *** ⏎ Page 952: btreeInitPage() returns error code 11（文件：a.mdb）");
        // A carriage return with its line feed counts as one break, while two line feeds give two
        // marks with nothing between them. The Unicode line separator counts as well.
        QTest::newRow("every kind of break") << QStringLiteral("a\r\nb\rc\n\nd\u2028e") << QStringLiteral("a ⏎ b ⏎ c ⏎  ⏎ d ⏎ e");
        QTest::newRow("breaks at the end") << QStringLiteral("whole\r\n\n") << QStringLiteral("whole");
    }
    void messageOfSeveralLinesIsOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QTemporaryDir home;
        QVERIFY(AppLog::start(home.path()));
        qCWarning(lcAppLogTest, "%s", qPrintable(text));
        qCWarning(lcAppLogTest, "the next message");
        // Read while the log is still running, so each message has to be in the file once its call
        // returns.
        const QStringList lines = applogLines(home.path());
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines)
            QVERIFY2(applogLine.match(line).hasMatch(), qPrintable(line));
        QCOMPARE(applogLine.match(lines.first()).captured(3), written);
    }

    // While the day's file cannot be written, standard error hears it once
    // (the file, the system's reason) and once more when it can again; the
    // file keeps whole lines only, and what came meanwhile went to standard
    // error alone.
    void saysOnceWhenTheFileCannotBeWritten_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << "full" << "No space left on device";
        QTest::newRow("name taken by a folder") << "folder" << "Is a directory";
        QTest::newRow("log folder is a file") << "notfolder" << "Not a directory";
        QTest::newRow("log folder read-only") << "readonly" << "Permission denied";
    }
    void saysOnceWhenTheFileCannotBeWritten()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        if (fault == "readonly" && ::geteuid() == 0)
            QSKIP("the administrator writes into a read-only folder");
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("log"));
        const QString file = AppLog::fileOf(folder, QDate::currentDate());
        QVERIFY(AppLog::start(folder));
        // This line goes away with the file removed below, which is why the last comparison does
        // not list it.
        qCWarning(lcAppLogTest, "before");
        ApplogStderr err;
        // The fault comes under the open file: its name is taken from it.
        QVERIFY(QFile::remove(file));
        // Each fault makes opening or writing fail in its own way: the link leads to a device
        // where every write finds no space, a folder takes the file's name, a plain file takes the
        // folder's name, or the folder no longer lets a file be created.
        if (fault == "full")
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), file));
        else if (fault == "folder")
            QVERIFY(QDir().mkdir(file));
        else if (fault == "notfolder")
            QVERIFY(QDir(folder).removeRecursively() && QFile(folder).open(QIODevice::WriteOnly));
        else
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        qCWarning(lcAppLogTest, "lost one");
        qCWarning(lcAppLogTest, "lost two");
        // For the folder replaced by a file only that file is removed, so the log has to make its
        // folder again before it can write.
        if (fault == "full")
            QVERIFY(QFile::remove(file));
        else if (fault == "folder")
            QVERIFY(QDir().rmdir(file));
        else if (fault == "notfolder")
            QVERIFY(QFile::remove(folder));
        else
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qCWarning(lcAppLogTest, "after");
        qCWarning(lcAppLogTest, "after again");
        // The lost messages reach standard error too, so only the log's own two notices are kept:
        // one for both lost messages, one for the recovery.
        const QStringList told = err.taken().filter(QStringLiteral("the program's log"));
        QCOMPARE(told.size(), 2);
        QVERIFY2(told[0].startsWith(QStringLiteral("the program's log cannot be written: ") + file) && told[0].contains(reason),
                 qPrintable(told[0]));
        QCOMPARE(told[1], QStringLiteral("the program's log is written again: ") + file);
        QStringList texts;
        for (const QString &line : applogLines(folder)) {
            const auto m = applogLine.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            texts << m.captured(3);
        }
        QCOMPARE(texts, (QStringList{"after", "after again"}));
    }

    void finerLinesOnlyWhenAsked_data()
    {
        QTest::addColumn<QByteArray>("asked");
        QTest::addColumn<QStringList>("levels");
        QTest::newRow("nothing asked") << QByteArray() << QStringList{"warning"};
        QTest::newRow("something else") << QByteArray("verbose") << QStringList{"warning"};
        QTest::newRow("info") << QByteArray("info") << QStringList{"info", "warning"};
        QTest::newRow("debug") << QByteArray("DEBUG") << QStringList{"debug", "info", "warning"};
    }
    void finerLinesOnlyWhenAsked()
    {
        QFETCH(QByteArray, asked);
        QFETCH(QStringList, levels);
        if (!asked.isEmpty())
            qputenv("QILAN_LOG", asked);
        QTemporaryDir home;
        QVERIFY(AppLog::start(home.path()));
        qCDebug(lcAppLogTest, "a debug line");
        qCInfo(lcAppLogTest, "an info line");
        qCWarning(lcAppLogTest, "a warning");
        QStringList written;
        for (const QString &line : applogLines(home.path()))
            written << applogLine.match(line).captured(1);
        QCOMPARE(written, levels);
    }

    // Days older than the ones kept go when the log starts; other files of
    // the folder stay.
    void oldDaysArePruned()
    {
        QTemporaryDir home;
        const QDate today = QDate::currentDate();
        const auto make = [&](const QString &name) {
            QFile f(home.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write("x\n") == 2;
        };
        const auto dayFile = [&](int daysAgo) { return QFileInfo(AppLog::fileOf(home.path(), today.addDays(-daysAgo))).fileName(); };
        // The limit is tried from both sides: a file exactly KeptDays old stays, one a day older
        // goes.
        for (int daysAgo : {400, AppLog::KeptDays + 1, AppLog::KeptDays, 1})
            QVERIFY(make(dayFile(daysAgo)));
        QVERIFY(make(QStringLiteral("notes.txt")));
        // This name and the next fit qilan-*.log, and the second even holds an old date, but
        // neither is a plain day's name, so both must stay.
        QVERIFY(make(QStringLiteral("qilan-backup.log")));
        QVERIFY(make(QStringLiteral("qilan-2001-01-01-mine.log")));
        QVERIFY(AppLog::start(home.path()));
        const QStringList left = QDir(home.path()).entryList(QDir::Files, QDir::Name);
        // The file of day 0 was not made above: start() creates it before there is a message.
        QCOMPARE(left, (QStringList{"notes.txt", "qilan-2001-01-01-mine.log", dayFile(AppLog::KeptDays), dayFile(1), dayFile(0),
                                    "qilan-backup.log"}));
    }
};

QILAN_TEST_GUILESS_MAIN(TestAppLog)
#include "tst_applog.moc"
