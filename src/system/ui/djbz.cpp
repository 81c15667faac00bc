/*
 * Lets the operator keep a list of common remark phrases and pick one, or an earlier remark, as
 * the answer to the caller. Each static open() hands its input to the window, runs it and reads
 * the answer from a member that is emptied on activation. The list window opens its two queries on
 * activation and closes them on closing. After a phrase is added or changed, the entry dialog
 * returns its code, with which the list is read again and put on that row.
 */
#include "system/ui/djbz.h"

#include "core/querymodel.h"
#include "system/djbz.h"
#include "ui/remarkpicker.h"
#include "ui/inputfilter.h"
#include "ui/windowentry.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/reported.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default, so Enter in a field or grid could press one of them;
    // this turns that off.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *rightRow(const QList<QWidget *> &widgets)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *w : widgets)
        row->addWidget(w);
    return row;
}

} // namespace

TF_Djbz::TF_Djbz(QWidget *parent)
    : QilanForm(parent)
    , m_phrases(new QueryModel(this))
    , m_history(new QueryModel(this))
{
    setWindowTitle(QStringLiteral("单据备注信息设置"));
    resize(520, 420);
    tabs = new QTabWidget(this);
    // Created without a parent: addTab() below hands both grids to the tab widget, which then owns
    // them.
    phraseGrid = new QilanGrid;
    phraseGrid->setObjectName(QStringLiteral("cxGrid1"));
    phraseGrid->setColumns({{QStringLiteral("dj_sn"), QStringLiteral("编号"), 80},
                            {QStringLiteral("dj_name"), QStringLiteral("内容"), 320}});
    historyGrid = new QilanGrid;
    historyGrid->setObjectName(QStringLiteral("cxGrid2"));
    historyGrid->setColumns({{QStringLiteral("j_note"), QStringLiteral("内容"), 400}});
    historyGrid->setRowNumbers(true);
    tabs->addTab(phraseGrid, QStringLiteral("单据常用备注信息"));
    tabs->addTab(historyGrid, QStringLiteral("单据备注录入历史"));
    auto *btnAdd = button(this, "btnAdd", QStringLiteral("新增"));
    auto *btnModi = button(this, "btnModi", QStringLiteral("修改"));
    auto *btnDele = button(this, "btnDele", QStringLiteral("删除"));
    auto *btnOK = button(this, "btnOK", QStringLiteral("确定"));
    auto *btnCancel = button(this, "btnCancel", QStringLiteral("取消"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(tabs, 1);
    v->addLayout(rightRow({btnAdd, btnModi, btnDele, btnOK, btnCancel}));
    connect(btnAdd, &QPushButton::clicked, this, &TF_Djbz::addPhrase);
    connect(btnModi, &QPushButton::clicked, this, &TF_Djbz::modifyPhrase);
    connect(btnDele, &QPushButton::clicked, this, &TF_Djbz::deletePhrase);
    connect(btnOK, &QPushButton::clicked, this, &TF_Djbz::choose);
    // Only the phrase grid picks on a double click; a remark from the history is taken with the OK
    // button.
    connect(phraseGrid, &QilanGrid::rowDoubleClicked, this, &TF_Djbz::choose);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Djbz::FormActivate()
{
    m_chosen.clear();
    tabs->setCurrentIndex(0);
    reload();
    // The history is opened once per showing and is not part of reload(), because the buttons here
    // change only phrases.
    runReported(this, [&] { Djbz::openHistory(*m_history); });
    historyGrid->setSourceModel(m_history);
}

void TF_Djbz::FormClose()
{
    m_phrases->close();
    m_history->close();
}

// Reads the phrases again and, when a code is given, stands on that row. Without a code, as on
// activation or after a deletion, no row is looked up.
void TF_Djbz::reload(const QString &sn)
{
    runReported(this, [&] { Djbz::openPhrases(*m_phrases); });
    phraseGrid->setSourceModel(m_phrases);
    if (!sn.isEmpty())
        phraseGrid->locate(QStringLiteral("dj_sn"), sn);
}

void TF_Djbz::addPhrase()
{
    // Leaving the dialog without saving gives nothing, and then the list is neither read again nor
    // moved.
    if (const auto saved = TF_Djbz_Add::open(this))
        reload(*saved);
}

void TF_Djbz::modifyPhrase()
{
    if (phraseGrid->rowCount() == 0)
        return;
    if (const auto saved = TF_Djbz_Add::open(this, phraseGrid->value(QStringLiteral("dj_sn")).toString()))
        reload(*saved);
}

void TF_Djbz::deletePhrase()
{
    if (phraseGrid->rowCount() == 0 || !Msg::ask(this, QStringLiteral("您确定要删除当前备注信息吗！")))
        return;
    if (const Documents::PostingOutcome removed = Djbz::remove(phraseGrid->value(QStringLiteral("dj_sn")).toString());
        !removed)
        Msg::warn(this, removed.error);
    // Runs after a refused deletion too, so the grid shows what is really stored in either case.
    reload();
}

void TF_Djbz::choose()
{
    // The open page decides both the grid and the column: dj_name for phrases, j_note for the
    // history. With no rows the answer is an empty text but is still accepted, so open() returns
    // "" and not nothing; a caller has to tell these two apart.
    QilanGrid *g = tabs->currentIndex() == 0 ? phraseGrid : historyGrid;
    m_chosen = g->rowCount() == 0
                   ? QString()
                   : g->value(tabs->currentIndex() == 0 ? QStringLiteral("dj_name") : QStringLiteral("j_note")).toString();
    accept();
}

// ------------------------------------------------------------- add dialog

TF_Djbz_Add::TF_Djbz_Add(QWidget *parent)
    : QilanForm(parent)
{
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    // The limit comes from the same module that stores the phrase, so the field takes no more
    // characters than that module names.
    tname->setMaxLength(Djbz::maxLength());
    TypingFilter::install(tname);
    auto *btnOK = button(this, "btnOK", QStringLiteral("保存(F5)"));
    auto *btnCancel = button(this, "btnCancel", QStringLiteral("退出(Esc)"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("内容：")));
    row->addWidget(tname, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addLayout(rightRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &TF_Djbz_Add::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    watchEdits(this);
}

std::optional<QString> TF_Djbz_Add::open(QWidget *parent, const QString &phraseSn)
{
    Windows::Opening<TF_Djbz_Add> w(parent);
    // Set before run(), because FormActivate() decides by it between changing and adding.
    w->m_phraseSn = phraseSn;
    if (!w.run())
        return std::nullopt;
    return w->m_saved;
}

void TF_Djbz_Add::FormActivate()
{
    m_saved.clear();
    if (!m_phraseSn.isEmpty()) {
        setWindowTitle(QStringLiteral("修改常用备注信息"));
        runReported(this, [&] { tname->setText(Djbz::textOf(m_phraseSn)); });
    } else {
        setWindowTitle(QStringLiteral("增加常用备注信息"));
        tname->clear();
    }
    tname->setFocus();
    // Comes after the field is filled, so that loading the text does not count as an unsaved edit.
    markSaved();
}

void TF_Djbz_Add::save()
{
    const Documents::PostingOutcome r = !m_phraseSn.isEmpty() ? Djbz::modify(m_phraseSn, tname->text()) : Djbz::add(tname->text());
    // A refused phrase leaves the dialog open with the text intact, so the operator can correct
    // it.
    if (!r.ok) {
        Msg::info(this, r.error);
        return;
    }
    // The outcome's number is the code of the phrase; open() passes it on for reload() to find the
    // row.
    m_saved = r.number;
    accept();
}

std::optional<QString> TF_Djbz::open(QWidget *parent, const RemarkPicker::Request &request)
{
    Windows::Opening<TF_Djbz> w(parent);
    w->m_tag = request.tag;
    if (!w.run())
        return std::nullopt;
    // Copied into the returned optional while the window still exists.
    return w->m_chosen;
}

