#include "purchasing/ui/cgjh_goods_add.h"

#include "core/globals.h"
#include "platform/ui/handoff.h"
#include "masterdata/dictionary.h"
#include "platform/ui/formregistry.h"

#include <QComboBox>
#include <QLineEdit>

QILAN_REGISTER_FORM(TF_Cgjh_Goods_Add);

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

QString TF_Cgjh_Goods_Add::lineDialogFor(const QString &pickerMode)
{
    if (pickerMode == QLatin1String("cgjh") || pickerMode == QLatin1String("cgjh_add"))
        return QStringLiteral("TF_Cgjh_Sele");
    if (pickerMode == QLatin1String("spxs") || pickerMode == QLatin1String("spxs_add"))
        return QStringLiteral("TF_Spxs_Sele");
    return QString();
}

void TF_Cgjh_Goods_Add::dictionaryClosed(int kind)
{
    if (Dictionary::Kind(kind) != Dictionary::Kind::Spec)
        gOpenerTag.clear();
}

void TF_Cgjh_Goods_Add::save()
{
    Goods::Record saved;
    if (!saveNew(false, &saved))
        return;
    // The sale line dialog shows the opening stock as the goods' current stock.
    gSettleMode = g_kc->text().trimmed();
    gSelGoodsSn = saved.code.trimmed();
    // The line dialog comes up over this one, which closes once it is done;
    // a sale line dialog that this program does not have is skipped.
    const QString line = lineDialogFor(gPickerMode);
    if (!line.isEmpty() && Forms::isRegistered(line))
        Forms::showModal(line, this);
    accept();
}
