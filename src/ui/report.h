#pragma once
#include "ui/reportdataset.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
namespace ListPages {
struct Sheet;
}
class QPagedPaintDevice;

// Paper, orientation and margins (millimetres) of a report, read from the
// template's <meta name="paper|orientation|margins" content="...">.
struct ReportPage {
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm = QMarginsF(10, 10, 10, 10);
    QPageLayout layout() const;
};

// A report: a template from report/<name>.html filled with variables and a
// dataset, laid out in pages.
//
// Template language (an HTML subset that QTextDocument shows):
//   {{name}}                 a variable (names ignore case), HTML-escaped;
//   {{name:2}}               the same with 2 fixed decimals when it is a number;
//   {{name:money}}           an amount as the lists show it, "￥1,234.50";
//   {{#lines}} ... {{/lines}} repeated for every dataset row; inside, {{field}}
//                            is the row's field (else a variable) and {{line#}}
//                            the row number from 1;
//   {{sum:field}}, {{sum:field:2}}, {{sum:field:money}}  the sum of a numeric field over the rows;
//   {{page}}, {{pages}}      page number and page count, in the page header
//                            and footer: <div class="page-header">...</div>
//                            and <div class="page-footer">...</div>
//                            (no nested <div> inside them);
//   <meta name="paper" content="A4|A5|B5|A3|Letter|210x140">,
//   <meta name="orientation" content="portrait|landscape">,
//   <meta name="margins" content="left,top,right,bottom"> in millimetres.
// Lengths in px are 1/96 inch on paper; the font is "WenQuanYi Micro Hei".
class Report {
public:
    Report() = default;
    explicit Report(const QString &templateName) { load(templateName); }

    // Loads report/<name>.html beside the program. When the file is missing
    // or unreadable the built-in copy of that name is used (a plain generic
    // layout when there is none) and missingTemplateMessage() tells so; the
    // print service shows that message once per print or preview.
    bool load(const QString &name);
    // The template of that name holding only the given variables and lines:
    // a print whose values were all read elsewhere.
    static Report filled(const QString &templateName, const QMap<QString, QString> &variables,
                         const ReportDataset &lines);
    void setTemplate(const QString &html, const QString &name = QString());
    // A list's report (ListPrint): its template is the sheet's body and
    // `after` it (the page footer, the end of the document). Its pages are
    // painted from the sheet, a page at a time; the text of its rows is
    // written only when the whole template is asked for, so a long list is
    // not written out on the window's thread before its print. A template
    // set again drops the sheet.
    void setList(std::shared_ptr<const ListPages::Sheet> sheet, const QString &after, const QString &name);
    // The parts its pages are painted from: those set, else those of a
    // template that is a list (one {{#lines}} row of cells of plain text and
    // values under a heading, a total row after it), filled once and kept until a value
    // changes; null for any other report, or when `cancelled` (asked every
    // few thousand rows) stopped the filling (*stopped then true; else
    // *notList, when null, says why the template is no list).
    std::shared_ptr<const ListPages::Sheet> listSheet(const std::function<bool()> &cancelled = {},
                                                      bool *stopped = nullptr, QString *notList = nullptr) const;
    QString name() const { return m_name; }
    QString templateHtml() const;
    // The printer the report names (<meta name="printer" content="...">),
    // the receipt printer of the counter's slip; empty for the default one.
    QString printerName() const;
    QString missingTemplateMessage() const { return m_missing; }

    void clearVariables()
    {
        m_vars.clear();
        m_filled.reset();
    }
    // Values are plain text, shown as typed.
    void setVariable(const QString &name, const QString &value);
    // Each value of the map by its name, as setVariable sets one.
    void setVariables(const QMap<QString, QString> &values);
    QString variable(const QString &name) const;
    QStringList variableNames() const;

    void setDataset(const ReportDataset &data, const QString &name = QStringLiteral("lines"));
    ReportDataset dataset(const QString &name = QStringLiteral("lines")) const;

    ReportPage page() const;
    // The filled body (without page header and footer).
    QString html() const;
    // About how long html() is, without filling it: the template and what
    // its datasets' rows add (a long report's print shows its progress).
    qsizetype sizeHint() const;
    // From this sizeHint() on a report is long (some five hundred rows of a
    // ranking, ten pages): its print and its preview's layout show their
    // progress with "取消", and its pages not made a page at a time are a
    // warning in the log.
    static constexpr qsizetype LongBody = 100000;

    // Told (0, pages) once the body is laid out, then (n, pages) as page n
    // has been painted.
    using PageProgress = std::function<void(int painted, int pages)>;
    // Asked before each page: true stops the paint there.
    using Cancelled = std::function<bool()>;
    class Pages;
    // Lays the report out on the device (a QPrinter or QPdfWriter whose page
    // layout the caller may first set from page()) and paints every page;
    // `laidOut`, when given, are its pages laid out already on that paper
    // (a preview's), painted as they are. Returns the number of pages
    // painted, 0 on failure or when cancelled.
    int paint(QPagedPaintDevice *device, const PageProgress &progress = {}, const Cancelled &cancelled = {},
              const Pages *laidOut = nullptr) const;
    // The report laid out on pages `width` by `height` (in layout units, 1/96
    // inch, the printable part of the paper): any page painted on its own,
    // on a painter scaled to layout units, in any order (a preview paints
    // those it shows). `cancelled` is asked while a long list is laid out,
    // and every 20 ms while a body is laid out whole on a worker (the
    // window's thread waits for it there, turning its events without
    // `cancelled`, the operator's input waiting; true leaves it, the layout
    // stopped). The log says which road the pages took; a long report off
    // the list's road, and a layout or a page that held the caller's thread
    // over 100 ms between two askings, are warnings with the road and why.
    // How a report's pages are made: a list's rows placed and painted a page
    // at a time (ListPages); its body laid out whole, a long table's pages
    // each painted from a document of its own (TablePages); the body laid
    // out whole and painted from (WholeBody).
    enum class Road { None, ListPages, TablePages, WholeBody };
    class Pages {
    public:
        Pages(const Report &report, double width, double height, const Cancelled &cancelled = {});
        ~Pages();
        Pages(const Pages &) = delete;
        Pages &operator=(const Pages &) = delete;
        int count() const;       // 0: nothing to paint (no room, or stopped)
        bool stopped() const;    // the layout was stopped
        Road road() const;
        void paint(QPainter &painter, int index) const;

    private:
        struct Data;
        std::unique_ptr<Data> d;
    };
    // Writes the report as a PDF file on the paper of page(): into a file
    // beside it first, put in its place once every page is written, so a
    // failure or a cancel leaves no half-written file and an older one as it
    // was. `laidOut`: its pages laid out on that paper already (a preview's),
    // painted without laying the body out again.
    bool exportPdf(const QString &path, QString *error = nullptr, const PageProgress &progress = {},
                   const Cancelled &cancelled = {}, const Pages *laidOut = nullptr) const;

    // Text as a template shows it literally: HTML-escaped, braces inert,
    // line breaks kept. For layouts built in code.
    static QString escape(const QString &text);

    // Built-in copies of templates, used when the file is missing. A window
    // that ships a template registers its copy from a static initialiser.
    static void registerBuiltIn(const QString &name, const QString &html);
    static QString builtIn(const QString &name);

private:
    struct Parts {
        QString body, header, footer;
    };
    Parts expand() const;
    // The page header and footer alone, filled (the body left empty).
    Parts expandEdges() const;
    Parts expandParts(bool withBody) const;
    QString genericTemplate() const;

    QString m_name;
    // A list's (setList) without its rows, which stand after its sheet's
    // head: page(), the page edges and the printer's name read only what is
    // around them, a long list's text being hundreds of megabytes.
    QString m_template;
    QString m_missing;
    bool m_generic = false;
    QHash<QString, QString> m_vars;  // lower-case name -> value
    QHash<QString, QString> m_varNames;  // lower-case name -> name as set
    QHash<QString, ReportDataset> m_data;  // lower-case name -> rows
    std::shared_ptr<const ListPages::Sheet> m_sheet;
    // A list template's parts, filled (null: the template is no list, for
    // the reason m_notList gives).
    mutable std::optional<std::shared_ptr<const ListPages::Sheet>> m_filled;
    mutable QString m_notList;
};
