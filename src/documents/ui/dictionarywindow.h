#pragma once
#include "masterdata/dictionary.h"
#include "platform/ui/listform.h"

class QComboBox;
class QLineEdit;
class QilanGrid;
class QueryModel;

// The list window of a dictionary (units, colours or specifications); also
// the picker of the goods dialogs, whose combo it refills.
class DictionaryList : public ListForm {
    Q_OBJECT
public:
    DictionaryList(Dictionary::Kind kind, QWidget *parent);
    void FormActivate() override;
    void FormClose() override;

    // The combo to refill on a choice, a save and a delete, set by the goods
    // dialog that opens the list for the opening and cleared after it; the
    // menu's opening refills nothing.
    void setOpenerCombo(QComboBox *combo) { m_opener = combo; }
    // First item, then the names newest first; selects the given name.
    static void refillCombo(QComboBox *combo, Dictionary::Kind kind, const QString &select);

    QilanGrid *cxGridView;
    void addEntry();
    void deleteEntry();
    void choose();

private:
    QComboBox *openerCombo() const;
    void refillOpener();

    Dictionary::Kind m_kind;
    QueryModel *m_rows;
    QComboBox *m_opener = nullptr;
};

// The add dialog of a dictionary.
class DictionaryAdd : public QilanForm {
    Q_OBJECT
public:
    DictionaryAdd(Dictionary::Kind kind, QWidget *parent);
    void FormActivate() override;

    QLineEdit *tname;

protected:
    void confirm() override;

private:
    Dictionary::Kind m_kind;
};

class TF_Dwgl : public DictionaryList {
    Q_OBJECT
public:
    explicit TF_Dwgl(QWidget *parent = nullptr) : DictionaryList(Dictionary::Kind::Unit, parent) {}
};
class TF_Color : public DictionaryList {
    Q_OBJECT
public:
    explicit TF_Color(QWidget *parent = nullptr) : DictionaryList(Dictionary::Kind::Colour, parent) {}
};
class TF_Ggxh : public DictionaryList {
    Q_OBJECT
public:
    explicit TF_Ggxh(QWidget *parent = nullptr) : DictionaryList(Dictionary::Kind::Spec, parent) {}
};
class TF_Dwgl_Add : public DictionaryAdd {
    Q_OBJECT
public:
    explicit TF_Dwgl_Add(QWidget *parent = nullptr) : DictionaryAdd(Dictionary::Kind::Unit, parent) {}
};
class TF_Color_Add : public DictionaryAdd {
    Q_OBJECT
public:
    explicit TF_Color_Add(QWidget *parent = nullptr) : DictionaryAdd(Dictionary::Kind::Colour, parent) {}
};
class TF_Ggxh_Add : public DictionaryAdd {
    Q_OBJECT
public:
    explicit TF_Ggxh_Add(QWidget *parent = nullptr) : DictionaryAdd(Dictionary::Kind::Spec, parent) {}
};

// The list window of that dictionary (the one window of its class).
DictionaryList *dictionaryWindow(Dictionary::Kind kind, QWidget *parent);
