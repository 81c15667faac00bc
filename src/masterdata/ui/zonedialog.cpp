#include "masterdata/ui/zonedialog.h"

#include "core/datamodule.h"
#include "masterdata/zone.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

QILAN_REGISTER_FORM(TF_Zone);

namespace {
const QString kZones = QStringLiteral("Q_Zone");
}

TF_Zone::TF_Zone(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Zone"));
    setWindowTitle(QStringLiteral("基本资料设置"));
    cxGridView = new QilanGrid(this);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setColumns({{QStringLiteral("z_sn"), QStringLiteral("编号"), 80},
                            {QStringLiteral("z_name"), QStringLiteral("所属地区"), 160},
                            {QStringLiteral("z_default"), QStringLiteral("默认选择"), 70, {}, false, true},
                            {QStringLiteral("id"), {}, 0, {}, true}});
    cxGridView->setSourceModel(dm().query(kZones));
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral("添加"));
    btnModi = button("btnModi", QStringLiteral("修改"));
    btnDel = button("btnDel", QStringLiteral("删除"));
    btnExit = button("btnExit", QStringLiteral("退出"));
    btnOK = button("btnOK", QStringLiteral("确定"));
    btnCancel = button("btnCancel", QStringLiteral("退出"));
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(32);
    chkDefault = new QCheckBox(QStringLiteral("默认选择"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    editPanel = new QWidget(this);
    editPanel->setObjectName(QStringLiteral("editPanel"));
    auto *edit = new QHBoxLayout(editPanel);
    edit->addWidget(new QLabel(QStringLiteral("所属地区："), editPanel));
    edit->addWidget(tname, 1);
    edit->addWidget(chkDefault);
    edit->addWidget(btnOK);
    edit->addWidget(btnCancel);

    auto *page = new QWidget(this);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(cxGridView, 1);
    pageLayout->addWidget(editPanel);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnAdd, btnModi, btnDel})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    pageLayout->addLayout(buttons);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(page, QStringLiteral("所属地区设置"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);

    connect(btnAdd, &QPushButton::clicked, this, &TF_Zone::addClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Zone::setModiValue);
    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &TF_Zone::setModiValue);
    connect(btnDel, &QPushButton::clicked, this, &TF_Zone::deleteClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Zone::okClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { setBtnStatus(true); });
    connect(btnExit, &QPushButton::clicked, this, &TF_Zone::exitClick);
}

void TF_Zone::FormActivate()
{
    m_mode.clear();
    setBtnStatus(true);
    try {
        dm().openQuery(kZones, QStringLiteral("select * from jxc_zone order by id"));
    } catch (const DbError &e) {
        Msg::info(this, e.message());
    }
}

void TF_Zone::FormClose()
{
    dm().closeQuery(kZones);
}

void TF_Zone::setBtnStatus(bool browsing)
{
    btnAdd->setEnabled(browsing);
    btnModi->setEnabled(browsing);
    editPanel->setVisible(!browsing);
    if (browsing)
        m_mode.clear();
}

void TF_Zone::addClick()
{
    m_mode = QStringLiteral("Add");
    tname->clear();
    chkDefault->setChecked(false);
    setBtnStatus(false);
    tname->setFocus();
}

void TF_Zone::setModiValue()
{
    if (cxGridView->currentRow() < 0)
        return;
    m_mode = QStringLiteral("Modi");
    tname->setText(cxGridView->value(QStringLiteral("z_name")).toString());
    chkDefault->setChecked(cxGridView->value(QStringLiteral("z_default")).toInt() != 0);
    setBtnStatus(false);
}

void TF_Zone::okClick()
{
    const qint64 id = m_mode == QLatin1String("Add") ? 0 : cxGridView->value(QStringLiteral("id")).toLongLong();
    const Zone::Outcome o = Zone::save(id, tname->text(), chkDefault->isChecked());
    if (!o.ok) {
        Msg::info(this, o.message);
        return;
    }
    const QString mode = m_mode;
    dm().reopenQuery(kZones);
    if (mode == QLatin1String("Add"))
        cxGridView->setCurrentRow(cxGridView->rowCount() - 1);
    else
        cxGridView->locate(QStringLiteral("id"), id);
    setBtnStatus(true);
}

void TF_Zone::deleteClick()
{
    if (cxGridView->currentRow() < 0)
        return;
    const QString blocker = Zone::deleteBlocker(cxGridView->value(QStringLiteral("z_name")).toString());
    if (!blocker.isEmpty()) {
        Msg::info(this, blocker);
        return;
    }
    if (!Msg::askSystem(this, QStringLiteral("您确定要删除当前地区吗！")))
        return;
    const Zone::Outcome o = Zone::remove(cxGridView->value(QStringLiteral("id")).toLongLong());
    if (!o.ok)
        Msg::info(this, o.message);
    dm().reopenQuery(kZones);
}

void TF_Zone::exitClick()
{
    setProperty("chosenName", cxGridView->currentRow() >= 0 ? cxGridView->value(QStringLiteral("z_name")).toString() : QString());
    accept();
}
