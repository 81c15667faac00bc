/*
 * Offers two combo boxes that narrow suppliers by region and by type. setChoice stores the texts
 * to show, FormActivate loads the lists and selects those texts, and zone() and type() read
 * whatever the boxes show at that moment.
 */
#include "statistics/ui/spxstj_ghs.h"

#include "statistics/filterlists.h"
#include "documents/ui/goodsgrids.h"
#include "ui/combofill.h"
#include "ui/messages.h"
#include "ui/named.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TF_Spxstj_Ghs::TF_Spxstj_Ghs(QWidget *parent) : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Spxstj_Ghs"));
    setWindowTitle(QStringLiteral("高级查询"));
    comDq = named(new QComboBox(this), "comDq");
    comLx = named(new QComboBox(this), "comLx");
    btnOk = GoodsGrids::button(this, QStringLiteral("btnOk"), QStringLiteral("确定(F5)"));
    btnExit = GoodsGrids::button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    auto *group = new QGroupBox(QStringLiteral("选择查询条件"), this);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("所属地区："), comDq);
    form->addRow(QStringLiteral("供货商类型："), comLx);
    auto *v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addLayout(GoodsGrids::buttonRow({btnOk, btnExit}));
    resize(340, 180);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::close);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Spxstj_Ghs::setChoice(const QString &zone, const QString &type)
{
    // Kept until FormActivate, because the texts can be looked up once the lists are loaded there.
    m_zone = zone;
    m_type = type;
}

void TF_Spxstj_Ghs::FormActivate()
{
    QString error;
    if (!fillCombo(comLx, FilterLists::supplierTypes(QStringLiteral("所有类型")), &error) ||
        !fillCombo(comDq, FilterLists::zones(QStringLiteral("所有地区")), &error))
        Msg::warn(this, error);
    // Has to follow the loading above. A text missing from the list gives -1, which qMax turns
    // into 0, the entry for all regions.
    comDq->setCurrentIndex(qMax(0, comDq->findText(m_zone)));
    comLx->setCurrentIndex(qMax(0, comLx->findText(m_type)));
}

QString TF_Spxstj_Ghs::zone() const
{
    // Empty stands for no restriction: index 0, "所有地区", and -1, an empty box, both end up there.
    return comDq->currentIndex() > 0 ? comDq->currentText() : QString();
}

QString TF_Spxstj_Ghs::type() const
{
    return comLx->currentIndex() > 0 ? comLx->currentText() : QString();
}
