/*
 * Asks SQLite for an index's root page, then works on the file's raw bytes. The file is first read
 * whole into memory, the root looked up over a read-only connection that is closed again, and the
 * b-tree walked from there to its leaves. The swaps change the copy in memory and write it back in
 * one go, so the file must not change between the read and the write.
 */
#include "indexpages.h"

#include <QFile>
#include <functional>
#include <sqlite3.h>

namespace {
int rootPage(const QString &file, const QString &index)
{
    sqlite3 *db = nullptr;
    int root = 0;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        const QByteArray name = index.toUtf8();
        if (sqlite3_prepare_v2(db, "select rootpage from sqlite_master where type='index' and name=?", -1, &st, nullptr)
            == SQLITE_OK) {
            // SQLITE_STATIC makes SQLite use these bytes in place, so `name` has to live until the
            // statement is finalized.
            sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW)
                root = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    // A failed open can still leave a handle to release, so this runs on both paths; a null one is
    // a no-op. The root then stays 0, which leavesOf answers with an empty list.
    sqlite3_close_v2(db);
    return root;
}

struct PagedFile {
    QByteArray bytes;
    int pageSize = 0;
    bool read(const QString &file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
        if (bytes.size() < 100)
            return false;
        // Big-endian: bytes 10 00 (hex) give 4096. 65536 does not fit in two bytes and is stored
        // as 1.
        pageSize = (quint8(bytes.at(16)) << 8) | quint8(bytes.at(17));
        if (pageSize == 1)
            pageSize = 65536;
        return pageSize > 0;
    }
    bool write(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    // Offset of the page's b-tree header (page 1 starts with the file header).
    qsizetype header(int page) const { return qsizetype(page - 1) * pageSize + (page == 1 ? 100 : 0); }
    bool holds(int page) const { return page >= 1 && qsizetype(page) * pageSize <= bytes.size(); }
    int u8(qsizetype at) const { return quint8(bytes.at(at)); }
    int u16(qsizetype at) const { return (u8(at) << 8) | u8(at + 1); }
    // A number above the int range comes out negative, and holds() then refuses it as a page.
    int u32(qsizetype at) const { return int((quint32(u16(at)) << 16) | quint32(u16(at + 2))); }
};

QList<int> leavesOf(const PagedFile &f, int root)
{
    QList<int> out;
    std::function<bool(int, int)> walk = [&](int page, int depth) {
        // The depth limit ends a walk through pages that point back at each other; one false stops
        // the whole walk and drops the leaves found so far.
        if (!f.holds(page) || depth > 20)
            return false;
        const qsizetype h = f.header(page);
        const int type = f.u8(h);
        if (type == 0x0a) { // index leaf
            out << page;
            return true;
        }
        if (type != 0x02) // index interior
            return false;
        // Cell offsets count from the page's start, not from its b-tree header; on page 1 the two
        // differ by 100.
        const qsizetype pageStart = qsizetype(page - 1) * f.pageSize;
        for (int i = 0; i < f.u16(h + 3); ++i)
            if (!walk(f.u32(pageStart + f.u16(h + 12 + 2 * i)), depth + 1))
                return false;
        // The rightmost child stands in the header, not in a cell, and holds the greatest keys, so
        // it comes last.
        return walk(f.u32(h + 8), depth + 1);
    };
    if (root < 1 || !walk(root, 0))
        return {};
    return out;
}
}

namespace IndexPages {

QList<int> leaves(const QString &file, const QString &index)
{
    PagedFile f;
    return f.read(file) ? leavesOf(f, rootPage(file, index)) : QList<int>();
}

bool swapLeaves(const QString &file, const QString &index)
{
    PagedFile f;
    if (!f.read(file))
        return false;
    const QList<int> pages = leavesOf(f, rootPage(file, index));
    if (pages.size() < 2)
        return false;
    // The middle pair: of five leaves, those at 1 and 2, counted from 0.
    const int a = pages.at(pages.size() / 2 - 1), b = pages.at(pages.size() / 2);
    const qsizetype at = qsizetype(a - 1) * f.pageSize, bt = qsizetype(b - 1) * f.pageSize;
    const QByteArray first = f.bytes.mid(at, f.pageSize);
    f.bytes.replace(at, f.pageSize, f.bytes.mid(bt, f.pageSize));
    f.bytes.replace(bt, f.pageSize, first);
    return f.write(file);
}

bool swapCells(const QString &file, const QString &index)
{
    PagedFile f;
    if (!f.read(file))
        return false;
    for (const int page : leavesOf(f, rootPage(file, index))) {
        const qsizetype h = f.header(page);
        const int cells = f.u16(h + 3);
        if (cells < 2)
            continue;
        // With 8 cells this is the pointer at 3, so 3 and 4 change places while the cells
        // themselves stay put.
        const qsizetype at = h + 8 + 2 * (cells / 2 - 1); // a leaf's cell pointers follow its 8-byte header
        const QByteArray pair = f.bytes.mid(at, 4);
        f.bytes.replace(at, 4, pair.mid(2, 2) + pair.left(2));
        return f.write(file);
    }
    return false;
}

}
