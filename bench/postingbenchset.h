#pragma once
// The account set a posting benchmark posts into: a fresh small set, or, with
// "big" among the arguments, a private copy of the shop-sized set (bigset.h)
// in the temporary folder (TMPDIR), so the posting and its bare twin write
// beside a million movement rows. The benchmark's own goods take codes of
// their own there: the set's codes start with a class number, the benchmark's
// with 9 (with 2 on the small set, as they always have).
#include "bigset.h"
#include "testsupport.h"

#include <QString>
#include <cstring>
#include <memory>

inline QChar &postingBenchGoodsLead()
{
    static QChar lead = u'2';
    return lead;
}

class PostingBenchSet {
public:
    PostingBenchSet(int argc, char **argv)
    {
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], "big") == 0)
                m_bigWanted = true;
        if (m_bigWanted) {
            postingBenchGoodsLead() = u'9';
            m_big = std::make_unique<BigAccountSet>(BigAccountSet::Mode::Copy);
            if (!m_big->ok())
                std::fprintf(stderr, "big set: %s\n", qPrintable(m_big->error()));
        } else {
            m_small = std::make_unique<TempAccountSet>();
        }
    }
    bool ok() const { return m_big ? m_big->ok() : m_small && m_small->ok(); }
    // "the shop-sized set" or "a small set", for the printed lines.
    const char *name() const { return m_big ? "a copy of the shop-sized set" : "a small set"; }
    // The first argument that is a number, else `fallback`.
    static int number(int argc, char **argv, int fallback)
    {
        for (int i = 1; i < argc; ++i)
            if (const int n = QString::fromLocal8Bit(argv[i]).toInt(); n > 0)
                return n;
        return fallback;
    }

private:
    bool m_bigWanted = false;
    std::unique_ptr<TempAccountSet> m_small;
    std::unique_ptr<BigAccountSet> m_big;
};
