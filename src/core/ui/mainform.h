#pragma once
#include <QMainWindow>

// The main window. Its creation does no database work: the data module is
// created after it.
class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget *parent = nullptr);
};
