#pragma once
#include "core/money.h"
#include "platform/ui/qilanform.h"

class QAction;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QilanGrid;
namespace CgjhPrint {
struct Values;
}

// "采购进货": one purchase receipt in entry. Its lines are draft rows of
// jxc_jhsp under the shown number; saving posts the receipt and starts the
// next one.
class TF_Cgjh : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgjh(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;

    // A fresh receipt: next number, defaults, no lines.
    void initialise();
    // The checks, the difference choice, the confirmation and the posting;
    // true when the receipt was posted.
    bool save();
    QString number() const { return m_number; }
    void printDj(int copies);
    void previewDj();

    // Document.
    QLabel *jsn;
    QLineEdit *tghs;
    QPushButton *btnSeleGhs;
    QComboBox *comCk;
    QDateEdit *dateCg;
    QComboBox *comUser;
    QLabel *lFlag;
    QLabel *yfje;
    QDoubleSpinBox *tsfje;
    QLineEdit *tsn2;
    QLineEdit *tnote;
    QilanGrid *cxGridView;
    // Payment account panel.
    QFrame *RzPanel_Yhzh;
    QComboBox *comYhzh;
    // Supplier chooser.
    QFrame *ghsPanel;
    QTabWidget *ghsTabs;
    QLineEdit *tkey;
    QilanGrid *cxGridGhs;
    QilanGrid *cxGridGhsLs;
    // Supplier account panel.
    QFrame *RzPanel_Ghs1;
    QLabel *lGhsYf, *lGhsSf, *lGhsWf;
    // Barcode panel.
    QFrame *barcodePanel;
    QLineEdit *tSptm;
    QAction *openAfterScan;
    // Buttons.
    QPushButton *btnAddOld, *btnAddNew, *btnModi, *btnDel, *btnOK, *btnCancel;
    QToolButton *btnPrin;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void escape() override;

private:
    void buildLayout();
    void reopenLines();
    void computeTotals();
    void showLineButtons();
    void addOldGoods();
    void addNewGoods();
    void modifyLine();
    void deleteLine();
    void scanBarcode();
    void changeDate();
    void showChooser();
    void ghsFilter(const QString &key);
    void takeSupplier();
    void openSupplierWindow(const QString &form, const QString &tag);
    void addBarcodeToList();
    bool hasLines() const;
    CgjhPrint::Values printValues() const;

    QString m_number;
    QString m_supplierName; // the name of the supplier last chosen
    bool m_initialising = false;
};
