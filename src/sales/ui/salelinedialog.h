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

    // Writes the line at the rate the operator confirmed; "" when done,
    // else the message.
    using SaleSaveFn = std::function<QString(const Money &price, const Money &quantity, const Money &rate)>;

    // The whole opening of the sale line dialog T for one line (a kind's
    // entry calls it): the rate proposed, the checks made; true when the
    // line was written.
    template <class T>
    static bool runSale(QWidget *parent, const LineRequest &request, const Money &rate, const Checks &checks,
                        SaleSaveFn save)
    {
        Windows::Opening<T> w(parent);
        T *dialog = w.window();
        w->openSale(request, rate, checks,
                    [dialog, save](const Money &price, const Money &quantity) { return save(price, quantity, dialog->rate()); });
        return w.run();
    }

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

// The entry of a sale line dialog `Window`, written once:
// open(parent, request, rate, checks, save) runs it for one line at the rate
// proposed, with the checks made; true when the save wrote it.
template <class Window> class SaleLineEntry : public SaleLineDialog {
public:
    using SaleLineDialog::SaleLineDialog;
    using LineDialog::open;
    static bool open(QWidget *parent, const LineRequest &request, const Money &rate, const Checks &checks,
                     SaleSaveFn save)
    {
        return runSale<Window>(parent, request, rate, checks, std::move(save));
    }
};
