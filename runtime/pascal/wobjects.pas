{ A small window-object library for the core program: a window object whose messages reach
  one virtual method (descendants dispatch them with a case over the message number), and an
  application with its message loop. }
unit WObjects;

interface

uses WinTypes, WinProcs;

type
  PMessage = ^TMessage;
  TMessage = packed record
    Receiver: HWnd;
    Message: Word;
    case Integer of
      0: (WParam: Word; LParam: Longint; Result: Longint);
      1: (WParamLo, WParamHi: Byte; LParamLo, LParamHi: Word; ResultLo, ResultHi: Word);
  end;

  PWindowAttr = ^TWindowAttr;
  TWindowAttr = record
    Title: PChar;
    Style: Longint;
    X, Y, W, H: Integer;
  end;

  PWindowsObject = ^TWindowsObject;
  TWindowsObject = object
    Status: Integer;
    HWindow: HWnd;
    Parent: PWindowsObject;
    constructor Init(AParent: PWindowsObject);
    destructor Done; virtual;
    function Create: Boolean; virtual;
    function CanClose: Boolean; virtual;
    procedure CloseWindow; virtual;
    { Every message of the window arrives here. }
    procedure WndProc(var Msg: TMessage); virtual;
    procedure DefWndProc(var Msg: TMessage); virtual;
    procedure WMDestroy(var Msg: TMessage); virtual;
  end;

  PWindow = ^TWindow;
  TWindow = object(TWindowsObject)
    Attr: TWindowAttr;
    constructor Init(AParent: PWindowsObject; ATitle: PChar);
    function Create: Boolean; virtual;
    procedure SetCaption(ATitle: PChar);
  end;

  PApplication = ^TApplication;
  TApplication = object
    Status: Integer;
    Name: PChar;
    MainWindow: PWindowsObject;
    constructor Init(AName: PChar);
    destructor Done; virtual;
    procedure InitApplication; virtual;
    procedure InitInstance; virtual;
    procedure InitMainWindow; virtual;
    procedure Run; virtual;
    procedure MessageLoop; virtual;
    function MakeWindow(AWindowsObject: PWindowsObject): PWindowsObject;
  end;

var
  Application: PApplication;

implementation

const
  MaxFenster = 16;

var
  Fenster: array[1..MaxFenster] of PWindowsObject;

function FensterVon(Wnd: HWnd): PWindowsObject;
var
  i: Integer;
begin
  FensterVon := nil;
  for i := 1 to MaxFenster do
    if (Fenster[i] <> nil) and (Fenster[i]^.HWindow = Wnd) then
    begin
      FensterVon := Fenster[i];
      Exit;
    end;
end;

procedure Eintragen(P: PWindowsObject);
var
  i: Integer;
begin
  for i := 1 to MaxFenster do
    if Fenster[i] = nil then
    begin
      Fenster[i] := P;
      Exit;
    end;
end;

procedure Austragen(P: PWindowsObject);
var
  i: Integer;
begin
  for i := 1 to MaxFenster do
    if Fenster[i] = P then Fenster[i] := nil;
end;

function StdWndProc(Wnd: Word; Msg: Word; wParam: Word; lParam: Longint): Longint; cdecl;
var
  P: PWindowsObject;
  M: TMessage;
begin
  StdWndProc := 0;
  P := FensterVon(Wnd);
  if P = nil then Exit;
  M.Receiver := Wnd;
  M.Message := Msg;
  M.WParam := wParam;
  M.LParam := lParam;
  M.Result := 0;
  P^.WndProc(M);
  StdWndProc := M.Result;
end;

constructor TWindowsObject.Init(AParent: PWindowsObject);
begin
  Status := 0;
  HWindow := 0;
  Parent := AParent;
end;

destructor TWindowsObject.Done;
begin
  if HWindow <> 0 then DestroyWindow(HWindow);
  Austragen(@Self);
end;

function TWindowsObject.Create: Boolean;
begin
  Create := False;
end;

function TWindowsObject.CanClose: Boolean;
begin
  CanClose := True;
end;

procedure TWindowsObject.CloseWindow;
begin
  if CanClose and (HWindow <> 0) then DestroyWindow(HWindow);
end;

procedure TWindowsObject.WndProc(var Msg: TMessage);
begin
  case Msg.Message of
    wm_Destroy: WMDestroy(Msg);
  else
    DefWndProc(Msg);
  end;
end;

procedure TWindowsObject.DefWndProc(var Msg: TMessage);
begin
  Msg.Result := 0;
end;

procedure TWindowsObject.WMDestroy(var Msg: TMessage);
begin
  if (Application <> nil) and (Application^.MainWindow = @Self) then PostQuitMessage(0);
  Austragen(@Self);
  HWindow := 0;
  DefWndProc(Msg);
end;

constructor TWindow.Init(AParent: PWindowsObject; ATitle: PChar);
begin
  TWindowsObject.Init(AParent);
  Attr.Title := ATitle;
  Attr.Style := ws_OverlappedWindow;
  Attr.X := cw_UseDefault;
  Attr.Y := 0;
  Attr.W := cw_UseDefault;
  Attr.H := 0;
end;

function TWindow.Create: Boolean;
begin
  Eintragen(@Self);
  HWindow := CreateWindow('TurboWindow', Attr.Title, @StdWndProc);
  if HWindow = 0 then
  begin
    Austragen(@Self);
    Status := -1;
  end;
  Create := HWindow <> 0;
end;

procedure TWindow.SetCaption(ATitle: PChar);
begin
  Attr.Title := ATitle;
  if HWindow <> 0 then SetWindowText(HWindow, ATitle);
end;

constructor TApplication.Init(AName: PChar);
begin
  Status := 0;
  Name := AName;
  MainWindow := nil;
  Application := @Self;
  InitApplication;
  InitInstance;
end;

destructor TApplication.Done;
begin
  if MainWindow <> nil then Dispose(MainWindow, Done);
  MainWindow := nil;
  Application := nil;
end;

procedure TApplication.InitApplication;
begin
end;

procedure TApplication.InitInstance;
begin
  InitMainWindow;
  MainWindow := MakeWindow(MainWindow);
  if MainWindow = nil then Status := -1;
end;

procedure TApplication.InitMainWindow;
begin
end;

function TApplication.MakeWindow(AWindowsObject: PWindowsObject): PWindowsObject;
begin
  MakeWindow := nil;
  if AWindowsObject = nil then Exit;
  if AWindowsObject^.Create then MakeWindow := AWindowsObject
  else Dispose(AWindowsObject, Done);
end;

procedure TApplication.Run;
begin
  if Status = 0 then MessageLoop;
end;

procedure TApplication.MessageLoop;
var
  Msg: TMsg;
begin
  while GetMessage(Msg, 0, 0, 0) do
  begin
    TranslateMessage(Msg);
    DispatchMessage(Msg);
  end;
  Status := Msg.wParam;
end;

begin
  FillChar(Fenster, SizeOf(Fenster), 0);
  Application := nil;
end.
