constructor TKern.INIT(AParent: PWindowsObject; ATitle: PChar);
var datei: text;
    zeile: string;
    code, i: integer;
    wert: real;
begin
  TWindow.Init(AParent, ATitle);
  MessTyp__ := mmAlt__;
  MessWarten__ := mwWarten__;
  SeriellMaus_Intervall__ := 0;
  Cassy_Intervall__ := 0;
  MessModus__ := mess_modus_i;
  repro__ := false;
  seriellmaus_comport__ := 1;
  val(paramstr(1), Qubra_HWindow, code);
  val(paramstr(2), Reprotyp, code);
  Reprofaktor := 1;
  if Reprotyp = 2 then
  begin
    val(paramstr(3), wert, code);
    if (code = 0) and (wert > 0) then Reprofaktor := wert;
  end;
  val(paramstr(4), startwerte_einlesen, code);
  TD := paramstr(0);
  i := length(TD);
  while (i > 0) and (TD[i] <> '/') do dec(i);
  TD := copy(TD, 1, i - 1);
  PD := TD;
  i := length(PD);
  while (i > 0) and (PD[i] <> '/') do dec(i);
  PD := copy(PD, 1, i - 1);
  Attr.X := 0;
  Attr.Y := 0;
  Attr.W := 0;
  Attr.H := 0;
  {$push}{$R-,Q-}
  InitializeTimer__;
  {$pop}
  schleifenzeit_zeit__ := -1;
  schleifenzeit_warten__ := True;
  schleifenzeit_timer__ := readtimer__;
  cf_qubra := RegisterClipboardFormat('cf_qubra');
  ausgabefenster_anzahl__ := 0;
  assign(datei, TD + '/elemente.tmp');
  {$I-} reset(datei); {$I+}
  if ioresult = 0 then
  begin
    if not eof(datei) then readln(datei, zeile);
    while not eof(datei) and (ausgabefenster_anzahl__ < 256) do
    begin
      new(ausgabefenster__[ausgabefenster_anzahl__]);
      with ausgabefenster__[ausgabefenster_anzahl__]^ do
      begin
        readln(datei, titel);
        elemente_anzahl := 0;
        zeile := '';
        while not eof(datei) do
        begin
          readln(datei, zeile);
          if zeile = 'Ausgabefenster__' then break;
          if elemente_anzahl < 256 then
          begin
            getmem(elemente[elemente_anzahl], length(zeile) + 1);
            elemente[elemente_anzahl]^ := zeile;
            inc(elemente_anzahl);
          end;
        end;
      end;
      inc(ausgabefenster_anzahl__);
    end;
    close(datei);
  end;
  ablauf_blinken__ := true;
  ablauf_gedrueckt__ := 0;
  ablauf_lauf__ := 0;
  VideoIntervallGesetzt__ := False;
  VideoIntervall__ := 0;
  val(paramstr(5), i, code);
  if (code = 0) and (i = 1) then cassy_s;
end;

procedure TKern.WndProc(var Msg: TMessage);
begin
  case Msg.Message of
    wm_timer: Foundtimer(Msg);
    wm_KernStarten: KernStarten(Msg);
    wm_terminateKern: Beenden(Msg);
    wm_fastterminateKern: SofortBeenden(Msg);
    wm_kernpause: qubra2kern_pause(Msg);
    wm_kerneinzelschritt: qubra2kern_einzelschritt(Msg);
    wm_kerngeschwindigkeit: qubra2kern_geschwindigkeit(Msg);
    wm_kern_startknopf: startknopf(Msg);
    wm_kern_getcomvalue_receive: getcomvalue_receive(Msg);
    wm_kern_GetSeriellMausValue_Receive: getseriellmausvalue_receive(Msg);
    wm_kern_taste_gedrueckt: taste_gedrueckt(Msg);
    wm_kern_getimportvalue_receive: getimportvalue_receive(Msg);
    wm_kern_GetCassyValue_Receive: getcassyvalue_receive(Msg);
  else
    TWindow.WndProc(Msg);
  end;
end;

procedure TKern.Foundtimer(var Msg: TMessage);
begin
end;

procedure TKern.KernStarten(var Msg: TMessage);
begin
  init_mes(Reprofaktor, Reprotyp);
  TKern_kern;
  postmessage(Qubra_HWindow, wm_qubra_endmess, 0, 0);
end;

procedure TKern.Beenden(var Msg: TMessage);
begin
  remove_errfile;
  CloseWindow;
  halt;
end;

procedure TKern.SofortBeenden(var Msg: TMessage);
begin
  deinit_mes;
  remove_errfile;
  sendmessage(Qubra_HWindow, wm_qubra_endmess, 0, 0);
  CloseWindow;
  halt;
end;

procedure TKern.KernWeiter;
begin
  pgm_ablauf:=pl_lauf;
  mess_weiter;
end;

procedure TKern.KernStop;
begin
  pgm_ablauf:=pl_stop;
  mess_warten;
end;

procedure TKern.KernEinzelschritt;
begin
  if pgm_ablauf = pl_lauf then KernStop
  else
  begin
    pgm_ablauf := pl_einzel;
    mess_weiter;
  end;
end;

procedure TKern.qubra2kern_pause(var Msg: TMessage);
begin
  { A single step not yet ended counts as paused, as the main window shows it. }
  if pgm_ablauf in [pl_stop, pl_einzel] then KernWeiter else KernStop;
end;

procedure TKern.qubra2kern_einzelschritt(var Msg: TMessage);
begin
  KernEinzelschritt;
end;

procedure TKern.qubra2kern_geschwindigkeit(var Msg: TMessage);
begin
  Reprofaktor :=1/(exp((max__(msg.wparam,1)/10)*ln(10))/100);
  recalc_Waits (Reprofaktor);
end;

procedure TKern.startknopf(var Msg: TMessage);
begin
  ablauf_gedrueckt__ := Msg.wParam;
  ablauf_lauf__ := Msg.wParam;
end;

type tvalue = packed record case integer of
       0: (WP: word; LP: longint);
       1: (R: Real48);
     end;

procedure TKern.getcomvalue_receive(var Msg: TMessage);
var wert: tvalue;
begin
  wert.WP := Msg.wParam;
  wert.LP := Msg.lParam;
  getcomvalue_value := Real48ZuReal(wert.R);
end;

procedure TKern.getimportvalue_receive(var Msg: TMessage);
var wert: tvalue;
begin
  wert.WP := Msg.wParam;
  wert.LP := Msg.lParam;
  getimportvalue_value := Real48ZuReal(wert.R);
end;

procedure TKern.getcassyvalue_receive(var Msg: TMessage);
var wert: tvalue;
begin
  wert.WP := Msg.wParam;
  wert.LP := Msg.lParam;
  getcassyvalue_value := Real48ZuReal(wert.R);
end;

procedure TKern.getseriellmausvalue_receive(var Msg: TMessage);
begin
  if (seriellmaus_comport__ >= 1) and (seriellmaus_comport__ <= 4) then
    with getseriellmaus_value[seriellmaus_comport__] do
    begin
      X := integer(Msg.wParam);
      Y := -integer(Msg.LParamLo);
    end;
end;

procedure TKern.taste_gedrueckt(var Msg: TMessage);
begin
  taste := chr(lo(Msg.wParam));
end;

{ The mouse measurement of the older commands: each sample waits until the mouse has rested
  for 25 ms. }
procedure TKern.Kern_Mmes;
var i: integer;
    Beginn, LetzteBewegung: longint;
begin
  for i := 1 to Akt_Maus_St do
  begin
    SetCapture(HWindow);
    Beginn := GetTickCount;
    LetzteBewegung := Beginn;
    repeat
      if PeekMessage(mmsg, HWindow, wm_mousemove, wm_mousemove, pm_remove) then
      begin
        if GetTickCount - LetzteBewegung > 20 then Beginn := GetTickCount;
        LetzteBewegung := GetTickCount;
      end
      else if PeekMessage(mmsg, HWindow, wm_timer, wm_timer, pm_remove) then
        DispatchMessage(mmsg)
      else
        WaitMessageTimeout(5);
    until (GetTickCount - Beginn >= 25) or (Reprotyp = 1);
    ReleaseCapture;
  end;
  Maus_Mes;
end;

procedure TKern.mes;
begin
  MessWarten__ := 1;
  case MessTyp__ of
    mmAlt__: begin Qubmess_mes; if Akt_Maus_St > 0 then Kern_Mmes; end;
    mmSeriellMaus__: mes_p_maus(1);
    mmCassy__: mes_p_cassy(1);
  end;
end;

procedure TKern.mes_p(kanal: real);
begin
  MessWarten__ := 1;
  case MessTyp__ of
    mmAlt__: begin Qubmess_mes_p(round(kanal)); if Akt_Maus_St > 0 then Kern_Mmes; end;
    mmSeriellMaus__: mes_p_maus(kanal);
    mmCassy__: mes_p_cassy(kanal);
  end;
end;

procedure TKern.mes_r(kanal: real);
begin
  MessWarten__ := 1;
  case MessTyp__ of
    mmAlt__: begin Qubmess_mes_r(round(kanal)); if Akt_Maus_St > 0 then Kern_Mmes; end;
    mmSeriellMaus__: mes_p_maus(kanal);
    mmCassy__: mes_p_cassy(kanal);
  end;
end;

procedure TKern.meas;
begin
  mes;
end;

procedure TKern.meas_p(kanal: real);
begin
  mes_p(kanal);
end;

procedure TKern.meas_s(kanal: real);
begin
  mes_r(kanal);
end;

function TKern.mes_w: real;
begin
  case MessTyp__ of
    mmSeriellMaus__: mes_w := mes_wp_maus(1);
    mmCassy__: mes_w := mes_wp_cassy(1);
  else
    mes_w := pqubmes.mes_w;
  end;
end;

function TKern.mes_wp(kanal: real): real;
begin
  case MessTyp__ of
    mmSeriellMaus__: mes_wp := mes_wp_maus(kanal);
    mmCassy__: mes_wp := mes_wp_cassy(kanal);
  else
    mes_wp := pqubmes.mes_wp(round(kanal));
  end;
end;

procedure TKern.s_folg(art: char; zeit: real);
begin
  case MessTyp__ of
    mmSeriellMaus__:
      begin
        SeriellMaus_Intervall__ := zeit;
        sendmessage(Qubra_HWindow, wm_qubra_SetSeriellMausInterval, seriellmaus_comport__,
                    round(zeit * 1000));
      end;
    mmCassy__: s_folg_cassy(art, zeit);
  else
    pqubmes.s_folg(art, zeit);
  end;
end;

procedure TKern.vorb(ablage: real);
begin
  case MessTyp__ of
    mmSeriellMaus__: vorb_maus(ablage);
    mmCassy__: vorb_cassy(ablage);
  else
    pqubmes.vorb(round(ablage));
  end;
end;

procedure TKern.u_meter;
begin
  if MessTyp__ = mmCassy__ then u_meter_cassy else pqubmes.u_meter;
end;

procedure TKern.zaehlen;
begin
  if MessTyp__ = mmCassy__ then zaehlen_cassy else pqubmes.zaehlen;
end;

procedure TKern.vor_rueck;
begin
  if MessTyp__ = mmCassy__ then vor_rueck_cassy else pqubmes.vor_rueck;
end;

procedure TKern.m_bereich(bereich, kanal: real);
begin
  if MessTyp__ = mmCassy__ then m_bereich_cassy(bereich, kanal)
  else pqubmes.m_bereich(bereich, round(kanal));
end;

procedure TKern.repro;
begin
  repro__ := true;
  if MessTyp__ = mmCassy__ then repro_cassy(true) else pqubmes.repro;
end;

procedure TKern.original;
begin
  repro__ := false;
  if MessTyp__ = mmCassy__ then repro_cassy(false) else pqubmes.original;
end;

procedure TKern.anzahl_mes(anzahl: real);
begin
  if MessTyp__ = mmCassy__ then anzahl_mes_cassy(anzahl);
end;

{ The direction by its first letter: steigend/rising, fallend/falling, beide/both, else off. }
procedure TKern.trigger(wert: real; richtung: string);
var r: integer;
begin
  r := trigger_off;
  if length(richtung) > 0 then
    case upcase(richtung[1]) of
      'S', 'R': r := trigger_rising;
      'F': r := trigger_falling;
      'B': r := trigger_both;
    end;
  if MessTyp__ = mmCassy__ then trigger_cassy(wert, r);
end;

procedure TKern.bit_aus;
begin
  MessTyp__ := mmAlt__;
  pqubmes.bit_aus;
end;

procedure TKern.bit_ein;
begin
  MessTyp__ := mmAlt__;
  pqubmes.bit_ein;
end;

procedure TKern.mausort;
begin
  MessTyp__ := mmAlt__;
  sendmessage(Qubra_HWindow, wm_qubra_maussichtbar, 0, 0);
  pqubmes.mausort;
end;

procedure TKern.mauszaehlen;
begin
  MessTyp__ := mmAlt__;
  sendmessage(Qubra_HWindow, wm_qubra_maussichtbar, 0, 0);
  pqubmes.mauszaehlen;
end;

procedure TKern.relais(nummer: real);
begin
  MessTyp__ := mmAlt__;
  pqubmes.relais(round(nummer));
end;

procedure TKern.u_generator(kanal, spannung: real);
begin
  MessTyp__ := mmAlt__;
  pqubmes.u_generator(round(kanal), spannung);
end;

procedure TKern.init_seriell(comport: real);
begin
  postmessage(Qubra_HWindow, wm_qubra_initcomdevice, round(comport), 0);
end;

function TKern.mes_w_seriell(comport: real): real;
begin
  getcomvalue_value := 0;
  sendmessage(Qubra_HWindow, wm_qubra_getcomvalue, round(comport), 0);
  mes_w_seriell := getcomvalue_value;
end;

procedure TKern.vorb_seriell(comport, ablage: real);
begin
  sendmessage(Qubra_HWindow, wm_kern_vorb_seriell, round(comport), round(ablage));
end;

procedure TKern.maus_seriell(comport: real);
begin
  MessTyp__ := mmSeriellMaus__;
  seriellmaus_comport__ := round(comport);
  sendmessage(Qubra_HWindow, wm_qubra_InitSeriellMaus, seriellmaus_comport__, 0);
end;

procedure TKern.mes_p_maus(kanal: real);
begin
  if (seriellmaus_comport__ >= 1) and (seriellmaus_comport__ <= 4) then
    with getseriellmaus_value[seriellmaus_comport__] do
    begin
      X := 0;
      Y := 0;
    end;
  sendmessage(Qubra_HWindow, wm_qubra_GetSeriellMausValue, seriellmaus_comport__, 0);
end;

function TKern.mes_wp_maus(kanal: real): real;
begin
  mes_wp_maus := 0;
  if (seriellmaus_comport__ >= 1) and (seriellmaus_comport__ <= 4) then
    with getseriellmaus_value[seriellmaus_comport__] do
      if round(kanal) = 2 then mes_wp_maus := Y else mes_wp_maus := X;
end;

procedure TKern.vorb_maus(ablage: real);
begin
  sendmessage(Qubra_HWindow, wm_kern_Vorb_SeriellMaus, seriellmaus_comport__, round(ablage));
end;

procedure TKern.cassy_s;
begin
  MessTyp__ := mmCassy__;
  sendmessage(Qubra_HWindow, wm_qubra_InitCassy, 0, 0);
end;

procedure TKern.mes_p_cassy(kanal: real);
begin
  sendmessage(Qubra_HWindow, wm_qubra_SetCassyValue, 0, round(kanal));
end;

function TKern.mes_wp_cassy(kanal: real): real;
begin
  getcassyvalue_value := 0;
  sendmessage(Qubra_HWindow, wm_qubra_GetCassyValue, 0, round(kanal));
  mes_wp_cassy := getcassyvalue_value;
end;

procedure TKern.vorb_cassy(ablage: real);
begin
  sendmessage(Qubra_HWindow, wm_kern_Vorb_Cassy, 0, round(ablage));
end;

procedure TKern.m_bereich_cassy(bereich, kanal: real);
begin
  sendmessage(Qubra_HWindow, wm_qubra_Cassy_m_bereich, round(bereich), round(kanal));
end;

procedure TKern.zaehlen_cassy;
begin
  sendmessage(Qubra_HWindow, wm_qubra_Cassy_m_bereich, cassy_s_zaehlen, 0);
end;

procedure TKern.vor_rueck_cassy;
begin
  sendmessage(Qubra_HWindow, wm_qubra_Cassy_m_bereich, cassy_s_vor_rueck, 0);
end;

procedure TKern.u_meter_cassy;
begin
  sendmessage(Qubra_HWindow, wm_qubra_Cassy_m_bereich, cassy_s_u_meter, 0);
end;

procedure TKern.repro_cassy(an: boolean);
begin
  sendmessage(Qubra_HWindow, wm_qubra_SetReproCassy, 0, ord(an));
end;

procedure TKern.anzahl_mes_cassy(anzahl: real);
begin
  sendmessage(Qubra_HWindow, wm_qubra_SetAnzahlMessungenCassy, 0, round(anzahl));
end;

procedure TKern.trigger_cassy(wert: real; richtung: integer);
begin
  sendmessage(Qubra_HWindow, wm_qubra_SetTriggerCassy, richtung, round(wert * 1000));
end;

procedure TKern.s_folg_cassy(art: char; zeit: real);
begin
  if upcase(art) = 'F' then MessModus__ := mess_modus_f else MessModus__ := mess_modus_i;
  Cassy_Intervall__ := zeit;
  sendmessage(Qubra_HWindow, wm_qubra_SetCassyInterval, MessModus__, round(zeit * 100000));
end;

function TKern.mes_w_import(spalte: real): real;
begin
  getimportvalue_value := 0;
  sendmessage(Qubra_HWindow, wm_qubra_getimportvalue, round(spalte), 0);
  mes_w_import := getimportvalue_value;
end;

function TKern.mes_wp_import(spalte: real): real;
begin
  mes_wp_import := mes_w_import(spalte);
end;

procedure TKern.vorb_import(ablage: real);
begin
  sendmessage(Qubra_HWindow, wm_kern_vorb_import, 0, round(ablage));
end;

procedure TKern.neue_zeile_import(art: real);
begin
  sendmessage(Qubra_HWindow, wm_kern_neue_zeile_import, 0, round(art));
end;

procedure TKern.mes_p_import;
begin
  neue_zeile_import(1);
end;

procedure TKern.TKern_Kern;

function Null: real;
begin
  Null := 0;
end;

{ The leading number of a text; 0 when it starts with none. }
function Value(s: string): real;
var w: real;
    code: integer;
begin
  while (length(s) > 0) and (s[1] = ' ') do delete(s, 1, 1);
  val(s, w, code);
  if code > 1 then val(copy(s, 1, code - 1), w, code);
  if code <> 0 then w := 0;
  Value := w;
end;

procedure Grafen_loeschen;
begin
  sendmessage(Qubra_HWindow, wm_qubra_cleargraf, 0, 0);
end;

procedure Neu_Graf;
begin
  sendmessage(Qubra_HWindow, wm_qubra_neugraf, 0, 0);
end;

var ausg_wert: real;
