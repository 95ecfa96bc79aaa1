// Values of the Pascal script engine: what variables hold and what host
// callables receive and return.
#pragma once

#include <QString>
#include <bitset>
#include <cstdint>
#include <vector>

namespace pascal {

// A set holds ordinal values 0..255, as Pascal sets do.
using TSetBits = std::bitset<256>;

class TValue;

// The elements of a dynamic array, shared by every value that holds the
// array, as Pascal's dynamic arrays are: counted references.
struct TSharedItems {
    int refs = 1;
    std::vector<TValue> items;
};

// One value. Ordinals (integers, Boolean, Char, enumerations) are 64-bit
// integers; Boolean is 0 or 1, Char a UTF-16 code unit, an enumeration its
// ordinal number. All string types are QString. Records and static arrays
// are aggregates of items (fields in declaration order, elements from the
// lowest index) with value semantics: copying a value copies its items. A
// dynamic array (Kind::Array) shares its elements: copying it makes one
// more holder of the same elements; an empty one holds none (nil).
class TValue {
public:
    enum class Kind : uint8_t { Empty, Integer, Float, String, Set, Aggregate, Reference, Array };

    TValue() noexcept : FKind(Kind::Empty), FInt(0) {}
    TValue(const TValue& other) : FKind(Kind::Empty), FInt(0) { CopyFrom(other); }
    TValue(TValue&& other) noexcept : FKind(Kind::Empty), FInt(0) { MoveFrom(other); }
    // Assigning a record or array to one of the same shape copies item by
    // item in place, so that a var parameter referring to an item stays valid.
    TValue& operator=(const TValue& other) {
        if (this == &other) return *this;
        if (FKind == Kind::String && other.FKind == Kind::String) {
            FStr = other.FStr;
        } else if (SameShape(other)) {
            for (size_t i = 0; i < FItems->size(); ++i) (*FItems)[i] = (*other.FItems)[i];
        } else {
            TValue copy(other);
            Clear();
            MoveFrom(copy);
        }
        return *this;
    }
    TValue& operator=(TValue&& other) noexcept {
        if (this == &other) return *this;
        if (SameShape(other)) {
            for (size_t i = 0; i < FItems->size(); ++i)
                (*FItems)[i] = std::move((*other.FItems)[i]);
        } else {
            Clear();
            MoveFrom(other);
        }
        return *this;
    }
    ~TValue() { Clear(); }

    static TValue FromInteger(int64_t v) {
        TValue r;
        r.FKind = Kind::Integer;
        r.FInt = v;
        return r;
    }
    static TValue FromBoolean(bool v) { return FromInteger(v ? 1 : 0); }
    static TValue FromChar(char16_t c) { return FromInteger(c); }
    static TValue FromFloat(double v) {
        TValue r;
        r.FKind = Kind::Float;
        r.FFloat = v;
        return r;
    }
    static TValue FromString(const QString& s) {
        TValue r;
        r.SetString(s);
        return r;
    }
    static TValue FromSet(const TSetBits& bits) {
        TValue r;
        r.FKind = Kind::Set;
        r.FSet = bits;
        return r;
    }
    // A record or array of `count` empty items; fill them with Item(i) = ...
    static TValue MakeAggregate(int count);
    // A dynamic array of `count` empty items (none: an empty array).
    static TValue MakeArray(int count);

    Kind GetKind() const { return FKind; }
    bool IsEmpty() const { return FKind == Kind::Empty; }

    // Reading, with the conversions a host callable may want: an integer
    // reads as float, a float as integer (truncated), a string as its text.
    int64_t AsInteger() const;
    bool AsBoolean() const { return AsInteger() != 0; }
    double AsFloat() const;
    QString AsString() const;
    const TSetBits& AsSet() const;

    // Aggregates and dynamic arrays: number of items and access to one (no
    // bounds check). An item of a dynamic array is shared with every holder.
    int Count() const {
        return FKind == Kind::Aggregate          ? int(FItems->size())
               : FKind == Kind::Array && FShared ? int(FShared->items.size())
                                                 : 0;
    }
    TValue& Item(int i) { return FKind == Kind::Aggregate ? (*FItems)[i] : FShared->items[i]; }
    const TValue& Item(int i) const {
        return FKind == Kind::Aggregate ? (*FItems)[i] : FShared->items[i];
    }
    // Dynamic arrays: whether other values hold the same elements, and the
    // elements themselves (null when empty).
    bool IsSharedArray() const { return FKind == Kind::Array && FShared && FShared->refs > 1; }
    std::vector<TValue>* ArrayItems() { return FShared ? &FShared->items : nullptr; }
    // Makes this value hold `items` alone, as a new dynamic array.
    void SetArray(std::vector<TValue>&& items);

    // Raw access for the interpreter, which knows the kind from the type.
    int64_t& RawInt() { return FInt; }
    double& RawFloat() { return FFloat; }
    QString& RawString() { return FStr; }
    TSetBits& RawSet() { return FSet; }
    TValue* RawRef() const { return FRef; }
    void SetInteger(int64_t v) {
        if (FKind != Kind::Integer) {
            Clear();
            FKind = Kind::Integer;
        }
        FInt = v;
    }
    void SetFloat(double v) {
        if (FKind != Kind::Float) {
            Clear();
            FKind = Kind::Float;
        }
        FFloat = v;
    }
    void SetString(const QString& s) {
        if (FKind == Kind::String) {
            FStr = s;
        } else {
            Clear();
            new (&FStr) QString(s);
            FKind = Kind::String;
        }
    }
    void SetString(QString&& s) {
        if (FKind == Kind::String) {
            FStr = std::move(s);
        } else {
            Clear();
            new (&FStr) QString(std::move(s));
            FKind = Kind::String;
        }
    }
    void SetSet(const TSetBits& b) {
        if (FKind != Kind::Set) {
            Clear();
            FKind = Kind::Set;
        }
        FSet = b;
    }
    void SetReference(TValue* target) {
        Clear();
        FKind = Kind::Reference;
        FRef = target;
    }
    // The same for a value known to hold no string, set or aggregate
    // (nothing to release).
    void SetPlainInteger(int64_t v) {
        FKind = Kind::Integer;
        FInt = v;
    }
    void SetPlainFloat(double v) {
        FKind = Kind::Float;
        FFloat = v;
    }
    void SetPlainReference(TValue* target) {
        FKind = Kind::Reference;
        FRef = target;
    }
    void Clear() noexcept {
        switch (FKind) {
            case Kind::String:
                FStr.~QString();
                break;
            case Kind::Aggregate:
                delete FItems;
                break;
            case Kind::Array:
                if (FShared && --FShared->refs == 0) delete FShared;
                break;
            default:
                break;
        }
        FKind = Kind::Empty;
        FInt = 0;
    }

private:
    bool SameShape(const TValue& other) const {
        return FKind == Kind::Aggregate && other.FKind == Kind::Aggregate &&
               FItems->size() == other.FItems->size();
    }
    void CopyFrom(const TValue& other);
    void MoveFrom(TValue& other) noexcept;

    Kind FKind;
    union {
        int64_t FInt;
        double FFloat;
        QString FStr;
        TSetBits FSet;
        std::vector<TValue>* FItems;
        TSharedItems* FShared;
        TValue* FRef;
    };
};

}  // namespace pascal
