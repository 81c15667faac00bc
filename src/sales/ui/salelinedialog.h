#pragma once
#include "documents/ui/linedialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// A sale line: the line dialog with a discount rate `tdzl` and the price
// after it (`lzhj`) and line total (`lzje`). Before the line is written the
// operator confirms a price at or below the purchase price (and, where a
// warehouse is named, its average cost) and a quantity above the stock.
class SaleLineDialog : public LineDialog {
    Q_OBJECT
public:
    struct Checks {
        // Warehouse whose average cost the discounted price is held against;
        // empty: no cost question.
        QString costWarehouseSn;
        // The quantity above it asks about negative stock.
        Money stockLimit;
        // Asks the cost question also without a warehouse, against the
        // purchase price (a line of a goods just created).
        bool costQuestion = false;
        // A counter return: a quantity above returnLimit (what the member
        // may still bring back) asks whether to refund it all the same.
        bool returnQuestion = false;
        Money returnLimit;
    };
    // namedPrices: the button `btnSpsj` beside the price opens the goods'
    // named prices "商品售价列表" and takes the chosen one.
    SaleLineDialog(const QString &objectName, const QString &caption, QWidget *parent = nullptr, bool namedPrices = false);

    // open() of the base with the rate to propose and the checks to make.
    void openSale(const LineRequest &request, const Money &rate, const Checks &checks, SaveFn save);
    Money rate() const;
    // The goods' data at its proposed sale price, quantity 1 and `stock`
    // shown. Throws DbError.
    static LineRequest newLine(const QString &goodsSn, const Money &stock);

    // A counter return of more than the member may bring back: true unless
    // the operator answers yes to going on.
    static bool returnTooMuch(QWidget *parent, const Money &quantity, const Money &limit);

    void FormActivate() override;

    QLineEdit *tdzl;
    QLabel *ldazhe, *lzhj, *lzje;
    QPushButton *btnSpsj = nullptr;

protected:
    bool confirmLine() override;
    // The price and, with it, the named-price button.
    void setPriceEditable(bool on);

private:
    void showResults();
    void chooseNamedPrice();

    Money m_rate;
    Checks m_checks;
};
