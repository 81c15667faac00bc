/*
 * Builds the widgets and small dialogs that the register windows share and shows them their
 * errors. A dialog fills its grid with addRow() and passes it to finishDialog(), which makes both
 * buttons and puts them below the form. fillNames() and report() show a failure through Msg::info,
 * with the given widget as its parent.
 */
#include "masterdata/ui/partnerui.h"

#include "core/lookup.h"
#include "documents/ui/goodsgrids.h"
#include "ui/combofill.h"
#include "ui/inputfilter.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace PartnerUi {

QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Inside a QDialog a push button is auto-default, so without this Enter in a line edit could
    // press it.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *edit(QWidget *parent, const QString &objectName, int maxLength, bool filtered)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    // With 0 or less, Qt's own default length limit stays in force.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (filtered)
        TypingFilter::install(e);
    return e;
}

QDoubleSpinBox *amountEdit(QWidget *parent, const QString &objectName, bool percent)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(objectName);
    s->setDecimals(2);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    if (percent) {
        s->setRange(-99.99, 999.99);
        s->setSuffix(QStringLiteral("%"));
    } else {
        // At most ten characters are typed: up to 9,999,999.99.
        s->setRange(-9999999.99, 9999999.99);
        s->setPrefix(QStringLiteral("￥"));
        s->setGroupSeparatorShown(true);
    }
    return s;
}

QHBoxLayout *buttonRow(const QList<QWidget *> &widgets)
{
    return GoodsGrids::buttonRow(widgets);
}

QVBoxLayout *finishDialog(QDialog *dialog, QGridLayout *form, const QString &okCaption, const QString &cancelCaption,
                          std::function<void()> onOk)
{
    auto *btnOK = button(dialog, QStringLiteral("btnOK"), okCaption);
    auto *btnCancel = button(dialog, QStringLiteral("btnCancel"), cancelCaption);
    // Installs itself on the dialog, which must not have a layout yet.
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addLayout(buttonRow({btnOK, btnCancel}));
    // The click only runs onOk; the dialog stays open until onOk closes it.
    QObject::connect(btnOK, &QPushButton::clicked, dialog, std::move(onOk));
    QObject::connect(btnCancel, &QPushButton::clicked, dialog, &QDialog::close);
    return layout;
}

void addRow(QGridLayout *layout, int row, const QString &caption, QWidget *field, int column)
{
    // A pair takes two columns: column 2 puts the caption in 2 and the field in 3.
    layout->addWidget(new QLabel(caption), row, column);
    layout->addWidget(field, row, column + 1);
}

void fillNames(QComboBox *combo, const ComboSource &source)
{
    QString error;
    if (!fillCombo(combo, source, &error))
        Msg::info(combo, error);
    // If the list stayed empty, index 0 does not exist and the combo has no selection.
    combo->setCurrentIndex(0);
}

void selectText(QComboBox *combo, const QString &text)
{
    // Empty text takes the first item; findText gives -1 for an unknown one, which clears the
    // selection.
    combo->setCurrentIndex(text.isEmpty() ? 0 : combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

bool report(QWidget *parent, const Documents::PostingOutcome &result)
{
    // A refusal without text returns false silently, so callers must go by the result.
    if (!result.ok && !result.error.isEmpty())
        Msg::info(parent, result.error);
    return result.ok;
}

}
