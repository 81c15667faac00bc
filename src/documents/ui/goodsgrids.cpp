#include "documents/ui/goodsgrids.h"

#include "core/datamodule.h"
#include "core/querymodel.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

namespace GoodsGrids {

QueryModel *ownModel(QilanGrid *grid)
{
    auto *model = new QueryModel(grid);
    grid->setSourceModel(model);
    return model;
}

bool fill(QWidget *window, QueryModel *model, const QString &sql, const QVariantList &params)
{
    return fill(window, model, [&] { return FastQuery::read(dm().db(), sql, params); });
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
