#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"
#include "sales/countermember.h"

#include <QMap>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QilanGrid;
class PagedQueryModel;
class QueryModel;

// "前台销售": the counter console. The operator finds a member by card (or
// takes the walk-in customer with Home), sees the member's account and
// counter history, and starts the counter actions for that member: a
// checkout, a count-card use, a counter return, a top-up, gifts for points
// and the member note. The member is the console's own and is handed to
// every dialog it opens.
class TF_Qtxs : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Qtxs(QWidget *parent = nullptr);
    // The console for one opening: its member lives as long as it does.
    static void open(QWidget *parent) { Windows::run<TF_Qtxs>(parent); }

    void FormActivate() override;
    void FormClose() override;

    const QString &member() const { return m_memberSn; }
    // "查询(F2)": the member of the card box ("0000" when empty); false when none.
    bool lookUp();
    void clearMember();   // "清除信息(F3)"
    void addConsumption(); // "添加消费(F4)"
    void saveNote();      // "保存(F5)" on the note tab
    void showPickList();
    void takePicked();    // "确定(F5)" of the pick list
    // A double click on the history: the chosen sale or return in preview.
    void printHistoryRow();
    void previewHistorySlip();

    QLineEdit *tbh;
    QPushButton *btnSele, *btnCx, *btnClear, *btnReprint, *btnPrintDoc;
    QTabWidget *cxPageControl;
    QilanGrid *cxGrid2View, *cxGrid1View, *cxGrid3View, *cxGrid4View;
    QPlainTextEdit *tnote;
    QFrame *RzPanel_Hy;
    QPushButton *btn_Add, *btn_Jcxf, *btn_Qtth, *btn_Hyxf, *btn_Add2, *btn_Modi, *btn_Dele, *btn_Sz, *btn_Save;
    QPushButton *btn_Hygl, *btn_Hysz, *btn_Kccx, *btn_Cgjh, *btn_Xstj, *btn_Prin, *btn_Exit, *btnOK4, *btnExit4;
    QMap<QString, QLabel *> labels; // by column name: hy_bh, hy_name, … hy_qtxx

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildMemberTab();
    QWidget *buildGiftTab();
    QWidget *buildNoteTab();
    void buildPickPanel();
    void loadHistory();
    // The member's labels (not its note) from what was read.
    void showMember(const Sales::CounterMember::Shown &m);
    // The member's figures, history and gifts read again after something it
    // did at the counter: the header states the balance after the sale.
    void showMemberAgain();
    void loadHistoryLines();
    void loadRedemptions();
    // The redemptions again and the member's figures after a gift changed.
    void giftsChanged();
    bool needMember(const QString &message);
    // Opens a window of another part of the program for the member shown.
    // "前台退货" for the console's member.
    void openReturnForMember();

    QString m_memberSn;
    PagedQueryModel *m_history;
    QueryModel *m_lines, *m_redemptions, *m_pick;
};
