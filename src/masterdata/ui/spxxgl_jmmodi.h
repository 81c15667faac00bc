#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

// "简码修改": overrides the mnemonic code of one goods.
class TF_Spxxgl_JmModi : public QDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_JmModi(QWidget *parent = nullptr);
    // The goods to change; call before showing.
    void setGoods(qint64 id, const QString &name, const QString &jm);
    bool saved() const { return m_saved; }

    QLineEdit *tjm;

private:
    void btnSaveClick();

    QLabel *m_name;
    qint64 m_id = 0;
    bool m_saved = false;
};
