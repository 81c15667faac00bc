#pragma once
#include <QLabel>

class QilanGrid;

// Under a list that holds documents of both directions: one total for the
// purchases with their returns (应付/实付) and one for the sales with theirs
// (应收/实收), over the rows shown, so that money owed to suppliers is never
// added to money owed by customers. A row's kind is its `dsort`: 1 and 2
// purchases and returns, 4 and 5 sales and returns; vouchers and stock
// documents count in neither. While the list is still being read the
// figures read "…".
// What a sale's received amount holds, as the lists of both directions say it.
inline const QString SaleReceivedTip = QStringLiteral("销售单的实收含储值卡支付的部分");

class DirectionTotals : public QLabel {
    Q_OBJECT
public:
    // Two lines (purchases over sales) where the list is narrow.
    DirectionTotals(QilanGrid *grid, bool twoLines, QWidget *parent);
    void recount();

private:
    QilanGrid *m_grid;
    bool m_twoLines;
};
