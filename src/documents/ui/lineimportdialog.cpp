/*
 * Drives a two-page import of document lines from an Excel workbook. readFile() has the setup's
 * stage function store the workbook under the operator's name and keeps the row and failure
 * counts. nextStep() lists what was staged, and importRows() hands the document number and
 * operator to the setup's copy function. The pages pass no rows to each other, only the operator's
 * name and the counts, so open() has to set number and operator before a file is read.
 */
#include "documents/ui/lineimportdialog.h"

#include "core/querymodel.h"
#include "documents/ui/goodsgrids.h"
#include "ui/desktop.h"
#include "ui/filedialogs.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Documents::LineImport::Status;

QLabel *symbol(QWidget *parent, const QString &text, const char *colour)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(colour)));
    return l;
}

void colourLink(QLabel *link, bool hovered)
{
    link->setStyleSheet(hovered ? QStringLiteral("color: red; text-decoration: underline;")
                                : QStringLiteral("color: blue; text-decoration: underline;"));
}

} // namespace

// Fills in only the texts and columns. stage, copy and templatePath stay empty, and the caller
// must set them before the dialog uses them, because calling an empty std::function throws.
LineImportDialog::Setup LineImportDialog::goodsLines(const QString &objectName, const QString &title,
                                                     const QString &goods, const QString &document, bool prices)
{
    Setup s;
    s.objectName = objectName;
    s.title = title;
    // The two-argument arg() replaces both markers in one pass, so a "%2" inside the goods text
    // would not be taken for the document's place.
    s.help = QStringLiteral("操作说明：\n"
                            "1. 按照软件提供的Excel模板填写%1；工作表的名称须与文件名相同。\n"
                            "2. 点击“打开文件(F2)”选择填好的Excel文件，软件会逐行检查数据。\n"
                            "3. 点击“下一步”查看检查结果，再点击“导入(F5)”把可以导入的商品加入当前%2。")
                 .arg(goods, document);
    s.columns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
                 {QStringLiteral("g_name"), QStringLiteral("商品名称"), 150},
                 {QStringLiteral("dw_name"), QStringLiteral("单位"), 50},
                 {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80}};
    // Appended between the specification and the quantity, so the order with prices is code, name,
    // unit, specification, price, quantity, note.
    if (prices)
        s.columns.append({QStringLiteral("ts_dj"), QStringLiteral("单价"), 70});
    s.columns.append({{QStringLiteral("ts_sl"), QStringLiteral("数量"), 70},
                      {QStringLiteral("ts_note"), QStringLiteral("提示信息"), 160}});
    return s;
}

LineImportDialog::LineImportDialog(const Setup &setup, QWidget *parent)
    : QilanForm(parent)
    , m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.title);

    grpStep1 = new QGroupBox(QStringLiteral("第一步：准备导入数据"), this);
    grpStep1->setObjectName(QStringLiteral("grpStep1"));
    auto *help = new QLabel(setup.help, grpStep1);
    help->setWordWrap(true);
    lblTemplate = new QLabel(QStringLiteral("软件提供的Excel模板"), grpStep1);
    lblTemplate->setObjectName(QStringLiteral("lblTemplate"));
    lblTemplate->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the hover colour and the click on the template link are
    // both handled in eventFilter().
    lblTemplate->installEventFilter(this);
    colourLink(lblTemplate, false);
    btnOpen = GoodsGrids::button(grpStep1, QStringLiteral("btnOpen"), QStringLiteral("打开文件(F2)"));
    btnNext = GoodsGrids::button(grpStep1, QStringLiteral("btnNext"), QStringLiteral("下一步(&N)"));
    btnCancel = GoodsGrids::button(grpStep1, QStringLiteral("btnCancel"), QStringLiteral("取消(Esc)"));
    auto *step1 = new QVBoxLayout(grpStep1);
    step1->addWidget(help);
    step1->addWidget(lblTemplate);
    step1->addStretch();
    step1->addLayout(GoodsGrids::buttonRow({btnOpen, btnNext, btnCancel}));

    grpStep2 = new QGroupBox(QStringLiteral("选择要导入的 商品"), this);
    grpStep2->setObjectName(QStringLiteral("grpStep2"));
    auto *legend = new QHBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("符号："), grpStep2));
    legend->addWidget(symbol(grpStep2, QStringLiteral("√"), "green"));
    legend->addWidget(new QLabel(QStringLiteral("表示数据正确"), grpStep2));
    legend->addWidget(symbol(grpStep2, QStringLiteral("!"), "darkorange"));
    legend->addWidget(new QLabel(QStringLiteral("表示数据存在问题，但可导入"), grpStep2));
    legend->addWidget(symbol(grpStep2, QStringLiteral("×"), "red"));
    legend->addWidget(new QLabel(QStringLiteral("表示不可导入"), grpStep2));
    legend->addWidget(new QLabel(QStringLiteral("“提示信息”列有详细说明"), grpStep2));
    legend->addStretch();
    cxGridView = new QilanGrid(grpStep2);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setRowNumbers(true);
    // The sign goes first and the status code ts_dzl last, with no caption and zero width: it is
    // there for the colour function below, not for reading.
    cxGridView->setColumns(QList<GridColumn>{{QStringLiteral("ts_fh"), QStringLiteral(" "), 30}} + setup.columns
                           + QList<GridColumn>{{QStringLiteral("ts_dzl"), QString(), 0, QString(), true}});
    // Colours the sign column only; other fields get an invalid QColor, meaning no colour of their
    // own. A status that is neither Importable nor Warned ends up red.
    cxGridView->setForeground([this](int sourceRow, const QString &field) {
        if (field != QLatin1String("ts_fh"))
            return QColor();
        const int status = cxGridView->model()->sourceValue(sourceRow, QStringLiteral("ts_dzl")).toInt();
        return status == Status::Importable ? QColor(Qt::darkGreen)
             : status == Status::Warned     ? QColor(255, 140, 0)
                                            : QColor(Qt::red);
    });
    GoodsGrids::stretch(cxGridView, QStringLiteral("ts_note"));
    m_rows = GoodsGrids::ownModel(cxGridView);
    btnPrior = GoodsGrids::button(grpStep2, QStringLiteral("btnPrior"), QStringLiteral("上一步(&P)"));
    btnImport = GoodsGrids::button(grpStep2, QStringLiteral("btnImport"), QStringLiteral("导入(F5)"));
    btnCancel2 = GoodsGrids::button(grpStep2, QStringLiteral("btnCancel2"), QStringLiteral("取消(Esc)"));
    auto *step2 = new QVBoxLayout(grpStep2);
    step2->addLayout(legend);
    step2->addWidget(cxGridView, 1);
    step2->addLayout(GoodsGrids::buttonRow({btnPrior, btnImport, btnCancel2}));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grpStep1);
    layout->addWidget(grpStep2);
    resize(760, 460);

    connect(btnOpen, &QPushButton::clicked, this, &LineImportDialog::openFile);
    connect(btnNext, &QPushButton::clicked, this, &LineImportDialog::nextStep);
    // Going back forgets the file read: Next stays disabled until another file is read without
    // error. The counts are cleared too because confirm() calls importRows() whichever page is
    // shown, and a zero total makes it stop there.
    connect(btnPrior, &QPushButton::clicked, this, [this] {
        totalRows = failedRows = 0;
        btnNext->setEnabled(false);
        showStep(1);
    });
    connect(btnImport, &QPushButton::clicked, this, &LineImportDialog::importRows);
    for (QPushButton *b : {btnCancel, btnCancel2})
        connect(b, &QPushButton::clicked, this, &QDialog::close);
}

void LineImportDialog::FormActivate()
{
    totalRows = failedRows = 0;
    // The constructor puts both group boxes into the layout and hides neither, so this call is
    // what reduces the dialog to its first page.
    showStep(1);
    btnNext->setEnabled(false);
}

void LineImportDialog::FormClose()
{
    // An empty result replaces the listed rows, so they are not held after the dialog closes.
    m_rows->setResult(QueryResult());
}

void LineImportDialog::showStep(int step)
{
    grpStep1->setVisible(step == 1);
    grpStep2->setVisible(step == 2);
}

void LineImportDialog::openFile()
{
    const QString path = FileDialogs::getOpenFileName(this, QStringLiteral("打开文件"), QString(),
                                                      QStringLiteral("Excel 文件 (*.xls *.xlsx)"));
    // An empty path means the file dialog was cancelled; the counts and the Next button then keep
    // the state of the previous file.
    if (!path.isEmpty())
        readFile(path);
}

void LineImportDialog::readFile(const QString &path)
{
    const Documents::LineImport::Examined e = m_setup.stage(path, m_operator);
    totalRows = e.total;
    failedRows = e.failures;
    // Only an error of the whole file blocks the next step. Failed rows do not: with 10 rows and 3
    // failures but no error, Next is enabled and the list shows the status of each row.
    btnNext->setEnabled(e.error.isEmpty());
    if (!e.error.isEmpty())
        Msg::info(this, e.error);
}

void LineImportDialog::nextStep()
{
    showStep(2);
    // The rows are read back by operator name on each visit to the page, so the list shows what is
    // stored, not a copy kept from readFile().
    GoodsGrids::open(this, m_rows, [this] { Documents::LineImport::openExamined(*m_rows, m_operator); });
}

void LineImportDialog::importRows()
{
    // Zero stands for an empty workbook as well as for no file read since the dialog was activated
    // or the operator went back.
    if (totalRows == 0) {
        Msg::info(this, QStringLiteral("模板中没有数据，不能进行导入操作！"));
        return;
    }
    // A refusal shows its message and leaves the dialog open with its counts intact, so the
    // operator can try again.
    if (const Documents::PostingOutcome copied = m_setup.copy(m_number, m_operator); !copied) {
        Msg::warn(this, copied.error);
        return;
    }
    Msg::info(this, Documents::LineImport::summary(totalRows, failedRows));
    // Cleared only after the summary, which is built from both counts.
    totalRows = failedRows = 0;
    accept();
}

void LineImportDialog::keyPressEvent(QKeyEvent *event)
{
    // Only a plain F2 opens a file; Shift+F2, for example, goes on to the base class with the
    // other keys.
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F2) {
        openFile();
        return;
    }
    QilanForm::keyPressEvent(event);
}

bool LineImportDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblTemplate) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
            colourLink(lblTemplate, event->type() == QEvent::Enter);
        else if (event->type() == QEvent::MouseButtonRelease)
            Desktop::openTemplate(this, m_setup.templatePath());
    }
    // The label's events are observed, not consumed: the base class decides the result, so the
    // label still gets its normal handling.
    return QilanForm::eventFilter(watched, event);
}
