#pragma once
#include <QLabel>

// An explanation beside or under the controls: one wrapped text, so its lines
// stay together and none is cut however the window is sized.
inline QLabel *noteLabel(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}
