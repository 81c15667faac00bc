#pragma once
#include "documents/postingoutcome.h"

#include <QByteArray>
#include <QString>

// The one picture of a goods: picture/<code>.jpg beside the program. The file
// is the whole record; no row refers to it.
namespace GoodsPicture {

// A code that can stand as a file name (letters, digits, "_" and "-" only);
// any other code is refused for pictures.
bool isSafeCode(const QString &code);
// The picture file of the code; "" when the code is not safe.
QString path(const QString &code);
bool exists(const QString &code);
// Copies a JPEG source over the goods' picture: done with the code, or
// refused with the message and the old picture kept.
Documents::PostingOutcome copyJpeg(const QString &source, const QString &code);
// The same with the JPEG's bytes (a picture of another kind converted by
// the window); no bytes are refused with "照片保存失败！".
Documents::PostingOutcome writeJpeg(const QByteArray &jpeg, const QString &code);
// Deletes the picture: done with the code (a missing file is no failure),
// or refused with nothing to show when the file stays.
Documents::PostingOutcome remove(const QString &code);

} // namespace GoodsPicture
