/*
 * Builds two dialogs that document kinds share, with their differences supplied by a Setup of
 * captions, object names and callbacks. The filter refills its boxes on each activation, and
 * choice() reads them back with the "all" items turned into empty texts. The name picker reads its
 * rows through the Setup, narrows them by the typed key and holds the picked name for
 * chosenName(). The callbacks are called without a test for being set, so a Setup must supply
 * them.
 */
#include "documents/ui/documentfilter.h"

#include "core/dberror.h"
#include "core/lookup.h"
#include "core/querymodel.h"
#include "documents/choices.h"
#include "documents/ui/goodsgrids.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/combofill.h"
#include "ui/datemenuui.h"
#include "ui/grid.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void addFilterRow(QGridLayout *layout, int row, const QString &caption, QWidget *field)
{
    layout->addWidget(new QLabel(caption), row, 0);
    layout->addWidget(field, row, 1);
}

}

// ------------------------------------------------------------ filter dialog

DocumentFilterDialog::DocumentFilterDialog(const Setup &setup, QWidget *parent)
    : QilanForm(parent)
    , m_setup(setup)
{
    if (!setup.objectName.isEmpty())
        setObjectName(setup.objectName);
    setWindowTitle(QStringLiteral("查找"));
    tdate1 = dayPicker(this, "tdate1");
    tdate2 = dayPicker(this, "tdate2");
    partyEdit = new QLineEdit(this);
    partyEdit->setObjectName(setup.partyName);
    partyEdit->setMaxLength(32);
    TypingFilter::install(partyEdit);
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    operatorBox = new QComboBox(this);
    operatorBox->setObjectName(setup.operatorName);
    auto *btnGhs = GoodsGrids::button(this, QStringLiteral("btnGhs"), QStringLiteral("..."));
    auto *form = new QGridLayout;
    auto *dates = new QHBoxLayout;
    dates->addWidget(tdate1);
    dates->addWidget(new QLabel(setup.toCaption, this));
    dates->addWidget(tdate2);
    form->addWidget(new QLabel(setup.dateCaption, this), 0, 0);
    form->addLayout(dates, 0, 1, 1, 2);
    // The period holds row 0. With partyFirst the party takes row 1, the warehouse 2 and the
    // operator 3; otherwise the warehouse takes 1, the operator 2 and the party 3.
    const int partyRow = setup.partyFirst ? 1 : 3;
    const int firstBox = setup.partyFirst ? 2 : 1;
    addFilterRow(form, partyRow, setup.partyCaption, partyEdit);
    form->addWidget(btnGhs, partyRow, 2);
    addFilterRow(form, firstBox, QStringLiteral("仓库名称："), comCk);
    addFilterRow(form, firstBox + 1, QStringLiteral("操  作  员："), operatorBox);
    auto *btnOK = GoodsGrids::button(this, QStringLiteral("btnOK"), QStringLiteral("查询(F5)"));
    auto *btnCancel = GoodsGrids::button(this, QStringLiteral("btnCancel"), QStringLiteral("退出(Esc)"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(GoodsGrids::buttonRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    // The picker opens 80 pixels left of and 45 below this dialog's position. Closing it without a
    // choice leaves the typed name as it was.
    connect(btnGhs, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> name = m_setup.pickParty(this, pos() + QPoint(-80, 45)))
            partyEdit->setText(*name);
    });
}

void DocumentFilterDialog::FormActivate()
{
    // Worked out on each activation, so the period follows the current day even if the dialog
    // object is kept.
    const auto range = m_setup.range(Clock::today());
    tdate1->setDate(range.first);
    tdate2->setDate(range.second);
    ComboSource ck = Documents::Choices::warehouses();
    ck.extraItem = QStringLiteral("所有仓库");
    ComboSource op = Documents::Choices::operators();
    op.extraItem = QStringLiteral("所有操作员");
    QString error;
    // A failure on the warehouses skips filling the operators, so at most one warning appears.
    if (!fillCombo(comCk, ck, &error) || !fillCombo(operatorBox, op, &error))
        Msg::warn(this, error);
    // Drops whatever an earlier activation left in the boxes, so filters aren't carried over.
    comCk->setCurrentIndex(0);
    operatorBox->setCurrentIndex(0);
    partyEdit->clear();
    partyEdit->setFocus();
}

DocumentFilterDialog::Choice DocumentFilterDialog::choice() const
{
    // The warehouse is answered by its key but the operator by the text shown. "所有仓库" and "所有操作员"
    // are recognised by kExtraItemKey, not by caption, and become "".
    const QString warehouse = comboKey(comCk);
    return {tdate1->date(), tdate2->date(), partyEdit->text().trimmed(),
            warehouse == kExtraItemKey ? QString() : warehouse,
            comboKey(operatorBox) == kExtraItemKey ? QString() : operatorBox->currentText()};
}

// ------------------------------------------------------------ name picker

NamePicker::NamePicker(const Setup &setup, QWidget *parent)
    : QilanForm(parent)
    , m_setup(setup)
    , m_rows(new QueryModel(this))
{
    if (!setup.objectName.isEmpty())
        setObjectName(setup.objectName);
    setWindowTitle(setup.title);
    resize(640, 400);
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setMaxLength(32);
    TypingFilter::install(tkey);
    tkey->setToolTip(setup.keyTip);
    tkey->setPlaceholderText(setup.keyPlaceholder);
    m_grid = new QilanGrid(this);
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    m_grid->setColumns(setup.columns);
    m_grid->setFooter(setup.footer);
    m_grid->setSourceModel(m_rows);
    auto *btnOK = GoodsGrids::button(this, setup.okName, QStringLiteral("确定(F5)"));
    auto *btnModi = GoodsGrids::button(this, setup.modifyName, QStringLiteral("修改(F9)"));
    auto *btnExit = GoodsGrids::button(this, setup.exitName, QStringLiteral("退出(Esc)"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(setup.keyCaption, this));
    top->addWidget(tkey, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(m_grid, 1);
    v->addLayout(GoodsGrids::buttonRow({btnModi, btnOK, btnExit}));
    // Filters the rows already read on every change of the text, without another query.
    connect(tkey, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_grid->setKeyword(t.trimmed(), m_setup.keyFields); });
    // The button, a double click and confirm() all end in choose(), so its check for an empty grid
    // covers the three.
    connect(btnOK, &QPushButton::clicked, this, &NamePicker::choose);
    connect(m_grid, &QilanGrid::rowDoubleClicked, this, &NamePicker::choose);
    connect(btnModi, &QPushButton::clicked, this, &NamePicker::modify);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void NamePicker::FormActivate()
{
    // Forgets the name of an earlier opening, so that chosenName() can't answer with it.
    m_chosen.clear();
    reload();
    // The key box keeps its text between activations. As that text hasn't changed, textChanged
    // doesn't fire, and the filter is applied by hand.
    m_grid->setKeyword(tkey->text().trimmed(), m_setup.keyFields);
    tkey->setFocus();
}

// Closes the rows with the window; the next FormActivate reads them again.
void NamePicker::FormClose() { m_rows->close(); }

void NamePicker::reload()
{
    // A failed read is only reported, and the window stays open.
    try {
        m_setup.read(*m_rows);
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
}

void NamePicker::keyPressEvent(QKeyEvent *event)
{
    // Only a plain F9 modifies; with Ctrl, Shift or Alt it goes to QilanForm like the other keys,
    // which the base class must still receive.
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F9)
        modify();
    else
        QilanForm::keyPressEvent(event);
}

void NamePicker::choose()
{
    // With no row shown, for instance when the key matches nothing, the window stays open and
    // nothing is chosen.
    if (m_grid->rowCount() == 0)
        return;
    // Stored before accept(), because the opener reads chosenName() once the dialog has ended.
    m_chosen = m_grid->value(m_setup.nameField).toString();
    accept();
}

void NamePicker::modify()
{
    if (m_grid->rowCount() == 0)
        return;
    // The party is passed by code, while choose() answers by name. The list is read again only
    // after a save, since a cancelled dialog changed nothing.
    if (m_setup.modify(this, m_grid->value(m_setup.codeField).toString()))
        reload();
}
