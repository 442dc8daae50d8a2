// The project file: a whole project saved, loaded and saved again byte for byte; the edge cases
// of pictures, preview, immediate start and newer files; every gate of the settings block with
// a file just below and at it; damaged files that change nothing; the window limit; a save that
// fails half-way.
#include "qubra/project/projektdatei.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QEvent>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/vorverarbeitung.h"
#include "qubra/devices/messablagen.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/dialogs/fausgopt.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/elementarten.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/qubsave.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/gedit.h"
#include "qubra/project/bilderinarbeit.h"
#include "qubra/project/elementsaetze.h"
#include "qubra/project/fensterdatei.h"
#include "qubra/project/moduldateien.h"
#include "qubra/project/projektsatz.h"
#include "tests/platform/picture/bilddateien.h"
#include "tests/platform/picture/bitmapfaelle.h"
#include "tests/platform/picture/giffaelle.h"
#include "tests/platform/picture/werkzeugbilder.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/files/bildmuster.h"
#include "tests/qubra/files/meldungsprotokoll.h"
#include "tests/qubra/project/projektbau.h"
#include "tests/qubra/project/projektfensterattrappe.h"
#include "tests/support/dateigrenze.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
namespace files = platform::files;
namespace e = einstellung;
using platform::Real48;

const std::string kElf = std::string(
                             "\x7F"
                             "ELF\x02\x01\x01",
                             7) +
                         std::string(40, 'k');

std::string Lesen(const std::string& pfad) { return files::readFile(pfad).value_or("<fehlt>"); }

// A 4096 x 4096 bitmap of one colour, packed fast (64 MB unpacked); empty when it cannot be made.
std::string GrossesBildGepackt() {
  QImage b(4096, 4096, QImage::Format_RGB32);
  b.fill(qRgb(0, 90, 200));
  QByteArray bmp;
  QBuffer puffer(&bmp);
  puffer.open(QIODevice::WriteOnly);
  if (!b.save(&puffer, "BMP")) return {};
  return StromPacken(std::string_view(bmp.constData(), static_cast<std::size_t>(bmp.size())),
                     TCompressMode::Fast);
}

// Byte-equal files, or where the first difference lies.
::testing::AssertionResult Gleich(const std::string& a, const std::string& b) {
  if (a == b) return ::testing::AssertionSuccess();
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return ::testing::AssertionFailure()
         << "sizes " << a.size() << " and " << b.size() << ", first difference at " << i;
}

std::uint32_t U32(const std::string& b, std::size_t o) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[o + i]);
  return v;
}

// The preview picture of a saved project: the item after the remarks, unpacked.
QImage Vorschau(const std::string& bytes, const std::string& ordner) {
  const std::size_t einstellungen = 44;
  std::size_t pos = U32(bytes, einstellungen + e::Bemerkungsposition);
  pos = (pos + 3) & ~std::size_t{3};
  pos += 4 + U32(bytes, pos);
  pos = (pos + 3) & ~std::size_t{3};
  const std::uint32_t n = U32(bytes, pos);
  files::writeFileAtomic(ordner + "/v.tmp", bytes.substr(pos + 4, n));
  DateiEntpacken(ordner + "/v.tmp", ordner + "/v.bmp");
  const std::string bmp = Lesen(ordner + "/v.bmp");
  EXPECT_EQ(static_cast<int>(bmp[28]), 24);  // bits per pixel
  return QImage(QString::fromStdString(ordner + "/v.bmp"));
}

class Projektdatei : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    qubtest::ordnerEinrichten();
    resetProjektdatei();
    MessgeraeteZuruecksetzen();
    Gitter = TGitter{};
    AnimationselementGlobaleZuruecksetzen();
    platform::messages::attachToQtEventLoop();
    NeuesHauptfenster();
    ordner = qubtest::makeTempDir("projekte");
    ziel = ordner + "/projekt.prj";
  }
  void TearDown() override {
    Schliessen();
    MessgeraeteZuruecksetzen();
    resetProjektdatei();
    AnimationselementGlobaleZuruecksetzen();
    platform::messages::detachFromQtEventLoop();
    ui::Script::clear();
    ui::Script::deactivate();
  }

  void Schliessen() {
    if (!form) return;
    form->AusgabefensterListe.AlleEntfernen();
    form.reset();
  }
  void NeuesHauptfenster() {
    Schliessen();
    form = std::make_unique<qubtest::Projektfensterattrappe>();
    form->move(10, 20);
    form->resize(900, 700);
    form->show();
    AusgabefensterAnbinden(*form);
    QApplication::processEvents();
  }
  // A fresh program as the open command leaves it: main window, stores and temp folder anew.
  void Zuruecksetzen() {
    NeuesHauptfenster();
    MessgeraeteZuruecksetzen();
    TempverzeichnisLeeren();
    // Unlike the defaults, so that an old file's reset shows.
    Gitter = TGitter{true, false, 5, 1, 1, 0};
  }

  Tgedit* Fenster(const std::string& titel) {
    auto* f = new Tgedit(*form);
    f->Ablauf().Titel = titel;
    f->parentWidget()->show();
    f->parentWidget()->setGeometry(10 + 30 * f->Fensternummer, 10, 300, 200);
    return f;
  }
  // A 20 x 10 picture of one colour as the window's background, under the given file name.
  void Bild(Tgedit* f, QRgb farbe, const std::string& datei, std::int32_t datum) {
    QImage b(20, 10, QImage::Format_RGB32);
    b.fill(farbe);
    const std::string bmp = Tempverzeichnis + "/quelle.bmp";
    b.save(QString::fromStdString(bmp), "BMP");
    DateiPacken(bmp, Bilddateiname(f->Fensternummer, ".tmp"));
    std::filesystem::remove(bmp);
    f->Ablauf().HintergrundbildZustand = 1;
    f->Hintergrundbilddatei = datei;
    f->Hintergrundbilddatum = datum;
  }
  // Window "F<i>" with the packed picture `gepackt` as its background, assigned from "bild<i>.bmp".
  Tgedit* FensterMitGepacktemBild(int i, const std::string& gepackt) {
    Tgedit* f = Fenster("F" + std::to_string(i));
    f->Ablauf().HintergrundbildZustand = 1;
    f->Hintergrundbilddatei = "bild" + std::to_string(i) + ".bmp";
    f->Hintergrundbilddatum = i;
    files::writeFileAtomic(Bilddateiname(f->Fensternummer, ".tmp"), gepackt);
    return f;
  }
  // `anzahl` user picture elements in `f`, each with the packed picture `gepackt`.
  void Benutzerbilder(Tgedit* f, int anzahl, const std::string& gepackt) {
    for (int i = 0; i < anzahl; ++i) {
      auto el = ElementartErzeugen(etBenutzerBitmap, {10 + i, 20}, {80, 60}, 0, 0xFFFFFF, false, f);
      auto* b = dynamic_cast<TBenutzerBitmap*>(el.get());
      ASSERT_NE(b, nullptr);
      files::writeFileAtomic(b->Bilddatei(), gepackt);
      f->Ablauf().Elemente.Hinzufuegen(el.release());
    }
  }
  QRgb Bildfarbe(int fenster) {
    const QImage& b =
        form->AusgabefensterListe.ElementAls<Tgedit>(fenster)->Ablauf().Hintergrundbild;
    return b.isNull() ? 0 : b.pixel(5, 5);
  }
  // A program text and the working files as every load leaves them: a save before a read then
  // writes what the save after it does.
  static void Arbeitsdateien() {
    files::writeFileAtomic(PfadTempPkp, "x := 1;\r\n");
    for (const std::string* p : {&PfadVarDat, &PfadTempDat}) LeereDateiAnlegen(*p);
    ArbeitslisteSchreiben();
    coreprogram::KernprogrammVorverarbeiten(Tempverzeichnis, std::nullopt,
                                            coreprogram::StandardSchalterzeile);
  }
  int Speichern(const std::string& pfad) {
    form->AktuellesAusgabefenster = -1;
    return ProjektdateiSchreiben(*form, pfad, true);
  }

  qubtest::Meldungsprotokoll protokoll;
  std::unique_ptr<qubtest::Projektfensterattrappe> form;
  std::string ordner, ziel;
};

template <class Ablage, class Wert>
void Fuellen(Ablage& a, int n, Wert wert) {
  a.Anlegen();
  for (int i = 0; i < n; ++i) a.Werte[i] = wert(i);
  a.Anzahl = n;
}

Real48 R(double x) { return Real48::fromDouble(x); }

TEST_F(Projektdatei, SavedLoadedAndSavedAgainIsByteIdentical) {
  Tgedit* a = Fenster("Pendel");
  Tgedit* b = Fenster("Feder");
  Tgedit* c = Fenster("Graph");
  Bild(a, qRgb(200, 0, 0), "c:\\bilder\\rot.bmp", 77);
  Bild(c, qRgb(200, 0, 0), "c:\\bilder\\rot.bmp", 77);  // the same picture
  a->Speicherreihenfolge = 2;
  b->Speicherreihenfolge = 0;
  c->Speicherreihenfolge = 1;
  // Every kind, in the form a read gives it: the reading rules have nothing left to change.
  TObjektliste arten;
  for (std::uint8_t typ = 0; typ <= 33; ++typ) {
    auto el = ElementartErzeugen(typ, {10, 20}, {80, 60}, 0, 0xFFFFFF, false, b);
    if (!el || TypcodeVonElementtyp(typ) == 255) continue;
    el->Name = "E" + std::to_string(typ);
    arten.Hinzufuegen(el.release());
  }
  TFensterdaten d;
  d.Ebenen = {{"Standardebene", {}}};
  d.Ebenen[0].Sichtbar[0] = 1;
  d.Gruppen = {{"Standardgruppe", 1}};
  ElementeAnfuegen(d, arten);
  FensterAufbauen(d, {4.93, 8}, *b, 3, Tempverzeichnis);
  ASSERT_GT(b->Ablauf().Elemente.Anzahl(), 15);
  Fuellen(ComAblagen[1].Ablagen[1], kAblagegroesse, [](int i) { return R(i * 0.5); });
  Fuellen(ComAblagen[4].Ablagen[8], 3, [](int i) { return R(-i); });
  Fuellen(MausAblagen[2].Ablagen[5], kAblagegroesse, [](int i) { return TMausbewegung{i, -i}; });
  Fuellen(CassyAblagen[1].Messwerte[1], kAblagegroesse, [](int i) {
    return TCassywert{R(i), R(-0.25 * i)};
  });
  Fuellen(CassyAblagen[8].Zaehlwerte[8], 2, [](int i) { return TCassywert{R(i + 1), R(0)}; });
  ImportSpalten = 2;
  Fuellen(ImportAblagen[2].Ablagen[3], 4, [](int i) { return R(i * 3.0); });
  form->MitWirkungsgefuege = true;
  form->WasZuerstLaden = 0;
  form->Sofortstartmodus = 1;
  Ablaufmodus = 1;
  CassyAutostart = 1;
  Gitter = TGitter{true, false, 17, 3, 4, 0x123456};
  files::writeFileAtomic(PfadKernExe, kElf);
  files::writeFileAtomic(Tempverzeichnis + "/projekt.wkn", "WKN-Dokument");
  files::writeFileAtomic(Tempverzeichnis + "/Bemerkungen.txt", "Ein Pendel.\r\n");
  files::writeFileAtomic(Tempverzeichnis + "/kern.pas", "program kern;");
  files::writeFileAtomic(PfadGrafDat, "GRAF");
  Arbeitsdateien();
  ASSERT_EQ(Speichern(ziel), 1);
  EXPECT_EQ(Projektdateiversion, Programmversion().toDouble());
  const std::string erst = Lesen(ziel);
  // 3 + kern.exe + 2 COM stores + the model document + 2 import columns with 1 store + 1 mouse
  // store + 2 CASSY-S stores.
  EXPECT_EQ(U32(erst, 36) & 0xFFFF, 13u);

  Zuruecksetzen();
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 3);
  EXPECT_EQ(Ablaufmodus, 1);
  EXPECT_EQ(Lesen(PfadKernExe), kElf);
  EXPECT_TRUE(KernExeAusDatei);
  struct stat st {};
  ASSERT_EQ(::stat(PfadKernExe.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // carried for the next save, never run
  EXPECT_EQ(Lesen(Tempverzeichnis + "/projekt.wkn"), "WKN-Dokument");
  EXPECT_EQ(ComAblagen[1].Ablagen[1].Anzahl, kAblagegroesse);
  EXPECT_EQ(CassyAblagen[1].Messwerte[1].Werte[65534], (TCassywert{R(65534), R(-0.25 * 65534)}));
  EXPECT_EQ(ImportSpalten, 2);
  EXPECT_EQ(ImportAblagen[2].Ablagen[3].Werte[3], R(9));
  EXPECT_EQ(Gitter.Weite, 17);
  // Stacking order: the window stored first is the one with stacking number 0.
  EXPECT_EQ(form->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Titel, "Feder");
  EXPECT_EQ(Bildfarbe(1), qRgb(200, 0, 0));
  EXPECT_EQ(Bildfarbe(2), qRgb(200, 0, 0));
  const std::string zweiter = qubtest::makeTempDir("wieder") + "/projekt.prj";
  ASSERT_EQ(Speichern(zweiter), 1);
  EXPECT_TRUE(Gleich(Lesen(zweiter), erst));
  EXPECT_TRUE(protokoll.meldungen().empty());
}

TEST_F(Projektdatei, EdgeCases) {
  int wirkonStarts = 0;
  bool frage = true, wirkonDa = false;
  struct Fall {
    const char* name;
    std::function<void()> vorher;                          // the project to save
    std::function<void(const std::string& bytes)> danach;  // after reading it back
  };
  const Fall faelle[] = {
      {"empty project: 3 counted blocks, no window, the white preview", [] {},
       [&](const std::string& bytes) {
         EXPECT_EQ(bytes[36], 3);
         EXPECT_EQ(bytes[37], 0);
         EXPECT_EQ(bytes[44 + e::Fensteranzahl], 0);
         const QImage v = Vorschau(bytes, ordner);
         EXPECT_EQ(v.size(), QSize(200, 148));
         EXPECT_EQ(v.pixel(0, 0), qRgb(255, 255, 255));
         bool schwarz = false;
         for (int y = 0; y < v.height(); ++y)
           for (int x = 0; x < v.width(); ++x) schwarz = schwarz || v.pixel(x, y) == qRgb(0, 0, 0);
         EXPECT_TRUE(schwarz);
       }},
      {"three windows with the same picture: one embedded, three files after reading",
       [&] {
         for (int i = 0; i < 3; ++i) Bild(Fenster("F"), qRgb(0, 90, 0), "gruen.bmp", 5);
       },
       [&](const std::string& bytes) {
         EXPECT_EQ(U32(bytes, 36) & 0xFFFF, 3u);
         const std::string b0 = Lesen(Bilddateiname(0, ".tmp"));
         EXPECT_EQ(Lesen(Bilddateiname(1, ".tmp")), b0);
         EXPECT_EQ(Lesen(Bilddateiname(2, ".tmp")), b0);
         for (int i = 0; i < 3; ++i) EXPECT_EQ(Bildfarbe(i), qRgb(0, 90, 0));
       }},
      {"two pictures, the later window lower in the stacking order",
       [&] {
         Tgedit* x = Fenster("X");
         Tgedit* y = Fenster("Y");
         Bild(x, qRgb(10, 0, 0), "x.bmp", 1);
         Bild(y, qRgb(0, 0, 10), "y.bmp", 1);
         x->Speicherreihenfolge = 1;
         y->Speicherreihenfolge = 0;
       },
       [&](const std::string&) {
         for (int i = 0; i < 2; ++i) {
           Tgedit* f = form->AusgabefensterListe.ElementAls<Tgedit>(i);
           EXPECT_EQ(Bildfarbe(i), f->Ablauf().Titel == "X" ? qRgb(10, 0, 0) : qRgb(0, 0, 10));
         }
       }},
      {"a missing picture file shares its number with no window",
       [&] {
         Tgedit* x = Fenster("ohne Datei");
         Bild(x, qRgb(1, 1, 1), "a.bmp", 1);
         std::filesystem::remove(Bilddateiname(x->Fensternummer, ".tmp"));
         Bild(Fenster("A"), qRgb(30, 0, 0), "a.bmp", 1);
         Bild(Fenster("B"), qRgb(0, 30, 0), "b.bmp", 1);
       },
       [&](const std::string&) {
         EXPECT_EQ(Bildfarbe(0), 0u);
         EXPECT_EQ(Bildfarbe(1), qRgb(30, 0, 0));
         EXPECT_EQ(Bildfarbe(2), qRgb(0, 30, 0));
       }},
      {"stacking numbers with a gap and a repeat: every window once",
       [&] {
         for (const std::uint8_t n : {7, 3, 3})
           Fenster("S" + std::to_string(n))->Speicherreihenfolge = n;
       },
       [&](const std::string&) {
         ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 3);
         EXPECT_EQ(form->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Titel, "S3");
         EXPECT_EQ(form->AusgabefensterListe.ElementAls<Tgedit>(2)->Ablauf().Titel, "S7");
       }},
      {"current window without client width: the white preview",
       [&] {
         Tgedit* f = Fenster("schmal");
         form->AktuellesAusgabefenster = 0;
         f->resize(0, f->height());
       },
       [&](const std::string& bytes) {
         EXPECT_EQ(Vorschau(bytes, ordner).size(), QSize(200, 148));
       }},
      {"immediate start: kern.exe carried, mode taken, never executable",
       [&] {
         form->Sofortstartmodus = 1;
         Ablaufmodus = 1;
         files::writeFileAtomic(PfadKernExe, kElf);
         ::chmod(PfadKernExe.c_str(), 0755);
       },
       [&](const std::string&) {
         EXPECT_EQ(Ablaufmodus, 1);
         EXPECT_EQ(form->Sofortstartmodus, 1);
         EXPECT_TRUE(KernExeAusDatei);
         EXPECT_EQ(Lesen(PfadKernExe), kElf);
         struct stat st {};
         ASSERT_EQ(::stat(PfadKernExe.c_str(), &st), 0);
         EXPECT_EQ(st.st_mode & 0777, 0600u);
       }},
      {"immediate start with a program compiled elsewhere: carried alike, compiled at first start",
       [&] {
         form->Sofortstartmodus = 0;
         Ablaufmodus = 0;
         files::writeFileAtomic(PfadKernExe, std::string("MZ\x90\0windows program", 19));
       },
       [&](const std::string&) {
         EXPECT_EQ(Ablaufmodus, 0);
         EXPECT_TRUE(KernExeAusDatei);
         EXPECT_EQ(Lesen(PfadKernExe), std::string("MZ\x90\0windows program", 19));
       }},
      {"immediate start without its program file: compiled at the first start",
       [&] {
         form->Sofortstartmodus = 1;
         Ablaufmodus = 1;
         std::filesystem::remove(PfadKernExe);
       },
       [&](const std::string&) {
         EXPECT_EQ(form->Sofortstartmodus, 1);
         EXPECT_EQ(Ablaufmodus, 255);
         EXPECT_FALSE(KernExeAusDatei);
       }},
      {"immediate start before the first compile: an ordinary project",
       [&] {
         form->Sofortstartmodus = 1;
         Ablaufmodus = 255;
       },
       [&](const std::string& bytes) {
         EXPECT_EQ(bytes[44 + e::Sofortstartmodus], '\xFF');
         EXPECT_EQ(Ablaufmodus, 255);
       }},
      {"model editor first: the main window minimised and the model editor started",
       [&] {
         form->MitWirkungsgefuege = true;
         form->WasZuerstLaden = 1;
       },
       [&](const std::string&) {
         EXPECT_TRUE(form->isMinimized());
         EXPECT_EQ(wirkonStarts, 1);
       }},
      {"load order asked: the dialog names the project and answers",
       [&] {
         wirkonDa = true;
         form->MitWirkungsgefuege = true;
         form->WasZuerstLaden = 2;
         Projektdateidienste.LadereihenfolgeFragen = [&](const std::string& pfad) {
           EXPECT_EQ(pfad, ziel);
           return 2;
         };
       },
       [&](const std::string&) { EXPECT_EQ(wirkonStarts, 1); }},
      {"load order from the open dialog: its radio buttons answer",
       [&] {
         wirkonDa = true;
         form->MitWirkungsgefuege = true;
         form->WasZuerstLaden = 2;
         frage = false;
         Projektdateidienste.LadereihenfolgeGewaehlt = [] { return 1; };
       },
       [&](const std::string&) {
         EXPECT_EQ(wirkonStarts, 0);
         EXPECT_FALSE(form->isMinimized());
       }},
      {"model editor asked first but not installed: the main program first, no question",
       [&] {
         form->MitWirkungsgefuege = true;
         form->WasZuerstLaden = 2;
         Projektdateidienste.LadereihenfolgeFragen = [](const std::string&) {
           ADD_FAILURE() << "asked";
           return 2;
         };
       },
       [&](const std::string&) {
         EXPECT_FALSE(form->isMinimized());
         EXPECT_EQ(form->WasZuerstLaden, 2);
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Zuruecksetzen();
    protokoll.leeren();
    resetProjektdatei();
    wirkonDa = false;
    wirkonStarts = 0;
    frage = true;
    f.vorher();
    Projektdateidienste.WirkonStarten = [&] { ++wirkonStarts; };
    ASSERT_EQ(ProjektdateiSchreiben(*form, ziel, true), 1);
    const std::string bytes = Lesen(ziel);
    Zuruecksetzen();
    WirkonVorhanden = wirkonDa;
    ASSERT_EQ(ProjektdateiLesen(*form, ziel, frage), 1);
    f.danach(bytes);
    EXPECT_TRUE(protokoll.meldungen().empty());
  }
}

// ---- Files of older versions, built from the layout ----

// Settings that differ from every default, with a store of each kind.
TSatz Markeneinstellungen(std::uint16_t build) {
  TSatz s(Einstellungsblockgroesse);
  s.I16(e::Links, 15);
  s.I16(e::Oben, 25);
  s.U16(e::Breite, 640);
  s.U16(e::Hoehe, 480);
  s.U8(e::Bildzwischenspeicher, 1);
  s.U8(e::Sofortstartmodus, 1);
  s.I16(e::Geschwindigkeit, 27);
  s.I32(e::ComAnzahl(1, 1), 2);
  s.U16(e::Build, build);
  s.U8(e::MitWirkungsgefuege, 1);
  s.U8(e::WasZuerstLaden, 0);
  s.U8(e::Laufmodus, 0);
  LageSchreiben(s, e::LageEditor, {1, 2, 3, 4, 0});
  LageSchreiben(s, e::LageStartwerte, {5, 6, 7, 8, 0});
  LageSchreiben(s, e::LageBereichsgrenzen, {9, 10, 11, 12, 0});
  s.U8(e::GraphendatenImmerZeichnen, 1);
  s.I32(e::ComAnzahl(2, 3), 1);
  s.U8(e::BefehlslisteOffen, 1);
  s.U8(e::ZeigeBefehle, 0);
  s.U8(e::ZeigeVariablen, 1);
  s.U8(e::ZeigeMessbefehle, 0);
  s.I32(e::Importspalten, 1);
  s.U8(e::GitterAnzeigen, 1);
  s.I32(e::Gitterweite, 33);
  LageSchreiben(s, e::LageErweiterung, {13, 14, 15, 16, 0});
  s.U8(e::GraphendatenImmerAktualisieren, 0);
  s.I32(e::ErweiterungSeite, 2);
  s.I32(e::MausAnzahl, 1);
  s.U8(e::Fliesskommaemulation, 0);
  s.I32(e::CassyMessAnzahl, 1);
  s.I32(e::CassyZaehlAnzahl + 4 * 63, 1);
  s.U8(e::CassyAutostart, 1);
  return s;
}

// A project file as the version would have written it, with the marker settings.
std::string AltesProjekt(double version, std::uint16_t build, int zusatz = 0) {
  qubtest::Projektbau p;
  p.version = version;
  p.build = build;
  p.einstellungen = Markeneinstellungen(build);
  p.kernExe = kElf;
  p.zusatz = zusatz;
  return p.bauen();
}

TEST_F(Projektdatei, EverySettingsGateJustBelowAndAtIt) {
  struct Gate {
    const char* name;
    double version;
    std::uint16_t build;
    std::function<void(bool genommen)> pruefen;
  };
  const Gate gates[] = {
      {"main window size", 4.0, 0,
       [&](bool g) { EXPECT_EQ(LageHauptfenster.width, g ? 640 : 644); }},
      {"immediate start and speed", 4.2, 0,
       [&](bool g) {
         EXPECT_EQ(form->Sofortstartmodus, g ? 1 : 255);
         EXPECT_EQ(Ablaufmodus, g ? 1 : 255);
         EXPECT_EQ(form->sgeschwindigkeit->value(), g ? 27 : 20);
         EXPECT_EQ(Lesen(PfadKernExe), g ? kElf : "<fehlt>");
       }},
      {"COM store 1", 4.3, 0,
       [&](bool g) { EXPECT_EQ(ComAblagen[1].Ablagen[1].Anzahl, g ? 2 : 0); }},
      {"model document", 4.4, 0,
       [&](bool g) {
         EXPECT_EQ(form->MitWirkungsgefuege, g);
         EXPECT_EQ(Lesen(Tempverzeichnis + "/projekt.wkn"), g ? "WKN" : "<fehlt>");
       }},
      {"run mode", 4.4, 13,
       [&](bool g) {
         EXPECT_EQ(Startmodus, g ? 0 : 2);
         EXPECT_EQ(form->KnopfUnten("boriginal"), g);
         EXPECT_EQ(form->KnopfUnten("breproduktion"), !g);
       }},
      {"window positions", 4.4, 14,
       [&](bool g) {
         EXPECT_EQ(LageEditor.left, g ? 1 : 20);
         EXPECT_EQ(LageStartwerte.left, g ? 5 : 0);
         EXPECT_EQ(LageStartwerte.top, g ? 6 : 120);
         if (g) {
           EXPECT_EQ(LageStartwerte.width, 578);  // the size rule up to 4.8/4
         }
         EXPECT_EQ(LageBereichsgrenzen.top, g ? 10 : 100);
       }},
      {"graph data always drawn", 4.4, 18,
       [&](bool g) {
         EXPECT_EQ(form->Menueleiste->Modell().Punkt("mgraphendatenimmerzeichnen").checked, g);
         EXPECT_EQ(form->Menueleiste->Modell().Punkt("mGraphendatenimmerzeichnen_runtime").checked,
                   g);
       }},
      {"COM stores 2-8", 4.4, 20,
       [&](bool g) { EXPECT_EQ(ComAblagen[2].Ablagen[3].Anzahl, g ? 1 : 0); }},
      {"editor panel", 4.4, 21,
       [&](bool g) {
         EXPECT_EQ(form->BefehlslisteOffen, g);
         EXPECT_EQ(form->ZeigeBefehle, !g);
         EXPECT_EQ(form->ZeigeVariablen, g);
         EXPECT_EQ(form->ZeigeMessbefehle, !g);
       }},
      {"import columns", 4.5, 8,
       [&](bool g) {
         EXPECT_EQ(ImportSpalten, g ? 1 : 0);
         EXPECT_EQ(ImportAblagen[1].Ablagen[1].Anzahl, g ? 1 : 0);
       }},
      {"grid", 4.6, 13,
       [&](bool g) {
         EXPECT_EQ(Gitter.Anzeigen, g);
         EXPECT_EQ(Gitter.Weite, g ? 33 : 10);
         EXPECT_EQ(Gitter.VorElementen, !g);
         EXPECT_EQ(Gitter.Farbe, g ? 0u : RGBFarbe(192, 192, 192));
       }},
      {"end of the size rule", 4.8, 4,
       [&](bool g) { EXPECT_EQ(LageStartwerte.width, g ? 7 : 578); }},
      {"extension window", 4.9, 2, [&](bool g) { EXPECT_EQ(LageErweiterung.left, g ? 13 : 20); }},
      {"kern.pas", 4.9, 7,
       [&](bool g) {
         EXPECT_EQ(Lesen(Tempverzeichnis + "/kern.pas"), g ? "program kern;" : "<fehlt>");
       }},
      {"remarks", 4.9, 11,
       [&](bool g) {
         EXPECT_EQ(form->Menueleiste->Modell().Punkt("mGraphendatenimmeraktualisieren").checked,
                   !g);
         EXPECT_EQ(Lesen(Tempverzeichnis + "/Bemerkungen.txt"), g ? "Bemerkung" : "<fehlt>");
       }},
      {"extension page", 4.9, 28, [&](bool g) { EXPECT_EQ(ErweiterungSeite, g ? 2 : 0); }},
      {"mouse stores", 4.91, 3,
       [&](bool g) { EXPECT_EQ(MausAblagen[1].Ablagen[1].Anzahl, g ? 1 : 0); }},
      {"floating-point choice", 4.92, 2,
       [&](bool g) { EXPECT_EQ(form->GenaueFehlerbehandlung, !g); }},
      {"CASSY-S stores", 4.92, 11,
       [&](bool g) {
         EXPECT_EQ(CassyAblagen[1].Messwerte[1].Anzahl, g ? 1 : 0);
         EXPECT_EQ(CassyAblagen[8].Zaehlwerte[8].Anzahl, g ? 1 : 0);
       }},
      {"CASSY-S autostart", 4.92, 12, [&](bool g) { EXPECT_EQ(CassyAutostart, g ? 1 : 0); }},
  };
  for (const Gate& gate : gates) {
    for (const bool genommen : {false, true}) {
      SCOPED_TRACE(std::string(gate.name) + (genommen ? " at the gate" : " just below"));
      // Just below: the build before, or a version before with a high build.
      const double version = genommen || gate.build > 0 ? gate.version : gate.version - 0.01;
      const std::uint16_t build =
          genommen ? gate.build : (gate.build > 0 ? std::uint16_t(gate.build - 1) : 99);
      Zuruecksetzen();
      files::writeFileAtomic(ziel, AltesProjekt(version, build));
      ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
      gate.pruefen(genommen);
    }
  }
}

// Opening a project ends a reordering left running on the windows before it.
TEST_F(Projektdatei, OpeningEndsAnUnfinishedReordering) {
  files::writeFileAtomic(ziel, AltesProjekt(4.92, 12));
  ReihenfolgeZaehler = 2;
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  EXPECT_EQ(ReihenfolgeZaehler, -1);
}

TEST_F(Projektdatei, NewerFileReadsWhatItKnowsAndSkipsTheRest) {
  files::writeFileAtomic(ziel, AltesProjekt(5.0, 1, 2));
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  ASSERT_EQ(protokoll.meldungen().size(), 1u);
  EXPECT_EQ(protokoll.meldungen()[0].art, Meldungsart::Information);
  EXPECT_EQ(CassyAutostart, 1);
  EXPECT_EQ(CassyAblagen[8].Zaehlwerte[8].Anzahl, 1);
}

TEST_F(Projektdatei, DamagedFilesGive201AndChangeNothing) {
  struct Fall {
    const char* name;
    std::function<std::string()> datei;
  };
  auto mitEinstellung = [](std::function<void(TSatz&)> aendern) {
    std::string b = AltesProjekt(4.93, 8);
    TSatz s(b.substr(44, Einstellungsblockgroesse), Einstellungsblockgroesse);
    aendern(s);
    return b.replace(44, Einstellungsblockgroesse, s.Bytes());
  };
  const Fall faelle[] = {
      {"a window count without its records",
       [&] { return mitEinstellung([](TSatz& s) { s.U8(e::Fensteranzahl, 1); }); }},
      {"51 import columns",
       [&] { return mitEinstellung([](TSatz& s) { s.I32(e::Importspalten, 51); }); }},
      {"a store count above 65535",
       [&] { return mitEinstellung([](TSatz& s) { s.I32(e::MausAnzahl + 8, 65536); }); }},
      {"a negative store count",
       [&] { return mitEinstellung([](TSatz& s) { s.I32(e::CassyZaehlAnzahl, -1); }); }},
      {"an unknown immediate-start mode",
       [&] { return mitEinstellung([](TSatz& s) { s.U8(e::Sofortstartmodus, 7); }); }},
      {"a store count without its block",
       [&] { return mitEinstellung([](TSatz& s) { s.I32(e::CassyMessAnzahl + 4, 1); }); }},
      {"items missing at the end",
       [&] {
         std::string b = AltesProjekt(4.93, 8);
         b.resize(b.size() - 20);
         for (int i = 0; i < 4; ++i) b[32 + i] = static_cast<char>(b.size() >> (8 * i));
         return b;
       }},
      {"an empty settings block",
       [] {
         ContainerSchreiber w(typname::Projekt, 0);
         w.BlockSchreiben("");
         return w.Inhalt();
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Zuruecksetzen();
    protokoll.leeren();
    Fenster("bleibt");
    Fuellen(ComAblagen[3].Ablagen[3], 5, [](int i) { return R(i); });
    form->Sofortstartmodus = 2;
    files::writeFileAtomic(ziel, f.datei());
    EXPECT_EQ(ProjektdateiLesen(*form, ziel, true), 201);
    EXPECT_EQ(form->AusgabefensterListe.Anzahl(), 1);
    EXPECT_EQ(ComAblagen[3].Ablagen[3].Anzahl, 5);
    EXPECT_EQ(form->Sofortstartmodus, 2);
    ASSERT_FALSE(protokoll.texte().empty());
    EXPECT_EQ(protokoll.texte().back(), "Datei ist beschädigt");
    // The working files the editors expect exist all the same.
    EXPECT_TRUE(std::filesystem::exists(PfadTempPwk));
    EXPECT_FALSE(MenueaufbauGesperrt);
  }
  // A settings block shorter than its fields reads the rest as zero.
  ContainerSchreiber w(typname::Projekt, 0);
  std::string kurz(12, '\0');
  kurz[e::Sofortstartmodus] = '\xFF';
  w.BlockSchreiben(kurz);
  for (int i = 0; i < 10; ++i) w.BlockSchreiben("");  // sections, kern.pas, remarks, preview
  files::writeFileAtomic(ziel, w.Inhalt());
  Zuruecksetzen();
  EXPECT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  EXPECT_FALSE(form->GenaueFehlerbehandlung);  // its byte lies beyond the block
  // Missing and foreign files.
  EXPECT_EQ(ProjektdateiLesen(*form, ziel + ".fehlt", true), 200);
  ContainerSchreiber fremd(typname::Kernprogramm, 0);
  files::writeFileAtomic(ziel, fremd.Inhalt());
  EXPECT_EQ(ProjektdateiLesen(*form, ziel, true), 202);
}

// The checking reader over every cut of a saved project and over changed length and count
// fields: a defined code, and only counts that a writer makes when it accepts.
TEST_F(Projektdatei, ReaderOverCutAndCountChangedProjects) {
  Bild(Fenster("F"), qRgb(1, 2, 3), "f.bmp", 1);
  Fuellen(ComAblagen[2].Ablagen[1], 3, [](int i) { return R(i); });
  Fuellen(MausAblagen[1].Ablagen[2], 2, [](int i) { return TMausbewegung{i, i}; });
  Fuellen(CassyAblagen[3].Zaehlwerte[1], 1, [](int) { return TCassywert{}; });
  ImportSpalten = 1;
  Fuellen(ImportAblagen[1].Ablagen[8], 2, [](int i) { return R(i); });
  ASSERT_EQ(Speichern(ziel), 1);
  const std::string bytes = Lesen(ziel);
  auto lesen = [](std::string b) {
    for (int i = 0; i < 4 && b.size() >= TDateikopf::kGroesse; ++i)
      b[32 + i] = static_cast<char>(b.size() >> (8 * i));
    ContainerLeser r;
    const int c = r.DatenOeffnen(std::move(b), typname::Projekt);
    if (c != 1) return c;
    TProjektdaten d;
    const int code = ProjektdatenLesen(r, d);
    if (code == 1) {
      EXPECT_LE(d.Fenster.size(), 255u);
      EXPECT_LE(d.Import.size(), 50u);
    }
    return code;
  };
  EXPECT_EQ(lesen(bytes), 1);
  for (std::size_t n = 0; n < bytes.size(); n += 3) {
    const int c = lesen(bytes.substr(0, n));
    EXPECT_TRUE(c == 201 || c == 1) << n;
  }
  for (std::size_t o = 40; o + 4 <= bytes.size(); o += 2)
    for (const std::uint32_t wert : {0u, 65536u, 0xFFFFFFFFu}) {
      std::string b = bytes;
      for (int i = 0; i < 4; ++i) b[o + i] = static_cast<char>(wert >> (8 * i));
      const int c = lesen(b);
      EXPECT_TRUE(c == 1 || c == 201) << o << " " << wert;
    }
}

// Address space that a read may take beyond what the process maps before it.
constexpr std::size_t kSpielraum = 256u << 20;

// A picture packed in Fast chunks of zero bytes that states 1.9 GB: a file of 2 MB, more than the
// largest picture (16384 x 16384 pixels) unpacked. The project and the output-window file that
// carry it are damaged; the read refuses it before anything is unpacked.
TEST_F(Projektdatei, APictureBombIsRefusedAsDamagedInBoundedMemory) {
  constexpr std::uint32_t kStuecke = 58000;
  const std::string stueck = StromPacken(std::string(32768, '\0'), TCompressMode::Fast).substr(8);
  const std::string voll = stueck.substr(0, stueck.size() - 3), ende = stueck.substr(voll.size());
  std::string bombe(kKennungFast);
  for (int i = 0; i < 4; ++i) bombe.push_back(static_cast<char>((kStuecke * 32768u) >> (8 * i)));
  for (std::uint32_t i = 0; i < kStuecke; ++i) bombe += voll;
  bombe += ende;
  Tgedit* f = Fenster("Bombe");
  f->Ablauf().HintergrundbildZustand = 1;
  files::writeFileAtomic(Bilddateiname(f->Fensternummer, ".tmp"), bombe);
  ASSERT_EQ(Speichern(ziel), 1);
  const std::string modul = ordner + "/bombe.out";
  ASSERT_EQ(AusgabefensterdateiSchreiben(*f, modul, true), 1);
  Zuruecksetzen();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(qubtest::runWithinAddressLimit(
                  kSpielraum,
                  [&] {
                    Tgedit* gelesen = nullptr;
                    return ProjektdateiLesen(*form, ziel, true) == 201 &&
                           AusgabefensterdateiLesen(modul, *form, gelesen) == 201 &&
                           protokoll.texte() == std::vector<std::string>(2, "Datei ist beschädigt");
                  }),
              ::testing::ExitedWithCode(0), "");
}

// Windows that show one picture share its unpacked bitmap: six windows on a picture of
// 4096 x 4096 pixels (64 MB unpacked) are read with 256 MB to spare.
TEST_F(Projektdatei, ASharedPictureIsUnpackedOnce) {
  const std::string gepackt = GrossesBildGepackt();
  ASSERT_FALSE(gepackt.empty());
  for (int i = 0; i < 6; ++i) {
    Tgedit* f = FensterMitGepacktemBild(i, gepackt);
    f->Hintergrundbilddatei = "c:\\bilder\\blau.bmp";
    f->Hintergrundbilddatum = 5;
  }
  ASSERT_EQ(Speichern(ziel), 1);
  Zuruecksetzen();
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 6);
  const uchar* bits =
      form->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Hintergrundbild.constBits();
  ASSERT_NE(bits, nullptr);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Bildfarbe(i), qRgb(0, 90, 200)) << i;
    EXPECT_EQ(form->AusgabefensterListe.ElementAls<Tgedit>(i)->Ablauf().Hintergrundbild.constBits(),
              bits)
        << i;
  }
  Zuruecksetzen();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(qubtest::runWithinAddressLimit(kSpielraum,
                                             [&] {
                                               return ProjektdateiLesen(*form, ziel, true) == 1 &&
                                                      Bildfarbe(5) == qRgb(0, 90, 200);
                                             }),
              ::testing::ExitedWithCode(0), "");
}

// The pictures are unpacked beside the making of the windows: each window still gets the one of
// its own number, windows of one number one bitmap, a damaged one none.
TEST_F(Projektdatei, EachWindowGetsThePictureOfItsNumber) {
  Tgedit* f[] = {Fenster("A"), Fenster("B"), Fenster("C"), Fenster("D")};
  Bild(f[0], qRgb(200, 0, 0), "rot.bmp", 1);
  Bild(f[1], qRgb(0, 0, 200), "blau.bmp", 2);
  Bild(f[2], qRgb(200, 0, 0), "rot.bmp", 1);
  Bild(f[3], qRgb(0, 200, 0), "gruen.bmp", 3);
  const std::string kaputt = Bilddateiname(f[3]->Fensternummer, ".tmp");
  std::string gepackt = Lesen(kaputt);
  gepackt.resize(gepackt.size() / 2);
  files::writeFileAtomic(kaputt, gepackt);
  ASSERT_EQ(Speichern(ziel), 1);
  Zuruecksetzen();
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 4);
  const QRgb farben[] = {qRgb(200, 0, 0), qRgb(0, 0, 200), qRgb(200, 0, 0), 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Bildfarbe(i), farben[i]) << i;
  const auto bits = [&](int i) {
    return form->AusgabefensterListe.ElementAls<Tgedit>(i)->Ablauf().Hintergrundbild.constBits();
  };
  EXPECT_EQ(bits(0), bits(2));
  EXPECT_NE(bits(0), bits(1));
}

// The pictures of a read share one budget (1 GiB): five windows with five pictures of the
// largest size, 8192 x 8192 pixels (256 MB each as images), read with 1.25 GiB to spare: three
// of them with their picture (a fourth and the file it is decoded from would be more than the
// budget), and the other windows are named in the read's one message.
TEST_F(Projektdatei, ThePicturesOfAReadShareOneBudget) {
  const std::string gepackt =
      StromPacken(qubtest::einBitBitmap(8192, 8192, 0x005AC8), TCompressMode::Fast);
  for (int i = 0; i < 5; ++i) FensterMitGepacktemBild(i, gepackt);
  ASSERT_EQ(Speichern(ziel), 1);
  Zuruecksetzen();
  protokoll.leeren();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(qubtest::runWithinAddressLimit(
                  1280u << 20,
                  [&] {
                    if (ProjektdateiLesen(*form, ziel, true) != 1 ||
                        form->AusgabefensterListe.Anzahl() != 5)
                      return false;
                    int mitBild = 0;
                    for (int i = 0; i < 5; ++i) mitBild += Bildfarbe(i) == qRgb(0, 90, 200);
                    const auto texte = protokoll.texte();
                    return mitBild == 3 && texte.size() == 1 &&
                           texte[0].find("brauchen zusammen mehr als 1 GB") != std::string::npos;
                  }),
              ::testing::ExitedWithCode(0), "");
}

// A window whose picture is of another kind than a BMP picture only beeps when the file is read:
// that picture is not unpacked, so it takes nothing of the read's budget. Beside it, three
// pictures of the largest size fit the budget and are all shown (with it unpacked, only two).
TEST_F(Projektdatei, APictureNoWindowShowsTakesNothingOfTheReadsBudget) {
  const std::string gepackt =
      StromPacken(qubtest::einBitBitmap(8192, 8192, 0x005AC8), TCompressMode::Fast);
  for (int i = 0; i < 4; ++i)
    FensterMitGepacktemBild(i, gepackt)->Hintergrundbildart = i == 0 ? 1 : 0;
  ASSERT_EQ(Speichern(ziel), 1);
  Zuruecksetzen();
  protokoll.leeren();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(qubtest::runWithinAddressLimit(1280u << 20,
                                             [&] {
                                               if (ProjektdateiLesen(*form, ziel, true) != 1 ||
                                                   form->AusgabefensterListe.Anzahl() != 4)
                                                 return false;
                                               bool richtig = Bildfarbe(0) == 0;
                                               for (int i = 1; i < 4; ++i)
                                                 richtig &= Bildfarbe(i) == qRgb(0, 90, 200);
                                               return richtig && protokoll.texte().empty();
                                             }),
              ::testing::ExitedWithCode(0), "");
}

// Drives the options dialog of `f` as the user does: "&Zuweisen" with `bmp`, then OK.
void PerDialogZuweisen(Td_ausgabefenster& d, Tgedit* f, const std::string& bmp) {
  QTimer warten;
  warten.setInterval(0);
  QObject::connect(&warten, &QTimer::timeout, &warten, [&] {
    if (!d.isVisible()) return;
    warten.stop();
    ui::FileDialogScript::queueOpen(QString::fromStdString(bmp));
    d.bzuweisen->click();
    d.bok->click();
  });
  warten.start();
  f->AusgabefensterOptionen();
}

// A camera photo of 8000 x 6000 pixels (larger than any window) assigned in the options dialog
// is saved with the project and shown again when it is opened, without a word.
TEST_F(Projektdatei, AFortyEightMegapixelPictureAssignedIsSavedAndShownAgain) {
  const std::string bmp = ordner + "/kamera.bmp";
  files::writeFileAtomic(bmp, qubtest::einBitBitmap(8000, 6000, 0x005AC8));
  Td_ausgabefenster& d = AusgabefensterdialogAnbinden(*form);
  ui::FileDialogScript::clear();
  Tgedit* f = Fenster("Foto");
  PerDialogZuweisen(d, f, bmp);
  ASSERT_EQ(f->Ablauf().HintergrundbildZustand, 1);
  ASSERT_EQ(f->Ablauf().Hintergrundbild.size(), QSize(8000, 6000));
  ASSERT_EQ(Speichern(ziel), 1);

  Zuruecksetzen();
  protokoll.leeren();
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 1);
  const QImage& bild = form->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Hintergrundbild;
  EXPECT_EQ(bild.size(), QSize(8000, 6000));
  EXPECT_EQ(Bildfarbe(0), qRgb(0, 90, 200));
  EXPECT_EQ(bild.isNull() ? 0 : bild.pixel(7999, 5999), qRgb(0, 90, 200));
  EXPECT_TRUE(protokoll.meldungen().empty());
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// A file whose pictures are not shown (one over the picture limit by its pixels; one whose
// stream states more bytes than the largest picture, which no longer refuses it for its length,
// but holds two) is no damaged file: it opens, those windows go without their picture, one
// message names them and why, and saving again writes the file back byte for byte.
TEST_F(Projektdatei, APictureOverTheLimitOpensWithoutItIsToldOnceAndIsSavedBackUnchanged) {
  Tgedit* f[] = {Fenster("Riesig"), Fenster("Klein"), Fenster("Angeblich riesig")};
  Bild(f[1], qRgb(0, 0, 200), "blau.bmp", 2);
  f[0]->Ablauf().HintergrundbildZustand = 1;
  f[0]->Hintergrundbilddatei = "riesig.bmp";
  f[0]->Hintergrundbilddatum = 1;
  files::writeFileAtomic(
      Bilddateiname(f[0]->Fensternummer, ".tmp"),
      StromPacken(qubtest::einBitBitmap(8193, 8192, 0xC80000), TCompressMode::Fast));
  f[2]->Ablauf().HintergrundbildZustand = 1;
  f[2]->Hintergrundbilddatei = "angeblich.bmp";
  f[2]->Hintergrundbilddatum = 3;
  std::string angeblich = StromPacken("BM", TCompressMode::Good);
  const auto angegeben = static_cast<std::uint32_t>(kBildbudget + 1);
  for (int i = 0; i < 4; ++i) angeblich[4 + i] = static_cast<char>(angegeben >> (8 * i));
  files::writeFileAtomic(Bilddateiname(f[2]->Fensternummer, ".tmp"), angeblich);
  Arbeitsdateien();
  ASSERT_EQ(Speichern(ziel), 1);
  const std::string erst = Lesen(ziel);

  Zuruecksetzen();
  protokoll.leeren();
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 3);
  int gezeigt = 0;
  for (int i = 0; i < 3; ++i) {
    Tgedit* g = form->AusgabefensterListe.ElementAls<Tgedit>(i);
    EXPECT_EQ(g->Ablauf().HintergrundbildZustand, 1);
    const bool blau = Bildfarbe(i) == qRgb(0, 0, 200);
    EXPECT_EQ(blau, g->Ablauf().Titel == "Klein") << g->Ablauf().Titel;
    gezeigt += !g->Ablauf().Hintergrundbild.isNull();
  }
  EXPECT_EQ(gezeigt, 1);
  ASSERT_EQ(protokoll.meldungen().size(), 1u);
  const std::string& text = protokoll.meldungen()[0].text;
  for (const char* teil : {"„Riesig“: das Hintergrundbild (größer als 67.108.864 Bildpunkte",
                           "„Angeblich riesig“: das Hintergrundbild (Fehler beim Laden"})
    EXPECT_NE(text.find(teil), std::string::npos) << teil << "\n" << text;
  EXPECT_EQ(text.find("Klein"), std::string::npos);

  const std::string zweiter = qubtest::makeTempDir("wieder") + "/projekt.prj";
  ASSERT_EQ(Speichern(zweiter), 1);
  EXPECT_TRUE(Gleich(Lesen(zweiter), erst));
  EXPECT_EQ(protokoll.meldungen().size(), 1u);
}

// However the unpacking of a picture fails, its task ends with no picture and its reason: the
// read never waits for ever.
TEST_F(Projektdatei, APictureFailingInAnyWayEndsItsTask) {
  struct Fall {
    const char* was;
    std::function<void()> werfen;
    TBildauslassung grund;
  };
  const Fall faelle[] = {
      {"runtime_error", [] { throw std::runtime_error("kaputt"); }, TBildauslassung::Fehler},
      {"bad_alloc", [] { throw std::bad_alloc(); }, TBildauslassung::Speicher},
      {"no exception class", [] { throw 7; }, TBildauslassung::Fehler},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.was);
    const std::vector<std::pair<std::uint8_t, std::optional<std::string>>> bilder = {
        {1, "a"}, {2, "b"}, {3, "c"}};
    TEntpackbudget budget(1000);
    TBilderInArbeit arbeit(bilder, budget,
                           [&](std::string_view gepackt, TEntpackbudget*) -> TEntpacktesBild {
                             if (gepackt == "b") fall.werfen();
                             QImage bild(2, 2, QImage::Format_RGB32);
                             bild.fill(Qt::red);
                             return {bild, std::nullopt};
                           });
    for (std::uint8_t n = 1; n <= 3; ++n) {
      const auto* bild = arbeit.Bild(n);
      ASSERT_NE(bild, nullptr);
      ASSERT_EQ(bild->wait_for(std::chrono::seconds(30)), std::future_status::ready) << int(n);
      EXPECT_EQ(bild->get().bild.isNull(), n == 2);
      EXPECT_EQ(bild->get().grund, n == 2 ? std::optional(fall.grund) : std::nullopt);
    }
  }
}

// A project of 40 user pictures of 4096 x 4000 pixels (62.5 MiB each as images, 2.6 GB
// together) opens within the read's budget: the elements that fit show their picture (the last
// of them with the file it is decoded from beside it), the others go without, and the one
// message says how many of the window's pictures were left out.
TEST_F(Projektdatei, ManyUserPicturesStayWithinTheReadsBudget) {
  const std::string gepackt =
      StromPacken(qubtest::einBitBitmap(4096, 4000, 0x005AC8), TCompressMode::Fast);
  ASSERT_NO_FATAL_FAILURE(Benutzerbilder(Fenster("Bilder"), 40, gepackt));
  ASSERT_EQ(Speichern(ziel), 1);
  Zuruecksetzen();
  protokoll.leeren();
  const std::uint64_t passen = kLesebudget / (std::uint64_t{4096} * 4000 * 4);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(qubtest::runWithinAddressLimit(
                  1280u << 20,
                  [&] {
                    if (ProjektdateiLesen(*form, ziel, true) != 1 ||
                        form->AusgabefensterListe.Anzahl() != 1)
                      return false;
                    const TObjektliste& el =
                        form->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Elemente;
                    std::uint64_t geladen = 0;
                    for (int i = 0; i < el.Anzahl(); ++i)
                      if (const auto* b = dynamic_cast<const TBenutzerBitmap*>(el.Element(i)))
                        geladen += b->BildGeladen();
                    const auto texte = protokoll.texte();
                    const std::string erwartet =
                        "„Bilder“: die Bilder von " + std::to_string(40 - geladen) +
                        " Elementen (die Bilder der Datei brauchen zusammen";
                    return el.Anzahl() == 40 && geladen == passen && texte.size() == 1 &&
                           texte[0].find(erwartet) != std::string::npos;
                  }),
              ::testing::ExitedWithCode(0), "");
}

// CPU time of the whole process so far, in ms.
double ProzesszeitMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A project of 40 user pictures, each an icon whose directory says 16 x 16 while its PNG holds
// 8000 x 8000 pixels (256 MB each as images, a few KB packed): the size is learned from the PNG
// before anything is decoded, so the project opens in well under a second of CPU, no picture is
// shown and the one message names the window's 40 pictures and why.
TEST_F(Projektdatei, UserPicturesUnderstatingTheirSizeAreNeverDecoded) {
  QImage gross(8000, 8000, QImage::Format_RGB888);
  gross.fill(qRgb(0, 90, 200));
  QByteArray png;
  QBuffer puffer(&png);
  puffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(gross.save(&puffer, "PNG"));
  gross = QImage();
  std::string icon("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14);
  for (const auto v : {std::uint32_t(png.size()), 22u})
    for (int i = 0; i < 4; ++i) icon += static_cast<char>(v >> (8 * i));
  icon += png.toStdString();
  const std::string gepackt = StromPacken(icon, TCompressMode::Fast);
  ASSERT_NO_FATAL_FAILURE(Benutzerbilder(Fenster("Bilder"), 40, gepackt));
  ASSERT_EQ(Speichern(ziel), 1);
  Zuruecksetzen();
  protokoll.leeren();
  const double anfang = ProzesszeitMs();
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  EXPECT_LT(ProzesszeitMs() - anfang, 1000.0 * qubtest::timeFactor());
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 1);
  const TObjektliste& el = form->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Elemente;
  ASSERT_EQ(el.Anzahl(), 40);
  for (int i = 0; i < el.Anzahl(); ++i) {
    const auto* b = dynamic_cast<const TBenutzerBitmap*>(el.Element(i));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->BildGeladen()) << i;
  }
  const auto texte = protokoll.texte();
  ASSERT_EQ(texte.size(), 1u);
  EXPECT_NE(texte[0].find("„Bilder“: die Bilder von 40 Elementen (die Datei gibt die Größe des "
                          "Bildes nicht richtig an)"),
            std::string::npos)
      << texte[0];
}

// A project whose user pictures would cost far more to decode than their pixels (a JPEG of
// thousands of empty scans, an SVG of a large body) opens without decoding them: the one
// message names them and why, and their packed files stay for the next save. A PNG whose
// texts would inflate to megabytes shows, its texts left alone.
TEST_F(Projektdatei, UserPicturesCostingFarMoreThanTheirPixelsAreLeftOutAndNamed) {
  using namespace bilddateien;
  QImage klein(16, 16, QImage::Format_RGB32);
  klein.fill(qRgb(0, 90, 200));
  Tgedit* f = Fenster("Bilder");
  std::vector<std::string> gepackt;
  for (const std::string& bild :
       {Jpeg(klein, kAlleScans), Svg(20000),
        MitChunks(Kodiert(klein, "PNG"), ZText("a", std::string(4 << 20, 'z')))}) {
    gepackt.push_back(StromPacken(bild, TCompressMode::Fast));
    ASSERT_NO_FATAL_FAILURE(Benutzerbilder(f, 1, gepackt.back()));
  }
  ASSERT_EQ(Speichern(ziel), 1);
  Zuruecksetzen();
  protokoll.leeren();
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 1);
  const TObjektliste& el = form->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Elemente;
  ASSERT_EQ(el.Anzahl(), 3);
  for (int i = 0; i < 3; ++i) {
    const auto* b = dynamic_cast<const TBenutzerBitmap*>(el.Element(i));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->BildGeladen(), i == 2) << i;
    // Kept as it came, for the next save.
    EXPECT_EQ(files::readFile(b->Bilddatei()), gepackt[std::size_t(i)]) << i;
  }
  const auto texte = protokoll.texte();
  ASSERT_EQ(texte.size(), 1u);
  for (const char* teil :
       {"„Bilder“: das Bild eines Elements (die Datei enthält weit mehr Daten, als ein Bild",
        "„Bilder“: das Bild eines Elements (diese Bildart wird nicht gelesen"})
    EXPECT_NE(texte[0].find(teil), std::string::npos) << teil << "\n" << texte[0];
}

// A project of three user pictures each of which would cost its decoder far more than its
// pixels opens without showing them: the one message names all three and why, and their packed
// files stay for the next save. JPEGs that send a first pass or a refinement again (over
// coefficients of the largest magnitude in arithmetic coding, also within the bound of
// coefficient passes; with Huffman codes) are decoded at full cost each time; PNG files whose image
// data go on far after their rows (plain, interlaced at 16 bits, inside an icon) would be inflated
// to their end; GIF pictures far larger than their screens (plain, interlaced, wide) would be
// expanded up to their last row on the screen. PNG files whose image data are empty deflate
// blocks (with code tables, of fixed codes, stored) would cost inflating each block twice.
// Bitmaps whose run-length data go on for megabytes past their rows would be walked to their end.
TEST_F(Projektdatei, UserPicturesOfCostlyLayoutsAreLeftOutAndNamed) {
  using namespace bilddateien;
  QImage verlauf(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) verlauf.setPixel(x, y, qRgb(x * 4, y * 4, 90));
  const struct Fall {
    const char* art;
    std::vector<std::string> bilder;
  } faelle[] = {
      {"JPEG, erste Durchgaenge nochmal",
       {JpegGrosseKoeffizienten(64, 48, JpegErstePaesse(), 1, 2),
        JpegGrosseKoeffizienten(80, 48, JpegErstePaesse(), 1, 2),
        JpegGrosseKoeffizienten(96, 48, JpegErstePaesse(), 1, 2)}},
      {"JPEG, 4:4:4, erste Durchgaenge im Rahmen der Koeffizienten nochmal",
       {JpegErstePaesseNochmal(64, 48), JpegErstePaesseNochmal(80, 48),
        JpegErstePaesseNochmal(96, 48)}},
      {"JPEG, Huffman, ein erster Durchgang nochmal",
       {JpegGrosseKoeffizienten(64, 48, JpegErstePaesse(), 1, 1, {false, false}),
        JpegGrosseKoeffizienten(64, 48, JpegErstePaesse(), 0, 1, {false, true}),
        JpegGrosseKoeffizienten(96, 48, JpegErstePaesse(), 3, 1, {false, false})}},
      {"JPEG, Verfeinerungen nochmal im Rahmen der Koeffizienten",
       {JpegVerfeinert(verlauf, 10), JpegVerfeinert(verlauf, 7), JpegVerfeinert(verlauf, 5)}},
      {"PNG, Daten nach den Zeilen",
       {Png(verlauf, false, false, 8192, 8 << 20), Png(verlauf, true, true, 4096, 8 << 20),
        Icon(64, 64, Png(verlauf, false, false, 8192, 8 << 20))}},
      {"GIF, Bild weit groesser als sein Schirm",
       {giffaelle::LangeLaeufeGif(65535, 65535, 16, 16, false, 1'600'000),
        giffaelle::LangeLaeufeGif(65535, 65535, 16, 16, true, 1'600'000),
        giffaelle::LangeLaeufeGif(65535, 2048, 16, 2048, false, 1'600'000)}},
      {"PNG, leere Bloecke",
       {PngLeererBloecke(verlauf, Blockart::Tabellen, 1000),
        PngLeererBloecke(verlauf, Blockart::Fest, 200'000, true, true),
        Icon(64, 64, PngLeererBloecke(verlauf, Blockart::Gespeichert, 100'000))}},
      {"BMP, Laeufe ueber die Zeilen hinaus",
       {bitmapfaelle::Datei(64, 64, 8, 1, bitmapfaelle::Palette(252),
                            bitmapfaelle::LaufzeilenBis(64, 64, 8 << 20), 54 + 1024, 0),
        bitmapfaelle::Datei(64, 64, 8, 1, bitmapfaelle::Palette(252),
                            bitmapfaelle::LaufzeilenBis(64, 64, 4 << 20), 54 + 1024, 0),
        bitmapfaelle::Datei(64, 64, 8, 1, bitmapfaelle::Palette(252),
                            bitmapfaelle::LaufzeilenBis(64, 64, 2 << 20), 54 + 1024, 0)}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.art);
    Zuruecksetzen();
    Tgedit* f = Fenster("Bilder");
    std::vector<std::string> gepackt;
    for (const std::string& bild : fall.bilder) {
      gepackt.push_back(StromPacken(bild, TCompressMode::Fast));
      ASSERT_NO_FATAL_FAILURE(Benutzerbilder(f, 1, gepackt.back()));
    }
    ASSERT_EQ(Speichern(ziel), 1);
    Zuruecksetzen();
    protokoll.leeren();
    ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
    ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 1);
    const TObjektliste& el = form->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Elemente;
    ASSERT_EQ(el.Anzahl(), 3);
    for (int i = 0; i < 3; ++i) {
      const auto* b = dynamic_cast<const TBenutzerBitmap*>(el.Element(i));
      ASSERT_NE(b, nullptr);
      EXPECT_FALSE(b->BildGeladen()) << i;
      EXPECT_EQ(files::readFile(b->Bilddatei()), gepackt[std::size_t(i)]) << i;
    }
    const auto texte = protokoll.texte();
    ASSERT_EQ(texte.size(), 1u);
    EXPECT_NE(texte[0].find("„Bilder“: die Bilder von 3 Elementen (die Datei enthält weit mehr "
                            "Daten, als ein Bild"),
              std::string::npos)
        << texte[0];
  }
}

// A project of user pictures as common tools write them, assigned by "&Zuweisen", opens and shows
// each with the pixels "&Zuweisen" showed, and their packed files are kept byte for byte for the
// next save: an animated PNG of 24 photo-like frames, a PNG with 3 MB of workflow text before its
// image data, a JPEG with 5 MB of XMP before its frame, a GIF of 300 frames, an icon of a 16 x 16
// and a 1024 x 1024 PNG; and bitmaps, PNG and JPEG files and icons followed by megabytes (all were
// left out). Each is unpacked no further than its reader reads.
TEST_F(Projektdatei, UserPicturesAsToolsWriteThemOpenAndShow) {
  using namespace bilddateien;
  using namespace werkzeugbilder;
  std::vector<QImage> bilder;
  for (std::uint32_t i = 0; i < 24; ++i) bilder.push_back(Fotoartig(320, 240, i + 1));
  QImage wenigeFarben(80, 60, QImage::Format_RGB32);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) wenigeFarben.setPixel(x, y, qRgb(x / 5 * 16, y / 4 * 16, 90));
  const QImage verlauf = Fotoartig(64, 64);
  const std::string dateien[] = {
      AnimiertesPng(bilder),
      PngMitText(Kodiert(Fotoartig(64, 48), "PNG"), 3 << 20),
      JpegMitXmp(Kodiert(Fotoartig(640, 480), "JPEG"), 5 << 20),
      GifAnimation(wenigeFarben, 300),
      IconZweierPngs(Fotoartig(16, 16), Fotoartig(1024, 1024, 5)),
      Kodiert(verlauf, "BMP") + std::string(8 << 20, '\0'),
      Kodiert(verlauf, "PNG") + std::string(8 << 20, '\0'),
      Jpeg(verlauf) + std::string(8 << 20, 'j'),
      Icon(64, 64, Kodiert(verlauf, "PNG")) + std::string(8 << 20, '\0'),
  };
  Tgedit* f = Fenster("Bilder");
  const std::string quelle = qubtest::makeTempDir("quellen") + "/bild";
  std::vector<QImage> gezeigt;
  std::vector<std::string> gepackt;
  for (const std::string& datei : dateien) {
    auto el = ElementartErzeugen(etBenutzerBitmap, {10, 20}, {80, 60}, 0, 0xFFFFFF, false, f);
    auto* b = dynamic_cast<TBenutzerBitmap*>(el.get());
    ASSERT_NE(b, nullptr);
    files::writeFileAtomic(quelle, datei);
    const TBildersetzung z = GepacktesBildErsetzen(quelle, b->Bilddatei());
    ASSERT_EQ(z.ergebnis, TBildersetzung::Ersetzt) << gezeigt.size();
    gezeigt.push_back(z.bild.image());
    gepackt.push_back(*files::readFile(b->Bilddatei()));
    f->Ablauf().Elemente.Hinzufuegen(el.release());
  }
  ASSERT_EQ(Speichern(ziel), 1);
  Zuruecksetzen();
  protokoll.leeren();
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  EXPECT_TRUE(protokoll.texte().empty());
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 1);
  const TObjektliste& el = form->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Elemente;
  ASSERT_EQ(el.Anzahl(), int(std::size(dateien)));
  for (int i = 0; i < el.Anzahl(); ++i) {
    const auto* b = dynamic_cast<const TBenutzerBitmap*>(el.Element(i));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Bild().image(), gezeigt[std::size_t(i)]) << i;
    EXPECT_EQ(files::readFile(b->Bilddatei()), gepackt[std::size_t(i)]) << i;
  }
}

// A project of three windows whose background bitmaps hold far more than their pixels need or
// read (16 MB behind the pixels in either stream format, run-length data that go on for 16 MB past
// their rows) opens in well under a second of CPU: the bitmaps followed by megabytes show, unpacked
// no further than their reader reads, the one of long runs is left out and the message names it;
// their packed files are saved back unchanged.
TEST_F(Projektdatei, BackgroundBitmapsHoldingFarMoreThanTheirPixelsNeedAreLeftOutAndNamed) {
  QImage verlauf(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) verlauf.setPixel(x, y, qRgb(x * 4, y * 5, 90));
  const std::string bmp = bilddateien::Kodiert(verlauf, "BMP");
  const std::string laeufe = bitmapfaelle::LaufzeilenBis(64, 64, 16 << 20);
  const std::string gepackt[] = {
      StromPacken(bmp + std::string(16 << 20, '\0'), TCompressMode::Fast),
      StromPacken(bmp + std::string(16 << 20, '\0'), TCompressMode::Good),
      StromPacken(bitmapfaelle::Datei(64, 64, 8, 1, bitmapfaelle::Palette(252), laeufe, 54 + 1024,
                                      static_cast<std::uint32_t>(laeufe.size())),
                  TCompressMode::Fast),
  };
  const char* titel[] = {"Fast", "Good", "Laeufe"};
  for (int i = 0; i < 3; ++i) {
    Tgedit* f = Fenster(titel[i]);
    f->Ablauf().HintergrundbildZustand = 1;
    f->Hintergrundbilddatei = std::string(titel[i]) + ".bmp";
    f->Hintergrundbilddatum = 1;
    files::writeFileAtomic(Bilddateiname(f->Fensternummer, ".tmp"), gepackt[i]);
  }
  Arbeitsdateien();
  ASSERT_EQ(Speichern(ziel), 1);
  const std::string erst = Lesen(ziel);
  Zuruecksetzen();
  protokoll.leeren();
  const double anfang = ProzesszeitMs();
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  EXPECT_LT(ProzesszeitMs() - anfang, 1000.0 * qubtest::timeFactor());
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(form->AusgabefensterListe.ElementAls<Tgedit>(i)->Ablauf().Hintergrundbild.size(),
              i < 2 ? QSize(64, 48) : QSize(0, 0))
        << i;
  ASSERT_EQ(protokoll.meldungen().size(), 1u);
  const std::string& text = protokoll.meldungen()[0].text;
  for (const char* name : titel)
    EXPECT_EQ(
        text.find(std::string("„") + name +
                  "“: das Hintergrundbild (die Datei enthält weit mehr Daten") != std::string::npos,
        std::string_view(name) == "Laeufe")
        << name << "\n"
        << text;
  const std::string zweiter = qubtest::makeTempDir("wieder") + "/projekt.prj";
  ASSERT_EQ(Speichern(zweiter), 1);
  EXPECT_TRUE(Gleich(Lesen(zweiter), erst));
}

// A project of three GIF user pictures whose codes stand for runs of thousands of pixels (a
// megabyte of them for 16 x 16 pixels, also on a screen of 2048 x 2048, and for 1024 x 1024
// pixels) opens in well under a second of CPU and shows them: their decoding stops at their
// pixels.
TEST_F(Projektdatei, GifPicturesOfLongCodeRunsOpenAtTheCostOfTheirPixels) {
  Tgedit* f = Fenster("Bilder");
  const std::pair<int, int> seiten[] = {{16, 16}, {16, 2048}, {1024, 1024}};
  for (const auto& [bild, schirm] : seiten) {
    const std::string gif = giffaelle::LangeLaeufeGif(bild, schirm, 1'000'000);
    ASSERT_NO_FATAL_FAILURE(Benutzerbilder(f, 1, StromPacken(gif, TCompressMode::Fast)));
  }
  ASSERT_EQ(Speichern(ziel), 1);
  Zuruecksetzen();
  protokoll.leeren();
  const double anfang = ProzesszeitMs();
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  EXPECT_LT(ProzesszeitMs() - anfang, 1000.0 * qubtest::timeFactor());
  const TObjektliste& el = form->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Elemente;
  ASSERT_EQ(el.Anzahl(), 3);
  for (int i = 0; i < 3; ++i) {
    const auto* b = dynamic_cast<const TBenutzerBitmap*>(el.Element(i));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->BildGeladen()) << i;
    const QImage bild = b->Bild().image();
    const int schirm = seiten[i].second;
    EXPECT_EQ(bild.size(), QSize(schirm, schirm)) << i;
    EXPECT_EQ(bild.pixel(0, 0), qRgb(0, 0, 120)) << i;
  }
  EXPECT_TRUE(protokoll.texte().empty());
}

// A user picture whose JPEG or GIF file lost its last bytes shows what its data gives, a JPEG
// sequential or progressive; one whose bytes give no picture (damaged, cut inside its headers) is
// left out and named like those left out for their cost, each with its reason.
TEST_F(Projektdatei, PicturesCutShortShowAndEveryPictureLeftOutIsNamed) {
  using namespace bilddateien;
  QImage farbig(40, 24, QImage::Format_RGB32);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) farbig.setPixel(x, y, qRgb(x * 6, y * 10, 120));
  const std::string jpeg = Jpeg(farbig);
  // Of the same size, in colours a GIF file holds.
  QImage stufen(40, 24, QImage::Format_RGB32);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) stufen.setPixel(x, y, qRgb(x / 8 * 60, y / 8 * 80, 120));
  const std::string gif = Gif(stufen);
  Tgedit* f = Fenster("Bilder");
  struct Fall {
    std::string bytes;
    bool gezeigt;
  };
  const Fall faelle[] = {
      {OhneEnde(jpeg), true},
      {OhneEnde(JpegGeschrieben(farbig, {3, true, {}, false})), true},
      {jpeg.substr(0, 40), false},
      {"das ist kein Bild", false},
      {JpegVerfeinert(farbig, 100), false},
      {gif.substr(0, gif.size() - 2), true},
      {gif.substr(0, gif.size() / 2), true},
  };
  for (const Fall& fall : faelle)
    ASSERT_NO_FATAL_FAILURE(Benutzerbilder(f, 1, StromPacken(fall.bytes, TCompressMode::Fast)));
  ASSERT_EQ(Speichern(ziel), 1);
  Zuruecksetzen();
  protokoll.leeren();
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  const TObjektliste& el = form->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Elemente;
  ASSERT_EQ(el.Anzahl(), int(std::size(faelle)));
  for (int i = 0; i < int(std::size(faelle)); ++i) {
    const auto* b = dynamic_cast<const TBenutzerBitmap*>(el.Element(i));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->BildGeladen(), faelle[i].gezeigt) << i;
    if (b->BildGeladen()) {
      EXPECT_EQ(b->Bild().image().size(), farbig.size()) << i;
    }
  }
  const auto texte = protokoll.texte();
  ASSERT_EQ(texte.size(), 1u);
  for (const char* teil :
       {"„Bilder“: die Bilder von 2 Elementen (Fehler beim Laden des Bildes)",
        "„Bilder“: das Bild eines Elements (die Datei enthält weit mehr Daten, als ein Bild"})
    EXPECT_NE(texte[0].find(teil), std::string::npos) << teil << "\n" << texte[0];
}

// Four windows with pictures of the largest size as 32-bit bitmaps (256 MB each unpacked, and
// 256 MB each as images): the read holds at most its budget at once, the unpacked files and the
// pictures being decoded from them counted. Three fit, whichever thread unpacks them; the
// fourth window goes without and is named in the one message.
TEST_F(Projektdatei, AReadHoldsNoMoreThanItsBudgetAtOnce) {
  {
    std::string bmp = qubtest::bmpKopf(8192, 8192, 32, 8192u * 8192u * 4, {});
    bmp.resize(bmp.size() + std::size_t{8192} * 8192 * 4, '\x40');
    const std::string gepackt = StromPacken(bmp, TCompressMode::Fast);
    for (int i = 0; i < 4; ++i) FensterMitGepacktemBild(i, gepackt);
  }
  ASSERT_EQ(Speichern(ziel), 1);
  Zuruecksetzen();
  protokoll.leeren();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(qubtest::runWithinAddressLimit(
                  std::size_t{4} << 30,
                  [&] {
                    int gelesen = 0;
                    const std::uint64_t zuwachs = qubtest::peakResidentGrowth(
                        [&] { gelesen = ProjektdateiLesen(*form, ziel, true); });
                    // What the read holds beside its pictures stays small (about 64 MB
                    // measured, against 1.5 GB when the files were not counted).
                    if (gelesen != 1 || zuwachs > kLesebudget + (128u << 20)) {
                      std::fprintf(stderr, "read %d, peak growth %llu MB\n", gelesen,
                                   static_cast<unsigned long long>(zuwachs >> 20));
                      return false;
                    }
                    const auto texte = protokoll.texte();
                    int ohne = 0;
                    for (int i = 0; i < 4; ++i) {
                      Tgedit* g = form->AusgabefensterListe.ElementAls<Tgedit>(i);
                      const bool genannt =
                          texte.size() == 1 &&
                          texte[0].find("„" + g->Ablauf().Titel + "“") != std::string::npos;
                      if (g->Ablauf().Hintergrundbild.isNull() != genannt) return false;
                      ohne += genannt;
                    }
                    std::fprintf(stderr, "peak growth %llu MB, %d left out\n",
                                 static_cast<unsigned long long>(zuwachs >> 20), ohne);
                    return ohne == 1;
                  }),
              ::testing::ExitedWithCode(0), "");
}

// Two windows given one picture file in the options dialog: the project embeds it once, and
// both windows show it again after the reopening, with their titles.
TEST_F(Projektdatei, OnePictureFileAssignedToTwoWindowsIsEmbeddedOnce) {
  QImage b(9, 6, QImage::Format_RGB32);
  b.fill(qRgb(0, 160, 60));
  const std::string bmp = ordner + "/gruen.bmp";
  ASSERT_TRUE(b.save(QString::fromStdString(bmp), "BMP"));
  Td_ausgabefenster& d = AusgabefensterdialogAnbinden(*form);
  ui::FileDialogScript::clear();
  Tgedit* fenster[] = {Fenster("Links"), Fenster("Rechts")};
  for (Tgedit* f : fenster) {
    PerDialogZuweisen(d, f, bmp);
    ASSERT_EQ(f->Ablauf().HintergrundbildZustand, 1);
  }
  EXPECT_EQ(fenster[0]->Hintergrundbilddatum, fenster[1]->Hintergrundbilddatum);
  ASSERT_EQ(Speichern(ziel), 1);
  EXPECT_EQ(fenster[0]->Hintergrundbildnummer, 1);
  EXPECT_EQ(fenster[1]->Hintergrundbildnummer, 1);
  EXPECT_TRUE(ui::Script::boxes().empty());

  Zuruecksetzen();
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  ASSERT_EQ(form->AusgabefensterListe.Anzahl(), 2);
  const std::string titel[] = {"Links", "Rechts"};
  for (int i = 0; i < 2; ++i) {
    Tgedit* f = form->AusgabefensterListe.ElementAls<Tgedit>(i);
    EXPECT_EQ(f->Ablauf().Titel, titel[i]);
    EXPECT_EQ(f->Ablauf().HintergrundbildZustand, 1);
    EXPECT_EQ(Bildfarbe(i), qRgb(0, 160, 60)) << i;
    EXPECT_EQ(f->Hintergrundbilddatei, bmp);
  }
  // One embedded picture: the windows share its one unpacked bitmap.
  EXPECT_EQ(form->AusgabefensterListe.ElementAls<Tgedit>(0)->Ablauf().Hintergrundbild.constBits(),
            form->AusgabefensterListe.ElementAls<Tgedit>(1)->Ablauf().Hintergrundbild.constBits());
}

TEST_F(Projektdatei, MainWindowLargerThanTheDesktopIsKeptToIt) {
  qubtest::Projektbau p;
  p.einstellungen.U8(e::Sofortstartmodus, 255);
  p.einstellungen.U16(e::Breite, 65535);
  p.einstellungen.U16(e::Hoehe, 65535);
  files::writeFileAtomic(ziel, p.bauen());
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
  EXPECT_EQ(LageHauptfenster.width, 65535);
  EXPECT_LE(form->size().width(), GroessteFenstergroesse().width());
  EXPECT_LE(form->size().height(), GroessteFenstergroesse().height());
}

// The stored bounds are the normal geometry; the stored flag decides the state. A window that is
// maximised and is to stay so never leaves that state and keeps its full layout.
TEST_F(Projektdatei, StoredBoundsAreTheNormalGeometryAndAMaximisedWindowStaysSo) {
  struct Zustandswechsel : QObject {
    int anzahl = 0;
    bool eventFilter(QObject*, QEvent* ereignis) override {
      if (ereignis->type() == QEvent::WindowStateChange) ++anzahl;
      return false;
    }
  };
  const struct {
    const char* name;
    bool vorherMaximiert;
    bool gespeichertMaximiert;
  } faelle[] = {
      {"maximised stays maximised", true, true},
      {"normal becomes maximised", false, true},
      {"maximised is restored", true, false},
      {"normal stays normal", false, false},
  };
  const QRect normal(30, 40, 907, 445);
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    NeuesHauptfenster();
    form->showMaximized();
    ASSERT_TRUE(qubtest::waitFor([&] { return form->size() != QSize(900, 700); }));
    const QSize voll = form->size();
    const QSize mdiVoll = form->mdiArea()->size();
    if (!f.vorherMaximiert) {
      form->showNormal();
      ASSERT_TRUE(qubtest::waitFor([&] { return form->size() == QSize(900, 700); }));
    }
    qubtest::Projektbau p;
    p.einstellungen.U8(e::Sofortstartmodus, 255);
    p.einstellungen.I16(e::Links, static_cast<std::int16_t>(normal.x()));
    p.einstellungen.I16(e::Oben, static_cast<std::int16_t>(normal.y()));
    p.einstellungen.U16(e::Breite, static_cast<std::uint16_t>(normal.width()));
    p.einstellungen.U16(e::Hoehe, static_cast<std::uint16_t>(normal.height()));
    p.einstellungen.U8(e::Maximiert, f.gespeichertMaximiert ? 1 : 0);
    files::writeFileAtomic(ziel, p.bauen());
    Zustandswechsel wechsel;
    form->installEventFilter(&wechsel);
    ASSERT_EQ(ProjektdateiLesen(*form, ziel, true), 1);
    form->removeEventFilter(&wechsel);
    EXPECT_EQ(LageHauptfenster.flag, f.gespeichertMaximiert ? 1 : 0);
    EXPECT_EQ(form->isMaximized(), f.gespeichertMaximiert);
    if (f.gespeichertMaximiert) {
      if (f.vorherMaximiert) {
        EXPECT_EQ(wechsel.anzahl, 0);
      }
      ASSERT_TRUE(qubtest::waitFor([&] { return form->size() == voll; }));
      EXPECT_TRUE(qubtest::waitFor([&] { return form->mdiArea()->size() == mdiVoll; }));
      form->showNormal();
    }
    ASSERT_TRUE(qubtest::waitFor([&] { return form->size() == normal.size(); }));
    EXPECT_EQ(form->pos(), normal.topLeft());
  }
}

TEST_F(Projektdatei, MoreThan255WindowsAreRefusedBeforeAnythingIsWritten) {
  for (int i = 0; i < 256; ++i) new Tgedit(*form);
  EXPECT_NE(ProjektdateiSchreiben(*form, ziel, true), 1);
  EXPECT_FALSE(std::filesystem::exists(ziel));
  ASSERT_EQ(protokoll.texte().size(), 1u);
  EXPECT_EQ(protokoll.texte()[0], ZuVieleAusgabefensterText);
}

// The size limit of the process makes the save fail half-way: the old project stays whole.
TEST_F(Projektdatei, SaveFailingHalfWayLeavesTheOldProject) {
  Fenster("alt");
  ASSERT_EQ(Speichern(ziel), 1);
  const std::string vorher = Lesen(ziel);
  Fuellen(CassyAblagen[2].Messwerte[4], kAblagegroesse, [](int i) {
    return TCassywert{R(i), R(i)};
  });
  const int ergebnis = qubtest::MitDateigrenze(65536, [&] { return Speichern(ziel); });
  EXPECT_NE(ergebnis, 1);
  EXPECT_EQ(Lesen(ziel), vorher);
  ASSERT_FALSE(protokoll.texte().empty());
  EXPECT_NE(protokoll.texte().back().find("konnte nicht geschrieben werden"), std::string::npos);
  int dateien = 0;
  for (const auto& eintrag : std::filesystem::directory_iterator(ordner))
    dateien += eintrag.path().filename().string().rfind("projekt", 0) == 0;
  EXPECT_EQ(dateien, 1);
}

// The remarks, umlauts and the euro sign in their code page, come back byte for byte.
TEST_F(Projektdatei, BemerkungenMitUmlautenUeberstehenDieProjektdatei) {
  const std::string bemerkungen =
      "Gr\xFC\xDF"
      "e: \xC4, \xD6, \xDC, \x80\r\nzweite Zeile\r\n";
  qubtest::writeFile(PfadBemerkungen, bemerkungen);
  ASSERT_EQ(ProjektdateiSchreiben(*form, ziel, true), 1);
  std::filesystem::remove(PfadBemerkungen);
  ASSERT_EQ(ProjektdateiLesen(*form, ziel, false), 1);
  EXPECT_EQ(qubtest::hex(platform::files::readFile(PfadBemerkungen).value_or("<fehlt>")),
            qubtest::hex(bemerkungen));
}

}  // namespace
}  // namespace qubra
