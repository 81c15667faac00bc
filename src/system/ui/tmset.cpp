/*
 * Edits the layout of a barcode label: paper, title, code and foot. The stored layout travels
 * through one Labels::Layout value: showLayout puts it into the controls and shown() collects it
 * again for saving or for a test preview. When nothing is stored, the defaults of Labels::Layout
 * are shown. Filling the controls from the program must not look like typing, so showLayout raises
 * m_showing and FormActivate calls markSaved afterwards.
 */
#include "system/ui/tmset.h"

#include "core/dberror.h"
#include "system/ui/labelsheet.h"
#include "ui/named.h"
#include "ui/messages.h"
#include "ui/printservice.h"
#include "ui/reported.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The range replaces QSpinBox's default upper limit of 99. A larger value set by the program is
// cut to fit: 12000 would be shown, and later saved, as 9999.
QSpinBox *whole(QWidget *parent, const char *name)
{
    auto *s = named(new QSpinBox(parent), name);
    s->setRange(0, 9999);
    return s;
}

// The index itself is kept in the layout as titleAlign or footAlign: 0 is centred, 1 left, 2
// right. Changing the order of the items would change the meaning of layouts already stored.
QComboBox *alignCombo(QWidget *parent, const char *name)
{
    auto *c = named(new QComboBox(parent), name);
    c->addItems({QStringLiteral("居中"), QStringLiteral("左对齐"), QStringLiteral("右对齐")});
    return c;
}

QPlainTextEdit *memo(QWidget *parent, const char *name)
{
    auto *m = named(new QPlainTextEdit(parent), name);
    m->setMaximumHeight(60);
    return m;
}

// A group of captioned controls with its own "应用(F5)" button.
QGroupBox *group(QWidget *parent, const QString &caption, const QList<QPair<QString, QWidget *>> &rows, const char *applyName,
                 QPushButton **apply)
{
    // Row i of the grid holds rows[i], and the button goes into the row after the last one: five
    // rows fill 0 to 4 and the button sits in row 5. An empty caption leaves column 0 blank. The
    // controls were created as children of the window; adding them to this layout makes them
    // children of the group box.
    auto *g = new QGroupBox(caption, parent);
    auto *grid = new QGridLayout(g);
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].first.isEmpty())
            grid->addWidget(new QLabel(rows[i].first, g), i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    *apply = named(new QPushButton(QStringLiteral("应用(F5)"), g), applyName);
    grid->addWidget(*apply, int(rows.size()), 1, Qt::AlignRight);
    return g;
}

}

TF_Tmset::TF_Tmset(QWidget *parent) : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("麒澜条码打印"));
    pwidth = whole(this, "pwidth");
    pheight = whole(this, "pheight");
    pnum = whole(this, "pnum");
    // A row holds at least one label, so the general lower limit of 0 is raised; a stored 0 would
    // be shown as 1.
    pnum->setMinimum(1);
    ppadding = whole(this, "ppadding");
    chkTitle = named(new QCheckBox(QStringLiteral("显示条码标题"), this), "chkTitle");
    title = memo(this, "title");
    tleft = whole(this, "tleft");
    ttop = whole(this, "ttop");
    tpadding = whole(this, "tpadding");
    comTitle = alignCombo(this, "comTitle");
    ccode = named(new QLineEdit(this), "ccode");
    // Typing is limited to digits, 20 at most; the empty text is accepted too.
    ccode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,20}")), ccode));
    cleft = whole(this, "cleft");
    ctop = whole(this, "ctop");
    cheight = whole(this, "cheight");
    comCode = named(new QComboBox(this), "comCode");
    // The index of the chosen name is what gets stored as codeType, so the order of
    // codeTypeNames() matters.
    comCode->addItems(Labels::codeTypeNames());
    chkCode = named(new QCheckBox(QStringLiteral("显示条码内容"), this), "chkCode");
    chkFoot = named(new QCheckBox(QStringLiteral("显示条码脚注"), this), "chkFoot");
    foot = memo(this, "foot");
    fleft = whole(this, "fleft");
    ftop = whole(this, "ftop");
    fpadding = whole(this, "fpadding");
    comFoot = alignCombo(this, "comFoot");

    // Must follow the creation of all the controls above, since buildGroups only places the
    // pointers it finds in the members.
    QGridLayout *groups = buildGroups();

    auto *btnSave = named(new QPushButton(QStringLiteral("保存设置(F2)"), this), "btnSave");
    auto *btnDefault = named(new QPushButton(QStringLiteral("恢复默认(F3)"), this), "btnDefault");
    auto *btnTest = named(new QPushButton(QStringLiteral("打印测试(F4)"), this), "btnTest");
    auto *btnExit = named(new QPushButton(QStringLiteral("退出(Esc)"), this), "btnExit");
    auto *buttons = buttonsAtRight({btnSave, btnDefault, btnTest, btnExit});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TF_Tmset::btnSaveClick);
    // Restoring the defaults changes only the controls; the stored layout stays until a save. The
    // edit is marked here because the memos' handler below keeps quiet while showLayout fills
    // them.
    connect(btnDefault, &QPushButton::clicked, this, [this] {
        setDefaultValue();
        markEdited();
    });
    connect(btnTest, &QPushButton::clicked, this, &TF_Tmset::btnTestClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    // Changes to the two memos are reported by hand. They count only while the window is visible
    // and the program is not filling the boxes itself.
    for (QPlainTextEdit *e : {title, foot})
        connect(e, &QPlainTextEdit::textChanged, this, [this] {
            if (isVisible() && !m_showing)
                markEdited();
        });
    watchEdits(this);
}

QGridLayout *TF_Tmset::buildGroups()
{
    // The count box and the word after it are wrapped in one widget, because group() takes a
    // single widget for each row. Without margins it lines up with the boxes above and below.
    auto *perRow = new QWidget(this);
    auto *perRowLayout = new QHBoxLayout(perRow);
    perRowLayout->setContentsMargins(0, 0, 0, 0);
    perRowLayout->addWidget(pnum);
    perRowLayout->addWidget(new QLabel(QStringLiteral("枚条码"), perRow));
    QPushButton *apply[4];
    auto *paper = group(this, QStringLiteral("纸张设置"),
                        {{QStringLiteral("纸张宽度："), pwidth},
                         {QStringLiteral("纸张高度："), pheight},
                         {QStringLiteral("每行打印"), perRow},
                         {QStringLiteral("条码间隔："), ppadding},
                         {QString(), new QLabel(QStringLiteral("每行打印2枚以上条码才有效"), this)}},
                        "btnApply1", &apply[0]);
    auto *titleGroup = group(this, QStringLiteral("标题设置"),
                             {{QString(), chkTitle},
                              {QString(), title},
                              {QStringLiteral("标题左边距："), tleft},
                              {QStringLiteral("标题上边距："), ttop},
                              {QStringLiteral("行与行间隔："), tpadding},
                              {QStringLiteral("对齐方式："), comTitle}},
                             "btnApply2", &apply[1]);
    auto *codeGroup = group(this, QStringLiteral("条码设置"),
                            {{QStringLiteral("条码内容："), ccode},
                             {QStringLiteral("条码左边距："), cleft},
                             {QStringLiteral("条码上边距："), ctop},
                             {QStringLiteral("条码的高度："), cheight},
                             {QStringLiteral("条码的类型："), comCode},
                             {QString(), chkCode}},
                            "btnApply3", &apply[2]);
    auto *footGroup = group(this, QStringLiteral("脚注设置"),
                            {{QString(), chkFoot},
                             {QString(), foot},
                             {QStringLiteral("脚注左边距："), fleft},
                             {QStringLiteral("脚注上边距："), ftop},
                             {QStringLiteral("行与行间隔："), fpadding},
                             {QStringLiteral("对齐方式："), comFoot}},
                            "btnApply4", &apply[3]);
    auto *groups = new QGridLayout;
    groups->addWidget(paper, 0, 0);
    groups->addWidget(titleGroup, 0, 1);
    groups->addWidget(codeGroup, 1, 0);
    groups->addWidget(footGroup, 1, 1);
    // Each of the four buttons saves the whole layout, not just the group it stands in.
    for (QPushButton *b : apply)
        connect(b, &QPushButton::clicked, this, &TF_Tmset::btnSaveClick);
    return groups;
}

// The order matters: filling the controls changes their values, so the state is marked as saved
// only after that.
void TF_Tmset::FormActivate()
{
    initValue();
    markSaved();
}

void TF_Tmset::initValue()
{
    Labels::Layout l;
    // Starts as true so that only a load that returns false leads to the defaults. If the read
    // breaks off before the assignment, l is shown as it stands.
    bool stored = true;
    runReported(this, [&] { stored = Labels::load(&l); });
    if (!stored) {
        setDefaultValue();
        return;
    }
    showLayout(l);
}

void TF_Tmset::setDefaultValue()
{
    showLayout(Labels::Layout());
}

// The counterpart of shown(): a new layout field needs a line in both, or it is lost between
// loading and saving.
void TF_Tmset::showLayout(const Labels::Layout &l)
{
    // The rollback puts m_showing back on leaving the function, whichever way it is left, so later
    // typing in the memos is noticed again.
    const QScopedValueRollback<bool> showing(m_showing, true);
    pwidth->setValue(l.width);
    pheight->setValue(l.height);
    pnum->setValue(l.perRow);
    ppadding->setValue(l.padding);
    chkTitle->setChecked(l.showTitle);
    title->setPlainText(l.title);
    tleft->setValue(l.titleLeft);
    ttop->setValue(l.titleTop);
    tpadding->setValue(l.titleSpacing);
    comTitle->setCurrentIndex(l.titleAlign);
    ccode->setText(l.sampleCode);
    cleft->setValue(l.codeLeft);
    ctop->setValue(l.codeTop);
    cheight->setValue(l.codeHeight);
    comCode->setCurrentIndex(l.codeType);
    chkCode->setChecked(l.showCodeText);
    chkFoot->setChecked(l.showFoot);
    foot->setPlainText(l.foot);
    fleft->setValue(l.footLeft);
    ftop->setValue(l.footTop);
    fpadding->setValue(l.footSpacing);
    comFoot->setCurrentIndex(l.footAlign);
}

// Starts from a default layout and overwrites it from the controls. A field without a line here
// would be saved with its default value, not with the stored one.
Labels::Layout TF_Tmset::shown() const
{
    Labels::Layout l;
    l.width = pwidth->value();
    l.height = pheight->value();
    l.perRow = pnum->value();
    l.padding = ppadding->value();
    l.showTitle = chkTitle->isChecked();
    l.title = title->toPlainText();
    l.titleLeft = tleft->value();
    l.titleTop = ttop->value();
    l.titleSpacing = tpadding->value();
    l.titleAlign = comTitle->currentIndex();
    l.sampleCode = ccode->text();
    l.codeLeft = cleft->value();
    l.codeTop = ctop->value();
    l.codeHeight = cheight->value();
    l.codeType = comCode->currentIndex();
    l.showCodeText = chkCode->isChecked();
    l.showFoot = chkFoot->isChecked();
    l.foot = foot->toPlainText();
    l.footLeft = fleft->value();
    l.footTop = ftop->value();
    l.footSpacing = fpadding->value();
    l.footAlign = comFoot->currentIndex();
    return l;
}

// Reached from the save button, the four apply buttons, F2 and F5. A refusal is shown and the
// edits stay marked as unsaved; after success the window remains open for more changes.
bool TF_Tmset::btnSaveClick()
{
    if (const Documents::PostingOutcome saved = Labels::save(shown()); !saved) {
        Msg::info(this, saved.error);
        return false;
    }
    markSaved();
    return true;
}

// Uses the controls and not the stored layout, so a change can be tried before it is saved. The
// result is a preview, and a code that does not suit the chosen type is only announced beforehand.
void TF_Tmset::btnTestClick()
{
    const LabelSheet::Sheet sheet = LabelSheet::sample(shown());
    if (!sheet.notes.isEmpty())
        Msg::info(this, QStringLiteral("条码内容不能按所选的条码类型打印，将以Code128打印：") + sheet.notes.join(QLatin1Char(' ')));
    printService().preview(sheet.report, this);
}

void TF_Tmset::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        // The save button is captioned F2 and the group buttons F5; both keys do the same, as all
        // these buttons save everything.
        case Qt::Key_F2:
        case Qt::Key_F5: btnSaveClick(); return;
        case Qt::Key_F3: setDefaultValue(); return;
        case Qt::Key_F4: btnTestClick(); return;
        default: break;
        }
    }
    QilanForm::keyPressEvent(event);
}
