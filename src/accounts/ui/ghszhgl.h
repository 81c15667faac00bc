#pragma once
#include "ui/qilanform.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabWidget;
class QTreeView;
class QilanGrid;
class QueryModel;
class SupplierPickPanel;

// "供货商管理": one supplier at a glance. Its contact data and what the shop
// owes it or has paid in advance; its receipts, returns and vouchers with
// their goods and reprints (page 1); the remark and the contact log (page
// 2); the contract files (page 3). The supplier is picked from a panel that
// drops under the key box. Nothing is handed in.
class TF_GhsZhgl : public QilanForm {
    Q_OBJECT
public:
    explicit TF_GhsZhgl(QWidget *parent = nullptr);
    static void open(QWidget *parent);
    void FormActivate() override;
    void FormClose() override;

    // Takes the supplier, shows page 1 with its documents and totals.
    void chooseSupplier(const QString &supplierSn);
    void searchDocuments();
    void showLines();
    void reprint();
    void saveRemark();
    void addContact();
    void modifyContact();
    void deleteContact();
    void openAccounts();
    void openSupplierList();
    // Contracts.
    enum class ContractView { LargeIcons, SmallIcons, List, Details };
    void setContractView(ContractView v);
    void reloadContracts();
    void addContract();
    void modifyContract();
    void deleteContract();
    void openContract();
    // The contract the list stands on; "" when none is selected.
    QString currentContract() const;

    QLineEdit *tkey;
    QPushButton *btnSearch, *btnGhsgl, *btnGhszw, *btnExit, *btnGhszw2, *btnSave, *btnAdd, *btnModi, *btnDele;
    QLabel *ghs_name, *ghs_lxr, *ghs_tele, *ghs_address, *wfyf, *wfsf, *chae, *wfyz;
    QTabWidget *cxPage;
    QWidget *cxTab1, *cxTab2, *cxTab3;
    QilanGrid *cxGrid11View, *cxGrid12View, *cxGrid21View;
    QPlainTextEdit *tnote;
    QLabel *title, *title2, *htsm, *jbr, *btnLink;
    QListView *listView_Ht;
    QTreeView *listView_HtDetails;
    QStandardItemModel *contractModel;
    QMenu *PopupMenu_Ht;
    SupplierPickPanel *RzPanel_Ghs1;

protected:
    void escape() override;
    void confirm() override;

private:
    QWidget *buildDocumentsPage();
    QWidget *buildRemarkPage();
    QWidget *buildContractsPage();
    void pageChanged(int index);
    void clearSupplier();
    void showContract();
    QueryModel *m_suppliers; // what the pick panel lists
    QueryModel *m_documents, *m_lines, *m_contacts;
    QString m_supplierSn;
    QStackedWidget *m_contractViews;
};
