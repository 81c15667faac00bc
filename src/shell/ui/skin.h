#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class QComboBox;
class QPushButton;

// "更换皮肤": choosing a skin applies it at once; "确定更换" also stores it
// for the next start.
class TF_Skin : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Skin(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Skin>(parent); }

    // The names the chooser offers.
    static QStringList skinNames();
    // Applies the skin skinfiles/<name>.qss to every window; a skin whose
    // file is missing leaves the current look. True when applied.
    static bool ChangeSkin(const QString &name);

    void FormActivate() override;

private:
    void comSkinChange();
    void btnOKClick();

    QComboBox *comSkin;
    QPushButton *btnOK;
    bool m_activating = false;
};
