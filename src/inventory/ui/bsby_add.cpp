#include "inventory/ui/bsby_add.h"

#include "core/dberror.h"
#include "core/lookup.h"
#include "core/textutil.h"
#include "inventory/lossoverflowqueries.h"
#include "platform/ui/inputfilter.h"
#include "inventory/ui/stockdocui.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>


namespace BsbyLines {

LineRequest request(const QString &goodsSn, const QString &warehouseSn, const Money &quantity)
{
    LineRequest r;
    r.goodsSn = goodsSn;
    r.quantity = quantity;
    try {
        r.price = Money::fromString(Inventory::LossOverflowQueries::referencePrice(goodsSn));
        r.stock = Money::fromString(stockInWarehouse(warehouseSn, goodsSn));
    } catch (const DbError &) {
        // Shown figures only; the line is entered all the same.
    }
    return r;
}

}

namespace {

// The caption of the entry dialog follows the picker's: "(商品报损)" or "(商品报溢)".
QString entryCaption(const QWidget *picker)
{
    const QString title = picker->windowTitle();
    return QStringLiteral("商品信息") + title.mid(title.indexOf(QLatin1Char('(')));
}

}

TF_Bsby_Add::TF_Bsby_Add(QWidget *parent)
    : GoodsPicker(StockDocUi::pickerSetup(Documents::Kind::Loss, QStringLiteral("TF_Bsby_Add"),
                                          QStringLiteral("增加商品(商品报损)")),
                  parent)
{
}

void TF_Bsby_Add::pickGoods(const QString &goodsSn, const QilanGrid *grid)
{
    auto *sele = Forms::instance<TF_Bsby_Sele>(this);
    if (!sele)
        return;
    sele->setWindowTitle(entryCaption(this));
    LineRequest r = BsbyLines::request(goodsSn, request().warehouseSn, Money::fromInt(1));
    r.stock = Money::fromVariant(grid->value(QStringLiteral("kc_sl")));
    // The note box keeps what was typed for the goods before.
    sele->edit(r, [goodsSn, sele, rows = staged()](const Money &price, const Money &quantity) mutable {
        qint64 id = 0;
        const QString error = rows.stage(goodsSn, price, quantity, &id);
        return error.isEmpty() ? rows.setNote(id, sele->note()) : error;
    });
}

void TF_Bsby_Add::editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity)
{
    auto *modi = Forms::instance<TF_Bsby_Modi>(this);
    if (!modi)
        return;
    LineRequest r = BsbyLines::request(goodsSn, request().warehouseSn, quantity);
    r.price = price;
    modi->setNote(stagedGrid->value(QStringLiteral("ts_note")).toString());
    modi->edit(r, [id, modi, rows = staged()](const Money &p, const Money &q) mutable {
        const QString error = rows.change(id, p, q);
        return error.isEmpty() ? rows.setNote(id, modi->note()) : error;
    });
}

BsbyLineDialog::BsbyLineDialog(const QString &objectName, const QString &caption, QWidget *parent)
    : LineDialog({objectName, caption, QString()}, parent)
{
    tgpjjj->hide();
    tsl->setMaxLength(5);
    tsl->setValidator(new QIntValidator(-9999, 99999, tsl));
    tnote = new QLineEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(100);
    TypingFilter::install(tnote);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("备注："), this));
    row->addWidget(tnote, 1);
    static_cast<QBoxLayout *>(layout())->insertLayout(1, row);
}

void BsbyLineDialog::setNote(const QString &note)
{
    tnote->setText(note);
}

QString BsbyLineDialog::note() const
{
    return sanitizeInputText(tnote->text().trimmed());
}

TF_Bsby_Sele::TF_Bsby_Sele(QWidget *parent)
    : BsbyLineDialog(QStringLiteral("TF_Bsby_Sele"), QStringLiteral("商品信息(商品报损)"), parent)
{
}

TF_Bsby_Modi::TF_Bsby_Modi(QWidget *parent)
    : BsbyLineDialog(QStringLiteral("TF_Bsby_Modi"), QStringLiteral("商品信息"), parent)
{
}
