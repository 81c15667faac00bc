#pragma once
// The customer and supplier windows are twins; these bases carry what they
// share, the kind decides tables, captions and messages.
#include "masterdata/partnerregister.h"
#include "ui/listform.h"
#include "ui/windowentry.h"

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QilanGrid;
class QueryModel;
class PartnerEditDialog;
class PartnerCopyDialog;
class PartnerTypeDialog;

// What "客户查找" / "供货商查找" hands the list: AND-joined criteria.
struct PartnerSearch {
    QString name, contact, telephone, address;
};

// The list window ("客户信息" / "供货商信息").
class PartnerListForm : public ListForm {
    Q_OBJECT
public:
    PartnerListForm(PartnerKind kind, QWidget *parent);

    void searchKeys();
    // Criteria of the search dialog, AND-joined; all empty shows every row.
    void filterData(const QString &name, const QString &contact, const QString &telephone, const QString &address);
    // Re-reads the list and stands on the partner with that code.
    void reload(const QString &code = QString());

    void FormActivate() override;
    void FormClose() override;

protected:
    // The dialogs of this kind, each through its entry: the code saved or
    // copied, the criteria typed; nothing when the operator cancelled.
    virtual std::optional<QString> openAdd() = 0;
    virtual std::optional<QString> openModify(const QString &code) = 0;
    virtual std::optional<PartnerSearch> openSearch() = 0;
    virtual void openImport() = 0;
    virtual std::optional<QString> openCopy() = 0;

    void addPartner();
    void modifyPartner();
    void deletePartner();
    void toggleForbidden(bool on);
    void printPartners();

    PartnerKind m_kind;
    QString m_prefix; // "kh" or "ghs"
    QueryModel *m_rows;
    QLineEdit *m_key;
    QAction *m_forbid;
    QPushButton *m_copy;
};

// Add and modify dialogs: add when no code is set, modify after setCode().
class PartnerEditDialog : public QilanForm {
    Q_OBJECT
public:
    PartnerEditDialog(PartnerKind kind, bool modify, QWidget *parent);
    // The whole opening of the dialog T on the partner `code` ("" adds):
    // the code saved; nothing when the operator cancelled.
    template <class T> static std::optional<QString> run(QWidget *parent, const QString &code)
    {
        Windows::Opening<T> w(parent);
        w->setCode(code);
        if (!w.run())
            return std::nullopt;
        return w->savedCode();
    }
    // The partner to modify.
    void setCode(const QString &code) { m_code = code; }
    QString code() const { return m_code; }
    // The code written by the last successful save.
    QString savedCode() const { return m_saved; }
    bool saveValue();
    void FormActivate() override;

protected:
    // "基本资料设置" of this kind: the type current when it was left.
    virtual std::optional<QString> openTypes() = 0;
    void chooseType();
    void chooseZone();
    PartnerInput input() const;

    PartnerKind m_kind;
    bool m_modify;
    QString m_code, m_saved;
    QLineEdit *m_name, *m_contact, *m_tele, *m_address;
    QLineEdit *m_note;
    QDoubleSpinBox *m_amount;
    QComboBox *m_type, *m_zone;
    QCheckBox *m_default, *m_forbid;
};

// "客户查找" / "供货商查找": answers its fields to the list window.
class PartnerSearchDialog : public QilanForm {
    Q_OBJECT
public:
    PartnerSearchDialog(PartnerKind kind, QWidget *parent);
    template <class T> static std::optional<PartnerSearch> run(QWidget *parent)
    {
        Windows::Opening<T> w(parent);
        if (!w.run())
            return std::nullopt;
        return w->criteria();
    }
    PartnerSearch criteria() const;
    void searchData();
    void FormActivate() override;

private:
    QLineEdit *m_name, *m_contact, *m_tele, *m_address;
};

// "基本资料设置": customer or supplier types. Leaving with "退出" hands the
// type that is current in the grid back to the opener (chosenName()).
class PartnerTypeDialog : public ListForm {
    Q_OBJECT
public:
    PartnerTypeDialog(PartnerKind kind, QWidget *parent);
    template <class T> static std::optional<QString> run(QWidget *parent)
    {
        Windows::Opening<T> w(parent);
        if (!w.run())
            return std::nullopt;
        return w->chosenName();
    }
    QString chosenName() const { return m_chosen; }
    void setBtnStatus(bool browsing);
    void setModiValue();
    void FormActivate() override;
    void FormClose() override;

private:
    void save();
    void removeType();
    void leave();

    PartnerKind m_kind;
    QueryModel *m_rows;
    QString m_mode, m_chosen;
    QGroupBox *m_panel;
    QLineEdit *m_name;
    QCheckBox *m_default;
    QPushButton *m_add, *m_modi;
};

// Copies a partner of the other kind into this kind.
class PartnerCopyDialog : public QilanForm {
    Q_OBJECT
public:
    PartnerCopyDialog(PartnerKind target, QWidget *parent);
    template <class T> static std::optional<QString> run(QWidget *parent)
    {
        Windows::Opening<T> w(parent);
        if (!w.run())
            return std::nullopt;
        return w->copiedCode();
    }
    QString copiedCode() const { return m_copied; }
    bool saveValue();
    void FormActivate() override;
    void FormClose() override;

private:
    PartnerKind m_target;
    QueryModel *m_rows;
    QString m_prefix, m_copied;
    QLineEdit *m_key;
    QilanGrid *m_grid;
};

// One register's windows, the customers' or the suppliers': each a class of
// its own, whose name is the window's name. PartnerWindows names them and
// their kind; the bases below (their `R`) say once, for both registers,
// which window opens which.
template <PartnerKind Kind, class ListWindow, class AddWindow, class ModiWindow, class SearchWindow, class TypeWindow,
          class CopyWindow, class ImportWindow>
struct PartnerWindows {
    static constexpr PartnerKind kind = Kind;
    using List = ListWindow;
    using Add = AddWindow;
    using Modi = ModiWindow;
    using Search = SearchWindow;
    using Type = TypeWindow;
    using Copy = CopyWindow;
    using Import = ImportWindow;
};

template <class R> class PartnerListOf : public PartnerListForm {
public:
    explicit PartnerListOf(QWidget *parent = nullptr) : PartnerListForm(R::kind, parent) {}
    static void open(QWidget *parent) { Windows::run<typename R::List>(parent); }

protected:
    std::optional<QString> openAdd() override { return R::Add::open(this); }
    std::optional<QString> openModify(const QString &code) override { return R::Modi::open(this, code); }
    std::optional<PartnerSearch> openSearch() override { return R::Search::open(this); }
    void openImport() override { R::Import::open(this); }
    std::optional<QString> openCopy() override { return R::Copy::open(this); }
};

template <class R> class PartnerAddOf : public PartnerEditDialog {
public:
    explicit PartnerAddOf(QWidget *parent = nullptr) : PartnerEditDialog(R::kind, false, parent) {}
    // The code of the partner added; nothing when none was.
    static std::optional<QString> open(QWidget *parent) { return run<typename R::Add>(parent, QString()); }

protected:
    std::optional<QString> openTypes() override { return R::Type::open(this); }
};

template <class R> class PartnerModiOf : public PartnerEditDialog {
public:
    explicit PartnerModiOf(QWidget *parent = nullptr) : PartnerEditDialog(R::kind, true, parent) {}
    // Opened on the partner `code`; its code when it was saved.
    static std::optional<QString> open(QWidget *parent, const QString &code) { return run<typename R::Modi>(parent, code); }

protected:
    std::optional<QString> openTypes() override { return R::Type::open(this); }
};

template <class R> class PartnerSearchOf : public PartnerSearchDialog {
public:
    explicit PartnerSearchOf(QWidget *parent = nullptr) : PartnerSearchDialog(R::kind, parent) {}
    static std::optional<PartnerSearch> open(QWidget *parent) { return run<typename R::Search>(parent); }
};

template <class R> class PartnerTypeOf : public PartnerTypeDialog {
public:
    explicit PartnerTypeOf(QWidget *parent = nullptr) : PartnerTypeDialog(R::kind, parent) {}
    static std::optional<QString> open(QWidget *parent) { return run<typename R::Type>(parent); }
};

template <class R> class PartnerCopyOf : public PartnerCopyDialog {
public:
    explicit PartnerCopyOf(QWidget *parent = nullptr) : PartnerCopyDialog(R::kind, parent) {}
    // The code of the partner copied in; nothing when none was.
    static std::optional<QString> open(QWidget *parent) { return run<typename R::Copy>(parent); }
};
