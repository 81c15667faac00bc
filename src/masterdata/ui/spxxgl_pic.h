#pragma once
#include "ui/qilanform.h"

class QCheckBox;
class QLabel;

// "采集照片": shows, replaces or removes the picture of one goods.
class TF_Spxxgl_Pic : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic(QWidget *parent = nullptr);
    // Opened on the goods `code`.
    static void open(QWidget *parent, const QString &code);
    void FormActivate() override;

    // The goods of this opening.
    void setGoods(const QString &code) { goodsCode = code; }
    QString goodsCode;

    QLabel *image;
    QCheckBox *chkTile;
    void selectFile();
    void savePicture();
    void clearPicture();

private:
    void showPicture();
    QString m_chosen;
    QPixmap m_pixmap;
};

// Shows "采集照片" for that goods.
void showGoodsPicture(QWidget *parent, const QString &goodsCode);
