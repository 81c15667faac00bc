#pragma once
#include "accounts/wholesalememberqueries.h"
#include "ui/qilanform.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class PagedQueryModel;
class QPushButton;
class QTabWidget;
class QilanGrid;
class QueryModel;

// "批发会员账务": the members who buy wholesale with their card balance (a
// negative balance is what the member owes) and the lines of the chosen
// member (page 1), every wholesale sale and return line of a period (2) and
// the payments the members made (3). A payment is taken as the member's
// receipt voucher, which credits the member as a top-up does and settles
// its open sales; the window then shows the new balance on the same row.
class TF_Pfzw : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Pfzw(QWidget *parent = nullptr);
    static void open(QWidget *parent);
    void FormActivate() override;
    void FormClose() override;

    enum Page { MembersPage, ConsumptionPage, PaymentsPage };
    Page page() const;
    void search(); // the active page's search (F2)

    void btnSearch1Click();
    // The member search with the advanced criteria, once.
    void searchWith(const Members::MemberCriteria &criteria);
    void setHyDetial();
    void btnSearch2Click();
    void btnSearch3Click();
    void btn_FuKuanClick();
    void btn_Search1Click();
    void printMembers();
    void printConsumption();
    void printPayments();

    QTabWidget *cxPage;
    QWidget *cxTab1, *cxTab2, *cxTab3;
    QLineEdit *tHyName1, *tHyName2, *tHyName3;
    QComboBox *comHyfl, *comQk;
    QDateEdit *tdate21, *tdate22, *tdate31, *tdate32;
    QilanGrid *cxGrid11, *cxGrid12, *cxGrid21, *cxGrid3;
    QLabel *gname;
    QPushButton *btn_FuKuan, *btn_Search1;
    QMenu *PopupMenu_Date;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildMembersPage();
    QWidget *buildPeriodPage(const char *pageName, QLineEdit *&box, QDateEdit *&from, QDateEdit *&to, const char *boxName,
                             const char *fromName, const char *toName, const char *menuName, const char *searchName,
                             QilanGrid *grid, const char *exportName, const char *printName, const char *exitName,
                             std::function<void()> run, std::function<void()> print);
    QPushButton *button(QWidget *page, const char *name, const QString &caption, std::function<void()> onClick);
    void pageChanged(int index);
    void showMembers(const WholesaleMemberQueries::MemberFilter &f);
    WholesaleMemberQueries::MemberFilter memberFilter() const;
    WholesaleMemberQueries::PeriodFilter periodFilter(QLineEdit *box, QDateEdit *from, QDateEdit *to) const;
    void printPeriodList(QilanGrid *grid, const QString &title, QDateEdit *from, QDateEdit *to,
                         const QList<QPair<QString, QString>> &columns, const QStringList &sums);

    bool m_activating = false;
    // The member whose lines are open under the list; a row change to the
    // same member (the list re-read, its rest coming in) reads nothing.
    QString m_linesOf;
    PagedQueryModel *m_lines;
    QueryModel *m_members, *m_consumption, *m_payments;
};
