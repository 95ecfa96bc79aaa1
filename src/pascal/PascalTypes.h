// Types of the script language, as the checker builds them and the
// interpreter lays out values by them.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "PascalValue.h"

namespace pascal {

struct TType;

struct TField {
    QString name;
    QString key;  // lower-cased name
    const TType* type;
};

struct TType {
    // Ordinal tags come first.
    enum class Tag : uint8_t {
        Integer,
        Boolean,
        Char,
        Enum,
        Float,
        String,
        Set,
        Record,
        Array,
        DynArray,
        Void
    };

    Tag tag = Tag::Void;
    QString name;
    // Ordinals: the range of values. Enumerations: 0 .. names - 1.
    int64_t lo = 0;
    int64_t hi = 0;
    // Enumerations and their subranges: the enumeration itself (for
    // compatibility); sets: the element type; arrays (static and dynamic):
    // the element type.
    const TType* base = nullptr;
    // Dynamic arrays: an open array parameter (array of T in a heading),
    // whose length the routine may not change.
    bool open = false;
    // Arrays: the index type; the array holds hi - lo + 1 of index's range.
    const TType* index = nullptr;
    std::vector<TField> fields;  // records
    std::vector<QString> names;  // enumerations: the names of the values
    int64_t cells = 1;           // the values a variable of the type holds

    bool IsOrdinal() const { return tag <= Tag::Enum; }
    bool IsNumeric() const { return tag == Tag::Integer || tag == Tag::Float; }
    int64_t Count() const { return hi - lo + 1; }  // arrays and ordinals
    // The type that decides compatibility: an enumeration for its subranges.
    const TType* Root() const { return tag == Tag::Enum && base ? base : this; }
    int FieldIndex(const QString& key) const;
    // The name shown in messages.
    QString Shown() const;
};

// Owns every type of one program, with the predefined ones.
class TTypeTable {
public:
    TTypeTable();
    TType* Make(TType::Tag tag, const QString& name = QString());

    const TType* integer;  // 32-bit signed, the type of integer constants that fit
    const TType* int64;
    const TType* cardinal;
    const TType* byte;
    const TType* word;
    const TType* smallint;
    const TType* shortint;
    const TType* boolean;
    const TType* chr;
    const TType* str;
    const TType* flt;
    const TType* voidType;
    const TType* exception;  // a record with the field Message
    const TType* emptySet;   // the type of [] (compatible with every set)
    const TType* nil;        // the type of nil (an empty dynamic array of any type)

private:
    std::vector<std::unique_ptr<TType>> FTypes;
};

// Sets `v` to the zero value of `type` (0, '', [], records and arrays of
// zero values, an empty dynamic array).
void InitValue(TValue& v, const TType* type);

// Empties the strings and dynamic arrays in `v`, as passing it to an out
// parameter does; the other values stay as they were.
void ClearManaged(TValue& v, const TType* type);

// Whether values of `type` hold strings or dynamic arrays.
bool HoldsManaged(const TType* type);

}  // namespace pascal
