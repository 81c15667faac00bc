#include "documents/ui/goodsgrids.h"
#include "documents/ui/firstscreenfill.h"

#include "core/dberror.h"
#include "core/pagedquerymodel.h"
#include "core/querymodel.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

#include <memory>
#include <utility>

namespace GoodsGrids {

QueryModel *ownModel(QilanGrid *grid)
{
    auto *model = new QueryModel(grid);
    grid->setSourceModel(model);
    return model;
}

bool openFirstScreen(QWidget *window, QueryModel *model, const std::function<void()> &open)
{
    try {
        open();
        return true;
    } catch (const DbError &e) {
        model->setResult(QueryResult());
        Msg::warn(window, e.message());
        return false;
    }
}

bool open(QWidget *window, QueryModel *model, const std::function<void()> &open)
{
    // The old rows go first: holding them while the new ones are read would
    // double what a long list costs.
    model->setResult(QueryResult());
    return openFirstScreen(window, model, open);
}

bool fill(QWidget *window, QueryModel *model, const std::function<QueryResult()> &read)
{
    // The old rows go first: holding them while the new ones are read would
    // double what a long list costs.
    model->setResult(QueryResult());
    try {
        model->setResult(read());
        return true;
    } catch (const DbError &e) {
        Msg::warn(window, e.message());
        return false;
    }
}

void keepRowWhenComplete(QilanGrid *grid, QueryModel *model)
{
    // Among the first rows the operator's row keeps its place among the
    // source rows, so no value is searched for; a row of a database search
    // is found again by its values among the rows the grid keeps.
    struct Chosen {
        int sourceRow = -1;
        QSqlRecord searched;
    };
    auto chosen = std::make_shared<Chosen>();
    QObject::connect(grid, &QilanGrid::currentRowChanged, model, [=] {
        if (model->isComplete())
            return;
        chosen->sourceRow = grid->currentSourceRow();
        chosen->searched = model->showsSearch() && chosen->sourceRow >= 0 ? model->record(chosen->sourceRow) : QSqlRecord();
    });
    QObject::connect(model, &QueryModel::completed, grid, [=] {
        const int sourceRow = std::exchange(chosen->sourceRow, -1);
        const QSqlRecord searched = std::exchange(chosen->searched, QSqlRecord());
        if (sourceRow < 0)
            return;
        if (searched.isEmpty()) {
            if (grid->currentSourceRow() != sourceRow) {
                const int row = grid->model()->rowOfSource(sourceRow);
                if (row >= 0)
                    grid->setCurrentRow(row);
            }
            return;
        }
        for (int row = 0; row < grid->rowCount(); ++row)
            if (model->record(grid->model()->sourceRow(row)) == searched) {
                grid->setCurrentRow(row);
                return;
            }
    });
}

void stretch(QilanGrid *grid, const QString &field) { grid->setStretchColumn(field); }

QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *buttonRow(const QList<QWidget *> &widgets)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *w : widgets)
        row->addWidget(w);
    return row;
}

QPushButton *addOkCancel(QDialog *form, QHBoxLayout *row, const QString &cancelCaption)
{
    QPushButton *ok = button(form, QStringLiteral("btnOK"), QStringLiteral("确定(F5)"));
    QPushButton *cancel = button(form, QStringLiteral("btnCancel"), cancelCaption);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::close);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return ok;
}

}
