#include "core/indexdigest.h"

#include "core/nocase.h"

#include <QByteArray>
#include <QList>
#include <cstring>
#include <string>
#include <vector>
#include <sqlite3.h>

namespace IndexDigest {

namespace {

// A value's 64-bit hash: an integral real counts as the integer (a record
// may keep either), text and blob by their bytes, each kind tagged.
quint64 mix64(quint64 x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// A text's or blob's bytes, eight at a time, with their count.
quint64 bytesHash(const unsigned char *p, int n, quint64 tag)
{
    quint64 h = (quint64(n) << 16 ^ tag) * 0x9e3779b97f4a7c15ULL;
    for (; n >= 8; p += 8, n -= 8) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        h = (h ^ word) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    }
    // The last one to seven bytes, all of them read (the count is in h).
    quint64 rest = 0;
    if (n >= 4) {
        quint32 low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + n - 4, 4);
        rest = quint64(low) | quint64(high) << 32;
    } else if (n > 0) {
        rest = quint64(p[0]) | quint64(p[n >> 1]) << 8 | quint64(p[n - 1]) << 16;
    }
    return mix64(h ^ rest);
}

// A value as its function argument holds it, read once.
struct Value {
    int type;
    qint64 integer = 0;
    double real = 0;
    const char *bytes = ""; // text or blob
    int size = 0;
};

Q_ALWAYS_INLINE Value readValue(sqlite3_value *v)
{
    Value out{sqlite3_value_type(v)};
    switch (out.type) {
    case SQLITE_INTEGER:
        out.integer = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        out.real = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT:
        out.bytes = reinterpret_cast<const char *>(sqlite3_value_text(v));
        out.size = sqlite3_value_bytes(v);
        break;
    case SQLITE_BLOB:
        if (const void *b = sqlite3_value_blob(v))
            out.bytes = static_cast<const char *>(b);
        out.size = sqlite3_value_bytes(v);
        break;
    default:
        break;
    }
    return out;
}

Q_ALWAYS_INLINE quint64 valueHash(const Value &v)
{
    switch (v.type) {
    case SQLITE_INTEGER:
        return mix64(quint64(v.integer) ^ 0x1000);
    case SQLITE_FLOAT: {
        const double d = v.real;
        if (d >= -9.2e18 && d <= 9.2e18 && double(qint64(d)) == d)
            return mix64(quint64(qint64(d)) ^ 0x1000);
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        return mix64(bits ^ 0x2000);
    }
    case SQLITE_TEXT:
        return bytesHash(reinterpret_cast<const unsigned char *>(v.bytes), v.size, 0x3000);
    case SQLITE_BLOB:
        return bytesHash(reinterpret_cast<const unsigned char *>(v.bytes), v.size, 0x4000);
    default:
        return mix64(0x5000);
    }
}

// A row's hash from its values' hashes: each weighed by its place (odd
// weights that differ, so values that trade places change the sum), summed
// and mixed. The values' hashes do not wait on each other.
inline quint64 placeWeight(int place)
{
    return quint64(2 * place + 1) * 0x9e3779b97f4a7c15ULL;
}
inline quint64 rowHashOf(quint64 weighedSum, int count)
{
    return mix64(weighedSum ^ quint64(count));
}

// qilan_table_digests(layout, v1, v2, ...): from one read of a table, its
// rows' count and per index of it the sum of the hashes its entries must
// have (as qilan_index_digest sums them), each value hashed once a row.
// `layout` lists each index's values by their place among v1, v2, ...
// (from 0), separated by spaces, the indexes by commas. The count and sums
// come as a blob of eight bytes each, the sums in the layout's order; NULL
// for no rows.
struct TableDigests {
    std::vector<std::vector<int>> indexes;
    std::vector<quint64> sums; // the count first
    std::vector<quint64> hashes;
    std::vector<quint64> weights; // placeWeight of each place
};

void tableDigestsStep(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto **slot = static_cast<TableDigests **>(sqlite3_aggregate_context(ctx, sizeof(TableDigests *)));
    if (!slot || argc < 1)
        return;
    const int values = argc - 1;
    if (!*slot) {
        auto *d = new TableDigests;
        *slot = d;
        const QByteArray layout(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
        size_t widest = 0;
        for (const QByteArray &index : layout.split(',')) {
            std::vector<int> places;
            for (const QByteArray &place : index.split(' '))
                if (const int p = place.toInt(); p >= 0 && p < values && !place.isEmpty())
                    places.push_back(p);
            widest = qMax(widest, places.size());
            d->indexes.push_back(std::move(places));
        }
        d->sums.assign(d->indexes.size() + 1, 0);
        d->hashes.resize(size_t(values));
        for (size_t p = 0; p < widest; ++p)
            d->weights.push_back(placeWeight(int(p)));
    }
    TableDigests &d = **slot;
    ++d.sums[0];
    quint64 *hashes = d.hashes.data();
    for (int i = 0; i < values; ++i)
        hashes[i] = valueHash(readValue(argv[i + 1]));
    const quint64 *weights = d.weights.data();
    quint64 *sums = d.sums.data() + 1;
    for (const std::vector<int> &places : d.indexes) {
        quint64 sum = 0;
        const size_t count = places.size();
        for (size_t p = 0; p < count; ++p)
            sum += hashes[places[p]] * weights[p];
        *sums++ += rowHashOf(sum, int(count));
    }
}

void tableDigestsFinal(sqlite3_context *ctx)
{
    auto **slot = static_cast<TableDigests **>(sqlite3_aggregate_context(ctx, 0));
    TableDigests *d = slot ? *slot : nullptr;
    if (d)
        sqlite3_result_blob(ctx, d->sums.data(), int(d->sums.size() * sizeof(quint64)), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(ctx);
    delete d;
}

// A value of the entry before, kept until the next entry is compared.
struct KeptValue {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    std::string bytes;
};

// SQLite's order of an integer and a real that may not be one.
int compareIntReal(qint64 i, double r)
{
    if (r < -9223372036854775808.0)
        return 1;
    if (r >= 9223372036854775808.0)
        return -1;
    const qint64 whole = qint64(r);
    if (i != whole)
        return i < whole ? -1 : 1;
    const double fraction = r - double(whole);
    return fraction > 0 ? -1 : (fraction < 0 ? 1 : 0);
}

int compareBytes(const char *a, size_t na, const char *b, size_t nb)
{
    const int c = std::memcmp(a, b, qMin(na, nb));
    return c != 0 ? (c < 0 ? -1 : 1) : (na == nb ? 0 : (na < nb ? -1 : 1));
}

// The class of a value in a record's order: NULL, then numbers, then
// text, then blobs.
inline int rankOf(int type)
{
    return type == SQLITE_NULL ? 0 : (type == SQLITE_INTEGER || type == SQLITE_FLOAT) ? 1 : type == SQLITE_TEXT ? 2 : 3;
}

// <0, 0 or >0 as an index orders the kept value before `v` by the
// collation letter: NULL, then numbers, then text, then blobs, as a
// record compares them.
Q_ALWAYS_INLINE int compareKept(const KeptValue &a, const Value &v, char collation)
{
    const int type = v.type;
    if (a.type == SQLITE_INTEGER && type == SQLITE_INTEGER)
        return a.integer == v.integer ? 0 : (a.integer < v.integer ? -1 : 1);
    if (a.type == SQLITE_TEXT && type == SQLITE_TEXT && collation == 'b')
        return compareBytes(a.bytes.data(), a.bytes.size(), v.bytes, size_t(v.size));
    if (rankOf(a.type) != rankOf(type))
        return rankOf(a.type) < rankOf(type) ? -1 : 1;
    switch (rankOf(type)) {
    case 0:
        return 0;
    case 1:
        if (a.type == SQLITE_INTEGER)
            return compareIntReal(a.integer, v.real);
        if (type == SQLITE_INTEGER)
            return -compareIntReal(v.integer, a.real);
        return a.real == v.real ? 0 : (a.real < v.real ? -1 : 1);
    case 2: {
        const char *b = v.bytes;
        size_t nb = size_t(v.size);
        size_t na = a.bytes.size();
        if (collation == 'n')
            return NoCase::compare(QByteArrayView(a.bytes.data(), qsizetype(na)), QByteArrayView(b, qsizetype(nb)));
        if (collation == 'r') {
            while (na > 0 && a.bytes[na - 1] == ' ')
                --na;
            while (nb > 0 && b[nb - 1] == ' ')
                --nb;
        }
        return compareBytes(a.bytes.data(), na, b, nb);
    }
    default:
        return compareBytes(a.bytes.data(), a.bytes.size(), v.bytes, size_t(v.size));
    }
}

Q_ALWAYS_INLINE void keep(KeptValue &k, const Value &v)
{
    k.type = v.type;
    k.integer = v.integer;
    k.real = v.real;
    if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB)
        k.bytes.assign(v.bytes, size_t(v.size));
}

// qilan_index_digest(order, v1, v2, ...): of an index's entries read in
// the index's order, their count, the sum of their rows' hashes (which does
// not depend on their order, so that it equals the one its table gives) and
// 1 when an entry does not sort after the one before it by the order
// letters (one per value, the row id's last), which a search of the b-tree
// relies on; else 0. A blob of eight bytes each; NULL for no entries.
// Each value is read once: hashed, and compared with the entry before's
// until one sorts apart.
struct IndexDigest {
    qint64 count = 0;
    quint64 sum = 0;
    bool unordered = false;
    bool first = true;
    std::vector<char> collations; // per value: 'b', 'n' or 'r'
    std::vector<bool> descending;
    std::vector<quint64> weights; // placeWeight of each place
    std::vector<KeptValue> before;
    std::vector<Value> values; // the entry's, read once
};

void indexDigestStep(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto **slot = static_cast<IndexDigest **>(sqlite3_aggregate_context(ctx, sizeof(IndexDigest *)));
    if (!slot || argc < 2)
        return;
    const int n = argc - 1;
    if (!*slot) {
        auto *d = new IndexDigest;
        *slot = d;
        const QByteArray order(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
        for (int i = 0; i < n; ++i) {
            const char letter = i < order.size() ? order.at(i) : 'b';
            d->collations.push_back(char(letter | 0x20));
            d->descending.push_back(letter >= 'A' && letter <= 'Z');
            d->weights.push_back(placeWeight(i));
        }
        d->before.resize(size_t(n));
        d->values.resize(size_t(n));
    }
    IndexDigest &d = **slot;
    Value *values = d.values.data();
    const quint64 *weights = d.weights.data();
    // Whether the entry sorts after the one before is decided at the
    // first value that sorts apart from the one kept (`from`).
    bool deciding = !d.first && !d.unordered;
    int from = deciding ? n : 0;
    int c = 0;
    quint64 sum = 0;
    for (int i = 0; i < n; ++i) {
        const Value v = readValue(argv[i + 1]);
        values[i] = v;
        sum += valueHash(v) * weights[i];
        if (deciding) {
            c = compareKept(d.before[size_t(i)], v, d.collations[size_t(i)]);
            if (c != 0) {
                if (d.descending[size_t(i)])
                    c = -c;
                from = i;
                deciding = false;
            }
        }
    }
    ++d.count;
    d.sum += rowHashOf(sum, n);
    if (d.unordered)
        return;
    if (!d.first && c >= 0) {
        d.unordered = true;
        return;
    }
    d.first = false;
    // The values before `from` sort equal to the ones kept, which then
    // stand in for them against the entries to come.
    for (int i = from; i < n; ++i)
        keep(d.before[size_t(i)], values[i]);
}

void indexDigestFinal(sqlite3_context *ctx)
{
    auto **slot = static_cast<IndexDigest **>(sqlite3_aggregate_context(ctx, 0));
    IndexDigest *d = slot ? *slot : nullptr;
    if (d) {
        const quint64 result[3] = {quint64(d->count), d->sum, d->unordered ? 1u : 0u};
        sqlite3_result_blob(ctx, result, sizeof result, SQLITE_TRANSIENT);
    } else {
        sqlite3_result_null(ctx);
    }
    delete d;
}

}

char orderLetter(const QString &collation, bool descending)
{
    const QString c = collation.toUpper();
    const char letter = c == QLatin1String("BINARY") ? 'b'
        : c == QLatin1String("NOCASE")              ? 'n'
        : c == QLatin1String("RTRIM")               ? 'r'
                                                    : '\0';
    return letter && descending ? char(letter - 32) : letter;
}

bool addTo(sqlite3 *db)
{
    return sqlite3_create_function_v2(db, "qilan_table_digests", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                      tableDigestsStep, tableDigestsFinal, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(db, "qilan_index_digest", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                      indexDigestStep, indexDigestFinal, nullptr) == SQLITE_OK;
}

}
