#pragma once
// The preview of a report: its pages laid out once, each painted only
// when it comes into view (and kept for a few pages), so the first page shows
// at once at any length and pages not looked at cost nothing.
//
// It turns pages as a reader expects: Home/Ctrl+Home and End/Ctrl+End go to
// the first and the last page, PageUp/PageDown to the page before and after,
// as the bar's 首页, 上一页, 下一页 and 末页 do; a page number typed into the
// page field (Enter) goes there; 放大, 缩小, 适合宽度 and 适合页面 set the
// zoom, shown in percent beside them.
#include "ui/report.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

class PagePreview : public QDialog {
    Q_OBJECT
public:
    // `pages`: the report laid out on the printer's paper (width and height
    // of its printable part and the margins, in layout units). `print` and
    // `exportPdf` are the bar's 打印 and 导出PDF.
    PagePreview(std::shared_ptr<const Report::Pages> pages, const QSizeF &paper, const QPointF &margin,
                std::function<void(QWidget *)> print, std::function<void(QWidget *)> exportPdf, QWidget *parent = nullptr);
    ~PagePreview() override;

    int pageCount() const;
    // How many pages have been painted so far (each painted once while kept).
    int paintedPages() const;
    // The page being read, from 1: the one turned to, else the one at the
    // top of the view.
    int currentPage() const;
    // The zoom: 1 shows the paper at its size on a screen of 96 dots an inch.
    double zoom() const;

private:
    class Sheets;
    void goToPage(int page);
    void setZoom(double zoom);
    void zoomBy(double factor);
    void fitWidth();
    void fitPage();
    void scrolled();
    void showPage();
    void pageTyped();

    std::shared_ptr<const Report::Pages> m_pages;
    Sheets *m_sheets;
    QLineEdit *m_page;
    QLabel *m_zoom;
    int m_current = 1;
    bool m_turning = false; // the view is being moved to a page, not scrolled by the reader
};
