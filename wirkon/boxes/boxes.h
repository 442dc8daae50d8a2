// Picture frames: rectangles on the diagram that show a coloured area or a picture loaded from a
// file inside a border of 0 to 10 pixels. They lie in layers in the frame list (layer 0 in
// front), can be anchored against every change, and take no part in the model. The mouse
// handling that drives them belongs to the editor window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <QImage>

#include <sys/types.h>

#include "platform/gdi/gdiobjects.h"
#include "platform/picture/picture.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/visobj.h"

namespace wirkon::boxes {

using core::TColor;
using core::TPoint;
using core::TRect;

// The drawing area every frame stays inside.
inline constexpr int kZeichenbreite = 1024;
inline constexpr int kZeichenhoehe = 768;

inline constexpr TColor clSilver = core::RGB(192, 192, 192);

// Handle codes of a resize (0: none).
enum TGriff : std::uint8_t {
  grKeiner = 0,
  grUntenRechts = 1,
  grUnten = 2,
  grRechts = 3,
  grLinks = 4,
  grOben = 5,
  grUntenLinks = 6,
  grObenLinks = 7,
  grObenRechts = 8,
};

// The pictures of one document while it is loaded: frames that name the same file, in whatever
// spelling, share one decoded picture, and frames that show one picture at one size share one
// bitmap. What they hold together stays within a budget: a picture or bitmap beyond it is not
// made, and a picture whose reading would take more than is left is not read.
class Bildablage {
 public:
  // About 85 bitmaps of the whole drawing area.
  static constexpr std::uint64_t kBudget = 256u << 20;
  explicit Bildablage(std::uint64_t budget = kBudget) : rest_(budget) {}

  struct Eintrag {
    std::shared_ptr<const platform::picture::Picture> Bild;  // nullptr: not read
    bool UeberBudget = false;                                // read, but beyond the budget
  };
  // The picture of the file, read once and kept no larger than the drawing area.
  const Eintrag& Bild(const std::string& pfad);
  // The picture stretched onto w x h, made once per picture and size; a null image when the
  // budget cannot hold it.
  QImage Bitmap(const platform::picture::Picture& bild, int w, int h);
  // Whether anything was left out for the budget.
  bool UeberBudget() const { return ueberBudget_; }
  std::uint64_t Rest() const { return rest_; }

 private:
  bool Nehmen(std::uint64_t n);

  // By the file itself (device, inode) and the kind its extension names.
  std::map<std::tuple<dev_t, ino_t, std::string>, Eintrag> bilder_;
  Eintrag fehlt_;  // no such file
  std::map<std::tuple<const platform::picture::Picture*, int, int>, QImage> bitmaps_;
  std::uint64_t rest_;
  bool ueberBudget_ = false;
};

// The message when a document's pictures do not all fit the budget.
inline constexpr const char* kBildbudgetText =
    "Nicht alle Bilder des Dokuments passen in den Speicher: Einige Rahmen werden ohne ihr Bild "
    "angezeigt.";

// How a frame reports a picture that cannot be found (the text of an error box). The default
// shows the box through platform/ui; the editor may install its own.
using Bildmeldung = std::function<void(const std::string& text)>;
void BildmeldungSetzen(Bildmeldung meldung);

// The error text when neither the frame's folder nor the document's folder holds the picture.
std::string BildFehlertext(std::string_view ordner, std::string_view dateiname,
                           std::string_view dokumentordner);

class TPictureBox : public core::TVisuellesObjekt {
 public:
  static constexpr const char* Klassenname = "TPictureBox";

  // CreateLeer: kind 10, size class 2, the defaults of Create at (20, 20), 20 x 20.
  TPictureBox();
  // Create: kind 10, size class 2, silver area, black border of width 2, no picture.
  TPictureBox(platform::gdi::DeviceContext* canvas, TPoint position, TPoint groesse);
  ~TPictureBox() override;

  const char* ClassName() const override { return Klassenname; }
  // The stored form (nothing inherited); a picture is loaded from its own folder only.
  void Laden(core::TObjectStream& s) override;
  // Reads the stored form, then loads the picture, trying the document's folder second (through
  // `ablage`, the document's pictures, when given).
  void Laden(core::TObjectStream& s, std::string_view dokumentordner, Bildablage* ablage = nullptr);
  void Speichern(core::TObjectStream& s) const override;

  // Frames are deleted through the frame list; they hold no connections.
  void VerbindungenLoesen(core::TListeVisuellerObjekte& liste) override;
  // Over a frame the editor shows its own hints; this text is never displayed.
  std::string Statustext() const override;
  bool Getroffen(TPoint p) const override;
  void Hervorheben() override;
  void HervorhebungAufheben() override;
  void Zeichnen() override;
  void HervorhebungZeichnen() override;
  void VerschiebenBeginnen(TPoint p) override;
  void Verschieben(int dx, int dy) override;
  void VerschiebenAbbrechen() override;
  bool VerschiebenBeenden() override;
  void UmrissLoeschen() override;
  void UmrissZeichnen() override;
  bool LiegtInRechteck(const TRect& r) const override;
  bool SchneidetRechteck(const TRect& r) const override;
  TRect Umgebungsrechteck() const override;
  void AmRasterAusrichten(int raster) override;
  std::optional<TPoint> Bezugspunkt() const override;

  // 1 gives the frame an (empty) picture object, 0 frees it; nothing when v is HatBild.
  void BildAnlegen(std::uint8_t v);
  // Whether the picture was loaded; makes or frees the stretched bitmap.
  void BildGueltigSetzen(std::uint8_t v);
  // Loads the picture from Ordner + Dateiname, else from the document's folder (which is then
  // remembered); reports when neither holds it. Nothing for a frame without picture. A picture
  // is kept at most as large as the drawing area, the largest size a frame shows it at; the
  // picture and the bitmap come from `ablage` (shared with the document's other frames, and
  // within its budget: a frame beyond it shows no picture), else from an ablage of its own.
  void BildLaden(std::string_view dokumentordner, Bildablage* ablage = nullptr);
  // The border width 0 to 10; the frame is moved (and shrunk) to stay in the drawing area.
  void RahmenbreiteSetzen(std::int32_t b);
  // The handle under the point, 0 for none or an anchored frame.
  TGriff GriffAn(TPoint p) const;
  // The resize at a handle: begin (proportionen: Ctrl held at the press), each mouse step by
  // the distance since the last, end at the release, reset by the right button.
  void GroesseAendernBeginnen(std::uint8_t griff, bool proportionen);
  void GroesseAendern(int dx, int dy);
  void GroesseAendernBeenden();
  void GroesseZuruecksetzen();
  // The picture's own proportions, as large as fits; nothing without a valid picture.
  void ProportionenWiederherstellen();
  // The properties dialog; false for an anchored frame or when it was not closed with OK.
  bool EigenschaftenBearbeiten();

  // The picture as loaded (empty when none) and the new picture the properties dialog loaded.
  const platform::picture::Picture* Bildobjekt() const { return Bild.get(); }
  void BildErsetzen(std::unique_ptr<platform::picture::Picture> bild);
  // Makes the bitmap (Breite - 1) x (Hoehe - 1) again and stretches the picture onto it; only
  // for sizes from 2 x 2 up to the drawing area, else the frame has no bitmap and shows its
  // cross.
  void BitmapErneuern();
  const platform::gdi::Bitmap& Bitmap() const { return bitmap_; }
  // The folder and name the picture is loaded from, as the properties dialog shows them.
  std::string Bildpfad() const { return Ordner + Dateiname; }

  std::int32_t Ebene = 0;
  std::int32_t Breite = 0;
  std::int32_t Hoehe = 0;
  std::int32_t MerkBreite = 0;
  std::int32_t MerkHoehe = 0;
  std::int32_t ZugBreite = 0;
  std::int32_t ZugHoehe = 0;
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t MerkX = 0;
  std::int32_t MerkY = 0;
  std::uint8_t UmrissSichtbar = 0;
  std::uint8_t ProportionenHalten = 0;
  std::uint8_t Griff = 0;
  float Seitenverhaeltnis = 0;
  std::uint8_t BildGueltig = 0;
  std::uint8_t HatBild = 0;
  std::int32_t Rahmenbreite = 0;
  std::string Ordner;
  std::string Dateiname;
  std::uint8_t Verankert = 0;

 private:
  // The closed outline at a distance outside the inner rectangle, in the selected pen.
  void Umriss(long long abstand);
  bool BitmapGroesseZulaessig() const;
  void BitmapErneuern(Bildablage* ablage);

  std::shared_ptr<const platform::picture::Picture> Bild;
  platform::gdi::Bitmap bitmap_;
};

// The frames of a document by layer; owns them.
class TBoxList : public core::Rahmenverwaltung {
 public:
  TBoxList();
  ~TBoxList() override;
  TBoxList(const TBoxList&) = delete;
  TBoxList& operator=(const TBoxList&) = delete;

  // The new frame becomes layer 0; the others move back one layer.
  void Einfuegen(std::unique_ptr<TPictureBox> rahmen);
  TPictureBox* RahmenErzeugen(platform::gdi::DeviceContext* canvas, TPoint groesse,
                              TPoint position);
  // The frame at a layer; past the last layer the last frame; nullptr when there is none.
  TPictureBox* Rahmen(int i) const;
  // Frees the frame at a layer; those behind it move forward.
  void RahmenLoeschen(int i);
  void Leeren();
  void Tauschen(int i, int j);
  void NachVorne(int i);
  void NachHinten(int i);
  // Back to front, then the hover mark of the frontmost hovered frame.
  void AllesZeichnen();
  // The frontmost frame that is hit, or nullptr.
  TPictureBox* RahmenAn(TPoint p) const;
  void CanvasSetzen(platform::gdi::DeviceContext* canvas);
  // int32 count, then every frame from the last layer to layer 0.
  void Speichern(core::TObjectStream& s) const;
  // Replaces the frames by those read (new frames on `canvas`); a damaged stream (a negative
  // count, or more frames than the rest of the stream can hold) leaves the list as it was and
  // passes the error on. Frames that name the same picture file share its decoded picture, and
  // their bitmaps stay within a budget (Bildablage); when it is exceeded the frames beyond it show
  // no picture and kBildbudgetText is reported once.
  void Laden(core::TObjectStream& s, std::string_view dokumentordner,
             platform::gdi::DeviceContext* canvas);

  int Anzahl() const { return anzahl_; }
  int Kapazitaet() const { return static_cast<int>(rahmenfeld_.size()); }

  // The frame interface of the diagram list.
  int RahmenAnzahl() const override { return anzahl_; }
  core::TVisuellesObjekt* RahmenAnEbene(int ebene) const override;
  void RahmenEntfernen(core::TVisuellesObjekt& rahmen) override;

 private:
  void EbenenSetzen();

  std::vector<std::unique_ptr<TPictureBox>> rahmenfeld_;
  int anzahl_ = 0;
};

// Draws the rectangle of a new frame while the mouse drags it (inverting: drawing twice removes
// it), and creates the frame at the end.
class TBoxCreator {
 public:
  TBoxCreator(TPoint start, platform::gdi::DeviceContext* canvas, TPoint aktuell);
  ~TBoxCreator();
  TBoxCreator(const TBoxCreator&) = delete;
  TBoxCreator& operator=(const TBoxCreator&) = delete;

  void RahmenZeichnen();
  // The dragged corner follows the point, kept inside the drawing area.
  void Ziehen(TPoint p);
  TPictureBox* RahmenAnlegen(TBoxList& liste);

  platform::gdi::DeviceContext* Canvas;
  TPoint Start;
  TPoint Ende;
};

// Registers the stored class of the frames.
void BoxesKlassenRegistrieren();

}  // namespace wirkon::boxes
