#pragma once
#include <QDialog>

class QLabel;

// The about box: a picture that closes the box when clicked (or on Esc).
class TF_About : public QDialog {
    Q_OBJECT
public:
    explicit TF_About(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *Image1;
};
