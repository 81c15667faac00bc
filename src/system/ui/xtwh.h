#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

// "系统维护": the administration functions behind one set of buttons, each
// opening its window after the rights check or the administrator test.
class TF_Xtwh : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Xtwh(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Xtwh>(parent); }

    // Runs a button, or an item of the branch menu ("mnuFdsz",
    // "mnuFdExport"), as a click would; hidden buttons included.
    void runButton(const QString &control);
    // The rights refusal for the item named.
    void dispMsg(const QString &item);
    // The administrator refusal.
    void dispMsg2();
};
