#include "ui/chart.h"
#include "testmain.h"

#include <QBarSet>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QPieSeries>
#include <QValueAxis>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QStandardItemModel>
#include <QtTest>

namespace {
// Pixels that are neither white nor the chart's background grey-ish tones.
int colouredPixels(const QImage &img, QColor colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 8 && qAbs(c.green() - colour.green()) < 8 && qAbs(c.blue() - colour.blue()) < 8)
                ++n;
        }
    return n;
}
}

class TestChart : public QObject {
    Q_OBJECT
private slots:
    void seriesFromModelColumns()
    {
        QStandardItemModel m(0, 3);
        m.setHorizontalHeaderLabels({"ls_xsrq", "XSJE", "xssl"});
        m.appendRow({new QStandardItem("2024-03-01"), new QStandardItem("120.5"), new QStandardItem("3")});
        m.appendRow({new QStandardItem("2024-03-02"), new QStandardItem("80"), new QStandardItem("1")});
        const QilanChart::Series s = QilanChart::columns(m, "ls_xsrq", "xsje");
        QCOMPARE(s.labels, (QStringList{"2024-03-01", "2024-03-02"}));
        QCOMPARE(s.values, (QVector<double>{120.5, 80}));
        QVERIFY(QilanChart::columns(m, "ls_xsrq", "nothing").labels.isEmpty());
    }

    void barsEachTheirColour()
    {
        QilanChart chart;
        chart.setTitle("日销售统计图");
        chart.setAxisTitle("销售总金额");
        chart.addBars({"03-01", "03-02", "03-03"}, {100, 250, 175});
        const QImage img = chart.toImage(QSize(640, 400));
        // Every bar is drawn, each in its own palette colour.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(colouredPixels(img, QilanChart::colorAt(i)) > 200, qPrintable(QString::number(i)));
        QCOMPARE(colouredPixels(img, QilanChart::colorAt(3)), 0);

        // clear() leaves an empty plot: no bar colour remains.
        chart.clear();
        const QImage empty = chart.toImage(QSize(640, 400));
        QCOMPARE(colouredPixels(empty, QilanChart::colorAt(0)), 0);
        QVERIFY(chart.chart()->axes().isEmpty());
        // No axis, grid line or label is left drawn either.
        auto inked = [](const QImage &i) {
            int n = 0;
            for (int y = 0; y < i.height(); ++y)
                for (int x = 0; x < i.width(); ++x)
                    n += qGray(i.pixel(x, y)) < 235;
            return n;
        };
        QVERIFY(inked(empty) * 10 < inked(img));
    }

    // The value axis title reads down the left side, each character upright
    // and at full size, centred on the plot and clear of the axis labels;
    // the axis keeps the text but Qt's own quarter-turned title is not drawn.
    void axisTitleStandsUpright()
    {
        QilanChart chart;
        chart.setAxisTitle("销售额(元)");
        chart.addBars({"甲", "乙"}, {1200, 800});
        const QImage img = chart.toImage(QSize(640, 400));
        QAbstractAxis *axis = chart.chart()->axes(Qt::Vertical).value(0);
        QVERIFY(axis);
        QCOMPARE(axis->titleText(), QStringLiteral("销售额(元)"));
        QVERIFY(!axis->isTitleVisible());
        QGraphicsSimpleTextItem *title = nullptr;
        for (QGraphicsItem *i : chart.scene()->items())
            if (auto *t = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(i))
                title = t;
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->text(), QStringLiteral("销\n售\n额\n︵\n元\n︶"));
        QVERIFY(title->sceneTransform().type() <= QTransform::TxTranslate);
        QVERIFY(QFontMetrics(title->font()).height() >= QFontMetrics(axis->labelsFont()).height());

        const QRect r = title->sceneBoundingRect().toAlignedRect();
        const QRectF plot = chart.chart()->mapRectToScene(chart.chart()->plotArea());
        QVERIFY(qAbs(r.center().y() - plot.center().y()) <= 2);
        auto ink = [&img](int x, int top, int bottom) {
            int n = 0;
            for (int y = top; y <= bottom; ++y)
                n += qGray(img.pixel(x, y)) < 200;
            return n;
        };
        int inked = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            inked += ink(x, r.top(), r.bottom());
        QVERIFY(inked > 100);
        // A clear column between the title and the labels of the axis.
        bool gap = false;
        for (int x = r.right() + 1; x < int(plot.left()) && !gap; ++x)
            gap = ink(x, 0, img.height() - 1) == 0;
        QVERIFY(gap);

        // Without axes, or with no title, nothing is written and the room goes back.
        const QMargins margins = chart.chart()->margins();
        chart.clear();
        QVERIFY(!title->isVisible());
        QVERIFY(chart.chart()->margins().left() < margins.left());
        chart.setAxisTitle(QString());
        chart.addLine({"1月", "2月"}, {1, 2});
        QVERIFY(!title->isVisible());
    }

    void lineAndPie()
    {
        QilanChart chart;
        chart.addLine({"1月", "2月", "3月", "4月"}, {10, 40, 20, 60}, 3);
        QVERIFY(colouredPixels(chart.toImage(QSize(500, 300)), QilanChart::colorAt(0)) > 100);

        chart.clear();
        chart.addPie({"现金", "银行"}, {75, 25}, QilanChart::PieLabels::LabelAndPercent);
        auto *pie = qobject_cast<QPieSeries *>(chart.chart()->series().value(0));
        QVERIFY(pie);
        QCOMPARE(pie->slices().at(0)->label(), QStringLiteral("现金 75.0%"));
        const QImage img = chart.toImage(QSize(500, 300));
        const int big = colouredPixels(img, QilanChart::colorAt(0));
        const int small = colouredPixels(img, QilanChart::colorAt(1));
        QVERIFY(small > 100);
        QVERIFY(big > 2 * small); // three quarters against one quarter
    }

    // The legend names every slice with its share; slices under 2 % go
    // together as "其他", a single small one keeps its name.
    void pieLegendNamesEverySlice()
    {
        QilanChart chart;
        chart.addPie({"机油", "刹车片", "雨刮器", "灯泡"}, {900, 80, 10, 10});
        auto *pie = qobject_cast<QPieSeries *>(chart.chart()->series().value(0));
        QVERIFY(pie);
        QCOMPARE(pie->count(), 3);
        QVERIFY(chart.chart()->legend()->isVisible());
        QStringList legend;
        for (QLegendMarker *m : chart.chart()->legend()->markers(pie))
            legend << m->label();
        QCOMPARE(legend, (QStringList{"机油 90.0%", "刹车片 8.0%", "其他 2.0%"}));
        QCOMPARE(QilanChart::pieSlices({"甲", "乙", "丙"}, {98.5, 1, 0.5}).labels, (QStringList{"甲", "其他"}));
        QCOMPARE(QilanChart::pieSlices({"甲", "乙"}, {99, 1}).labels, (QStringList{"甲", "乙"}));
    }

    // Each bar carries its value in the windows' number forms: amounts with
    // two decimals and separators, counts whole where they are whole.
    void barValuesReadAsTheirFigures()
    {
        auto texts = [](QilanChart &chart) {
            QStringList out;
            for (QGraphicsItem *item : chart.scene()->items(Qt::AscendingOrder))
                if (item->data(0).toString() == QLatin1String("value") && item->isVisible())
                    out << static_cast<QGraphicsSimpleTextItem *>(item)->text();
            return out;
        };
        QilanChart chart;
        chart.addBars({"1日", "2日", "3日"}, {15021.97, 14456.3, 134.52}, QilanChart::Figures::Money);
        chart.toImage(QSize(640, 400));
        QCOMPARE(texts(chart), (QStringList{"15,021.97", "14,456.30", "134.52"}));
        chart.clear();
        QVERIFY(texts(chart).isEmpty());
        chart.addBars({"甲", "乙"}, {1032, 2.5});
        chart.toImage(QSize(640, 400));
        QCOMPARE(texts(chart), (QStringList{"1,032", "2.5"}));
        // On its bar: within the plot, centred over the bar's category.
        for (QGraphicsItem *item : chart.scene()->items())
            if (item->data(0).toString() == QLatin1String("value"))
                QVERIFY(chart.chart()->plotArea().adjusted(0, -30, 0, 0).contains(item->sceneBoundingRect()));
        // A year of days has no room for its values: none is written.
        QStringList days;
        QVector<double> figures;
        for (int d = 0; d < 366; ++d) {
            days << QString::number(d);
            figures << 15021.97 + d;
        }
        chart.clear();
        chart.addBars(days, figures, QilanChart::Figures::Money);
        chart.toImage(QSize(640, 400));
        QVERIFY(texts(chart).isEmpty());
    }

    // A value axis of thousands reads whole figures with separators, not "1500.0".
    void valueAxisReadsWholeFigures()
    {
        QilanChart chart;
        chart.addBars({"1日", "2日"}, {1500, 30000});
        auto *y = qobject_cast<QValueAxis *>(chart.chart()->axes(Qt::Vertical).value(0));
        QVERIFY(y);
        QCOMPARE(y->labelFormat(), QStringLiteral("%.0f"));
        QVERIFY(chart.chart()->localizeNumbers());
        QCOMPARE(chart.chart()->locale().toString(30000.0, 'f', 0), QStringLiteral("30,000"));
    }
};

QILAN_TEST_MAIN(TestChart)
#include "tst_chart.moc"
