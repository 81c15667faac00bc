#pragma once
#include "core/querymodel.h"
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

class MemberEditor;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QTabWidget;
class QilanGrid;

// "增加会员信息": one new member with its opening stored value, introducer
// and count-card items, the captions of the custom fields, and a run of
// cards issued in one go.
class TF_Hygl_Add : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Hygl_Add(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Hygl_Add>(parent); }
    void FormActivate() override;
    void FormClose() override;

    // True when the member was saved (the dialog then closes).
    bool saveMember();
    bool issueBatch();
    void saveCaptions();
    void showIntroducers();
    void pickIntroducer();
    QString introducerSn() const { return m_introducerSn; }

    MemberEditor *editor;
    QTabWidget *cxPage, *cxInner;
    QLineEdit *zdy[6];
    QilanGrid *cxGridCs;
    QWidget *RzPanel_Hy;
    QLineEdit *tKey;
    QilanGrid *cxGridHy;

    QLineEdit *tkhqz, *tkhhz, *tkhjs, *tsl, *tmm, *tmm1, *tjf;
    QCheckBox *chkStatus2, *chkQx2, *chkSj2;
    QComboBox *comHyfl2, *comHyyh2;
    QDoubleSpinBox *tzhje;
    QDateEdit *tjrrq, *tdqrq;

protected:
    void confirm() override;
    void escape() override;

private:
    QWidget *buildMemberPage();
    QWidget *buildCaptionsPage();
    QWidget *buildCountCardPage();
    void buildIntroducerPanel(QWidget *tab1);
    QWidget *buildBatchPage();
    void reloadStaged();
    void readCaptions();

    QString m_introducerSn;
    QueryModel *m_introducers = new QueryModel(this);
    QueryModel *m_staged = new QueryModel(this);
};
