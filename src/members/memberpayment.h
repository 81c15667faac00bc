#pragma once
#include "core/money.h"

// The payment taken at the desk for member money: how it was paid, what was
// due and what was handed over. The count-card and membership journals record
// the money applied; a top-up's journal row records what was handed over.
namespace Members {

enum class PayKind { Cash, Card, Voucher, Combined };

struct PaymentSplit {
    Money cash, card, voucher; // xf_xj, xf_xyk, xf_djq
};

struct MemberPayment {
    PayKind kind = PayKind::Cash;
    Money due;
    Money tendered;            // the single kind's amount handed over
    Money cash, card, voucher; // the combined payment's parts

    // Paid in full in cash, nothing to give back.
    static MemberPayment exact(Money due)
    {
        MemberPayment p;
        p.due = p.tendered = due;
        return p;
    }
    Money change() const
    {
        return kind == PayKind::Combined ? cash + card + voucher - due : tendered - due;
    }
    bool enough() const { return !change().isNegative(); }
    // Single kind: the amount due in its column; combined: cash less the
    // change, card and voucher as handed over.
    PaymentSplit appliedSplit() const
    {
        switch (kind) {
        case PayKind::Cash: return {due, Money(), Money()};
        case PayKind::Card: return {Money(), due, Money()};
        case PayKind::Voucher: return {Money(), Money(), due};
        case PayKind::Combined: return {cash - change(), card, voucher};
        }
        return {};
    }
    // As handed over: the single kind's amount tendered in its column, or
    // the combined payment's three parts.
    PaymentSplit tenderedSplit() const
    {
        switch (kind) {
        case PayKind::Cash: return {tendered, Money(), Money()};
        case PayKind::Card: return {Money(), tendered, Money()};
        case PayKind::Voucher: return {Money(), Money(), tendered};
        case PayKind::Combined: return {cash, card, voucher};
        }
        return {};
    }
};

}
