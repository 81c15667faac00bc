#include "ui/chart.h"

#include "platform/displayformat.h"
#include "ui/gridmodel.h"

#include <QAbstractItemModel>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The chart's "没有数据": an empty chart says so instead of bare axes and a
// legend of nothing. Made once per chart, found again by its mark.
QGraphicsSimpleTextItem *noDataNote(QChart *chart)
{
    for (QGraphicsItem *item : chart->childItems())
        if (item->data(0).toString() == QLatin1String("noData"))
            return static_cast<QGraphicsSimpleTextItem *>(item);
    auto *note = new QGraphicsSimpleTextItem(QStringLiteral("没有数据"), chart);
    note->setData(0, QStringLiteral("noData"));
    note->setZValue(10);
    note->hide();
    return note;
}

bool nothingToShow(const QVector<double> &values, int n)
{
    for (int i = 0; i < n; ++i)
        if (values.at(i) != 0.0)
            return false;
    return true;
}

void placeNote(QChart *chart)
{
    QGraphicsSimpleTextItem *note = noDataNote(chart);
    const QRectF area = chart->plotArea().isEmpty() ? chart->rect() : chart->plotArea();
    const QRectF box = note->boundingRect();
    note->setPos(area.center() - QPointF(box.width() / 2, box.height() / 2));
}

// Shows the note and hides what would stand for nothing.
void showNothing(QChart *chart, const QFont &font, const QString &text = QStringLiteral("没有数据"))
{
    for (QAbstractAxis *a : chart->axes())
        a->setVisible(false);
    chart->legend()->hide();
    QGraphicsSimpleTextItem *note = noDataNote(chart);
    note->setText(text);
    QFont f = font;
    f.setPointSizeF(f.pointSizeF() * 1.5);
    note->setFont(f);
    note->show();
    placeNote(chart);
}
}

QilanChart::QilanChart(QWidget *parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    chart()->setAnimationOptions(QChart::NoAnimation);
    // Axis figures with thousands separators, as amounts read everywhere.
    chart()->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    chart()->setLocalizeNumbers(true);
    m_margins = chart()->margins();
    m_axisTitleItem = new QGraphicsSimpleTextItem(chart());
    m_axisTitleItem->hide();
    connect(chart(), &QChart::plotAreaChanged, this, &QilanChart::placeAxisTitle);
    connect(chart(), &QChart::plotAreaChanged, this, &QilanChart::placeValueLabels);
}

QilanChart::Series QilanChart::columns(QAbstractItemModel &model, const QString &labelField, const QString &valueField)
{
    GridModel::fetchAll(&model);
    int lc = -1, vc = -1;
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString h = model.headerData(c, Qt::Horizontal).toString();
        if (lc < 0 && h.compare(labelField, Qt::CaseInsensitive) == 0)
            lc = c;
        if (vc < 0 && h.compare(valueField, Qt::CaseInsensitive) == 0)
            vc = c;
    }
    Series s;
    if (lc < 0 || vc < 0)
        return s;
    for (int r = 0; r < model.rowCount(); ++r) {
        s.labels << model.index(r, lc).data().toString();
        s.values << model.index(r, vc).data().toDouble();
    }
    return s;
}

void QilanChart::clear()
{
    QChart *c = chart();
    c->removeAllSeries();
    for (QAbstractAxis *a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    c->legend()->hide();
    hideAxisTitle();
    dropValueLabels();
    noDataNote(c)->hide();
}

void QilanChart::setTitle(const QString &title) { chart()->setTitle(title); }
void QilanChart::setAxisTitle(const QString &title) { m_axisTitle = title; }
void QilanChart::setLegendVisible(bool on) { chart()->legend()->setVisible(on); }

void QilanChart::showNote(const QString &text)
{
    hideAxisTitle();
    showNothing(chart(), font(), text);
}

namespace {
const QColor kPalette[] = {
        QColor(0x2f, 0x6f, 0xc8), QColor(0xe0, 0x5a, 0x3a), QColor(0x3f, 0xa3, 0x4d), QColor(0xf2, 0xb1, 0x34),
        QColor(0x8e, 0x5c, 0xc2), QColor(0x22, 0xa8, 0xb8), QColor(0xd9, 0x4f, 0x8c), QColor(0x7d, 0x8b, 0x2f),
        QColor(0xa0, 0x6b, 0x3b), QColor(0x5a, 0x6e, 0x8c)};
constexpr int kPaletteSize = int(std::size(kPalette));
}

QColor QilanChart::colorAt(int i)
{
    return kPalette[i % kPaletteSize];
}

namespace {
// Chinese written down a column keeps each character upright; brackets take
// their vertical forms so they open and close the column.
QString downwards(const QString &text)
{
    QStringList chars;
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        if (c == QLatin1Char('(') || c == QChar(0xFF08))
            c = QChar(0xFE35);
        else if (c == QLatin1Char(')') || c == QChar(0xFF09))
            c = QChar(0xFE36);
        chars << QString(c);
    }
    return chars.join(QLatin1Char('\n'));
}
}

// Qt turns a value axis title a quarter round, which leaves Chinese small,
// blurred and lying on its side; the axis keeps the title as its text and
// the chart writes it itself, in a margin made for it.
void QilanChart::showAxisTitle(const QBrush &brush)
{
    const QString text = downwards(m_axisTitle);
    if (text.isEmpty()) {
        hideAxisTitle();
        return;
    }
    // In the window's own font: Qt's axis title font is too small for Chinese.
    m_axisTitleItem->setFont(font());
    m_axisTitleItem->setBrush(brush);
    m_axisTitleItem->setText(text);
    m_axisTitleItem->show();
    QMargins room = m_margins;
    room.setLeft(room.left() + int(std::ceil(m_axisTitleItem->boundingRect().width())) + 6);
    chart()->setMargins(room);
    placeAxisTitle();
}

void QilanChart::hideAxisTitle()
{
    m_axisTitleItem->hide();
    chart()->setMargins(m_margins);
}

void QilanChart::placeAxisTitle()
{
    if (noDataNote(chart())->isVisible())
        placeNote(chart());
    if (!m_axisTitleItem->isVisible())
        return;
    const QRectF plot = chart()->plotArea();
    const qreal h = m_axisTitleItem->boundingRect().height();
    m_axisTitleItem->setPos(m_margins.left(), std::max<qreal>(0, plot.center().y() - h / 2));
}

void QilanChart::addWithAxes(QAbstractSeries *series, const QStringList &labels, const QVector<double> &values, int n)
{
    chart()->addSeries(series);
    double minValue = 0, maxValue = 0;
    for (int i = 0; i < n; ++i) {
        minValue = std::min(minValue, values.at(i));
        maxValue = std::max(maxValue, values.at(i));
    }
    auto *x = new QBarCategoryAxis;
    x->append(labels.mid(0, n));
    auto *y = new QValueAxis;
    y->setTitleText(m_axisTitle);
    y->setTitleVisible(false);
    y->setRange(std::min(0.0, minValue), maxValue > 0 ? maxValue * 1.1 : 1.0);
    y->applyNiceNumbers();
    // Figures as every window reads them: whole steps without ".0", and
    // thousands separated ("1,500").
    const double step = y->tickCount() > 1 ? (y->max() - y->min()) / (y->tickCount() - 1) : 1.0;
    y->setLabelFormat(step >= 1.0 || step == 0.0 ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    chart()->addAxis(x, Qt::AlignBottom);
    chart()->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    showAxisTitle(y->titleBrush());
    if (nothingToShow(values, n)) {
        hideAxisTitle();
        showNothing(chart(), font());
    }
}

void QilanChart::addBars(const QStringList &labels, const QVector<double> &values, Figures figures, bool showValues)
{
    // Bars take the palette colours in turn, as in the original charts: a
    // stacked series with one set per palette colour, each set holding the
    // values of its own bars and zeros elsewhere, on a shared category axis.
    auto *series = new QStackedBarSeries;
    const int n = int(std::min<qsizetype>(labels.size(), values.size()));
    const int sets = std::min(n, int(kPaletteSize));
    for (int k = 0; k < sets; ++k) {
        auto *set = new QBarSet(QString());
        for (int j = 0; j < n; ++j)
            *set << (j % kPaletteSize == k ? values.at(j) : 0.0);
        set->setColor(colorAt(k));
        set->setLabelColor(Qt::black);
        series->append(set);
    }
    addWithAxes(series, labels, values, n);
    dropValueLabels();
    if (!showValues || nothingToShow(values, n))
        return;
    // Each bar's own value on it, in the form its figures read everywhere.
    const QString pattern = figures == Figures::Money ? QStringLiteral(",0.00") : QStringLiteral(",0.####");
    m_labelledSeries = series;
    for (int j = 0; j < n; ++j) {
        auto *label = new QGraphicsSimpleTextItem(DisplayFormat::format(values.at(j), pattern), chart());
        label->setData(0, QStringLiteral("value"));
        label->setFont(font());
        label->setZValue(5);
        label->setVisible(values.at(j) != 0.0);
        m_valueLabels << label;
        m_labelledValues << values.at(j);
    }
    placeValueLabels();
}

void QilanChart::dropValueLabels()
{
    qDeleteAll(m_valueLabels);
    m_valueLabels.clear();
    m_labelledValues.clear();
    m_labelledSeries = nullptr;
}

// In the middle of its bar, or just over it where the bar is too short.
void QilanChart::placeValueLabels()
{
    if (!m_labelledSeries)
        return;
    // Values wider than the room from one bar to the next would write over
    // each other (a year of days): the bars go without them then.
    const qreal room = m_valueLabels.size() > 1
                           ? std::abs(chart()->mapToPosition(QPointF(1, 0), m_labelledSeries).x()
                                      - chart()->mapToPosition(QPointF(0, 0), m_labelledSeries).x())
                           : std::numeric_limits<qreal>::max();
    bool fit = true;
    for (int j = 0; j < m_valueLabels.size() && fit; ++j)
        fit = m_labelledValues.at(j) == 0.0 || m_valueLabels.at(j)->boundingRect().width() < room;
    for (int j = 0; j < m_valueLabels.size(); ++j) {
        QGraphicsSimpleTextItem *label = m_valueLabels.at(j);
        label->setVisible(fit && m_labelledValues.at(j) != 0.0);
        const QPointF top = chart()->mapToPosition(QPointF(j, m_labelledValues.at(j)), m_labelledSeries);
        const QPointF base = chart()->mapToPosition(QPointF(j, 0), m_labelledSeries);
        const QRectF box = label->boundingRect();
        const qreal height = std::abs(base.y() - top.y());
        const qreal y = height >= box.height() + 2 ? (top.y() + base.y() - box.height()) / 2
                                                    : std::min(top.y(), base.y()) - box.height() - 1;
        label->setPos(top.x() - box.width() / 2, y);
    }
}

void QilanChart::addLine(const QStringList &labels, const QVector<double> &values, int width)
{
    auto *series = new QLineSeries;
    const int n = int(std::min<qsizetype>(labels.size(), values.size()));
    for (int i = 0; i < n; ++i)
        series->append(i, values.at(i));
    QPen pen(colorAt(0));
    pen.setWidth(width);
    series->setPen(pen);
    addWithAxes(series, labels, values, n);
}

QilanChart::Series QilanChart::pieSlices(const QStringList &labels, const QVector<double> &values)
{
    const int n = int(std::min<qsizetype>(labels.size(), values.size()));
    double total = 0;
    for (int i = 0; i < n; ++i)
        total += std::max(0.0, values.at(i));
    Series out;
    double rest = 0;
    int restCount = 0;
    for (int i = 0; i < n; ++i) {
        if (total > 0 && values.at(i) < total * 0.02) {
            rest += std::max(0.0, values.at(i));
            ++restCount;
            continue;
        }
        out.labels << labels.at(i);
        out.values << values.at(i);
    }
    // A single small slice keeps its own name; several go together.
    if (restCount == 1) {
        for (int i = 0; i < n; ++i)
            if (total > 0 && values.at(i) < total * 0.02 && values.at(i) > 0) {
                out.labels << labels.at(i);
                out.values << values.at(i);
            }
    } else if (rest > 0) {
        out.labels << QStringLiteral("其他");
        out.values << rest;
    }
    return out;
}

void QilanChart::addPie(const QStringList &labels, const QVector<double> &values, PieLabels shown)
{
    auto *series = new QPieSeries;
    const Series slices = nothingToShow(values, int(std::min<qsizetype>(labels.size(), values.size())))
                              ? Series{labels, values}
                              : pieSlices(labels, values);
    const int n = int(std::min<qsizetype>(slices.labels.size(), slices.values.size()));
    for (int i = 0; i < n; ++i) {
        QPieSlice *slice = series->append(slices.labels.at(i), slices.values.at(i));
        slice->setColor(colorAt(i));
    }
    QStringList legend;
    for (int i = 0; i < n; ++i) {
        QPieSlice *slice = series->slices().at(i);
        const QString pct = QString::number(slice->percentage() * 100.0, 'f', 1) + QLatin1Char('%');
        legend << slices.labels.at(i) + QLatin1Char(' ') + pct;
        slice->setLabel(shown == PieLabels::Percent ? pct : legend.last());
        slice->setLabelVisible(true);
    }
    chart()->addSeries(series);
    // The legend names every slice with its share.
    chart()->legend()->setAlignment(Qt::AlignRight);
    chart()->legend()->show();
    const QList<QLegendMarker *> markers = chart()->legend()->markers(series);
    for (int i = 0; i < markers.size() && i < legend.size(); ++i)
        markers.at(i)->setLabel(legend.at(i));
    if (nothingToShow(slices.values, n)) {
        for (QPieSlice *slice : series->slices())
            slice->setLabelVisible(false);
        chart()->legend()->hide();
        showNothing(chart(), font());
    }
}

QImage QilanChart::toImage(const QSize &size)
{
    resize(size);
    chart()->resize(size);
    // Removed series and axes leave their drawings to deferred deletion and
    // the new ones wait for a layout pass; both must be done before drawing
    // outside the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (chart()->layout())
        chart()->layout()->activate();
    placeAxisTitle();
    placeValueLabels();
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    scene()->render(&p, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    return img;
}
