#pragma once
#include <functional>

class QWidget;

// Runs a service call from a window. A failure (a service throws its error
// with the operator's message) is shown in the "系统提示" box instead of
// reaching Qt's event loop. True when the call went through.
bool runReported(QWidget *parent, const std::function<void()> &work);

class QDialog;
class QString;

// An entry dialog after its save: shows the refusal and stays open, or
// closes accepted when there was none.
void acceptUnlessRefused(QDialog *dialog, const QString &refusal);
