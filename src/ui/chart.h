#pragma once
#include <QChartView>
#include <QStringList>
#include <QVector>

class QAbstractItemModel;
class QAbstractSeries;
class QGraphicsSimpleTextItem;

// The charts of the statistics windows: one series at a time, fed from a
// label column and a value column.
//
//   chart->clear();
//   chart->setTitle("日销售统计图");
//   chart->setAxisTitle("销售总金额");
//   auto data = QilanChart::columns(m_days, "ls_xsrq", "xsje"); // a model the window owns
//   chart->addBars(data.labels, data.values);      // each bar its own colour
class QilanChart : public QChartView {
    Q_OBJECT
public:
    struct Series {
        QStringList labels;
        QVector<double> values;
    };
    enum class PieLabels { Percent, LabelAndPercent };
    // How a bar's value reads on it: a count or quantity whole where it is
    // whole ("1,032", "2.5"), an amount always with two decimals ("15,021.97").
    enum class Figures { Count, Money };

    explicit QilanChart(QWidget *parent = nullptr);

    // Label and value columns of a model (named by header text, case ignored);
    // lazily fetched models are read to the end.
    static Series columns(QAbstractItemModel &model, const QString &labelField, const QString &valueField);

    // Removes every series and axis and hides the legend; the title stays.
    void clear();
    void setTitle(const QString &title);
    // Title of the value axis of the next bar or line series, written down
    // the left side one character under the other, each upright.
    void setAxisTitle(const QString &title);
    QString axisTitle() const { return m_axisTitle; }
    void addBars(const QStringList &labels, const QVector<double> &values, Figures figures = Figures::Count,
                 bool showValues = true);
    void addLine(const QStringList &labels, const QVector<double> &values, int width = 2);
    // Slices under 2 % of the whole go together as "其他"; the legend names
    // every slice with its share.
    void addPie(const QStringList &labels, const QVector<double> &values, PieLabels shown = PieLabels::Percent);
    static Series pieSlices(const QStringList &labels, const QVector<double> &values);
    void setLegendVisible(bool on);
    // An empty chart saying why in its middle ("正在读取…"), as one with
    // nothing to show says "没有数据".
    void showNote(const QString &text);

    // The chart drawn into an image of the given size (print, tests).
    QImage toImage(const QSize &size);

    static QColor colorAt(int i);

private:
    void addWithAxes(QAbstractSeries *series, const QStringList &labels, const QVector<double> &values, int n);
    void showAxisTitle(const QBrush &brush);
    void hideAxisTitle();
    void placeAxisTitle();
    void placeValueLabels();
    void dropValueLabels();
    QString m_axisTitle;
    // The bars' value labels, written by the chart itself in the windows'
    // number forms (Qt's own read "15,022" for 15,021.97).
    QList<QGraphicsSimpleTextItem *> m_valueLabels;
    QVector<double> m_labelledValues;
    QAbstractSeries *m_labelledSeries = nullptr;
    QGraphicsSimpleTextItem *m_axisTitleItem;
    QMargins m_margins; // the chart's own, before room is made for the axis title
};
