#include "ui/captionfit.h"

#include <QEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {
class ButtonFit : public QObject {
public:
    explicit ButtonFit(QPushButton *button) : QObject(button), m_button(button)
    {
        setObjectName(QStringLiteral("captionFit"));
        button->installEventFilter(this);
        refit();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Polish:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Show:
            refit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void refit()
    {
        QStyleOptionButton opt;
        opt.initFrom(m_button);
        opt.text = m_button->text();
        if (m_button->menu())
            opt.features |= QStyleOptionButton::HasMenu;
        QString shown = m_button->text();
        shown.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        shown.remove(QLatin1Char('&'));
        int content = m_button->fontMetrics().horizontalAdvance(shown);
        if (!m_button->icon().isNull())
            content += m_button->iconSize().width() + 4;
        // The menu arrow takes its room out of the caption's, as the
        // button's own size hint counts it.
        if (m_button->menu())
            content += m_button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, m_button);
        // Measured wide enough that no floor of the style applies; what is
        // added to it is the skin's border and padding (and menu arrow).
        const int wide = 400;
        const QSize box = m_button->style()->sizeFromContents(QStyle::CT_PushButton, &opt,
                                                              QSize(wide, m_button->fontMetrics().height()), m_button);
        const int width = content + box.width() - wide + 4;
        if (m_button->minimumWidth() != width || m_button->maximumWidth() != width)
            m_button->setFixedWidth(width);
    }

    QPushButton *m_button;
};
}

namespace CaptionFit {
void button(QPushButton *button)
{
    if (!button->findChild<ButtonFit *>(QStringLiteral("captionFit"), Qt::FindDirectChildrenOnly))
        new ButtonFit(button);
}
}
