#pragma once
#include "masterdata/ui/import.h"
#include "ui/windowentry.h"

class ClassTree;
class QTreeWidgetItem;

// "导入商品信息": goods from a workbook into one goods class, opened by the
// goods list's "导入". The wizard starts with an introduction and the choice
// of the class.
class TF_Spxxgl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Import(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Spxxgl_Import>(parent); }

    QWidget *introPage() const { return m_introPage; }
    QWidget *classPage() const { return m_classPage; }
    // "准备开始": the class page with the first class that has no sub-classes chosen.
    void btnStartClick();

protected:
    QWidget *firstPage() const override { return m_introPage; }
    void applyOptions() override;

private:
    void chooseClass(QTreeWidgetItem *item);

    QWidget *m_introPage;
    QWidget *m_classPage;
    ClassTree *tvClass;
    QLabel *lblClass;
    QPushButton *btnNext1;
    QCheckBox *chkAuto;
    QCheckBox *chkName;
};
