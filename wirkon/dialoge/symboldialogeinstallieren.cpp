/*
 * Keeps one instance of each symbol properties dialog in a function-local static and wires them
 * into the symbols' dialog seam. Installing creates only the missing dialogs and registers, per
 * object kind, a callback that forwards to that dialog's Bearbeiten. Removing first clears every
 * registration and then destroys the dialogs.
 */
#include "wirkon/dialoge/symboldialogeinstallieren.h"

#include "wirkon/symbols/symboldialoge.h"

namespace wirkon::dialoge {

TSymboldialoge& Symboldialoge() {
  // Constructed on the first call and kept until program exit; its members stay empty until
  // installing.
  static TSymboldialoge d;
  return d;
}

void SymboldialogeInstallieren() {
  TSymboldialoge& d = Symboldialoge();
  if (!d.KonstOptionen) d.KonstOptionen = std::make_unique<TKonstOptionen>();
  if (!d.WertuOptionen) d.WertuOptionen = std::make_unique<TWertuOptionen>();
  if (!d.AuslOptionen) d.AuslOptionen = std::make_unique<TAuslOptionen>();
  if (!d.MesswOptionen) d.MesswOptionen = std::make_unique<TMesswOptionen>();
  if (!d.SteuerwertOptionen) d.SteuerwertOptionen = std::make_unique<TSteuerwertOptionen>();
  if (!d.FktgrOptionen) d.FktgrOptionen = std::make_unique<TFktgrOptionen>();
  if (!d.SammelOptionen) d.SammelOptionen = std::make_unique<TSammelOptionen>();
  if (!d.VeraendeOptionen) d.VeraendeOptionen = std::make_unique<TVeraendeOptionen>();
  if (!d.TextDialog) d.TextDialog = std::make_unique<TTextDialog>();
  // The callbacks hold raw pointers into the unique_ptrs, so the seam must be cleared before the
  // dialogs are destroyed.
  auto einsetzen = [](core::TObjektart art, TSymbolOptionen* dialog) {
    symbols::SymboldialogSetzen(art, [dialog](core::TSymbol& s, std::uint16_t versionswort) {
      return dialog->Bearbeiten(s, versionswort);
    });
  };
  einsetzen(core::oaKonstante, d.KonstOptionen.get());
  einsetzen(core::oaWertuebernahme, d.WertuOptionen.get());
  einsetzen(core::oaAusloeser, d.AuslOptionen.get());
  einsetzen(core::oaMesswert, d.MesswOptionen.get());
  einsetzen(core::oaSteuerwert, d.SteuerwertOptionen.get());
  einsetzen(core::oaFunktionsgroesse, d.FktgrOptionen.get());
  einsetzen(core::oaSammelgroesse, d.SammelOptionen.get());
  einsetzen(core::oaVeraenderungsgroesse, d.VeraendeOptionen.get());
  symbols::TextdialogSetzen([dialog = d.TextDialog.get()](symbols::TTextDialogDaten& daten) {
    return dialog->Bearbeiten(daten);
  });
}

void SymboldialogeEntfernen() {
  for (core::TObjektart art : {core::oaKonstante, core::oaWertuebernahme, core::oaAusloeser,
                               core::oaMesswert, core::oaSteuerwert, core::oaFunktionsgroesse,
                               core::oaSammelgroesse, core::oaVeraenderungsgroesse})
    symbols::SymboldialogSetzen(art, {});
  symbols::TextdialogSetzen({});
  // Assigning an empty struct destroys every dialog. It comes after the seam is cleared, so no
  // callback is left pointing at a deleted dialog.
  Symboldialoge() = TSymboldialoge{};
}

}  // namespace wirkon::dialoge
