// The main() of every test program: runs the test named by the first argument
// (its file or class name) with the arguments after it. Without a name, or
// with a name the program does not hold, it lists its tests and fails.
#include "testmain.h"
#include "ledger/memberbook_bringup.h"
#include "ledger/namednumbers.h"
#include "waitforwork.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <cstdio>
#include <vector>

// A test's temporary folders (its account sets, backups, exports) hold
// scratch that outlives no test: kept in memory, the syncs that SQLite's
// commits and the durable renames make return at once, where on a disk
// they waited for it, most of the suite's time. A folder the caller chose
// (TMPDIR) is kept, and so is the disk where the memory's folder is missing
// or has too little room for the tests running beside each other.
static void scratchInMemory()
{
    if (qEnvironmentVariableIsSet("TMPDIR"))
        return;
    const QString memory = QStringLiteral("/dev/shm");
    const QStorageInfo room(memory);
    if (room.isValid() && room.bytesAvailable() >= (qint64(2) << 30) && QFileInfo(memory).isWritable())
        qputenv("TMPDIR", memory.toLocal8Bit());
}

int main(int argc, char *argv[])
{
    // Every set a test opens is brought up, and numbered, as the program
    // brings it up and numbers.
    Ledger::addMemberBringUp();
    Ledger::addNamedNumberLooks();
    scratchInMemory();
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const QilanTest::Registered &t : QilanTest::registered()) {
        if (name.isEmpty() || (name != t.file && name != t.className))
            continue;
        // The test sees the program and its own arguments, as if it were alone.
        std::vector<char *> args{argv[0]};
        args.insert(args.end(), argv + 2, argv + argc);
        args.push_back(nullptr);
        try {
            return t.run(int(args.size()) - 1, args.data());
        } catch (const QilanTest::WaitGaveUp &) {
            // The wait has recorded its failure and QtTest its summary.
            return 1;
        }
    }
    if (name.isEmpty())
        std::fprintf(stderr, "usage: %s <test> [QtTest arguments]\n", argv[0]);
    else
        std::fprintf(stderr, "%s: no test named %s\n", argv[0], argv[1]);
    std::fprintf(stderr, "tests:\n");
    for (const QilanTest::Registered &t : QilanTest::registered())
        std::fprintf(stderr, "  %s (%s)\n", qPrintable(t.file), qPrintable(t.className));
    return 2;
}
