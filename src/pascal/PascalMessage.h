// Compiler messages of the Pascal script engine.
#pragma once

#include <QString>

namespace pascal {

// `text` with its control characters written as Pascal writes them in
// source (#$01), so that a message never carries them raw.
QString ShownText(const QString& text);

// A message of the compiler, with the place of the token it is about.
// Line and column count from 1; a message about no place in a script (a
// registration that failed) has line 0. File is empty for the main script
// and names the file for text that came from an {$I} include.
struct TMessage {
    enum class Kind { Error, Warning, Hint };
    Kind kind = Kind::Error;
    int line = 0;
    int column = 0;
    QString file;
    QString text;

    // "[Error] (12:5): Unknown identifier 'Foo'", "[Hint] inc.pas(3:1): ...",
    // "[Hint]: ..." when the message has no place.
    QString ToString() const;
};

}  // namespace pascal
