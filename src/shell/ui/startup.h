#pragma once
#include <QString>
#include <QStringList>

class QApplication;

// The program's entry sequence: single instance, loading window, main window,
// data module, message loop.
namespace Startup {
struct Options {
    QString home;        // --home DIR: the folder standing for the program's folder
    bool splash = true;  // --no-splash skips the three-second loading window
};

// Reads the program's options; false with *error set on a bad option.
bool parseArguments(const QStringList &args, Options &options, QString *error);
// Chinese standard buttons, fonts and style for every window.
void setupApplication(QApplication &app);
// Runs the program; returns the process exit code.
int run(QApplication &app, const Options &options);
}
