#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

// "报表设计": the document report templates, one button each. A template is
// an HTML file in report/; it is opened for editing in the program that the
// desktop has for such files.
class TF_Bbsj : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Bbsj(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Bbsj>(parent); }

    // The template file behind a button ("btnCgjh" → report/cgjh.html); ""
    // for an unknown button.
    static QString templatePath(const QString &button);
    // Opens the button's template; tells the operator when it cannot.
    void openTemplate(const QString &button);
};
