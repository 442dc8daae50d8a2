// The colour and font dialogs in the original's terms (ChooseColor, ChooseFont), and their test
// script: while the message-box script is active (messagebox.h) they show nothing and take
// queued answers instead, and every call is logged with what the dialog started from.
#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "platform/gdi/gdi.h"

class QWidget;

namespace platform::ui {

// The colour dialog; the chosen colour, or nullopt when cancelled.
std::optional<gdi::ColorRef> chooseColor(QWidget* parent, gdi::ColorRef initial);

// A font as the font dialog shows and returns it.
struct FontChoice {
  QString face;  // the face name as the program knows it ("MS Sans Serif")
  int pointSize = 8;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  gdi::ColorRef color = gdi::color::black;
  friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// The font dialog, started with `initial`; the chosen font, or nullopt when cancelled. A font
// the user confirms unchanged comes back exactly as given (its face name is not replaced by
// the installed substitute that shows it). The colour is the one given; only a scripted answer
// changes it.
std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial);

// Answers for the two dialogs under the script. With none queued a dialog answers Cancel.
class CommonDialogScript {
 public:
  static void queueColor(std::optional<gdi::ColorRef> answer);
  static void queueFont(std::optional<FontChoice> answer);
  // The colour / font each call started from.
  static const std::vector<gdi::ColorRef>& colorCalls();
  static const std::vector<FontChoice>& fontCalls();
  static void clear();
};

}  // namespace platform::ui
