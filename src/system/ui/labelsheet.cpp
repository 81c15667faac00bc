/*
 * Turns goods into barcode labels by writing one HTML page per row of labels and handing it to a
 * Report. The public functions gather a label's texts and code, have the bars drawn to fit one
 * cell, and pass both to the assembling step, which sets each label in a table cell. HTML flow has
 * no absolute positions, so each block is placed by a top margin worked out from the estimated
 * height of the blocks above it. Paper sizes come in millimetres and are converted to pixels; the
 * other distances are used as pixels as they stand.
 */
#include "system/ui/labelsheet.h"

#include "ui/barcode.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace LabelSheet {

namespace {

// A 40 mm label is 40 * 96 / 25.4, about 151 pixels.
constexpr double PxPerMm = 96.0 / 25.4; // the report lays out at 96 dpi
// Feeds both the written font size and the height estimate, which must agree for the blocks to
// land where they should.
constexpr int FontPx = 10;

struct Content {
    QStringList title;
    QString code;
    QStringList foot;
};

// Text lines of a memo; a memo without text has no lines.
QStringList linesOf(const QString &memo)
{
    // Empty text splits into one empty line, which the loop below removes. Blank lines at the
    // start or in the middle stay as spacing: "A\n\nB\n" gives "A", "" and "B".
    QStringList lines = memo.split(QLatin1Char('\n'));
    for (QString &l : lines)
        l = l.trimmed();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString alignOf(int align)
{
    // Centre is also the answer for a value that is none of the known alignments.
    switch (align) {
    case Labels::Left: return QStringLiteral("left");
    case Labels::Right: return QStringLiteral("right");
    default: return QStringLiteral("center");
    }
}

double lineHeight()
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(FontPx);
    // Rounded up, so that an estimate errs towards too tall rather than towards overlapping the
    // next block.
    return std::ceil(QFontMetricsF(f).lineSpacing());
}

double blockHeight(const QStringList &lines, int spacing)
{
    // Three lines of 14 pixels with spacing 2 take 3 * 14 + 2 * 2 = 46. Without the test, no lines
    // would count as minus one spacing.
    return lines.isEmpty() ? 0 : lines.size() * lineHeight() + (lines.size() - 1) * spacing;
}

QString textBlock(const QStringList &lines, int top, int left, int spacing, int align)
{
    QString html;
    // Only the first line carries the block's top margin, the others the spacing, just as
    // blockHeight() counts them. The text is filled in last, so a "%1" typed by the operator is
    // not taken for a placeholder.
    for (int i = 0; i < lines.size(); ++i)
        html += QStringLiteral("<p align=\"%1\" style=\"margin-top:%2px; margin-bottom:0px; margin-left:%3px; "
                               "font-size:%4px;\">%5</p>")
                    .arg(alignOf(align))
                    .arg(i == 0 ? top : spacing)
                    .arg(left)
                    .arg(FontPx)
                    .arg(Report::escape(lines.at(i)));
    return html;
}

// The fallback flag says that Code 128 was tried in place of the layout's symbology; it is set
// even if that gave no image either.
struct Bars {
    QImage image;
    bool fallback = false;
};

// EAN and UPC pad a short number with zeros; printed that way a code would
// scan as another number, so only their own lengths go into them.
bool fitsKind(int kind, const QString &code)
{
    // The shorter length is the number without its check digit. Only the length is tested here: an
    // 8-character code on an EAN-13 layout is refused and ends up in Code 128.
    QList<int> lengths;
    switch (kind) {
    case Barcode::EAN8: lengths = {7, 8}; break;
    case Barcode::EAN13: lengths = {12, 13}; break;
    case Barcode::UPC_A: lengths = {11, 12}; break;
    default: return true;
    }
    return lengths.contains(int(code.size()));
}

// The layout's height is that of the whole barcode, digits included.
QImage render(int kind, const QString &code, Barcode::Options o, double maxWidth, int height)
{
    QImage img = Barcode::render(Barcode::Kind(kind), code, o);
    // Narrow bars of whole pixels print sharper than a scaled-down image.
    if (!img.isNull() && img.width() > maxWidth && o.moduleWidth > 1) {
        o.moduleWidth = 1;
        img = Barcode::render(Barcode::Kind(kind), code, o);
    }
    if (img.isNull())
        return img;
    // What the first drawing has beyond its bars is the room for the digits. With 25 modules of 2
    // pixels and an image 64 high, the digits take 14; a layout height of 60 then leaves 46
    // pixels, or 23 modules. The bars keep at least 10 pixels, even if the total then exceeds the
    // layout's height.
    const int digits = img.height() - o.height * o.moduleWidth;
    o.height = std::max(10, height - digits) / o.moduleWidth;
    return Barcode::render(Barcode::Kind(kind), code, o);
}

Bars barsOf(const Labels::Layout &l, const QString &code, double maxWidth)
{
    Barcode::Options o;
    o.moduleWidth = 2;
    o.showText = l.showCodeText;
    o.height = 25; // in modules; render() fits it to the layout's height
    Bars b;
    if (fitsKind(l.codeType, code))
        b.image = render(l.codeType, code, o, maxWidth, l.codeHeight);
    // Reached when the length does not fit or the renderer gave no image. An empty code is not
    // tried again and raises no note.
    if (b.image.isNull() && !code.isEmpty()) {
        b.image = render(Barcode::Code128B, code, o, maxWidth, l.codeHeight);
        b.fallback = true;
    }
    return b;
}

QString imageTag(const QImage &image, double maxWidth)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    double w = image.width(), h = image.height();
    // Both sides shrink by the same factor: 300 by 60 in a width of 150 becomes 150 by 30. A
    // maximum of zero or less leaves the image at its own size.
    if (w > maxWidth && maxWidth > 0) {
        h = h * maxWidth / w;
        w = maxWidth;
    }
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\" />")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(int(w))
        .arg(int(h));
}

// One label: the blocks follow each other down the label; each block's top
// margin brings it to the layout's position, but never below the paper.
QString labelHtml(const Labels::Layout &l, const Content &c, const QImage &bars, double cellWidth, double pageHeight)
{
    const QStringList title = l.showTitle ? c.title : QStringList();
    const QStringList foot = l.showFoot ? c.foot : QStringList();
    // The first block of a cell loses its top margin; an almost empty one
    // takes that place, so every block below keeps its distance.
    QString html = QStringLiteral("<p style=\"margin:0px; font-size:1px;\">&nbsp;</p>");
    // Stands for the height of the small paragraph above. It counts only for a label without a
    // title, since the title sets y afresh.
    double y = 4;
    // Line heights are estimates; a few pixels kept free stop the footer
    // from spilling onto a page of its own.
    pageHeight -= 4;
    if (!title.isEmpty()) {
        html += textBlock(title, l.titleTop, l.titleLeft, l.titleSpacing, l.titleAlign);
        y = l.titleTop + blockHeight(title, l.titleSpacing);
    }
    // Needed before the bars are placed, because they have to leave this much room below them.
    const double footH = blockHeight(foot, l.footSpacing);
    if (!bars.isNull()) {
        const double maxWidth = cellWidth - l.codeLeft;
        const double barsH = bars.width() > maxWidth ? bars.height() * maxWidth / bars.width() : bars.height();
        // The margin is the smaller of the wished distance and the room left. With y 40, codeTop
        // 45, 40 pixels of bars, a 28 pixel footer and 109.4 usable, the wish is 5 but only 1.4 is
        // left. Zero is the floor, so bars wanted higher than the title's end follow it directly.
        const double top = std::max(0.0, std::min(l.codeTop - y, pageHeight - footH - barsH - y));
        html += QStringLiteral("<p style=\"margin-top:%1px; margin-bottom:0px; margin-left:%2px;\">%3</p>")
                    .arg(int(top))
                    .arg(l.codeLeft)
                    .arg(imageTag(bars, maxWidth));
        y += top + barsH;
    }
    if (!foot.isEmpty()) {
        const double top = std::max(0.0, std::min(l.footTop - y, pageHeight - footH - y - 1));
        html += textBlock(foot, int(top), l.footLeft, l.footSpacing, l.footAlign);
    }
    return html;
}

struct Page {
    double width, height, cellWidth, gap;
};

Page pageOf(const Labels::Layout &l)
{
    Page p;
    // The floor of 10 mm keeps a zero or negative size from giving an empty page; assemble()
    // applies the same floor to the paper it declares.
    p.width = std::max(10, l.width) * PxPerMm;
    p.height = std::max(10, l.height) * PxPerMm;
    const int n = std::max(1, l.perRow);
    p.gap = n >= 2 ? std::max(0, l.padding) : 0;
    // Three labels on 378 pixels with gaps of 100 would lose 200 of them, more than half, so the
    // gap is dropped and each cell gets 126.
    if ((n - 1) * p.gap >= p.width / 2)
        p.gap = 0; // a gap that leaves no room for the labels is not usable
    p.cellWidth = (p.width - (n - 1) * p.gap) / n;
    return p;
}

Sheet assemble(const Labels::Layout &l, const QList<QPair<Content, QImage>> &labels)
{
    const Page page = pageOf(l);
    const int n = std::max(1, l.perRow);
    QString html = QStringLiteral("<html><head><meta name=\"paper\" content=\"%1x%2\">"
                                  "<meta name=\"margins\" content=\"0,0,0,0\"></head><body>")
                       .arg(std::max(10, l.width))
                       .arg(std::max(10, l.height));
    // Five labels at two per row make three tables, and the last one keeps an empty second cell so
    // that the first stays in its column. The first table has no page break, which would put an
    // empty page in front.
    for (int i = 0; i < labels.size(); i += n) {
        html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" style=\"%1\"><tr>")
                    .arg(i == 0 ? QString() : QStringLiteral("page-break-before: always;"));
        for (int j = 0; j < n; ++j) {
            if (j > 0 && page.gap > 0)
                html += QStringLiteral("<td width=\"%1\"></td>").arg(int(page.gap));
            html += QStringLiteral("<td width=\"%1\" valign=\"top\">").arg(int(page.cellWidth));
            if (i + j < labels.size())
                html += labelHtml(l, labels.at(i + j).first, labels.at(i + j).second, page.cellWidth, page.height);
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr></table>");
    }
    html += QStringLiteral("</body></html>");
    Sheet s;
    s.report.setTemplate(html, QStringLiteral("条码打印"));
    s.labels = int(labels.size());
    return s;
}

}

Sheet build(const Labels::Layout &layout, const QList<Labels::Item> &items)
{
    QList<QPair<Content, QImage>> labels;
    QStringList notes;
    // The bars are drawn once per goods and shared by its copies, and a replaced symbology is
    // noted once, whatever the number of copies. The line with name and price ends the title, so
    // it disappears too when the layout hides the title.
    for (const Labels::Item &item : items) {
        Content c;
        c.title = linesOf(layout.title);
        c.title << item.name + QStringLiteral("  ￥") + item.retailPrice.toFixed(2);
        c.code = item.barcode.isEmpty() ? item.goodsSn : item.barcode;
        c.foot = linesOf(layout.foot);
        const Bars bars = barsOf(layout, c.code, pageOf(layout).cellWidth - layout.codeLeft);
        if (bars.fallback)
            notes << item.goodsSn + QLatin1Char(' ') + item.name + QStringLiteral("（") + c.code + QStringLiteral("）");
        for (int i = 0; i < item.copies; ++i)
            labels.append({c, bars.image});
    }
    Sheet s = assemble(layout, labels);
    s.notes = notes;
    return s;
}

Sheet sample(const Labels::Layout &layout)
{
    // Unlike build(), this adds no line with name and price, as there is no goods behind it.
    Content c{linesOf(layout.title), layout.sampleCode.trimmed(), linesOf(layout.foot)};
    const Bars bars = barsOf(layout, c.code, pageOf(layout).cellWidth - layout.codeLeft);
    Sheet s = assemble(layout, {{c, bars.image}});
    if (bars.fallback)
        s.notes << c.code;
    return s;
}

}
