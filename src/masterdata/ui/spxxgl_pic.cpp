/*
 * Shows the picture kept for a goods code and lets the operator replace or remove it. A file
 * picked in selectFile is only previewed and remembered in m_chosen; savePicture stores it under
 * the goods code, while clearPicture acts on the stored picture directly. m_pixmap holds the
 * picture in its own size and showPicture draws from it. The goods code has to be set before the
 * dialog is activated, because FormActivate loads by it.
 */
#include "masterdata/ui/spxxgl_pic.h"

#include "ui/windowentry.h"
#include "masterdata/goodspicture.h"
#include "ui/filedialogs.h"
#include "ui/messages.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Spxxgl_Pic::TF_Spxxgl_Pic(QWidget *parent)
    : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_Pic"));
    setWindowTitle(QStringLiteral("采集照片"));
    image = new QLabel(this);
    image->setObjectName(QStringLiteral("image"));
    image->setMinimumSize(320, 240);
    image->setFrameShape(QFrame::Box);
    image->setAlignment(Qt::AlignCenter);
    chkTile = new QCheckBox(QStringLiteral("平铺"), this);
    chkTile->setObjectName(QStringLiteral("chkTile"));
    auto *select = new QPushButton(QStringLiteral("选择"), this);
    select->setObjectName(QStringLiteral("btnSelect"));
    auto *save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    auto *exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    auto *clear = new QLabel(QStringLiteral("<a href=\"#\">清除照片</a>"), this);
    clear->setObjectName(QStringLiteral("lblClear"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(clear);
    buttons->addWidget(chkTile);
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(save);
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(image, 1);
    layout->addLayout(buttons);
    connect(select, &QPushButton::clicked, this, &TF_Spxxgl_Pic::selectFile);
    connect(save, &QPushButton::clicked, this, &TF_Spxxgl_Pic::savePicture);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear, &QLabel::linkActivated, this, &TF_Spxxgl_Pic::clearPicture);
    connect(chkTile, &QCheckBox::toggled, this, &TF_Spxxgl_Pic::showPicture);
}

void TF_Spxxgl_Pic::FormActivate()
{
    // Forgets a file chosen earlier: with m_chosen empty, savePicture closes the dialog without
    // writing anything.
    m_chosen.clear();
    m_pixmap = QPixmap();
    chkTile->setChecked(true);
    if (GoodsPicture::exists(goodsCode))
        m_pixmap.load(GoodsPicture::path(goodsCode));
    // Needed although toggled is connected to showPicture: setChecked(true) emits it only when the
    // box was off before.
    showPicture();
}

void TF_Spxxgl_Pic::showPicture()
{
    if (m_pixmap.isNull()) {
        image->clear();
        return;
    }
    // Stretches a copy to the label without keeping the proportions: a 600 by 600 picture in a 320
    // by 240 label is drawn 320 by 240. m_pixmap itself stays unscaled, so unticking the box
    // brings back the full size.
    image->setPixmap(chkTile->isChecked() ? m_pixmap.scaled(image->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                          : m_pixmap);
}

void TF_Spxxgl_Pic::selectFile()
{
    const QString file = FileDialogs::getOpenFileName(this, QStringLiteral("选择"), QString(),
                                                      QStringLiteral("(*.bmp;*.jpg;*.gif) (*.bmp *.jpg *.gif)"));
    // A cancelled file dialog gives an empty name; the picture and the choice made before it stay.
    if (file.isEmpty())
        return;
    m_chosen = file;
    m_pixmap.load(file);
    showPicture();
}

void TF_Spxxgl_Pic::savePicture()
{
    if (!m_chosen.isEmpty()) {
        const QString ext = QFileInfo(m_chosen).suffix().toLower();
        QString error;
        bool ok = true;
        // A jpg is handed over by file name and not decoded here. The suffix was lowered above, so
        // "JPG" takes this branch too.
        if (ext == QLatin1String("jpg")) {
            const Documents::PostingOutcome copied = GoodsPicture::copyJpeg(m_chosen, goodsCode);
            ok = copied.ok;
            error = copied.error;
        } else if (ext == QLatin1String("bmp") || ext == QLatin1String("gif")) {
            // Converted here; a picture that does not convert leaves no bytes,
            // which the save refuses.
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            const QImage img(m_chosen);
            // The checks run left to right, so encoding is tried only with a decoded image and an
            // open buffer. A failed encoding may leave some bytes in the array, which clear()
            // drops.
            if (img.isNull() || !buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "JPG"))
                jpeg.clear();
            const Documents::PostingOutcome written = GoodsPicture::writeJpeg(jpeg, goodsCode);
            ok = written.ok;
            error = written.error;
        }
        if (!ok) {
            Msg::info(this, error);
            return;
        }
    }
    accept();
}

void TF_Spxxgl_Pic::clearPicture()
{
    m_pixmap = QPixmap();
    image->clear();
    // Happens at once and not on save, so leaving with the exit button does not undo it.
    GoodsPicture::remove(goodsCode);
}

void TF_Spxxgl_Pic::open(QWidget *parent, const QString &code)
{
    Windows::Opening<TF_Spxxgl_Pic> w(parent);
    w->setGoods(code);
    w.run();
}

void showGoodsPicture(QWidget *parent, const QString &goodsCode)
{
    TF_Spxxgl_Pic::open(parent, goodsCode);
}
