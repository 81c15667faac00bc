#pragma once
#include <QValidator>

class QLineEdit;
class QComboBox;

// Name, code, keyword and remark boxes: the characters "!" to "/", "?" and
// "@" are dropped as they are typed or pasted.
class TypingFilter : public QValidator {
    Q_OBJECT
public:
    explicit TypingFilter(QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

    // Installs the filter on a line edit (or an editable combo's line edit).
    static void install(QLineEdit *edit);
    static void install(QComboBox *combo);
};
