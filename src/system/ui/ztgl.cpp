/*
 * Lists the account sets in a grid and starts the dialogs that add, change, back up and restore
 * them; deletion is done here. FormActivate() opens the list file before the grid is filled, and
 * FormClose() closes it. The actions on an existing set pass its code, zt_sn, from the current row
 * to AccountSets or a dialog. Adding, changing and a confirmed deletion end in reopen(), which
 * loads the rows again and restores the selection.
 */
#include "ui/named.h"
#include "system/ui/ztgl.h"

#include "system/accountsets.h"
#include "core/dberror.h"
#include "core/querymodel.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TF_Ztgl::TF_Ztgl(QWidget *parent)
    : ListForm(parent, QStringLiteral("cxGrid1"))
{
    setWindowTitle(QStringLiteral("帐套管理"));
    resize(640, 420);
    QueryXtzt = new QueryModel(this);
    QueryXtzt->setObjectName(QStringLiteral("QueryXtzt"));

    btnAdd = list()->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { btnAddClick(); });
    btnModi = list()->addButton(QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { btnModiClick(); });
    btnBackRestore = named(new QToolButton(this), "btnBackRestore");
    btnBackRestore->setText(QStringLiteral("备份恢复"));
    btnBackRestore->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(btnBackRestore);
    QAction *backUp = menu->addAction(QStringLiteral("备份帐套数据到文件(&Y)"), this, &TF_Ztgl::btnBackUpClick);
    backUp->setObjectName(QStringLiteral("btnBackUp"));
    QAction *restore = menu->addAction(QStringLiteral("从帐套备份文件恢复数据(&Z)"), this, &TF_Ztgl::btnRestoreClick);
    restore->setObjectName(QStringLiteral("btnRestore"));
    btnBackRestore->setMenu(menu);
    list()->addToButtonRow(btnBackRestore);
    btnDele = list()->addButton(QStringLiteral("btnDele"), QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnExit = list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { reject(); });

    cxGrid1 = grid();
    cxGrid1->setColumns({{"zt_sn", QStringLiteral("编号"), 80},
                         {"zt_name", QStringLiteral("帐套名称"), 160},
                         {"zt_default", QStringLiteral("默认帐套"), 70},
                         {"zt_forbid", QStringLiteral("是否禁用"), 70},
                         {"zt_note", QStringLiteral("备注"), 200},
                         {"id", {}, 0, {}, true},
                         {"zt_dbname", {}, 0, {}, true}});
    cxGrid1->setFooter({{"zt_sn", GridFooter::Text, QStringLiteral("合计：")}, {"zt_name", GridFooter::Count}});
    cxGrid1->setSourceModel(QueryXtzt);
    // The null keeps the fourth place, so that btnExit stays fifth.
    cxGrid1->mirrorButtons({btnAdd, btnModi, btnDele, nullptr, btnExit});
    connect(cxGrid1, &QilanGrid::rowDoubleClicked, this, &TF_Ztgl::btnModiClick);
}

void TF_Ztgl::FormActivate()
{
    // When the list cannot be opened the operator is told and the grid is not loaded; the window
    // itself stays.
    try {
        AccountSets::openList();
    } catch (const DbError &e) {
        Msg::warn(this, QStringLiteral("无法打开帐套列表：%1").arg(e.message()));
        return;
    }
    // The reading is passed as a callback that refills the one model the grid already has as its
    // source.
    list()->show([this] {
        AccountSets::readList(*QueryXtzt);
        return QueryXtzt;
    });
}

void TF_Ztgl::FormClose()
{
    // The model is emptied first, so that no rows remain shown from a list already closed.
    QueryXtzt->clear();
    AccountSets::closeList();
}

void TF_Ztgl::reopen(const QString &selectSn)
{
    // The current code must be read before reload() replaces the rows. An empty selectSn means
    // "stay on the present row".
    const QString keep = selectSn.isEmpty() ? currentSn() : selectSn;
    list()->reload(QStringLiteral("zt_sn"), keep);
}

// Empty when the grid has no rows; the callers take that as no set selected.
QString TF_Ztgl::currentSn() const
{
    return cxGrid1->rowCount() > 0 ? cxGrid1->value(QStringLiteral("zt_sn")).toString() : QString();
}

void TF_Ztgl::btnAddClick()
{
    // Leaving the dialog without a new set yields an empty code, so the reload keeps the present
    // row; otherwise the new set is selected.
    reopen(TF_Ztgl_Add::open(this).value_or(QString()));
}

void TF_Ztgl::btnModiClick()
{
    const QString sn = currentSn();
    if (sn.isEmpty())
        return;
    // The answer is not needed: the list is reloaded on the same set whether or not it was saved.
    TF_Ztgl_Modi::open(this, sn);
    reopen(sn);
}

bool TF_Ztgl::readCurrent(QString &sn, std::optional<AccountSets::Entry> &entry)
{
    sn = currentSn();
    // With no row selected the && stops before any read. A true result can still leave `entry`
    // empty, which means the set is gone.
    return !sn.isEmpty() && runReported(this, [&] { entry = AccountSets::find(sn); });
}

void TF_Ztgl::btnDeleClick()
{
    QString sn;
    std::optional<AccountSets::Entry> entry;
    if (!readCurrent(sn, entry))
        return;
    // The row was stale: reloading the list is all there is to do.
    if (!entry) {
        reopen();
        return;
    }
    // Refused before the question, so the operator is not asked to confirm a deletion that cannot
    // happen.
    if (const QString refusal = AccountSets::deleteRefusal(*entry); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    if (!Msg::ask(this, QStringLiteral("删除帐套后，该帐套所包含的数据也将一起被删除，\n\n确定要删除所选的帐套信息吗？")))
        return;
    const AccountSets::Result r = AccountSets::remove(sn);
    if (!r.error.isEmpty())
        Msg::warn(this, r.error);
    // Reloaded after a failure as well, to show what the list now holds.
    reopen();
}

void TF_Ztgl::btnBackUpClick()
{
    const QString sn = currentSn();
    if (sn.isEmpty())
        return;
    // Only the code is passed on; the dialog looks up name and note itself.
    TF_Ztgl_BackUp::open(this, sn);
}

void TF_Ztgl::btnRestoreClick()
{
    QString sn;
    std::optional<AccountSets::Entry> entry;
    if (!readCurrent(sn, entry))
        return;
    // The set in use is turned away here, before the operator has to choose a file.
    if (entry && AccountSets::isOpenSet(*entry)) {
        Msg::info(this, AccountSets::openSetRestoreRefusal());
        return;
    }
    TF_Ztgl_Restore::open(this, sn);
}
