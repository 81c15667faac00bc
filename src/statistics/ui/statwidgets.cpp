#include "statistics/ui/statwidgets.h"

#include "platform/ui/grid.h"

#include <QEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyle>

namespace {

// Sizes its widgets again whenever the skin may have changed their measure.
class Refit : public QObject {
public:
    using QObject::QObject;
    virtual void refit() = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Polish:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            refit();
            break;
        default:
            break;
        }
        return false;
    }
};

// Sizes a button to its caption and the padding its style draws around it:
// the plain style's 80-pixel floor would push a month bar past 1024 pixels,
// while a fixed width cut the caption once the skin's padding came in
// ("今日统计(F3)", the "▼" of the period menu).
class ButtonFit : public Refit {
public:
    explicit ButtonFit(QPushButton *button) : Refit(button), m_button(button)
    {
        button->installEventFilter(this);
        refit();
    }

    void refit() override
    {
        QStyleOptionButton opt;
        opt.initFrom(m_button);
        opt.text = m_button->text();
        // Measured wide enough that no floor of the style applies.
        const int wide = 400;
        const QSize box = m_button->style()->sizeFromContents(QStyle::CT_PushButton, &opt,
                                                              QSize(wide, m_button->fontMetrics().height()), m_button);
        m_button->setFixedWidth(m_button->fontMetrics().horizontalAdvance(m_button->text()) + box.width() - wide + 4);
    }

private:

    QPushButton *m_button;
};

}

namespace StatWidgets {

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = named(new QPushButton(QString::fromUtf8(caption), parent), name);
    b->setAutoDefault(false);
    new ButtonFit(b);
    return b;
}

void stretch(QilanGrid *grid, const QString &field) { grid->setStretchColumn(field); }

}
