/*
 * Provides the list grid and small dialog helpers that the operator and role windows share. Rows
 * pass from a named data-module query through a keyword proxy to the view, and the footer counts
 * what the proxy lets through. Open the list before setting a keyword or a money column, since
 * both look up field names in the opened query. Row numbers are proxy rows, while column numbers
 * are the same in query, proxy and view.
 */
#include "admin/ui/listkit.h"

#include "core/datamodule.h"
#include "core/money.h"
#include "platform/ui/messages.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {
// Keyword filter over several columns joined by OR.
class KeywordProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Stores the key and the column numbers, then makes the proxy judge its rows again.
    void setKeyword(const QString &key, const QList<int> &columns)
    {
        m_key = key;
        m_columns = columns;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (m_key.isEmpty())
            return true;
        // A field that was not found arrives as column -1; its index is invalid and its text
        // empty, so it matches no key.
        for (int c : m_columns)
            if (sourceModel()->index(row, c, parent).data().toString().contains(m_key, Qt::CaseInsensitive))
                return true;
        return false;
    }

private:
    QString m_key;
    QList<int> m_columns;
};

// Changes only how the amount is painted; the model keeps the plain value, and that is what
// AdminList::current() returns.
class MoneyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        QString s = Money::fromVariant(value).toFixed(2);
        const bool negative = s.startsWith(QLatin1Char('-'));
        // The sign is taken off first; otherwise "-123.00" would be grouped as "-,123.00".
        if (negative)
            s.remove(0, 1);
        // Works leftwards from the decimal point: in "1234567.50" the point is at 7, so commas go
        // in at 4 and then 1, giving "1,234,567.50". For "123.00" the start is 0 and nothing is
        // inserted.
        for (int i = s.indexOf(QLatin1Char('.')) - 3; i > 0; i -= 3)
            s.insert(i, QLatin1Char(','));
        return QStringLiteral("￥") + (negative ? QStringLiteral("-") : QString()) + s;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call, which fills the alignment from the model and would overwrite
        // it.
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};
}

// View, footer and proxy are children of the parent widget, which deletes them. The lambdas
// capture this, so the AdminList must exist as long as the footer receives these signals.
AdminList::AdminList(QWidget *parent, const QString &footerCaption)
    : m_view(new QTableView(parent)), m_footer(new QLabel(parent)), m_proxy(new KeywordProxy(parent)),
      m_footerCaption(footerCaption)
{
    m_view->setObjectName(QStringLiteral("cxGrid"));
    m_view->setModel(m_proxy);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->setDefaultSectionSize(24);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_footer->setObjectName(QStringLiteral("lFooter"));
    QObject::connect(m_proxy, &QAbstractItemModel::modelReset, m_footer, [this] { updateFooter(); });
    QObject::connect(m_proxy, &QAbstractItemModel::rowsInserted, m_footer, [this] { updateFooter(); });
    QObject::connect(m_proxy, &QAbstractItemModel::rowsRemoved, m_footer, [this] { updateFooter(); });
    QObject::connect(m_proxy, &QAbstractItemModel::layoutChanged, m_footer, [this] { updateFooter(); });
    updateFooter();
}

// Gives -1 before open() and for a field the query does not have.
int AdminList::column(const QString &field) const
{
    return m_model ? m_model->record().indexOf(field) : -1;
}

void AdminList::open(const QString &queryName, const QString &sql, const QList<QPair<QString, QString>> &shown)
{
    m_queryName = queryName;
    m_shown = shown;
    dm().openQuery(queryName, sql);
    m_model = dm().query(queryName);
    // The model may load its rows in batches, so all are fetched here; otherwise the filter and
    // the count would cover only the first batch.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    m_proxy->setSourceModel(m_model);
    // Hides everything first, so columns shown by an earlier open() do not linger.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_view->setColumnHidden(c, true);
    for (int i = 0; i < shown.size(); ++i) {
        const int c = column(shown.at(i).first);
        if (c < 0)
            continue;
        m_model->setHeaderData(c, Qt::Horizontal, shown.at(i).second);
        m_view->setColumnHidden(c, false);
        // moveSection() wants visual positions, so the column number is translated first: if field
        // 0 of the list sits at visual position 2, it moves from 2 to 0.
        m_view->horizontalHeader()->moveSection(m_view->horizontalHeader()->visualIndex(c), i);
        m_view->setColumnWidth(c, 150);
    }
    if (m_proxy->rowCount() > 0)
        m_view->selectRow(0);
    updateFooter();
}

// Needs an earlier successful open(), which sets m_model.
void AdminList::reopen()
{
    // Remembered before the query runs again, which can lose the current row.
    const int row = m_view->currentIndex().row();
    dm().reopenQuery(m_queryName);
    while (m_model->canFetchMore())
        m_model->fetchMore();
    if (m_proxy->rowCount() > 0)
        m_view->selectRow(qBound(0, row, m_proxy->rowCount() - 1));
    updateFooter();
}

void AdminList::close()
{
    if (!m_queryName.isEmpty())
        dm().closeQuery(m_queryName);
}

void AdminList::setKeyword(const QString &key, const QStringList &fields)
{
    QList<int> cols;
    for (const QString &f : fields)
        cols << column(f);
    // The cast holds because the constructor always creates a KeywordProxy.
    static_cast<KeywordProxy *>(m_proxy)->setKeyword(key, cols);
    if (m_proxy->rowCount() > 0)
        m_view->selectRow(0);
    updateFooter();
}

int AdminList::rowCount() const
{
    return m_proxy->rowCount();
}

bool AdminList::hasCurrent() const
{
    return m_view->currentIndex().isValid() && m_proxy->rowCount() > 0;
}

QString AdminList::current(const QString &field) const
{
    if (!hasCurrent())
        return QString();
    const int c = column(field);
    if (c < 0)
        return QString();
    // Reads through the proxy, so the row number matches the filtered view and not the query's own
    // order.
    return m_proxy->index(m_view->currentIndex().row(), c).data().toString();
}

void AdminList::setMoneyColumn(const QString &field)
{
    m_view->setItemDelegateForColumn(column(field), new MoneyDelegate(m_view));
}

void AdminList::updateFooter()
{
    m_footer->setText(m_footerCaption + QString::number(m_proxy->rowCount()));
}

QPushButton *adminButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Keeps Enter in a dialog's text box from also pressing a button.
    b->setAutoDefault(false);
    return b;
}

ListButtons addListButtons(QBoxLayout *layout, QWidget *parent)
{
    ListButtons b{adminButton(QStringLiteral("btn_Add"), QStringLiteral("增加"), parent),
                  adminButton(QStringLiteral("btn_Modi"), QStringLiteral("修改"), parent),
                  adminButton(QStringLiteral("btn_Dele"), QStringLiteral("删除"), parent),
                  adminButton(QStringLiteral("btn_Exit"), QStringLiteral("退出"), parent)};
    auto *row = new QHBoxLayout;
    for (QPushButton *p : {b.add, b.modi, b.dele, b.exit})
        row->addWidget(p);
    row->addStretch();
    layout->addLayout(row);
    return b;
}

// Works on the convention that an empty text means the save succeeded.
void closeUnlessRefused(QDialog *dialog, const QString &refusal)
{
    if (!refusal.isEmpty()) {
        Msg::info(dialog, refusal);
        return;
    }
    dialog->accept();
}
