// Seeds a shop ready to sell into the account set of a home folder, for
// trying the sales windows by hand: members, classes, card types, points
// settings, goods with barcodes and stock. Run through scripts/seed-demo.
#include "businessfixture.h"
#include "core/accountset.h"
#include "core/datamodule.h"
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
    TF_DataModule module;
    QString error;
    if (!AccountSet::openDefault(module, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!dm().queryScalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_sn=?"), {BusinessFixture::WholesaleMember})
             .isEmpty()) {
        std::printf("already seeded: %s\n", qPrintable(QDir(home).filePath(QStringLiteral("data/jxc.mdb"))));
        return 0;
    }
    error = BusinessFixture::seedSalesBusiness();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("seeded: %s\n", qPrintable(QDir(home).filePath(QStringLiteral("data/jxc.mdb"))));
    return 0;
}
