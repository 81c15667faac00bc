/*
 * Shows a report's pages on screen in a scrolling view under a toolbar for printing, export, page
 * turns and zoom. Sheets computes from the scroll position which pages are in sight, paints those
 * into images and keeps a few of them. PagePreview holds the current page number and keeps it in
 * step with the scroll bar: goToPage() moves the bar, and a scroll by the user comes back through
 * scrolled(). Zooming changes the size of each page, so images and scroll ranges are made anew.
 */
#include "ui/pagepreview.h"

#include <QAction>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <list>

namespace {
constexpr int Gap = 12;       // between pages, and around them
constexpr int KeptPages = 8;  // painted pages kept for scrolling back
}

// The pages one under the other, painted straight onto the view: a page
// is painted when it comes into view. No widget holds them: one as tall as
// thousands of pages would pass the tallest a widget may be (16,777,215
// pixels, some 7,000 pages at twice the paper's size), and the last pages
// of a long list could not be reached.
class PagePreview::Sheets : public QScrollArea {
public:
    // Keeps a reference to the pages, not a copy; the dialog's shared pointer holds them.
    Sheets(const Report::Pages &pages, const QSizeF &paper, const QPointF &margin, QWidget *parent)
        : QScrollArea(parent), m_pages(pages), m_paper(paper), m_margin(margin)
    {
        setObjectName(QStringLiteral("previewPages"));
        setBackgroundRole(QPalette::Dark);
        setFocusPolicy(Qt::StrongFocus);
        verticalScrollBar()->setSingleStep(40);
        horizontalScrollBar()->setSingleStep(40);
        setZoom(1.0);
    }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom)
    {
        m_zoom = std::clamp(zoom, 0.2, 5.0);
        // The images were painted at the old zoom and would have the wrong size. The hash and its
        // order list are emptied together, since each page in one must be in the other.
        m_kept.clear();
        m_order.clear();
        updateRanges();
        viewport()->update();
    }
    QSize pageSize() const
    {
        return QSize(int(std::lround(m_paper.width() * m_zoom)), int(std::lround(m_paper.height() * m_zoom)));
    }
    QSizeF paper() const { return m_paper; }
    // The distance from one page's top to the next: a page 1000 pixels high gives 1012. It is at
    // least 1 because other methods divide by it.
    int pitch() const { return std::max(1, pageSize().height() + Gap); }
    // Where the view stands with page `index` (from 0) at its top.
    int topOf(int index) const { return int(std::min<qint64>(qint64(index) * pitch(), INT_MAX)); }
    // The page at the top of the view, from 1; the last once the view is
    // at the end (several pages may show there).
    int pageInView() const
    {
        // At a pitch of 1012 a bar value of 2500 gives 2500 / 1012 + 1 = page 3. Where everything
        // fits, the maximum is 0 and the first test is skipped, so the answer is page 1 and not
        // the last.
        const QScrollBar *bar = verticalScrollBar();
        if (bar->maximum() > 0 && bar->value() >= bar->maximum())
            return m_pages.count();
        return std::clamp(bar->value() / pitch() + 1, 1, std::max(1, m_pages.count()));
    }
    // Counts paintings, not different pages: a page painted again after it was dropped counts
    // again.
    int painted = 0;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // The ranges depend on the viewport's size, so they are set again after the base class has
        // handled the resize.
        updateRanges();
    }
    // There is no inner widget to move, so a scroll just repaints the view from the new bar
    // values.
    void scrollContentsBy(int, int) override { viewport()->update(); }
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(viewport());
        const QRect area = event->rect();
        p.fillRect(area, palette().color(QPalette::Dark));
        const QSize size = pageSize();
        const int room = viewport()->width();
        // A page that fits with a gap on both sides is centred: 800 pixels in a view of 1000 start
        // at 100. A wider one starts at the gap and moves with the horizontal bar.
        const int left = size.width() + 2 * Gap <= room ? (room - size.width()) / 2 : Gap - horizontalScrollBar()->value();
        const qint64 top = verticalScrollBar()->value();
        // Only pages touching the area to repaint are drawn. At a pitch of 1012, scrolled to 2000
        // with an area 600 high, first is 1988 / 1012 = 1 and last is 2599 / 1012 = 2, counted
        // from 0. Without pages last is -1 and the loop does not run. The sums are in 64 bits, as
        // a long document at a high zoom can pass the range of int.
        const qint64 first = std::max<qint64>(0, (top + area.top() - Gap) / pitch());
        const qint64 last = std::min<qint64>(m_pages.count() - 1, (top + area.bottom()) / pitch());
        for (qint64 i = first; i <= last; ++i) {
            const QPoint at(left, int(Gap + i * pitch() - top));
            p.drawImage(at, page(int(i)));
            p.setPen(Qt::black);
            // The frame lies one pixel outside the image, so it covers nothing of the page.
            p.drawRect(QRect(at, size).adjusted(-1, -1, 0, 0));
        }
    }

private:
    void updateRanges()
    {
        const QSize size = pageSize();
        const QSize room = viewport()->size();
        // Each page has a gap above it and the last one a gap below too. Three pages of 1000
        // pixels take 3 * 1012 + 12 = 3048, so a view 600 high scrolls up to 2448.
        const qint64 height = qint64(m_pages.count()) * pitch() + Gap;
        verticalScrollBar()->setRange(0, int(std::clamp<qint64>(height - room.height(), 0, INT_MAX)));
        verticalScrollBar()->setPageStep(std::max(1, room.height()));
        horizontalScrollBar()->setRange(0, std::max(0, size.width() + 2 * Gap - room.width()));
        horizontalScrollBar()->setPageStep(std::max(1, room.width()));
    }
    // Returns the image of page i, painting it if it is not kept. The reference points into the
    // hash and may not outlast the next call, so the caller draws it at once.
    const QImage &page(int i)
    {
        auto it = m_kept.find(i);
        if (it != m_kept.end())
            return *it;
        QImage image(pageSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is moved into the hash; an image
            // must not be moved while it is painted on.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            // Scaling comes before the shift, so the margin is in layout units and grows with the
            // zoom: a margin of 40 is 80 pixels at zoom 2.
            p.scale(m_zoom, m_zoom);
            p.translate(m_margin);
            m_pages.paint(p, i);
        }
        ++painted;
        m_order.push_back(i);
        // The page painted longest ago goes first; showing a kept page again does not renew its
        // place. The new page stands at the back, so it is never the one dropped.
        if (int(m_order.size()) > KeptPages) {
            m_kept.remove(m_order.front());
            m_order.pop_front();
        }
        return *m_kept.insert(i, std::move(image));
    }

    const Report::Pages &m_pages;
    QSizeF m_paper;
    QPointF m_margin;
    double m_zoom = 1.0;
    QHash<int, QImage> m_kept;
    // The keys of m_kept, in the order they were painted.
    std::list<int> m_order;
};

PagePreview::PagePreview(std::shared_ptr<const Report::Pages> pages, const QSizeF &paper, const QPointF &margin,
                         std::function<void(QWidget *)> print, std::function<void(QWidget *)> exportPdf, QWidget *parent)
    : QDialog(parent), m_pages(std::move(pages))
{
    setObjectName(QStringLiteral("PagePreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_sheets = new Sheets(*m_pages, paper, margin, this);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(18, 18));
    // A bar's button: its name, what its tool tip says and its keys; a
    // button of the page turns shows its icon alone, so the bar fits a
    // window on a 1024-pixel screen.
    auto add = [&](QStyle::StandardPixmap icon, const QString &text, const char *name, const QString &tip,
                   const std::function<void()> &run, const QList<QKeySequence> &keys = {}, bool iconOnly = false) {
        QAction *a = bar->addAction(style()->standardIcon(icon), text);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(tip);
        a->setShortcuts(keys);
        connect(a, &QAction::triggered, this, run);
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a)); button && iconOnly)
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return a;
    };
    // The callback is copied into the lambda because it runs after the constructor has returned.
    // It gets this window as its widget argument.
    add(QStyle::SP_FileIcon, QStringLiteral("打印"), "print", QStringLiteral("选择打印机打印"), [this, print] { print(this); });
    add(QStyle::SP_DialogSaveButton, QStringLiteral("导出PDF"), "exportPdf", QStringLiteral("保存为PDF文件"),
        [this, exportPdf] { exportPdf(this); });
    bar->addSeparator();
    add(QStyle::SP_MediaSkipBackward, QStringLiteral("首页"), "firstPage", QStringLiteral("第一页（Home）"),
        [this] { goToPage(1); }, {QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home)}, true);
    // May ask for page 0 on the first page; goToPage() brings it back into range.
    add(QStyle::SP_MediaSeekBackward, QStringLiteral("上一页"), "previousPage", QStringLiteral("上一页（PageUp）"),
        [this] { goToPage(m_current - 1); }, {QKeySequence(Qt::Key_PageUp)}, true);
    m_page = new QLineEdit(bar);
    m_page->setObjectName(QStringLiteral("previewPage"));
    m_page->setToolTip(QStringLiteral("当前页码：输入页码后按回车转到该页"));
    m_page->setAlignment(Qt::AlignRight);
    // Figures only; a page out of the document is turned away on Enter.
    m_page->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_page));
    // Room for one digit more than the page count has: 120 pages give the width of four zeros plus
    // 12 pixels.
    m_page->setFixedWidth(m_page->fontMetrics().horizontalAdvance(QString(QString::number(pageCount()).size() + 1, QLatin1Char('0')))
                          + 12);
    bar->addWidget(m_page);
    auto *count = new QLabel(QStringLiteral(" / %1 ").arg(pageCount()), bar);
    count->setObjectName(QStringLiteral("previewPageCount"));
    count->setToolTip(QStringLiteral("总页数"));
    bar->addWidget(count);
    add(QStyle::SP_MediaSeekForward, QStringLiteral("下一页"), "nextPage", QStringLiteral("下一页（PageDown）"),
        [this] { goToPage(m_current + 1); }, {QKeySequence(Qt::Key_PageDown)}, true);
    add(QStyle::SP_MediaSkipForward, QStringLiteral("末页"), "lastPage", QStringLiteral("最后一页（End）"),
        [this] { goToPage(pageCount()); }, {QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)}, true);
    bar->addSeparator();
    // The factors 1.25 and 0.8 undo each other, so one step in and one step out lead from 100% to
    // 125% and back, unless a zoom limit cuts a step short.
    add(QStyle::SP_ArrowUp, QStringLiteral("放大"), "zoomIn", QStringLiteral("放大（Ctrl++）"), [this] { zoomBy(1.25); },
        {QKeySequence::ZoomIn});
    add(QStyle::SP_ArrowDown, QStringLiteral("缩小"), "zoomOut", QStringLiteral("缩小（Ctrl+-）"), [this] { zoomBy(0.8); },
        {QKeySequence::ZoomOut});
    m_zoom = new QLabel(bar);
    m_zoom->setObjectName(QStringLiteral("previewZoom"));
    m_zoom->setToolTip(QStringLiteral("显示比例：100%为纸张实际大小"));
    // Wide enough for the largest zoom, 5.0, so the buttons after it do not shift as the figure
    // changes.
    m_zoom->setMinimumWidth(m_zoom->fontMetrics().horizontalAdvance(QStringLiteral(" 500% ")));
    m_zoom->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_zoom);
    add(QStyle::SP_TitleBarMaxButton, QStringLiteral("适合宽度"), "fitWidth", QStringLiteral("页面宽度占满窗口"),
        [this] { fitWidth(); });
    add(QStyle::SP_TitleBarNormalButton, QStringLiteral("适合页面"), "fitPage", QStringLiteral("整页显示在窗口中"),
        [this] { fitPage(); });
    bar->addSeparator();
    add(QStyle::SP_DialogCloseButton, QStringLiteral("关闭"), "closePreview", QStringLiteral("关闭预览（Esc）"),
        [this] { reject(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_sheets, 1);
    connect(m_sheets->verticalScrollBar(), &QScrollBar::valueChanged, this, &PagePreview::scrolled);
    connect(m_page, &QLineEdit::returnPressed, this, &PagePreview::pageTyped);
    m_sheets->setFocus();
    // Nothing has scrolled yet, so the page and zoom fields are filled here.
    showPage();
}

PagePreview::~PagePreview() = default;

int PagePreview::pageCount() const { return m_pages->count(); }
int PagePreview::paintedPages() const { return m_sheets->painted; }
int PagePreview::currentPage() const { return m_current; }
double PagePreview::zoom() const { return m_sheets->zoom(); }

void PagePreview::goToPage(int page)
{
    m_current = std::clamp(page, 1, std::max(1, pageCount()));
    // setValue() calls scrolled() at once. Near the end the bar may stop short of the page's top,
    // and pageInView() would then name the last page; the flag keeps the page asked for.
    m_turning = true;
    m_sheets->verticalScrollBar()->setValue(m_sheets->topOf(m_current - 1));
    m_turning = false;
    // Needed even though scrolled() does the same: a bar whose value does not change sends no
    // signal.
    showPage();
}

// The page read stays where it stood in the view.
void PagePreview::setZoom(double zoom)
{
    QScrollBar *bar = m_sheets->verticalScrollBar();
    // The offset into the page as a share of the pitch, taken before the zoom changes that pitch.
    // With a pitch of 1012 and the bar at 2530 on page 3, it is (2530 - 2024) / 1012 = 0.5; at
    // double zoom the pitch is 2012 and the target 4024 + 1006 = 5030.
    const double within = double(bar->value() - m_sheets->topOf(m_current - 1)) / m_sheets->pitch();
    m_sheets->setZoom(zoom);
    m_turning = true;
    bar->setValue(m_sheets->topOf(m_current - 1) + int(std::lround(within * m_sheets->pitch())));
    m_turning = false;
    showPage();
}

void PagePreview::zoomBy(double factor) { setZoom(m_sheets->zoom() * factor); }

void PagePreview::fitWidth()
{
    // Leaves a gap on both sides: a viewport 1024 wide has room for 1000, so paper 800 wide gets
    // zoom 1.25.
    const int room = m_sheets->viewport()->width() - 2 * Gap;
    if (m_sheets->paper().width() > 0)
        setZoom(room / m_sheets->paper().width());
}

void PagePreview::fitPage()
{
    const QSize room = m_sheets->viewport()->size() - QSize(2 * Gap, 2 * Gap);
    const QSizeF paper = m_sheets->paper();
    if (paper.width() > 0 && paper.height() > 0) {
        // The smaller ratio lets both sides fit: room of 900 by 700 for paper of 800 by 1100 gives
        // 1.125 and 0.636, so 0.636 is used.
        m_sheets->setZoom(std::min(room.width() / paper.width(), room.height() / paper.height()));
        goToPage(m_current);
    }
}

void PagePreview::scrolled()
{
    // During a turn made by the code the page is already set; only other scrolling derives it from
    // the bar.
    if (!m_turning)
        m_current = m_sheets->pageInView();
    showPage();
}

void PagePreview::showPage()
{
    m_page->setText(QString::number(m_current));
    m_zoom->setText(QStringLiteral("%1%").arg(std::lround(m_sheets->zoom() * 100)));
}

void PagePreview::pageTyped()
{
    // A page the document does not have: the field shows the page in sight again.
    const int page = m_page->text().toInt();
    // The validator accepts an empty field, which reads as 0 and so falls out of the range here.
    if (page >= 1 && page <= pageCount())
        goToPage(page);
    else
        showPage();
    m_sheets->setFocus();
}
