#pragma once
#include "masterdata/dictionary.h"
#include "ui/listform.h"
#include "ui/windowentry.h"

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
    // The whole opening of the list T: `combo` (when given) is the goods
    // dialog's box it refills on a choice, a save and a delete.
    template <class T> static void run(QWidget *parent, QComboBox *combo)
    {
        Windows::Opening<T> w(parent);
        w->m_opener = combo;
        w.run();
    }
    void FormActivate() override;
    void FormClose() override;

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
    // The whole opening of the add dialog T: true when an entry was added.
    template <class T> static bool run(QWidget *parent)
    {
        Windows::Opening<T> w(parent);
        return w.run();
    }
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
    static void open(QWidget *parent, QComboBox *combo = nullptr) { run<TF_Dwgl>(parent, combo); }
};
class TF_Color : public DictionaryList {
    Q_OBJECT
public:
    explicit TF_Color(QWidget *parent = nullptr) : DictionaryList(Dictionary::Kind::Colour, parent) {}
    static void open(QWidget *parent, QComboBox *combo = nullptr) { run<TF_Color>(parent, combo); }
};
class TF_Ggxh : public DictionaryList {
    Q_OBJECT
public:
    explicit TF_Ggxh(QWidget *parent = nullptr) : DictionaryList(Dictionary::Kind::Spec, parent) {}
    static void open(QWidget *parent, QComboBox *combo = nullptr) { run<TF_Ggxh>(parent, combo); }
};
class TF_Dwgl_Add : public DictionaryAdd {
    Q_OBJECT
public:
    explicit TF_Dwgl_Add(QWidget *parent = nullptr) : DictionaryAdd(Dictionary::Kind::Unit, parent) {}
    static bool open(QWidget *parent) { return run<TF_Dwgl_Add>(parent); }
};
class TF_Color_Add : public DictionaryAdd {
    Q_OBJECT
public:
    explicit TF_Color_Add(QWidget *parent = nullptr) : DictionaryAdd(Dictionary::Kind::Colour, parent) {}
    static bool open(QWidget *parent) { return run<TF_Color_Add>(parent); }
};
class TF_Ggxh_Add : public DictionaryAdd {
    Q_OBJECT
public:
    explicit TF_Ggxh_Add(QWidget *parent = nullptr) : DictionaryAdd(Dictionary::Kind::Spec, parent) {}
    static bool open(QWidget *parent) { return run<TF_Ggxh_Add>(parent); }
};

// Opens the list window of that dictionary for the goods dialog's box `combo`.
void openDictionary(Dictionary::Kind kind, QWidget *parent, QComboBox *combo);
