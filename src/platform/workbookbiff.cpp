/*
 * Adds formula results, booleans and error values to the cells already read from an `.xls` sheet.
 * Compound first unpacks the container: it loads the sector table, walks the directory and joins
 * the sectors of the wanted stream. readBiffExtras then goes through that stream twice, once over
 * the globals to find the sheet's offset and once over the sheet's own records, and puts what it
 * finds into the caller's map by row and column.
 */
#include "platform/workbookxlsx.h"
#include "platform/workbook.h"

#include <QFile>
#include <QtEndian>

// FreeXL gives no value for formula cells of an `.xls` file and reads
// boolean cells as numbers. This reads those two record kinds of one sheet straight from the
// workbook stream, so that no cell an operator can see in the sheet is lost.

namespace {

// Reads past the end give a fixed value instead of failing: 0 here, and 0xFFFFFFFF from u32, which
// lies above kEnd and so ends a sector chain.
quint16 u16(QByteArrayView b, qsizetype at) { return at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.data() + at) : 0; }
quint32 u32(QByteArrayView b, qsizetype at) { return at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.data() + at) : 0xFFFFFFFF; }

// Sector numbers from here up are marks (end of chain, free), not places in the file.
constexpr quint32 kEnd = 0xFFFFFFFE;

// The compound-file container around the workbook stream.
class Compound {
public:
    explicit Compound(QByteArray data) : m_data(std::move(data)) {}

    // Returns the bytes of the named stream, or nothing when the container is damaged or has no
    // such stream. loadFat() must run before the first chain(), which follows the table it fills.
    QByteArray stream(const QString &wanted)
    {
        if (!m_data.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) return {};
        const int shift = u16(m_data, 0x1E);
        if (shift < 7 || shift > 16) return {};
        m_sector = 1 << shift;
        m_mini = 1 << u16(m_data, 0x20);
        const quint32 cutoff = u32(m_data, 0x38);
        if (!loadFat()) return {};
        const QByteArray dir = chain(u32(m_data, 0x30));
        QByteArray miniStream, miniFat;
        for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
            // The length counts bytes with the closing NUL: "Workbook" is stored as 18, and 18 / 2
            // - 1 gives its 8 characters.
            const int nameBytes = qMin<int>(u16(dir, e + 64), 64);
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(dir.constData() + e),
                                                    qMax(0, nameBytes / 2 - 1));
            const int type = quint8(dir.at(e + 66));
            const quint32 start = u32(dir, e + 116), size = u32(dir, e + 120);
            // The root entry owns the pool of small streams. It comes first in the directory, so
            // the pool is loaded before a small stream is asked for.
            if (type == 5) {
                miniStream = chain(start);
                miniFat = chain(u32(m_data, 0x3C));
            } else if (type == 2 && name.compare(wanted, Qt::CaseInsensitive) == 0) {
                // Streams below the cutoff live in the small pool. Either way the chain yields
                // whole sectors, and left() cuts the padding after the last byte.
                if (size >= cutoff) return chain(start).left(size);
                return miniChain(miniStream, miniFat, start).left(size);
            }
        }
        return {};
    }

private:
    bool loadFat()
    {
        QList<quint32> fatSectors;
        // The header holds the first 109 table sectors, from 0x4C up to byte 512.
        for (int i = 0; i < 109; ++i) fatSectors << u32(m_data, 0x4C + 4 * i);
        quint32 difat = u32(m_data, 0x44);
        // Larger files list more table sectors in a linked list of sectors: with 512 bytes, 127
        // numbers and then the number of the next one. The guard ends a list that loops.
        for (int guard = 0; difat < kEnd && guard < 10000; ++guard) {
            const qsizetype at = qsizetype(difat + 1) * m_sector;
            for (int i = 0; i < m_sector / 4 - 1; ++i) fatSectors << u32(m_data, at + 4 * i);
            difat = u32(m_data, at + m_sector - 4);
        }
        for (quint32 s : fatSectors) {
            if (s >= kEnd) continue;
            const qsizetype at = qsizetype(s + 1) * m_sector;
            // A table sector outside the file makes the whole container unreadable, whereas
            // chain() keeps what it has got so far.
            if (at + m_sector > m_data.size()) return false;
            for (int i = 0; i < m_sector / 4; ++i) m_fat << u32(m_data, at + 4 * i);
        }
        return !m_fat.isEmpty();
    }

    QByteArray chain(quint32 s) const
    {
        QByteArray out;
        // No proper chain is longer than the table, so the guard stops one that runs in a circle.
        for (qsizetype guard = 0; s < kEnd && s < quint32(m_fat.size()) && guard < m_fat.size(); ++guard) {
            // The header takes the place of one sector, hence the + 1: with 512-byte sectors,
            // sector 3 starts at 2048.
            const qsizetype at = qsizetype(s + 1) * m_sector;
            if (at + m_sector > m_data.size()) break;
            out.append(m_data.constData() + at, m_sector);
            s = m_fat.at(s);
        }
        return out;
    }

    QByteArray miniChain(const QByteArray &stream, const QByteArray &miniFat, quint32 s) const
    {
        QByteArray out;
        for (qsizetype guard = 0; s < kEnd && guard < miniFat.size() / 4; ++guard) {
            // Offsets count from the start of the pool, which has no header, so there is no + 1
            // here.
            const qsizetype at = qsizetype(s) * m_mini;
            if (at + m_mini > stream.size()) break;
            out.append(stream.constData() + at, m_mini);
            s = u32(miniFat, qsizetype(s) * 4);
        }
        return out;
    }

    QByteArray m_data;
    QList<quint32> m_fat;
    int m_sector = 512;
    int m_mini = 64;
};

// An XLUnicodeString body: flags byte, then 8-bit or UTF-16 characters.
QString biffString(const QByteArray &b, qsizetype at, int chars)
{
    if (at >= b.size()) return {};
    // Bit 0 of the flags chooses two bytes a character over one. The count is cut to the bytes
    // present, so a short record gives a shorter text.
    const bool wide = quint8(b.at(at)) & 1;
    at += 1;
    if (wide) return QString::fromUtf16(reinterpret_cast<const char16_t *>(b.constData() + at), qMin<qsizetype>(chars, (b.size() - at) / 2));
    return QString::fromLatin1(b.constData() + at, qMin<qsizetype>(chars, b.size() - at));
}

QString errorText(int code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
    }
}

}

bool readBiffExtras(const QString &path, const QString &sheet, CellMap *cells)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    Compound file(f.readAll());
    QByteArray wb = file.stream(QStringLiteral("Workbook"));
    // Older files name the stream "Book".
    if (wb.isEmpty()) wb = file.stream(QStringLiteral("Book"));
    if (wb.isEmpty()) return false;

    // Globals: find where the sheet's records start.
    qsizetype pos = 0, sheetAt = -1;
    // Each record is a type and a length of two bytes each, then its data. mid() shortens a record
    // cut off by the end of the stream, which is why sizes are tested before fields are used.
    while (pos + 4 <= wb.size()) {
        const quint16 type = u16(wb, pos), len = u16(wb, pos + 2);
        const QByteArray rec = wb.mid(pos + 4, len);
        pos += 4 + len;
        if (type == 0x000A) break;  // EOF of the globals
        // A sheet entry: the offset of its records in the stream at 0, the length of its name at
        // 6, the name from 7.
        if (type == 0x0085 && rec.size() >= 8
            && biffString(rec, 7, quint8(rec.at(6))).compare(sheet, Qt::CaseInsensitive) == 0)
            sheetAt = u32(rec, 0);
    }
    if (sheetAt < 0 || sheetAt >= wb.size()) return false;

    pos = sheetAt;
    int pendingRow = -1, pendingCol = -1;  // a string result follows in a STRING record
    bool first = true;
    while (pos + 4 <= wb.size()) {
        const quint16 type = u16(wb, pos), len = u16(wb, pos + 2);
        const QByteArray rec = wb.mid(pos + 4, len);
        pos += 4 + len;
        if (type == 0x000A) break;
        if (type == 0x0809 && !first) break;  // the next sheet's BOF
        first = false;
        // A formula: row at 0, column at 2, the last result in the eight bytes from 6.
        if (type == 0x0006 && rec.size() >= 14) {
            const int row = u16(rec, 0), col = u16(rec, 2);
            pendingRow = -1;
            QString value;
            // 0xFFFF in the last two bytes says the result is no number; byte 6 then tells its
            // kind and byte 8 holds a boolean or error code. With 1 in both, the cell reads
            // "True".
            if (u16(rec, 12) == 0xFFFF) {
                switch (quint8(rec.at(6))) {
                case 0: pendingRow = row; pendingCol = col; break;
                case 1: value = rec.at(8) ? QStringLiteral("True") : QStringLiteral("False"); break;
                case 2: value = errorText(quint8(rec.at(8))); break;
                default: break;
                }
            } else {
                value = plainNumberText(qFromLittleEndian<double>(rec.constData() + 6));
            }
            // Fills gaps only: a text already read for this cell stays.
            if (!value.isEmpty() && (*cells)[row].value(col).isEmpty()) (*cells)[row][col] = value;
        } else if (type == 0x0207 && pendingRow >= 0 && rec.size() >= 3) {
            const QString value = biffString(rec, 2, u16(rec, 0));
            if (!value.isEmpty() && (*cells)[pendingRow].value(pendingCol).isEmpty()) (*cells)[pendingRow][pendingCol] = value;
            pendingRow = -1;
        } else if (type == 0x0205 && rec.size() >= 8) {
            const int row = u16(rec, 0), col = u16(rec, 2);
            // Byte 7 tells an error code from a boolean, byte 6 is the value. Unlike formula
            // results, this replaces what is there.
            const QString value = rec.at(7) ? errorText(quint8(rec.at(6)))
                                            : (rec.at(6) ? QStringLiteral("True") : QStringLiteral("False"));
            (*cells)[row][col] = value;  // FreeXL reads a boolean as the number 1 or 0
        }
    }
    return true;
}
