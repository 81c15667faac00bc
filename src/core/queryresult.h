#pragma once
// The rows of a select held compactly: what every reader of the core fills
// and every list, grid and sum reads.
#include <QByteArray>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

// The rows of one select. Cells are kept compact and become QVariants when
// read: a grid of a hundred thousand rows reads only the cells it paints,
// filters on or sums, and the reading allocates nothing per cell.
//
// Each column keeps its cells apart, in four bytes each while every cell of
// it fits (a text's place in the text blocks, NULL, an integer of up to 29
// bits, a real that is a whole number of hundredths, a text of up to three
// bytes), and in eight from the first cell that does not (a real as itself,
// anything else packed into the bits a real never uses). A text repeating
// down a column is kept once: the one in the row above at once, and any
// other while the column has few different texts.
//
// Storage grows in fixed blocks, so nothing already read is copied again as
// the rows come in; the first blocks start small and double, so a short list
// (a chooser's few hundred parties) holds kilobytes, not the megabytes of a
// full block. Megabytes taken and given back at every opening of a window
// cost the fresh pages the next window's painting then has to touch.
class QueryResult {
public:
    QStringList fields;

    int columnCount() const { return int(fields.size()); }
    int rowCount() const { return fields.isEmpty() ? 0 : int(qsizetype(m_count) / fields.size()); }
    // The cell as Qt's driver gives it; an invalid QVariant out of range.
    QVariant value(int row, int column) const;
    // The UTF-8 bytes of a text cell, without a QVariant; false for a cell
    // that holds no text (a number, NULL, a blob) or lies out of range.
    bool textAt(int row, int column, const char **utf8, int *bytes) const;
    // Column of a field, case ignored (as QSqlRecord::indexOf); -1 when absent.
    int indexOf(const QString &field) const;

    // Puts the rows in another order without moving a cell: row i becomes
    // the row order[i] was. The order names every row once (else it throws
    // std::invalid_argument and the rows stay as they were). Rows appended
    // afterwards follow them.
    void reorder(std::vector<quint32> order);
    // Appends the rows of another result of as many columns after these, in
    // its order: its texts are shared, not copied, as a copy's are. Throws
    // std::invalid_argument when the columns differ in number.
    void append(const QueryResult &more);

    // Filling, row after row, one call per column of fields (set first).
    void appendNull();
    void appendInteger(qint64 v);
    void appendReal(double v);
    void appendText(const char *utf8, int bytes);
    void appendBlob(const void *data, int bytes);

private:
    // A wide cell is the bits of a double. SQLite gives no NaN (it reads one
    // as NULL) and a NaN given here is kept as the one positive quiet NaN, so
    // the negative NaNs, whose top twelve bits are all set, are free: there
    // bits 48-51 (never 0, which is minus infinity) tell the kind and the
    // low 48 bits carry the value.
    enum Tag : quint8 {
        Null = 1,
        Integer,     // a signed 48-bit integer
        WideInteger, // index into m_wide
        Text,        // offset of the text in the blocks
        LongText,    // index into m_long
        Blob,        // index into m_long
        ShortText,   // ShortText + n: n (0-6) bytes in the cell itself
    };
    static constexpr int kShortText = 6;
    static constexpr quint64 kBoxBits = quint64(0xFFF) << 52;
    static constexpr quint64 kPayload = (quint64(1) << 48) - 1;
    static quint64 boxed(int tag, quint64 payload) { return kBoxBits | (quint64(tag) << 48) | (payload & kPayload); }
    // The kind of a wide cell; 0 for a real.
    static int tagOf(quint64 cell)
    {
        return (cell & kBoxBits) == kBoxBits ? int((cell >> 48) & 0xF) : 0;
    }

    // A narrow cell: with the top bit clear, the offset of a text in the
    // blocks; else bits 29-30 tell the kind and the low 29 bits carry the
    // value (a short text: its length in bits 24-25, its bytes below).
    static constexpr quint32 kNarrowText = 0x80000000u; // offsets below this
    static constexpr quint32 kNarrowKind = 0xE0000000u;
    static constexpr quint32 kNarrowNull = 0x80000000u;
    static constexpr quint32 kNarrowInteger = 0xA0000000u; // signed 29 bits
    static constexpr quint32 kNarrowCents = 0xC0000000u;   // hundredths, signed 29 bits
    static constexpr quint32 kNarrowShort = 0xE0000000u;
    static constexpr quint32 kNarrowValue = 0x1FFFFFFFu;
    static constexpr int kNarrowShortText = 3;
    static quint64 wideOf(quint32 narrow);

    static constexpr int kCellBits = 16; // 65,536 cells a block
    static constexpr size_t kBlockCells = size_t(1) << kCellBits;
    // The first cell block's room in each column, doubled as it fills up to
    // the full block (a power of two, so the doubling ends on the block's
    // size exactly).
    static constexpr size_t kFirstCells = 128;
    // Text blocks of 1 MiB, addressed by a 32-bit offset: 4,096 of them
    // (4 GiB of text a result); texts beyond that go to m_long. Each text is
    // kept behind its length (one byte below 128, else two).
    static constexpr int kTextBlockBits = 20;
    static constexpr qsizetype kTextBlock = qsizetype(1) << kTextBlockBits;
    static constexpr size_t kMaxTextBlocks = size_t(1) << (32 - kTextBlockBits);
    // The first text block's size, each further one twice the one before up
    // to kTextBlock.
    static constexpr qsizetype kFirstText = 16 << 10;
    static constexpr int kMaxBlockText = 0x7FFF;
    static constexpr quint64 kNoText = ~quint64(0);

    // A column's texts seen so far, while they are few: a unit, a class or
    // a maker repeats down a long list and is kept once. A column that shows
    // more than kMaxRepeated different texts is taken as one of names and
    // codes and no longer looked up.
    struct Repeats {
        // The texts, viewed where they are kept, to their offsets.
        std::unordered_map<std::string_view, quint64> offsets;
        bool off = false;
    };
    static constexpr int kMaxRepeated = 1024;

    template<class Cell>
    using Block = std::vector<Cell>;
    struct Column {
        std::vector<Block<quint32>> narrow; // while every cell fits
        std::vector<Block<quint64>> wide;   // from the first that does not
        size_t rows = 0;
        bool isWide = false;
        quint64 last = 0; // offset + 1 of the text last kept for this column
        Repeats repeats;
    };

    Column &nextColumn()
    {
        if (m_columns.empty())
            m_columns.resize(size_t(qMax<qsizetype>(fields.size(), 1)));
        return m_columns[m_at];
    }
    template<class Cell>
    static void pushTo(std::vector<Block<Cell>> &blocks, size_t row, Cell c)
    {
        if ((row & (kBlockCells - 1)) == 0) {
            blocks.emplace_back();
            blocks.back().reserve(blocks.size() == 1 ? kFirstCells : kBlockCells);
        }
        blocks.back().push_back(c);
    }
    void pushed(Column &c)
    {
        ++c.rows;
        ++m_count;
        if (++m_at == m_columns.size())
            m_at = 0;
    }
    void pushNarrow(Column &c, quint32 cell)
    {
        if (c.isWide)
            pushTo(c.wide, c.rows, wideOf(cell));
        else
            pushTo(c.narrow, c.rows, cell);
        pushed(c);
    }
    void pushWide(Column &c, quint64 cell)
    {
        if (!c.isWide)
            widen(c);
        pushTo(c.wide, c.rows, cell);
        pushed(c);
    }
    static void widen(Column &c);
    const void *cellAt(int row, int column, bool *wide) const;
    bool narrowText(const void *at, const char **utf8, int *bytes) const;
    bool wideText(const void *at, const char **utf8, int *bytes) const;
    void appendLong(Column &c, Tag tag, const char *p, int n);
    void blockText(quint64 offset, const char **utf8, int *bytes) const;
    bool sameText(quint64 offset, const char *p, int n) const;
    quint64 keptText(Column &c, const char *p, int n);
    quint64 storeText(const char *p, int n);

    std::vector<Column> m_columns;
    // The row each of the first rows shows, when reordered; rows beyond it
    // show themselves.
    std::vector<quint32> m_order;
    size_t m_at = 0;    // the column the next cell goes to
    size_t m_count = 0; // cells
    // Blocks of text bytes, filled up to their size and never grown, so the
    // bytes a cell points at stay where they are; a copy of the result
    // shares them and starts a block of its own if it is appended to.
    struct TextBlock {
        std::shared_ptr<char[]> bytes; // shared by the copies of the result
        qsizetype size = 0;
    };
    std::vector<TextBlock> m_texts;
    std::vector<QByteArray> m_long; // texts longer than a block holds, blobs
    std::vector<qint64> m_wide;     // integers beyond 48 bits
    struct Free {
        char *at = nullptr;
        char *end = nullptr;
        Free() = default;
        Free(const Free &) {}
        Free &operator=(const Free &) { at = end = nullptr; return *this; }
        Free(Free &&) = default;
        Free &operator=(Free &&) = default;
    } m_free; // the unused end of m_texts.back()
};
