// The properties dialogs of the symbol kinds, created once and put into the symbols' dialog
// seam, so that a symbol's EigenschaftenBearbeiten runs its real dialog.
#pragma once

#include <memory>

#include "wirkon/dialoge/ausloptionendia.h"
#include "wirkon/dialoge/fktgroptionendia.h"
#include "wirkon/dialoge/konstoptionendia.h"
#include "wirkon/dialoge/messwoptionendia.h"
#include "wirkon/dialoge/sammeloptionendia.h"
#include "wirkon/dialoge/steuerwertoptionendia.h"
#include "wirkon/dialoge/textdiag.h"
#include "wirkon/dialoge/veraendeoptionendia.h"
#include "wirkon/dialoge/wertuoptionendia.h"

namespace wirkon::dialoge {

struct TSymboldialoge {
  std::unique_ptr<TKonstOptionen> KonstOptionen;
  std::unique_ptr<TWertuOptionen> WertuOptionen;
  std::unique_ptr<TAuslOptionen> AuslOptionen;
  std::unique_ptr<TMesswOptionen> MesswOptionen;
  std::unique_ptr<TSteuerwertOptionen> SteuerwertOptionen;
  std::unique_ptr<TFktgrOptionen> FktgrOptionen;
  std::unique_ptr<TSammelOptionen> SammelOptionen;
  std::unique_ptr<TVeraendeOptionen> VeraendeOptionen;
  std::unique_ptr<TTextDialog> TextDialog;
};

// The dialogs while installed (empty before and after).
TSymboldialoge& Symboldialoge();

// Creates every dialog (once; a second call keeps them) and installs them into the seam. Called
// by the frame window's start and by tests; needs the application object.
void SymboldialogeInstallieren();

// Removes them from the seam and deletes them.
void SymboldialogeEntfernen();

}  // namespace wirkon::dialoge
