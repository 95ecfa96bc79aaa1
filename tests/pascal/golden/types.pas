{$IFDEF FPC}{$mode delphi}{$H+}uses SysUtils;{$ENDIF}
// Every type family: integers of every size, Boolean, Char, strings,
// Double, enumerations, subranges, sets, records, static arrays.
type
  TDay = (Mon, Tue, Wed, Thu, Fri, Sat, Sun);
  TWorkDay = Mon..Fri;
  TDigit = 0..9;
  TDays = set of TDay;
  TPoint = record x, y: LongInt; end;
  TLine = record a, b: TPoint; name: string; end;
  TGrid = array[1..3, 1..3] of Integer;
  TGUID = record D1: LongWord; D2: Word; D3: Word; D4: array[0..7] of Byte; end;
var
  b: Byte; w: Word; si: SmallInt; sh: ShortInt; li: LongInt; c: Cardinal; i64: Int64;
  lw: LongWord; ok: Boolean; ch: Char; ws: WideString; ans: AnsiString; d: Double; e: Extended;
  day: TDay; wd: TWorkDay; dg: TDigit; days: TDays; p: TPoint; line: TLine; g: TGrid;
  guid: TGUID; k, m: Integer; counts: array[TDay] of Integer; flags: array[Boolean] of string;
begin
  b := 255; w := 65535; si := -32768; sh := -128; li := 2147483647; c := 4294967295;
  i64 := 9223372036854775807; lw := 0;
  WriteLn(IntToStr(b) + ' ' + IntToStr(w) + ' ' + IntToStr(si) + ' ' + IntToStr(sh));
  WriteLn(IntToStr(li) + ' ' + IntToStr(c) + ' ' + IntToStr(i64) + ' ' + IntToStr(lw));
  WriteLn(IntToStr(High(Byte)) + ' ' + IntToStr(Low(SmallInt)) + ' ' + IntToStr(High(Cardinal)));
  ok := not False;
  if ok and (b = 255) then WriteLn('Boolean ok');
  ch := 'A';
  ch := Chr(Ord(ch) + 2);
  WriteLn(ch + ' ' + IntToStr(Ord(ch)));
  ws := 'wide'; ans := 'ansi';
  WriteLn(ws + '/' + ans);
  d := 1.5; e := d * 2;
  WriteLn(FloatToStr(d) + ' ' + FloatToStr(e) + ' ' + FloatToStr(7 / 2));
  day := Wed;
  WriteLn(IntToStr(Ord(day)) + ' ' + IntToStr(Ord(Succ(day))) + ' ' + IntToStr(Ord(High(TDay))));
  wd := Fri; dg := 9;
  WriteLn(IntToStr(Ord(wd)) + ' ' + IntToStr(dg));
  days := [Mon, Wed..Fri];
  Include(days, Sun); Exclude(days, Thu);
  for day := Low(TDay) to High(TDay) do
    if day in days then WriteLn('day ' + IntToStr(Ord(day)));
  p.x := 3; p.y := 4;
  line.a := p; line.b.x := 10; line.b.y := 20; line.name := 'L';
  p.x := 99;
  WriteLn(line.name + IntToStr(line.a.x) + ',' + IntToStr(line.a.y) + '-' + IntToStr(line.b.x));
  for k := 1 to 3 do
    for m := 1 to 3 do g[k, m] := k * 10 + m;
  WriteLn(IntToStr(g[2, 3]) + ' ' + IntToStr(g[3][1]) + ' ' + IntToStr(Length(g)));
  guid.D1 := $12345678; guid.D4[7] := 255;
  WriteLn(IntToHex(guid.D1, 8) + ' ' + IntToStr(guid.D4[7]) + ' ' + IntToStr(guid.D4[0]));
  counts[Tue] := 5;
  WriteLn(IntToStr(counts[Tue] + counts[Mon]));
  flags[True] := 'yes'; flags[False] := 'no';
  WriteLn(flags[3 > 2] + flags[3 < 2]);
end.
