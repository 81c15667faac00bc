#include "ui/gridexport.h"

#include "ui/gridmodel.h"
#include "ui/longjobdialog.h"
#include "ui/printservice.h"
#include "platform/workbook.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QMutex>
#include <QTableView>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <deque>
#include <memory>

namespace {

// Rows [from, to) as the export writes them: a cell whose value is a number
// as that number, any other as the text shown, made ready for the writer.
WorkbookRows exportRows(const QAbstractItemModel &model, const QList<int> &columns, int from, int to)
{
    WorkbookRows rows;
    for (int r = from; r < to; ++r) {
        for (int c : columns) {
            const QModelIndex idx = model.index(r, c);
            const QVariant edit = model.data(idx, Qt::EditRole);
            if (WorkbookWriter::isNumber(edit))
                rows.add(edit);
            else
                rows.addText(model.data(idx, Qt::DisplayRole).toString());
        }
        rows.endRow();
    }
    return rows;
}

// From this many rows on, a window's export runs as a long job.
constexpr int kRowsOnWorker = 5000;
// Rows the window reads from its model at a time (a few milliseconds), and
// the slices waiting for the writer at the most.
constexpr int kSliceRows = 2000;
constexpr size_t kSlicesQueued = 8;

// The rows the GUI thread reads from the model, slice by slice between its
// events, on their way to the writer on the worker.
struct ExportQueue {
    QMutex lock;
    QWaitCondition ready;
    std::deque<WorkbookRows> slices;
    bool last = false;  // every row has been queued
    bool stop = false;  // the writer has ended
};

bool writeAsLongJob(const QAbstractItemModel &model, const QList<int> &columns, const QStringList &headers,
                    const QString &path, QString *error)
{
    const int rows = model.rowCount();
    auto queue = std::make_shared<ExportQueue>();
    int next = 0;
    // Only the GUI thread touches the model: a slice at a time, while the
    // progress window's event loop runs.
    QTimer reader;
    reader.setInterval(0);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        {
            QMutexLocker hold(&queue->lock);
            if (queue->stop) {
                reader.stop();
                return;
            }
            if (queue->slices.size() >= kSlicesQueued)
                return;
        }
        const int end = qMin(rows, next + kSliceRows);
        WorkbookRows slice = exportRows(model, columns, next, end);
        next = end;
        QMutexLocker hold(&queue->lock);
        queue->slices.push_back(std::move(slice));
        queue->last = next >= rows;
        if (queue->last)
            reader.stop();
        queue->ready.wakeAll();
    });
    reader.start();
    const LongJob::Outcome outcome = TF_LongJobDialog::run(
        QApplication::activeWindow(), QStringLiteral("导出"), [&, queue](LongJob::Context &job) -> QString {
            job.stage(QStringLiteral("正在导出%1条记录，请稍候……").arg(rows));
            const auto ended = qScopeGuard([&] {
                QMutexLocker hold(&queue->lock);
                queue->stop = true;
            });
            WorkbookStream out;
            QString why;
            if (!out.open(path, &why)
                || !out.addSheet(WorkbookWriter::safeSheetName(WorkbookReader::sheetNameFor(path)), headers, &why))
                return why;
            int written = 0;
            while (true) {
                WorkbookRows slice;
                {
                    QMutexLocker hold(&queue->lock);
                    while (queue->slices.empty() && !queue->last && !job.cancelled())
                        queue->ready.wait(&queue->lock, 100);
                    if (job.cancelled())
                        return QStringLiteral("已取消");
                    if (queue->slices.empty())
                        break;
                    slice = std::move(queue->slices.front());
                    queue->slices.pop_front();
                }
                out.addRows(slice);
                written += int(slice.rowCount());
                job.progressIn(0, 800, written, rows);
            }
            // Writing the file out cannot stop half-way without losing it.
            job.setCancellable(false);
            job.stage(QStringLiteral("正在写入文件，请稍候……"));
            return out.close(&why) ? QString() : why;
        });
    if (outcome.cancelled) {
        if (error) *error = QStringLiteral("导出已取消");
        return false;
    }
    if (!outcome.ok() && error) *error = outcome.message;
    return outcome.ok();
}

}

namespace GridExport {

bool toXlsx(const QAbstractItemModel &model, const QList<int> &columns, const QString &path, QString *error)
{
    QStringList headers;
    for (int c : columns) headers << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // An export must see every row of a list still being read, and writes
    // nothing of a list whose rest could not be read.
    GridModel::complete(const_cast<QAbstractItemModel *>(&model));
    if (const QString refused = PrintPreparation::refusal(model, PrintPreparation::Use::Export); !refused.isEmpty()) {
        if (error) *error = refused;
        return false;
    }
    const int rows = model.rowCount();
    // A window's long list is written on a worker behind the progress
    // window, so the windows keep answering.
    if (rows >= kRowsOnWorker && qobject_cast<QApplication *>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread())
        return writeAsLongJob(model, columns, headers, path, error);
    WorkbookStream out;
    if (!out.open(path, error)) return false;
    if (!out.addSheet(WorkbookWriter::safeSheetName(WorkbookReader::sheetNameFor(path)), headers, error)) return false;
    for (int r = 0; r < rows; r += kSliceRows)
        out.addRows(exportRows(model, columns, r, qMin(rows, r + kSliceRows)));
    return out.close(error);
}

bool toXlsx(const QAbstractItemModel &model, const QString &path, QString *error)
{
    QList<int> columns;
    for (int c = 0; c < model.columnCount(); ++c) columns << c;
    return toXlsx(model, columns, path, error);
}

QList<int> visibleColumns(const QTableView &view)
{
    QList<int> columns;
    const QHeaderView *h = view.horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!view.isColumnHidden(logical)) columns << logical;
    }
    return columns;
}

bool toXlsx(const QTableView &view, const QString &path, QString *error)
{
    if (!view.model()) {
        if (error) *error = QStringLiteral("没有可导出的数据");
        return false;
    }
    return toXlsx(*view.model(), visibleColumns(view), path, error);
}

}
