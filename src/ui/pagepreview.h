#pragma once
// The preview of a report: its pages laid out once, each painted only
// when it comes into view (and kept for a few pages), so the first page shows
// at once at any length and pages not looked at cost nothing.
#include "ui/report.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;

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

private:
    class Sheets;
    void zoomBy(double factor);
    void fitWidth();
    void showPosition();

    std::shared_ptr<const Report::Pages> m_pages;
    Sheets *m_sheets;
    QScrollArea *m_scroll;
    QLabel *m_where;
};
