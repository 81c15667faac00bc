/*
 * Shows a searchable list of stock documents with the goods lines of the current one below it.
 * FormActivate opens the whole list through setInitValue; later searches only set a keyword on
 * that list and do not open it again. Opening, searching and moving to another row all end in
 * setDjDetail, which reloads the caption and the lines from the current row. Viewing a document
 * passes the current row's number to DocumentPrint.
 */
#include "statistics/ui/djcx.h"

#include "accounts/ui/documentview.h"
#include "masterdata/ui/directiontotals.h"
#include "core/querymodel.h"
#include "core/textutil.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/named.h"
#include "ui/reported.h"
#include "statistics/documentquery.h"
#include "statistics/ui/statwidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Creates the widgets and connects them; no data is read until FormActivate runs. Both query
// models are children of the form and are reused for every document.
TF_Djcx::TF_Djcx(QWidget *parent)
    : QilanForm(parent)
    , m_documents(new QueryModel(this))
    , m_documentLines(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("单据查询"));
    resize(1000, 680);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *btnChakan2 = named(new QPushButton(QStringLiteral("查看单据"), panel), "btnChakan2");
    auto *btnExit3 = named(new QPushButton(QStringLiteral("退出"), panel), "btn_Exit3");
    auto *note = new QLabel(QStringLiteral("说明："), panel);
    auto *noteText = new QLabel(QStringLiteral("单据查询可以查询系统中的所有有关库存操作的单据，包括：\n"
                                               "采购进货单、采购退货单、销售单、销售退货单、库存调拨单、库存报损单、库存报溢单等。"),
                                panel);
    auto *panelRow = new QHBoxLayout(panel);
    panelRow->addWidget(note, 0, Qt::AlignTop);
    panelRow->addWidget(noteText, 1);
    // The action row stands at the bottom right, as in every list window.
    auto *actions = buttonsAtRight({btnChakan2, btnExit3});

    m_key = named(new QLineEdit(this), "tname");
    m_key->setPlaceholderText(QStringLiteral("回车键开始查询"));
    m_key->setMinimumWidth(260);
    TypingFilter::install(m_key);
    auto *btnSearch3 = named(new QPushButton(QStringLiteral("查询(F2)"), this), "btnSearch3");
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("输入单据号、原始单号或备注信息进行查询："), this));
    searchRow->addWidget(m_key);
    searchRow->addWidget(btnSearch3);
    searchRow->addStretch(1);

    m_list = named(new QilanGrid(this), "cxGrid1");
    // The field names matter beyond display: djh is read back to load the lines and to view the
    // document, and djh, djh2 and dnote are the fields searched. a_name and dsort have no caption
    // or width and are not meant for the operator.
    m_list->setColumns({{"djh", QStringLiteral("单据号"), 125},
                        {"rq", QStringLiteral("开单日期"), 90, DisplayFormat::DayFormat},
                        {"zflx", QStringLiteral("单据类型"), 80},
                        {"ghskh", QStringLiteral("供货商/会员"), 100},
                        {"ck_name", QStringLiteral("仓库名称"), 75},
                        {"yfje", QStringLiteral("应付/应收"), 90, DisplayFormat::MoneyPattern},
                        {"sfje", QStringLiteral("实付/实收(含储值卡)"), 130, DisplayFormat::MoneyPattern},
                        {"u_name", QStringLiteral("经办人"), 60},
                        {"djh2", QStringLiteral("原始单号"), 80},
                        {"dnote", QStringLiteral("备注"), 100},
                        {"a_name", {}, 0, {}, true},
                        {"dsort", {}, 0, {}, true}});
    m_list->view()->horizontalHeader()->setStretchLastSection(true);
    m_list->model()->setColumnTip(QStringLiteral("sfje"), SaleReceivedTip);
    // Money owed to suppliers and money owed by customers are summed apart.
    m_list->setFooter({{"djh", GridFooter::Text, QStringLiteral("单据合计：")}, {"rq", GridFooter::Count}});
    m_totals = new DirectionTotals(m_list, false, this);

    m_caption = named(new QLabel(QStringLiteral("单据的详细内容："), this), "xxnr");
    m_lines = named(new QilanGrid(this), "cxGrid2");
    m_lines->setColumns({{"g_sn", QStringLiteral("商品编号"), 120},
                         {"g_name", QStringLiteral("商品名称"), 380},
                         {"dw_name", QStringLiteral("单位"), 60},
                         {"gg_name", QStringLiteral("规格型号"), 160},
                         {"color_name", QStringLiteral("颜色"), 100},
                         {"sl", QStringLiteral("数量"), 80}});
    m_lines->view()->horizontalHeader()->setStretchLastSection(true);
    m_lines->setFooter({{"g_sn", GridFooter::Count, QStringLiteral("记录数：")}, {"sl", GridFooter::Sum}});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(searchRow);
    layout->addWidget(m_list, 3);
    layout->addWidget(m_totals);
    layout->addWidget(m_caption);
    layout->addWidget(m_lines, 2);
    layout->addLayout(actions);

    connect(btnChakan2, &QPushButton::clicked, this, &TF_Djcx::btnChakan2Click);
    connect(btnExit3, &QPushButton::clicked, this, &QDialog::close);
    connect(btnSearch3, &QPushButton::clicked, this, &TF_Djcx::btnSearch3Click);
    connect(m_key, &QLineEdit::returnPressed, this, &TF_Djcx::btnSearch3Click);
    connect(m_list, &QilanGrid::rowDoubleClicked, this, &TF_Djcx::btnChakan2Click);
    // The lines follow the row the operator picks (click or keys), so they
    // never describe another document than the one the print would show.
    connect(m_list, &QilanGrid::currentRowChanged, this, &TF_Djcx::setDjDetail);
}

// The key is emptied before the list is loaded, so the box and the unfiltered list agree, and the
// focus then goes to the box for typing at once.
void TF_Djcx::FormActivate()
{
    m_key->clear();
    setInitValue();
    m_key->setFocus();
}

// Closes both queries. The next FormActivate opens them again through setInitValue.
void TF_Djcx::FormClose()
{
    m_documents->close();
    m_documentLines->close();
}

void TF_Djcx::setInitValue()
{
    // The filter goes first; otherwise a keyword from an earlier search would go on hiding rows of
    // the newly opened list while the search box is empty.
    m_list->clearFilter();
    // The first screen at once, every document behind it on a worker.
    runReported(this, [this] {
        DocumentQuery::openList(*m_documents);
        m_list->setSourceModel(m_documents);
    });
    // Called directly so that caption and lines match the new list even if no change of the
    // current row is signalled, as with an empty list.
    setDjDetail();
}

// Brings the caption and the lower grid in line with the current row. With no rows or no current
// row, the caption is blanked and openLines gets an empty number, so the call never uses the
// number of a document that has left the list.
void TF_Djcx::setDjDetail()
{
    const bool any = m_list->rowCount() > 0 && m_list->currentRow() >= 0;
    const QString number = any ? m_list->value(QStringLiteral("djh")).toString() : QString();
    m_caption->setText(any ? DocumentQuery::detailCaption(number) : QString());
    // Vouchers have no goods lines; an unknown kind runs nothing.
    runReported(this, [&] { DocumentQuery::openLines(*m_documentLines, number); });
    m_lines->setSourceModel(m_documentLines);
}

// Narrows the open list to documents whose number, original number or note matches the key. The
// text is trimmed and passed through sanitizeSearchText before it becomes a filter.
void TF_Djcx::btnSearch3Click()
{
    const QString key = sanitizeSearchText(m_key->text().trimmed());
    m_list->setKeyword(key, {QStringLiteral("djh"), QStringLiteral("djh2"), QStringLiteral("dnote")});
    // If rows remain but none is current, the first one is chosen so that the lines have a
    // document to show. A row that is still current is left alone.
    if (m_list->rowCount() > 0 && m_list->currentRow() < 0)
        m_list->setCurrentRow(0);
    // Needed even after setCurrentRow, because a search that finds nothing, or one that keeps the
    // current row, may signal no change.
    setDjDetail();
}

// Serves both the button and a double click on a row. The guard matters for the button, which can
// be pressed while the list is empty or has no current row.
void TF_Djcx::btnChakan2Click()
{
    if (m_list->rowCount() == 0 || m_list->currentRow() < 0)
        return;
    DocumentPrint::viewReprint(this, m_list->value(QStringLiteral("djh")).toString());
}

// Only F2 without modifiers starts the search, and it is consumed here. Ctrl+F2 and all other keys
// go on to QilanForm.
void TF_Djcx::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F2) {
        btnSearch3Click();
        return;
    }
    QilanForm::keyPressEvent(event);
}
