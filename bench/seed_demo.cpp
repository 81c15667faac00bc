// Seeds a shop with a worked day into the account set of a home folder, for
// trying the program by hand: members, classes, card types, points settings,
// goods with barcodes and stock, suppliers and a second warehouse, and a
// day's receipts, sales, returns, member money, payments, stock moves,
// expenses and income, posted through the program's services at today's
// date. Run through scripts/seed-demo. A set that holds business already is
// refused and left as it is.
#include "workedday.h"
#include "core/accountset.h"
#include "core/datamodule.h"
#include "ledger/memberbook_bringup.h"
#include "ledger/namednumbers.h"
#include "platform/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--home"));
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: seed_demo --home DIR\n");
        return 2;
    }
    const QString home = QDir(args.at(at + 1)).absolutePath();
    QDir().mkpath(home);
    AppPaths::setHome(home);
    Ledger::addMemberBringUp();
    Ledger::addNamedNumberLooks();
    TF_DataModule module;
    QString error;
    if (!AccountSet::openDefault(module, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString set = QDir(home).filePath(QStringLiteral("data/jxc.mdb"));
    if (!dm().queryScalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_sn=?"), {BusinessFixture::WholesaleMember})
             .isEmpty()) {
        std::fprintf(stderr, "already seeded, left as it is: %s\n", qPrintable(set));
        return 1;
    }
    error = WorkedDay::seed();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error), qPrintable(set));
        return 1;
    }
    std::printf("seeded with a worked day: %s\n", qPrintable(set));
    return 0;
}
