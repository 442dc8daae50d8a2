{P   0}var end_of_globals:boolean;
type
  pstring = ^string;
  tausgabefenster = record
    titel:string; elemente_anzahl:integer; elemente:array[0..255] of pstring; end;
  pausgabefenster = ^tausgabefenster;
var
  Reprotyp: byte;
  Reprofaktor, VideoIntervall__: real;
  startwerte_einlesen: byte;
  Qubra_HWindow: longint;
  ausgabefenster__: array[0..255] of pausgabefenster;
  ausgabefenster_anzahl__: integer;
  TD, PD: string;
  VideoIntervallGesetzt__: boolean;
  ablauf_gedrueckt__, ablauf_lauf__: word;
  ablauf_blinken__: boolean;
  TimerBasis__: longint;

function Kern__: PKern;
begin
  Kern__ := PKern(MyApp.MainWindow);
end;

{ Ends the core program when its main window is gone: nobody would ever stop it. }
procedure HauptfensterPruefen__;
begin
  if not IsWindow(Qubra_HWindow) then
  begin
    deinit_mes;
    remove_errfile;
    halt;
  end;
end;

{ Serves the waiting messages (the program yields). }
procedure NachrichtenVerarbeiten__;
begin
  while PeekMessage(mmsg, 0, 0, 0, pm_remove) do
  begin
    TranslateMessage(mmsg);
    DispatchMessage(mmsg);
  end;
end;

function rgb(rot, gruen, blau: longint): longint;
begin
  rgb := blau * 65536 + gruen * 256 + rot;
end;

function UpperCase__(s: string): string;
var i: integer;
begin
  for i := 1 to length(s) do
    if (s[i] in ['a'..'z']) or ((s[i] >= #224) and (s[i] <= #254) and (s[i] <> #247)) then
      s[i] := chr(ord(s[i]) - 32);
  UpperCase__ := s;
end;

function max__(a, b: real): real;
begin
  if a > b then max__ := a else max__ := b;
end;

function min__(a, b: real): real;
begin
  if a < b then min__ := a else min__ := b;
end;

{$push}{$R-,Q-}
procedure InitializeTimer__;
begin
  TimerBasis__ := TimerTicks;
end;

procedure RestoreTimer__;
begin
end;

function ReadTimer__: longint;
begin
  ReadTimer__ := TimerTicks - TimerBasis__;
end;

{ Seconds between two timer readings. }
function ElapsedTime__(Start, Stop: longint): real;
var d: longint;
begin
  d := Stop - Start;
  if d < 0 then ElapsedTime__ := (d + 4294967296.0) / TimerResolution__
  else ElapsedTime__ := d / TimerResolution__;
end;
{$R+,Q+}

procedure schleifenzeit(zeit: real);
var rest: real;
begin
  with Kern__^ do
  begin
    schleifenzeit_zeit__ := max__(0.001, zeit) * 1000;
    if schleifenzeit_warten__ and (Reprotyp <> 1) then
      repeat
        NachrichtenVerarbeiten__;
        rest := schleifenzeit_zeit__ / 1000 * Reprofaktor -
                ElapsedTime__(schleifenzeit_timer__, ReadTimer__);
        if rest > 0 then WaitMessageTimeout(trunc(min__(rest, 0.05) * 1000) + 1);
      until rest <= 0;
    schleifenzeit_timer__ := ReadTimer__;
    schleifenzeit_warten__ := false;
  end;
end;

function getausgabefensterindex__(fenster: string): integer;
var f: integer;
begin
  getausgabefensterindex__ := -1;
  fenster := UpperCase__(fenster);
  for f := 0 to ausgabefenster_anzahl__ - 1 do
    if ausgabefenster__[f]^.titel = fenster then
    begin
      getausgabefensterindex__ := f;
      exit;
    end;
end;

function getelementindex__(element: string): longint;
var f, e: integer;
begin
  getelementindex__ := -1;
  element := UpperCase__(element);
  for f := 0 to ausgabefenster_anzahl__ - 1 do
    with ausgabefenster__[f]^ do
      for e := 0 to elemente_anzahl - 1 do
        if elemente[e]^ = element then
        begin
          getelementindex__ := longint(f) * 256 + e;
          exit;
        end;
end;

procedure Elementbefehl__(element: string; nachricht: word; wert: real);
var index: longint;
begin
  index := getelementindex__(element);
  if index < 0 then messagebeep(0)
  else sendmessage(Qubra_HWindow, nachricht, index, round(wert));
end;

procedure element_linienfarbe_(element: string; farbe: real);
begin
  Elementbefehl__(element, wm_qubra_setzelinienfarbe, farbe);
end;

procedure element_fuellfarbe_(element: string; farbe: real);
begin
  Elementbefehl__(element, wm_qubra_setzefuellfarbe, farbe);
end;

procedure element_sichtbar_(element: string; sichtbar: real);
begin
  Elementbefehl__(element, wm_qubra_setzesichtbar, sichtbar);
end;

procedure Video_Frame_(element: string; frame: real);
begin
  Elementbefehl__(element, wm_qubra_setzeVideoFrame, frame);
end;

procedure graf_loeschen(element: string);
begin
  Elementbefehl__(element, wm_qubra_cleargraf_einen, 0);
end;

procedure Stempeln(Value: integer);
begin
  postmessage(Qubra_HWindow, wm_qubra_stempeln, Value, 0);
end;

procedure Video_Intervall(zeit: real);
begin
  VideoIntervall__ := max__(0, zeit);
  VideoIntervallGesetzt__ := true;
end;

function sinus(w: real): real;
begin
  sinus := sin(w * pi / 180);
end;

function cosinus(w: real): real;
begin
  cosinus := cos(w * pi / 180);
end;

function tangens(w: real): real;
begin
  tangens := sin(w * pi / 180) / cos(w * pi / 180);
end;

function arctangens(x: real): real;
begin
  arctangens := arctan(x) * 180 / pi;
end;

function tan(w: real): real;
begin
  tan := sin(w) / cos(w);
end;

function ArcSin(x: real): real;
begin
  if x >= 1 then ArcSin := pi / 2
  else if x <= -1 then ArcSin := -pi / 2
  else ArcSin := arctan(x / sqrt(1 - x * x));
end;

function ArcCos(x: real): real;
begin
  ArcCos := pi / 2 - ArcSin(x);
end;

function ArcSinus(x: real): real;
begin
  ArcSinus := ArcSin(x) * 180 / pi;
end;

function ArcCosinus(x: real): real;
begin
  ArcCosinus := ArcCos(x) * 180 / pi;
end;

procedure maussichtbar;
begin
  sendmessage(Qubra_HWindow, wm_qubra_maussichtbar, 1, 0);
  pqubmes.maussichtbar;
end;

procedure mausunsichtbar;
begin
  sendmessage(Qubra_HWindow, wm_qubra_maussichtbar, 0, 0);
  pqubmes.mausunsichtbar;
end;

function ablauf_start: boolean;
begin
  if ablauf_blinken__ and (ablauf_gedrueckt__ = 0) then
  begin
    ablauf_lauf__ := 0;
    postmessage(Qubra_HWindow, wm_qubra_ablaufbutton_blinken, 1, 0);
    ablauf_blinken__ := false;
  end;
  if ablauf_gedrueckt__ <> 0 then
  begin
    ablauf_blinken__ := true;
    postmessage(Qubra_HWindow, wm_qubra_ablaufbutton_blinken, 0, 0);
  end;
  ablauf_start := ablauf_gedrueckt__ <> 0;
  ablauf_gedrueckt__ := 0;
  NachrichtenVerarbeiten__;
end;

function ablauf_an: boolean;
begin
  ablauf_an := ablauf_lauf__ <> 0;
  if (ablauf_lauf__ = 0) and ablauf_blinken__ then
    postmessage(Qubra_HWindow, wm_qubra_ablaufbutton_blinken, 1, 0);
  ablauf_blinken__ := false;
end;

procedure ablauf_ruecksetzen;
begin
  ablauf_gedrueckt__ := 0;
  ablauf_lauf__ := 0;
  postmessage(Qubra_HWindow, wm_qubra_ablaufbutton_blinken, 1, 0);
end;

procedure ablauf_zeigen;
begin
  ablauf_gedrueckt__ := 0;
  ablauf_lauf__ := 0;
  postmessage(Qubra_HWindow, wm_qubra_ablaufbutton_blinken, 1, 1);
end;

{ The device files of these commands are opened by the main window before the run. }
procedure import(datei: string);
begin
end;

procedure seriell(comport: real; aliasname: string);
begin
end;

function Schieber(ID: integer): real;
TYPE realparam = packed Record CASE Integer OF
       0: (WP:Word; LP:Longint);
       1: (R:Real48);
     END;
var wert: realparam;
    antwort: boolean;
begin
  sendmessage(Qubra_HWindow, wm_qubra_rschieber, ID, 0);
  repeat
    antwort := PeekMessage(mmsg, Kern__^.HWindow, wm_qubra_gschieber, wm_qubra_gschieber, pm_remove);
    if not antwort then
    begin
      HauptfensterPruefen__;
      WaitMessageTimeout(50);
    end;
  until antwort;
  wert.WP := mmsg.wParam;
  wert.LP := mmsg.lParam;
  Schieber := Real48ZuReal(wert.R);
end;

function Schalter(ID: integer): real;
begin
  if Schieber(ID) < 1 then Schalter := 0 else Schalter := 1;
end;

function Taster(ID: integer): real;
begin
  if Schieber(ID) < 1 then Taster := 0 else Taster := 1;
end;

procedure Nachrichten_auswerten(var t: char);
begin
  if pgm_ablauf = pl_einzel then pgm_ablauf := pl_stop;
  t := #0;
  HauptfensterPruefen__;
  repeat
    NachrichtenVerarbeiten__;
    if pgm_ablauf = pl_stop then
    begin
      WaitMessageTimeout(100);
      HauptfensterPruefen__;
    end;
  until pgm_ablauf <> pl_stop;
end;

{ Assigns a value of any size to an output field: numbers of 1, 2 or 4 bytes are read as byte,
  integer or longint and converted to real; other sizes are copied, the source repeated. }
type TBytes__ = array[0..$7FFFFFF] of byte;
     PBytes__ = ^TBytes__;
procedure zuweisung(var ziel; var quelle; zielgr, quellgr: longint);
var z, q: PBytes__;
    r: real;
    i: longint;
begin
  case quellgr of
    1: begin r := byte(quelle); zuweisung(ziel, r, zielgr, sizeof(r)); end;
    2: begin r := integer(quelle); zuweisung(ziel, r, zielgr, sizeof(r)); end;
    4: begin r := longint(quelle); zuweisung(ziel, r, zielgr, sizeof(r)); end;
  else
    if quellgr > 0 then
    begin
      z := @ziel;
      q := @quelle;
      for i := 0 to zielgr - 1 do z^[i] := q^[i mod quellgr];
    end;
  end;
end;

{ The output step: pacing, then the output record as six-byte reals into the clipboard. }
procedure uebergeben;
var Handle: THandle;
    Block: pointer;
    Anzahl: longint;
begin
  with Kern__^ do
  begin
    if (Reprotyp <> 1) and (schleifenzeit_zeit__ < 0) and (ablauf_lauf__ <> 0) and
       (MessWarten__ = mwWarten__) then
      nomess_verzoegerung
    else if (schleifenzeit_zeit__ >= 0) and schleifenzeit_warten__ then
      schleifenzeit(schleifenzeit_zeit__ / 1000);
    schleifenzeit_warten__ := True;
    MessWarten__ := mwWarten__;
    Anzahl := sizeof(ausgabe) div sizeof(real);
    Handle := GlobalAlloc(gmem_moveable, Anzahl * 6);
    Block := GlobalLock(Handle);
    if Anzahl > 0 then RealsZuReal48s(ausgabe, Anzahl, Block^);
    GlobalUnlock(Handle);
    OpenClipboard(HWindow);
    EmptyClipboard;
    SetClipboardData(cf_qubra, Handle);
    CloseClipboard;
  end;
  if VideoIntervallGesetzt__ then
    sendmessage(Qubra_HWindow, wm_qubra_VideoIntervall, 1, round(VideoIntervall__ * 1000))
  {$ifdef dt}
  else
    sendmessage(Qubra_HWindow, wm_qubra_VideoIntervall, 2, round(VideoIntervall__ * 1000))
  {$endif};
end;
