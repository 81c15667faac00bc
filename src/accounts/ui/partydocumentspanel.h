#pragma once
#include <QWidget>

#include <functional>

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

    // Points the window's members of the panel's names at the panel's widgets.
    template <class Window> void exposeTo(Window *w) const
    {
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
};
