/*
 * Limits what can be typed by a pattern and reads the text back as Money.
 */
#include "ui/priceedit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

QLineEdit *priceEdit(QWidget *parent, const QString &objectName, int decimals)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    // With decimals 2, -12.34 passes and 1.234 does not; a lone minus also passes.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?\\d{0,9}(\\.\\d{0,%1})?$").arg(decimals)), e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

Money priceOf(const QLineEdit *box) { return Money::fromString(box->text()); }
