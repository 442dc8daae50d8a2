// A drop-down list of colours: each item a swatch of the colour followed by its German name.
// By default the 16 standard colours; the owner may change the number and the items through
// the two events, or a derived class through GetColorNum and GetColor.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QRect>
#include <QString>
#include <QStyle>

#include <array>
#include <functional>
#include <optional>

#include "wirkon/core/definiti.h"

class QPainter;

namespace wirkon::dialoge {

using core::TColor;

struct TStandardfarbe {
  TColor Farbe;
  const char* Name;  // UTF-8
};
inline constexpr std::array<TStandardfarbe, 16> kStandardfarben = {{
    {core::RGB(0, 0, 0), "Schwarz"},
    {core::RGB(128, 0, 0), "Kastanienbraun"},
    {core::RGB(0, 128, 0), "Grün"},
    {core::RGB(128, 128, 0), "Oliv"},
    {core::RGB(0, 0, 128), "Marineblau"},
    {core::RGB(128, 0, 128), "Purpurn"},
    {core::RGB(0, 128, 128), "Blaugrün"},
    {core::RGB(128, 128, 128), "Grau"},
    {core::RGB(192, 192, 192), "Silbern"},
    {core::RGB(255, 0, 0), "Rot"},
    {core::RGB(0, 255, 0), "Lindgrün"},
    {core::RGB(255, 255, 0), "Gelb"},
    {core::RGB(0, 0, 255), "Blau"},
    {core::RGB(255, 0, 255), "Pink"},
    {core::RGB(0, 255, 255), "Türkis"},
    {core::RGB(255, 255, 255), "Weiß"},
}};

// The colour a stored colour value shows (system colours through the standard scheme).
QColor FarbeAlsQColor(TColor farbe);

// The name of the table entry whose value equals the colour exactly, else "eine Farbe".
QString Farbname(TColor farbe);

// Where one item is drawn: the item rectangle less 3 pixels left and right; the swatch
// `pictureWidth` wide from its left edge, 2 pixels in at top and bottom (none for a width of 0
// or less); the text 3 pixels right of the swatch, vertically centred.
struct TEintragsflaechen {
  std::optional<QRect> Farbfeld;
  QRect Textbereich;
  int TextOben = 0;  // top of the text line
};
TEintragsflaechen EintragAufteilen(const QRect& eintrag, int pictureWidth, int textHoehe);

class TCustomColorComboBox : public QComboBox {
 public:
  using TOnGetColorNumEvent = std::function<void(TCustomColorComboBox* sender, int& anzahl)>;
  using TOnGetColorEvent =
      std::function<void(TCustomColorComboBox* sender, int index, QString& name, TColor& farbe)>;
  using TNotifyEvent = std::function<void(TCustomColorComboBox* sender)>;
  using TDrawItemEvent = std::function<void(TCustomColorComboBox* sender, QPainter& canvas,
                                            int index, const QRect& rect, QStyle::State state)>;

  // A windowed owner becomes the parent. Fills the list with the base class's colours; a
  // derived class or an owner with events calls Loaded once they are in place.
  explicit TCustomColorComboBox(QWidget* owner = nullptr);

  TColor SelectedColor() const { return selectedColor_; }
  // Selects the last item with the colour's RGB value (system colours converted), or none. Fires
  // no change event.
  void SetSelectedColor(TColor farbe);
  // 32 while the stored width is negative.
  int PictureWidth() const;
  void SetPictureWidth(int breite);
  int ItemHeight = 16;

  TOnGetColorNumEvent OnGetColorNum;
  TOnGetColorEvent OnGetColor;
  TNotifyEvent OnClick;
  TNotifyEvent OnChange;
  TDrawItemEvent OnDrawItem;

  // The number of items: 16, then OnGetColorNum.
  virtual int GetColorNum();
  // A table entry for 0 to 15 (black and an empty name beyond it), then OnGetColor.
  virtual void GetColor(int index, TColor& farbe, QString& name);
  // Rebuilds the items and selects the last one with the selected colour.
  virtual void FillList();
  // After the owner has set properties and events.
  void Loaded() { FillList(); }
  // Draws one item on a background the caller has filled.
  virtual void DrawItem(QPainter& canvas, int index, const QRect& rect, QStyle::State state);

 protected:
  // A selection by the user: SelectedColor first, then OnClick; OnChange follows.
  virtual void Click();
  void paintEvent(QPaintEvent* e) override;

 private:
  TColor selectedColor_ = core::clBlack;
  int pictureWidth_ = 32;
};

class TColorComboBox : public TCustomColorComboBox {
 public:
  using TCustomColorComboBox::TCustomColorComboBox;
};

}  // namespace wirkon::dialoge
