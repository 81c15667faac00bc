/*
 * Edits the receipt print settings: printer and print mode, seven switches, four title and footer
 * texts, and the counts of blank lines and copies. FormActivate resets the printer lists, loads
 * the stored settings into the controls and marks that state as saved; saveSettings() gathers the
 * controls into a fresh settings value and stores it. The red note under the switches follows the
 * choices on screen, not the stored ones. open() must set m_fromMemberList before running the
 * window, because FormActivate reads it to lock or free the print-after-checkout box.
 */
#include "sales/ui/qtxs_prinset.h"

#include "ui/windowentry.h"

#include "core/dberror.h"
#include "ui/messages.h"
#include "ui/named.h"
#include "ui/printservice.h"
#include "sales/ui/counterreceipt.h"
#include "sales/counterprintsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TF_PosPrinSet::TF_PosPrinSet(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_PosPrinSet"));
    setWindowTitle(QStringLiteral("打印设置"));
    comDyfs = named(new QComboBox(this), "comDyfs");
    comDyfs->addItems({QStringLiteral("普通打印机"), QStringLiteral("POS打印机")});
    comDyj = named(new QComboBox(this), "comDyj");
    comDyj->setMinimumWidth(240);
    auto *printer = new QFormLayout;
    printer->addRow(QStringLiteral("打印方式："), comDyfs);
    printer->addRow(QStringLiteral("选择打印机："), comDyj);

    auto *content = new QGroupBox(QStringLiteral("POS小票打印内容设置"), this);
    auto *boxes = new QGridLayout(content);
    // Addresses of the members, so the loop can both create each box and store it in its field.
    // The three arrays run in step: an entry added or moved in one needs the same in the others,
    // and the count in the loop must match.
    QCheckBox **checks[] = {&chkZjdy, &chkDkqx, &chkZdqz, &chkXfjf, &chkFkfs, &chkJedx, &chkBzxx};
    const char *names[] = {"chkZjdy", "chkDkqx", "chkZdqz", "chkXfjf", "chkFkfs", "chkJedx", "chkBzxx"};
    const char *captions[] = {"结账后打印销售单", "自动打开钱箱", "POS小票打印完毕后自动切纸", "打印会员消费、积分信息",
                              "打印付款方式信息", "打印消费金额大写", "在小票上打印备注信息"};
    for (int i = 0; i < 7; ++i) {
        *checks[i] = named(new QCheckBox(QString::fromUtf8(captions[i]), content), names[i]);
        // Two boxes to a row: i = 5 goes to row 2, column 1, and i = 6 to row 3, column 0.
        boxes->addWidget(*checks[i], i / 2, i % 2);
    }
    // The drawer and the cutter answer only a receipt printer's own commands.
    lblDrawerNote = named(new QLabel(content), "lblDrawerNote");
    lblDrawerNote->setWordWrap(true);
    lblDrawerNote->setStyleSheet(QStringLiteral("color:#b03030;"));
    // The seven boxes fill rows 0 to 3, so the note takes row 4 across both columns. Further boxes
    // beyond an eighth would run into it.
    boxes->addWidget(lblDrawerNote, 4, 0, 1, 2);

    auto *texts = new QGroupBox(QStringLiteral("POS小票标题、脚注设置"), this);
    auto *form = new QFormLayout(texts);
    QLineEdit **edits[] = {&tbt1, &tbt2, &tjz1, &tjz2, &tkhs, &tfs};
    const char *editNames[] = {"tbt1", "tbt2", "tjz1", "tjz2", "tkhs", "tfs"};
    const char *editCaptions[] = {"销售单标题1：", "销售单标题2：", "销售单脚注1：", "销售单脚注2：", "小票空行数：", "销售单份数："};
    // Indexes 0 to 3 are titles and footers with up to 64 characters; index 4, the blank lines,
    // takes two characters and index 5, the copies, three. With the digits-only rule below that
    // allows at most 99 blank lines and 999 copies.
    for (int i = 0; i < 6; ++i) {
        *edits[i] = named(new QLineEdit(texts), editNames[i]);
        (*edits[i])->setMaxLength(i < 4 ? 64 : i == 4 ? 2 : 3);
        form->addRow(QString::fromUtf8(editCaptions[i]), *edits[i]);
    }
    // Blank lines and copies are counts: digits only.
    for (QLineEdit *e : {tkhs, tfs}) {
        // The pattern also matches an empty field, so either count can be left blank; both are
        // loaded and saved as text.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*$")), e));
        e->setFixedWidth(60);
    }

    btnSave = named(new QPushButton(QStringLiteral("保存(F5)"), this), "btnSave");
    btnExit = named(new QPushButton(QStringLiteral("退出(Esc)"), this), "btnExit");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto *root = new QVBoxLayout(this);
    root->addLayout(printer);
    root->addWidget(content);
    root->addWidget(texts);
    root->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &TF_PosPrinSet::saveSettings);
    // These two lists and the two boxes below are the four controls showDrawerNote() reads, so a
    // change to one of them renews the note.
    for (QComboBox *c : {comDyfs, comDyj})
        connect(c, &QComboBox::currentIndexChanged, this, &TF_PosPrinSet::showDrawerNote);
    for (QCheckBox *c : {chkDkqx, chkZdqz})
        connect(c, &QCheckBox::toggled, this, &TF_PosPrinSet::showDrawerNote);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    resize(520, 480);
    watchEdits(this);
}

void TF_PosPrinSet::open(QWidget *parent, bool fromMemberList)
{
    Windows::Opening<TF_PosPrinSet> w(parent);
    w->m_fromMemberList = fromMemberList;
    w.run();
}

void TF_PosPrinSet::FormActivate()
{
    // Start from a known state: first print mode, no printer. It stays so where the stored
    // positions turn out not to fit the lists.
    comDyfs->setCurrentIndex(0);
    comDyj->clear();
    comDyj->addItems(printService().printerNames());
    comDyj->setCurrentIndex(-1);
    // Locks the box without changing what it holds. The stored value is still loaded into it and
    // written back by saveSettings().
    chkZjdy->setEnabled(!m_fromMemberList);
    // If loading fails, the message is shown and the controls are filled from this default value
    // instead.
    Sales::PosPrintSettings s;
    try {
        s = Sales::loadPosPrintSettings();
    } catch (const DbError &e) {
        Msg::warn(this, e.message());
    }
    // Same order as the checks array below; the two are paired by index alone.
    const bool values[] = {s.printAfterCheckout, s.openDrawer, s.cutPaper, s.memberFigures,
                           s.paymentKinds, s.amountInCapitals, s.remark};
    QCheckBox *checks[] = {chkZjdy, chkDkqx, chkZdqz, chkXfjf, chkFkfs, chkJedx, chkBzxx};
    for (int i = 0; i < 7; ++i)
        checks[i]->setChecked(values[i]);
    const QString textValues[] = {s.title1, s.title2, s.footer1, s.footer2, s.blankLines, s.copies};
    QLineEdit *edits[] = {tbt1, tbt2, tjz1, tjz2, tkhs, tfs};
    for (int i = 0; i < 6; ++i)
        edits[i]->setText(textValues[i]);
    // The stored numbers are positions in the lists. With three printers, 0 to 2 are selected,
    // while 3 or -1 leaves the list without a choice.
    if (s.printMode >= 0 && s.printMode < comDyfs->count())
        comDyfs->setCurrentIndex(s.printMode);
    if (s.printer >= 0 && s.printer < comDyj->count())
        comDyj->setCurrentIndex(s.printer);
    // The controls signal only when their value changes, so filling them with what they already
    // held would not renew the note.
    showDrawerNote();
    // Comes after the filling, so that the loaded values count as the saved state and not as
    // edits.
    markSaved();
}

void TF_PosPrinSet::showDrawerNote()
{
    // Only the mode and printer on screen are filled in, which lets the note answer for a choice
    // not yet saved. With neither drawer nor cutter ticked the note is emptied.
    Sales::PosPrintSettings s;
    s.printMode = comDyfs->currentIndex();
    s.printer = comDyj->currentIndex();
    const bool wanted = chkDkqx->isChecked() || chkZdqz->isChecked();
    lblDrawerNote->setText(wanted ? CounterReceipt::drawerNoteHere(s) : QString());
}

bool TF_PosPrinSet::saveSettings()
{
    Sales::PosPrintSettings s;
    s.printAfterCheckout = chkZjdy->isChecked();
    s.openDrawer = chkDkqx->isChecked();
    s.cutPaper = chkZdqz->isChecked();
    s.memberFigures = chkXfjf->isChecked();
    s.paymentKinds = chkFkfs->isChecked();
    s.amountInCapitals = chkJedx->isChecked();
    s.remark = chkBzxx->isChecked();
    s.title1 = tbt1->text();
    s.title2 = tbt2->text();
    s.footer1 = tjz1->text();
    s.footer2 = tjz2->text();
    s.blankLines = tkhs->text();
    s.copies = tfs->text();
    s.printMode = comDyfs->currentIndex();
    s.printer = comDyj->currentIndex();
    const Documents::PostingOutcome saved = Sales::savePosPrintSettings(s);
    // A refusal leaves the window open with the entries as typed; markSaved() and accept() are
    // reached only after a successful save.
    if (!saved.ok) {
        Msg::info(this, saved.error);
        return false;
    }
    markSaved();
    Msg::info(this, QStringLiteral("保存成功！"));
    accept();
    return true;
}

void showPosPrintSettings(QWidget *parent, bool fromMemberList)
{
    TF_PosPrinSet::open(parent, fromMemberList);
}
