/*
 * Offers a filtered list floating over its parent and reports the chosen row. setRows() only
 * stores a reader; popup() runs it when the rows are out of date, filters them and places the
 * panel, and take() closes it and emits the choice.
 */
#include "statistics/ui/spxstj_picker.h"

#include "documents/ui/goodsgrids.h"
#include "ui/grid.h"
#include "ui/named.h"
#include "statistics/ui/statwidgets.h"

#include <QPushButton>
#include <QVBoxLayout>

SpxstjPicker::SpxstjPicker(const Setup &setup, QWidget *parent) : QFrame(parent), m_setup(setup)
{
    setObjectName(QString::fromLatin1(setup.name));
    setFrameShape(QFrame::Panel);
    setAutoFillBackground(true);
    grid = named(new QilanGrid(this), setup.gridName);
    grid->setColumns(setup.columns);
    m_rows = GoodsGrids::ownModel(grid);
    btnOk = GoodsGrids::button(this, QString::fromLatin1(setup.okName), setup.okCaption);
    btnExit = GoodsGrids::button(this, QString::fromLatin1(setup.exitName), setup.exitCaption);
    layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid, 1);
    layout->addLayout(GoodsGrids::buttonRow({btnOk, btnExit}));
    connect(btnOk, &QPushButton::clicked, this, &SpxstjPicker::take);
    connect(grid, &QilanGrid::rowDoubleClicked, this, &SpxstjPicker::take);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void SpxstjPicker::setRows(std::function<QueryResult()> read)
{
    m_read = std::move(read);
    m_stale = true;
}

void SpxstjPicker::popup(QWidget *anchor, const QString &text)
{
    // The flag is cleared only when the filling succeeds, so a failed read is tried again at the
    // next popup.
    if (m_stale && m_read && GoodsGrids::fill(parentWidget(), m_rows, m_read)) {
        m_stale = false;
        grid->setStretchColumn(m_setup.nameField);
    }
    grid->setKeyword(text.trimmed(), m_setup.keyFields);
    QWidget *host = parentWidget();
    const QPoint at = anchor->mapTo(host, QPoint(0, anchor->height() + 2));
    // In a host 1000 wide the width is min(560, 984) = 560, and the left edge is held between 8
    // and 1000 - 560 - 8 = 432.
    const int width = qMax(420, qMin(560, host->width() - 16));
    setGeometry(qMax(8, qMin(at.x(), host->width() - width - 8)), at.y(), width,
                qMax(180, qMin(300, host->height() - at.y() - 8)));
    raise();
    show();
}

QString SpxstjPicker::currentSn() const
{
    return grid->currentRow() < 0 ? QString() : grid->value(m_setup.snField).toString();
}

QString SpxstjPicker::currentName() const
{
    return grid->currentRow() < 0 ? QString() : grid->value(m_setup.nameField).toString();
}

// The code is read first and the panel hidden before the signal, so receivers find the list
// already closed.
bool SpxstjPicker::take()
{
    const QString sn = currentSn();
    hide();
    if (sn.isEmpty())
        return false;
    emit chosen(sn, currentName());
    return true;
}
