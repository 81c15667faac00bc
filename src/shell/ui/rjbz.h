#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QTabWidget;
class QTextBrowser;

// "软件帮助": the program's help page (readme.htm beside the program), the
// distributor's web pages, the tip of the day and the about box.
class TF_Rjbz : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Rjbz(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Rjbz>(parent); }

    // Addresses of the distributor's support, help and feedback pages; empty
    // when the distribution provides none.
    static QString supportPage();
    static QString helpPage();
    static QString feedbackPage();

    void FormActivate() override;

private:
    void btnJszcClick();
    // Shows the tab of a web page and opens the page in the browser.
    void showWebPage(QTextBrowser *web, const QString &url);

    QTabWidget *cxPage;
    QTextBrowser *Web1;
    QTextBrowser *Web2;
    QTextBrowser *Web3;
};
