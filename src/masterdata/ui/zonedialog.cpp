/*
 * Maintains the list of regions and lets the caller take one of them. Adding and modifying share
 * one edit panel under the grid; m_mode records which of the two is under way and is empty while
 * browsing. addClick or setModiValue opens the panel, okClick saves through Zone::save, and
 * setBtnStatus(true) ends the edit. Leaving through exitClick stores the name on the current row,
 * which open() then returns.
 */
#include "masterdata/ui/zonedialog.h"

#include "core/querymodel.h"
#include "ui/named.h"
#include "ui/windowentry.h"
#include "masterdata/zone.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TF_Zone::TF_Zone(QWidget *parent)
    : ListForm(parent, QStringLiteral("cxGridView"))
    , m_rows(new QueryModel(this))
{
    setObjectName(QStringLiteral("TF_Zone"));
    setWindowTitle(QStringLiteral("基本资料设置"));
    cxGridView = grid();
    cxGridView->setColumns({{QStringLiteral("z_sn"), QStringLiteral("编号"), 80},
                            {QStringLiteral("z_name"), QStringLiteral("所属地区"), 160},
                            {QStringLiteral("z_default"), QStringLiteral("默认选择"), 70, {}, false, true},
                            {QStringLiteral("id"), {}, 0, {}, true}});
    btnAdd = list()->addButton(QStringLiteral("btnAdd"), QStringLiteral("添加"), [this] { addClick(); });
    btnModi = list()->addButton(QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { setModiValue(); });
    btnDel = list()->addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { deleteClick(); });
    list()->addButtonStretch();
    btnExit = list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { exitClick(); });
    cxGridView->mirrorButtons({btnAdd, btnModi, btnDel});

    editPanel = new QWidget(list());
    editPanel->setObjectName(QStringLiteral("editPanel"));
    tname = new QLineEdit(editPanel);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(32);
    chkDefault = new QCheckBox(QStringLiteral("默认选择"), editPanel);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    btnOK = named(new QPushButton(QStringLiteral("确定"), editPanel), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("退出"), editPanel), "btnCancel");
    auto *edit = new QHBoxLayout(editPanel);
    edit->addWidget(new QLabel(QStringLiteral("所属地区："), editPanel));
    edit->addWidget(tname, 1);
    edit->addWidget(chkDefault);
    edit->addWidget(btnOK);
    edit->addWidget(btnCancel);
    list()->belowGrid()->addWidget(editPanel);

    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("所属地区设置"));
    placeListIn(page, tabs);

    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &TF_Zone::setModiValue);
    connect(btnOK, &QPushButton::clicked, this, &TF_Zone::okClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { setBtnStatus(true); });
}

void TF_Zone::FormActivate()
{
    m_mode.clear();
    // Drops an edit that was still open when the window was last closed.
    setBtnStatus(true);
    list()->show([this] {
        Zone::openList(*m_rows);
        return m_rows;
    });
}

void TF_Zone::FormClose()
{
    m_rows->close();
}

// While the panel is open, the add and modify buttons are off so that they cannot start a second
// edit. Going back to browsing also clears m_mode, which covers both cancelling and a finished
// save.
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

// Reached from the button and from a double-click, so it checks for a current row itself. Any
// z_default other than 0 ticks the box.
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
    // Id 0 stands for a new region; a change sends the id of the current row.
    const qint64 id = m_mode == QLatin1String("Add") ? 0 : cxGridView->value(QStringLiteral("id")).toLongLong();
    const Documents::PostingOutcome o = Zone::save(id, tname->text(), chkDefault->isChecked());
    // A refused save leaves panel and mode as they are, so the input can be corrected and sent
    // again.
    if (!o.ok) {
        Msg::info(this, o.error);
        return;
    }
    const QString mode = m_mode;
    if (mode == QLatin1String("Add")) {
        // The id of the new region is not known here, so the last row is taken: with 5 rows after
        // the reload, index 4. This relies on openList placing the newest region at the end.
        list()->reload();
        cxGridView->setCurrentRow(cxGridView->rowCount() - 1);
    } else {
        list()->reload(QStringLiteral("id"), id);
    }
    setBtnStatus(true);
}

void TF_Zone::deleteClick()
{
    if (cxGridView->currentRow() < 0)
        return;
    // The check goes by name, the removal below by id. An empty text means nothing stands against
    // deleting.
    const QString blocker = Zone::deleteBlocker(cxGridView->value(QStringLiteral("z_name")).toString());
    if (!blocker.isEmpty()) {
        Msg::info(this, blocker);
        return;
    }
    if (!Msg::askSystem(this, QStringLiteral("您确定要删除当前地区吗！")))
        return;
    const Documents::PostingOutcome o = Zone::remove(cxGridView->value(QStringLiteral("id")).toLongLong());
    if (!o.ok)
        Msg::info(this, o.error);
    list()->reload();
}

std::optional<QString> TF_Zone::open(QWidget *parent)
{
    Windows::Opening<TF_Zone> w(parent);
    // nullopt means the window was not left through accept(). Leaving through exitClick without a
    // current row gives an empty string instead.
    if (!w.run())
        return std::nullopt;
    return w->property("chosenName").toString();
}

void TF_Zone::exitClick()
{
    // Has to be set before accept(), since open() reads the property once run() has returned.
    setProperty("chosenName", cxGridView->currentRow() >= 0 ? cxGridView->value(QStringLiteral("z_name")).toString() : QString());
    accept();
}
