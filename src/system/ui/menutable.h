#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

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

// The windows the menu, the maintenance window and the start guide open,
// each by its entry. The program installs an entry for every window it is
// built with (app/menuentries.cpp); a window of a library not in the build
// has none and says so.
enum class Window {
    None,
    Admin, Bsby, Cfkb, Cgjh, Cgth, CgthZdth, Ckgl, Cwbb, Djcx, Fyjsr, Gdzc, GhsZhgl, Ghsgl, Hygl, Hyksz,
    Kcbj, Kccb, Kccx, Kcdb, Kcpd, Khgl, Mryt, Pfzw, Qcjz, Qtxs, Rjbz, Sjtx, Skin, Spcgtj, Sptj, Spxs, Spxsph,
    Spxstj, Spxxgl, User, WlzwGhs, Xjyh, Xsdjcx, Xsth, Xtcs, Xtwh, Ywycgtj, Ywygl, Ywyxstj, Yyfx,
    Count
};
using Entry = std::function<void(QWidget *parent)>;
void install(Window window, Entry entry);
// Whether the build provides the window (an entry is installed).
bool provided(Window window);
// Opens the window through its entry; a window not in this build tells the
// operator unavailableText(caption). False when nothing opened.
bool open(Window window, const QString &caption, QWidget *parent);

// One clickable control of the main window.
struct Item {
    int panel;           // 1..6 the menu panel, 0 the top bar
    QString control;     // object name of the control
    QString group;       // rights column; empty when the item is open to all
    int position;        // 1-based position in the group's string
    QString caption;     // item name, also used in the refusal message
    Window window;       // the window it opens (None: the control acts itself)
    QString windowCaption;
    enum Kind { Centre, Picture, Bottom, Top } kind;
};

// Every control of the six panels and of the top bar.
const QList<Item> &items();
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
// windows).
struct GuideWindow {
    QString caption;
    Window window;
};
const QList<GuideWindow> &guideSetupWindows();
// The windows the guide's last step opens.
enum class GuideStep { Employees, OpeningStock, FirstReceipt };
// Opens it as open() does.
bool openGuideWindow(GuideStep step, QWidget *parent);

// The refusal shown for a missing right: "您没有权限进行" + item + "！".
QString refusalText(const QString &item);
// What an item says when its window is not part of this build yet.
QString unavailableText(const QString &caption);
// The refusal of the functions kept for the administrator role.
QString adminOnlyText();
// The windows the main window opens by itself after the log-in: the tip of
// the day and today's reminders.
enum class StartUpWindow { TipOfDay, Reminders };
void openStartUpWindow(StartUpWindow window, QWidget *parent);
}
