#pragma once
#include "members/cardsettings.h"
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

#include <QSqlRecord>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The entries of the level and card type dialogs: an added one answers its
// code (nothing when none was saved), a modified one whether it saved.
namespace CardSettingEntries {
template <class Add> std::optional<QString> added(QWidget *parent)
{
    Windows::Opening<Add> w(parent);
    if (!w.run())
        return std::nullopt;
    return w->savedSn();
}
template <class Modi> bool modified(QWidget *parent, const QString &sn)
{
    Windows::Opening<Modi> w(parent);
    w->edit(sn);
    return w.run();
}
}

// "增加会员等级" / "修改会员等级". The modify dialog is opened on a level.
class TF_Hyfl_Add : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Hyfl_Add(QWidget *parent = nullptr, bool modify = false);
    // The code of the level saved, or nothing.
    static std::optional<QString> open(QWidget *parent) { return CardSettingEntries::added<TF_Hyfl_Add>(parent); }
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
    // True when the level was saved.
    static bool open(QWidget *parent, const QString &sn) { return CardSettingEntries::modified<TF_Hyfl_Modi>(parent, sn); }
    void edit(const QString &sn) { m_sn = sn; }
};

// "优惠方式设置": a card type. Exactly one panel shows, that of the kind.
class TF_Hyyh_Add : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Hyyh_Add(QWidget *parent = nullptr, bool modify = false);
    // The code of the card type saved, or nothing.
    static std::optional<QString> open(QWidget *parent) { return CardSettingEntries::added<TF_Hyyh_Add>(parent); }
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
    // True when the card type was saved.
    static bool open(QWidget *parent, const QString &sn) { return CardSettingEntries::modified<TF_Hyyh_Modi>(parent, sn); }
    void edit(const QString &sn) { m_sn = sn; }
};

// "特殊商品积分" / "赠品设置": the points of one goods, or of its whole class.
// Each kind's entry `open(parent, goods, classChosen)` takes the goods row and
// whether a class is chosen, and answers true when it saved.
class GoodsMarkDialog : public QilanForm, public UnsavedChanges {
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
    template <class T> static bool openOn(QWidget *parent, const QSqlRecord &goods, bool classChosen)
    {
        Windows::Opening<T> w(parent);
        w->setGoods(goods, classChosen);
        return w.run();
    }

private:
    bool m_gift, m_modify;
    bool m_classChosen = false;
    QSqlRecord m_goods;
};

class TF_Hyksz_Add : public GoodsMarkDialog {
    Q_OBJECT
public:
    explicit TF_Hyksz_Add(QWidget *parent = nullptr) : GoodsMarkDialog(parent, false, false) {}
    static bool open(QWidget *parent, const QSqlRecord &goods, bool classChosen)
    {
        return openOn<TF_Hyksz_Add>(parent, goods, classChosen);
    }
};
class TF_Hyksz_Modi : public GoodsMarkDialog {
    Q_OBJECT
public:
    explicit TF_Hyksz_Modi(QWidget *parent = nullptr) : GoodsMarkDialog(parent, false, true) {}
    static bool open(QWidget *parent, const QSqlRecord &goods, bool classChosen)
    {
        return openOn<TF_Hyksz_Modi>(parent, goods, classChosen);
    }
};
class TF_Hyksz_ZpAdd : public GoodsMarkDialog {
    Q_OBJECT
public:
    explicit TF_Hyksz_ZpAdd(QWidget *parent = nullptr) : GoodsMarkDialog(parent, true, false) {}
    static bool open(QWidget *parent, const QSqlRecord &goods, bool classChosen)
    {
        return openOn<TF_Hyksz_ZpAdd>(parent, goods, classChosen);
    }
};
class TF_Hyksz_ZpModi : public GoodsMarkDialog {
    Q_OBJECT
public:
    explicit TF_Hyksz_ZpModi(QWidget *parent = nullptr) : GoodsMarkDialog(parent, true, true) {}
    static bool open(QWidget *parent, const QSqlRecord &goods, bool classChosen)
    {
        return openOn<TF_Hyksz_ZpModi>(parent, goods, classChosen);
    }
};
