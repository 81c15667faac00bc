#pragma once
#include "ui/windowentry.h"

#include <QDialog>

class QLabel;

// The about box: a picture that closes the box when clicked (or on Esc).
class TF_About : public QDialog {
    Q_OBJECT
public:
    explicit TF_About(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_About>(parent); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *Image1;
};
