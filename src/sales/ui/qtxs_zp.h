#pragma once
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QilanGrid;
class QueryModel;

// A grid of redemptions with its own rows: goods, quantity, points, model,
// colour and (when asked) the day, with the hidden id; "记录数：" and the sums.
QueryModel *redemptionGrid(QilanGrid *grid, bool withDay);

// "赠品管理": one gift goods with its stock and the quantity to redeem; the
// redeem and change dialogs below differ in what "确定(F5)" does.
class GiftDialog : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit GiftDialog(const QString &objectName, QWidget *parent = nullptr);
    // The goods' data into the labels; false when there is no such goods.
    bool showGoods(const QString &goodsSn);

    QLabel *gsn, *gname, *ggname, *dwname, *gsccs, *colorname, *gkc, *gbz;
    QLineEdit *tsl;
    QPushButton *btnOK, *btnCancel;

protected:
    void confirm() override { save(); }
    virtual void save() = 0;
};

class TF_Qtxs_ZpSele : public GiftDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs_ZpSele(QWidget *parent = nullptr);
    // Redeems the gift for the member; true when it was written.
    static bool redeem(QWidget *parent, const QString &memberSn, const QString &goodsSn);
    void FormActivate() override;

protected:
    void save() override;

private:
    QString m_memberSn, m_goodsSn;
};

class TF_Qtxs_ZpModi : public GiftDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs_ZpModi(QWidget *parent = nullptr);
    // Changes the quantity of a redemption; true when it was written.
    static bool change(QWidget *parent, qint64 id);
    // Asks, then deletes the redemption; true when it was deleted.
    static bool removeAsked(QWidget *parent, qint64 id);
    void FormActivate() override;

protected:
    void save() override;

private:
    qint64 m_id = 0;
};

// "会员赠品": the gifts that lie in their gift warehouse and today's
// redemptions, with add, change and delete.
class TF_Qtxs_ZpAdd : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Qtxs_ZpAdd(QWidget *parent = nullptr);
    static void open(QWidget *parent, const QString &memberSn);
    void setMember(const QString &memberSn) { m_memberSn = memberSn; }
    void FormActivate() override;
    void FormClose() override;

    void addGift();  // "添加"
    void reload();

    QLineEdit *tKey3;
    QilanGrid *cxGrid4View, *cxGrid3View;
    QPushButton *btnZpAdd, *btnZpModi, *btnZpDele, *btnExit;

private:
    QString m_memberSn;
    QueryModel *m_gifts, *m_today;
};
