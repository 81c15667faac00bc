#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

// "简码修改": overrides the mnemonic code of one goods.
class TF_Spxxgl_JmModi : public QDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_JmModi(QWidget *parent = nullptr);
    // Shows the goods (record id, name, current code); true when a code was saved.
    static bool open(QWidget *parent, qint64 id, const QString &name, const QString &jm);
    void setGoods(qint64 id, const QString &name, const QString &jm);

    QLineEdit *tjm;

private:
    void btnSaveClick();

    QLabel *m_name;
    qint64 m_id = 0;
};
