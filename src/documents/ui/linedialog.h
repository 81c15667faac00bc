#pragma once
#include "core/money.h"
#include "ui/gridmodel.h"
#include "ui/qilanform.h"
#include "ui/windowentry.h"

#include <functional>

class QLabel;
class QLineEdit;
class QTabWidget;
class QilanGrid;
class QueryModel;

// One line as the opener hands it to the line dialog: the goods, the values
// proposed (adding) or stored (modifying), and the stock figure to show.
struct LineRequest {
    QString goodsSn;
    QString partnerSn;       // whose quotes are listed
    Money price;
    Money quantity;
    Money stock;             // shown as "当前库存："
    QString priceCaption;    // "" keeps the dialog's own
    // When set, a quantity above the stock is refused with this message.
    QString overStockMessage;
    // The refusal of a quantity of 0.
    QString zeroQuantityMessage = QStringLiteral("数量不能为0！");
};

// Enters or changes one document line: the goods' data read-only, its stock,
// the unit price `tgpjjj` and the quantity `tsl`, and (when the kind has
// them) the goods' history and the partner's quotes to take values from.
// "确定(F5)" checks the values and hands them to the opener's save, which
// writes the line; a refusal keeps the dialog open.
class LineDialog : public QilanForm {
    Q_OBJECT
public:
    // Writes the line; "" when done, else the message.
    using SaveFn = std::function<QString(const Money &price, const Money &quantity)>;

    struct Setup {
        QString objectName;
        QString caption;
        QString priceCaption = QStringLiteral("参考进价：");
        bool lastPrice = false;   // "上次进价：" beside the goods
        QString cancelCaption = QStringLiteral("退出(Esc)");
    };
    struct History {
        QString caption;          // tab caption
        QString gridName;
        // The kind's service opens the goods' rows into the tab's model.
        std::function<void(QueryModel &into, const QString &goodsSn)> source;
        QList<GridColumn> columns;
        QString numberField, priceField, quantityField, quantityFooter;
    };
    struct Quotes {
        QString caption;
        QString gridName;
        // The kind's service opens the partner's quotes of the goods.
        std::function<void(QueryModel &into, const QString &goodsSn, const QString &partnerSn)> source;
        QList<GridColumn> columns;
        QString priceField;
    };

    explicit LineDialog(const Setup &setup, QWidget *parent = nullptr);
    // The tabs below the goods; a dialog without them is a plain editor.
    void setHistory(const History &history);
    void setQuotes(const Quotes &quotes);

    // The whole opening of the kind's line dialog T for one line (a kind's
    // entry calls it): true when the line was written.
    template <class T> static bool run(QWidget *parent, const LineRequest &request, SaveFn save)
    {
        Windows::Opening<T> w(parent);
        w->open(request, std::move(save));
        return w.run();
    }

    // Hands in the line; FormActivate shows it. Without a save "确定(F5)"
    // writes nothing and the dialog stays (a line shown only to look at).
    using QilanForm::open; // QDialog's own open() stays beside this one
    void open(const LineRequest &request, SaveFn save);
    // open() then runs it modally; true when the line was written.
    bool edit(const LineRequest &request, SaveFn save);
    const LineRequest &request() const { return m_request; }

    Money price() const;
    Money quantity() const;
    void setPrice(const Money &price);
    void setQuantity(const Money &quantity);
    // Takes price and quantity of the history row of that document number;
    // false when the history has none.
    bool takeHistoryRow(const QString &number);

    void FormActivate() override;
    void FormClose() override;
    void save(); // "确定(F5)"

    QLineEdit *tgpjjj;
    QLineEdit *tsl;
    QLabel *lkc;
    QLabel *lscjj = nullptr;
    QTabWidget *tabs = nullptr;
    QilanGrid *historyGrid = nullptr;
    QilanGrid *quoteGrid = nullptr;

protected:
    // "查询(&Z)" of the history: the kind's document-number lookup.
    virtual void searchHistory() {}
    // After the standard refusals, before the save: the kind's own checks and
    // questions; false keeps the dialog open (it has said why).
    virtual bool confirmLine() { return true; }
    // The price and quantity rows, for a kind that adds its own.
    class QFormLayout *inputLayout() const { return m_input; }

private:
    void showGoods();
    void takeHistory();
    void takeQuote();
    QString refusal() const;

    Setup m_setup;
    History m_history;
    Quotes m_quotes;
    LineRequest m_request;
    SaveFn m_save;
    QLabel *m_priceCaption;
    class QFormLayout *m_input = nullptr;
    QList<QLabel *> m_values; // g_sn, g_name, gg_name, dw_name, color_name, g_bz, g_sccs
    QueryModel *m_historyRows = nullptr;
    QueryModel *m_quoteRows = nullptr;
};

// The entry of a kind's line dialog `Window` (built on `Base`), written once:
//
//     class TF_Cgjh_Modi : public LineDialogEntry<TF_Cgjh_Modi> { Q_OBJECT … };
//
// open(parent, request, save) runs it for one line; true when the save
// wrote the line.
template <class Window, class Base = LineDialog> class LineDialogEntry : public Base {
public:
    using Base::Base;
    using LineDialog::open;
    static bool open(QWidget *parent, const LineRequest &request, LineDialog::SaveFn save)
    {
        return LineDialog::run<Window>(parent, request, std::move(save));
    }
};
