/*
 * Builds the list windows: a panel stacks optional rows around a grid, and a form wraps one such
 * panel and routes F2 to its search. The panel keeps a function that opens the list's model;
 * show() replaces that function and goes through reload(), which runs it and hands the model to
 * the grid. Printing reads the cells back from the grid, so it needs a list that has been shown.
 */
#include "ui/listform.h"

#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/printservice.h"
#include "ui/reported.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace {
QPushButton *listButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter belongs to the boxes, never to a default button.
    b->setAutoDefault(false);
    return b;
}
}

ListPanel::ListPanel(QWidget *parent, const QString &gridName, ButtonPlace place)
    : QWidget(parent), m_place(place)
{
    m_grid = new QilanGrid(this);
    m_grid->setObjectName(gridName);
    // Lists fill the window's width; the last column takes what is left.
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_buttons = new QHBoxLayout;
    m_header = new QVBoxLayout;
    m_below = new QVBoxLayout;
    // Buttons above the grid stand at its left, below it at its right.
    m_buttons->addStretch();
    if (place == ButtonsAbove)
        m_layout->addLayout(m_buttons);
    m_layout->addLayout(m_header);
    // Stretch 1 gives the grid the spare height; the rows around it keep their own.
    m_layout->addWidget(m_grid, 1);
    m_layout->addLayout(m_below);
    if (place == ButtonsBelow)
        m_layout->addLayout(m_buttons);
}

QLineEdit *ListPanel::addKeywordRow(const QString &caption, std::function<void()> search, const QString &searchCaption,
                                    const QString &boxName, const QString &buttonName)
{
    m_search = std::move(search);
    m_key = new QLineEdit(this);
    m_key->setObjectName(boxName);
    m_key->setMaxLength(64);
    auto *btn = listButton(this, buttonName, searchCaption);
    // The button goes through search(), as F2 does, so both run the same stored callback.
    connect(btn, &QPushButton::clicked, this, &ListPanel::search);
    m_keyRow = new QHBoxLayout;
    m_keyRow->addWidget(new QLabel(caption, this));
    m_keyRow->addWidget(m_key, 1);
    m_keyRow->addWidget(btn);
    // Placed relative to m_header because its index depends on the button place: it is 0 with the
    // buttons below, so the row goes in at 1, and 1 with the buttons above, so the row goes in at
    // 2. Either way the row lands between header and grid.
    m_layout->insertLayout(m_layout->indexOf(m_header) + 1, m_keyRow);
    return m_key;
}

void ListPanel::search()
{
    if (m_search)
        m_search();
}

QPushButton *ListPanel::addButton(const QString &name, const QString &caption, std::function<void()> onClick,
                                  const QString &menuCaption)
{
    auto *b = listButton(this, name, caption);
    // With the panel as context object, the connection ends when the panel is destroyed, so the
    // callback can't run after it.
    connect(b, &QPushButton::clicked, this, std::move(onClick));
    addToButtonRow(b);
    if (!menuCaption.isEmpty())
        m_grid->addMenuAction(menuCaption, b);
    return b;
}

void ListPanel::addToButtonRow(QWidget *widget)
{
    // The stretch added in the constructor must stay last here, so widgets go in just before it:
    // with two buttons and the stretch, count() is 3 and the third button is inserted at 2,
    // keeping the order of the calls.
    if (m_place == ButtonsAbove)
        m_buttons->insertWidget(m_buttons->count() - 1, widget);
    else
        m_buttons->addWidget(widget);
}

void ListPanel::addMenuSeparator()
{
    m_grid->addMenuSeparator();
}

void ListPanel::addButtonStretch()
{
    if (m_place == ButtonsAbove)
        m_buttons->insertStretch(m_buttons->count() - 1);
    else
        m_buttons->addStretch();
}

bool ListPanel::show(Opener open)
{
    // A list that could not be opened keeps showing, and re-reading, the last one that could.
    Opener previous = std::exchange(m_open, std::move(open));
    // reload() runs m_open, so the new opener has to be in place before this call.
    if (reload())
        return true;
    m_open = std::move(previous);
    return false;
}

// Runs the stored opener again and replaces the grid's model only if that succeeded, then picks
// the row to stand on. Returns false when nothing has been shown yet or the opener failed.
bool ListPanel::reload(const QString &field, const QVariant &value)
{
    if (!m_open)
        return false;
    // Read before the model is replaced, while it still refers to the old rows.
    const int row = m_grid->currentRow();
    QAbstractItemModel *model = nullptr;
    if (!runReported(this, [&] { model = m_open(); }))
        return false;
    m_grid->setSourceModel(model);
    // A field with an empty value moves nowhere, and the old row isn't restored either.
    if (!field.isEmpty()) {
        if (!value.toString().isEmpty())
            m_grid->locate(field, value);
    } else if (row > 0 && m_grid->rowCount() > 0) {
        // Clamped to the last row: if row 7 was current and 5 rows remain, row 4 becomes current.
        m_grid->setCurrentRow(qMin(row, m_grid->rowCount() - 1));
    }
    return true;
}

bool ListPanel::isEmpty() const
{
    return m_grid->rowCount() == 0;
}

QVariant ListPanel::value(const QString &field) const
{
    return m_grid->value(field);
}

std::optional<GridPrint> ListPanel::asPrint(PrintPreparation &reading, const QString &title, const QString &heading,
                                            const QStringList &captions, const QStringList &fields, bool numbered) const
{
    GridPrint print;
    print.title = title;
    print.period = heading;
    print.captions = captions;
    print.figures = m_grid->model();
    // The number column has no field behind it; the empty name keeps fields in step with the cells
    // of each row. The captions are passed on as given, so the caller supplies one for this column
    // too.
    if (numbered)
        print.fields << QString();
    print.fields << fields;
    const bool read = reading.readRows(*m_grid->model(), [&](int r) {
        QStringList row;
        if (numbered)
            row << QString::number(r + 1);
        for (const QString &f : fields)
            row << m_grid->value(r, f).toString();
        print.rows << std::move(row);
    });
    if (!read) {
        PrintPreparation::letGo(std::move(print));
        return std::nullopt;
    }
    return print;
}

void ListPanel::printList(const QString &title, const QString &dateCaption, const QStringList &captions,
                          const QStringList &fields) const
{
    auto *window = const_cast<ListPanel *>(this);
    PrintPreparation reading(window, *m_grid->model());
    std::optional<GridPrint> print =
        asPrint(reading, title, dateCaption + Clock::today().toString(DisplayFormat::DayFormat), captions, fields);
    if (print)
        ReportLayouts::preview(ReportLayouts::gridList(*print), std::move(*print), window);
}

void ListPanel::exportList()
{
    m_grid->exportWithDialog();
}

ListForm::ListForm(QWidget *parent, const QString &gridName, ListPanel::ButtonPlace place)
    : QilanForm(parent), m_list(new ListPanel(this, gridName, place))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
}

void ListForm::placeListIn(QWidget *page, QWidget *outer)
{
    // The list leaves the form's layout before the page's layout takes it and makes it a child of
    // the page. The page must not have a layout yet, since it gets a new one here.
    layout()->removeWidget(m_list);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(m_list);
    layout()->addWidget(outer);
}

QilanGrid *ListForm::grid() const
{
    return m_list->grid();
}

void ListForm::keyPressEvent(QKeyEvent *event)
{
    // Only a plain F2 with a search callback set is consumed; F2 with a modifier, or without a
    // keyword row, reaches the base class.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && m_list->hasSearch()) {
        m_list->search();
        return;
    }
    QilanForm::keyPressEvent(event);
}
