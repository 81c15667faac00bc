#include "platform/applog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>

#include <atomic>
#include <cstdio>
#include <sys/stat.h>

namespace {

// What the handler shares between the threads that log. Never destroyed:
// a message may come while the program's statics are being torn down.
struct Log {
    QMutex lock;
    QString folder;
    QDate day;
    QFile file;
    int least = 2; // the least level written, as rank() counts
    std::atomic<QtMessageHandler> before{nullptr}; // standard error's, as Qt had it
    bool on = false;
    // Why the day's file cannot be written; empty while it can.
    QString failing;
    // Any line break (\R: \n, \r\n, \r, \v, \f, U+0085, U+2028, U+2029).
    const QRegularExpression lineBreak{QStringLiteral("\\R")};
    const QRegularExpression lastBreaks{QStringLiteral("\\R+\\z")};
};
Log &theLog()
{
    static Log *log = new Log;
    return *log;
}

// Qt's levels in the order of their weight (QtInfoMsg comes last in the enum).
int rank(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return 0;
    case QtInfoMsg:
        return 1;
    case QtWarningMsg:
        return 2;
    case QtCriticalMsg:
        return 3;
    case QtFatalMsg:
        return 4;
    }
    return 2;
}

const char *levelName(QtMsgType type)
{
    static const char *const names[] = {"debug", "info", "warning", "critical", "fatal"};
    return names[rank(type)];
}

int leastFromEnvironment()
{
    const QByteArray asked = qgetenv("QILAN_LOG").trimmed().toLower();
    if (asked == "debug")
        return 0;
    if (asked == "info")
        return 1;
    return 2;
}

// Whether the open file is still the one its name stands for (the file
// may have been removed, or its name given to another file or a folder).
bool stillNamed(const QFile &file)
{
    struct stat open {}, named {};
    return ::fstat(file.handle(), &open) == 0 && ::stat(QFile::encodeName(file.fileName()).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The day's file open for appending: a new one (and the old days pruned)
// when the date has turned, the file opened again (made again, the folder
// too) when its name no longer stands for it. Under the lock; false with
// the system's words.
bool openDay(Log &log, QString *why)
{
    const QDate today = QDate::currentDate();
    if (log.file.isOpen() && log.day == today && stillNamed(log.file))
        return true;
    log.file.close();
    if (log.day != today) {
        log.day = today;
        AppLog::prune(log.folder, today);
    }
    QDir().mkpath(log.folder); // a folder that cannot be made: the open says why
    log.file.setFileName(AppLog::fileOf(log.folder, today));
    // Unbuffered: a line the disk refuses is known at once, as it happens.
    if (log.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return true;
    *why = log.file.errorString();
    return false;
}

// Appends one line to the day's file; false with the system's words. A
// line the disk took only in part is taken back, so that no line without
// its time, level and category stays in the file.
bool writeLine(Log &log, const QByteArray &line, QString *why)
{
    if (!openDay(log, why))
        return false;
    const qint64 before = log.file.size();
    if (log.file.write(line) == line.size())
        return true;
    *why = log.file.errorString();
    log.file.resize(before);
    log.file.close();
    return false;
}

// Standard error hears once that the day's file cannot be written (which
// file, why), and once that it is written again. Under the lock: written
// directly, the message handler being the caller.
void tellWhetherWritten(Log &log, const QString &why)
{
    const QByteArray file = QDir::toNativeSeparators(log.file.fileName()).toLocal8Bit();
    if (!why.isEmpty() && log.failing.isEmpty())
        std::fprintf(stderr, "the program's log cannot be written: %s (%s); its messages go to standard error alone until it can\n",
                     file.constData(), why.toLocal8Bit().constData());
    else if (why.isEmpty() && !log.failing.isEmpty())
        std::fprintf(stderr, "the program's log is written again: %s\n", file.constData());
    log.failing = why;
}

// The message as one line of the file: each line break inside it (the
// finding of SQLite's own check carries one) becomes " ⏎ ", so that a search
// by time, level or category finds the whole message; breaks at its end go.
QByteArray oneLine(const Log &log, const QString &text)
{
    return QString(text).remove(log.lastBreaks).replace(log.lineBreak, QStringLiteral(" ⏎ ")).toUtf8();
}

void write(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Log &log = theLog();
    QMutexLocker locked(&log.lock);
    if (!log.on || rank(type) < log.least)
        return;
    // The machine's time, not the program's clock: the log says when it
    // happened, whatever day the documents are dated. Each line reaches the
    // file at once: the next moment may be a crash.
    const QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1()
        + ' ' + levelName(type) + ' ' + (context.category ? context.category : "default") + ": " + oneLine(log, text) + '\n';
    QString why;
    writeLine(log, line, &why);
    tellWhetherWritten(log, why);
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    write(type, context, text);
    if (const QtMessageHandler before = theLog().before)
        before(type, context, text);
}

}

namespace AppLog {

QString fileOf(const QString &folder, const QDate &day)
{
    return QDir(folder).filePath(QStringLiteral("qilan-%1.log").arg(day.toString(QStringLiteral("yyyy-MM-dd"))));
}

int prune(const QString &folder, const QDate &today, int keptDays)
{
    const QDate oldestKept = today.addDays(-keptDays);
    QDir dir(folder);
    int removed = 0;
    for (const QString &name : dir.entryList({QStringLiteral("qilan-*.log")}, QDir::Files)) {
        // Only the names fileOf() gives: "qilan-" and a day.
        const QDate day = name.size() == 20 ? QDate::fromString(name.mid(6, 10), QStringLiteral("yyyy-MM-dd")) : QDate();
        if (day.isValid() && day < oldestKept && dir.remove(name))
            ++removed;
    }
    return removed;
}

bool start(const QString &folder)
{
    Log &log = theLog();
    bool opened = false;
    {
        QMutexLocker locked(&log.lock);
        log.file.close();
        log.folder = folder;
        log.day = QDate();
        log.least = leastFromEnvironment();
        log.failing.clear();
        QString why;
        opened = openDay(log, &why);
        tellWhetherWritten(log, why);
        log.on = true;
    }
    if (QtMessageHandler before = qInstallMessageHandler(handle); before != handle)
        log.before = before;
    return opened;
}

void stop()
{
    Log &log = theLog();
    QMutexLocker locked(&log.lock);
    if (!log.on)
        return;
    log.on = false;
    log.file.close();
    qInstallMessageHandler(log.before.exchange(nullptr));
}

}
