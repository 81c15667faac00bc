/*
 * Lets the operator put goods on a loss or overflow and change them again, one dialog per line.
 * The picker stages new goods through TF_Bsby_Sele and alters staged rows through TF_Bsby_Modi,
 * which also serves lines already in the document. Each dialog is given a line request and a
 * callback that does the writing, so it does not know where the line goes.
 */
#include "inventory/ui/bsby_add.h"

#include "core/textutil.h"
#include "inventory/lossoverflowqueries.h"
#include "ui/inputfilter.h"
#include "inventory/ui/stockdocui.h"
#include "ui/grid.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>


namespace BsbyLines {

LineRequest request(const QString &goodsSn, const QString &warehouseSn, const Money &quantity)
{
    return StockDocUi::lineRequest(goodsSn, warehouseSn, quantity, &Inventory::LossOverflowQueries::referencePrice);
}

}

namespace {

// The caption of the entry dialog follows the picker's: "(商品报损)" or "(商品报溢)".
QString entryCaption(const QWidget *picker)
{
    const QString title = picker->windowTitle();
    // Keeps the title from the parenthesis on: 增加商品(商品报溢) gives 商品信息(商品报溢).
    return QStringLiteral("商品信息") + title.mid(title.indexOf(QLatin1Char('(')));
}

}

TF_Bsby_Add::TF_Bsby_Add(QWidget *parent)
    : GoodsPickerEntry(StockDocUi::pickerSetup(Documents::Kind::Loss, QStringLiteral("TF_Bsby_Add"),
                                               QStringLiteral("增加商品(商品报损)")),
                  parent)
{
}

void TF_Bsby_Add::pickGoods(const QString &goodsSn, const QilanGrid *grid)
{
    LineRequest r = BsbyLines::request(goodsSn, request().warehouseSn, Money::fromInt(1));
    // The stock shown is that of the row picked, in place of the one request() supplied.
    r.stock = Money::fromVariant(grid->value(QStringLiteral("kc_sl")));
    TF_Bsby_Sele::open(this, entryCaption(this), r,
                       [goodsSn, rows = staged()](const Money &price, const Money &quantity, const QString &note) mutable {
                           return rows.stage(goodsSn, price, quantity, note).error;
                       });
}

void TF_Bsby_Add::editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity)
{
    LineRequest r = BsbyLines::request(goodsSn, request().warehouseSn, quantity);
    // The staged price replaces the reference price, so an edit does not reprice the row.
    r.price = price;
    TF_Bsby_Modi::open(this, r, stagedGrid->value(QStringLiteral("ts_note")).toString(),
                       [id, rows = staged()](const Money &p, const Money &q, const QString &note) mutable {
                           return rows.change(id, p, q, note).error;
                       });
}

BsbyLineDialog::BsbyLineDialog(const QString &objectName, const QString &caption, QWidget *parent)
    : LineDialog({objectName, caption, QString()}, parent)
{
    tgpjjj->hide();
    // The minus sign uses one of the five characters, so -9999 and 99999 are the furthest values
    // that fit.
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
    // Cleaned only for saving; run() keeps the box's raw text.
    return sanitizeInputText(tnote->text().trimmed());
}

TF_Bsby_Sele::TF_Bsby_Sele(QWidget *parent)
    : BsbyLineDialog(QStringLiteral("TF_Bsby_Sele"), QStringLiteral("商品信息(商品报损)"), parent)
{
}

bool TF_Bsby_Sele::open(QWidget *parent, const QString &caption, const LineRequest &request, NoteSaveFn save)
{
    // Static, so the last note outlives the dialog and is offered for the next goods.
    static Kept kept;
    return run<TF_Bsby_Sele>(parent, caption, request, &kept.note, std::move(save));
}

TF_Bsby_Modi::TF_Bsby_Modi(QWidget *parent)
    : BsbyLineDialog(QStringLiteral("TF_Bsby_Modi"), QStringLiteral("商品信息"), parent)
{
}

bool TF_Bsby_Modi::open(QWidget *parent, const LineRequest &request, const QString &note, NoteSaveFn save)
{
    // run() writes the box back into this local, which is then dropped, so no note carries over to
    // another line.
    QString shown = note;
    return run<TF_Bsby_Modi>(parent, QString(), request, &shown, std::move(save));
}
