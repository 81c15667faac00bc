#pragma once
#include "core/money.h"
#include "documents/choices.h"
#include "documents/draftdocument.h"
#include "documents/postingoutcome.h"
#include "documents/ui/partychooser.h"
#include "ui/grid.h"
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"

#include <QDate>
#include <QVariantList>
#include <functional>

class QAction;
class Report;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QueryModel;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

using Documents::PostingOutcome;

// The window of one document in entry (a receipt, a return, a sale ...):
// header with number, party, warehouse, date and handler; the lines grid with
// its footer; the barcode panel; payable, paid, account and remark; the
// standard buttons, mirrored into the grid's menu. It runs the save road
// (refusals, settlement, confirmation, posting, print after commit, next
// document), renumbers the draft when the date changes and guards closing
// with unsaved lines. A kind of document is a subclass that names its kind
// and captions in a Setup and answers the hooks below; the lines stay as
// draft rows of the kind's line table under number() (DraftDocument).
class DocumentForm : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    // How the window shows its party: the names of the party's widgets, the
    // captions of its account and the texts of its menus. The party kind
    // decides them (partyLook); a window names only its kind.
    struct PartyLook {
        QString boxName;             // the party box
        int boxLength = 0;           // the longest name it takes
        QString accountName;         // the panel of the chosen party's account
        QString accountTitle;
        QStringList figureNames;     // the account's three figures
        QStringList figureCaptions;
        QStringList detailMenu;      // the five items of "详细信息"
        QStringList gridPartyMenu;   // the two items of the grid menu's party submenu
        QString payableName;         // the totals' payable and paid amounts
        QString paidName;
    };
    static PartyLook partyLook(PartyChooser::Kind kind);

    struct Setup {
        Documents::Kind kind = Documents::Kind::PurchaseReceipt;
        // Lines left under a new number by a document never saved.
        Documents::Leftovers leftovers = Documents::Leftovers::Discard;
        QString objectName;                // "TF_Cgjh"
        QString title;                     // "采购进货"
        // The party decides its widgets' names, captions and menus (partyLook).
        PartyChooser::Kind party = PartyChooser::Kind::Supplier;
        bool recentParties = false;        // the chooser's "最近往来…" tab
        QString chooserName;               // objectName of the chooser panel
        QString partyCaption = QStringLiteral("供货商：");
        QString warehouseCaption = QStringLiteral("收货仓库：");
        QString dateCaption = QStringLiteral("收货日期：");
        QString dateLabelName;             // objectName of the date's caption (dateLabel)
        QString numberName = QStringLiteral("jsn");
        QString barcodeName = QStringLiteral("barcodePanel");
        QString payableCaption = QStringLiteral("应付金额：");
        QString paidCaption = QStringLiteral("实付金额：");
        QString accountCaption = QStringLiteral("同时选择付款账户：");
        QString linesName;                 // objectName of the lines grid
        QList<GridColumn> lineColumns;     // must hold "id" (the draft row) and "g_sn"
        QList<GridFooter> lineFooter;
        QString addCaption = QStringLiteral("老商品添加(F2)");
        QString modifyCaption = QStringLiteral("修改");
        QString deleteCaption = QStringLiteral("删除");
        QString printCaption = QStringLiteral("打印");
        QString noLinesMessage = QStringLiteral("单据中没有业务发生，不能保存！");
        QString confirmMessage;            // the question before posting
        QString partyRefusal = QStringLiteral("请选择供货商！");
        // Grid menu: add, modify, delete, print (with "打印单据"/"预览单据"
        // under it) and the party submenu.
        QStringList gridMenu{QStringLiteral("新增商品(&U)"), QStringLiteral("修改商品(&V)"), QStringLiteral("删除商品(&W)"),
                             QStringLiteral("打印单据(&X)"), QStringLiteral("供货商信息(&Y)")};
        // The grid menu's print submenu: print and preview.
        QStringList gridPrintMenu{QStringLiteral("打印单据(&Y)"), QStringLiteral("预览单据(&Z)")};
        bool pickersButtons = false;       // "..." beside handler and remark
        // "新增经办人....." ends the handler list and clicks btnUser (also with
        // pickersButtons).
        bool handlerPickerItem = false;
        bool barcodePanel = true;
        // A document between the shop's own places (a transfer, a loss) has
        // no party and no payment: its party field and totals stay hidden.
        bool partyField = true;
        bool totals = true;
        // Employees who may handle the kind.
        Documents::HandlerRole handlers = Documents::HandlerRole::Purchasing;
        QString handlerRefusal = QStringLiteral("请选择经办人！经办人在“员工设置”中添加。");
        QString warehouseRefusal = QStringLiteral("请选择仓库！");
        // Said instead of opening the picker when there is no warehouse ("" opens it anyway).
        QString noWarehouseMessage;
        // The original number box tsn2 in the header, under a caption of this
        // objectName ("" : none); shown when the settings keep original numbers.
        QString originalNumberLabel;
        int originalNumberLength = 0;      // 0: as long as typed
        // "新商品添加(F9)" (btnAddNew) beside the picker's button; answered by
        // addNewGoods(). Hidden ones are reached with F9.
        bool newGoods = false;
        bool newGoodsShown = true;
        // "添加商品条码到打印清单中(&Z)" under "打印": puts the current line's
        // goods on the barcode print list (done, or refused with the message).
        std::function<Documents::PostingOutcome(const QString &goodsSn)> barcodeList;
        // btnInOut after "打印": a menu item per import (answered by
        // importLines(index)), then the lines' export when captioned.
        QString inOutCaption;              // "" : no such button
        QString inOutTip;
        QStringList imports;
        QString exportCaption;
        bool inOutShown = false;

        // The setup of a kind under its window's objectName and title, every
        // other field as above.
        static Setup of(Documents::Kind kind, const QString &objectName, const QString &title)
        {
            Setup s;
            s.kind = kind;
            s.objectName = objectName;
            s.title = title;
            return s;
        }
        // A document that takes money in: "应收金额：", "实收金额：" and
        // "同时选择收款账户：".
        Setup &moneyIn()
        {
            payableCaption = QStringLiteral("应收金额：");
            paidCaption = QStringLiteral("实收金额：");
            accountCaption = QStringLiteral("同时选择收款账户：");
            return *this;
        }
    };

    DocumentForm(const Setup &setup, QWidget *parent = nullptr);

    // The closing rule of a window with unsaved lines: "当前单据还未保存，是否保存？";
    // Yes saves (the window stays when the save does not go through), No
    // discards, Cancel stays. True when the window may close.
    static bool allowClose(QWidget *window, bool hasUnsaved, const std::function<bool()> &save,
                           const std::function<void()> &discard);

    void FormActivate() override;

    // A fresh document: next number, defaults, the draft's lines.
    void startDocument();
    // The whole save road; true when the document was posted (the form then
    // holds the next document).
    bool save();
    QString number() const { return m_draft.number(); }
    bool hasLines() const;
    // Its unsaved changes are its draft lines.
    bool hasUnsavedChanges() const override { return hasLines(); }
    // The chosen party: its code, and the name it was chosen under.
    QString partySn() const { return m_partySn; }
    QString partyName() const { return m_partyName; }
    void setParty(const QString &sn, const QString &name);
    Money paid() const;
    Money payable() const { return m_payable; }
    // Re-reads the lines and the payable; the paid box follows the payable
    // unless keepPaid.
    void reloadLines(bool keepPaid = false);
    // "打印单据" and "预览单据" of the document in entry; by default `copies`
    // of documentReport(), or its preview.
    virtual void printDocument(int copies);
    virtual void previewDocument();
    // Prints `copies` of the report `build` makes, or previews it when
    // copies is 0; nothing when the document has no lines. A database error
    // is shown.
    void printReport(const std::function<Report()> &build, int copies);

    // A window that lists its saved documents beside the one in entry: the
    // entry page goes into a page control beside a query page holding the
    // panel and, under it, the buttons. "" leaves a name unset.
    struct QueryPage {
        QString controlName, entryName, entryCaption, queryName, queryCaption;
    };
    QTabWidget *addQueryPage(const QueryPage &names, QWidget *panel, const QList<QPushButton *> &buttons);

    // Header.
    QLabel *jsn;
    QLineEdit *tghs;
    QPushButton *btnSeleGhs;
    QComboBox *comCk;
    QLabel *dateLabel;
    QDateEdit *dateCg;
    QComboBox *comUser;
    QPushButton *btnUser;
    // Party chooser and account.
    PartyChooser *chooser = nullptr;
    QFrame *RzPanel_Ghs1;
    QLabel *lGhsYf, *lGhsSf, *lGhsWf;
    QToolButton *btnDetail;
    // Barcode panel.
    QFrame *barcodePanel;
    QLineEdit *tSptm;
    QAction *openAfterScan;
    // Lines.
    QilanGrid *lineGrid;
    // Totals, payment account and remark.
    QLabel *lFlag, *yfje;
    QDoubleSpinBox *tsfje;
    QFrame *RzPanel_Yhzh;
    QComboBox *comYhzh;
    QLineEdit *tnote;
    QPushButton *btnDjbz;
    // Buttons.
    QPushButton *btnAddOld, *btnModi, *btnDel, *btnOK, *btnCancel;
    QToolButton *btnPrin;
    // What a kind's setup adds (nullptr where it adds none).
    QLineEdit *tsn2 = nullptr;
    QPushButton *btnAddNew = nullptr;
    QToolButton *btnInOut = nullptr;

protected:
    // ---- the kind's draft and posting
    Documents::DraftDocument &draft() { return m_draft; }
    const Documents::DraftDocument &draft() const { return m_draft; }
    // A window entering two kinds (loss or overflow) switches its draft;
    // startDocument() then takes the kind's next number.
    void setKind(Documents::Kind kind)
    {
        m_setup.kind = kind;
        m_draft = Documents::DraftDocument(kind);
    }
    // The header every posted kind takes from the form: the shown number,
    // the warehouse, the handler and the date.
    template <class Document> void takeHeader(Document &d) const
    {
        d.number = number();
        d.warehouseSn = warehouseSn();
        d.handlerSn = handlerSn();
        d.date = date();
    }
    QString warehouseSn() const;
    QString handlerSn() const;
    QDate date() const;
    // A fresh document holds its number (the kind's fields are reset here).
    virtual void documentStarted() {}
    // The draft moved from one number to another (a new date).
    virtual void numberChanged(const QString &from, const QString &to)
    {
        Q_UNUSED(from);
        Q_UNUSED(to);
    }
    // Opens the draft's lines with their goods into the grid's model; by
    // default the kind's line table (DraftDocument::openLines). A window
    // whose service lists its lines its own way overrides this.
    virtual void openLines(QueryModel &into) const;
    // Default: the draft's sum without the discount goods.
    virtual Money payableOfDraft() const { return m_draft.payable(); }
    // Closing with "否": the draft's lines go.
    virtual void discardDraft();
    // Checks of the kind beyond lines, party, handler and warehouse.
    virtual QString refusal() const { return {}; }
    // Between the checks and the confirmation (the difference dialog); false stops the save.
    virtual bool settle(const Money &payable, const Money &paid);
    virtual PostingOutcome post() = 0;
    // After the commit, before the next document starts (the automatic print).
    virtual void afterPosting(const QString &number);

    // The printed document in entry (throws DbError).
    virtual Report documentReport() const;

    // ---- goods: the picker and the line dialog
    // Opens the kind's goods picker behind "btnAddOld" for this document
    // (its entry); by default the one createPicker() gives, if any.
    virtual void openPicker();
    // Opens the kind's dialog that changes the draft line `lineId` (its
    // entry); by default the one createLineDialog() gives, if any.
    virtual void openLineDialog(qint64 lineId);
    // A kind not opening its picker and line dialog through their entries
    // yet hands them here; nullptr when there is none.
    virtual QDialog *createPicker() { return nullptr; }
    virtual QDialog *createLineDialog(qint64 lineId)
    {
        Q_UNUSED(lineId);
        return nullptr;
    }
    virtual void addGoods();
    // "新商品添加(F9)" and the imports of btnInOut.
    virtual void addNewGoods() {}
    virtual void importLines(int index) { Q_UNUSED(index); }
    virtual void modifyLine();
    void deleteLine();
    // A scanned barcode: adds the goods as a line; "" or the refusal.
    virtual QString addBarcode(const QString &barcode)
    {
        Q_UNUSED(barcode);
        return {};
    }
    // Takes over a draft that was put together under `number` elsewhere.
    void adoptNumber(const QString &number);

    // ---- party
    virtual void partyChosen() {}
    // The party detail menu (button "详细信息" and the grid menu).
    virtual void partyDetail(int item) { Q_UNUSED(item); }
    virtual void addParty(int which) { Q_UNUSED(which); }
    virtual void modifyParty(const QString &sn) { Q_UNUSED(sn); }
    QMenu *detailMenu() const { return m_detailMenu; }
    QMenu *gridPrintMenu() const { return m_gridPrint; }
    QMenu *gridPartyMenu() const { return m_gridParty; }
    // Shows the lines' buttons when there are lines.
    virtual void showLineButtons(bool haveLines);

    // Layout pieces a kind adds to.
    QHBoxLayout *buttonRow() const { return m_buttons; }
    QVBoxLayout *entryLayout() const { return m_entry; }
    QWidget *entryPage() const { return m_page; }
    void addHeaderField(const QString &caption, QWidget *field, QWidget *label = nullptr);
    void fillHandlers(bool purchasingOnly);

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void escape() override;
    void resizeEvent(QResizeEvent *event) override;

    bool m_starting = false;

private:
    void buildHeader();
    void buildPartyAccount(const PartyLook &look);
    void buildLines();
    void buildTotals();
    void buildButtons();
    void buildExtras();
    void fillLists();
    void changeDate();
    void scan();
    void showChooser();
    void takeParty(const QString &sn, const QString &name);
    // The party's account box read afresh: when a party is taken, and when a
    // window its detail menu opened closes, for a document of the party may
    // have been posted or deleted there.
    void showPartyAccount();
    void openPartyDetail(int item);
    QString standardRefusal() const;

    Setup m_setup;
    QWidget *m_page;
    QVBoxLayout *m_entry;
    QHBoxLayout *m_buttons;
    class QGridLayout *m_header;
    int m_headerCount = 0;
    QMenu *m_detailMenu;
    QMenu *m_gridPrint = nullptr;
    QMenu *m_gridParty = nullptr;
    QueryModel *m_lines;
    Documents::DraftDocument m_draft;
    QString m_partySn;
    QString m_partyName;
    Money m_payable;
};
