#pragma once
#include "masterdata/ui/spxxgl_edit.h"

// "增加商品" opened from a document (`gPickerMode` "cgjh", "cgjh_add", "spxs"
// or "spxs_add"): creates one goods by the rules of the goods add dialog and
// leads straight on to the document's line dialog for it.
class TF_Cgjh_Goods_Add : public GoodsAddForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Goods_Add(QWidget *parent = nullptr);

    // The line dialog that follows a save in a picker mode, "" for none.
    static QString lineDialogFor(const QString &pickerMode);

protected:
    void save() override;
    QString openerTag() const override { return QStringLiteral("cgjh_goods_add"); }
    void dictionaryClosed(int kind) override;
};
