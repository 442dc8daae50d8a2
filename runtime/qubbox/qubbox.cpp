// qubbox <caption> <text> [<type>]: shows a modal message box and ends with the answer code.
// Caption and text are CP1252 (the core program's texts); the type holds the button set in its
// low four bits and the icon in the next four, as the core program's MessageBox takes them.
// Under a test script ($QUB_UI_LOG) the box is logged and answered from $QUB_UI_ANSWERS.
#include <QApplication>

#include <cstdlib>
#include <string>

#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/translations.h"

namespace ui = platform::ui;

namespace {

QString text(const char* cp1252) {
  std::string s = platform::cp1252::toUtf8(cp1252);
  // The core program ends lines with CR LF.
  for (std::size_t p; (p = s.find("\r\n")) != std::string::npos;) s.erase(p, 1);
  return QString::fromStdString(s);
}

ui::Buttons buttons(unsigned type) {
  switch (type & 0x0F) {
    case 1:
      return ui::Buttons::OkCancel;
    case 3:
      return ui::Buttons::YesNoCancel;
    case 4:
      return ui::Buttons::YesNo;
    default:
      return ui::Buttons::Ok;
  }
}

ui::Icon icon(unsigned type) {
  switch (type & 0xF0) {
    case 0x10:
      return ui::Icon::Error;
    case 0x20:
      return ui::Icon::Question;
    case 0x30:
      return ui::Icon::Warning;
    case 0x40:
      return ui::Icon::Information;
    default:
      return ui::Icon::None;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 0;
  const unsigned type = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 0;
  QApplication app(argc, argv);
  ui::installGermanTranslation(app);
  ui::Script::activateFromEnvironment();
  return ui::messageBox(nullptr, text(argv[1]), text(argv[2]), buttons(type), icon(type));
}
