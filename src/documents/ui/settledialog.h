#pragma once
#include "core/money.h"
#include "ui/windowentry.h"

#include <QDialog>
#include <functional>
#include <optional>

class QRadioButton;

// "差额处理": how the part of a document's amount that was not paid is
// settled. Each choice has a mode word the posting understands; the default
// choice is checked and holds the focus, so Space never changes it.
class SettleDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        QString objectName; // "rQk"
        QString caption;    // "该单据我方欠款" (the difference and "元" follow)
        QString mode;       // "qk"
    };
    struct Setup {
        QString objectName;
        QString intro;      // first line above the choices
        QList<Choice> choices;
        QString defaultMode;
    };
    SettleDialog(const Setup &setup, QWidget *parent = nullptr);
    // The whole opening of the kind's dialog T (a kind's entry calls it):
    // `prepare` writes the difference into it; the mode chosen, nothing
    // after "取消(Esc)".
    template <class T> static std::optional<QString> ask(QWidget *parent, const std::function<void(T &)> &prepare)
    {
        Windows::Opening<T> w(parent);
        prepare(*w.window());
        w.run();
        if (!w.window() || w->mode().isEmpty())
            return std::nullopt;
        return w->mode();
    }

    // Writes the choices for payable - paid and checks the default; returns
    // the difference as text.
    QString setDifference(const Money &payable, const Money &paid);
    // The chosen mode after "确定(F5)"; "" after "取消(Esc)".
    QString mode() const { return m_mode; }
    void setMode(const QString &mode) { m_mode = mode; }
    QRadioButton *choice(const QString &mode) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void confirm();
    void cancel();

    Setup m_setup;
    QList<QRadioButton *> m_buttons;
    QString m_mode;
};
