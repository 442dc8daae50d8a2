// The output window `Tgedit`: an MDI child of the main window that holds and paints animation
// elements. Its client area is a retained surface; the painting and the run live in
// `TGeditAblauf`, the form only connects them to the window and the main window.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/surface.h"
#include "qubra/base/lvutils.h"
#include "qubra/coreprogram/fehlendeschieber.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/eigenschaftendialog.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/files/entpackbudget.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/ausgabebefehle.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/geditablauf.h"
#include "qubra/output/geditmaus.h"
#include "qubra/runcontrol/ablaufsteuerung.h"

class QMenu;

namespace qubra {

// A packed background picture as a window shows it (a BMP picture within the picture limit, see
// BildEntpacken); none when it cannot be unpacked. Touches nothing else, so a read may unpack
// beside its other work. With a budget (a read's), it also draws from that.
TEntpacktesBild HintergrundbildAusGepacktem(std::string_view gepackt,
                                            TEntpackbudget* budget = nullptr);

class THauptfenster;

class Tgedit : public platform::gdi::WindowSurface,
               public TListenobjekt,
               public TElementfenster,
               public TAusgabefensterAblauf,
               public TAusgabefensterMenue,
               public coreprogram::TSchieberfenster,
               public TBereichsgrenzenNutzer,
               public TAusgabebefehlsfenster,
               protected TGeditUmgebung {
 public:
  // Creates the window in the main window's MDI area and appends it to its list.
  explicit Tgedit(THauptfenster& haupt);
  ~Tgedit() override;

  TGeditAblauf& Ablauf() { return ablauf_; }
  TGeditMaus& Maus() { return maus_; }

  // ---- Fields of the form ----
  std::int32_t Fensterzustand = 9;
  std::uint8_t Speicherreihenfolge = 0;
  std::uint16_t Fensternummer = 0;
  std::uint8_t ReihenfolgeGesetzt = 1;
  // The background picture's file as chosen, its file date then, its number inside a project
  // and its kind (0 a BMP picture).
  std::string Hintergrundbilddatei;
  std::int32_t Hintergrundbilddatum = 0;
  std::uint8_t Hintergrundbildnummer = 0;
  std::uint8_t Hintergrundbildart = 0;

  void TitelAktualisieren();
  // The closing rules; true when the window may close (it then leaves the main window's list).
  bool FormClose();

  // ---- Editing commands (popup, edit menu, element overview) ----
  void ElementeKopieren() override;
  void ElementeAusschneiden() override;
  void ElementeEinfuegen() override;
  void ElementeLoeschen() override;
  void pmNachvorneClick();
  void pmNachhintenClick();
  void ZuGruppeVerschieben(std::int32_t gruppe);
  int AnzahlAusgewaehlt() const { return maus_.AnzahlAusgewaehlt(); }

  // ---- Window options and background picture (fensteroptionen.cpp) ----
  // The options dialog with a backup that a cancel restores: title, size, state, picture.
  void AusgabefensterOptionen() override;
  // Writes the unpacked background picture to a file chosen in the save dialog.
  void HintergrundbildExportieren() override;
  // Loads the picture from bild<n>.tmp; false (and no picture) when it cannot be unpacked, is
  // over the picture limit or, with a budget, does not fit it; `grund` then tells why where it
  // was its size or memory (see HintergrundbildAusGepacktem).
  bool HintergrundbildLaden(TEntpackbudget* budget = nullptr,
                            std::optional<TBildauslassung>* grund = nullptr);
  void HintergrundbildFreigeben();
  // The MDI frame around the window (the window itself without one): what the options size.
  QWidget* Rahmen();

  // ---- Activation (geditaktivierung.cpp) ----
  void FormActivate();
  void FormDeactivate();

  // ---- Creation commands (geditneu.cpp); a full window says so and creates nothing ----
  // Arms the creation tool of a drawing kind: the next press creates such an element.
  void NeuesElementWaehlen(std::uint8_t typ);
  void NeueLinie() { NeuesElementWaehlen(etLinie); }
  void NeuesRechteck() { NeuesElementWaehlen(etRechteck); }
  void NeuesDreieck() { NeuesElementWaehlen(etDreieck); }
  void NeuerKreis() { NeuesElementWaehlen(etKreis); }
  // A slider (505), switch (506) or push button (507), kept when its dialog is confirmed.
  void NeuerSchieberSchalterTaster(std::int16_t untertyp);
  // A big display (29) or graph (31) at its fixed place, named and shown in its dialog.
  void NeuesInstrument(std::uint8_t typ);

  // ---- Properties, popup, stamping, relations, menu state (geditbefehle.cpp) ----
  void pmEigenschaftenClick();
  void pmStempelnClick(bool warAngekreuzt);
  void pmBereichsgrenzenClick();
  void StempelnEinstellen();
  void BeziehungenZeigen();
  // "&Verbinden": the properties dialog of the current element (kinds below 28) in mode 1 to 5,
  // with the backup of the properties command; OK also updates the menus.
  void Verbinden(std::uint8_t modus);
  void VerbindenFixiert() { Verbinden(TEigenschaftendialog::ModusFixiert); }
  void VerbindenRelativ() { Verbinden(TEigenschaftendialog::ModusRelativ); }
  void VerbindenAbsolut() { Verbinden(TEigenschaftendialog::ModusAbsolut); }
  void VerbindenKonstanteForm() { Verbinden(TEigenschaftendialog::ModusKonstanteForm); }
  void VerbindenNachlaeufer() { Verbinden(TEigenschaftendialog::ModusNachlaeufer); }
  // The popup menu `popelemente`, built on first use, and its state for the selection.
  QMenu* popelemente();
  void popelementePopup();
  // The main window's element items, the tool's check mark and cursor; `elementeUebernehmen`:
  // the selected elements take the window's pen and fill. Then the main window's own update.
  void AusgabeMenueAktualisieren(bool elementeUebernehmen) override;

  // ---- Edit mode for the main window's commands (ausgabebefehle.cpp) ----
  void VideosZuruecksetzen() override;
  void BereichstabelleLaden() override;
  void ElementeEditiermodusBeginnen() override;
  void EditierenEinschalten() override;

  // ---- TElementfenster ----
  TObjektliste& Elemente() override { return ablauf_.Elemente; }
  std::int32_t AktuelleGruppe() const override { return ablauf_.AktuelleGruppe; }
  std::int32_t Werkzeug() const override { return maus_.Werkzeug; }
  TAnimationselement* AktuellesElement() const override { return maus_.AktuellesElement; }
  void AktuellesElementSetzen(TAnimationselement* e) override { maus_.AktuellesElement = e; }
  void AuswahlAufheben() override { ablauf_.AuswahlAufheben(); }
  // The mouse handling arms the zero-point tool (8) and ends it on the next click.
  void AbsolutenNullpunktWaehlen() override;
  std::unique_ptr<platform::gdi::DeviceContext> Leinwand() override { return FensterDC(); }
  std::int32_t Masterelement() const override { return ablauf_.Masterelement; }
  std::uint8_t Masterpunkt() const override { return ablauf_.Masterpunkt; }
  platform::gdi::DeviceContext* Arbeitscanvas() override { return &ablauf_.ArbeitsDC(); }
  TPunkt Druckpunkt() const override { return maus_.Druckpunkt; }
  void RechteckInvalidieren(const platform::gdi::Rect& r) override { invalidateRect(r, true); }
  std::int32_t GraphbezugX() const override { return ablauf_.BezugsGraphX; }
  std::int32_t GraphbezugY() const override { return ablauf_.BezugsGraphY; }

  // ---- TAusgabefensterMenue ----
  bool ImEditiermodus() const override { return ablauf_.Editiermodus != 0; }
  bool AktuelleGruppeSichtbar() const override;
  int Ebenenanzahl() const override { return ablauf_.Ebenen.Anzahl(); }
  int AktuelleEbene() const override { return ablauf_.AktuelleEbene; }
  // The element items as part of the main window's own update.
  void AusgabeMenueAktualisieren() override;
  // The work bitmap is rebuilt as on a resize.
  void BildzwischenspeicherUebernehmen(bool gepuffert) override;

  // ---- TAusgabefensterAblauf ----
  std::string Titel() const override { return ablauf_.Titel; }
  std::vector<std::string> Elementnamen() const override;
  int Elementanzahl() const override { return ablauf_.Elemente.Anzahl(); }
  // schieberleiste.cpp
  std::vector<std::pair<std::string, TListenobjekt*>> Schieberelemente() const override;
  std::optional<double> SchieberLesen(TListenobjekt* element) override;
  void SchieberFreigeben(bool laufknopfUnten) override;
  void SchieberFokussieren(TListenobjekt* element) override;
  void ErstellungAbbrechen() override;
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

  // ---- TBereichsgrenzenNutzer: committed range limits reach the graphs and instruments ----
  void BereichsgrenzenUebernehmen() override;

  // ---- coreprogram::TSchieberfenster (schieberleiste.cpp) ----
  void SchieberAnlegen(const coreprogram::TSchieberanlage& anlage) override;
  void Neuzeichnen() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void childEvent(QChildEvent* event) override;
  bool eventFilter(QObject* objekt, QEvent* event) override;

  // ---- TGeditUmgebung ----
  int Breite() const override { return width(); }
  int Hoehe() const override { return height(); }
  bool Verborgen() const override;
  std::unique_ptr<platform::gdi::DeviceContext> FensterDC() override;
  std::uint64_t Bildstand() const override { return changeCount(); }
  void RechteckeKopieren(const QImage& bild, const std::vector<QRect>& rechtecke) override;
  void Invalidieren() override { invalidate(true); }
  void Aktualisieren() override { updateWindow(); }
  void JetztZeichnen() override;
  bool Entwicklungsmodus() const override;
  std::uint8_t Auswahlmodus() const override;
  void AuswahlmodusSetzen(std::uint8_t modus) override;
  TObjektliste& Elementablage() override;
  const void*& Ausschneidefenster() override;
  std::unique_ptr<TObjektliste>& Ausschneideliste() override;
  TElementfenster* Elementfenster() override { return this; }
  void CursorZeigen(int form) override;
  void CursorBegrenzen(bool begrenzt) override { begrenzt_ = begrenzt; }
  void Fokussieren() override { setFocus(); }
  void RechteckInvalidieren(const TRechteck& r, bool loeschen) override;
  void AufFensterKopieren(const TRechteck& r) override;
  void Piepen() override;
  void Meldung(const std::string& text) override;
  void ElementmenueOeffnen(TPunkt ort) override;
  void Doppelklick() override;
  void AuswahlAufgehoben() override { AusgabeMenueAktualisieren(true); }
  // The element overview follows while it shows (elementuebersicht.cpp).
  void UebersichtAktualisieren() override;
  void UebersichtAuswahlAktualisieren() override;
  void MenuesAktualisieren() override;
  bool GanzeGruppeWaehlen() const override;
  // The main window's key handlers get the key event being handled.
  void HauptfensterTasteRunter(int taste, unsigned umschalt) override;
  void HauptfensterTastendruck(char zeichen) override;
  void HauptfensterTasteHoch(int taste, unsigned umschalt) override;

 private:
  // A position as the editing sees it: inside the client area while the cursor is confined.
  TPunkt Mausort(const QMouseEvent* event) const;
  // False, after the message, when the list cannot take another element.
  bool PlatzFuerNeuesElement();
  // Drops what the main window's clipboard keeps of this window.
  void AblageLoesen();
  THauptfenster& haupt_;
  TGeditAblauf ablauf_;
  TGeditMaus maus_;
  bool begrenzt_ = false;
  // The key event in hand while the editing passes the key on.
  QKeyEvent* taste_ = nullptr;
};

// The name of a window's background-picture file in the temp folder.
std::string Bilddateiname(int fensternummer, const char* endung);

// A new, empty output window in the main window, shown.
Tgedit* NeuesAusgabefenster(THauptfenster& form);
// "&Neues Ausgabefenster": a new window in the main window's painting mode, then its options.
void mNeuesAusgabefenster1Click(THauptfenster& form);

// Sets what the elements use of the main window and the output step of its run, and connects
// the commands that make output windows.
void AusgabefensterAnbinden(THauptfenster& form);

}  // namespace qubra
