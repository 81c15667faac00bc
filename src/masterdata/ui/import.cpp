/*
 * Runs an Excel import on two stacked pages: the field page reads a workbook and ties its columns
 * to database fields, and the data page shows the staged rows to be ticked and imported. Ticks and
 * field choices go straight to the Import::Session, so the grids are views that are refilled from
 * it. Reading, staging and importing each go through runLong, which puts the work behind the
 * progress window. Derived wizards change the opening page, the options, the staging or the import
 * by overriding the virtual hooks. The staged query is closed before an import run and opened
 * again after it.
 */
#include "masterdata/ui/import.h"
#include "core/accountset.h"
#include "masterdata/importrows.h"
#include "ui/longjobdialog.h"

#include "core/querymodel.h"
#include "platform/apppaths.h"
#include "ui/desktop.h"
#include "ui/filedialogs.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The status column shows the status code as its picture.
class StatusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option from the model first; the text is then dropped and an icon
    // put in its place. Codes other than Imported and Refused all get the plain file icon.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int code = index.data(Qt::EditRole).toInt();
        QStyle *style = QApplication::style();
        option->text.clear();
        // The style gives room to an icon only when this flag is set, and the base class sets it
        // only if the model supplies a decoration of its own.
        option->features |= QStyleOptionViewItem::HasDecoration;
        if (code == Import::Imported)
            option->icon = style->standardIcon(QStyle::SP_DialogApplyButton);
        else if (code == Import::Refused)
            option->icon = style->standardIcon(QStyle::SP_MessageBoxCritical);
        else
            option->icon = style->standardIcon(QStyle::SP_FileIcon);
        option->decorationAlignment = Qt::AlignCenter;
    }
};

} // namespace

// Both pages must be built before they go into the stack, and connectActions comes last because it
// needs the widgets of both. The opening page is left to FormActivate: a call to the virtual
// firstPage from a constructor would not reach a derived class.
ImportWizard::ImportWizard(Import::Target target, const Texts &texts, QWidget *parent)
    : QilanForm(parent)
    , m_session(target)
    , m_texts(texts)
    , m_staged(new QueryModel(this))
{
    setWindowTitle(texts.caption);
    resize(620, 460);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));

    buildFieldPage();
    buildDataPage();

    m_pages->addWidget(m_fieldPage);
    m_pages->addWidget(m_dataPage);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    connectActions();
}

// The mapping grid has four columns: the tick, which also carries the mapping row's id, an empty
// cell, the Excel field name, and a combo box with the database fields. The top layout and the
// button row are kept as members so that derived wizards can add their own parts.
void ImportWizard::buildFieldPage()
{
    m_fieldPage = new QWidget(this);
    m_fieldPage->setObjectName(QStringLiteral("pageField"));
    m_fieldGroup = new QGroupBox(m_texts.fieldCaption, m_fieldPage);
    m_fieldGroup->setObjectName(QStringLiteral("groupField"));
    m_fieldTop = new QVBoxLayout;
    btnOpen = addButton(m_fieldPage, "btnOpen", QStringLiteral("打开文件"));
    cxGrid3 = new QTableWidget(0, 4, m_fieldPage);
    cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
    cxGrid3->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("Excel文件的字段"), QStringLiteral("数据库的字段")});
    cxGrid3->verticalHeader()->hide();
    cxGrid3->setColumnWidth(0, 30);
    cxGrid3->setColumnWidth(1, 30);
    cxGrid3->setColumnWidth(2, 220);
    cxGrid3->horizontalHeader()->setStretchLastSection(true);
    cxGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Typing into the cells is switched off. The tick boxes still work, because they depend on the
    // item's flags and not on the edit triggers.
    cxGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *groupLayout = new QVBoxLayout(m_fieldGroup);
    groupLayout->addLayout(m_fieldTop);
    groupLayout->addWidget(cxGrid3, 1);
    btnNext2 = addButton(m_fieldPage, "btnNext2", QStringLiteral("下一步"));
    m_fieldButtons = layPage(m_fieldPage, m_fieldGroup, {btnNext2}, "btnCancel3");
    // Position 0 lies before the row's stretch, so this button stands at the left edge, away from
    // the others.
    m_fieldButtons->insertWidget(0, btnOpen);
}

void ImportWizard::buildDataPage()
{
    m_dataPage = new QWidget(this);
    m_dataPage->setObjectName(QStringLiteral("pageData"));
    m_dataGroup = new QGroupBox(QStringLiteral("选择要导入的 %1资料").arg(m_texts.dataWord), m_dataPage);
    m_dataGroup->setObjectName(QStringLiteral("groupData"));
    cxGrid4 = new QilanGrid(m_dataPage);
    cxGrid4->setObjectName(QStringLiteral("cxGrid4"));
    // The id column comes last without caption or width; it is there so that the tick writer below
    // can tell which staged row a grid row stands for.
    cxGrid4->setColumns({{QStringLiteral("id_sele"), QString(), 30, {}, false, true, true},
                         {QStringLiteral("id_image"), QString(), 30},
                         {QStringLiteral("id_exceldata"), m_texts.keyCaption, 240},
                         {QStringLiteral("id_status"), QStringLiteral("导入状态"), 240},
                         {QStringLiteral("id"), {}, 0, {}, true}});
    cxGrid4->setSourceModel(m_staged);
    // Column 1 is id_image in the list above; if the columns are reordered, this index has to
    // follow.
    cxGrid4->view()->setItemDelegateForColumn(1, new StatusDelegate(cxGrid4));
    // A tick is written to the session before it counts. The row number refers to the source
    // model, hence sourceValue, and false goes back to the grid when the session refuses the
    // change.
    cxGrid4->setTickWriter([this](int sourceRow, const QString &, bool on) {
        const qint64 id = cxGrid4->model()->sourceValue(sourceRow, QStringLiteral("id")).toLongLong();
        const Documents::PostingOutcome ticked = m_session.setRowTicked(id, on);
        if (!ticked.ok) {
            Msg::info(this, ticked.error);
            return false;
        }
        updateImportButton();
        return true;
    });
    chkAll = new QCheckBox(QStringLiteral("全选"), m_dataPage);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    // Staging reads this box to decide whether the new rows start ticked, so a first run takes the
    // whole list unless the user clears it.
    chkAll->setChecked(true);
    m_dataOptions = new QHBoxLayout;
    m_dataOptions->addWidget(chkAll);
    m_dataNotes = new QVBoxLayout;
    auto *dataGroupLayout = new QVBoxLayout(m_dataGroup);
    dataGroupLayout->addWidget(cxGrid4, 1);
    dataGroupLayout->addLayout(m_dataNotes);
    btnPrev3 = addButton(m_dataPage, "btnPrev3", QStringLiteral("上一步"));
    btnImport = addButton(m_dataPage, "btnImport", QStringLiteral("导入"));
    layPage(m_dataPage, m_dataGroup, {btnPrev3, btnImport}, "btnCancel4")->insertLayout(0, m_dataOptions);
}

void ImportWizard::connectActions()
{
    connect(btnOpen, &QPushButton::clicked, this, &ImportWizard::btnOpenClick);
    connect(btnNext2, &QPushButton::clicked, this, &ImportWizard::setcxGrid4Value);
    connect(btnPrev3, &QPushButton::clicked, this, [this] { m_pages->setCurrentWidget(m_fieldPage); });
    connect(btnImport, &QPushButton::clicked, this, &ImportWizard::btnImportClick);
    // The clicked signal fires for the user's click only, not for setChecked. The rows are read
    // again even after a refusal, so the grid shows what the session really holds.
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        const Documents::PostingOutcome ticked = m_session.setAllTicked(on);
        if (!ticked.ok)
            Msg::info(this, ticked.error);
        reopenData();
        updateImportButton();
    });
    // itemChanged reports changes in every column, but only column 0 carries a tick and a mapping
    // id. A ticked row gets its combo box enabled and focused; an unticked one has it blanked and
    // disabled.
    connect(cxGrid3, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() != 0)
            return;
        const bool taken = item->checkState() == Qt::Checked;
        const Documents::PostingOutcome set = m_session.setMappingTaken(item->data(Qt::UserRole).toLongLong(), taken);
        if (!set.ok) {
            Msg::info(this, set.error);
            return;
        }
        auto *combo = qobject_cast<QComboBox *>(cxGrid3->cellWidget(item->row(), 3));
        if (!combo)
            return;
        if (!taken) {
            // Without the blocker, going back to the blank entry would fire the box's own handler
            // and call setMappingField as well.
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(0);
        }
        combo->setEnabled(taken);
        if (taken)
            combo->setFocus();
    });
    // A click anywhere in a ticked row leads to its combo box; rows without a tick have a disabled
    // box and are passed over.
    connect(cxGrid3, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (QWidget *combo = cxGrid3->cellWidget(row, 3); combo && combo->isEnabled())
            combo->setFocus();
    });
}

QPushButton *ImportWizard::addButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press one of them
    // unasked.
    b->setAutoDefault(false);
    return b;
}

QPushButton *ImportWizard::cancelButton(QWidget *parent, const char *name)
{
    QPushButton *b = addButton(parent, name, QStringLiteral("取消"));
    connect(b, &QPushButton::clicked, this, &QDialog::close);
    return b;
}

// The row starts with a stretch, so whatever the caller inserts at index 0 of the returned layout
// ends up on the left. The field page, for example, becomes: open button, stretch, next button,
// cancel button.
QHBoxLayout *ImportWizard::layPage(QWidget *page, QWidget *group, const QList<QWidget *> &buttons, const char *cancelName)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *b : buttons)
        row->addWidget(b);
    row->addWidget(cancelButton(page, cancelName));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group, 1);
    layout->addLayout(row);
    return row;
}

// The link's target is only a placeholder. A QLabel does not open links by itself by default but
// emits linkActivated, which leads to openTemplate.
QLabel *ImportWizard::templateLink(QWidget *parent)
{
    auto *link = new QLabel(QStringLiteral("<a href=\"template\">软件提供的Excel模板</a>"), parent);
    link->setObjectName(QStringLiteral("lblTemplate"));
    connect(link, &QLabel::linkActivated, this, &ImportWizard::openTemplate);
    return link;
}

// Each opening starts over: rows staged earlier are let go and the first page is shown. The
// mapping is reset here only if the wizard opens on the field page; with another first page, the
// derived class has to call enterFieldPage.
void ImportWizard::FormActivate()
{
    m_staged->close();
    m_pages->setCurrentWidget(firstPage());
    if (firstPage() == m_fieldPage)
        enterFieldPage();
}

void ImportWizard::FormClose()
{
    m_staged->close();
}

// The session's mapping is emptied before the grid is refilled from it. The next button stays off
// until openWorkbook has succeeded, so nothing can be staged without a workbook.
void ImportWizard::enterFieldPage()
{
    const Documents::PostingOutcome cleared = m_session.clearMapping();
    if (!cleared.ok)
        Msg::info(this, cleared.error);
    m_fieldGroup->setTitle(m_texts.fieldCaption);
    fillMapping();
    btnNext2->setEnabled(false);
    m_pages->setCurrentWidget(m_fieldPage);
}

void ImportWizard::openTemplate()
{
    // The customer import, for instance, asks for 模板文件/客户模板.xlsx.
    Desktop::openTemplate(this, AppPaths::fileOnDisk(QStringLiteral("模板文件/") + m_texts.templateFile));
}

void ImportWizard::btnOpenClick()
{
    const QString path = FileDialogs::getOpenFileName(this, QStringLiteral("打开"), QString(),
                                                      QStringLiteral("Excel 文件 (*.xls *.xlsx)"));
    // Cancelling the file dialog gives an empty path, and the present mapping then stays as it is.
    if (!path.isEmpty())
        openWorkbook(path);
}

// The job reports back by text alone, and an empty text means success. So `work` has to give a
// message with every refusal, or the refusal would pass as done. A cancelled job gets the fixed
// cancel message instead of the job's own.
Documents::PostingOutcome ImportWizard::runLong(const std::function<Documents::PostingOutcome(LongJob::Context &)> &work)
{
    const QString set = AccountSet::openPath();
    const LongJob::Outcome outcome = TF_LongJobDialog::run(this, windowTitle(), [&](LongJob::Context &job) {
        job.openAccountSet(set);
        const Documents::PostingOutcome done = work(job);
        return done.ok ? QString() : done.error;
    });
    if (outcome.ok())
        return Documents::PostingOutcome::done(QString());
    return Documents::PostingOutcome::refused(outcome.cancelled ? Import::Rows::cancelledMessage() : outcome.message);
}

// The read cannot be cancelled once it has begun. If it fails, the title, the mapping grid and the
// next button keep their former state; only a successful read refills them.
bool ImportWizard::openWorkbook(const QString &path)
{
    const Documents::PostingOutcome read = runLong([&](LongJob::Context &job) {
        job.stage(QStringLiteral("正在读取Excel文件，请稍候……"));
        job.setCancellable(false);
        return m_session.openWorkbook(path, &job);
    });
    if (!read.ok) {
        Msg::info(this, read.error);
        return false;
    }
    m_fieldGroup->setTitle(QStringLiteral("请选择要导入的字段（共%1个字段）").arg(m_session.columnCount()));
    fillMapping();
    btnNext2->setEnabled(true);
    return true;
}

void ImportWizard::fillMapping()
{
    // Setting items emits itemChanged, whose handler would write every tick straight back to the
    // session while the grid is being filled.
    const QSignalBlocker block(cxGrid3);
    // Dropping all rows first also removes the old combo boxes, whose handlers hold ids of the
    // former mapping.
    cxGrid3->setRowCount(0);
    const QList<Import::CatalogueEntry> catalogue = m_session.catalogue();
    const QList<Import::MappingRow> rows = m_session.mapping();
    cxGrid3->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const Import::MappingRow &m = rows.at(r);
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        tick->setCheckState(m.taken ? Qt::Checked : Qt::Unchecked);
        tick->setData(Qt::UserRole, m.id);
        cxGrid3->setItem(r, 0, tick);
        cxGrid3->setItem(r, 1, new QTableWidgetItem);
        cxGrid3->setItem(r, 2, new QTableWidgetItem(m.excelField));
        auto *combo = new QComboBox(cxGrid3);
        combo->setObjectName(QStringLiteral("comField%1").arg(r));
        // The blank entry must stay at index 0: it stands for no field, and both the fallback
        // below and the untick handler rely on that position.
        combo->addItem(QString(), QString());
        for (const Import::CatalogueEntry &e : catalogue)
            combo->addItem(e.caption, e.fieldId);
        // findData answers -1 for a field that is not in the catalogue, which then shows as the
        // blank entry.
        const int at = combo->findData(m.fieldId);
        combo->setCurrentIndex(at >= 0 ? at : 0);
        combo->setEnabled(m.taken);
        // The id is copied because `m` refers into a local list that is gone by the time the
        // signal fires.
        const qint64 id = m.id;
        // Connected only after the current index is set. The blocker above covers the grid but not
        // its combo boxes, so an earlier connection would write each field back while filling.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, id] {
            const Documents::PostingOutcome set = m_session.setMappingField(id, combo->currentData().toString());
            if (!set.ok)
                Msg::info(this, set.error);
        });
        cxGrid3->setCellWidget(r, 3, combo);
    }
}

void ImportWizard::reopenData()
{
    runReported(this, [&] { Import::openStaged(*m_staged); });
}

void ImportWizard::updateImportButton()
{
    // Rows ticked one by one may be imported too, not only a whole list.
    btnImport->setEnabled(chkAll->isChecked() || m_session.anyTicked());
}

// The options and the tick box are read here on the GUI thread and passed on as values. If staging
// is refused, the wizard stays on the field page; otherwise the rows are loaded and the button set
// before the data page appears.
void ImportWizard::setcxGrid4Value()
{
    applyOptions();
    const bool tickAll = chkAll->isChecked();
    const Documents::PostingOutcome staged = runLong([&](LongJob::Context &job) {
        job.stage(QStringLiteral("正在读取数据，请稍候……"));
        return stageRows(tickAll, &job);
    });
    if (!staged.ok) {
        Msg::info(this, staged.error);
        return;
    }
    m_dataGroup->setTitle(QStringLiteral("选择要导入的 %1资料（共%2条记录）").arg(m_texts.dataWord).arg(stagedRows()));
    reopenData();
    updateImportButton();
    m_pages->setCurrentWidget(m_dataPage);
}

// An empty list ends here with a message, before any job starts. Otherwise the options are handed
// over once more, since they may have changed on the data page after staging.
void ImportWizard::btnImportClick()
{
    if (stagedRows() == 0) {
        Msg::info(this, Import::emptyDataMessage());
        return;
    }
    applyOptions();
    // The list lets go of its rows while the run writes and may roll back.
    m_staged->close();
    Import::Session::Outcome out;
    const Documents::PostingOutcome ran = runLong([&](LongJob::Context &job) {
        job.stage(QStringLiteral("正在导入数据，请稍候……"));
        out = importStaged(&job);
        // The job itself counts as done even if the import was refused; that result travels in
        // `out`. So `ran` fails only when the job broke off or was cancelled, and its message then
        // replaces whatever `out` holds.
        return Documents::PostingOutcome::done(QString());
    });
    if (!ran.ok) {
        out.ok = false;
        out.error = ran.error;
    }
    // The rows are reopened after failure as well as success, and before the message, so the
    // statuses are already visible behind it.
    reopenData();
    updateImportButton();
    Msg::info(this, out.ok ? out.summary.text() : out.error);
    if (out.ok && m_closeAfterImport)
        close();
}

// One flag picks the target and every text, and listQuery is left empty. The base constructor has
// already built both pages, so their layouts can be extended in the body.
PartnerImportWizard::PartnerImportWizard(bool customers, QWidget *parent)
    : ImportWizard(customers ? Import::Target::Customers : Import::Target::Suppliers,
                   Texts{customers ? QStringLiteral("导入客户数据") : QStringLiteral("导入供货商信息"),
                         customers ? QStringLiteral("客户模板.xlsx") : QStringLiteral("供货商模板.xlsx"),
                         customers ? QStringLiteral("客户") : QStringLiteral("供货商"),
                         customers ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"),
                         QStringLiteral("请选择要导入的字段")},
                   parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Excel表格的第一行为标题信息,即导入数据的项目名称"), m_fieldPage));
    row->addStretch();
    row->addWidget(templateLink(m_fieldPage));
    m_fieldTop->addLayout(row);
    auto *note = new QLabel(customers ? QStringLiteral("说明：不能导入重复的客户名称") : QStringLiteral("说明：不能导入重复的供货商名称"),
                            m_dataPage);
    note->setObjectName(QStringLiteral("lblNote"));
    m_dataNotes->addWidget(note);
}
