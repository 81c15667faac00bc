#pragma once
#include <QString>

// The tip of the day (jxc_mryt): the tips are shown in turn; the one shown
// last carries mr_state "1" and the day it was shown.
struct Tip {
    qint64 id = 0; // 0: no tip (the table is empty)
    QString text;
    bool isValid() const { return id > 0; }
};

namespace TipOfDay {
// The tip to show when the window opens.
Tip opening();
// The tip after / before the given one, wrapping around at either end.
Tip next(qint64 currentId);
Tip previous(qint64 currentId);
// Marks the tip as the one shown last, today. Ignores an invalid tip.
void markShown(const Tip &tip);
// The start-up switch jxc_txdisp.t_mryt.
bool showAtStart();
void setShowAtStart(bool on);
}

// The windows the main window opens once the operator has logged in.
struct StartUpWindows {
    bool tipOfDay = false;  // a start-up switch t_mryt is "1"
    bool reminders = false; // a start-up switch t_sjtx is "0"
};
// Throws DbError.
StartUpWindows startUpWindows();
