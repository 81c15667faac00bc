#pragma once
#include "sales/ui/qtxs_add.h"
#include "sales/ui/qtxs_add2.h"
#include "sales/counterreturn.h"

// "会员退货": a member brings back goods bought at the counter. The lines
// wait among the operator's scratch rows like a checkout's, can be parked and
// taken back, and are posted as one counter return refunded in cash, onto the
// card or as a voucher. The console opens it for its member (open()).
class TF_Qtxs_Th : public TF_Qtxs_Add {
    Q_OBJECT
public:
    explicit TF_Qtxs_Th(QWidget *parent = nullptr);
    // Shows the return for that member; true when it was posted.
    static bool open(QWidget *parent, const QString &memberSn);

    void FormActivate() override;
    void addGoods() override;
    bool checkout() override;

protected:
    void openQuickGoods(QueryModel &into) const override;
    QString pointsText(qint64 points) const override;
    Money pointsFor(const Money &amount, const Money &perPoint) const override;

private:
    // The return as the window stands: member, warehouse, handler, refund, kind.
    Sales::CounterReturn request() const;
    QString returningMember() const override { return member(); }
};

// "前台销售退货(增加商品)": goods the member bought at the counter, with a
// stock row in the return's warehouse, staged at the member's counter price
// and level rate; "确定(F5)" hands them to the return.
// Opened for that member's return: open(parent, request, memberSn, rate).
class TF_Qtxs_Th_Add : public GoodsPickerEntry<TF_Qtxs_Th_Add, TF_Qtxs_Add2> {
    Q_OBJECT
public:
    explicit TF_Qtxs_Th_Add(QWidget *parent = nullptr);

protected:
    void narrowList(Documents::GoodsList::Query &query) const override;
};
