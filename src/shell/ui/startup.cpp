#include "shell/ui/startup.h"

#include "core/accountset.h"
#include "core/longjob.h"
#include "shell/ui/loading.h"
#include "shell/ui/mainform.h"
#include "platform/apppaths.h"
#include "platform/singleinstance.h"
#include "ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>
#include <memory>

namespace Startup {

bool parseArguments(const QStringList &args, Options &options, QString *error)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--home")) {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("--home 需要一个目录");
                return false;
            }
            options.home = args.at(++i);
        } else if (a.startsWith(QLatin1String("--home="))) {
            options.home = a.mid(7);
        } else if (a == QLatin1String("--no-splash")) {
            options.splash = false;
        } else {
            *error = QStringLiteral("未知参数：") + a;
            return false;
        }
    }
    return true;
}

void setupApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("麒澜汽车行业管理系统"));
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    auto *qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
}

int run(QApplication &app, const Options &options)
{
    AppPaths::setHome(options.home.isEmpty() ? QCoreApplication::applicationDirPath() : options.home);

    const QString dataDir = AppPaths::dataDir();
    SingleInstance instance(dataDir);
    switch (instance.acquire()) {
    case SingleInstance::Outcome::Acquired:
        break;
    case SingleInstance::Outcome::OtherCopyRuns:
        return 0; // the running copy is the one to use: end silently
    case SingleInstance::Outcome::OtherCopyCloses:
        Msg::info(nullptr, QStringLiteral("程序正在关闭，请稍候再试"));
        return 0;
    case SingleInstance::Outcome::CannotWrite: {
        QString why = AccountSet::folderProblem(dataDir);
        if (why.isEmpty())
            why = QStringLiteral("数据文件夹“%1”中的锁文件不能写入，请检查文件夹后再启动。")
                      .arg(QDir::toNativeSeparators(dataDir));
        Msg::info(nullptr, why);
        return 1;
    }
    }
    AppPaths::writeDefaults();

    if (options.splash) {
        TF_Loading loading;
        loading.exec();
    }

    // The main window goes first (its windows still use the data module), and
    // the data module before the application object: its queries must end
    // while the database driver is still loaded.
    auto mainForm = std::make_unique<TF_MainForm>();
    std::unique_ptr<QObject> dataModule;
    QString error;
    if (!AccountSet::openDefaultModule(dataModule, &error)) {
        Msg::info(nullptr, error);
        mainForm.reset();
        return 1;
    }
    // A set of an earlier build is brought up to date (new indexes and
    // tables, seconds on a large one) behind the log-in window, which shows
    // its progress and lets the operator in once it is done.
    const QString path = AccountSet::openPath();
    auto preparing = std::make_unique<LongJob>([path](LongJob::Context &c) { return AccountSet::bringUpToDate(c, path); });
    preparing->start();
    // Showing the main window runs the log-in; a cancelled log-in ends the run.
    int rc = 0;
    const bool loggedIn = mainForm->start(preparing.get());
    // A cancelled log-in leaves the rest to the next opening: the job stops
    // at once, and is gone before the set closes.
    preparing->cancel();
    preparing.reset();
    if (loggedIn)
        rc = app.exec();
    SingleInstance::markClosing();
    mainForm.reset();
    dataModule.reset();
    return rc;
}

}
