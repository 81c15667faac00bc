/*
 * Declares the window in which the label layout is edited. It holds no layout of its own between
 * calls: the controls are the only copy, written by showLayout and read by shown().
 */
#pragma once
#include "system/labels.h"
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// "麒澜条码打印": the label layout.
class TF_Tmset : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Tmset(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Tmset>(parent); }
    void FormActivate() override;

    void initValue();
    void setDefaultValue();
    // False when the layout was not stored; the reason has then already been shown to the user.
    bool btnSaveClick();
    void btnTestClick();
    // The layout as the controls show it.
    Labels::Layout shown() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Needs all the controls below to exist already.
    QGridLayout *buildGroups();
    void showLayout(const Labels::Layout &l);
    bool m_showing = false; // the program fills the boxes

    QSpinBox *pwidth, *pheight, *pnum, *ppadding;
    QCheckBox *chkTitle, *chkCode, *chkFoot;
    QPlainTextEdit *title, *foot;
    QSpinBox *tleft, *ttop, *tpadding, *cleft, *ctop, *cheight, *fleft, *ftop, *fpadding;
    QComboBox *comTitle, *comCode, *comFoot;
    QLineEdit *ccode;
};
