#pragma once
#include "platform/ui/qilanform.h"

#include <optional>

class QLineEdit;
class QTabWidget;
class QilanGrid;
class QueryModel;
namespace RemarkPicker {
struct Request;
}

// "单据备注信息设置": common remark phrases and the remarks of earlier
// purchase receipts; OK answers the chosen text (chosenText()), which the
// opening document writes into its remark box (RemarkPicker::pick()).
class TF_Djbz : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Djbz(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void addPhrase();
    void modifyPhrase();
    void deletePhrase();
    void choose(); // "确定"
    QString chosenText() const { return m_chosen; }
    // The tag of the opening document (set from the request each time).
    void setTag(const QString &tag) { m_tag = tag; }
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
class TF_Djbz_Add : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Djbz_Add(QWidget *parent = nullptr);
    QString btnFlag;  // "1" add, "2" modify
    QString phraseSn; // the phrase to modify
    QString savedSn() const { return m_saved; }
    void FormActivate() override;
    void save();

    QLineEdit *tname;

private:
    QString m_saved;
};

// Shows "单据备注" for the opening document; the chosen text, or nothing
// when the operator left without choosing.
std::optional<QString> pickRemark(QWidget *parent, const RemarkPicker::Request &request);
