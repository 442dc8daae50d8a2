{ The window functions of the core program over qubmess.dll and qubmath.dll, which are loaded
  by name from the program's own folder (the temp folder the main program copies them into).
  Message boxes are shown by the platform's helper program qubbox. }
unit WinProcs;

{$linklib c}

interface

uses WinTypes;

{ Messages }
function SendMessage(Wnd: HWnd; Msg, wParam: Word; lParam: Longint): Longint;
function PostMessage(Wnd: HWnd; Msg, wParam: Word; lParam: Longint): Bool;
function GetMessage(var Msg: TMsg; Wnd: HWnd; First, Last: Word): Bool;
function PeekMessage(var Msg: TMsg; Wnd: HWnd; First, Last, Remove: Word): Bool;
procedure WaitMessage;
function WaitMessageTimeout(Ms: Longint): Bool;
function TranslateMessage(const Msg: TMsg): Bool;
function DispatchMessage(const Msg: TMsg): Longint;
procedure PostQuitMessage(ExitCode: Integer);
function RegisterWindowMessage(Name: PChar): Word;

{ Windows }
type
  TWndProc = function(Wnd: Word; Msg: Word; wParam: Word; lParam: Longint): Longint; cdecl;
function CreateWindow(ClassName, Title: PChar; Proc: Pointer): HWnd;
function DestroyWindow(Wnd: HWnd): Bool;
function IsWindow(Wnd: HWnd): Bool;
procedure SetWindowText(Wnd: HWnd; Text: PChar);
function FindWindow(ClassName, Title: PChar): HWnd;
function ShowWindow(Wnd: HWnd; CmdShow: Integer): Bool;
function SetCapture(Wnd: HWnd): HWnd;
procedure ReleaseCapture;
function GetCapture: HWnd;

{ Timers }
function SetTimer(Wnd: HWnd; IDEvent, Elapse: Word; TimerFunc: TFarProc): Word;
function KillTimer(Wnd: HWnd; IDEvent: Word): Bool;
function GetTickCount: Longint;

{ Clipboard and global memory. The clipboard takes over a block given to SetClipboardData. }
function RegisterClipboardFormat(Name: PChar): Word;
function OpenClipboard(Wnd: HWnd): Bool;
function CloseClipboard: Bool;
function EmptyClipboard: Bool;
function SetClipboardData(Format: Word; Mem: THandle): THandle;
function IsClipboardFormatAvailable(Format: Word): Bool;
function GlobalAlloc(Flags: Word; Bytes: Longint): THandle;
function GlobalLock(Mem: THandle): Pointer;
function GlobalUnlock(Mem: THandle): Bool;
function GlobalFree(Mem: THandle): THandle;
function GlobalSize(Mem: THandle): Longint;

{ Six-byte reals of the other programs (exact, round to nearest). }
procedure RealZuReal48(Wert: Double; var Ziel);
function Real48ZuReal(const Quelle): Double;
procedure RealsZuReal48s(const Werte; Anzahl: Longint; var Ziel);

{ Programs and boxes }
function WinExec(CmdLine: PChar; CmdShow: Word): THandle;
function GetModuleUsage(Inst: THandle): Integer;
function MessageBox(Wnd: HWnd; Text, Caption: PChar; TextType: Word): Integer;
procedure MessageBeep(BeepType: Word);

{ The folder of this program, with no final "/". }
function Programmordner: String;

implementation

uses strings;

{$I qubpfad.inc}

const
  RTLD_NOW = 2;
  WNOHANG = 1;

type
  cint = Longint;
  TPid = Longint;

function dlopen(Name: PChar; Flags: cint): Pointer; cdecl; external 'c';
function dlsym(Lib: Pointer; Name: PChar): Pointer; cdecl; external 'c';
function dlerror: PChar; cdecl; external 'c';
function c_fork: TPid; cdecl; external 'c' name 'fork';
function c_execv(Path: PChar; Argv: Pointer): cint; cdecl; external 'c' name 'execv';
function c_waitpid(Pid: TPid; Status: Pointer; Options: cint): TPid; cdecl; external 'c' name 'waitpid';
procedure c_exit(Code: cint); cdecl; external 'c' name '_exit';
function c_chdir(Path: PChar): cint; cdecl; external 'c' name 'chdir';
function c_malloc(Size: PtrUInt): Pointer; cdecl; external 'c' name 'malloc';
procedure c_free(P: Pointer); cdecl; external 'c' name 'free';
function c_access(Path: PChar; Mode: cint): cint; cdecl; external 'c' name 'access';
function c_clock_gettime(Clock: cint; Ts: Pointer): cint; cdecl; external 'c' name 'clock_gettime';

type
  TQmCreateWindow = function(ClassName, Title: PChar; Proc: Pointer): Word; cdecl;
  TQmHwnd = function(Wnd: Word): Longint; cdecl;
  TQmSetText = function(Wnd: Word; Title: PChar): Longint; cdecl;
  TQmFind = function(ClassName, Title: PChar): Word; cdecl;
  TQmSend = function(Wnd, Msg, wParam: Word; lParam: Longint): Longint; cdecl;
  TQmGet = function(Msg: PMsg; Wnd, First, Last: Word): Longint; cdecl;
  TQmPeek = function(Msg: PMsg; Wnd, First, Last, Remove: Word): Longint; cdecl;
  TQmWait = function(Ms: Longint): Longint; cdecl;
  TQmMsg = function(Msg: PMsg): Longint; cdecl;
  TQmQuit = procedure(Code: Longint); cdecl;
  TQmSetTimer = function(Wnd, Id: Word; Ms: Longword): Word; cdecl;
  TQmKillTimer = function(Wnd, Id: Word): Longint; cdecl;
  TQmRegister = function(Name: PChar): Word; cdecl;
  TQmVoid = function: Longint; cdecl;
  TQmSetData = function(Format: Word; Data: Pointer; Size: Longword): Longint; cdecl;
  TQmFormat = function(Format: Word): Longint; cdecl;
  TToReal48s = procedure(Values: Pointer; N: Longint; Out_: Pointer); cdecl;
  TToReal48 = procedure(Value: Double; Out_: Pointer); cdecl;
  TFromReal48 = function(In_: Pointer): Double; cdecl;

var
  qmCreateWindow: TQmCreateWindow;
  qmDestroyWindow, qmIsWindow, qmOpenClipboard: TQmHwnd;
  qmSetWindowText: TQmSetText;
  qmFindWindow: TQmFind;
  qmSendMessage, qmPostMessage: TQmSend;
  qmGetMessage: TQmGet;
  qmPeekMessage: TQmPeek;
  qmWaitMessage: TQmWait;
  qmTranslateMessage, qmDispatchMessage: TQmMsg;
  qmPostQuitMessage: TQmQuit;
  qmSetTimer: TQmSetTimer;
  qmKillTimer: TQmKillTimer;
  qmRegisterWindowMessage, qmRegisterClipboardFormat: TQmRegister;
  qmCloseClipboard, qmEmptyClipboard: TQmVoid;
  qmSetClipboardData: TQmSetData;
  qmIsClipboardFormatAvailable: TQmFormat;
  mathToReal48s: TToReal48s;
  mathToReal48: TToReal48;
  mathFromReal48: TFromReal48;
  CaptureFenster: HWnd;
  Hauptfenster: HWnd;  { the main window named on the command line: it beeps for us }

function Programmordner: String;
var
  s: String;
  i: Integer;
begin
  s := ParamStr(0);
  i := Length(s);
  while (i > 0) and (s[i] <> '/') do Dec(i);
  if i = 0 then Programmordner := '.' else Programmordner := Copy(s, 1, i - 1);
end;

procedure Abbruch(const Text: String);
begin
  WriteLn(StdErr, Text);
  Halt(1);
end;

function BibliothekLaden(const Name: String): Pointer;
var
  Pfad: array[0..300] of Char;
  s: String;
  Lib: Pointer;
begin
  s := Programmordner + '/' + Name;
  Move(s[1], Pfad, Length(s));
  Pfad[Length(s)] := #0;
  Lib := dlopen(Pfad, RTLD_NOW);
  if Lib = nil then
    Abbruch('Die Datei "' + Name + '" konnte nicht geladen werden: ' + StrPas(dlerror));
  BibliothekLaden := Lib;
end;

function Symbol(Lib: Pointer; const Name: String): Pointer;
var
  n: array[0..80] of Char;
  p: Pointer;
begin
  Move(Name[1], n, Length(Name));
  n[Length(Name)] := #0;
  p := dlsym(Lib, n);
  if p = nil then Abbruch('Der Einsprungpunkt "' + Name + '" fehlt.');
  Symbol := p;
end;

procedure BibliothekenLaden;
var
  Mess, Mathe: Pointer;
begin
  Mess := BibliothekLaden('qubmess.dll');
  @qmCreateWindow := Symbol(Mess, 'qm_CreateWindow');
  @qmDestroyWindow := Symbol(Mess, 'qm_DestroyWindow');
  @qmIsWindow := Symbol(Mess, 'qm_IsWindow');
  @qmSetWindowText := Symbol(Mess, 'qm_SetWindowText');
  @qmFindWindow := Symbol(Mess, 'qm_FindWindow');
  @qmSendMessage := Symbol(Mess, 'qm_SendMessage');
  @qmPostMessage := Symbol(Mess, 'qm_PostMessage');
  @qmGetMessage := Symbol(Mess, 'qm_GetMessage');
  @qmPeekMessage := Symbol(Mess, 'qm_PeekMessage');
  @qmWaitMessage := Symbol(Mess, 'qm_WaitMessage');
  @qmTranslateMessage := Symbol(Mess, 'qm_TranslateMessage');
  @qmDispatchMessage := Symbol(Mess, 'qm_DispatchMessage');
  @qmPostQuitMessage := Symbol(Mess, 'qm_PostQuitMessage');
  @qmSetTimer := Symbol(Mess, 'qm_SetTimer');
  @qmKillTimer := Symbol(Mess, 'qm_KillTimer');
  @qmRegisterWindowMessage := Symbol(Mess, 'qm_RegisterWindowMessage');
  @qmRegisterClipboardFormat := Symbol(Mess, 'qm_RegisterClipboardFormat');
  @qmOpenClipboard := Symbol(Mess, 'qm_OpenClipboard');
  @qmCloseClipboard := Symbol(Mess, 'qm_CloseClipboard');
  @qmEmptyClipboard := Symbol(Mess, 'qm_EmptyClipboard');
  @qmSetClipboardData := Symbol(Mess, 'qm_SetClipboardData');
  @qmIsClipboardFormatAvailable := Symbol(Mess, 'qm_IsClipboardFormatAvailable');
  Mathe := BibliothekLaden('qubmath.dll');
  @mathToReal48s := Symbol(Mathe, 'qubmath_doubles_to_real48s');
  @mathToReal48 := Symbol(Mathe, 'qubmath_double_to_real48');
  @mathFromReal48 := Symbol(Mathe, 'qubmath_real48_to_double');
end;

function SendMessage(Wnd: HWnd; Msg, wParam: Word; lParam: Longint): Longint;
begin
  SendMessage := qmSendMessage(Wnd, Msg, wParam, lParam);
end;

function PostMessage(Wnd: HWnd; Msg, wParam: Word; lParam: Longint): Bool;
begin
  PostMessage := qmPostMessage(Wnd, Msg, wParam, lParam) <> 0;
end;

function GetMessage(var Msg: TMsg; Wnd: HWnd; First, Last: Word): Bool;
begin
  GetMessage := qmGetMessage(@Msg, Wnd, First, Last) > 0;
end;

function PeekMessage(var Msg: TMsg; Wnd: HWnd; First, Last, Remove: Word): Bool;
begin
  PeekMessage := qmPeekMessage(@Msg, Wnd, First, Last, Remove) <> 0;
end;

procedure WaitMessage;
begin
  qmWaitMessage(-1);
end;

function WaitMessageTimeout(Ms: Longint): Bool;
begin
  WaitMessageTimeout := qmWaitMessage(Ms) <> 0;
end;

function TranslateMessage(const Msg: TMsg): Bool;
begin
  TranslateMessage := qmTranslateMessage(@Msg) <> 0;
end;

function DispatchMessage(const Msg: TMsg): Longint;
begin
  DispatchMessage := qmDispatchMessage(@Msg);
end;

procedure PostQuitMessage(ExitCode: Integer);
begin
  qmPostQuitMessage(ExitCode);
end;

function RegisterWindowMessage(Name: PChar): Word;
begin
  RegisterWindowMessage := qmRegisterWindowMessage(Name);
end;

function CreateWindow(ClassName, Title: PChar; Proc: Pointer): HWnd;
begin
  CreateWindow := qmCreateWindow(ClassName, Title, Proc);
end;

function DestroyWindow(Wnd: HWnd): Bool;
begin
  DestroyWindow := qmDestroyWindow(Wnd) <> 0;
end;

function IsWindow(Wnd: HWnd): Bool;
begin
  IsWindow := qmIsWindow(Wnd) <> 0;
end;

procedure SetWindowText(Wnd: HWnd; Text: PChar);
begin
  qmSetWindowText(Wnd, Text);
end;

function FindWindow(ClassName, Title: PChar): HWnd;
begin
  FindWindow := qmFindWindow(ClassName, Title);
end;

{ The core program's window is never on a screen. }
function ShowWindow(Wnd: HWnd; CmdShow: Integer): Bool;
begin
  ShowWindow := False;
end;

function SetCapture(Wnd: HWnd): HWnd;
begin
  SetCapture := CaptureFenster;
  CaptureFenster := Wnd;
end;

procedure ReleaseCapture;
begin
  CaptureFenster := 0;
end;

function GetCapture: HWnd;
begin
  GetCapture := CaptureFenster;
end;

function SetTimer(Wnd: HWnd; IDEvent, Elapse: Word; TimerFunc: TFarProc): Word;
begin
  SetTimer := qmSetTimer(Wnd, IDEvent, Elapse);
end;

function KillTimer(Wnd: HWnd; IDEvent: Word): Bool;
begin
  KillTimer := qmKillTimer(Wnd, IDEvent) <> 0;
end;

function GetTickCount: Longint;
var
  ts: record sec, nsec: Int64; end;
begin
  c_clock_gettime(1, @ts);
  GetTickCount := Longint((ts.sec * 1000 + ts.nsec div 1000000) and $FFFFFFFF);
end;

function RegisterClipboardFormat(Name: PChar): Word;
begin
  RegisterClipboardFormat := qmRegisterClipboardFormat(Name);
end;

function OpenClipboard(Wnd: HWnd): Bool;
begin
  OpenClipboard := qmOpenClipboard(Wnd) <> 0;
end;

function CloseClipboard: Bool;
begin
  CloseClipboard := qmCloseClipboard <> 0;
end;

function EmptyClipboard: Bool;
begin
  EmptyClipboard := qmEmptyClipboard <> 0;
end;

{ A global block: its size in front of the data. }
type
  PBlockkopf = ^TBlockkopf;
  TBlockkopf = record
    Groesse: Longint;
    Reserve: Longint;
  end;

function GlobalAlloc(Flags: Word; Bytes: Longint): THandle;
var
  p: PBlockkopf;
begin
  GlobalAlloc := 0;
  if Bytes < 0 then Exit;
  p := c_malloc(SizeOf(TBlockkopf) + Bytes + 1);
  if p = nil then Exit;
  p^.Groesse := Bytes;
  if Flags and gmem_ZeroInit <> 0 then FillChar((PChar(p) + SizeOf(TBlockkopf))^, Bytes, 0);
  GlobalAlloc := THandle(p);
end;

function GlobalLock(Mem: THandle): Pointer;
begin
  if Mem = 0 then GlobalLock := nil
  else GlobalLock := PChar(Mem) + SizeOf(TBlockkopf);
end;

function GlobalUnlock(Mem: THandle): Bool;
begin
  GlobalUnlock := False;
end;

function GlobalFree(Mem: THandle): THandle;
begin
  if Mem <> 0 then c_free(Pointer(Mem));
  GlobalFree := 0;
end;

function GlobalSize(Mem: THandle): Longint;
begin
  if Mem = 0 then GlobalSize := 0 else GlobalSize := PBlockkopf(Mem)^.Groesse;
end;

function SetClipboardData(Format: Word; Mem: THandle): THandle;
begin
  SetClipboardData := 0;
  if Mem = 0 then Exit;
  if qmSetClipboardData(Format, GlobalLock(Mem), GlobalSize(Mem)) <> 0 then
    SetClipboardData := Mem;
  GlobalFree(Mem);
end;

function IsClipboardFormatAvailable(Format: Word): Bool;
begin
  IsClipboardFormatAvailable := qmIsClipboardFormatAvailable(Format) <> 0;
end;

procedure RealZuReal48(Wert: Double; var Ziel);
begin
  mathToReal48(Wert, @Ziel);
end;

function Real48ZuReal(const Quelle): Double;
begin
  Real48ZuReal := mathFromReal48(@Quelle);
end;

procedure RealsZuReal48s(const Werte; Anzahl: Longint; var Ziel);
begin
  mathToReal48s(@Werte, Anzahl, @Ziel);
end;

{ Programs. A command file (".bat") holds one shell command line. }

function Ausfuehren(const Args: array of String; const Ordner: String): THandle;
var
  Argv: array[0..16] of PChar;
  Texte: array[0..16] of array[0..511] of Char;
  Verz: array[0..511] of Char;
  i, n: Integer;
  Pid: TPid;
begin
  n := High(Args) + 1;
  if n > 16 then n := 16;
  for i := 0 to n - 1 do
  begin
    Move(Args[i][1], Texte[i], Length(Args[i]));
    Texte[i][Length(Args[i])] := #0;
    Argv[i] := @Texte[i];
  end;
  Argv[n] := nil;
  Move(Ordner[1], Verz, Length(Ordner));
  Verz[Length(Ordner)] := #0;
  Pid := c_fork;
  if Pid = 0 then
  begin
    if Ordner <> '' then c_chdir(Verz);
    c_execv(Argv[0], @Argv);
    c_exit(127);
  end;
  if Pid < 0 then Ausfuehren := 0 else Ausfuehren := THandle(Pid);
end;

function ErsteZeile(const Datei: String): String;
var
  f: Text;
  z: String;
begin
  ErsteZeile := '';
  Assign(f, Datei);
  {$I-} Reset(f); {$I+}
  if IOResult <> 0 then Exit;
  while not Eof(f) do
  begin
    ReadLn(f, z);
    while (Length(z) > 0) and (z[Length(z)] in [#13, ' ']) do Dec(z[0]);
    if z <> '' then
    begin
      ErsteZeile := z;
      Break;
    end;
  end;
  Close(f);
end;

function Kleinbuchstaben(const s: String): String;
var
  i: Integer;
  r: String;
begin
  r := s;
  for i := 1 to Length(r) do
    if r[i] in ['A'..'Z'] then r[i] := Chr(Ord(r[i]) + 32);
  Kleinbuchstaben := r;
end;

{ Starts a program or a command file; the instance is the process id (0 when it failed). }
function WinExec(CmdLine: PChar; CmdShow: Word): THandle;
var
  Zeile, Programm, Rest: String;
  i: Integer;
begin
  WinExec := 0;
  Zeile := StrPas(CmdLine);
  i := Pos(' ', Zeile);
  if i = 0 then
  begin
    Programm := Zeile;
    Rest := '';
  end
  else
  begin
    Programm := Copy(Zeile, 1, i - 1);
    Rest := Copy(Zeile, i + 1, 255);
  end;
  if Copy(Kleinbuchstaben(Programm), Length(Programm) - 3, 4) = '.bat' then
  begin
    Zeile := ErsteZeile(Programm);
    if Zeile = '' then Exit;
    WinExec := Ausfuehren(['/bin/sh', '-c', Zeile], '');
  end
  else if Rest = '' then
    WinExec := Ausfuehren([Programm], '')
  else
    WinExec := Ausfuehren(['/bin/sh', '-c', Zeile], '');
end;

{ 1 while the started program still runs, else 0 (the program is then reaped). }
function GetModuleUsage(Inst: THandle): Integer;
var
  Status: cint;
  r: TPid;
begin
  GetModuleUsage := 0;
  if Inst = 0 then Exit;
  r := c_waitpid(TPid(Inst), @Status, WNOHANG);
  if r = 0 then GetModuleUsage := 1;
end;

function BoxProgramm: String;
var
  s: String;
  p: array[0..300] of Char;
begin
  s := Programmordner + '/qubbox';
  Move(s[1], p, Length(s));
  p[Length(s)] := #0;
  if c_access(p, 1) = 0 then BoxProgramm := s
  else BoxProgramm := QubProgrammordner + '/qubbox';
end;

{ The box is shown by the helper program. While it is open, messages sent to this program are
  served (the main window may be waiting for an answer); posted ones stay queued. }
function MessageBox(Wnd: HWnd; Text, Caption: PChar; TextType: Word): Integer;
var
  Art: String;
  Pid: THandle;
  Status: cint;
  r: TPid;
begin
  Str(TextType, Art);
  Pid := Ausfuehren([BoxProgramm, StrPas(Caption), StrPas(Text), Art], '');
  MessageBox := 0;
  if Pid = 0 then Exit;
  repeat
    r := c_waitpid(TPid(Pid), @Status, WNOHANG);
    if r = 0 then qmWaitMessage(20);
  until r <> 0;
  { The helper ends with the answer code; anything else (it could not run) is no answer. }
  if (r > 0) and (Status and $7F = 0) and ((Status shr 8) and $FF in [1..7]) then
    MessageBox := (Status shr 8) and $FF;
end;

{ The core program has no screen: the main window beeps for it. }
procedure MessageBeep(BeepType: Word);
begin
  if Hauptfenster <> 0 then qmSendMessage(Hauptfenster, 777, 0, 0)
  else Write(#7);
end;

procedure HauptfensterLesen;
var
  w: Longint;
  c: Integer;
begin
  Hauptfenster := 0;
  if ParamCount < 1 then Exit;
  Val(ParamStr(1), w, c);
  if (c = 0) and (w > 0) and (w <= $FFFF) then Hauptfenster := w;
end;

begin
  BibliothekenLaden;
  HauptfensterLesen;
  CaptureFenster := 0;
end.
