/*
 * Builds the parts that goods statistics windows share: a class filter with its floating tree, a
 * keyword box, a chart page, the list models and the list preview. A press on the class box
 * reaches the panel's event filter, which shows the tree; taking a class hides it again and emits
 * chosen for the window to act on. The tree has no classes until reload has run. The functions in
 * GoodsStatsUi keep no state of their own between calls.
 */
#include "statistics/ui/goodsstatsui.h"

#include "core/dberror.h"
#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "masterdata/goodsclass.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/chart.h"
#include "ui/classtree.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "ui/reportlayouts.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

GoodsClassPanel::GoodsClassPanel(QWidget *window, QLineEdit *box) : QFrame(window), m_box(box)
{
    setObjectName(QStringLiteral("RzPanel_GClass"));
    setFrameShape(QFrame::Panel);
    setAutoFillBackground(true);
    m_tree = named(new ClassTree(this), "DBTreeView");
    auto *btnOk2 = GoodsGrids::button(this, "btnOk2", QStringLiteral("确定"));
    auto *btnExit2 = GoodsGrids::button(this, "btnExit2", QStringLiteral("退出"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(GoodsGrids::buttonRow({btnOk2, btnExit2}));
    // A child widget that is not hidden explicitly would appear together with its window.
    hide();
    box->setReadOnly(true);
    box->installEventFilter(this);
    connect(btnOk2, &QPushButton::clicked, this, &GoodsClassPanel::choose);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &GoodsClassPanel::choose);
    connect(btnExit2, &QPushButton::clicked, this, &QWidget::hide);
}

void GoodsClassPanel::reload()
{
    // The list stays empty when the read throws, so after the warning the tree is given no classes
    // instead of keeping those of an earlier read.
    QList<ClassNode> nodes;
    try {
        nodes = GoodsStatsUi::classNodes();
    } catch (const DbError &e) {
        Msg::warn(parentWidget(), e.message());
    }
    m_tree->setNodes(nodes);
    m_tree->expandAll();
}

bool GoodsClassPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::MouseButtonPress) {
        // The panel floats over its sibling widgets, so it has to be put on top of them or it
        // could open covered.
        raise();
        show();
    }
    // The press is only observed: the base class returns false, so the box still handles the event
    // itself.
    return QFrame::eventFilter(watched, event);
}

void GoodsClassPanel::choose()
{
    // The panel closes even when no class is current; in that case nothing is emitted and the
    // window's filter stays as it was.
    hide();
    if (QTreeWidgetItem *item = m_tree->currentItem())
        emit chosen(ClassTree::codeOf(item), item->text(0));
}

namespace GoodsStatsUi {

QList<ClassNode> classNodes()
{
    QList<ClassNode> nodes;
    // The node is filled by position, so the order cid, pid, name, sn has to match the members of
    // ClassNode.
    for (const GoodsClass::Node &n : GoodsClass::all())
        nodes.append({n.cid, n.pid, n.name, n.sn});
    return nodes;
}

QLineEdit *classBox(QWidget *parent, const char *name)
{
    auto *box = named(new QLineEdit(QStringLiteral("所有类别"), parent), name);
    box->setReadOnly(true);
    box->setCursor(Qt::PointingHandCursor);
    // Room for "所有类别" beside the arrow in the skin's font and padding.
    box->ensurePolished();
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(box->text()) + 42);
    // The arrow says the box opens a list; its press is the box's own.
    // Drawn at its own size in the middle of the icon, never scaled up.
    const QImage glyph(QStringLiteral(":/shipped/skinfiles/arrow-down-dark.png"));
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    // Half of the space left over goes before the glyph: one of 10 by 6 pixels would start at (3,
    // 5). The temporary painter ends with this statement, which frees the pixmap before the icon
    // is made from it.
    QPainter(&icon).drawImage((16 - glyph.width()) / 2, (16 - glyph.height()) / 2, glyph);
    QAction *arrow = box->addAction(QIcon(icon), QLineEdit::TrailingPosition);
    QObject::connect(arrow, &QAction::triggered, box, [box] {
        // A click on the arrow does not reach the box as a mouse press, so one is made at the
        // middle of the box. An event filter on the box then sees the same event type as for a
        // real click. sendEvent delivers it before returning and does not take ownership, so the
        // event can live on the stack.
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
    });
    return box;
}

QLineEdit *keyBox(QWidget *parent, const char *name)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setPlaceholderText(QStringLiteral("回车键开始查询"));
    TypingFilter::install(box);
    return box;
}

ClassChartPage classChartPage(QWidget *parent)
{
    ClassChartPage c;
    c.page = new QWidget(parent);
    c.chart = named(new QilanChart(c.page), "DBChart_Tjh");
    // Both radio buttons have the page as parent, which is enough for Qt to make them exclude each
    // other without a button group.
    c.bars = named(new QRadioButton(QStringLiteral("柱状显示"), c.page), "rZxt");
    c.pie = named(new QRadioButton(QStringLiteral("饼状显示"), c.page), "rBzt");
    c.bars->setChecked(true);
    auto *layout = new QVBoxLayout(c.page);
    layout->addLayout(GoodsGrids::buttonRow({c.bars, c.pie}));
    layout->addWidget(c.chart, 1);
    return c;
}

StatModels ownModels(QilanGrid *lines, QilanGrid *goods, QilanGrid *classes)
{
    const StatModels models{GoodsGrids::ownModel(lines), GoodsGrids::ownModel(goods), GoodsGrids::ownModel(classes)};
    // The field for the goods name differs between the lists: g_name in the lines, gname in the
    // goods totals. A name taken from the wrong list would not fit the column.
    lines->setStretchColumn(QStringLiteral("g_name"));
    goods->setStretchColumn(QStringLiteral("gname"));
    classes->setStretchColumn(QStringLiteral("gcname"));
    return models;
}

void drawClassChart(QilanChart *chart, QueryModel &classes, const QString &title, const QString &axisTitle,
                    bool pie)
{
    // Clearing comes first so that nothing of the earlier drawing remains when the same chart
    // switches between bars and pie.
    chart->clear();
    chart->setLegendVisible(false);
    chart->setTitle(title);
    chart->setAxisTitle(axisTitle);
    const QilanChart::Series data = QilanChart::columns(classes, QStringLiteral("gcname"), QStringLiteral("zje"));
    if (pie)
        chart->addPie(data.labels, data.values, QilanChart::PieLabels::LabelAndPercent);
    else
        chart->addBars(data.labels, data.values, QilanChart::Figures::Money);
}

void previewList(QWidget *parent, const QilanGrid &grid, const QString &title, const QString &heading,
                 const QDate &from, const QDate &to, const ListPrint::Notes &notes)
{
    const QString d1 = from.toString(DisplayFormat::DayFormat);
    const QString d2 = to.toString(DisplayFormat::DayFormat);
    PrintPreparation reading(parent, *grid.model());
    std::optional<GridPrint> list =
        GridPrint::fromView(*grid.view(), reading, title,
                            heading + d1 + QStringLiteral(" 至 ") + d2 + QStringLiteral("    打印日期：") +
                                Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // Without a list there is nothing to preview, and the function ends with no message of its
    // own.
    if (!list)
        return;
    // The report is made from the list before the list is moved into the preview below; the two
    // steps cannot change places.
    Report r = ListPrint::withFooter(*list, grid, notes);
    r.setVariable(QStringLiteral("date1"), d1);
    r.setVariable(QStringLiteral("date2"), d2);
    ReportLayouts::preview(std::move(r), std::move(*list), parent);
}

}
