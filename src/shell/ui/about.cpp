/*
 * Draws the about box as one coloured label in a frameless dialog and closes it on a click. The
 * constructor registers the dialog as the label's event filter, and eventFilter() turns a mouse
 * release there into accept().
 */
#include "shell/ui/about.h"


#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

TF_About::TF_About(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("关于软件"));
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("RzPanel1"));
    panel->setFrameShape(QFrame::Box);
    Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFixedSize(420, 220);
    QString version = QCoreApplication::applicationVersion();
    // The text is HTML, so the version is escaped before it goes in. An empty application version
    // drops the whole paragraph instead of leaving a bare caption.
    Image1->setText(QStringLiteral("<div style='font-size:20pt;font-weight:bold'>麒澜汽车行业管理系统</div>")
                    + (version.isEmpty() ? QString() : QStringLiteral("<p>版本 %1</p>").arg(version.toHtmlEscaped())));
    Image1->setStyleSheet(QStringLiteral("background: #2e75b6; color: white;"));
    Image1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so without this filter a click on the picture would do
    // nothing.
    Image1->installEventFilter(this);
    auto *pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(Image1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

bool TF_About::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        accept();
        // True ends the handling of this release; other events go on to QDialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
