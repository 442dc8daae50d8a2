#include "qubra/coreprogram/kernvorlage.h"

#include "platform/text/cp1252.h"

namespace qubra::coreprogram {

namespace {

// The template is written here in UTF-8; kern.pas is CP1252.
Zeilen zeilen(std::string_view utf8) {
  std::string_view text = utf8;
  if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  return zeilenTeilen(platform::cp1252::fromUtf8(text));
}

constexpr std::string_view VorDemAusgabesatz = R"PAS(
var taste :Char;
    Zeit,LetzteZeit,LetzteMausZeit:Longint;
    mmsg:tmsg;
type pgm_lauf_modus=(pl_stop, pl_einzel, pl_lauf, pl_exit);
  PVariable = ^TVariable;
  TVariable = record
)PAS";

constexpr std::string_view NachDemAusgabesatz = R"PAS(
              end;
const Pgm_Kopfzeile : ARRAY[0..2,Boolean] OF PCHAR = (
  ('QUBRA-Kern [Original] unterbrochen', 'QUBRA-Kern als Original'),
  ('QUBRA-Kern [Modell] unterbrochen', 'QUBRA-Kern als Modell'),
  ('QUBRA-Kern [Reproduktion] unterbrochen', 'QUBRA-Kern als Reproduktion'));
  TimerResolution__ = 1193181.667;
{R   0}  wm_qubra_getdata = wm_user + 0;
{R   0}  wm_qubra_startmess = wm_user + 4;
{R   0}  wm_qubra_endmess = wm_user + 5;
  wm_qubra_cleargraf = wm_user + 6;
  wm_qubra_rschieber = wm_user + 7;
  wm_qubra_neugraf = wm_user + 8;
  wm_terminateKern = wm_user + 203;
  wm_pause = wm_user + 204;
  wm_KernStarten = wm_user + 205;
  wm_fastterminateKern = wm_user + 207;
  wm_qubra_gschieber = wm_user + 208;
  wm_kernpause = wm_user + 209;
  wm_kerneinzelschritt = wm_user + 210;
  wm_kerngeschwindigkeit = wm_user + 211;
  wm_qubra_taste = wm_user + 213;
  wm_qubra_stempeln = wm_user + 214;
  wm_kern_startknopf = wm_user + 215;
  wm_qubra_initcomdevice = wm_user + 216;
  wm_qubra_getcomvalue = wm_user + 217;
  wm_kern_getcomvalue_receive = wm_user + 218;
  wm_qubra_setzelinienfarbe = wm_user + 219;
  wm_qubra_cleargraf_einen = wm_user + 220;
  wm_kern_taste_gedrueckt = wm_user + 221;
  wm_kern_vorb_seriell = wm_user + 222;
  wm_qubra_ablaufbutton_blinken = wm_user + 223;
  wm_qubra_getimportvalue = wm_user + 224;
  wm_kern_getimportvalue_receive = wm_user + 225;
  wm_kern_vorb_import = wm_user + 226;
  wm_kern_neue_zeile_import = wm_user + 227;
  wm_qubra_setzesichtbar = wm_user + 228;
  wm_qubra_setzefuellfarbe = wm_user + 229;
  wm_qubra_autoskalieren = wm_user + 230;
  wm_qubra_maussichtbar = wm_user + 231;
  wm_qubra_VideoIntervall = wm_user + 232;
  wm_qubra_setzeVideoFrame = wm_user + 234;
  wm_qubra_InitSeriellMaus = wm_user + 235;
  wm_kern_Vorb_SeriellMaus = wm_user + 236;
  wm_qubra_GetSeriellMausValue = wm_user + 237;
  wm_kern_GetSeriellMausValue_Receive = wm_user + 238;
  wm_qubra_SetSeriellMausInterval = wm_user + 239;
  wm_qubra_InitCassy = wm_user + 240;
  wm_kern_Vorb_Cassy = wm_user + 241;
  wm_qubra_SetCassyValue = wm_user + 242;
  wm_qubra_GetCassyValue = wm_user + 243;
  wm_kern_GetCassyValue_Receive = wm_user + 244;
  wm_qubra_Cassy_m_bereich = wm_user + 245;
  wm_qubra_SetCassyInterval = wm_user + 246;
  wm_qubra_SetReproCassy = wm_user + 247;
  wm_qubra_SetAnzahlMessungenCassy = wm_user + 248;
  wm_qubra_SetTriggerCassy = wm_user + 249;
  ScrollRange = 40;
  Fehlerfile = '/t.err';
  Startbat = '/tpcstart.bat';
  Errsuchbat = '/tpcsuch.bat';
  RuntimeErrorFile = '/t.err';
  fschwarz = 1; fdunkelrot = 2; fdunkelgruen = 3; fdunkelgelb = 4; fdunkelblau = 5;
  fdunkelviolett = 6; fdunkeltuerkis = 7; fhellgrau = 8; fdunkelgrau = 9; frot = 10;
  fgruen = 11; fgelb = 12; fblau = 13; fviolett = 14; ftuerkis = 15; fweiss = 16;
  mwWarten__ = 0;
  mmAlt__ = 0;
  mmSeriellMaus__ = 1;
  mmCassy__ = 2;
  mess_modus_i = 0;
  mess_modus_f = 1;
  cassy_s_error = 0;
  cassy_s_u_meter = 110; U100V = 111; U30V = 112; U10V = 113; U3V = 114; U1V = 115; U300mV = 116;
  cassy_s_a_meter = 120; I3A = 121; I1A = 122; I300mA = 123; I100mA = 124;
  cassy_s_zaehlen = 140;
  cassy_s_vor_rueck = 160;
  trigger_off = 0; trigger_rising = 1; trigger_falling = 2; trigger_both = 3;
  stempeln_aus = 0; stempeln_ein = 1; stempeln_neu = 2;
{R   0}var ausgabe:tvariable;
    qubra_nachricht: tmsg;
           pgm_ablauf: pgm_lauf_modus;
type
  TMyApplication = object(TApplication)
    procedure InitMainWindow; virtual;
  end;

  PKern = ^TKern;
  TKern = object(TWindow)
    cf_qubra: word;
    schleifenzeit_warten__, repro__: boolean;
    getcomvalue_value, getimportvalue_value, schleifenzeit_zeit__, SeriellMaus_Intervall__,
    getcassyvalue_value, Cassy_Intervall__: real;
    getseriellmaus_value: array[1..4] of record X, Y: Real; end;
    seriellmaus_comport__, MessTyp__, MessWarten__, MessModus__: integer;
    schleifenzeit_timer__: longint;
    constructor INIT(AParent: PWindowsObject; ATitle: PChar);
    procedure WndProc(var Msg: TMessage); virtual;
    procedure Foundtimer(var Msg: TMessage); virtual;
    procedure KernStarten(var Msg: TMessage); virtual;
    procedure Beenden(var Msg: TMessage); virtual;
    procedure SofortBeenden(var Msg: TMessage); virtual;
    procedure qubra2kern_pause(var Msg: TMessage); virtual;
    procedure qubra2kern_einzelschritt(var Msg: TMessage); virtual;
    procedure qubra2kern_geschwindigkeit(var Msg: TMessage); virtual;
    procedure startknopf(var Msg: TMessage); virtual;
    procedure getcomvalue_receive(var Msg: TMessage); virtual;
    procedure getseriellmausvalue_receive(var Msg: TMessage); virtual;
    procedure taste_gedrueckt(var Msg: TMessage); virtual;
    procedure getimportvalue_receive(var Msg: TMessage); virtual;
    procedure getcassyvalue_receive(var Msg: TMessage); virtual;
    procedure KernWeiter;
    procedure KernStop;
    procedure KernEinzelschritt;
    procedure Kern_Mmes;
    procedure TKern_Kern;
    { measuring commands of the core program }
    procedure mes;
    procedure mes_p(kanal: real);
    procedure mes_r(kanal: real);
    procedure meas;
    procedure meas_p(kanal: real);
    procedure meas_s(kanal: real);
    function mes_w: real;
    function mes_wp(kanal: real): real;
    procedure s_folg(art: char; zeit: real);
    procedure vorb(ablage: real);
    procedure u_meter;
    procedure zaehlen;
    procedure vor_rueck;
    procedure m_bereich(bereich, kanal: real);
    procedure repro;
    procedure original;
    procedure anzahl_mes(anzahl: real);
    procedure trigger(wert: real; richtung: string);
    procedure bit_aus;
    procedure bit_ein;
    procedure mausort;
    procedure mauszaehlen;
    procedure relais(nummer: real);
    procedure u_generator(kanal, spannung: real);
    { devices of the main window }
    procedure init_seriell(comport: real);
    function mes_w_seriell(comport: real): real;
    procedure vorb_seriell(comport, ablage: real);
    procedure maus_seriell(comport: real);
    procedure mes_p_maus(kanal: real);
    function mes_wp_maus(kanal: real): real;
    procedure vorb_maus(ablage: real);
    procedure cassy_s;
    procedure mes_p_cassy(kanal: real);
    function mes_wp_cassy(kanal: real): real;
    procedure vorb_cassy(ablage: real);
    procedure m_bereich_cassy(bereich, kanal: real);
    procedure zaehlen_cassy;
    procedure vor_rueck_cassy;
    procedure u_meter_cassy;
    procedure repro_cassy(an: boolean);
    procedure anzahl_mes_cassy(anzahl: real);
    procedure trigger_cassy(wert: real; richtung: integer);
    procedure s_folg_cassy(art: char; zeit: real);
    function mes_wp_import(spalte: real): real;
    function mes_w_import(spalte: real): real;
    procedure vorb_import(ablage: real);
    procedure neue_zeile_import(art: real);
    procedure mes_p_import;
  end;

var
	exitadr:pointer;
  MyApp: TMyApplication;
)PAS";

}  // namespace

Zeilen Kernvorlage::vorDemAusgabesatz() const { return zeilen(VorDemAusgabesatz); }
Zeilen Kernvorlage::nachDemAusgabesatz() const { return zeilen(NachDemAusgabesatz); }

}  // namespace qubra::coreprogram
