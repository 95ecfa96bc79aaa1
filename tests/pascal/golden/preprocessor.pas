{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
{ The preprocessor: defines, conditions, includes relative to the
  including file; and the three comment forms. }
{$DEFINE FEATURE}
(* a (* star comment *)
// a line comment {$DEFINE NOT_THIS}
{$I inc/helpers.inc}
begin
{$IFDEF FEATURE}
  WriteLn('feature on');
{$ELSE}
  WriteLn('feature off');
{$ENDIF}
{$IFNDEF NOT_THIS}
  WriteLn('line comment hid the define');
{$ENDIF}
{$UNDEF FEATURE}
{$IFDEF FEATURE}
  WriteLn('wrong');
{$ELSE}
  {$IFDEF HELPERS}
  WriteLn('nested: ' + Twice('ab'));
  {$ENDIF}
{$ENDIF}
  writeln(IntToStr(MAXVALUE)); // identifiers are case-insensitive
end.
