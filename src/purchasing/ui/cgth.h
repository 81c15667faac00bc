#pragma once
#include "core/money.h"
#include "platform/ui/qilanform.h"
#include "purchasing/zdth.h"

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QilanGrid;
class PurchaseQueryPanel;
class Report;

// "采购退货": one purchase return in entry (first tab) and the query over
// saved returns (second tab).
class TF_Cgth : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;

    QString number() const { return m_number; }
    bool hasLines() const;
    // Fills the handler and warehouse lists as the whole return from the
    // document query does when it opens this form itself.
    void fillListsForWholeReturn();
    // Takes over a receipt copied under `number` (whole receipt or one
    // line): supplier, warehouse, handler, remark, payable and refund. Only a
    // whole return ties the receipt, so that saving marks it.
    void beginReturnOf(const PurchaseReturn::SourceReceipt &source, const QString &number, bool whole);
    // Re-reads the lines and recomputes payable and refund from them.
    void reloadLines(bool resetRefund = true);

    void addGoods();      // "添加商品(F2)"
    void wholeReturn();   // "整单退货"
    void modifyLine();
    void deleteLine();
    bool save();          // "保存(F5)"; true when posted
    void printDoc(bool preview);
    void previewSaved();  // "查看单据" of the query tab
    void runReturnQuery();
    Report returnReport(const QString &number) const;

    QTabWidget *tabs;
    QLabel *jsn, *yfje, *lFlag;
    QLineEdit *tghs, *tnote, *tkey;
    QComboBox *comCk, *comUser, *comYhzh;
    QDateEdit *dateCg;
    QDoubleSpinBox *tsfje;
    QPushButton *btnAddOld, *btnZdth, *btnModi, *btnDel, *btnPrin, *btnOK, *btnCancel, *btnSeleGhs, *btnUser, *btnDjbz,
        *btnDetail;
    QWidget *RzPanelGhs, *RzPanel_Yhzh, *RzPanel_Ghs1;
    QLabel *ghsYf, *ghsSf, *ghsWf;
    QilanGrid *lineGrid, *ghsGrid;
    PurchaseQueryPanel *query;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startNewReturn();
    void fillHandlers(bool purchasingOnly);
    void setLineButtons(bool haveLines);
    void showChooser(const QString &key);
    void takeSupplier();
    void modifySupplier();
    void pickHandler();
    void pickRemark();
    void dateChanged();
    void supplierMenu(int item);

    QString m_number;
    QString m_supplierSn;
    QString m_wholeReturnOf; // receipt this return takes back whole
    QString m_tieNumber;     // the number those lines stand under
    bool m_skip = false;     // the print dialog came up: the next activation does nothing
    Money m_payable;
};
