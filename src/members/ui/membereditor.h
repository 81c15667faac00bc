#pragma once
#include "members/memberservice.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QWidget;

// The member's fields as the add and the modification dialogs show them:
// the group "会员信息" and the page "详细信息(可选)", with the level
// following the points while "按积分升级" is ticked.
class MemberEditor : public QObject {
    Q_OBJECT
public:
    MemberEditor(QWidget *dialog, const QStringList &customCaptions);

    QGroupBox *memberGroup;
    QWidget *detailPage;

    QLineEdit *hy_bh, *hy_name, *hy_mm, *hy_mm1;
    QSpinBox *hy_jf;
    QDoubleSpinBox *hy_zhje;
    QCheckBox *chkStatus, *chkSj, *chkQx;
    QComboBox *comHyyh, *comHyfl, *comSex;
    QDateEdit *hy_dqrq, *hy_sr, *hy_jrrq;
    QLineEdit *hy_tele, *hy_mobile, *hy_note, *hy_email, *hy_zjlx, *hy_zjhm, *hy_dwzy, *hy_address, *hy_qtxx, *tjsr;
    QLabel *lzdy[6];
    QToolButton *btnJsr;

    // Card types and levels, each on its first item; false (shown) when unreadable.
    bool fillLists();
    void setCaptions(const QStringList &captions);
    void setFilling(bool on) { m_filling = on; }
    QList<QLineEdit *> customEdits() const;
    // Everything typed, as the member service takes it.
    Members::MemberData data() const;

private:
    void pointsChanged();

    QWidget *m_dialog;
    bool m_filling = false;
};
