#pragma once
#include "platform/ui/listform.h"

class QComboBox;
class QLineEdit;
class QTabWidget;

// "会员管理": the member list with its searches and the actions on members.
class TF_Hygl : public ListForm {
    Q_OBJECT
public:
    explicit TF_Hygl(QWidget *parent = nullptr);
    void FormActivate() override;
    void search();

    QComboBox *comHyfl, *comStatus;

private:
    QString currentMember() const;
    bool ordinaryMember(const QString &refusal);
    void afterPosting(const QString &error);
    void toggleStatus();
    void clearCurrentPoints();
    void clearListedPoints();
    void remove();
    void batchIssue();
    void applyCaptions();

    QString m_sql;
    QVariantList m_params;
};
