#pragma once
#include <QString>

// File copies that never leave a half-written or self-destroyed file.
namespace FileOps {
// Copies source to target. Refuses a copy of a file onto itself (by any
// path spelling or link), creates the target's folder, writes a temporary
// file beside the target and moves it into place only when every byte was
// written, so an existing target is replaced whole or not at all. With
// overwrite false an existing target is refused. False with a message.
bool safeCopy(const QString &source, const QString &target, QString *error = nullptr, bool overwrite = true);
// True when both paths name the same existing file.
bool sameFile(const QString &a, const QString &b);
}
