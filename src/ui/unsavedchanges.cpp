/*
 * Settles whether a window may close over unsaved edits, and connects its input boxes so that the
 * operator's own changes mark it edited.
 */
#include "ui/unsavedchanges.h"

#include "ui/messages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

bool UnsavedChanges::allowClose(QWidget *window, bool hasUnsaved, const QString &question,
                                const std::function<bool()> &save, const std::function<void()> &discard)
{
    if (!hasUnsaved)
        return true;
    switch (Msg::askYesNoCancel(window, question)) {
    case Msg::Answer::Yes:
        return save();
    case Msg::Answer::No:
        discard();
        return true;
    case Msg::Answer::Cancel:
        return false;
    }
    return true;
}

// findChildren() searches every depth but finds only boxes that exist at the call, so call this
// once the window is built; boxes added later go unwatched.
void UnsavedChanges::watchEdits(QWidget *root)
{
    // The signals the operator's own acts send, not the program's setters:
    // a spin or date box types through its line edit.
    for (QLineEdit *e : root->findChildren<QLineEdit *>())
        QObject::connect(e, &QLineEdit::textEdited, root, [this] { markEdited(); });
    // activated fires even when the operator picks the entry already shown, so that counts as an
    // edit too.
    for (QComboBox *c : root->findChildren<QComboBox *>())
        QObject::connect(c, &QComboBox::activated, root, [this] { markEdited(); });
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (b->isCheckable())
            QObject::connect(b, &QAbstractButton::clicked, root, [this] { markEdited(); });
}
