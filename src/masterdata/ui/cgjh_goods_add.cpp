#include "masterdata/ui/cgjh_goods_add.h"

#include "masterdata/dictionary.h"
#include "ui/windowentry.h"

#include <QComboBox>
#include <QLineEdit>

TF_Cgjh_Goods_Add::TF_Cgjh_Goods_Add(QWidget *parent)
    : GoodsAddForm(parent)
{
    setObjectName(QStringLiteral("TF_Cgjh_Goods_Add"));
    // The commission kind is stored, but its amount stays 0 here.
    m_commissionFollowsKind = false;
    // An empty class panel still offers "操作" to create the first class.
    m_classPanelNeedsClasses = false;
    layOut(nullptr);
}

bool TF_Cgjh_Goods_Add::open(QWidget *parent, FollowUp followUp)
{
    Windows::Opening<TF_Cgjh_Goods_Add> w(parent);
    w->m_followUp = std::move(followUp);
    return w.run();
}

void TF_Cgjh_Goods_Add::save()
{
    Goods::Record saved;
    if (!saveNew(false, &saved))
        return;
    markSaved();
    // The line dialog comes up over this one, which closes once it is done.
    if (m_followUp)
        m_followUp(this, saved.code.trimmed(), g_kc->text().trimmed());
    accept();
}
