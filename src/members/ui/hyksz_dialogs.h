#pragma once
#include "members/cardsettings.h"
#include "platform/ui/qilanform.h"

#include <QSqlRecord>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "增加会员等级" / "修改会员等级". The modify dialog works on the level set
// with edit() before it is shown.
class TF_Hyfl_Add : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Hyfl_Add(QWidget *parent = nullptr, bool modify = false);
    void FormActivate() override;
    bool save();
    QString savedSn() const { return m_sn; }

    QLineEdit *tname, *tzk, *tjfxx, *tjfsx;
    QCheckBox *chkPfsp;
    QPushButton *btnSave, *btnExit;

protected:
    void confirm() override { save(); }
    bool m_modify;
    QString m_sn;
};

class TF_Hyfl_Modi : public TF_Hyfl_Add {
    Q_OBJECT
public:
    explicit TF_Hyfl_Modi(QWidget *parent = nullptr) : TF_Hyfl_Add(parent, true) {}
    void edit(const QString &sn) { m_sn = sn; }
};

// "优惠方式设置": a card type. Exactly one panel shows, that of the kind.
class TF_Hyyh_Add : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Hyyh_Add(QWidget *parent = nullptr, bool modify = false);
    void FormActivate() override;
    bool save();
    QString savedSn() const { return m_sn; }

    QLineEdit *tname, *tyh1, *tyh2, *tyh3;
    QComboBox *comZl;
    QWidget *RzPanel1, *RzPanel2;
    QPushButton *btnSave, *btnExit;

protected:
    void confirm() override { save(); }
    void showKind(int kind, bool resetNumbers);
    bool m_modify;
    QString m_sn;
};

class TF_Hyyh_Modi : public TF_Hyyh_Add {
    Q_OBJECT
public:
    explicit TF_Hyyh_Modi(QWidget *parent = nullptr) : TF_Hyyh_Add(parent, true) {}
    void edit(const QString &sn) { m_sn = sn; }
};

// "特殊商品积分" / "赠品设置": the points of one goods, or of its whole class.
// The window hands over the goods row and whether a class is chosen.
class GoodsMarkDialog : public QilanForm {
    Q_OBJECT
public:
    GoodsMarkDialog(QWidget *parent, bool gift, bool modify);
    void setGoods(const QSqlRecord &goods, bool classChosen);
    void FormActivate() override;
    bool save();

    QLabel *gsn, *gname, *ggname, *dwname, *gsccs, *colorname, *gkc, *gbz;
    QLineEdit *tjf;
    QCheckBox *chkClass;
    QComboBox *comCk = nullptr;
    QPushButton *btnOK, *btnCancel;

protected:
    void confirm() override { save(); }

private:
    bool m_gift, m_modify;
    bool m_classChosen = false;
    QSqlRecord m_goods;
};

class TF_Hyksz_Add : public GoodsMarkDialog {
    Q_OBJECT
public:
    explicit TF_Hyksz_Add(QWidget *parent = nullptr) : GoodsMarkDialog(parent, false, false) {}
};
class TF_Hyksz_Modi : public GoodsMarkDialog {
    Q_OBJECT
public:
    explicit TF_Hyksz_Modi(QWidget *parent = nullptr) : GoodsMarkDialog(parent, false, true) {}
};
class TF_Hyksz_ZpAdd : public GoodsMarkDialog {
    Q_OBJECT
public:
    explicit TF_Hyksz_ZpAdd(QWidget *parent = nullptr) : GoodsMarkDialog(parent, true, false) {}
};
class TF_Hyksz_ZpModi : public GoodsMarkDialog {
    Q_OBJECT
public:
    explicit TF_Hyksz_ZpModi(QWidget *parent = nullptr) : GoodsMarkDialog(parent, true, true) {}
};
