{ The core program's measuring runtime: the run clock (pauses excluded), the pacing of output
  steps, the error file, and the older measuring commands, whose interface hardware does not
  exist on this platform: they do nothing and measure 0. }
unit pqubmes;

{$linklib c}

interface

procedure init_mes(Faktor: Real; Typ: Byte);
procedure deinit_mes;
procedure remove_errfile;
procedure nomess_verzoegerung;
procedure mess_weiter;
procedure mess_warten;
procedure recalc_Waits(Faktor: Real);
{ Milliseconds of the run, without its pauses. }
function Systemzeit: Longint;
{ The mouse measurement of the older commands: samples per measurement (0: none running). }
function Akt_Maus_St: Integer;
procedure Maus_Mes;
procedure Qubmess_mes;
procedure Qubmess_mes_p(Kanal: Integer);
procedure Qubmess_mes_r(Kanal: Integer);
function mes_w: Real;
function mes_wp(Kanal: Integer): Real;
procedure s_folg(Art: Char; Zeit: Real);
procedure vorb(Ablage: Integer);
procedure bit_aus;
procedure bit_ein;
procedure ausg(Wert: Longint);
procedure mausort;
procedure mauszaehlen;
procedure relais(Nummer: Integer);
procedure u_generator(Kanal: Integer; Spannung: Real);
procedure u_meter;
procedure zaehlen;
procedure vor_rueck;
procedure m_bereich(Bereich: Real; Kanal: Integer);
procedure repro;
procedure original;
procedure maussichtbar;
procedure mausunsichtbar;
{ The main window recomputes the range limits marked for autoscaling from the run so far. }
procedure Autoskalieren;
{ The PC timer chip's count: the monotonic clock at 1193181.667 ticks per second, modulo 2^32. }
function TimerTicks: Longint;

implementation

uses WinTypes, WinProcs;

const
  { Without a loop time an output step of the paced modes takes at least this long, times the
    speed factor. }
  Grundschritt = 10.0;

type
  TZeitpunkt = record
    sec, nsec: Int64;
  end;

function c_clock_gettime(Clock: Longint; Ts: Pointer): Longint; cdecl; external 'c' name 'clock_gettime';

var
  Faktor_: Real;
  Modus_: Byte;
  Beginn_: Int64;         { microseconds }
  Pausenbeginn_: Int64;
  Pausen_: Int64;
  Pausiert_: Boolean;
  LetzterSchritt_: Real;  { ms of the run clock: where the last paced step began }
  SchrittOffen_: Boolean; { the program has not read the run clock since the last pacing }

function Mikrosekunden: Int64;
var
  ts: TZeitpunkt;
begin
  c_clock_gettime(1, @ts);
  Mikrosekunden := ts.sec * 1000000 + ts.nsec div 1000;
end;

function Laufzeit: Real;
var
  jetzt: Int64;
begin
  if Pausiert_ then jetzt := Pausenbeginn_ else jetzt := Mikrosekunden;
  Laufzeit := (jetzt - Beginn_ - Pausen_) / 1000.0;
end;

function TimerTicks: Longint;
var
  ts: TZeitpunkt;
  t: Int64;
begin
  c_clock_gettime(1, @ts);
  t := ts.sec * 1193181667 div 1000 + ts.nsec * 1193181667 div 1000000000000;
  TimerTicks := Longint(t and $FFFFFFFF);
end;

procedure init_mes(Faktor: Real; Typ: Byte);
begin
  Faktor_ := Faktor;
  Modus_ := Typ;
  Beginn_ := Mikrosekunden;
  Pausen_ := 0;
  Pausiert_ := False;
  LetzterSchritt_ := 0;
  SchrittOffen_ := False;
end;

procedure deinit_mes;
begin
  if Pausiert_ then mess_weiter;
end;

procedure remove_errfile;
var
  f: File;
begin
  Assign(f, Programmordner + '/t.err');
  {$I-} Erase(f); {$I+}
  if IOResult <> 0 then ;
end;

{ Waits until the step time has passed since the last step began, serving sent messages
  meanwhile. A step begins where the pacing ends, or, when the program reads the run clock
  after that, at its first reading: the hand-over of the output step (clipboard, the main
  window's handling) lies between the two and takes varying time, so a step counted from the
  end of the wait could look shorter than the pace on the program's own clock. }
procedure nomess_verzoegerung;
var
  rest: Real;
begin
  if Modus_ = 1 then Exit;
  repeat
    rest := LetzterSchritt_ + Grundschritt * Faktor_ - Laufzeit;
    if rest > 0 then WaitMessageTimeout(Trunc(rest) + 1);
  until rest <= 0;
  LetzterSchritt_ := Laufzeit;
  SchrittOffen_ := True;
end;

procedure mess_weiter;
begin
  if not Pausiert_ then Exit;
  Pausen_ := Pausen_ + (Mikrosekunden - Pausenbeginn_);
  Pausiert_ := False;
end;

procedure mess_warten;
begin
  if Pausiert_ then Exit;
  Pausenbeginn_ := Mikrosekunden;
  Pausiert_ := True;
end;

procedure recalc_Waits(Faktor: Real);
begin
  Faktor_ := Faktor;
end;

function Systemzeit: Longint;
var
  jetzt: Real;
begin
  jetzt := Laufzeit;
  if SchrittOffen_ then
  begin
    LetzterSchritt_ := jetzt;
    SchrittOffen_ := False;
  end;
  Systemzeit := Trunc(jetzt);
end;

function Akt_Maus_St: Integer;
begin
  Akt_Maus_St := 0;
end;

procedure Maus_Mes;
begin
end;

procedure Qubmess_mes;
begin
end;

procedure Qubmess_mes_p(Kanal: Integer);
begin
end;

procedure Qubmess_mes_r(Kanal: Integer);
begin
end;

function mes_w: Real;
begin
  mes_w := 0;
end;

function mes_wp(Kanal: Integer): Real;
begin
  mes_wp := 0;
end;

procedure s_folg(Art: Char; Zeit: Real);
begin
end;

procedure vorb(Ablage: Integer);
begin
end;

procedure bit_aus;
begin
end;

procedure bit_ein;
begin
end;

procedure ausg(Wert: Longint);
begin
end;

procedure mausort;
begin
end;

procedure mauszaehlen;
begin
end;

procedure relais(Nummer: Integer);
begin
end;

procedure u_generator(Kanal: Integer; Spannung: Real);
begin
end;

procedure u_meter;
begin
end;

procedure zaehlen;
begin
end;

procedure vor_rueck;
begin
end;

procedure m_bereich(Bereich: Real; Kanal: Integer);
begin
end;

procedure repro;
begin
end;

procedure original;
begin
end;

procedure maussichtbar;
begin
end;

procedure mausunsichtbar;
begin
end;

procedure Autoskalieren;
const
  wm_qubra_autoskalieren = $0400 + 230;
var
  Hauptfenster: Longint;
  code: Integer;
begin
  { The main window's handle is the program's first argument. }
  Val(ParamStr(1), Hauptfenster, code);
  if code = 0 then SendMessage(HWnd(Hauptfenster), wm_qubra_autoskalieren, 0, 0);
end;

begin
  Faktor_ := 1;
  Modus_ := 1;
  Beginn_ := Mikrosekunden;
  Pausen_ := 0;
  Pausiert_ := False;
  LetzterSchritt_ := 0;
end.
