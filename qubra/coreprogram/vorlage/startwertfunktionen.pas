function trim(s: string): string;
begin
  while (length(s) > 0) and (s[1] = ' ') do delete(s, 1, 1);
  while (length(s) > 0) and (s[length(s)] = ' ') do delete(s, length(s), 1);
  trim := s;
end;
{ The next start value of var.dat: its new, last or default value, whichever is given first. }
function lese_startwert: real;
var zeile, feld: string;
    wert: real;
    code, spalte: integer;
begin
  lese_startwert := 0;
  zeile := '';
  while (trim(zeile) = '') and not eof(source) do readln(source, zeile);
  for spalte := 4 downto 2 do
  begin
    feld := trim(copy(zeile, spalte * entry_vars + 1, entry_vars));
    if feld <> '' then
    begin
      val(feld, wert, code);
      if code = 0 then lese_startwert := wert;
      exit;
    end;
  end;
end;
