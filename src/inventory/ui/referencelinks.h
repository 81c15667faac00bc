#pragma once
#include "core/dberror.h"
#include "inventory/stockalarm.h"
#include "inventory/ui/kccx_jth.h"
#include "ui/messages.h"

#include <QWidget>

// How the stock windows reach the purchase and return reference lists.
namespace ReferenceLinks {

// Shows the reference lists on the page of the tag ("jh" purchase, "th" return).
inline void openList(QWidget *parent, const QString &tag)
{
    TF_Kccx_Jth::open(parent, tag);
}

// Puts a goods on the purchase ("j") or return ("t") list, or changes its
// quantity there when the operator agrees to the question.
inline void addGoods(QWidget *parent, const QString &goodsSn, const QString &flag,
                     const QString &question = QStringLiteral("参考中已存在该商品，是否修改数量？"))
{
    if (goodsSn.isEmpty())
        return;
    const QString prefix = flag == QLatin1String("j") ? QStringLiteral("j") : QStringLiteral("t");
    QString tag = prefix + QStringLiteral("add");
    try {
        if (Inventory::StockAlarm::onReferenceList(goodsSn, prefix)) {
            if (!Msg::ask(parent, question))
                return;
            tag = prefix + QStringLiteral("modi");
        }
    } catch (const DbError &e) {
        Msg::warn(parent, e.message());
        return;
    }
    TF_Kccx_Sele::open(parent, tag, goodsSn);
}

}
