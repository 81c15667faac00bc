/*
 * Provides shared pieces for the stock list windows: a warehouse choice, a period with its date
 * menu, a goods class panel, and helpers to reload and export a grid's rows. The control builders
 * return plain structs of pointers whose widgets belong to the Qt parent, so the structs can be
 * copied freely. User choices travel back through the callbacks given to the builders, and a
 * window would typically answer them by calling refill with its own query.
 */
#include "inventory/ui/stockui.h"

#include "inventory/ui/kcwarehouse.h"

#include "core/dberror.h"
#include "core/querymodel.h"

#include "ui/combofill.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/partnerui.h"
#include "ui/datemenuui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace StockUi {

void fillWarehouses(QComboBox *combo)
{
    fillWarehouseChoice(combo, combo->window());
}

QString warehouseKey(const QComboBox *combo)
{
    const QString key = comboKey(combo);
    return key == kExtraItemKey ? QString() : key;
}

void exportGrid(QilanGrid *grid)
{
    if (grid->rowCount() > 0)
        grid->exportWithDialog();
}

Period periodControls(QWidget *parent, std::function<void()> onPick)
{
    Period p;
    p.from = new QDateEdit(parent);
    p.from->setObjectName(QStringLiteral("tdate1"));
    p.to = new QDateEdit(parent);
    p.to->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit *d : {p.from, p.to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    p.menu = PartnerUi::button(parent, QStringLiteral("btnMenu"), QStringLiteral("▼"));
    // The menu's lambda outlives this call, so it copies the two pointers rather than referring to
    // the local p. Both days are set before onPick runs, which lets the callback read the complete
    // new range.
    QDateEdit *from = p.from, *to = p.to;
    p.menu->setMenu(buildDateMenu(p.menu, [from, to, onPick](const QDate &first, const QDate &last) {
        from->setDate(first);
        to->setDate(last);
        onPick();
    }));
    return p;
}

ClassPanel classPanel(QWidget *parent, std::function<void()> onChoose)
{
    ClassPanel c;
    c.panel = new QWidget(parent);
    c.panel->setObjectName(QStringLiteral("classPanel"));
    c.tree = new GoodsClassTree(c.panel);
    c.tree->setObjectName(QStringLiteral("classTree"));
    c.ok = PartnerUi::button(c.panel, QStringLiteral("btnClassOK"), QStringLiteral("确定"));
    c.exit = PartnerUi::button(c.panel, QStringLiteral("btnClassExit"), QStringLiteral("退出"));
    auto *layout = new QVBoxLayout(c.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(c.tree, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(c.ok);
    buttons->addWidget(c.exit);
    layout->addLayout(buttons);
    c.panel->setFixedWidth(220);
    // The panel starts hidden, and of its own connections only the exit button hides it again; a
    // choice leaves it open unless onChoose closes it.
    c.panel->hide();
    QObject::connect(c.ok, &QPushButton::clicked, c.panel, [onChoose] { onChoose(); });
    // The signal's item and column are dropped, so onChoose has to read the chosen class from the
    // tree itself, just as it does for the button.
    QObject::connect(c.tree, &QTreeWidget::itemDoubleClicked, c.panel, [onChoose] { onChoose(); });
    QObject::connect(c.exit, &QPushButton::clicked, c.panel, &QWidget::hide);
    return c;
}

bool refill(QWidget *window, QueryModel *model, const std::function<void()> &open)
{
    // The old rows go first: holding them while the new ones are read would
    // double what a long list costs.
    model->setResult(QueryResult());
    // Only DbError turns into a warning and a false result; any other exception passes on to the
    // caller with the old rows already gone.
    try {
        open();
        return true;
    } catch (const DbError &e) {
        Msg::warn(window, e.message());
        return false;
    }
}

QList<ClassNode> classNodes(const QueryModel &classes)
{
    QList<ClassNode> nodes;
    // Rows are taken over one for one without checking that a parent exists; a null gc_cid or
    // gc_pid reads as 0.
    for (int r = 0; r < classes.rowCount(); ++r)
        nodes.append({classes.value(r, QStringLiteral("gc_cid")).toInt(), classes.value(r, QStringLiteral("gc_pid")).toInt(),
                      classes.value(r, QStringLiteral("gc_name")).toString(),
                      classes.value(r, QStringLiteral("gc_sn")).toString()});
    return nodes;
}

}
