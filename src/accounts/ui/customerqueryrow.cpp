/*
 * Builds the row of customer box, pick button, period and search button, and wires its signals to
 * the two callbacks given by the page. The widgets are children of the page, which is also the
 * context of the connections, so these end with it. The layout has no parent yet: the caller must
 * add it to its own.
 */
#include "accounts/ui/customerqueryrow.h"

#include "ui/inputfilter.h"
#include "ui/named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

CustomerQueryRow::CustomerQueryRow(QWidget *page, const Names &n, const std::function<void()> &search,
                                   const std::function<void(QLineEdit *box, bool typed)> &pick)
    : box(named(new QLineEdit(page), n.box))
    , pickButton(named(new QToolButton(page), n.pick))
    , period(buildPeriodPickers(page, n.from, n.to, n.menu, search))
    , searchButton(namedButton(page, "查询(F2)", n.search))
    , layout(new QHBoxLayout)
{
    box->setMaxLength(64);
    TypingFilter::install(box);
    pickButton->setText(QStringLiteral("..."));
    layout->addWidget(new QLabel(QStringLiteral("客户："), page));
    layout->addWidget(box, 1);
    layout->addWidget(pickButton);
    period.addTo(layout, page, QStringLiteral("日期："));
    layout->addWidget(searchButton);
    QObject::connect(searchButton, &QPushButton::clicked, page, search);
    QObject::connect(box, &QLineEdit::returnPressed, page, search);
    // The lambdas copy this pointer instead of capturing the struct, so they don't depend on where
    // the struct lives afterwards.
    QLineEdit *edit = box;
    QObject::connect(box, &QLineEdit::textEdited, page, [edit, pick] { pick(edit, true); });
    QObject::connect(pickButton, &QToolButton::clicked, page, [edit, pick] { pick(edit, false); });
}
