#pragma once
#include "core/money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// What the books of one posting take from the goods (jxc_goods), read once
// for all its lines: one statement per slice of codes, straight through
// SQLite, the first row of each code (by id) as the single reads take it.
// Kept are only the columns no posting changes (names, units, the reference
// purchase price, the special-price mark); the stock figures a posting moves
// are handed to the caller that asked for them and never kept. Inside the
// posting's transaction; throws DbError.
namespace Ledger {

class GoodsFacts {
public:
    struct Goods {
        // g_sn,g_name,g_jm,dw_name,g_jj,gg_name,color_name, the values as
        // Qt's driver gives them: what a movement row copies.
        QList<QVariant> columns;
        Money reference;      // g_jj
        bool special = false; // g_tjsp
    };
    // The goods' total stock and average cost (g_kc, g_pjjj) as read.
    struct Stock {
        Money qty;
        Money cost;
    };
    // By key(): the stock figures of the codes a read found.
    using StockRead = QHash<QString, Stock>;

    // Reads the codes not read yet; with `stock`, their stock figures go
    // there too (a code read before is not read again, and not added).
    void read(const QStringList &codes, StockRead *stock = nullptr);
    bool isRead(const QString &code) const { return m_read.contains(key(code)); }
    // The goods of a code read; nullptr when it is not on file or was not read.
    const Goods *find(const QString &code) const;

    // Codes compare as the code columns do: only A to Z folded.
    static QString key(const QString &code);

private:
    QHash<QString, std::optional<Goods>> m_read;
};

}
