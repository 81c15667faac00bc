/*
 * Gives dialogs their shared keys, show and close hooks, and date button look. Showing passes
 * through showEvent(), which styles the buttons and then calls FormActivate(); closing passes
 * through done(), which calls FormClose(). Keys go from keyPressEvent() to the virtual confirm()
 * and escape(), or to two handlers shared by the whole program.
 */
#include "ui/qilanform.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {
QilanForm::Handler &helpHandler()
{
    static QilanForm::Handler fn;
    return fn;
}
QilanForm::Handler &lockHandler()
{
    static QilanForm::Handler fn;
    return fn;
}

// The date-menu buttons (named btnMenu, btnMenu1, …) look one way in every
// window: a "▼" with no second arrow beside it.
void dateMenuLook(QWidget *window)
{
    // Anchored at both ends: "btnMenu" and "btnMenu12" match, "btnMenuPrint" does not.
    static const QRegularExpression name(QStringLiteral("^btnMenu\\d*$"));
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>(name)) {
        // showEvent() comes here at every showing; without this mark the style rule below would be
        // appended again each time.
        if (b->property("qilanDateMenu").toBool())
            continue;
        b->setProperty("qilanDateMenu", true);
        b->setText(QStringLiteral("▼"));
        b->setIcon(QIcon());
        if (auto *t = qobject_cast<QToolButton *>(b)) {
            t->setArrowType(Qt::NoArrow);
            t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        b->setStyleSheet(b->styleSheet()
                         + QStringLiteral("QToolButton::menu-indicator, QPushButton::menu-indicator "
                                          "{ image: none; width: 0px; }"));
        if (b->toolTip().isEmpty())
            b->setToolTip(QStringLiteral("选择日期范围"));
    }
}
}

QilanForm::QilanForm(QWidget *parent) : QDialog(parent) {}

void QilanForm::setHelpHandler(Handler fn) { helpHandler() = std::move(fn); }
void QilanForm::setLockHandler(Handler fn) { lockHandler() = std::move(fn); }

void QilanForm::confirm()
{
    auto *ok = findChild<QAbstractButton *>(QStringLiteral("btnOK"));
    if (ok && ok->isEnabled() && ok->isVisibleTo(this))
        ok->click();
}

void QilanForm::escape() { close(); }

void QilanForm::done(int result)
{
    // Asked before QDialog::done() hides the window, so FormClose() runs once per showing and not
    // for a dialog already hidden.
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

void QilanForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    dateMenuLook(this);
    // A window shown again by the window system (restored, uncovered) is
    // not a new showing.
    if (!event->spontaneous())
        FormActivate();
}

void QilanForm::keyPressEvent(QKeyEvent *event)
{
    // Shift is not tested, so Shift+F5 confirms too, while Ctrl+F5 goes to QDialog.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F5:
        confirm();
        return;
    case Qt::Key_Escape:
        escape();
        return;
    case Qt::Key_F1:
        if (helpHandler())
            helpHandler()(this);
        return;
    case Qt::Key_F2:
        if (lockHandler())
            lockHandler()(this);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only a focused push button is clicked; returning without QDialog::keyPressEvent() keeps
        // the default button out of it.
        if (auto *b = qobject_cast<QPushButton *>(focusWidget()))
            b->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
