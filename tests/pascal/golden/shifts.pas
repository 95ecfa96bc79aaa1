{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// Shifts: constants are shifted on 64 bits, variables within their size
// (Integer and Cardinal and the types below them on 32 bits, with the count
// taken modulo 32; Int64 on 64 bits, modulo 64).
const
  TiB = 1 shl 40;
  Bit31 = 1 shl 31;
var
  c: Cardinal;
  i, n: Integer;
  b: Byte;
  w: Word;
  sh: SmallInt;
  si: ShortInt;
  l: Int64;

procedure Show(const what: string; v: Int64);
begin
  WriteLn(what + ' ' + IntToStr(v));
end;

// A 32-bit hash step: shifts and rotations that must stay within 32 bits.
function Hash(const s: string): Cardinal;
var
  k: Integer;
begin
  Result := 2166136261;
  for k := 1 to Length(s) do
  begin
    Result := (Result shl 5) or (Result shr 27);
    Result := Result xor Ord(s[k]);
  end;
end;

begin
  Show('TiB', TiB);
  Show('TiB div 1024', TiB div 1024);
  Show('Bit31', Bit31);
  Show('1 shl 32', 1 shl 32);
  Show('$80000001 shl 1', $80000001 shl 1);
  Show('Integer(1) shl 40', Integer(1) shl 40);
  Show('High(Integer) shl 1', High(Integer) shl 1);
  i := 1;
  Show('i shl 31', i shl 31);
  Show('i shl 32', i shl 32);
  Show('i shl 40', i shl 40);
  Show('(i + 0) shl 32', (i + 0) shl 32);
  n := 33;
  Show('i shl 33', i shl n);
  n := -1;
  Show('i shl -1', i shl n);
  n := 40;
  Show('1 shl n', 1 shl n);
  Show('$80000001 shl n', $80000001 shl n);
  i := -1;
  Show('-1 shr 1', i shr 1);
  Show('-1 shl 1', i shl 1);
  c := $80000001;
  Show('Cardinal shl 1', c shl 1);
  c := c shl 1;
  Show('stored back', c);
  c := $80000001;
  Show('Cardinal shr 1', c shr 1);
  Show('Cardinal shl 33', c shl 33);
  c := $DEADBEEF;
  c := (c shl 5) or (c shr 27);
  Show('rotated', c);
  b := 255;
  Show('Byte shl 24', b shl 24);
  Show('Byte shl 32', b shl 32);
  w := 65535;
  Show('Word shl 16', w shl 16);
  sh := -1;
  Show('SmallInt shl 1', sh shl 1);
  Show('SmallInt shr 1', sh shr 1);
  si := -128;
  Show('ShortInt shr 1', si shr 1);
  l := 1;
  Show('Int64 shl 63', l shl 63);
  n := 65;
  Show('Int64 shl 65', l shl n);
  Show('hash', Hash('The quick brown fox'));
end.
