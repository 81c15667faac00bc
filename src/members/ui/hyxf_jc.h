#pragma once
#include "core/querymodel.h"
#include "members/countcards.h"
#include "ui/gridmodel.h"
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QilanGrid;

// "添加计次商品" / "修改计次商品": one staged count-card item of the operator.
class TF_Hycs_Add : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Hycs_Add(QWidget *parent = nullptr, bool modify = false);
    // True when an item was staged.
    static bool open(QWidget *parent);
    void FormActivate() override;
    bool save();

    QLineEdit *tkey, *tcs, *tnote;
    QLabel *g_name, *dw_name, *gg_name;
    QDoubleSpinBox *tje;
    QWidget *RzPanel_Goods;
    QilanGrid *cxGridView;

protected:
    void confirm() override { save(); }
    bool m_modify;
    Members::StagedItem m_item;

private:
    void pick();

    QueryModel *m_goods = new QueryModel(this);
};

class TF_Hycs_Modi : public TF_Hycs_Add {
    Q_OBJECT
public:
    explicit TF_Hycs_Modi(QWidget *parent = nullptr) : TF_Hycs_Add(parent, true) {}
    // True when the staged item was changed.
    static bool open(QWidget *parent, const Members::StagedItem &item, const QString &goodsName);
    void setItem(const Members::StagedItem &item, const QString &goodsName);
};

// "计次卡续费": a member's count-card items, and new ones staged, paid and saved.
class TF_Hyxf_Jc : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Hyxf_Jc(QWidget *parent = nullptr);
    static bool open(QWidget *parent, const QString &memberSn);
    void setMember(const QString &memberSn) { m_memberSn = memberSn; }
    void FormActivate() override;
    void FormClose() override;
    // Pays and saves the staged items; the "JC" number, "" when nothing was saved.
    QString save();
    void showStaging();

    QTabWidget *cxPage;
    QLabel *hy_bh, *hy_name, *hy_zhje;
    QilanGrid *cxGrid1View, *cxGridView;

private:
    void reloadStaged();
    void add();
    void modify();
    void remove();

    QString m_memberSn;
    QueryModel *m_items = new QueryModel(this);
    QueryModel *m_staged = new QueryModel(this);
};

// The operator's staged count-card items, as the top-up and the add dialog
// edit them: true when the staged rows changed.
namespace StagedItemsUi {
QList<GridColumn> columns();
bool add(QWidget *parent);
bool modify(QWidget *parent, QilanGrid *grid);
bool remove(QWidget *parent, QilanGrid *grid);
}
