#pragma once
#include "masterdata/ui/import.h"
#include "ui/windowentry.h"
#include "members/memberimport.h"

class QComboBox;

// "导入会员信息": members from a workbook, each with the level and card type
// chosen first, their cards from the sheet or numbered "HY…".
class TF_Hygl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Hygl_Import(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Hygl_Import>(parent); }
    void FormActivate() override;

    QWidget *RzPanel3;
    QComboBox *comHyfl, *comHyyh;
    QCheckBox *chkAutoBH, *chkName;

protected:
    QWidget *firstPage() const override { return RzPanel3; }
    void applyOptions() override;
    Documents::PostingOutcome stageRows(bool tickAll, LongJob::Context *job) override;
    int stagedRows() const override { return m_import.stagedCount(); }
    Import::Session::Outcome importStaged(LongJob::Context *job) override;

private:
    Members::MemberImport m_import;
    // Read from the window before the work goes to the worker.
    Members::MemberImport::Options m_options;
    QDate m_today;
};
