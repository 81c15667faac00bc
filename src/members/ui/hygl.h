#pragma once
#include "members/memberquery.h"
#include "ui/listform.h"
#include "ui/windowentry.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class MemberPeriodPage;
class MemberTreePage;
class QTabWidget;

// "会员管理": the member list with its searches and the actions on members.
class TF_Hygl : public ListForm {
    Q_OBJECT
public:
    explicit TF_Hygl(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Hygl>(parent); }
    void FormActivate() override;
    void search();
    // The search once with the advanced criteria; the next one is plain again.
    void searchWith(const Members::MemberCriteria &criteria);
    // The listed members as report/hyxx.html prints them.

    // The consumption search, run by every search of the list and by F3.
    void setPosxsd();

    QTabWidget *cxPage;
    MemberPeriodPage *consumption, *topUps;
    MemberTreePage *tree;
    QComboBox *comHyfl, *comStatus;
    QMenu *PopupMenu_Qtsz;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildMemberGrid();
    void buildButtons();
    void buildPages();
    QString currentMember() const;
    bool ordinaryMember(const QString &refusal);
    void afterPosting(const QString &error);
    void add();
    void modify();
    void openOnMember(bool (*open)(QWidget *, const QString &));
    void toggleStatus();
    void clearCurrentPoints();
    void clearListedPoints();
    void remove();
    void print();
    void cardSettings();
    void advancedQuery();
    void transfer();
    void buildMenus();
    void captionToggles();
    void applyCaptions();
    // Shows the list of the filter last set (the one re-read on reload).
    void showList();
    // Reads the list again, the operator kept on the member (a code) or
    // else on the row, found once the rest is in when beyond the first screen.
    void reloadList(const QString &memberSn = QString());
    // Notes the member or row to go to once the rest of the list is in.
    void keepPlace(int row, const QString &memberSn);

    Members::MemberQuery::ListFilter m_filter;
    QueryModel *m_list; // the member list, re-read by the list on reload
    // Where the operator goes once the rest of the list is in: a member's
    // code, or a row beyond the first screen (-1: neither).
    QString m_placeSn;
    int m_placeRow = -1;
    QAction *m_toggleMenu = nullptr, *m_toggleContext = nullptr;
};
