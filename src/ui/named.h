#pragma once
#include <QHBoxLayout>
#include <QPushButton>
#include <initializer_list>
#include <type_traits>

// Gives a widget built in code its component name, so tests and style sheets
// can find it. Buttons are no default buttons: Enter belongs to the boxes.
template <class W> W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    if constexpr (std::is_base_of_v<QPushButton, W>)
        w->setAutoDefault(false);
    return w;
}

template <class W> W *named(W *w, const char *name)
{
    return named(w, QString::fromLatin1(name));
}

template <class W> W *named(W *w, const QByteArray &name)
{
    return named(w, QString::fromLatin1(name));
}

// A button built in code, with its caption and component name.
inline QPushButton *namedButton(QWidget *parent, const char *caption, const char *name)
{
    return named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

// A button made for a row: where it is kept, its caption (UTF-8 text) and
// component name.
struct RowButton {
    QPushButton **button;
    const char *caption;
    const char *name;
};

// Makes each button on `parent` as namedButton does and adds it to `row`,
// in order.
inline void addButtons(QBoxLayout *row, QWidget *parent, std::initializer_list<RowButton> buttons)
{
    for (const RowButton &b : buttons)
        row->addWidget(*b.button = namedButton(parent, b.caption, b.name));
}

// Buttons in a row, pushed to its right end (a dialog's OK and Exit).
inline QHBoxLayout *buttonsAtRight(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}
