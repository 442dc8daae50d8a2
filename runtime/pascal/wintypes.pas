{ Types and constants of the window system as the core program sees it: 16-bit handles,
  message numbers and wParam, 32-bit lParam. Memory handles are pointers here. }
unit WinTypes;

interface

type
  Bool = WordBool;
  HWnd = Word;
  THandle = PtrUInt;
  HGlobal = THandle;
  TFarProc = Pointer;

  PPoint = ^TPoint;
  TPoint = packed record
    X, Y: Integer;
  end;

  PRect = ^TRect;
  TRect = packed record
    Left, Top, Right, Bottom: Integer;
  end;

  { The layout of the transport's message record (20 bytes). }
  PMsg = ^TMsg;
  TMsg = packed record
    hwnd: HWnd;
    message: Word;
    wParam: Word;
    reserved__: Word;
    lParam: Longint;
    time: Longint;
    pt: TPoint;
  end;

const
  wm_Null = $0000;
  wm_Create = $0001;
  wm_Destroy = $0002;
  wm_Close = $0010;
  wm_Quit = $0012;
  wm_Timer = $0113;
  wm_MouseFirst = $0200;
  wm_MouseMove = $0200;
  wm_LButtonDown = $0201;
  wm_LButtonUp = $0202;
  wm_MouseLast = $0209;
  wm_User = $0400;

  pm_NoRemove = $0000;
  pm_Remove = $0001;

  mb_Ok = $0000;
  mb_OkCancel = $0001;
  mb_YesNoCancel = $0003;
  mb_YesNo = $0004;
  mb_IconHand = $0010;
  mb_IconStop = $0010;
  mb_IconQuestion = $0020;
  mb_IconExclamation = $0030;
  mb_IconAsterisk = $0040;
  mb_IconInformation = $0040;

  id_Ok = 1;
  id_Cancel = 2;
  id_Yes = 6;
  id_No = 7;

  sw_Hide = 0;
  sw_ShowNormal = 1;
  sw_Show = 5;

  gmem_Fixed = $0000;
  gmem_Moveable = $0002;
  gmem_ZeroInit = $0040;
  gHnd = gmem_Moveable or gmem_ZeroInit;
  gPtr = gmem_Fixed or gmem_ZeroInit;

  ws_Overlapped = $00000000;
  ws_Popup = Longint($80000000);
  ws_Visible = $10000000;
  ws_OverlappedWindow = $00CF0000;
  cw_UseDefault = Integer($8000);

implementation

end.
