/*
 * Adds a reminder for one goods: the upper group shows the goods' data, the lower one takes the
 * text and the timing. remindGoods sets the goods code before the dialog runs, FormActivate loads
 * the goods by that code and resets the inputs, and saveValue builds an entry from the code and
 * the inputs for Reminder::add. Target, kind and time come from the ReminderTiming widget.
 */
#include "masterdata/ui/spxxgl_remind.h"

#include "core/session.h"
#include "masterdata/goods.h"
#include "masterdata/reminder.h"
#include "masterdata/ui/partnerui.h"
#include "masterdata/ui/reminderui.h"
#include "ui/fieldgrid.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/reported.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PartnerUi;

TF_Spxxgl_Remind::TF_Spxxgl_Remind(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("添加商品提醒"));
    auto *goods = new QGroupBox(QStringLiteral("商品信息"), this);
    auto *goodsForm = new QGridLayout(goods);
    // The labels are made without text; FormActivate fills them for the goods of the opening.
    auto label = [goods](const char *name) {
        auto *l = new QLabel(goods);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lblName = label("lblName");
    lblDw = label("lblDw");
    lblGg = label("lblGg");
    lblSccs = label("lblSccs");
    lblBz = label("lblBz");
    addFields(goodsForm, {{"商品名称：", lblName}, {"单        位：", lblDw}, {"规格型号：", lblGg},
                          {"生产厂商：", lblSccs}, {"备        注：", lblBz}});

    auto *settings = new QGroupBox(QStringLiteral("提醒设置"), this);
    tnote = edit(settings, QStringLiteral("tnote"), 0, false);
    timing = new ReminderTiming(settings);
    auto *settingsForm = new QGridLayout(settings);
    addRow(settingsForm, 0, QStringLiteral("提醒内容："), tnote);
    settingsForm->addWidget(timing, 1, 0, 1, 2);

    auto *btnOK = button(this, QStringLiteral("btnOK"), QStringLiteral("保存(F5)"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("关闭(Esc)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(goods);
    layout->addWidget(settings);
    layout->addLayout(buttonRow({btnOK, btnExit}));
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Remind::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Spxxgl_Remind::FormActivate()
{
    Goods::Record goods;
    Goods::loadByCode(m_goodsCode, &goods);
    lblName->setText(goods.name);
    lblDw->setText(goods.unit);
    lblGg->setText(goods.spec);
    lblSccs->setText(goods.manufacturer);
    lblBz->setText(goods.remark);
    // The inputs start over on each activation, so the text of an earlier reminder is not carried
    // into a new one.
    tnote->clear();
    timing->fillTargets();
    timing->reset();
    timing->comYue->setCurrentIndex(0);
}

bool TF_Spxxgl_Remind::saveValue()
{
    // The entry is filled by position, so the order here has to follow the member order of
    // Reminder::Entry.
    const Reminder::Entry entry{m_goodsCode, timing->target(), timing->kind(), timing->when(), tnote->text()};
    // When the reminder is not added the dialog stays open with the inputs as they are, and false
    // tells the caller so.
    if (!report(this, Reminder::add(entry, session().operatorName)))
        return false;
    accept();
    return true;
}

void remindGoods(QWidget *parent, const QString &goodsCode)
{
    Windows::Opening<TF_Spxxgl_Remind> dialog(parent);
    dialog->setGoods(goodsCode);
    dialog.run();
}
