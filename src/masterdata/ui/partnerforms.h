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
