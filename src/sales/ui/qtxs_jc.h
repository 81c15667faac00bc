#pragma once
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QilanGrid;
class QueryModel;

// "计次卡消费": the member ticks the count items to use and the times of
// each; the ticks and counts are kept at once, the use is posted on "确定(F5)".
class TF_Qtxs_Jc : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Qtxs_Jc(QWidget *parent = nullptr);
    // The use for the member; true when a use was posted.
    static bool open(QWidget *parent, const QString &memberSn);

    void setMember(const QString &memberSn) { m_memberSn = memberSn; }
    void FormActivate() override;
    void FormClose() override;
    bool confirmUse();        // "确定(F5)"
    void commitCount();       // the count typed for the current item

    QLabel *hy_bh, *hy_name, *hl_name;
    QilanGrid *cxGrid2View;
    QLineEdit *tsycs, *tnote;
    QCheckBox *chkrin;
    QPushButton *btnOk, *btnExit;

protected:
    void confirm() override { confirmUse(); }

private:
    void reload(qint64 keepId);
    void showCurrent();

    QString m_memberSn;
    QueryModel *m_items;
};
