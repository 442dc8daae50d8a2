// The painting and the run of an output window without widgets: its elements, groups and layers,
// the work and background bitmaps, the paint passes of both painting modes, the run start and
// the animation step. The window (gedit.h) supplies its client area through `TAusgabeflaeche`.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "qubra/base/gitter.h"
#include "qubra/base/lvutils.h"
#include "qubra/output/dirtytiles.h"
#include "qubra/output/fqubrang.h"

namespace qubra {

class TAnimationselement;

// A group of elements; elements of a hidden group are neither drawn nor hit.
class TElementgruppe : public TListenobjekt {
 public:
  explicit TElementgruppe(std::string name) : Name(std::move(name)) {}
  std::string Name;
  std::uint8_t Sichtbar = 1;
};

// A named choice of shown groups.
class TEbene : public TListenobjekt {
 public:
  explicit TEbene(std::string name) : Name(std::move(name)) {}
  std::string Name;
  std::array<std::uint8_t, 256> Sichtbar{};
};

// The client area of the window as the painting sees it.
class TAusgabeflaeche {
 public:
  virtual ~TAusgabeflaeche() = default;
  virtual int Breite() const = 0;
  virtual int Hoehe() const = 0;
  // Minimised, or normal with no height: steps are skipped.
  virtual bool Verborgen() const { return false; }
  // Draws on the window; nullptr while it has no client area.
  virtual std::unique_ptr<platform::gdi::DeviceContext> FensterDC() = 0;
  // Invalidates the whole client area with erasing, and runs a pending paint now.
  virtual void Invalidieren() = 0;
  virtual void Aktualisieren() = 0;
  // The form's paint now (it calls FormPaint on the window DC).
  virtual void JetztZeichnen() = 0;
  // The selection was cleared; the window's menu state follows it.
  virtual void AuswahlAufgehoben() {}
  // Counts the changes of the window's pixels, whoever made them; 0 when the window does not
  // count them (then every step copies its whole picture).
  virtual std::uint64_t Bildstand() const { return 0; }
  // Copies these rectangles of `bild` onto the window.
  virtual void RechteckeKopieren(const QImage& bild, const std::vector<QRect>& rechtecke);
};

// The range table the output windows fill from temp.dwk, shared by all of them.
extern TBereichstabelle Bereichstabelle;

class TGeditAblauf {
 public:
  explicit TGeditAblauf(TAusgabeflaeche& flaeche);
  TGeditAblauf(const TGeditAblauf&) = delete;
  TGeditAblauf& operator=(const TGeditAblauf&) = delete;

  using DC = platform::gdi::DeviceContext;

  // ---- Fields ----
  TObjektliste Elemente;
  TObjektliste Gruppen, Ebenen;
  std::int32_t AktuelleGruppe = 0, AktuelleEbene = 0;
  std::string Titel;
  std::uint8_t Editiermodus = 1;
  std::uint8_t Bildzwischenspeicher = 1;
  std::uint8_t Laeuft = 0;
  std::uint8_t AufFensterKopieren = 1;
  std::uint8_t AnzeigeVorbereitet = 0;
  std::uint8_t Stempeln = 0;
  std::int32_t Stempelzaehler = 0;
  std::int32_t Stempelschritt = 16;
  std::uint8_t HintergrundbildZustand = 0;
  QImage Hintergrundbild;
  std::int32_t HintergrundbildX = 0, HintergrundbildY = 0;
  std::uint8_t BereicheGeaendert = 0;
  std::uint8_t NullpunktmarkeZeigen = 0;
  std::int32_t NullpunktmarkeX = 0, NullpunktmarkeY = 0;
  std::int16_t Variablenanzahl = 0;
  std::int32_t LetzteClientbreite = 0, LetzteClienthoehe = 0;
  // Pen, fill, width and style given to new elements.
  TFarbe Linienfarbe = FarbeSchwarz, Fuellfarbe = FarbeWeiss;
  std::uint8_t Linienbreite = 1, Linienart = 0;
  // List positions of the x and y reference graphs and of the master element, -1 none; and the
  // master point's code.
  std::int32_t BezugsGraphX = -1, BezugsGraphY = -1;
  std::int32_t Masterelement = -1;
  std::uint8_t Masterpunkt = 0;

  // Both are made on first use: a window opened with a project is sized before it is painted,
  // and a window painted directly never needs a background bitmap.
  QImage Arbeitsbitmap, Hintergrundbitmap;
  DC& ArbeitsDC();
  DC& HintergrundDC();
  // Draws on the window; nullptr while it has no client area.
  std::unique_ptr<DC> FensterDC() { return flaeche_.FensterDC(); }

  // ---- Painting ----
  void HintergrundZeichnen(DC& dc, bool mitBild);
  void GitterZeichnen(DC& dc);
  // The paint of the form in the current painting mode onto the window's DC.
  void FormPaint(DC& fenster);
  // The absolute zero-point mark the user is placing, at (NullpunktmarkeX, NullpunktmarkeY).
  void NullpunktmarkeZeichnen(DC& dc);
  void SofortZeichnen(bool aufFenster);
  void DCKopieren(DC& ziel, const DC& quelle);
  // The source's pixels in r over the target's, pure white left out.
  void TransparentKopieren(DC& ziel, const DC& quelle, const platform::gdi::Rect& r);
  void NeuZeichnen();
  // The client size changed: the work bitmap follows it (buffered painting).
  void FormResize();
  // Rebuilds the work bitmap at the window's size (resize, painting mode switched).
  void ArbeitsbitmapNeu();
  // Rebuilds one rectangle of the background bitmap while elements are dragged; the selected
  // elements that touch it are left to the mouse handling.
  void RechteckNeuZeichnen(const TRechteck& r);

  // ---- Run ----
  void ElementeFuerAblaufVorbereiten();
  void AblaufhintergrundAufbauen();
  void StartAnzeigeVorbereiten();
  void Animationsschritt();
  void BereichstabelleLaden();
  void StartzustandWiederherstellen();
  // Edit mode on; `frischGeladen`: a project was just opened, the start states stay.
  void EditierenEinschalten(bool frischGeladen);
  void ElementeEditiermodusBeginnen();
  void AuswahlAufheben();
  // After the range limits were taken over: instruments store their start state again, every
  // element scales again, and the window repaints.
  void BereicheUebernehmen();

  // ---- Window ----
  void GruppenUndEbenenZuruecksetzen();
  std::string Beschriftung() const;
  bool Gezeigt(const TAnimationselement& e) const;

 private:
  TAnimationselement* an(int i) const;
  // Grows the background bitmap, once made, when the window outgrows it (its area would stay
  // uncleared).
  void HintergrundAnpassen();

  // The buffered step's copies: the background over the work bitmap where they may differ,
  // the work bitmap onto the window where it changed since the step before.
  void SchrittbildWiederherstellen();
  void SchrittbildZeigen();
  bool SchrittbildPasst() const;

  TAusgabeflaeche& flaeche_;
  std::unique_ptr<DC> arbeitsDC_, hintergrundDC_;
  // Where the work bitmap may differ from the background bitmap, and where the window may differ
  // from the work bitmap; every drawing on the two bitmaps marks them.
  DirtyTiles abweichung_, fensterAbweichung_;
  bool ganzWiederherstellen_ = true;
  // The window's count of changes right after the last step's copy; 0: copy it whole.
  std::uint64_t fensterStand_ = 0;
};

// What the video elements, graphs, Skala, sliders and the properties dialog's overlay do in the
// paint and step passes; their own units fill these in. Empty entries do nothing.
struct TGeditErweiterungen {
  // Videos draw their frame into the work DC (advanced first when asked) with the background's
  // non-white pixels over it; and go back to their start frame.
  void (*VideosZeichnen)(TGeditAblauf&, bool weiterschalten) = nullptr;
  void (*VideosZuruecksetzen)(TGeditAblauf&) = nullptr;
  // At a run start: the start frame, and one frame a step until the core program sets the step.
  void (*VideosFuerAblauf)(TGeditAblauf&) = nullptr;
  // A graph's stored data after it drew itself; its reset and definitions at run start.
  void (*GraphDatenZeichnen)(TAnimationselement&, platform::gdi::DeviceContext&) = nullptr;
  void (*GraphenFuerAblauf)(TGeditAblauf&) = nullptr;
  // A Skala refreshes its reference; a slider element shows or hides its control.
  void (*SkalaBezugAktualisieren)(TAnimationselement&) = nullptr;
  void (*SchieberLeisteZeigen)(TAnimationselement&, bool gezeigt) = nullptr;
  // A graph lays out its axes and runs through the run's data without drawing.
  void (*GraphBereicheUebernehmen)(TAnimationselement&) = nullptr;
  // wm_qubra_schieberabgleich: the window's sliders follow those of window `quelle`.
  void (*SchieberAbgleichen)(TGeditAblauf&, int quelle) = nullptr;
  // wm_qubra_VideoIntervall: the videos advance in step with model time.
  void (*VideoIntervallSetzen)(TGeditAblauf&, long double intervall) = nullptr;
  // A video's frame count and its player's position (wm_qubra_setzeVideoFrame).
  std::int32_t (*VideoFrameanzahl)(TAnimationselement&) = nullptr;
  void (*VideoPositionSetzen)(TAnimationselement&, std::int32_t frame) = nullptr;
  // A bar display's bar colour (the core program's colour commands).
  void (*BalkenfarbeSetzen)(TAnimationselement&, TFarbe farbe) = nullptr;
  // The properties dialog's overlay over the work DC or the window.
  void (*DialogUeberlagerung)(TGeditAblauf&, platform::gdi::DeviceContext&) = nullptr;
};
extern TGeditErweiterungen GeditErweiterungen;

}  // namespace qubra
