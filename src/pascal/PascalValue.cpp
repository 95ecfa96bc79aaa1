/*
 * Builds, copies, moves and converts values whose FKind tells which member is live. An aggregate
 * owns its vector and is copied item by item, a dynamic array shares a counted block, and a
 * reference is a bare pointer to another value, which the conversions follow to its end.
 */
#include "PascalValue.h"

#include <cmath>

namespace pascal {

TValue TValue::MakeAggregate(int count) {
    TValue r;
    r.FKind = Kind::Aggregate;
    r.FItems = new std::vector<TValue>(size_t(count));
    return r;
}

TValue TValue::MakeArray(int count) {
    TValue r;
    r.FKind = Kind::Array;
    // An empty array has no block at all, so code that reaches through FShared has to test for
    // null first.
    r.FShared = count > 0 ? new TSharedItems{1, std::vector<TValue>(size_t(count))} : nullptr;
    return r;
}

void TValue::SetArray(std::vector<TValue>&& items) {
    // The items are moved out before Clear, so they survive even if they lie within the content
    // being dropped.
    TSharedItems* fresh = items.empty() ? nullptr : new TSharedItems{1, std::move(items)};
    Clear();
    FKind = Kind::Array;
    FShared = fresh;
}

// Overwrites the members without releasing them, so this value must own nothing on entry.
void TValue::CopyFrom(const TValue& other) {
    switch (other.FKind) {
        case Kind::String:
            new (&FStr) QString(other.FStr);
            break;
        case Kind::Set:
            FSet = other.FSet;
            break;
        case Kind::Aggregate:
            FItems = new std::vector<TValue>(*other.FItems);
            break;
        case Kind::Array:
            FShared = other.FShared;
            // Only the holder count grows, say from 1 to 2; the elements are not duplicated.
            if (FShared) ++FShared->refs;
            break;
        case Kind::Float:
            FFloat = other.FFloat;
            break;
        case Kind::Reference:
            FRef = other.FRef;
            break;
        default:
            FInt = other.FInt;
            break;
    }
    FKind = other.FKind;
}

void TValue::MoveFrom(TValue& other) noexcept {
    switch (other.FKind) {
        case Kind::String:
            new (&FStr) QString(std::move(other.FStr));
            // A moved-from string is still a live object and must be destroyed before FInt takes
            // its place below.
            other.FStr.~QString();
            break;
        case Kind::Set:
            FSet = other.FSet;
            break;
        case Kind::Aggregate:
            FItems = other.FItems;
            break;
        case Kind::Array:
            FShared = other.FShared;
            break;
        case Kind::Float:
            FFloat = other.FFloat;
            break;
        case Kind::Reference:
            FRef = other.FRef;
            break;
        default:
            FInt = other.FInt;
            break;
    }
    FKind = other.FKind;
    // Ownership has passed on with the reference count unchanged, so the source must no longer
    // count as a holder.
    other.FKind = Kind::Empty;
    other.FInt = 0;
}

int64_t TValue::AsInteger() const {
    switch (FKind) {
        case Kind::Integer:
            return FInt;
        case Kind::Float:
            // Saturates: converting NaN or a float beyond Int64 is undefined.
            if (std::isnan(FFloat)) return 0;
            // No double equals 2^63 - 1: the literal rounds to 2^63, the first value out of range,
            // hence >=.
            if (FFloat >= 9223372036854775807.0) return INT64_MAX;
            if (FFloat <= -9223372036854775808.0) return INT64_MIN;
            return int64_t(std::trunc(FFloat));
        case Kind::String:
            // Text that is not a whole number gives 0: '12' becomes 12, '2.5' becomes 0.
            return FStr.toLongLong();
        case Kind::Reference:
            return FRef->AsInteger();
        default:
            return 0;
    }
}

double TValue::AsFloat() const {
    switch (FKind) {
        case Kind::Integer:
            return double(FInt);
        case Kind::Float:
            return FFloat;
        case Kind::String:
            return FStr.toDouble();
        case Kind::Reference:
            return FRef->AsFloat();
        default:
            return 0;
    }
}

QString TValue::AsString() const {
    switch (FKind) {
        case Kind::String:
            return FStr;
        case Kind::Integer:
            return QString::number(FInt);
        case Kind::Float:
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
            return QString::number(FFloat, 'g', 15);
        case Kind::Reference:
            return FRef->AsString();
        default:
            return QString();
    }
}

const TSetBits& TValue::AsSet() const {
    // The result is a reference, so the empty set has to outlive the call.
    static const TSetBits empty;
    if (FKind == Kind::Reference) return FRef->AsSet();
    return FKind == Kind::Set ? FSet : empty;
}

}  // namespace pascal
