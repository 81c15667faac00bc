/*
 * Shows the entries of one dictionary, adds and deletes them, and passes the chosen name to a
 * combo box of the window that opened the list. One list class and one add dialog serve units,
 * colours and specifications: captions, column names and questions come from Dictionary::info, and
 * the subclasses only fix the kind. After each change the grid is reloaded first and the opener's
 * box refilled second, because the refill takes its selection from the grid's current row.
 */
#include "masterdata/ui/dictionarywindow.h"

#include "core/querymodel.h"
#include "ui/inputfilter.h"
#include "masterdata/ui/spxxgl_buttons.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DictionaryList::DictionaryList(Dictionary::Kind kind, QWidget *parent)
    : ListForm(parent, QStringLiteral("cxGridView"))
    , m_kind(kind)
    , m_rows(new QueryModel(this))
{
    const Dictionary::Info &d = Dictionary::info(kind);
    setObjectName(d.listClass);
    setWindowTitle(d.listCaption);
    cxGridView = grid();
    cxGridView->setColumns({{d.codeColumn, QStringLiteral("编号"), 80}, {d.nameColumn, d.nameCaption, 160}});
    QPushButton *add = list()->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { addEntry(); });
    QPushButton *del = list()->addButton(QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { deleteEntry(); });
    QPushButton *ok = list()->addButton(QStringLiteral("btnOK"), QStringLiteral("确定"), [this] { choose(); });
    list()->addButtonStretch();
    list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    cxGridView->mirrorButtons({add, del, nullptr, ok});
    connect(cxGridView, &QilanGrid::rowDoubleClicked, this, &DictionaryList::choose);
}

void DictionaryList::FormActivate()
{
    list()->show([this] {
        Dictionary::openList(*m_rows, m_kind);
        return m_rows;
    });
}

void DictionaryList::FormClose()
{
    m_rows->close();
}

// A null combo is accepted, as the list can also be opened without a box to fill.
void DictionaryList::refillCombo(QComboBox *combo, Dictionary::Kind kind, const QString &select)
{
    if (!combo)
        return;
    // Signals stay blocked until the method returns, so slots connected to the box do not react to
    // the clearing and the half-filled states in between.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItem(Dictionary::info(kind).firstItem);
    combo->addItems(Dictionary::names(kind));
    // Index 0 is the fixed first item, so with names A and B the text B gives 2. An empty or
    // unknown name gives -1, which selects nothing.
    const int i = select.isEmpty() ? -1 : combo->findText(select);
    combo->setCurrentIndex(i);
    // An editable box has a text of its own, which is emptied too when no item matches.
    if (combo->isEditable() && i < 0)
        combo->setEditText(QString());
}

QComboBox *DictionaryList::openerCombo() const
{
    return m_opener;
}

// With no current row the name passed is empty, and the box ends up with no selection.
void DictionaryList::refillOpener()
{
    refillCombo(openerCombo(), m_kind,
                cxGridView->currentRow() >= 0 ? cxGridView->value(Dictionary::info(m_kind).nameColumn).toString() : QString());
}

void DictionaryList::choose()
{
    if (cxGridView->currentRow() < 0)
        return;
    // The box is refilled before the window is accepted, while the grid still has the chosen row.
    refillOpener();
    accept();
}

void DictionaryList::addEntry()
{
    bool added = false;
    switch (m_kind) {
    case Dictionary::Kind::Unit: added = TF_Dwgl_Add::open(this); break;
    case Dictionary::Kind::Colour: added = TF_Color_Add::open(this); break;
    case Dictionary::Kind::Spec: added = TF_Ggxh_Add::open(this); break;
    }
    if (!added)
        return;
    list()->reload();
    // This has to come between the reload and the refill: it makes the new entry the current row,
    // and so the one selected in the opener's box.
    cxGridView->setCurrentRow(0); // newest first
    refillOpener();
}

// A refused delete shows its message and then goes on like a successful one: the list is read
// again, the cursor moves to the first row, and the opener's box selects that name, or nothing if
// the list is empty.
void DictionaryList::deleteEntry()
{
    if (cxGridView->currentRow() < 0)
        return;
    const Dictionary::Info &d = Dictionary::info(m_kind);
    if (!Msg::ask(this, d.deleteQuestion))
        return;
    const Documents::PostingOutcome o = Dictionary::remove(m_kind, cxGridView->value(d.codeColumn).toString());
    if (!o.ok)
        Msg::info(this, o.error);
    list()->reload();
    if (cxGridView->rowCount() > 0)
        cxGridView->setCurrentRow(0);
    refillOpener();
}

DictionaryAdd::DictionaryAdd(Dictionary::Kind kind, QWidget *parent)
    : QilanForm(parent)
    , m_kind(kind)
{
    const Dictionary::Info &d = Dictionary::info(kind);
    setObjectName(d.addClass);
    setWindowTitle(d.addCaption);
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(64);
    if (d.filteredInput)
        TypingFilter::install(tname);
    QPushButton *save = nullptr;
    // saveExitRow hands back the save button through the pointer, so it must run before the
    // connect below.
    QHBoxLayout *buttons = saveExitRow(this, &save);
    auto *form = new QFormLayout;
    form->addRow(d.addLabel, tname);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &DictionaryAdd::confirm);
}

void DictionaryAdd::FormActivate()
{
    tname->clear();
}

// The text goes to Dictionary::add as typed. On a refusal the dialog stays open with it, so the
// user can correct the name; accepting is what tells addEntry to reload.
void DictionaryAdd::confirm()
{
    const Documents::PostingOutcome o = Dictionary::add(m_kind, tname->text());
    if (!o.ok) {
        Msg::info(this, o.error);
        return;
    }
    accept();
}

// Each window is opened through its own class, so the kind known at run time is mapped to a type
// here. A new kind needs a case here and in addEntry.
void openDictionary(Dictionary::Kind kind, QWidget *parent, QComboBox *combo)
{
    switch (kind) {
    case Dictionary::Kind::Unit: TF_Dwgl::open(parent, combo); break;
    case Dictionary::Kind::Colour: TF_Color::open(parent, combo); break;
    case Dictionary::Kind::Spec: TF_Ggxh::open(parent, combo); break;
    }
}
