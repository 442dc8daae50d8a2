// The output window `Tgedit`: an MDI child of the main window that holds and paints animation
// elements. Its client area is a retained surface; the painting and the run live in
// `TGeditAblauf`, the form only connects them to the window and the main window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/surface.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/main/ablaufsteuerung.h"
#include "qubra/main/lvutils.h"
#include "qubra/main/menueleiste.h"
#include "qubra/output/geditablauf.h"

namespace qubra {

class Tqubraform;

class Tgedit : public platform::gdi::WindowSurface,
               public TListenobjekt,
               public TElementfenster,
               public TAusgabefensterAblauf,
               public TAusgabefensterMenue,
               private TAusgabeflaeche {
 public:
  // Creates the window in the main window's MDI area and appends it to its list.
  explicit Tgedit(Tqubraform& haupt);
  ~Tgedit() override;

  TGeditAblauf& Ablauf() { return ablauf_; }

  // ---- Fields of the form ----
  std::uint8_t Linienbreite = 1;
  std::uint8_t Linienart = 0;
  std::int32_t Fensterzustand = 9;
  std::uint8_t Speicherreihenfolge = 0;
  std::uint16_t Fensternummer = 0;
  std::uint8_t ReihenfolgeGesetzt = 1;
  TFarbe Linienfarbe = FarbeSchwarz, Fuellfarbe = FarbeWeiss;
  std::int32_t BezugsGraphX = -1, BezugsGraphY = -1;
  std::int32_t MasterelementIndex = -1;
  std::uint8_t MasterpunktCode = 0;
  std::int32_t WerkzeugNr = 0;
  TAnimationselement* Aktuelles = nullptr;

  void TitelAktualisieren();
  // The closing rules; true when the window may close (it then leaves the main window's list).
  bool FormClose();

  // ---- TElementfenster ----
  TObjektliste& Elemente() override { return ablauf_.Elemente; }
  std::int32_t AktuelleGruppe() const override { return ablauf_.AktuelleGruppe; }
  std::int32_t Werkzeug() const override { return WerkzeugNr; }
  TAnimationselement* AktuellesElement() const override { return Aktuelles; }
  void AktuellesElementSetzen(TAnimationselement* e) override { Aktuelles = e; }
  void AuswahlAufheben() override { ablauf_.AuswahlAufheben(); }
  // The mouse handling arms the zero-point tool (8) and ends it on the next click.
  void AbsolutenNullpunktWaehlen() override { WerkzeugNr = 8; }
  std::unique_ptr<platform::gdi::DeviceContext> Leinwand() override { return FensterDC(); }
  std::int32_t Masterelement() const override { return MasterelementIndex; }
  std::uint8_t Masterpunkt() const override { return MasterpunktCode; }
  platform::gdi::DeviceContext* Arbeitscanvas() override { return &ablauf_.ArbeitsDC(); }
  void RechteckInvalidieren(const platform::gdi::Rect& r) override { invalidateRect(r, true); }
  std::int32_t GraphbezugX() const override { return BezugsGraphX; }
  std::int32_t GraphbezugY() const override { return BezugsGraphY; }

  // ---- TAusgabefensterMenue ----
  bool ImEditiermodus() const override { return ablauf_.Editiermodus != 0; }
  bool AktuelleGruppeSichtbar() const override;
  int Ebenenanzahl() const override { return ablauf_.Ebenen.Anzahl(); }
  int AktuelleEbene() const override { return ablauf_.AktuelleEbene; }
  // The window's own menu items join with its commands.
  void AusgabeMenueAktualisieren() override {}
  // The work bitmap is rebuilt as on a resize.
  void BildzwischenspeicherUebernehmen(bool gepuffert) override;

  // ---- TAusgabefensterAblauf ----
  std::string Titel() const override { return ablauf_.Titel; }
  std::vector<std::string> Elementnamen() const override;
  void LaeuftSetzen(bool laeuft) override { ablauf_.Laeuft = laeuft ? 1 : 0; }
  void StartAnzeigeVorbereiten() override { ablauf_.StartAnzeigeVorbereiten(); }
  void FuerAblaufVorbereiten() override;
  void EditiermodusVerlassen() override { ablauf_.Editiermodus = 0; }
  void Animationsschritt() override { ablauf_.Animationsschritt(); }
  void GraphenNeuerAbschnitt() override;
  TElementbefehlsfehler Elementbefehl(TElementbefehl befehl, int element,
                                      std::int32_t wert) override;
  void GraphenLoeschen() override;
  void StempelnSetzen(int art) override;
  void VideoIntervallSetzen(std::int32_t ms) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // ---- TAusgabeflaeche ----
  int Breite() const override { return width(); }
  int Hoehe() const override { return height(); }
  bool Verborgen() const override;
  std::unique_ptr<platform::gdi::DeviceContext> FensterDC() override;
  void Invalidieren() override { invalidate(true); }
  void Aktualisieren() override { updateWindow(); }
  void JetztZeichnen() override;

  Tqubraform& haupt_;
  TGeditAblauf ablauf_;
};

// The name of a window's background-picture file in the temp folder.
std::string Bilddateiname(int fensternummer, const char* endung);

// Sets what the elements use of the main window and the output step of its run.
void AusgabefensterAnbinden(Tqubraform& form);

}  // namespace qubra
