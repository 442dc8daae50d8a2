// The main window passes every device message of the core program on to the measurement
// services with its parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/messdienste.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/messcom.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/base/programstate.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace msg = platform::messages;

// Writes every call as "name(arguments)".
class Aufzeichnung final : public TMessdienste {
 public:
  // One entry per call, in call order; the test clears it before each message.
  std::vector<std::string> aufrufe;

  void ComGeraetInitialisieren(int p) override { auf("ComGeraetInitialisieren", p); }
  void ComMesswertSenden(int p) override { auf("ComMesswertSenden", p); }
  void ComAblageVorbereiten(int p, int a) override { auf("ComAblageVorbereiten", p, a); }
  void ImportMesswertSenden(int s) override { auf("ImportMesswertSenden", s); }
  void ImportAblageVorbereiten(int a) override { auf("ImportAblageVorbereiten", a); }
  void ImportZeileWeiterschalten(int w) override { auf("ImportZeileWeiterschalten", w); }
  void MausAblageVorbereiten(int p, int a) override { auf("MausAblageVorbereiten", p, a); }
  void MausMesswertSenden(int p) override { auf("MausMesswertSenden", p); }
  void MausIntervallSetzen(int p, int i) override { auf("MausIntervallSetzen", p, i); }
  void CassyAblageVorbereiten(int a) override { auf("CassyAblageVorbereiten", a); }
  void CassyMessungDurchfuehren(int k) override { auf("CassyMessungDurchfuehren", k); }
  void CassyMesswertSenden(int k) override { auf("CassyMesswertSenden", k); }
  void CassyMessbereichSetzen(int c, int k) override { auf("CassyMessbereichSetzen", c, k); }
  void CassyIntervallSetzen(int m, int i) override { auf("CassyIntervallSetzen", m, i); }
  void CassyReproduktionSetzen(bool n) override { auf("CassyReproduktionSetzen", n); }
  void CassyMessungsanzahlSetzen(int a) override { auf("CassyMessungsanzahlSetzen", a); }
  // The level is written with std::to_string's six decimals, so -2.5 becomes "-2.500000".
  void CassyTriggerSetzen(int r, double p) override {
    aufrufe.push_back("CassyTriggerSetzen(" + std::to_string(r) + "," + std::to_string(p) + ")");
  }

 private:
  // Each argument is appended with a trailing comma and the last comma becomes the closing
  // bracket: auf("X", 3, 7) builds "X(3,7," and then "X(3,7)". A bool is promoted to int, so true
  // is written as 1.
  template <class... A>
  void auf(const char* name, A... a) {
    std::string s = std::string(name) + "(";
    ((s += std::to_string(a) + ","), ...);
    s.back() = ')';
    aufrufe.push_back(s);
  }
};

TEST(Geraetenachrichten, ReachTheServicesWithTheirParameters) {
  platform::ui::Script::activate();
  qubtest::ordnerEinrichten();
  // The transport must be attached before the window is built and stays attached until the window
  // is gone at the end of the scope.
  msg::attachToQtEventLoop();
  {
    Tqubraform form;
    Aufzeichnung dienste;
    // The window calls the recorder in place of the real services; the pointer is cleared at the
    // end of the scope, before the recorder is destroyed.
    form.Messdienste = &dienste;
    struct Fall {
      msg::UINT nachricht;
      msg::WPARAM w;
      msg::LPARAM l;
      std::string aufruf;  // empty: nothing is passed on
    };
    // The expected calls show which parameter each message passes on: import preparation takes
    // only the LPARAM (5, 4 gives 4), the import value only the WPARAM, and the trigger level
    // LPARAM -2500 arrives as -2.5.
    const std::vector<Fall> faelle = {
        {wm_qubra_initcomdevice, 0x0302, 9, ""},  // no core program runs
        {wm_qubra_getcomvalue, 2, 0, "ComMesswertSenden(2)"},
        {wm_kern_vorb_seriell, 3, 7, "ComAblageVorbereiten(3,7)"},
        {wm_qubra_getimportvalue, 12, 0, "ImportMesswertSenden(12)"},
        {wm_kern_vorb_import, 5, 4, "ImportAblageVorbereiten(4)"},
        {wm_kern_neue_zeile_import, 0, 1, "ImportZeileWeiterschalten(1)"},
        {wm_qubra_maussichtbar, 1, 1, ""},
        {wm_qubra_InitSeriellMaus, 2, 0, ""},
        {wm_kern_Vorb_SeriellMaus, 4, 2, "MausAblageVorbereiten(4,2)"},
        {wm_qubra_GetSeriellMausValue, 1, 0, "MausMesswertSenden(1)"},
        {wm_qubra_SetSeriellMausInterval, 2, 250, "MausIntervallSetzen(2,250)"},
        {wm_qubra_InitCassy, 1, 1, ""},
        {wm_kern_Vorb_Cassy, 9, 6, "CassyAblageVorbereiten(6)"},
        {wm_qubra_SetCassyValue, 0, 3, "CassyMessungDurchfuehren(3)"},
        {wm_qubra_GetCassyValue, 0, 2, "CassyMesswertSenden(2)"},
        {wm_qubra_Cassy_m_bereich, 17, 1, "CassyMessbereichSetzen(17,1)"},
        {wm_qubra_SetCassyInterval, 1, 100, "CassyIntervallSetzen(1,100)"},
        {wm_qubra_SetReproCassy, 0, 1, "CassyReproduktionSetzen(1)"},
        {wm_qubra_SetReproCassy, 0, 0, "CassyReproduktionSetzen(0)"},
        {wm_qubra_SetAnzahlMessungenCassy, 0, 500, "CassyMessungsanzahlSetzen(500)"},
        // The level is a signed thousandth.
        {wm_qubra_SetTriggerCassy, 1, -2500, "CassyTriggerSetzen(1,-2.500000)"},
        {wm_qubra_SetTriggerCassy, 0, 1500, "CassyTriggerSetzen(0,1.500000)"},
    };
    // Each message is sent synchronously, so the record is complete on return; it must hold
    // exactly the expected call, or nothing.
    for (const Fall& f : faelle) {
      SCOPED_TRACE(f.nachricht);
      dienste.aufrufe.clear();
      msg::sendMessage(form.Handle(), f.nachricht, f.w, f.l);
      EXPECT_EQ(dienste.aufrufe,
                f.aufruf.empty() ? std::vector<std::string>{} : std::vector{f.aufruf});
    }
    // While a core program runs its instrument is initialised on the port of the low byte.
    dienste.aufrufe.clear();
    // A nonzero `KernFenster` stands for a running core program: the same 0x0302 that passed
    // nothing above now gives port 0x0302 & 0xFF = 2.
    KernFenster = 999;
    msg::sendMessage(form.Handle(), wm_qubra_initcomdevice, 0x0302, 0);
    // Reset so no later case sees a running core program.
    KernFenster = 0;
    EXPECT_EQ(dienste.aufrufe, std::vector<std::string>{"ComGeraetInitialisieren(2)"});
    form.Messdienste = nullptr;
  }
  msg::detachFromQtEventLoop();
}

// Preparing the temp folder saves recorded COM values first, through the serial-data writer.
TEST(Geraetenachrichten, TheTempFolderKeepsTheSerialDataOfTheLastProject) {
  platform::ui::Script::activate();
  qubtest::ordnerEinrichten();
  msg::attachToQtEventLoop();
  {
    Tqubraform form;
    std::vector<std::string> geschrieben;
    // The writer hook only collects the file names it is asked to write.
    Messumgebung.SerielleMessdatenSchreiben = [&](const std::string& datei) {
      geschrieben.push_back(datei);
    };
    form.TempverzeichnisVorbereiten();
    EXPECT_TRUE(geschrieben.empty());  // nothing recorded
    // One store at port 2, slot 3, that holds a count of 1 is enough for a recording; the second
    // preparation then writes smestmp.alt in the temp folder.
    ComAblagen[2].Ablagen[3].Anlegen();
    ComAblagen[2].Ablagen[3].Anzahl = 1;
    form.TempverzeichnisVorbereiten();
    EXPECT_EQ(geschrieben, std::vector<std::string>{Tempverzeichnis + "/smestmp.alt"});
    // The hook captures the local vector by reference, so it is cleared before that vector goes
    // out of scope.
    Messumgebung.SerielleMessdatenSchreiben = nullptr;
  }
  msg::detachFromQtEventLoop();
}

}  // namespace
}  // namespace qubra
