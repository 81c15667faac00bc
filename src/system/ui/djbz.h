#pragma once
#include "platform/ui/qilanform.h"

class QLineEdit;
class QTabWidget;
class QilanGrid;
class QueryModel;

// "单据备注信息设置": common remark phrases and the remarks of earlier
// purchase receipts; OK writes the chosen text into the remark box of the
// window named by gOpenerTag.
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
    // The remark box of the window that opened the picker with that tag;
    // nullptr for an unknown tag.
    static QWidget *remarkTarget(const QString &openerTag);

    QTabWidget *tabs;
    QilanGrid *phraseGrid, *historyGrid;

private:
    void reload(const QString &sn = QString());
    QString m_chosen;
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
