#pragma once
// Reads a whole select straight through SQLite, for the lists that open tens
// of thousands of rows: Qt's driver converts every text to UTF-16 inside
// SQLite and again into its row cache, which costs about four times what the
// reading itself does.
//
// Values come out as the Qt driver gives them, so a grid shows the same texts
// whichever path filled it: integers qlonglong, reals double, texts QString,
// blobs QByteArray, NULL a null QVariant (of type QString, as the driver's).
// Parameters bind the way the driver binds them (a null QString is NULL, a
// bool 0/1, a date its ISO text).
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The memory of the large blocks query results keep their cells and texts
// in. A block given back is kept for the next result, up to a bound, rather
// than handed back to the system: a long list read again (a window opened
// again, a list read anew after a change) then writes into memory it has
// touched before, where fresh pages cost the reading as much again as the
// rows themselves, one page fault at a time. Blocks that are no power of two
// from 64 KiB to 2 MiB come from the heap as usual. Thread-safe.
namespace ResultMemory {
void *take(size_t bytes);
void give(void *block, size_t bytes) noexcept;
// The bytes kept for later results now.
size_t kept();

template<class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template<class U>
    Allocator(const Allocator<U> &) noexcept {}
    T *allocate(size_t n) { return static_cast<T *>(take(n * sizeof(T))); }
    void deallocate(T *p, size_t n) noexcept { give(p, n * sizeof(T)); }
    template<class U>
    bool operator==(const Allocator<U> &) const noexcept { return true; }
};
}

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
        std::vector<quint64> table; // text offsets + 1; 0 is a free slot
        int distinct = 0;
        bool off = false;
    };
    static constexpr int kMaxRepeated = 1024;

    template<class Cell>
    using Block = std::vector<Cell, ResultMemory::Allocator<Cell>>;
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
        std::shared_ptr<char> bytes; // shared by the copies of the result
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

namespace FastQuery {
// Runs the statement on the connection, so inside its open transaction, and
// reads every row. The statement is finished before this returns: a reading
// statement left open would block DROP and keep the WAL from checkpointing.
// Throws DbError (SQLite's message) when it cannot be prepared, bound or run.
QueryResult read(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

// The same read over a connection of its own to the account-set file, so a
// worker thread can read a long list while the window's connection goes on.
// It sees what is committed, nothing of a transaction still open elsewhere.
// Setting *cancel stops it within a few thousand steps (it then throws).
QueryResult readFile(const QString &path, const QString &sql, const QVariantList &params = {},
                     const std::atomic<bool> *cancel = nullptr);

// A worker's own connection to the account-set file, as readFile() opens
// it (never creating the file), closed when it goes: for a worker that reads
// several statements. Setting *cancel interrupts what runs on it.
class FileConnection {
public:
    // The page cache of a connection reading one long list through.
    static constexpr int ListCacheKiB = 32768;
    // SQLite's own small cache: for one pass through indexes in their order,
    // which reuses few pages; a large one would fill fresh memory on each
    // first reading.
    static constexpr int SmallCacheKiB = 2000;
    explicit FileConnection(const QString &path, const std::atomic<bool> *cancel = nullptr,
                            int cacheKiB = ListCacheKiB);
    ~FileConnection();
    FileConnection(const FileConnection &) = delete;
    FileConnection &operator=(const FileConnection &) = delete;
    sqlite3 *handle() const { return m_h; }

private:
    sqlite3 *m_h = nullptr;
};
// read() on such a connection (or any SQLite connection of this thread).
QueryResult readOn(sqlite3 *connection, const QString &sql, const QVariantList &params = {});

// The order of a list read by readSortedOn: by its key, smallest first or
// largest first.
enum class KeyOrder { Ascending, Descending };
// The rows of a list ordered by a key whose index lies all over the table
// (the goods most purchased first): walking that index costs every row a
// look-up of its own in the table, and a page of the table is read again
// for each of its rows. Instead sql reads the same rows in the order rows
// of equal keys keep (the table's own, page after page) with the key as
// one more column, the last, which is not kept; the rows are then put in
// the key's order here. Keys compare as SQLite compares a column of no
// collation: NULL below every number, numbers by value, texts after them
// and blobs last, each by its bytes; rows of equal keys stay in sql's
// order. So "... order by a.id" with the key a.g_cgpl read here
// descending gives the rows of "... order by a.g_cgpl desc,a.id". Throws
// DbError.
QueryResult readSortedOn(sqlite3 *connection, const QString &sql, const QVariantList &params, KeyOrder order);
// A stretch of such a list: a statement as above and its values.
struct SortedPart {
    QString sql;
    QVariantList params;
};
// The same for a list read in stretches (of the table's order) at once,
// each on a connection of its own to the connection's file, the first on
// this one: put together in their order and sorted as one. Each stretch
// sees the file as it was when its own read began; where another
// connection committed while they were read (they may show two moments),
// or where a connection of its own would not see what this one does (a
// transaction open on it, a set held in memory), the stretches are read
// one after another on this connection in one read transaction. Setting
// *cancel stops the other connections' statements as the connection's own
// (it then throws). Throws DbError.
QueryResult readSortedOn(sqlite3 *connection, const std::vector<SortedPart> &parts, KeyOrder order,
                         const std::atomic<bool> *cancel = nullptr);

// A column a long list takes from a small table read once beforehand, in
// place of a join that looks every row's key up in that table's index: the
// class names beside a shop's goods cost two index descents a row that way,
// a look-up in memory this way.
struct JoinedColumn {
    // The small table: its key and its value, two columns, the rows of one
    // key in the order the join meets them.
    QString sql;
    // The list's column holding each row's key.
    int keyColumn = -1;
    // Where the value goes among the result's columns, and its name.
    int at = 0;
    QString field;
};
// The rows of sql as an inner join of sql with the small table on the key
// gives them, in sql's order: a row whose key no row of the small table
// holds is left out, one whose key several hold comes once for each. Keys
// compare as the account set's text columns do (ASCII letters in either
// case); NULL matches nothing. Both are read in one snapshot (inside the
// connection's transaction when one is open), so nothing written between
// the two reads can mix into it. Throws DbError.
QueryResult readJoinedOn(sqlite3 *connection, const QString &sql, const QVariantList &params,
                         const JoinedColumn &joined);

// The SQLite connection behind an open Qt connection; nullptr when there is none.
sqlite3 *handleOf(const QSqlDatabase &db);

// While it lives, the statements read on the connection see the file as the
// first of them saw it: a read transaction, begun where none is open (inside
// one under way, that one). Throws DbError when it cannot begin.
class OneSnapshot {
public:
    explicit OneSnapshot(sqlite3 *connection);
    ~OneSnapshot();
    OneSnapshot(const OneSnapshot &) = delete;
    OneSnapshot &operator=(const OneSnapshot &) = delete;

private:
    sqlite3 *m_begun = nullptr; // the connection it began a transaction on
};
// The count of commits other connections made to the connection's file: a
// read on several connections that sees it unchanged from before it began
// to after it ended saw one moment of the file.
qint64 dataVersion(sqlite3 *connection);
// The first column of the statement's first row as an integer; 0 when it
// has none or fails.
qint64 integerOn(sqlite3 *connection, const char *sql);
// The file the connection reads; empty for a database held in memory.
QString fileOf(sqlite3 *connection);
// True while the connection has a transaction open.
bool inTransaction(sqlite3 *connection);

// A select stepped row by row straight through SQLite, for a reader that
// sums or matches the rows as they come and keeps none of them: reading them
// into a QueryResult first costs as much again. Values bind as read() binds
// them. The statement is finalized when the cursor goes. Throws DbError with
// SQLite's message (on a cancel, "interrupted", as SQLite says it).
class Cursor {
public:
    // A cell's kind, as SQLite stores it.
    enum Kind { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };

    // Setting *cancel stops it at its next row.
    Cursor(sqlite3 *connection, const QString &sql, const QVariantList &params = {},
           const std::atomic<bool> *cancel = nullptr);
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    // Runs the statement again with its one parameter bound anew.
    void again(std::string_view text);
    void again(qint64 value);

    // Steps to the next row; false past the last.
    bool next();
    Kind kind(int column) const;
    bool isNull(int column) const { return kind(column) == Null; }
    // The cell's UTF-8 bytes (a number as SQLite prints it), valid until the
    // next step; a view with no data for NULL.
    std::string_view text(int column) const;
    // The cell as an integer or a real, as SQLite converts it; 0 for NULL.
    qint64 whole(int column) const;
    double real(int column) const;

private:
    [[noreturn]] void fail() const;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_st = nullptr;
    const std::atomic<bool> *m_cancel = nullptr;
};

// What a connection has seen of its file: a number of its own (given once;
// a connection opened later at the same address has none), its count of
// changes and the file's data version, which moves with every commit of
// another connection. The same mark twice: nothing was written between.
struct WriteMark {
    qint64 connection = 0; // 0: no number could be given; matches no mark
    qint64 changes = -1;
    qint64 dataVersion = -1;
    bool operator==(const WriteMark &o) const
    {
        return connection != 0 && connection == o.connection && changes == o.changes && dataVersion == o.dataVersion;
    }
};
// The connection's mark; nullopt when there is no connection or a
// transaction is open on it (a rollback would take back what it saw).
std::optional<WriteMark> writeMark(const QSqlDatabase &db);

// SQL's round(x,places) as SQLite computes it: printed to that many places
// with SQLite's own printf and read back. nullopt when the printed text does
// not read back as a number.
std::optional<double> roundedAsSql(double x, int places);
}

namespace FastQuery {

// A writing statement prepared once and run again for every row of a
// posting, straight through SQLite: Qt's driver formats a placeholder name
// and looks it up in a hash for every value it binds, which on a posting of
// many lines costs a good part of what the writes themselves do. Values bind
// as the driver binds them. It prepares again when the connection changed and
// finalizes on destruction, so keep it no longer than the work it serves.
class KeptStatement {
public:
    KeptStatement() = default;
    ~KeptStatement();
    KeptStatement(const KeptStatement &) = delete;
    KeptStatement &operator=(const KeptStatement &) = delete;

    // Runs sql (the same text on every call) with the values; the rows it
    // changed. Throws DbError with SQLite's message.
    int exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params);

private:
    void finalize();
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_st = nullptr;
};

}
