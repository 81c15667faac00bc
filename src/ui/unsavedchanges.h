#pragma once
#include <QString>
#include <functional>

class QWidget;

// Mixed into a window that edits something: it says whether it holds changes
// not yet saved, in one place, and asks before it closes over them where the
// window should.
class UnsavedChanges {
public:
    virtual ~UnsavedChanges() = default;

    // True while the window holds something the operator typed, ticked or
    // chose since it was filled or last saved.
    virtual bool hasUnsavedChanges() const { return m_edited; }

    // The closing question: nothing unsaved closes at once; else `question`
    // (Yes/No/Cancel): Yes saves (the window stays when the save does not go
    // through), No discards, Cancel stays. True when the window may close.
    static bool allowClose(QWidget *window, bool hasUnsaved, const QString &question,
                           const std::function<bool()> &save, const std::function<void()> &discard);
    bool allowClose(QWidget *window, const QString &question, const std::function<bool()> &save,
                    const std::function<void()> &discard) const
    {
        return allowClose(window, hasUnsavedChanges(), question, save, discard);
    }

protected:
    // Watches the editing boxes under root (line edits, spin and date boxes,
    // combo boxes, check and radio buttons): what the operator does in them
    // marks the window edited; what the program fills in does not.
    void watchEdits(QWidget *root);
    // The window shows what is stored (after filling it, after a save).
    void markSaved() { m_edited = false; }
    void markEdited() { m_edited = true; }

private:
    bool m_edited = false;
};
