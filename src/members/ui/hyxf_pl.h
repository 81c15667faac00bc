#pragma once
#include "core/querymodel.h"
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QilanGrid;

// "批量续费": the same top-up on every ticked member, paid in cash.
class TF_Hyxf_pl : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Hyxf_pl(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Hyxf_pl>(parent); }
    void FormActivate() override;
    // Posts the top-ups; the number of cards, -1 when refused.
    int save();

    QilanGrid *cxGrid1View;
    QCheckBox *chkAll;
    QDoubleSpinBox *tje, *tsjje;
    QLineEdit *tnote;

protected:
    void confirm() override { save(); }

private:
    void reload();

    QueryModel *m_members = new QueryModel(this);
};
