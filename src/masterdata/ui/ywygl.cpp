/*
 * Shows one employee at a time: details and money totals on top, the documents handled with the
 * lines of the current one on the first page, a note and a dated log on the second. A choice in
 * the picker panel goes through btnGhs1OKClick, which stores the code in m_employee and calls
 * searchYwy; that fills the documents, then lines and totals. Note and log are filled when their
 * page is opened. Four QueryModels hold the rows and are closed in FormClose. Log entries are
 * written by YwyrzDialog, after which the window reads the log again.
 */
#include "masterdata/ui/ywygl.h"
#include "ui/datemenuui.h"
#include "ui/windowentry.h"

#include "core/querymodel.h"
#include "masterdata/userregister.h"
#include "documents/ui/openers.h"
#include "masterdata/salesman.h"
#include "masterdata/ui/directiontotals.h"
#include "masterdata/ui/partnerui.h"
#include "masterdata/ui/user.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/fieldgrid.h"
#include "ui/grid.h"
#include "ui/listform.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "platform/displayformat.h"
#include "ui/reported.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace PartnerUi;

namespace {

// Makes one label of the header for addValues to place. The minimum width of 90 keeps its column
// from collapsing while the label is empty, as it is after the clear in FormActivate.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(90);
    return l;
}

// Opens the rows through `open` and shows them in the grid; false when it failed (shown).
template <class Open>
bool openInto(QWidget *parent, QilanGrid *grid, QueryModel *rows, Open open)
{
    // setSourceModel stands behind open in the same lambda, so an open that throws leaves the grid
    // on the model it had before.
    return runReported(parent, [&] {
        open(*rows);
        grid->setSourceModel(rows);
    });
}
}

// The build functions run before the layout and the connections because they create what these
// use: m_panel, m_docs and m_key are uninitialised pointers until then. The four query models are
// children of the window, so Qt deletes them with it.
TF_Ywygl::TF_Ywygl(QWidget *parent)
    : QilanForm(parent)
    , m_userRows(new QueryModel(this))
    , m_docRows(new QueryModel(this))
    , m_lineRows(new QueryModel(this))
    , m_logRows(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("业务员管理"));
    resize(1000, 640);
    QHBoxLayout *top = buildSearchBar();
    QGroupBox *header = buildSalesmanHeader();
    buildSalesmanPicker();
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("cxPage"));
    m_pages->addTab(buildDocumentsPage(), QStringLiteral("单据记录"));
    m_pages->addTab(buildNotesPage(), QStringLiteral("备注/日志"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_panel);
    layout->addWidget(header);
    layout->addWidget(m_pages, 1);

    connect(m_docs, &QilanGrid::currentRowChanged, this, &TF_Ywygl::setYwyDetail);
    connect(m_docs, &QilanGrid::rowDoubleClicked, this, &TF_Ywygl::btnChaKanClick);
    m_docs->addMenuAction(QStringLiteral("查看单据(&Z)"), [this] { btnChaKanClick(); });
    connect(m_pages, &QTabWidget::currentChanged, this, &TF_Ywygl::cxPageChange);
    // Lets eventFilter see the keys released in the search field, so the picker follows the
    // typing.
    m_key->installEventFilter(this);
}

// The returned layout has no parent yet; the constructor adds it to the main layout, which takes
// it over. The search field and the buttons are children of the window from the start.
QHBoxLayout *TF_Ywygl::buildSearchBar()
{
    m_key = edit(this, QStringLiteral("tkey"), 32);
    auto *btnSearch = button(this, QStringLiteral("btnSearch"), QStringLiteral("查询"));
    auto *btnUser = button(this, QStringLiteral("btnUser"), QStringLiteral("业务员管理"));
    auto *btnYj = button(this, QStringLiteral("btnYj"), QStringLiteral("业务员业绩"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出"));
    auto *yj = new QMenu(btnYj);
    yj->setObjectName(QStringLiteral("PopupMenu_Yj"));
    yj->addAction(QStringLiteral("采购业绩 (&Y)"), this,
                  [this] { openStatistics(Openers::SalesmanStatistics::Side::Purchases, QStringLiteral("业务员采购统计")); });
    yj->addAction(QStringLiteral("销售业绩(&Z)"), this,
                  [this] { openStatistics(Openers::SalesmanStatistics::Side::Sales, QStringLiteral("业务员销售统计")); });
    btnYj->setMenu(yj);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入业务员姓名："), this));
    top->addWidget(m_key);
    for (QPushButton *b : {btnSearch, btnUser, btnYj})
        top->addWidget(b);
    top->addStretch();
    top->addWidget(btnExit);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Ywygl::showPicker);
    connect(btnUser, &QPushButton::clicked, this, [this] {
        // Employee data may have been edited in that window, so the picker's rows are read again
        // after the call returns.
        TF_User::open(this);
        reopenUsers();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    return top;
}

// addValues sets the label pointers through their addresses, so m_name to m_khyf are usable only
// after this has run. FormActivate clears all eight; btnGhs1OKClick then sets the four texts and
// starts the four amounts at zero.
QGroupBox *TF_Ywygl::buildSalesmanHeader()
{
    auto *header = new QGroupBox(QStringLiteral("业务员信息"), this);
    // The two business totals say what they count, on the caption and the figure alike.
    addValues(new QGridLayout(header), header, valueLabel,
              {{&m_name, "u_name", "员工姓名："},
               {&m_duty, "u_duty", "员工职务："},
               {&m_tele, "u_tele", "联系电话："},
               {&m_address, "u_address", "联系地址："},
               {&m_cgje, "cgje", "采购金额(已扣优惠)：", "经办的进货单应付金额，已扣采购退货和优惠"},
               {&m_wfyf, "wfyf", "我方已付："},
               {&m_xsje, "xsje", "销售金额：", "经办的销售单应收金额（含计次消费），已扣销售退货"},
               {&m_khyf, "khyf", "客户已付(含储值卡)："}},
              4);
    return header;
}

// Builds the panel in which an employee is chosen. u_sn, u_jm and u_note are listed without
// caption or width because other functions read them: u_sn becomes m_employee, u_sn and u_jm are
// searched by showPicker, and u_note feeds the note page.
void TF_Ywygl::buildSalesmanPicker()
{
    m_users = new QilanGrid(this);
    m_users->setObjectName(QStringLiteral("cxGridUser"));
    m_users->setColumns({{"u_name", QStringLiteral("员工姓名"), 100},
                         {"u_duty", QStringLiteral("职务"), 80},
                         {"u_tele", QStringLiteral("联系电话"), 100},
                         {"u_address", QStringLiteral("联系地址"), 160},
                         {"u_sn", {}, 0, {}, true},
                         {"u_jm", {}, 0, {}, true},
                         {"u_note", {}, 0, {}, true}});
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("RzPanel_Ywy"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    auto *btnOK = button(m_panel, QStringLiteral("btnGhs1OK"), QStringLiteral("确定(F5)"));
    auto *btnExit2 = button(m_panel, QStringLiteral("btnGhs1Exit"), QStringLiteral("退出(Esc)"));
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->addWidget(m_users);
    panelLayout->addLayout(buttonRow({btnOK, btnExit2}));
    m_panel->setMaximumHeight(240);
    // Stays hidden until showPicker. keyPressEvent tests this visibility to decide what Esc and F5
    // do.
    m_panel->hide();
    connect(btnOK, &QPushButton::clicked, this, &TF_Ywygl::btnGhs1OKClick);
    connect(m_users, &QilanGrid::rowDoubleClicked, this, &TF_Ywygl::btnGhs1OKClick);
    connect(btnExit2, &QPushButton::clicked, m_panel, &QWidget::hide);
}

// The two lists share the page side by side: their columns are sized so
// both show whole, figures and footers included, on a 1024-wide screen.
QWidget *TF_Ywygl::buildDocumentsPage()
{
    auto *docsTab = new QWidget(m_pages);
    auto *docsPage = new QSplitter(docsTab);
    auto *docsTabLayout = new QVBoxLayout(docsTab);
    docsTabLayout->setContentsMargins(6, 6, 6, 6);
    docsTabLayout->addWidget(docsPage);
    auto *docsGroup = new QGroupBox(QStringLiteral("采购/销售情况"), docsPage);
    m_docs = new QilanGrid(docsGroup);
    m_docs->setObjectName(QStringLiteral("cxGrid1"));
    m_docs->setColumns({{"djh", QStringLiteral("单据号"), 105},
                        {"ck_name", QStringLiteral("仓库名称"), 60},
                        {"yfje", QStringLiteral("应付/应收"), 85, DisplayFormat::MoneyPattern},
                        {"sfje", QStringLiteral("实付/实收\n(含储值卡)"), 85, DisplayFormat::MoneyPattern},
                        {"u_name", QStringLiteral("经办人"), 50},
                        {"zflx", QStringLiteral("单据类型"), 66},
                        {"u_sn", {}, 0, {}, true},
                        {"dsort", {}, 0, {}, true}});
    m_docs->model()->setColumnTip(QStringLiteral("sfje"), SaleReceivedTip);
    // Money owed to suppliers and money owed by customers are summed apart.
    m_docs->setFooter({{"djh", GridFooter::Count, QStringLiteral("记录数：")}});
    m_totals = new DirectionTotals(m_docs, true, docsGroup);
    auto *docsLayout = new QVBoxLayout(docsGroup);
    docsLayout->addWidget(m_docs);
    docsLayout->addWidget(m_totals);
    auto *linesGroup = new QGroupBox(QStringLiteral("详细内容"), docsPage);
    m_lines = new QilanGrid(linesGroup);
    m_lines->setObjectName(QStringLiteral("cxGrid2"));
    m_lines->setColumns({{"g_sn", QStringLiteral("商品编号"), 66},
                         {"g_name", QStringLiteral("商品名称"), 90},
                         {"dw_name", QStringLiteral("单位"), 36},
                         {"dj", QStringLiteral("单价"), 70, DisplayFormat::MoneyPattern},
                         {"sl", QStringLiteral("数量"), 50},
                         {"zje", QStringLiteral("总金额"), 80, DisplayFormat::MoneyPattern}});
    m_lines->setFooter({{"sl", GridFooter::Sum}, {"zje", GridFooter::Sum}});
    (new QVBoxLayout(linesGroup))->addWidget(m_lines);
    docsPage->addWidget(docsGroup);
    docsPage->addWidget(linesGroup);
    // The factors share out extra width when the window grows. They follow the column widths
    // above: 105+60+85+85+50+66 = 451 for the documents and 66+90+36+70+50+80 = 392 for the lines,
    // roughly 53 to 47.
    docsPage->setStretchFactor(0, 53);
    docsPage->setStretchFactor(1, 47);
    // Each list's share of the page as its columns need it.
    docsPage->setSizes({527, 448});
    return docsTab;
}

QWidget *TF_Ywygl::buildNotesPage()
{
    auto *notePage = new QWidget(m_pages);
    auto *noteGroup = new QGroupBox(QStringLiteral("备注"), notePage);
    m_note = new QPlainTextEdit(noteGroup);
    m_note->setObjectName(QStringLiteral("tnote"));
    auto *btnSave = button(noteGroup, QStringLiteral("btnSave"), QStringLiteral("保存"));
    auto *noteLayout = new QVBoxLayout(noteGroup);
    noteLayout->addWidget(m_note);
    noteLayout->addLayout(buttonRow({btnSave}));
    connect(btnSave, &QPushButton::clicked, this, &TF_Ywygl::btnSaveClick);
    auto *logGroup = new QGroupBox(QStringLiteral("日志"), notePage);
    m_logList = new ListPanel(logGroup, QStringLiteral("cxGrid3"));
    m_log = m_logList->grid();
    m_log->setColumns({{"rz_rq", QStringLiteral("日期"), 90}, {"rz_note", QStringLiteral("内容"), 400}, {"id", {}, 0, {}, true}});
    m_log->setFooter({{"rz_rq", GridFooter::Count, QStringLiteral("记录数：")}});
    auto *btnAdd = m_logList->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加"),
                                        [this] { logDialog(false); });
    // On an empty log logDialog(true) would go out with the default logId 0 and no text, so that
    // case is stopped here.
    auto *btnModi = m_logList->addButton(QStringLiteral("btnModi"), QStringLiteral("修改"), [this] {
        if (!m_logList->isEmpty())
            logDialog(true);
    });
    auto *btnDel = m_logList->addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { deleteLog(); });
    m_log->mirrorButtons({btnAdd, btnModi, btnDel});
    (new QVBoxLayout(logGroup))->addWidget(m_logList);
    auto *notePageLayout = new QHBoxLayout(notePage);
    notePageLayout->addWidget(noteGroup, 1);
    notePageLayout->addWidget(logGroup, 2);
    return notePage;
}

// Resets the window for an opening: documents page in front, header, note and search field blank,
// picker hidden. The employee list is then read again and its current row confirmed, so the window
// comes up with an employee on show when the list has one.
void TF_Ywygl::FormActivate()
{
    m_pages->blockSignals(true);
    m_pages->setCurrentIndex(0);
    m_pages->blockSignals(false);
    m_key->clear();
    for (QLabel *l : {m_name, m_duty, m_tele, m_address, m_cgje, m_wfyf, m_xsje, m_khyf})
        l->clear();
    m_note->clear();
    m_panel->hide();
    reopenUsers();
    m_users->setKeyword(QString(), {});
    btnGhs1OKClick();
}

// Ends the queries only; the models stay and are opened again by the next FormActivate and the
// functions it leads to.
void TF_Ywygl::FormClose()
{
    for (QueryModel *rows : {m_userRows, m_docRows, m_lineRows, m_logRows})
        rows->close();
}

void TF_Ywygl::reopenUsers()
{
    openInto(this, m_users, m_userRows, [](QueryModel &rows) { EmployeeRegister::openList(rows); });
}

// Narrows the employees to those matching the trimmed text in name, u_jm or code. It serves both
// the search button and eventFilter, so the panel also opens while the user is still typing.
void TF_Ywygl::showPicker()
{
    m_panel->show();
    m_users->setKeyword(m_key->text().trimmed(), {QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_sn")});
}

// Works on key release, when the field already holds the new text; at the press showPicker would
// still search for the old one. The event is passed on to the base class in either case.
bool TF_Ywygl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_key && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // keyPressEvent handles Esc and F5 on the press and hides the panel. Their release still
        // reaches the field and, without this test, would open the panel again at once.
        if (key != Qt::Key_Escape && key != Qt::Key_F5)
            showPicker();
    }
    return QilanForm::eventFilter(watched, event);
}

// Makes the picker's current row the employee on show. With no row, for example after a keyword
// that matches nobody, the panel closes and the employee shown before stays.
void TF_Ywygl::btnGhs1OKClick()
{
    // Note and log are filled on the change to page 1. Staying on that page would leave the
    // previous employee's note beside the new code in m_employee, so the window goes back to the
    // documents first.
    m_pages->setCurrentIndex(0);
    if (m_users->rowCount() == 0) {
        m_panel->hide();
        return;
    }
    m_employee = m_users->value(QStringLiteral("u_sn")).toString();
    m_name->setText(m_users->value(QStringLiteral("u_name")).toString());
    m_duty->setText(m_users->value(QStringLiteral("u_duty")).toString());
    m_tele->setText(m_users->value(QStringLiteral("u_tele")).toString());
    m_address->setText(m_users->value(QStringLiteral("u_address")).toString());
    // searchYwy asks for totals only when there are documents. Starting from zero keeps an
    // employee who has none from showing the figures of the one before.
    for (QLabel *l : {m_cgje, m_wfyf, m_xsje, m_khyf})
        l->setText(DisplayFormat::money(0));
    m_panel->hide();
    searchYwy();
}

// The lines are emptied after the documents are loaded, because loading may move the grid's
// current row and so fetch lines already. setYwyDetail then fills them for the row that is current
// now; an employee without documents is left with an empty line grid.
void TF_Ywygl::searchYwy()
{
    if (!openInto(this, m_docs, m_docRows, [this](QueryModel &rows) { Salesman::openDocuments(rows, m_employee); }))
        return;
    m_lineRows->close();
    m_lines->setSourceModel(nullptr);
    if (m_docs->rowCount() > 0) {
        setYwyDetail();
        getSumLabel();
    }
}

// Runs when the current document changes and at the end of searchYwy. openLines tells whether the
// document has lines; if it has none, or there is no document, the grid is detached from
// m_lineRows. After a reported failure the grid is left as it was.
void TF_Ywygl::setYwyDetail()
{
    // Vouchers have no lines.
    bool hasLines = false;
    if (m_docs->rowCount() == 0)
        m_lineRows->close();
    else if (!runReported(this, [&] { hasLines = Salesman::openLines(*m_lineRows, m_docs->value(QStringLiteral("djh")).toString()); }))
        return;
    m_lines->setSourceModel(hasLines ? m_lineRows : nullptr);
}

// The totals are fetched before the first label is written, so a query that throws leaves all four
// figures as they were, which after btnGhs1OKClick means zero.
void TF_Ywygl::getSumLabel()
{
    runReported(this, [&] {
        const Salesman::Totals t = Salesman::totals(m_employee);
        m_cgje->setText(DisplayFormat::money(t.purchased.toDouble()));
        m_wfyf->setText(DisplayFormat::money(t.paid.toDouble()));
        m_xsje->setText(DisplayFormat::money(t.sold.toDouble()));
        m_khyf->setText(DisplayFormat::money(t.received.toDouble()));
    });
}

// The double-click and the menu action both end here. Nothing happens on the notes page or with an
// empty list; otherwise the number in djh of the current row goes to the opener.
void TF_Ywygl::btnChaKanClick()
{
    if (m_pages->currentIndex() != 0 || m_docs->rowCount() == 0)
        return;
    Openers::openSavedDocument(this, {m_docs->value(QStringLiteral("djh")).toString()}, QStringLiteral("查看单据"));
}

// Acts only on the change to the notes page. The note is taken from the u_note that was read with
// the employee list, not from a query of its own, so it is as fresh as the last reopenUsers.
void TF_Ywygl::cxPageChange()
{
    if (m_pages->currentIndex() != 1)
        return;
    m_note->setPlainText(m_users->rowCount() > 0 ? m_users->value(QStringLiteral("u_note")).toString() : QString());
    runLog();
}

void TF_Ywygl::runLog()
{
    // The employee code is copied into the lambda, so running it again later still reads the log
    // of the employee from this call, even if m_employee has changed since.
    m_logList->show([this, employee = m_employee] {
        Salesman::openLog(*m_logRows, employee);
        return m_logRows;
    });
}

void TF_Ywygl::btnSaveClick()
{
    if (m_employee.isEmpty())
        return;
    const Documents::PostingOutcome saved = Salesman::saveNote(m_employee, m_note->toPlainText());
    if (!saved.ok) {
        Msg::info(this, saved.error);
        return;
    }
    // The employee list still holds the old u_note, so it is read again to carry the saved text to
    // the next visit of the page. Rereading may move the current row; locate puts it back on the
    // employee whose note was saved.
    reopenUsers();
    m_users->locate(QStringLiteral("u_sn"), m_employee);
}

// The entry of the current row is copied when adding too, but YwyrzDialog then uses only
// employeeSn. The log is read again whether or not something was saved, since open returns no
// result.
void TF_Ywygl::logDialog(bool modify)
{
    YwyrzDialog::Entry entry;
    entry.employeeSn = m_employee;
    if (m_log->rowCount() > 0) {
        entry.logId = m_log->value(QStringLiteral("id")).toLongLong();
        entry.logDate = m_log->value(QStringLiteral("rz_rq")).toString();
        entry.logText = m_log->value(QStringLiteral("rz_note")).toString();
    }
    if (modify)
        TF_Ywyrz_Modi::open(this, entry);
    else
        TF_Ywyrz_Add::open(this, entry);
    runLog();
}

void TF_Ywygl::deleteLog()
{
    // The row count is tested first, so an empty log does not bring up the question.
    if (m_log->rowCount() == 0 || !Msg::ask(this, QStringLiteral("您确定要删除该日志信息吗！")))
        return;
    const Documents::PostingOutcome deleted = Salesman::deleteLog(m_log->value(QStringLiteral("id")).toLongLong());
    if (!deleted.ok)
        Msg::info(this, deleted.error);
    // Reached after a failed deletion as well, so the grid shows what is stored now.
    runLog();
}

// The employee is passed on by the name in the header, not by the code in m_employee.
void TF_Ywygl::openStatistics(Openers::SalesmanStatistics::Side side, const QString &caption)
{
    Openers::openSalesmanStatistics(this, {side, m_name->text()}, caption);
    reopenUsers();
}

// Without modifiers, Esc closes just the picker while it is open and otherwise goes on to the base
// class. F5 confirms the picker; with the panel hidden it is swallowed here and does not reach the
// base class.
void TF_Ywygl::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Escape && m_panel->isVisible()) {
            m_panel->hide();
            return;
        }
        if (event->key() == Qt::Key_F5) {
            if (m_panel->isVisible())
                btnGhs1OKClick();
            return;
        }
    }
    QilanForm::keyPressEvent(event);
}

YwyrzDialog::YwyrzDialog(bool modify, QWidget *parent) : QilanForm(parent), m_modify(modify)
{
    setWindowTitle(QStringLiteral("业务员日志"));
    m_date = dayPicker(this, "tdate");
    auto *group = new QGroupBox(QStringLiteral("日志内容"), this);
    m_text = new QPlainTextEdit(group);
    m_text->setObjectName(QStringLiteral("tnote"));
    (new QVBoxLayout(group))->addWidget(m_text);
    auto *btnOK = button(this, QStringLiteral("btnOK"), QStringLiteral("确定(F5)"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"));
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("日志日期："), this));
    dateRow->addWidget(m_date);
    dateRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addWidget(group, 1);
    layout->addLayout(buttonRow({btnOK, btnExit}));
    connect(btnOK, &QPushButton::clicked, this, &YwyrzDialog::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// An addition starts with today and an empty text. A change starts from logDate and logText, so
// these must have been set before the dialog is activated.
void YwyrzDialog::FormActivate()
{
    if (m_modify) {
        // fromString gives an invalid date when text is left over behind the format. Cutting to
        // ten characters drops a time that follows the day.
        m_date->setDate(QDate::fromString(logDate.left(10), DisplayFormat::DayFormat));
        m_text->setPlainText(logText);
    } else {
        m_date->setDate(Clock::today());
        m_text->clear();
    }
}

// A change is addressed by logId and an addition by employeeSn; the other of the two goes unused.
// accept() is reached only after a successful save, so after an error the dialog stays open with
// the text still in it.
bool YwyrzDialog::saveValue()
{
    const Documents::PostingOutcome saved = m_modify ? Salesman::modifyLog(logId, m_date->date(), m_text->toPlainText())
                                                     : Salesman::addLog(employeeSn, m_date->date(), m_text->toPlainText());
    if (!saved.ok) {
        Msg::info(this, saved.error);
        return false;
    }
    accept();
    return true;
}

void TF_Ywygl::open(QWidget *parent)
{
    Windows::run<TF_Ywygl>(parent);
}
