#pragma once

// The records the books keep that name a document's number outside the
// document's own tables, and the look at them the numbering asks
// (core/codes.h, NamedNumberLook): a number any of them still names is
// never given again. They outlive their document where a period's deletion
// takes the document and keeps them (a standing voucher's allocation rows on
// a receipt it deleted), or where a single deletion leaves its mark (the
// note a deleted voucher's money leaves on the sale it had paid).
namespace Ledger {

// Adds the look to the numbering; the program's, the tests' and the
// benchmarks' mains call it once, before a set is opened.
void addNamedNumberLooks();

}
