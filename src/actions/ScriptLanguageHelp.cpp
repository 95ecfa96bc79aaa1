/*
 * Keeps the help texts for the script language's routines and constants in a fixed table and turns
 * them into a list of TScriptHelpEntry. LanguageHelpEntries walks the table in order, and
 * HelpEntryName cuts each name out of its declaration. Nothing but the constant table is shared,
 * so calls can come in any order. THelpForm::AddEntries takes such a list and shows one entry at a
 * time.
 */
#include "ScriptLanguageHelp.h"

namespace {

// One row of the table, filled by position. Two strings in the wrong order would still compile and
// then show up in each other's pane. The pointers refer to string literals, which live as long as
// the program.
struct TBuiltIn {
    // A whole declaration with its closing semicolon. Exactly one blank must stand between the
    // kind and the name, since HelpEntryName starts right after the first blank.
    const char* Declaration;
    // Plain text, not markup: THelpForm::ShowEntry passes it through PlainTextMarkup before it
    // reaches the pane.
    const char* Hint;
    // A statement without its final semicolon, because ShowEntry appends one; a semicolon here
    // would appear twice.
    const char* Example;
    // Set, for example, where the declaration can show only one of several accepted types: Length
    // is declared for a string, yet its hint also covers arrays. ShowEntry does not display it.
    bool Generic;
};

// In the order a reader looks for them: text, numbers, ordinals, sets.
const TBuiltIn kBuiltIns[] = {
    {"function IntToStr(Value: Int64): string;", "The number in decimal.", "S := IntToStr(42)",
     false},
    {"function StrToInt(const S: string): Integer;",
     "The decimal number of the text; a run-time error when it is none.", "I := StrToInt('42')",
     false},
    {"function StrToInt64(const S: string): Int64;", "As StrToInt, for an Int64.",
     "I := StrToInt64('42')", false},
    {"function StrToIntDef(const S: string; Default: Integer): Integer;",
     "The decimal number of the text, or Default when it is none.", "I := StrToIntDef('x', 500)",
     false},
    {"function IntToHex(Value: Int64; Digits: Integer): string;",
     "The number in hexadecimal, at least Digits long.", "S := IntToHex(255, 4)", false},
    {"function FloatToStr(Value: Double): string;", "The number with up to 15 digits.",
     "S := FloatToStr(2.5)", false},
    {"function StrToFloat(const S: string): Double;",
     "The number of the text; a run-time error when it is none.",
     "S := FloatToStr(StrToFloat('2.5'))", false},
    {"function StrToFloatDef(const S: string; Default: Double): Double;",
     "The number of the text, or Default when it is none.",
     "S := FloatToStr(StrToFloatDef('x', 0))", false},
    {"function Format(const Fmt: string; const Args: array of const): string;",
     "The format with each %d, %s, %x, %f... replaced by the next argument.",
     "S := Format('%d gaps in %s', [3, 'film.mkv'])", true},
    {"function Length(const S: string): Integer;",
     "The number of characters; also the number of elements of an array.", "I := Length('film')",
     true},
    {"procedure SetLength(var S: string; NewLength: Integer);",
     "Makes the text so many characters long.", "SetLength(S, 2)", false},
    {"function Copy(const S: string; Index, Count: Integer): string;",
     "Count characters of the text from the Index-th (from 1).", "S := Copy('film.mkv', 1, 4)",
     false},
    {"function Pos(const SubStr, S: string): Integer;",
     "Where SubStr first stands in S (from 1); 0 when it does not.", "I := Pos('.', 'film.mkv')",
     false},
    {"procedure Delete(var S: string; Index, Count: Integer);",
     "Removes Count characters from the Index-th.", "Delete(S, 1, 2)", false},
    {"procedure Insert(const Source: string; var S: string; Index: Integer);",
     "Puts Source into S before the Index-th character.", "Insert('new ', S, 1)", false},
    {"function StringOfChar(C: Char; Count: Integer): string;",
     "The character repeated Count times.", "S := StringOfChar('-', 10)", false},
    {"function UpperCase(const S: string): string;", "The ASCII letters in capitals.",
     "S := UpperCase('mkv')", false},
    {"function LowerCase(const S: string): string;", "The ASCII letters in small letters.",
     "S := LowerCase('MKV')", false},
    {"function AnsiUpperCase(const S: string): string;", "Every letter in capitals.",
     "S := AnsiUpperCase('été')", false},
    {"function AnsiLowerCase(const S: string): string;", "Every letter in small letters.",
     "S := AnsiLowerCase('ÉTÉ')", false},
    {"function Trim(const S: string): string;", "The text without blanks at either end.",
     "S := Trim('  a  ')", false},
    {"function TrimLeft(const S: string): string;", "The text without blanks at its start.",
     "S := TrimLeft('  a')", false},
    {"function TrimRight(const S: string): string;", "The text without blanks at its end.",
     "S := TrimRight('a  ')", false},
    {"function QuotedStr(const S: string): string;",
     "The text between single quotes, a quote inside doubled.", "S := QuotedStr('it''s')", false},
    {"function CompareStr(const S1, S2: string): Integer;",
     "Below 0, 0 or above 0 as S1 sorts before, with or after S2.", "I := CompareStr('a', 'b')",
     false},
    {"function CompareText(const S1, S2: string): Integer;",
     "As CompareStr, ignoring the case of ASCII letters.", "I := CompareText('a', 'B')", false},
    {"function SameText(const S1, S2: string): Boolean;",
     "The two texts are equal but for the case of ASCII letters.", "B := SameText('MKV', 'mkv')",
     false},
    {"function AnsiCompareText(const S1, S2: string): Integer;",
     "-1, 0 or 1 as S1 sorts before, with or after S2, ignoring the case of every letter.",
     "I := AnsiCompareText('é', 'É')", false},
    {"function AnsiSameText(const S1, S2: string): Boolean;",
     "The two texts are equal but for the case of any letter.", "B := AnsiSameText('é', 'É')",
     false},
    {"procedure Inc(var X: Integer; N: Integer = 1);",
     "Adds N (1 when not given) to an ordinal variable.", "Inc(I)", true},
    {"procedure Dec(var X: Integer; N: Integer = 1);",
     "Takes N (1 when not given) from an ordinal variable.", "Dec(I, 2)", true},
    {"function Ord(X: Char): Integer;", "The number of an ordinal value (a character's code).",
     "I := Ord('A')", true},
    {"function Chr(X: Integer): Char;", "The character of the code.", "S := Chr(65)", false},
    {"function Succ(X: Integer): Integer;", "The next value of an ordinal type.", "I := Succ(I)",
     true},
    {"function Pred(X: Integer): Integer;", "The previous value of an ordinal type.",
     "I := Pred(I)", true},
    {"function High(X: Integer): Integer;",
     "The highest value of an ordinal type, or the last index of an array.", "I := High(Integer)",
     true},
    {"function Low(X: Integer): Integer;",
     "The lowest value of an ordinal type, or the first index of an array.", "I := Low(Integer)",
     true},
    {"function Odd(X: Int64): Boolean;", "The number is odd.", "B := Odd(3)", false},
    {"function Abs(X: Int64): Int64;", "The number without its sign (also of a Double).",
     "I := Abs(-3)", true},
    {"function Sqr(X: Int64): Int64;", "The number times itself (also of a Double).", "I := Sqr(3)",
     true},
    {"function Max(A, B: Int64): Int64;", "The greater of the two (also of Doubles).",
     "I := Max(1, 2)", true},
    {"function Min(A, B: Int64): Int64;", "The smaller of the two (also of Doubles).",
     "I := Min(1, 2)", true},
    {"function Sqrt(X: Double): Double;", "The square root.", "S := FloatToStr(Sqrt(2))", false},
    {"function Round(X: Double): Int64;", "The nearest whole number, halves to even.",
     "I := Round(2.5)", false},
    {"function Trunc(X: Double): Int64;", "The whole part, towards zero.", "I := Trunc(2.7)",
     false},
    {"function Int(X: Double): Double;", "The whole part, as a Double.",
     "S := FloatToStr(Int(2.7))", false},
    {"function Frac(X: Double): Double;", "The part after the decimal point.",
     "S := FloatToStr(Frac(2.5))", false},
    {"function Sin(X: Double): Double;", "The sine of an angle in radians.",
     "S := FloatToStr(Sin(Pi / 2))", false},
    {"function Cos(X: Double): Double;", "The cosine of an angle in radians.",
     "S := FloatToStr(Cos(0))", false},
    {"function Exp(X: Double): Double;", "e to the power X.", "S := FloatToStr(Exp(1))", false},
    {"function Ln(X: Double): Double;", "The natural logarithm.", "S := FloatToStr(Ln(10))", false},
    {"procedure Include(var S: TFONTSTYLES; E: TFONTSTYLE);", "Adds the element to a set.",
     "Include(Styles, FSBOLD)", true},
    {"procedure Exclude(var S: TFONTSTYLES; E: TFONTSTYLE);", "Takes the element from a set.",
     "Exclude(Styles, FSBOLD)", true},
    {"const MaxInt: Integer = 2147483647;", "The greatest Integer.", "I := MaxInt", false},
    {"const Pi: Double = 3.14159265358979;", "The ratio of a circle to its diameter.",
     "S := FloatToStr(Pi)", false},
};

}  // namespace

// Finds the name by position, without parsing the rest. In "function IntToStr(Value: Int64):
// string;" the first blank is at index 8, so From is 9; To stops at the bracket at index 17, and
// the 8 characters between are "IntToStr". In "const MaxInt: Integer" the colon ends the name
// instead.
QString HelpEntryName(const QString& Declaration) {
    // Between the kind ("function", "const") and what follows the name.
    const qsizetype From = Declaration.indexOf(u' ') + 1;
    // Digits belong to a name, so StrToInt64 is kept whole; an underscore does not and would cut
    // the name short. The size test ends the scan when the text stops right after the name.
    qsizetype To = From;
    while (To < Declaration.size() && Declaration.at(To).isLetterOrNumber()) ++To;
    // Without a blank indexOf answers -1, so From is 0 and the leading word is returned; an empty
    // text gives an empty name.
    return Declaration.mid(From, To - From);
}

// Builds a new list at each call, so a caller may keep or change it. The entries come in table
// order, but the list boxes of THelpForm sort them by name.
QList<TScriptHelpEntry> LanguageHelpEntries() {
    QList<TScriptHelpEntry> Entries;
    for (const TBuiltIn& B : kBuiltIns) {
        // The table holds accented letters, as in the AnsiUpperCase example, so its bytes are read
        // as UTF-8; read as Latin-1, such a letter would become two characters.
        const QString Declaration = QString::fromUtf8(B.Declaration);
        // Positional again: name, declaration, hint, example, flag. As the name is derived here
        // and not stored in the table, it cannot differ from the declaration.
        Entries.append({HelpEntryName(Declaration), Declaration, QString::fromUtf8(B.Hint),
                        QString::fromUtf8(B.Example), B.Generic});
    }
    return Entries;
}
