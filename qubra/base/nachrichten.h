// The run-time protocol between the core program and the main window, and the other messages the
// main window handles: one table of numbers under the names the core program declares.
#pragma once

#include "platform/messages/types.h"

namespace qubra {

using platform::messages::UINT;
constexpr UINT WM_USER = 1024;

// Core program -> main window.
constexpr UINT wm_qubra_getdata = WM_USER + 0;
constexpr UINT wm_qubra_startmess = WM_USER + 4;
constexpr UINT wm_qubra_endmess = WM_USER + 5;
constexpr UINT wm_qubra_cleargraf = WM_USER + 6;
constexpr UINT wm_qubra_rschieber = WM_USER + 7;
constexpr UINT wm_qubra_neugraf = WM_USER + 8;
constexpr UINT wm_qubra_taste = WM_USER + 213;
constexpr UINT wm_qubra_stempeln = WM_USER + 214;
constexpr UINT wm_qubra_initcomdevice = WM_USER + 216;
constexpr UINT wm_qubra_getcomvalue = WM_USER + 217;
constexpr UINT wm_qubra_setzelinienfarbe = WM_USER + 219;
constexpr UINT wm_qubra_cleargraf_einen = WM_USER + 220;
constexpr UINT wm_kern_vorb_seriell = WM_USER + 222;
constexpr UINT wm_qubra_ablaufbutton_blinken = WM_USER + 223;
constexpr UINT wm_qubra_getimportvalue = WM_USER + 224;
constexpr UINT wm_kern_vorb_import = WM_USER + 226;
constexpr UINT wm_kern_neue_zeile_import = WM_USER + 227;
constexpr UINT wm_qubra_setzesichtbar = WM_USER + 228;
constexpr UINT wm_qubra_setzefuellfarbe = WM_USER + 229;
constexpr UINT wm_qubra_autoskalieren = WM_USER + 230;
constexpr UINT wm_qubra_maussichtbar = WM_USER + 231;
constexpr UINT wm_qubra_VideoIntervall = WM_USER + 232;
constexpr UINT wm_qubra_setzeVideoFrame = WM_USER + 234;
constexpr UINT wm_qubra_InitSeriellMaus = WM_USER + 235;
constexpr UINT wm_kern_Vorb_SeriellMaus = WM_USER + 236;
constexpr UINT wm_qubra_GetSeriellMausValue = WM_USER + 237;
constexpr UINT wm_qubra_SetSeriellMausInterval = WM_USER + 239;
constexpr UINT wm_qubra_InitCassy = WM_USER + 240;
constexpr UINT wm_kern_Vorb_Cassy = WM_USER + 241;
constexpr UINT wm_qubra_SetCassyValue = WM_USER + 242;
constexpr UINT wm_qubra_GetCassyValue = WM_USER + 243;
constexpr UINT wm_qubra_Cassy_m_bereich = WM_USER + 245;
constexpr UINT wm_qubra_SetCassyInterval = WM_USER + 246;
constexpr UINT wm_qubra_SetReproCassy = WM_USER + 247;
constexpr UINT wm_qubra_SetAnzahlMessungenCassy = WM_USER + 248;
constexpr UINT wm_qubra_SetTriggerCassy = WM_USER + 249;

// Main window -> core program.
constexpr UINT wm_terminateKern = WM_USER + 203;
constexpr UINT wm_pause = WM_USER + 204;
constexpr UINT wm_KernStarten = WM_USER + 205;
constexpr UINT wm_fastterminateKern = WM_USER + 207;
constexpr UINT wm_qubra_gschieber = WM_USER + 208;
constexpr UINT wm_kernpause = WM_USER + 209;
constexpr UINT wm_kerneinzelschritt = WM_USER + 210;
constexpr UINT wm_kerngeschwindigkeit = WM_USER + 211;
constexpr UINT wm_kern_startknopf = WM_USER + 215;
constexpr UINT wm_kern_getcomvalue_receive = WM_USER + 218;
constexpr UINT wm_kern_taste_gedrueckt = WM_USER + 221;
constexpr UINT wm_kern_getimportvalue_receive = WM_USER + 225;
constexpr UINT wm_kern_GetSeriellMausValue_Receive = WM_USER + 238;
constexpr UINT wm_kern_GetCassyValue_Receive = WM_USER + 244;

// Inside the main program.
constexpr UINT wm_qubra_avitakt = WM_USER + 1;
constexpr UINT wm_qubra_schieberabgleich = WM_USER + 212;

// Model editor <-> main window.
constexpr UINT wm_qubra_wirkon_kernprogramm = WM_USER + 100;
constexpr UINT wm_wirkon_qubra_fenster = WM_USER + 101;
constexpr UINT wm_qubra_wirkon_fenster = WM_USER + 102;

// Below WM_USER.
constexpr UINT wm_qubra_projekt_laden = 255;
// Its answer when the program is being ended from outside: the key is left to the start, which
// takes the program's place once it has ended. Every other answer is 0.
constexpr platform::messages::LRESULT kProjektLadenBeimEnde = 1;
constexpr UINT wm_qubra_eingaben_bestaetigen = 305;
constexpr UINT wm_qubra_piepen_pause = 777;

// Element address of the element commands: window place * 256 + element place.
constexpr int AdresseFenster(platform::messages::WPARAM w) {
  return static_cast<int>((w & 0xFFFF) / 256);
}
constexpr int AdresseElement(platform::messages::WPARAM w) {
  return static_cast<int>((w & 0xFFFF) % 256);
}

}  // namespace qubra
