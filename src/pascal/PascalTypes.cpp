/*
 * Builds the predefined types and reads a type's structure to zero its values, empty them or name
 * the type in messages. InitValue, HoldsManaged and ClearManaged recurse through field and element
 * types alike. They share one layout: item i of a record value belongs to fields[i], and a static
 * array has one item per index value, counted from 0.
 */
#include "PascalTypes.h"

namespace pascal {

// Compares exactly, so the caller passes the name already lower-cased, as TField keeps its key. An
// unknown name gives -1.
int TType::FieldIndex(const QString& key) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].key == key) return int(i);
    return -1;
}

QString TType::Shown() const {
    // A name ends the recursion. It also keeps nil, whose base is null, away from the array case
    // below, which follows base without a check.
    if (!name.isEmpty()) return name;
    switch (tag) {
        case Tag::Integer:
            return QStringLiteral("%1..%2").arg(lo).arg(hi);
        case Tag::Set:
            return QStringLiteral("set of ") + (base ? base->Shown() : QStringLiteral("?"));
        case Tag::Array:
        case Tag::DynArray:
            return QStringLiteral("array of ") + base->Shown();
        case Tag::Record:
            return QStringLiteral("record");
        case Tag::Enum:
            return QStringLiteral("enumeration");
        default:
            return QStringLiteral("?");
    }
}

TTypeTable::TTypeTable() {
    auto ordinal = [this](TType::Tag tag, const char* name, int64_t lo, int64_t hi) {
        TType* t = Make(tag, QString::fromLatin1(name));
        t->lo = lo;
        t->hi = hi;
        return t;
    };
    integer = ordinal(TType::Tag::Integer, "Integer", INT32_MIN, INT32_MAX);
    int64 = ordinal(TType::Tag::Integer, "Int64", INT64_MIN, INT64_MAX);
    cardinal = ordinal(TType::Tag::Integer, "Cardinal", 0, UINT32_MAX);
    byte = ordinal(TType::Tag::Integer, "Byte", 0, 255);
    word = ordinal(TType::Tag::Integer, "Word", 0, 65535);
    smallint = ordinal(TType::Tag::Integer, "SmallInt", INT16_MIN, INT16_MAX);
    shortint = ordinal(TType::Tag::Integer, "ShortInt", INT8_MIN, INT8_MAX);
    boolean = ordinal(TType::Tag::Boolean, "Boolean", 0, 1);
    chr = ordinal(TType::Tag::Char, "Char", 0, 65535);
    str = Make(TType::Tag::String, QStringLiteral("string"));
    flt = Make(TType::Tag::Float, QStringLiteral("Double"));
    voidType = Make(TType::Tag::Void, QStringLiteral("untyped"));
    TType* e = Make(TType::Tag::Record, QStringLiteral("Exception"));
    // The field stores the pointer str, so the string type has to be made before this record.
    e->fields.push_back({QStringLiteral("Message"), QStringLiteral("message"), str});
    exception = e;
    TType* es = Make(TType::Tag::Set, QStringLiteral("set"));
    es->base = nullptr;
    emptySet = es;
    nil = Make(TType::Tag::DynArray, QStringLiteral("nil"));
}

TType* TTypeTable::Make(TType::Tag tag, const QString& name) {
    // Each type has an allocation of its own, so the pointer returned stays valid when FTypes
    // grows.
    FTypes.push_back(std::make_unique<TType>());
    TType* t = FTypes.back().get();
    t->tag = tag;
    t->name = name;
    return t;
}

void InitValue(TValue& v, const TType* type) {
    switch (type->tag) {
        case TType::Tag::Float:
            v.SetFloat(0);
            break;
        case TType::Tag::String:
            v.SetString(QString());
            break;
        case TType::Tag::Set:
            v.SetSet(TSetBits());
            break;
        case TType::Tag::Record: {
            v = TValue::MakeAggregate(int(type->fields.size()));
            for (size_t i = 0; i < type->fields.size(); ++i)
                InitValue(v.Item(int(i)), type->fields[i].type);
            break;
        }
        case TType::Tag::Array: {
            // For an index type 1..3 this is 3 - 1 + 1 = 3, and the items run from 0 to 2.
            const int n = int(type->index->Count());
            v = TValue::MakeAggregate(n);
            for (int i = 0; i < n; ++i) InitValue(v.Item(i), type->base);
            break;
        }
        case TType::Tag::DynArray:
            v = TValue::MakeArray(0);
            break;
        case TType::Tag::Void:
            v.Clear();
            break;
        default:
            // Ordinals start at 0 even where their range leaves it out, as 1..10 does.
            v.SetInteger(0);
            break;
    }
}

bool HoldsManaged(const TType* type) {
    switch (type->tag) {
        case TType::Tag::String:
        case TType::Tag::DynArray:
            return true;
        case TType::Tag::Record:
            for (const TField& f : type->fields)
                if (HoldsManaged(f.type)) return true;
            return false;
        case TType::Tag::Array:
            return HoldsManaged(type->base);
        default:
            return false;
    }
}

// Expects the layout that InitValue gives. A record holding 5 and 'ab' becomes 5 and ''.
void ClearManaged(TValue& v, const TType* type) {
    switch (type->tag) {
        case TType::Tag::String:
        case TType::Tag::DynArray:
            InitValue(v, type);
            break;
        case TType::Tag::Record:
            // Bounded by the items present as well, so a value with fewer items than the type has
            // fields is not read past its end.
            for (size_t i = 0; i < type->fields.size() && int(i) < v.Count(); ++i)
                ClearManaged(v.Item(int(i)), type->fields[i].type);
            break;
        case TType::Tag::Array:
            // Asked once before the loop, so a long array of integers is left without visiting its
            // elements.
            if (HoldsManaged(type->base))
                for (int i = 0; i < v.Count(); ++i) ClearManaged(v.Item(i), type->base);
            break;
        default:
            break;
    }
}

}  // namespace pascal
