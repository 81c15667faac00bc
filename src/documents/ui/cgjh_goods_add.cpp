#include "documents/ui/cgjh_goods_add.h"

#include "masterdata/dictionary.h"
#include "platform/ui/formregistry.h"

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

void TF_Cgjh_Goods_Add::FormClose()
{
    // One follow-up per opening: the next opener says its own.
    m_followUp = nullptr;
    GoodsAddForm::FormClose();
}

void TF_Cgjh_Goods_Add::save()
{
    Goods::Record saved;
    if (!saveNew(false, &saved))
        return;
    // The line dialog comes up over this one, which closes once it is done.
    if (m_followUp)
        m_followUp(this, saved.code.trimmed(), g_kc->text().trimmed());
    accept();
}
