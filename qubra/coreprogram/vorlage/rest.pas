begin
  settimer(Hwindow,2,50,nil);{}
  Zeit := Systemzeit;
  LetzteZeit := Systemzeit;
  LetzteMausZeit := Systemzeit;
  pgm_ablauf:=pl_lauf;
  kern;
  deinit_mes;
  killtimer(Hwindow,2);{}
end;

function Hex__(w: PtrUInt): string;
const ziffern: array[0..15] of char = '0123456789abcdef';
var s: string;
begin
  s := '';
  repeat
    s := ziffern[w and 15] + s;
    w := w shr 4;
  until w = 0;
  Hex__ := s;
end;

{ A quoted argument of a command file's shell line. }
function ShellText__(s: string): string;
var r: string;
    i: integer;
begin
  r := '''';
  for i := 1 to length(s) do
    if s[i] = '''' then r := r + '''\'''''
    else r := r + s[i];
  ShellText__ := r + '''';
end;

{ The run-time error report, installed as exit procedure. The error search writes t.err itself
  (the report file is an argument of the driver), so the file appears whole. }
procedure errorproc; far;
var datei: text;
    code: integer;
    adresse, text_, meldung: string;
    Inst: THandle;
    zeile: array[0..1023] of char;
begin
  exitproc := exitadr;
  if exitcode <> 0 then
  begin
    deinit_mes;
    remove_errfile;
    code := exitcode;
    if code = 208 then code := 200;
    exitcode := code;
    adresse := Hex__(PtrUInt(erroraddr));
    assign(datei, TD + Errsuchbat);
    {$I-} rewrite(datei); {$I+}
    if ioresult = 0 then
    begin
      writeln(datei, ShellText__(TD + '/tpcw.exe'), ' /f1:', adresse, ' ',
              ShellText__(TD + '/kern.pas'), ' /q ', ShellText__('>' + TD + RuntimeErrorFile));
      close(datei);
    end;
    case code of
      200: text_ := 'Division durch 0';
      201: text_ := 'Fehler bei Bereichsprüfung';
      202: text_ := 'Stack-Überlauf';
      203: text_ := 'Heap-Überlauf';
      204: text_ := 'Ungültige Zeigeroperation';
      205: text_ := 'Gleitkommaüberlauf';
      206: text_ := 'Gleitkommaunterlauf';
      207: text_ := 'Ungültige Gleitkomma-Operation';
      210: text_ := 'Fehler bei abstrakter Methode';
      215: text_ := 'Arithmetischer Überlauf (nur bei Integer)';
      216: text_ := 'Schutzverletzung';
    else
      text_ := '';
    end;
    str(code, meldung);
    if (code >= 200) and (code <= 216) then
      meldung := 'Laufzeitfehler ' + meldung + ' (' + text_ + ')'
    else
      meldung := 'Laufzeitfehler ' + meldung + ' (Unbekannter Fehler)';
    meldung := meldung + ' an Adresse 1:' + adresse + '.';
    if (code = 205) or (code = 206) then
      meldung := meldung + #13#10#13#10'Eventuell die "ungenaue Fehlerbehandlung" unter'#13#10 +
                 'Datei -> QUBRA-Einstellungen einschalten.';
    strpcopy(zeile, meldung);
    MessageBox(0, zeile, 'Fehler im Kernprogramm', mb_ok or mb_iconexclamation);
    strpcopy(zeile, TD + Errsuchbat);
    Inst := WinExec(zeile, sw_hide);
    while GetModuleUsage(Inst) > 0 do
    begin
      NachrichtenVerarbeiten__;
      WaitMessageTimeout(20);
    end;
    postmessage(Qubra_HWindow, wm_qubra_endmess, 0, 0);
    erroraddr := nil;
  end;
end;

procedure TMyapplication.InitMainWindow;
begin
  MainWindow := New(PKern, INIT(nil, Pgm_Kopfzeile[Reprotyp,true]));
end;

begin
  exitadr := exitproc;
  exitproc := @errorproc;
  MyApp.Init('MyProgram');
  { Without the main window nobody would ever end the core program. }
  if not postmessage(Qubra_HWindow, wm_qubra_startmess, MyApp.MainWindow^.HWindow, 0) then halt;
	MyApp.Run;
	MyApp.Done;
end.
