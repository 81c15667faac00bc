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
// Writes `from` to disk, renames it over `to` (one atomic step) and writes
// the folder to disk, so that after a power cut the name holds either the
// old or the whole new file. False with the system's message.
bool renameDurably(const QString &from, const QString &to, QString *error = nullptr);
// The file a file is written into before it is renamed over `target`:
// beside it, hidden, and named so that only this program's are ever taken
// for leftovers (".<name>.qilan.part").
QString partOf(const QString &target);
// Removes what a write killed part-way left in `target`'s folder: the
// files partOf() names there (and a database's side files beside one:
// "-journal", "-wal", "-shm"), and nothing else. Called before that folder
// is written again.
void clearLeftoverParts(const QString &target);
// True when both paths name the same existing file.
bool sameFile(const QString &a, const QString &b);
}
