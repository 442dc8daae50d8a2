// The page "Benutzerdefiniertes Bitmap" of the element properties dialog: assigns a picture file
// to the user's picture element (kept packed in the temp folder), exports the assigned file and
// mirrors the picture. A new element whose assignment is cancelled ends the dialog with 2.
#pragma once

#include <optional>
#include <string>

#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/elements/bildelemente.h"

class QToolButton;

namespace qubra {

class TBenutzerBitmap;

class TBenutzerBitmapseite : public TEigenschaftenteil {
 public:
  TBenutzerBitmapseite(Teigenschaftenform& dialog, QWidget& seite);

  // Follows the element's mirroring; an element without picture asks for one at once and ends
  // the dialog with 2 when it still has none.
  void Einrichten() override;

  // ---- Handlers ----
  void bBenutzerBitmapZuweisenClick();
  void bBenutzerBitmapExportierenClick();
  // Both toggles: the loaded picture mirrored as they show.
  void bBenutzerBitmapHorizontalGespiegeltClick();

  // ---- Controls ----
  QToolButton *bBenutzerBitmapZuweisen, *bBenutzerBitmapExportieren;
  QToolButton *bBenutzerBitmapHorizontalGespiegelt, *bBenutzerBitmapVertikalGespiegelt;

 private:
  TBenutzerBitmap* Benutzerbitmap() const;
  // Packs `datei` for `b` and shows its picture; otherwise (over the limit, no picture, not
  // packed) the former picture and file are kept, and `grund` tells why where that is known.
  TBildersetzung::TErgebnis Zuweisen(TBenutzerBitmap& b, const std::string& datei,
                                     std::optional<TBildauslassung>& grund);

  Teigenschaftenform& dialog_;
};

// The part of the page "Benutzerdefiniertes Bitmap", for DialogeAnbinden.
void BenutzerBitmapseiteEintragen(TEigenschaftenteile& teile);

}  // namespace qubra
