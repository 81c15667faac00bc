#pragma once
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"

#include <optional>

class QLineEdit;
class QTabWidget;
class QilanGrid;
class QueryModel;
namespace RemarkPicker {
struct Request;
}

// "单据备注信息设置": common remark phrases and the remarks of earlier
// purchase receipts; OK answers the chosen text, which the opening document
// writes into its remark box (RemarkPicker::pick()).
class TF_Djbz : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Djbz(QWidget *parent = nullptr);
    // Opened for a document (its tag); the chosen text ("" when the list
    // offered none), nothing when the operator left without choosing.
    static std::optional<QString> open(QWidget *parent, const RemarkPicker::Request &request);
    void FormActivate() override;
    void FormClose() override;

    void addPhrase();
    void modifyPhrase();
    void deletePhrase();
    void choose(); // "确定"
    // The tag of the opening document.
    QString tag() const { return m_tag; }

    QTabWidget *tabs;
    QilanGrid *phraseGrid, *historyGrid;

private:
    void reload(const QString &sn = QString());
    QString m_chosen, m_tag;
    QueryModel *m_phrases;
    QueryModel *m_history;
};

// "增加常用备注信息" / "修改常用备注信息".
class TF_Djbz_Add : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Djbz_Add(QWidget *parent = nullptr);
    // Adds a phrase, or changes the phrase `phraseSn` when one is given; the
    // code of the phrase saved, nothing when the operator left without saving.
    static std::optional<QString> open(QWidget *parent, const QString &phraseSn = QString());
    void FormActivate() override;
    void save();

    QLineEdit *tname;

private:
    QString m_phraseSn; // empty: a new phrase
    QString m_saved;
};

