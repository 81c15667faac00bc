/*
 * Runs the entry of one document line, from the opener's request to its save callback. open() only
 * stores the request and the callback; FormActivate() then fills the goods labels, the two input
 * boxes and the optional history and quote tabs. Rows of those tabs can overwrite the boxes, and
 * save() reads the boxes back, checks them and passes them to the callback. The boxes are the only
 * place the edited values live, so whatever they display is what gets written.
 */
#include "documents/ui/linedialog.h"

#include "platform/figures.h"
#include "documents/choices.h"
#include "core/dberror.h"
#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the parts shared by the kinds of line dialog. The tab widget starts empty and hidden, and
// shows up only when setHistory() or setQuotes() adds a page.
LineDialog::LineDialog(const Setup &setup, QWidget *parent)
    : QilanForm(parent)
    , m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);

    auto *box = new QGroupBox(QStringLiteral("商品信息"), this);
    auto *grid = new QGridLayout(box);
    const QStringList captions = {QStringLiteral("商品编号："), QStringLiteral("商品名称："), QStringLiteral("规格型号："),
                                  QStringLiteral("单        位："), QStringLiteral("颜        色："),
                                  QStringLiteral("备        注："), QStringLiteral("生产厂商：")};
    // Captions, object names and the values read in showGoods() are matched by position, so a new
    // row must be inserted at the same place in all three.
    const QStringList names = {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gg_name"),
                               QStringLiteral("dw_name"), QStringLiteral("color_name"), QStringLiteral("g_bz"),
                               QStringLiteral("g_sccs")};
    int row = 0;
    for (; row < captions.size(); ++row) {
        grid->addWidget(new QLabel(captions.at(row), box), row, 0);
        auto *value = new QLabel(box);
        value->setObjectName(names.at(row));
        value->setMinimumWidth(180);
        grid->addWidget(value, row, 1);
        m_values << value;
    }
    // row is 7 after the loop and keeps counting: the stock takes row 7, the last price row 8 when
    // wanted, and the input boxes the next free one, 9 or 8.
    grid->addWidget(new QLabel(QStringLiteral("当前库存："), box), row, 0);
    lkc = new QLabel(box);
    lkc->setObjectName(QStringLiteral("lkc"));
    grid->addWidget(lkc, row++, 1);
    if (setup.lastPrice) {
        grid->addWidget(new QLabel(QStringLiteral("上次进价："), box), row, 0);
        lscjj = new QLabel(box);
        lscjj->setObjectName(QStringLiteral("lscjj"));
        grid->addWidget(lscjj, row++, 1);
    }

    auto *input = new QFormLayout;
    m_input = input;
    m_priceCaption = new QLabel(setup.priceCaption, this);
    tgpjjj = new QLineEdit(this);
    tgpjjj->setObjectName(QStringLiteral("tgpjjj"));
    tgpjjj->setMaxLength(8);
    // Allows an optional minus and up to four decimals, within eight characters. A typed "-12.5"
    // therefore gets past the box and is turned down later by refusal().
    tgpjjj->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d*\\.?\\d{0,4}$")), tgpjjj));
    tsl = new QLineEdit(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setMaxLength(7);
    // No "-" in a quantity box: a return is typed as the positive quantity going back.
    tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d{0,4}$")), tsl));
    input->addRow(m_priceCaption, tgpjjj);
    input->addRow(QStringLiteral("数量："), tsl);
    grid->addLayout(input, row, 0, 1, 2);
    // The empty row below the inputs takes the spare height, which keeps the rows above together
    // at the top.
    grid->setRowStretch(row + 1, 1);

    tabs = new QTabWidget(this);
    tabs->setVisible(false);
    auto *top = new QHBoxLayout;
    top->addWidget(box);
    top->addWidget(tabs, 1);
    auto *buttons = new QHBoxLayout;
    connect(GoodsGrids::addOkCancel(this, buttons, setup.cancelCaption), &QPushButton::clicked, this, &LineDialog::save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
}

// Call it once per dialog, before it is shown: each call builds another grid and tab. The rows are
// not read here but in FormActivate(), through the stored source.
void LineDialog::setHistory(const History &history)
{
    m_history = history;
    historyGrid = new QilanGrid(this);
    historyGrid->setObjectName(history.gridName);
    historyGrid->setColumns(history.columns);
    if (!history.quantityFooter.isEmpty())
        historyGrid->setFooter({{history.quantityFooter, GridFooter::Sum}});
    m_historyRows = GoodsGrids::ownModel(historyGrid);
    GoodsGrids::stretch(historyGrid, history.numberField);
    historyGrid->addMenuAction(QStringLiteral("确定(&Y)"), [this] { takeHistory(); });
    historyGrid->addMenuAction(QStringLiteral("查询(&Z)"), [this] { searchHistory(); });
    connect(historyGrid, &QilanGrid::rowDoubleClicked, this, [this] { takeHistory(); });
    // Inserted at the front, so history precedes the quotes whichever was set up first, and it is
    // the page FormActivate() selects.
    tabs->insertTab(0, historyGrid, history.caption);
    tabs->setVisible(true);
    resize(900, 420);
}

void LineDialog::setQuotes(const Quotes &quotes)
{
    m_quotes = quotes;
    quoteGrid = new QilanGrid(this);
    quoteGrid->setObjectName(quotes.gridName);
    quoteGrid->setColumns(quotes.columns);
    m_quoteRows = GoodsGrids::ownModel(quoteGrid);
    // The last column is stretched, so quotes.columns must not be empty.
    GoodsGrids::stretch(quoteGrid, quotes.columns.last().field);
    quoteGrid->addMenuAction(QStringLiteral("确定(&Z)"), [this] { takeQuote(); });
    connect(quoteGrid, &QilanGrid::rowDoubleClicked, this, [this] { takeQuote(); });
    tabs->addTab(quoteGrid, quotes.caption);
    tabs->setVisible(true);
}

void LineDialog::open(const LineRequest &request, SaveFn save)
{
    m_request = request;
    m_save = std::move(save);
}

bool LineDialog::edit(const LineRequest &request, SaveFn save)
{
    open(request, std::move(save));
    return Windows::exec(this) == QDialog::Accepted;
}

Money LineDialog::price() const { return Money::fromString(tgpjjj->text()); }
Money LineDialog::quantity() const { return Money::fromString(tsl->text()); }
// The price box is an amount the operator may change: "15.00"; the quantity
// a quantity: "1005", "2.5".
void LineDialog::setPrice(const Money &price)
{
    // QLineEdit cuts text at its maximum length. 123456.00 has nine characters against a limit of
    // eight, so the price's own text is used instead of the formatted one.
    const QString text = DisplayFormat::editMoney(price.toDouble());
    // A price too long for the box with its decimals keeps its own digits.
    tgpjjj->setText(text.size() > tgpjjj->maxLength() ? price.toString() : text);
}
void LineDialog::setQuantity(const Money &quantity)
{
    // A zero is shown as an empty box, ready for typing.
    tsl->setText(quantity.isZero() ? QString() : DisplayFormat::quantity(quantity.toDouble()));
}

// Refills everything from the current request, so values left from an earlier line do not remain
// in the boxes.
void LineDialog::FormActivate()
{
    m_priceCaption->setText(m_request.priceCaption.isEmpty() ? m_setup.priceCaption : m_request.priceCaption);
    showGoods();
    lkc->setText(DisplayFormat::quantity(m_request.stock.toDouble()));
    setPrice(m_request.price);
    setQuantity(m_request.quantity);
    if (historyGrid && m_history.source)
        GoodsGrids::open(this, m_historyRows, [this] { m_history.source(*m_historyRows, m_request.goodsSn); });
    if (quoteGrid && m_quotes.source) {
        GoodsGrids::open(this, m_quoteRows,
                         [this] { m_quotes.source(*m_quoteRows, m_request.goodsSn, m_request.partnerSn); });
        // Decided after the quotes were read, because it depends on their row count; a partner
        // without quotes for these goods gets no tab.
        tabs->setTabVisible(tabs->indexOf(quoteGrid), quoteGrid->rowCount() > 0);
    }
    if (tabs->count() > 0)
        tabs->setCurrentIndex(0);
    // With the old quantity selected, the first key typed replaces it.
    tsl->setFocus();
    tsl->selectAll();
}

void LineDialog::FormClose()
{
    // Releases the callback and whatever it captured; until open() hands in a new one, save() does
    // nothing.
    m_save = nullptr;
}

void LineDialog::showGoods()
{
    // Cleared before the lookup, so unknown goods or a database error leave blanks rather than the
    // previous goods' data.
    for (QLabel *l : m_values)
        l->clear();
    if (lscjj)
        lscjj->clear();
    try {
        const QVariantList facts = Documents::Choices::goodsFacts(m_request.goodsSn);
        if (facts.isEmpty())
            return;
        // Entries 0 to 6 follow the order of m_values; entry 7 is the last purchase price, used
        // only when the dialog has that label.
        for (int i = 0; i < m_values.size(); ++i)
            m_values.at(i)->setText(facts.value(i).toString());
        if (lscjj)
            lscjj->setText(DisplayFormat::money(Money::fromVariant(facts.value(7)).toDouble()));
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void LineDialog::takeHistory()
{
    if (!historyGrid || historyGrid->currentRow() < 0)
        return;
    // Both boxes are overwritten, including anything already typed. With no current row the method
    // has returned and they stay as they are.
    setPrice(Money::fromVariant(historyGrid->value(m_history.priceField)));
    setQuantity(Money::fromVariant(historyGrid->value(m_history.quantityField)));
}

void LineDialog::takeQuote()
{
    // A quote replaces the price only; the quantity typed so far is kept.
    if (quoteGrid && quoteGrid->currentRow() >= 0)
        setPrice(Money::fromVariant(quoteGrid->value(m_quotes.priceField)));
}

bool LineDialog::takeHistoryRow(const QString &number)
{
    // Relies on locate() making the found row current, since takeHistory() copies from the current
    // row.
    if (!historyGrid || !historyGrid->locate(m_history.numberField, number))
        return false;
    takeHistory();
    return true;
}

// Returns the first objection found, or an empty string when the values may go on. A price of 0
// passes, only one below 0 is refused.
QString LineDialog::refusal() const
{
    if (quantity().isZero())
        return m_request.zeroQuantityMessage;
    if (price() < Money())
        return QStringLiteral("单价不能为负数！");
    // Checked only when the opener supplied a message. The comparison is strict: with a stock of
    // 3, a quantity of 3 passes and 5 is refused.
    if (!m_request.overStockMessage.isEmpty() && m_request.stock < quantity())
        return m_request.overStockMessage;
    return QString();
}

// The order matters: the built-in refusals come first, then the kind's own questions, then the
// write. The operator is thus not asked to confirm values that would be refused anyway.
void LineDialog::save()
{
    if (!m_save)
        return; // shown only to look at: nothing to write
    QString error = refusal();
    if (error.isEmpty()) {
        // Returns without a message, because confirmLine() has already told the operator why.
        if (!confirmLine())
            return;
        error = m_save(price(), quantity());
    }
    // Handles a refusal and a failed write alike: the message is shown and the dialog stays open
    // with the typed values.
    if (!error.isEmpty()) {
        Msg::info(this, error);
        return;
    }
    // Reached only after the callback returned an empty string, so an accepted dialog means the
    // callback reported the line as written.
    accept();
}
