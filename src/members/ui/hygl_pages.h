#pragma once
#include "ui/listform.h"

#include <QDate>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QueryModel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class Report;

// A history page of the member window: a period with its date menu, a key,
// and the list with its print and export.
class MemberPeriodPage : public ListPanel {
    Q_OBJECT
public:
    struct Names {
        const char *grid, *from, *to, *menu, *key, *search, *print, *exportList, *exit;
    };
    // Reads the page's rows for a period and a key (throwing DbError).
    using Reader = std::function<void(QueryModel &into, const QDate &from, const QDate &to, const QString &key)>;

    MemberPeriodPage(QWidget *parent, const Names &names, const QString &title, Reader read,
                     std::function<void()> close);

    void setPeriod(const QDate &from, const QDate &to);
    void run();
    // Previews the list as shown, with the period in date1 and date2.
    void printList();

    QDateEdit *dateFrom, *dateTo;
    QToolButton *btnMenu;

private:
    QString m_title;
    Reader m_read;
    QueryModel *m_rows;
};

// "会员多级显示": members by introducer, the chosen member's card and the
// members it introduced.
class MemberTreePage : public QWidget {
    Q_OBJECT
public:
    explicit MemberTreePage(QWidget *parent);

    void build();           // setHyTree
    void showNext();        // setNextHy
    void find();            // Enter in the card box

    QLineEdit *tname;
    QCheckBox *chkAll;
    QTreeWidget *DBTreeView;
    QLabel *hy_bh, *hy_name, *hy_jrrq, *hl_name, *hh_name, *hy_jf, *hy_zje, *hy_zhje, *hy_zt;
    // Says what the empty details are for until a member is chosen.
    QLabel *lHint;
    QilanGrid *cxGridView;

private:
    QString currentSn() const;
    QueryModel *m_introduced;
};
