#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

#include <QList>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// "使用向导": five pages that lead a new user through setting the system up,
// each opening the windows of its step.
class TF_Guide : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Guide(QWidget *parent = nullptr);
    static void open(QWidget *parent);
    void FormActivate() override;

    // What the guide keeps from one opening to the next, for the rest of
    // the run: the clearing chosen on page 3 and the last step chosen on
    // page 5. Each opening still starts on page 1.
    struct Kept {
        int clearing = 1;          // rClear1 to rClear4
        bool openingStock = false; // rSele51, else rSele52
    };
    static Kept &kept();

    // The page shown, 1 to 5.
    int currentPage() const;
    // Moves to a step as its buttons do.
    void showPage(int page);

private:
    void btnOK1Click();
    void btnNext2Click();
    void btnNext3Click();
    void btnNext5Click();
    void setCompanyValue();
    void restore(const Kept &kept);
    Kept keptNow() const;

    QWidget *buildPage(int page, QWidget *content);
    QWidget *page1();
    QWidget *page2();
    QWidget *page3();
    QWidget *page4();
    QWidget *page5();

    QList<QWidget *> m_pages;
    QRadioButton *rData;
    QRadioButton *rUse;
    QPushButton *btnOK1;
    QLineEdit *tname;
    QLineEdit *tjc;
    QLineEdit *ttele;
    QLineEdit *taddress;
    QRadioButton *rClear1;
    QRadioButton *rClear2;
    QRadioButton *rClear3;
    QRadioButton *rClear4;
    QRadioButton *rSele51;
    QRadioButton *rSele52;
};
