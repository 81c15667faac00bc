/*
 * Shows the help window: a row of buttons above tabs that hold the local readme and notes about
 * pages opened in the system's browser. FormActivate loads the readme into the first tab and hides
 * the other two. A button for a web page reveals its tab through showWebPage, which hands the
 * address to openPage and writes a note once the page has opened.
 */
#include "shell/ui/rjbz.h"
#include "ui/named.h"

#include "platform/apppaths.h"
#include "ui/desktop.h"
#include "shell/ui/about.h"
#include "system/ui/guide.h"
#include "system/ui/mryt.h"
#include "ui/messages.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QPushButton *button(QWidget *parent, QBoxLayout *row, const char *name, const QString &caption)
{
    auto *b = named(new QPushButton(caption, parent), name);
    row->addWidget(b);
    return b;
}

QTextBrowser *browser(QWidget *parent, const char *name)
{
    auto *w = named(new QTextBrowser(parent), name);
    // Web links in the text go to the system's browser, since QTextBrowser does not fetch pages
    // from the web.
    w->setOpenExternalLinks(true);
    return w;
}

// True means the address was handed over successfully; an empty address is answered with a message
// and false.
bool openPage(QWidget *parent, const QString &url)
{
    if (url.isEmpty()) {
        Msg::info(parent, QStringLiteral("暂未提供该网页的地址！"));
        return false;
    }
    return Desktop::openUrl(QUrl(url));
}
}

QString TF_Rjbz::supportPage() { return QString(); }
QString TF_Rjbz::helpPage() { return QString(); }
QString TF_Rjbz::feedbackPage() { return QString(); }

TF_Rjbz::TF_Rjbz(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("软件帮助"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(760, 560);
    auto *row = new QHBoxLayout;
    QPushButton *btnJszc = button(this, row, "btnJszc", QStringLiteral("技术支持"));
    QPushButton *btnKhfk = button(this, row, "btnKhfk", QStringLiteral("客户反馈"));
    QPushButton *btnRjbz = button(this, row, "btnRjbz", QStringLiteral("软件帮助"));
    QPushButton *btnSyxd = button(this, row, "btnSyxd", QStringLiteral("使用向导"));
    QPushButton *btnMryt = button(this, row, "btnMryt", QStringLiteral("每日一贴"));
    QPushButton *btnAbout = button(this, row, "btnAbout", QStringLiteral("关于软件"));
    row->addStretch();
    btnSyxd->hide();

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    Web1 = browser(cxPage, "Web1");
    Web2 = browser(cxPage, "Web2");
    Web3 = browser(cxPage, "Web3");
    cxPage->addTab(Web1, QStringLiteral("在线帮助"));
    cxPage->addTab(Web2, QStringLiteral("软件帮助"));
    cxPage->addTab(Web3, QStringLiteral("客户反馈"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(cxPage);

    connect(btnJszc, &QPushButton::clicked, this, &TF_Rjbz::btnJszcClick);
    connect(btnRjbz, &QPushButton::clicked, this, [this] { showWebPage(Web2, helpPage()); });
    connect(btnKhfk, &QPushButton::clicked, this, [this] { showWebPage(Web3, feedbackPage()); });
    connect(btnSyxd, &QPushButton::clicked, this, [this] { TF_Guide::open(this); });
    connect(btnMryt, &QPushButton::clicked, this, [this] { TF_Mryt::open(this); });
    connect(btnAbout, &QPushButton::clicked, this, [this] { TF_About::open(this); });
}

void TF_Rjbz::FormActivate()
{
    cxPage->setCurrentIndex(0);
    // The indexes follow the addTab order in the constructor: 1 is Web2 and 2 is Web3. Reordering
    // the tabs there means changing them here.
    cxPage->setTabVisible(1, false);
    cxPage->setTabVisible(2, false);
    const QString readme = AppPaths::locate(QStringLiteral("readme.htm"));
    if (QFileInfo::exists(readme)) {
        // A path that starts with a colon is a built-in Qt resource and becomes a URL by prefixing
        // "qrc": ":/readme.htm" turns into "qrc:/readme.htm". Other paths are files on disk.
        Web1->setSource(readme.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + readme) : QUrl::fromLocalFile(readme));
        // Setting the same address again does not read the file anew, so a later activation needs
        // this to show a changed readme.
        Web1->reload();
    } else {
        Web1->setHtml(QStringLiteral("<p>找不到帮助文件 readme.htm。</p>"));
    }
}

void TF_Rjbz::btnJszcClick()
{
    openPage(this, supportPage());
}

void TF_Rjbz::showWebPage(QTextBrowser *web, const QString &url)
{
    const int index = cxPage->indexOf(web);
    cxPage->setTabVisible(index, true);
    cxPage->setCurrentIndex(index);
    // The note appears only after a successful opening; otherwise the tab keeps its earlier text.
    // Escaping keeps characters such as & or quotes in the address from breaking the link's
    // markup.
    if (openPage(this, url))
        web->setHtml(QStringLiteral("<p>网页已在浏览器中打开：<a href=\"%1\">%1</a></p>").arg(url.toHtmlEscaped()));
}
