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

Money quantityOf(const DocumentLines &lines)
{
    Money q;
    for (const DocumentLine &l : lines)
        q += l.quantity;
    return q;
}

}
