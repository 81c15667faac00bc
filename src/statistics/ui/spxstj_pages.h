#pragma once
#include "ui/listprint.h"
#include "statistics/goodsstatistics.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QilanGrid;
class QueryModel;
class SpxstjPicker;
class TF_Spxstj_Ghs;
struct PeriodPickers;

namespace SpxstjUi {
// Previews a list as its grid shows it, with the sums of the named columns
// in the footer row.
void printList(QWidget *parent, QilanGrid *grid, const QString &title, const QDate &from, const QDate &to,
               const QStringList &sumFields, const QString &extra = {}, const ListPrint::Notes &notes = {});
}

// "按供货商统计": purchases against sales per supplier, every supplier
// listed, and the sold lines of the supplier row in sight. Its class and
// supplier belong to this tab alone.
class SpxstjSupplierPage : public QWidget {
    Q_OBJECT
public:
    explicit SpxstjSupplierPage(QWidget *parent);

    // Entering the tab: every supplier, all classes, the current month.
    void enter();
    void btnSearch2Click();
    void setDjList();
    void btnGjcxClick();
    void btn_ChaKan2Click();
    void btn_Prin2Click();
    // The class chosen in the window's class tree, for this tab.
    void setClass(const QString &code, const QString &name);
    GoodsStatistics::SupplierCriteria criteria() const;

    QDateEdit *tdate21, *tdate22;
    QLineEdit *tghs, *tsplb2;
    QPushButton *btnSearch, *btnSearch2, *btnGjcx;
    QPushButton *btn_ChaKan2, *btn_Prin2, *btn_Export2, *btn_Exit2;
    QLabel *ghsname;
    QilanGrid *cxGrid21View, *cxGrid22View;
    SpxstjPicker *RzPanel_Ghs;
    QCheckBox *chkGhsAll;

signals:
    void classBoxClicked();
    void analyse(const QString &goods, const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGrids();
    void buildSupplierPicker();
    void layOut(const PeriodPickers &period);
    void connectActions();
    void pickSupplier();

    QueryModel *m_suppliers, *m_lines;
    QString m_classCode, m_supplier, m_zone, m_type;
    TF_Spxstj_Ghs *m_zoneDialog = nullptr;
};

// "会员消费情况": what members bought and returned, wholesale or retail.
// Its member belongs to this tab alone.
class SpxstjMemberPage : public QWidget {
    Q_OBJECT
public:
    explicit SpxstjMemberPage(QWidget *parent);

    // The members the picker offers: active ones not past their expiry.
    void loadMembers(const QDate &today);
    // Entering the tab: every member, every state, the current month.
    void enter();
    void btnSearch3Click();
    void btn_Prin3Click();
    GoodsStatistics::MemberCriteria criteria() const;

    QDateEdit *tdate31, *tdate32;
    QLineEdit *tkh;
    QComboBox *comZt;
    QPushButton *btnSearch_3, *btnSearch3, *btn_Prin3, *btn_Export3, *btn_Exit3;
    QilanGrid *cxGrid31View;
    SpxstjPicker *RzPanel_Hy;

private:
    QueryModel *m_lines;
    QString m_member;
};
