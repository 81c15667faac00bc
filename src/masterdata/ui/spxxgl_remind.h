#pragma once
#include "ui/qilanform.h"

class QLabel;
class QLineEdit;
class ReminderTiming;

// "添加商品提醒" from the goods list: a reminder for the goods it is opened
// for (the list's current goods).
class TF_Spxxgl_Remind : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Remind(QWidget *parent = nullptr);
    // The goods of this opening, set before showing it.
    void setGoods(const QString &code) { m_goodsCode = code; }
    QString goodsCode() const { return m_goodsCode; }

    void FormActivate() override;
    bool saveValue();

    QLabel *lblName, *lblDw, *lblGg, *lblSccs, *lblBz;
    QLineEdit *tnote;
    ReminderTiming *timing;

private:
    QString m_goodsCode;
};

// Shows "添加商品提醒" for that goods.
void remindGoods(QWidget *parent, const QString &goodsCode);
