/*
 * Draws the product's banner and button tiles in code and holds the small password helpers that
 * several windows share. The functions keep no state between calls: the widgets they create belong
 * to the parent passed in, and icons and colours are returned by value.
 */
#include "shell/ui/brand.h"

#include "ui/messages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Brand {

QLabel *banner(QWidget *parent, const QString &objectName, const QString &subtitle, int height)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFixedHeight(height);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::RichText);
    // The label is rich text, so the subtitle is escaped; a "<" in it shows as typed and does not
    // start a tag.
    label->setText(QStringLiteral("<div style='font-size:20pt; font-weight:bold;'>") + QString::fromUtf8(ProductName) +
                   QStringLiteral("</div><div style='font-size:10pt;'>") + subtitle.toHtmlEscaped() +
                   QStringLiteral("</div>"));
    label->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
        " stop:0 #1f4e79, stop:1 #2e75b6); }"));
    return label;
}

QIcon tileIcon(const QString &glyph, const QColor &color, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, color.lighter(125));
    g.setColorAt(1, color.darker(110));
    QPainterPath path;
    // The one-pixel inset keeps the outline inside the pixmap. At size 40 the tile is 38 by 38
    // with corners of radius 8.
    path.addRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    p.fillPath(path, g);
    p.setPen(QColor(255, 255, 255, 90));
    p.drawPath(path);
    QFont f = p.font();
    f.setBold(true);
    // Longer text gets a smaller font to fit the tile: at size 40 one character is 20 pixels high,
    // two are 12.
    f.setPixelSize(glyph.size() > 1 ? size * 3 / 10 : size / 2);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

QColor groupColor(int group)
{
    static const QColor colors[] = {QColor(0x4a, 0x5d, 0x7e), QColor(0x2e, 0x75, 0xb6), QColor(0xd2, 0x69, 0x1e),
                                    QColor(0x3a, 0x9a, 0x5b), QColor(0x8e, 0x44, 0xad), QColor(0xc0, 0x39, 0x2b),
                                    QColor(0x16, 0x8a, 0x8a)};
    // Seven colours, indexes 0 to 6; a group outside that range, such as -1 or 7, gets colour 0
    // and never reads past the array.
    return colors[(group >= 0 && group <= 6) ? group : 0];
}

QLineEdit *passwordBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("tpwd"));
    box->setEchoMode(QLineEdit::Password);
    return box;
}

bool confirms(const QKeyEvent *event)
{
    const int key = event->key();
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are tested.
    return key == Qt::Key_F5 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The box is emptied and focused after the message, leaving the operator ready to type again.
void refusePassword(QWidget *dialog, QLineEdit *box, const QString &message)
{
    Msg::info(dialog, message);
    box->clear();
    box->setFocus();
}

}
