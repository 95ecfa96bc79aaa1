#pragma once

// What the actions need of the preferences: a place to read a value from and
// write it to, by name. The preferences component of the shell is one; the
// actions know nothing else of it, so they do not depend on the shell.

#include <QString>
#include <cstdint>

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

class TActionPrefs {
public:
    virtual ~TActionPrefs() = default;

    // A read answers Default when the value cannot be had.
    virtual bool ReadBool(const QString& Name, bool Default) = 0;
    virtual std::int32_t ReadInteger(const QString& Name, std::int32_t Default) = 0;
    virtual QString ReadString(const QString& Name, const QString& Default) = 0;
    virtual TRect ReadRect(const QString& Name, const TRect& Default) = 0;
    virtual bool WriteBool(const QString& Name, bool Value) = 0;
    virtual bool WriteInteger(const QString& Name, std::int32_t Value) = 0;
    virtual bool WriteString(const QString& Name, const QString& Value) = 0;
    virtual bool WriteRect(const QString& Name, const TRect& Value) = 0;
};
