#pragma once
#include "platform/ui/qilanform.h"

class QCheckBox;
class QLabel;

// "采集照片": shows, replaces or removes the picture of one goods.
class TF_Spxxgl_Pic : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic(QWidget *parent = nullptr);
    void FormActivate() override;

    // The goods comes in gLineEditMode, set by the opener while it shows the dialog.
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
