#include "ui/pagepreview.h"

#include <QAction>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <list>

namespace {
constexpr int Gap = 12;       // between pages, and around them
constexpr int KeptPages = 8;  // painted pages kept for scrolling back
}

// The pages one under the other; a page is painted when it is in view.
class PagePreview::Sheets : public QWidget {
public:
    Sheets(const Report::Pages &pages, const QSizeF &paper, const QPointF &margin, QWidget *parent)
        : QWidget(parent), m_pages(pages), m_paper(paper), m_margin(margin)
    {
        setZoom(1.0);
    }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom)
    {
        m_zoom = std::clamp(zoom, 0.2, 5.0);
        m_kept.clear();
        m_order.clear();
        setFixedSize(pageSize().width() + 2 * Gap, m_pages.count() * (pageSize().height() + Gap) + Gap);
        update();
    }
    QSize pageSize() const
    {
        return QSize(int(std::lround(m_paper.width() * m_zoom)), int(std::lround(m_paper.height() * m_zoom)));
    }
    int painted = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), palette().color(QPalette::Dark));
        const int pitch = pageSize().height() + Gap;
        const int first = std::max(0, (event->rect().top() - Gap) / pitch);
        const int last = std::min(m_pages.count() - 1, event->rect().bottom() / pitch);
        for (int i = first; i <= last; ++i) {
            const QPoint at(Gap, Gap + i * pitch);
            p.drawImage(at, page(i));
            p.setPen(Qt::black);
            p.drawRect(QRect(at, pageSize()).adjusted(-1, -1, 0, 0));
        }
    }

private:
    const QImage &page(int i)
    {
        auto it = m_kept.find(i);
        if (it != m_kept.end())
            return *it;
        QImage image(pageSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.scale(m_zoom, m_zoom);
            p.translate(m_margin);
            m_pages.paint(p, i);
        }
        ++painted;
        m_order.push_back(i);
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
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("previewPages"));
    m_scroll->setWidget(m_sheets);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(18, 18));
    auto add = [&](QStyle::StandardPixmap icon, const QString &text, const std::function<void()> &run) {
        QAction *a = bar->addAction(style()->standardIcon(icon), text);
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    add(QStyle::SP_FileIcon, QStringLiteral("打印"), [this, print] { print(this); });
    add(QStyle::SP_DialogSaveButton, QStringLiteral("导出PDF"), [this, exportPdf] { exportPdf(this); });
    bar->addSeparator();
    add(QStyle::SP_ArrowUp, QStringLiteral("放大"), [this] { zoomBy(1.25); });
    add(QStyle::SP_ArrowDown, QStringLiteral("缩小"), [this] { zoomBy(0.8); });
    add(QStyle::SP_TitleBarMaxButton, QStringLiteral("适合宽度"), [this] { fitWidth(); })
        ->setObjectName(QStringLiteral("fitWidth"));
    bar->addSeparator();
    m_where = new QLabel(bar);
    m_where->setObjectName(QStringLiteral("previewWhere"));
    bar->addWidget(m_where);
    add(QStyle::SP_DialogCloseButton, QStringLiteral("关闭"), [this] { reject(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &PagePreview::showPosition);
    showPosition();
}

PagePreview::~PagePreview() = default;

int PagePreview::pageCount() const { return m_pages->count(); }
int PagePreview::paintedPages() const { return m_sheets->painted; }

void PagePreview::zoomBy(double factor)
{
    const double at = m_scroll->verticalScrollBar()->value() / double(std::max(1, m_sheets->height()));
    m_sheets->setZoom(m_sheets->zoom() * factor);
    m_scroll->verticalScrollBar()->setValue(int(at * m_sheets->height()));
    showPosition();
}

void PagePreview::fitWidth()
{
    const int room = m_scroll->viewport()->width() - 2 * Gap;
    const double current = m_sheets->pageSize().width() / m_sheets->zoom();
    if (current > 0)
        zoomBy(room / current / m_sheets->zoom());
}

void PagePreview::showPosition()
{
    const int pitch = m_sheets->pageSize().height() + Gap;
    const int page = std::clamp(m_scroll->verticalScrollBar()->value() / std::max(1, pitch) + 1, 1, std::max(1, pageCount()));
    m_where->setText(QStringLiteral("  第 %1 页  共 %2 页  ").arg(page).arg(pageCount()));
}
