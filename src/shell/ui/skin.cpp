/*
 * Offers a fixed list of skin names and applies a picked one at once, while the confirm button
 * stores it and closes the dialog. FormActivate preselects the stored name with m_activating set,
 * which is how comSkinChange tells that selection from the operator's own.
 */
#include "shell/ui/skin.h"

#include "core/dberror.h"
#include "ui/messages.h"
#include "ui/skins.h"
#include "system/skinsetting.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Skin::TF_Skin(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("更换皮肤"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    comSkin = new QComboBox(this);
    comSkin->setObjectName(QStringLiteral("comSkin"));
    comSkin->addItems(skinNames());
    comSkin->setMinimumWidth(180);
    btnOK = new QPushButton(QStringLiteral("确定更换"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    // Connected after addItems: filling an empty box moves its index from -1 to 0, which would
    // otherwise apply "Black" while the dialog is still being built.
    connect(comSkin, &QComboBox::currentIndexChanged, this, &TF_Skin::comSkinChange);
    connect(btnOK, &QPushButton::clicked, this, &TF_Skin::btnOKClick);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请选择皮肤："), this));
    row->addWidget(comSkin);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(btnOK, 0, Qt::AlignRight);
}

QStringList TF_Skin::skinNames()
{
    return {"Black", "Blue", "Caramel", "Coffee", "DarkRoom", "DarkSide", "Foggy", "GlassOceans", "iMaginary",
            "Lilian", "LiquidSky", "LondonLiquidSky", "McSkin", "MoneyTwins", "Office2007Black", "Office2007Blue",
            "Office2007Green", "Office2007Pink", "Office2007Silver", "Office2010Black", "Office2010Blue",
            "Office2010Silver", "Pumpkin", "Seven", "Sharp", "Silver", "SpringTime", "Stardust", "Summer2008"};
}

bool TF_Skin::ChangeSkin(const QString &name)
{
    return Skins::apply(name);
}

void TF_Skin::FormActivate()
{
    QString stored;
    try {
        stored = SkinSetting::stored();
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    // Selecting the stored name is no choice of the operator's: nothing to apply.
    m_activating = true;
    // findText gives -1 for a name not in the list, which leaves nothing selected. The signal runs
    // comSkinChange before this call returns, so the flag must enclose it.
    comSkin->setCurrentIndex(comSkin->findText(stored));
    m_activating = false;
}

void TF_Skin::comSkinChange()
{
    if (!m_activating)
        ChangeSkin(comSkin->currentText());
}

void TF_Skin::btnOKClick()
{
    // A failed store keeps the dialog open for another try.
    if (const Documents::PostingOutcome stored = SkinSetting::store(comSkin->currentText()); !stored) {
        Msg::warn(this, stored.error);
        return;
    }
    accept();
}
