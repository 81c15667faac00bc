#include "ui/inputfilter.h"

#include "core/textutil.h"

#include <QComboBox>
#include <QLineEdit>

TypingFilter::TypingFilter(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State TypingFilter::validate(QString &input, int &pos) const
{
    // Changing the text here (rather than refusing it) is what lets a paste
    // through with only the filtered characters gone.
    int before = 0;
    for (int i = 0; i < pos && i < input.size(); ++i)
        if (isFilteredTypingChar(input[i]))
            ++before;
    input = stripFilteredTypingChars(input);
    pos -= before;
    return Acceptable;
}

void TypingFilter::fixup(QString &input) const
{
    input = stripFilteredTypingChars(input);
}

void TypingFilter::install(QLineEdit *edit)
{
    if (edit)
        edit->setValidator(new TypingFilter(edit));
}

void TypingFilter::install(QComboBox *combo)
{
    if (combo && combo->lineEdit())
        install(combo->lineEdit());
}
