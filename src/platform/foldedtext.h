#pragma once
// Keyword search over the texts of a list column without a QString per cell:
// the column's texts as UTF-8 with ASCII letters lower-cased, laid end to end,
// each ended by a 0 byte. One pass of memmem over that finds every row that
// holds a key, which is what a keystroke in a search box over hundreds of
// thousands of rows can afford. UTF-8 never puts an ASCII byte inside another
// character, so a byte match is a character match.
#include <QByteArray>
#include <QString>

#include <vector>

struct FoldedColumn {
    QByteArray bytes;
    std::vector<quint32> starts; // row r is bytes[starts[r], starts[r + 1] - 1); one more entry than rows

    int rowCount() const { return starts.empty() ? 0 : int(starts.size()) - 1; }
    // Appends the next row's text (folded here).
    void append(const char *utf8, qsizetype bytes);
    void finish() { starts.push_back(quint32(this->bytes.size())); }
};

// A list model that can hand out its columns folded this way.
class FoldedTextSource {
public:
    virtual ~FoldedTextSource() = default;
    // The column's display texts folded; nullptr when it cannot give them.
    virtual const FoldedColumn *foldedColumn(int column) const = 0;
};

namespace FoldedText {
// The key as the folded texts hold it; empty when folding ASCII letters alone
// would not compare like QString::toLower (a non-ASCII letter with case).
QByteArray key(const QString &lowerKey);
// Sets marks[r] for every row whose text contains the key.
void markContaining(const FoldedColumn &column, const QByteArray &key, std::vector<char> &marks);
// Whether one row's text contains the key (for a few rows; markContaining for many).
bool contains(const FoldedColumn &column, int row, const QByteArray &key);
bool startsWith(const FoldedColumn &column, int row, const QByteArray &key);
bool equals(const FoldedColumn &column, int row, const QByteArray &key);
}
