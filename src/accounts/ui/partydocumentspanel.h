#pragma once
#include <QWidget>

#include <functional>

class QDate;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QilanGrid;
class SupplierPickPanel;

// The period menu of a party accounts window ("PopupMenu_Date", its items
// btnT1 … btnZ1 and btnAllTime); `pick` gets the chosen period.
QMenu *partyDateMenu(QWidget *window, std::function<void(const QDate &from, const QDate &to)> pick);

// Lays a party accounts window's pages out over the whole window and keeps
// its two party pickers above them.
void layOutPartyPages(QWidget *window, QTabWidget *pages, QWidget *picker, QWidget *otherPicker);

// A list of a party accounts page: its last column fills the width.
QilanGrid *partyGrid(QWidget *parent, const char *name);

// A party accounts page's query row: the party box with its picker button,
// the period with its menu, and the search button. Enter in the box and the
// button run the search; each key in the box goes to `typed`; the picker
// pops up under the box.
struct PartyQueryRow {
    struct Names {
        const char *box, *pick, *from, *to, *menu, *search;
    };
    PartyQueryRow(QWidget *page, const QString &partyCaption, const Names &names, QMenu *dateMenu,
                  SupplierPickPanel *picker, const std::function<void()> &run,
                  const std::function<void(QLineEdit *)> &typed);
    QLineEdit *box;
    QDateEdit *from, *to;
    QPushButton *search;
    QHBoxLayout *layout;
};

// The page of every document of the parties, as both party accounts windows
// show it: the party box with its picker, the period, the search and the
// sort; the documents with their goods and money under them; the row's
// buttons (take or pay money, view, delete, return whole, print, filter,
// export, leave). A window sets it up for its party and connects the buttons.
class PartyDocumentsPanel : public QWidget {
    Q_OBJECT
public:
    // The names and captions that tell one party's page from the other's.
    struct Setup {
        QString partyCaption;                          // "客户：" / "供货商："
        const char *from, *to, *search;                // date and search objectNames
        const char *documents, *goods, *money;         // the grids' objectNames
        const char *goodsTab, *moneyTab;               // the detail pages' objectNames ("" for none)
        QString moneyCaption;                          // "单据的收款信息" / "单据的付款信息"
        const char *caption;                           // the label beside "单据的详细信息："
        QString moneyButton;                           // "我方收款" / "我方付款"
        std::function<QilanGrid *(QWidget *, const char *)> grid; // the window's grid kind
    };
    // `box` names the party box; `run` searches; `typed` follows each key in
    // the box; the picker button pops `picker` up under the box.
    PartyDocumentsPanel(const Setup &setup, const char *box, SupplierPickPanel *picker, QMenu *dateMenu,
                        std::function<void()> run, std::function<void(QLineEdit *)> typed, QWidget *parent = nullptr);

    // The window's own members for the panel's party box, period, lists and
    // caption, which each window names its own way.
    struct Members {
        QLineEdit *&box;
        QDateEdit *&from, *&to;
        QilanGrid *&documents, *&goods, *&money;
        QLabel *&caption;
    };

    // Points the window's members at the panel's widgets: those of the
    // panel's names, and `own`.
    template <class Window> void exposeTo(Window *w, const Members &own) const
    {
        own.box = box;
        own.from = from;
        own.to = to;
        own.documents = documents;
        own.goods = goods;
        own.money = money;
        own.caption = caption;
        w->rSortRq = rSortRq;
        w->rSortLx = rSortLx;
        w->btn_FuKuan = btn_FuKuan;
        w->btn_ChaKan = btn_ChaKan;
        w->btn_Dele = btn_Dele;
        w->btn_Zdth = btn_Zdth;
        w->btn_Prin = btn_Prin;
        w->btn_Export = btn_Export;
        w->btn_GuoLv = btn_GuoLv;
        w->PopupMenu_Filter = PopupMenu_Filter;
    }

    QLineEdit *box;
    QDateEdit *from, *to;
    QPushButton *searchButton;
    QRadioButton *rSortRq, *rSortLx;
    QilanGrid *documents, *goods, *money;
    QTabWidget *details;
    QLabel *caption;
    QPushButton *btn_FuKuan, *btn_ChaKan, *btn_Dele, *btn_Zdth, *btn_Prin, *btn_Export, *btn_Exit;
    QToolButton *btn_GuoLv;
    QMenu *PopupMenu_Filter;

private:
    QHBoxLayout *buildButtons(const QString &moneyButton);
};
