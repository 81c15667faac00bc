#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// One table of what the main window offers and which right guards it. The
// rights check, the role tree and the maintenance window all read it, so a
// position granted in the tree is the position asked by the button.
namespace MenuTable {

// A rights group: its column in the role table, its name in the role tree and the
// tree's items in string order (item N is character N of the column).
struct Group {
    QString column;      // "cggl"
    QString caption;     // "采购管理"
    QStringList items;   // tree captions by position
};

// The six groups in menu and tree order.
const QList<Group> &groups();
// Index of a group by its column, -1 when unknown.
int groupIndex(const QString &column);

// One clickable control of the main window.
struct Item {
    int panel;           // 1..6 the menu panel, 0 the top bar
    QString control;     // object name of the control
    QString group;       // rights column; empty when the item is open to all
    int position;        // 1-based position in the group's string
    QString caption;     // item name, also used in the refusal message
    QString className;   // window opened through the form registry
    QString windowCaption;
    enum Kind { Centre, Picture, Bottom, Top } kind;
};

// Every control of the six panels and of the top bar.
const QList<Item> &items();
// Windows opened from inside other windows name themselves by the menu's
// caption while they are not built yet.
void declareCaptions();
// The items of one panel (1..6) or of the top bar (0), in table order.
QList<Item> itemsOfPanel(int panel);
// The row of one control; nullptr when the control is not in the table.
const Item *find(const QString &control);

// The rights-guarded buttons of the system maintenance window.
struct MaintenanceItem {
    QString control;     // "btnBackup"
    QString caption;     // button text
    QString group;       // empty: administrator test or no check at all
    int position;
    QString refusal;     // item named in the refusal (refusalText)
};
const QList<MaintenanceItem> &maintenanceItems();

// The windows of the start guide's fourth step, in button order: the
// button's caption and the window it opens (kept here with the menu's other
// windows named by class).
struct GuideWindow {
    QString caption;
    QString className;
};
const QList<GuideWindow> &guideSetupWindows();
// The windows the guide's last step opens.
enum class GuideStep { Employees, OpeningStock, FirstReceipt };
// Opens it as openWindow() does.
bool openGuideWindow(GuideStep step, QWidget *parent);

// The refusal shown for a missing right: "您没有权限进行" + item + "！".
QString refusalText(const QString &item);
// What an item says when its window is not part of this build yet.
QString unavailableText(const QString &caption);
// The refusal of the functions kept for the administrator role.
QString adminOnlyText();
// Opens the registered window of that class modally; a class not in this
// build says so with unavailableText(caption). False when nothing opened.
bool openWindow(const QString &className, const QString &caption, QWidget *parent);
// The same, answering exec()'s result (-1 when the class is not in this
// build).
int execWindow(const QString &className, const QString &caption, QWidget *parent);
// The windows the main window opens by itself after the log-in: the tip of
// the day and today's reminders.
enum class StartUpWindow { TipOfDay, Reminders };
void openStartUpWindow(StartUpWindow window, QWidget *parent);
}
