#pragma once
#include "platform/ui/qilanform.h"

class QLabel;
class QLineEdit;
class ReminderTiming;

// "添加商品提醒" from the goods list: a reminder for the list's current goods.
class TF_Spxxgl_Remind : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Remind(QWidget *parent = nullptr);

    void FormActivate() override;
    bool saveValue();

    QLabel *lblName, *lblDw, *lblGg, *lblSccs, *lblBz;
    QLineEdit *tnote;
    ReminderTiming *timing;
};
