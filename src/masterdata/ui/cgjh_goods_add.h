#pragma once
#include "masterdata/ui/spxxgl_edit.h"

#include <functional>

// "增加商品" opened from a document: creates one goods by the rules of the
// goods add dialog and leads straight on to the document's line for it.
class TF_Cgjh_Goods_Add : public GoodsAddForm {
    Q_OBJECT
public:
    // Runs after a save, over this dialog: the new goods and its opening
    // stock as typed (a sale line shows that as the goods' stock).
    using FollowUp = std::function<void(QWidget *over, const QString &goodsSn, const QString &openingStock)>;

    explicit TF_Cgjh_Goods_Add(QWidget *parent = nullptr);
    // One opening; `followUp` runs after the save (nothing when none is
    // given). True when a goods was saved.
    static bool open(QWidget *parent, FollowUp followUp);

protected:
    void save() override;
    QString openerTag() const override { return QStringLiteral("cgjh_goods_add"); }

private:
    FollowUp m_followUp;
};
