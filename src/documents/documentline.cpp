/*
 * Sums and completes document lines in memory: both sums skip the discount goods, while
 * withExtendedAmounts recomputes every line of its own copy, discount goods included.
 */
#include "documents/documentline.h"

namespace Documents {

Money payableOf(const DocumentLines &lines)
{
    Money p;
    for (const DocumentLine &l : lines)
        if (!l.isDiscount())
            p += l.amount;
    return p;
}

DocumentLines withExtendedAmounts(DocumentLines lines)
{
    for (DocumentLine &l : lines)
        l.amount = l.extended();
    return lines;
}

Money quantityOf(const DocumentLines &lines)
{
    Money q;
    for (const DocumentLine &l : lines)
        if (!l.isDiscount())
            q += l.quantity;
    return q;
}

}
