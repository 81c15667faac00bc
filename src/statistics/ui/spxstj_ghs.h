#pragma once
#include "ui/qilanform.h"

class QComboBox;
class QPushButton;

// "高级查询": the zone and type of the suppliers the supplier tab lists.
// Both buttons only close it; the caller reads the two lists either way.
class TF_Spxstj_Ghs : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxstj_Ghs(QWidget *parent = nullptr);

    // The zone and type in force, shown by the next opening ("" for all).
    void setChoice(const QString &zone, const QString &type);
    // The chosen zone and type; "" for "所有地区" / "所有类型".
    QString zone() const;
    QString type() const;

    void FormActivate() override;

    QComboBox *comDq, *comLx;
    QPushButton *btnOk, *btnExit;

protected:
    void confirm() override { close(); }

private:
    QString m_zone, m_type;
};
