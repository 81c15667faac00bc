/*
 * Lays out a small dialog that asks for a goods keyword under the period and party it applies to.
 * The texts come in as Captions, so a derived dialog can reuse the layout with its own wording.
 * The static ask() in the header fills the two labels, runs the window and returns the trimmed
 * keyword.
 */
#include "accounts/ui/wlzwghs_ghsgh.h"

#include "ui/inputfilter.h"
#include "ui/named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Supplies the supplier's wording; the two empty captions leave out the heading and the label
// before the keyword box.
TF_WlzwGhs_GhsGh::TF_WlzwGhs_GhsGh(QWidget *parent)
    : TF_WlzwGhs_GhsGh({QStringLiteral("供货商供货情况高级查询"), QStringLiteral("供货商："), {}, {}}, parent)
{
}

TF_WlzwGhs_GhsGh::TF_WlzwGhs_GhsGh(const Captions &c, QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(c.title);
    setFixedSize(480, 220);
    LCxsj = named(new QLabel(this), "LCxsj");
    LGhsName = named(new QLabel(this), "LGhsName");
    for (QLabel *l : {LCxsj, LGhsName})
        l->setStyleSheet(QStringLiteral("color: red;"));
    tkey = named(new QLineEdit(this), "tkey");
    tkey->setMaxLength(32);
    tkey->setPlaceholderText(QStringLiteral("商品编号、名称或拼音简码"));
    TypingFilter::install(tkey);
    auto *btnOK = named(new QPushButton(QStringLiteral("确定(F5)"), this), "btnOK");
    auto *btnCancel = named(new QPushButton(QStringLiteral("取消(Esc)"), this), "btnCancel");

    auto *info = new QGridLayout;
    info->addWidget(new QLabel(QStringLiteral("查询时间："), this), 0, 0);
    info->addWidget(LCxsj, 0, 1);
    info->addWidget(new QLabel(c.party, this), 1, 0);
    info->addWidget(LGhsName, 1, 1);
    info->setColumnStretch(1, 1);
    auto *key = new QHBoxLayout;
    if (!c.keyLabel.isEmpty())
        key->addWidget(new QLabel(c.keyLabel, this));
    key->addWidget(tkey, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *v = new QVBoxLayout(this);
    if (!c.heading.isEmpty())
        v->addWidget(new QLabel(c.heading, this));
    v->addLayout(info);
    v->addWidget(new QLabel(QStringLiteral("请在下面输入您要查询的商品信息："), this));
    v->addLayout(key);
    v->addStretch(1);
    v->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the box confirms just as the button does. Nothing checks for an empty keyword, so
    // callers must be ready to receive "".
    connect(tkey, &QLineEdit::returnPressed, this, &QDialog::accept);
}

// Empties only the keyword; the period and party that ask() has set stay as they are.
void TF_WlzwGhs_GhsGh::FormActivate()
{
    tkey->clear();
    tkey->setFocus();
}
