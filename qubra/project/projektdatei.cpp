/*
 * Saves the program's state and the temp folder's working files into one container file, and
 * restores them from it. `ProjektdateiSchreiben` first counts the blocks by running the block
 * writers with a null writer, then writes the settings record, the sections, the windows, the
 * embedded files and the stores in a fixed order, and finally patches the settings record with the
 * offset of the remarks file. `ProjektdateiLesen` parses the whole file into a `TProjektdaten` and
 * applies it (`Anwenden`) only when parsing succeeded. It always runs `Nacharbeiten`, and on
 * success it shows the windows and reports skipped pictures. Both sides share global state: the
 * stores, `Gitter`, `Ablaufmodus`, the window positions and the `Projektdateidienste` callbacks.
 */
#include "qubra/project/projektdatei.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSlider>
#include <QToolBar>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <future>
#include <map>
#include <numeric>
#include <system_error>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/gdi/devicecontext.h"
#include "platform/ui/windowstate.h"
#include "qubra/base/gitter.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/vorverarbeitung.h"
#include "qubra/devices/messablagen.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/files/entpackbudget.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/qubsave.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/gedit.h"
#include "qubra/project/abschnitte.h"
#include "qubra/project/bilderinarbeit.h"
#include "qubra/project/fensterdatei.h"
#include "qubra/project/moduldateien.h"
#include "qubra/project/projektfenster.h"
#include "qubra/project/projektinfo.h"
#include "qubra/project/projektsatz.h"
#include "qubra/runcontrol/laufsteuerung.h"

namespace qubra {

// Dialog and model-editor callbacks that the reader consults; any entry left empty falls back to
// load order 1 and to the main window's own `WirkonStarten`.
TProjektdateidienste Projektdateidienste;

const char* const ZuVieleAusgabefensterText =
    "Das Projekt hat mehr als 255 Ausgabefenster und kann so nicht gespeichert werden. Bitte "
    "schließen Sie überzählige Ausgabefenster.";

// Assigning a default-constructed value empties all three callbacks at once.
void resetProjektdatei() { Projektdateidienste = {}; }

namespace {

namespace files = platform::files;
namespace gdi = platform::gdi;
namespace cp = coreprogram;
namespace e = einstellung;

// A button's index is the run mode: `Laufmodus` stores the index of the first pressed button, and
// `Anwenden` presses the button with the stored index.
const char* const kModusknopf[3] = {"boriginal", "bmodell", "breproduktion"};

std::string TempDatei(const std::string& name) { return files::join(Tempverzeichnis, name); }

// List order matters: picture numbers are assigned and matched against their marks by this index.
std::vector<Tgedit*> Ausgabefenster(const TProjektfenster& form) {
  std::vector<Tgedit*> f;
  for (int i = 0; i < form.AusgabefensterListe.Anzahl(); ++i)
    f.push_back(form.AusgabefensterListe.ElementAls<Tgedit>(i));
  return f;
}

TMenuepunkt& Menuepunkt(TProjektfenster& form, const char* name) {
  return form.Menueleiste->Modell().Punkt(name);
}

// The `error_code` overload makes an unreadable path count as missing instead of throwing.
bool Existiert(const std::string& pfad) {
  std::error_code fehler;
  return std::filesystem::exists(pfad, fehler);
}

// ---- Writing ----

// A picture file missing from the temp folder is dropped before the pictures are numbered, so
// that no number goes without its embedded picture.
void HintergrundbilderPruefen(const std::vector<Tgedit*>& fenster) {
  for (Tgedit* f : fenster)
    if (!Existiert(Bilddateiname(f->Fensternummer, ".tmp"))) f->Ablauf().HintergrundbildZustand = 0;
}

// Numbers the distinct pictures in list order; windows showing the same file of the same date
// share a number. Gives the marks: 1 embeds the picture, 2 shares an earlier one.
std::vector<int> HintergrundbilderNummerieren(const std::vector<Tgedit*>& fenster) {
  // Per window index: 0 means no picture or not yet visited, 1 means it embeds its picture, 2
  // means it shares an earlier one. Example: A and C show the same file of the same date and B
  // another; A gets number 1 (mark 1), C number 1 (mark 2), B number 2 (mark 1).
  std::vector<int> marke(fenster.size(), 0);
  // At most one number per window, and `ProjektdateiSchreiben` refuses more windows than its
  // limit, so the number fits the byte.
  std::uint8_t nummer = 0;
  for (std::size_t i = 0; i < fenster.size(); ++i) {
    // A window already marked 2 was numbered by an earlier window and is skipped.
    if (fenster[i]->Ablauf().HintergrundbildZustand == 0 || marke[i] != 0) continue;
    marke[i] = 1;
    fenster[i]->Hintergrundbildnummer = ++nummer;
    for (std::size_t j = i + 1; j < fenster.size(); ++j)
      if (marke[j] == 0 && fenster[j]->Ablauf().HintergrundbildZustand != 0 &&
          fenster[j]->Hintergrundbilddatei == fenster[i]->Hintergrundbilddatei &&
          fenster[j]->Hintergrundbilddatum == fenster[i]->Hintergrundbilddatum) {
        marke[j] = 2;
        fenster[j]->Hintergrundbildnummer = nummer;
      }
  }
  return marke;
}

// 255 when no mode button is down; the reader then leaves the buttons as they are but still sets
// `Startmodus` to that value.
std::uint8_t Laufmodus(const TProjektfenster& form) {
  for (std::uint8_t m = 0; m < 3; ++m)
    if (form.KnopfUnten(kModusknopf[m])) return m;
  return 255;
}

// A fixed-size record whose fields sit at the offsets in `einstellung`; every field is rewritten
// on each save.
TSatz EinstellungenBilden(TProjektfenster& form) {
  TSatz s(Einstellungsblockgroesse);
  // The bounds of the normal state, a maximised window's too: the reader places the frame there.
  const QRect g = platform::ui::normalFrameGeometry(form);
  s.I16(e::Links, static_cast<std::int16_t>(g.x()));
  s.I16(e::Oben, static_cast<std::int16_t>(g.y()));
  s.U16(e::Breite, static_cast<std::uint16_t>(g.width()));
  s.U16(e::Hoehe, static_cast<std::uint16_t>(g.height()));
  s.U8(e::Maximiert, form.isMaximized() ? 1 : 0);
  s.U8(e::Fensteranzahl, static_cast<std::uint8_t>(form.AusgabefensterListe.Anzahl()));
  s.U8(e::Bildzwischenspeicher, form.Bildzwischenspeicher ? 1 : 0);
  s.U8(e::Sofortstartmodus, form.Sofortstartmodus);
  // Without a speed slider the value 20 is stored, the same default the reader uses for files
  // older than 4.2.
  s.I16(e::Geschwindigkeit,
        static_cast<std::int16_t>(form.sgeschwindigkeit ? form.sgeschwindigkeit->value() : 20));
  for (int p = 1; p <= 4; ++p)
    for (int a = 1; a <= 8; ++a)
      s.I32(e::ComAnzahl(p, a), GespeicherteAnzahl(ComAblagen[p].Ablagen[a]));
  s.U16(e::Build, Buildnummer);
  s.U8(e::MitWirkungsgefuege, form.MitWirkungsgefuege ? 1 : 0);
  s.U8(e::WasZuerstLaden, form.WasZuerstLaden);
  s.U8(e::Laufmodus, Laufmodus(form));
  LageSchreiben(s, e::LageEditor, LageEditor);
  LageSchreiben(s, e::LageStartwerte, LageStartwerte);
  LageSchreiben(s, e::LageBereichsgrenzen, LageBereichsgrenzen);
  s.U8(e::GraphendatenImmerZeichnen, Menuepunkt(form, "mgraphendatenimmerzeichnen").checked);
  s.U8(e::BefehlslisteOffen, form.BefehlslisteOffen);
  s.U8(e::ZeigeBefehle, form.ZeigeBefehle);
  s.U8(e::ZeigeVariablen, form.ZeigeVariablen);
  s.U8(e::ZeigeMessbefehle, form.ZeigeMessbefehle);
  // Uses the same clamp as `ImportAblagenSchreiben`, so the stored column count matches the column
  // blocks that follow.
  s.I32(e::Importspalten, std::clamp(ImportSpalten, 0, kImportspaltenMax));
  s.U8(e::GitterAnzeigen, Gitter.Anzeigen);
  s.I32(e::Gitterfarbe, static_cast<std::int32_t>(Gitter.Farbe));
  s.U8(e::GitterVorElementen, Gitter.VorElementen);
  s.I32(e::GitterUrsprungX, Gitter.UrsprungX);
  s.I32(e::GitterUrsprungY, Gitter.UrsprungY);
  s.I32(e::Gitterweite, Gitter.Weite);
  LageSchreiben(s, e::LageErweiterung, LageErweiterung);
  s.U8(e::GraphendatenImmerAktualisieren,
       Menuepunkt(form, "mGraphendatenimmeraktualisieren").checked);
  // A placeholder: the real offset of the remarks file is known only while writing and is patched
  // in before the file is closed.
  s.I32(e::Bemerkungsposition, -1);
  s.I32(e::ErweiterungSeite, ErweiterungSeite);
  for (std::size_t p = 1; p <= 4; ++p)
    for (std::size_t a = 1; a <= 8; ++a)
      s.I32(e::MausAnzahl + 4 * (8 * (p - 1) + (a - 1)),
            GespeicherteAnzahl(MausAblagen[p].Ablagen[a]));
  // On reading, this byte sets `GenaueFehlerbehandlung` again; files older than 4.92 get true.
  s.U8(e::Fliesskommaemulation, form.Lauf().GenaueFehlerbehandlung ? 1 : 0);
  for (std::size_t p = 1; p <= kCassyPositionen; ++p)
    for (std::size_t a = 1; a <= 8; ++a) {
      const std::size_t i = 4 * (8 * (p - 1) + (a - 1));
      s.I32(e::CassyMessAnzahl + i, GespeicherteAnzahl(CassyAblagen[p].Messwerte[a]));
      s.I32(e::CassyZaehlAnzahl + i, GespeicherteAnzahl(CassyAblagen[p].Zaehlwerte[a]));
    }
  s.U8(e::CassyAutostart, CassyAutostart);
  return s;
}

// Two `Real48` values of 6 bytes each, at offsets 0 and 6; `AblagenAnwenden` reads them back at
// the same offsets.
void CassyWertSchreiben(std::uint8_t* p, const TCassywert& w) {
  w.A.write(p);
  w.B.write(p + 6);
}

// Store blocks of the non-empty stores; their number.
template <class Ablage, class Wertschreiber>
int AblageSchreiben(ContainerSchreiber* w, const Ablage& ablage, std::size_t groesse,
                    Wertschreiber wert) {
  // An empty store writes no block and adds nothing to the count. With `w` null only the count is
  // returned, which is how the block count is taken before writing.
  if (GespeicherteAnzahl(ablage) == 0) return 0;
  if (w) w->BlockSchreiben(AblagenBytes(ablage, groesse, wert));
  return 1;
}

// Takes a range of stores so that the writer can put the model document between store 1 and stores
// 2..8.
int ComBloeckeSchreiben(ContainerSchreiber* w, int von, int bis) {
  int n = 0;
  for (int p = 1; p <= 4; ++p)
    for (int a = von; a <= bis; ++a)
      n += AblageSchreiben(w, ComAblagen[p].Ablagen[a], ComWertgroesse, ComWertSchreiben);
  return n;
}

// Each column gives one header block with its eight store counts (4 bytes each), always counted,
// plus one block per non-empty store.
int ImportAblagenSchreiben(ContainerSchreiber* w) {
  int n = 0;
  for (int c = 1; c <= std::clamp(ImportSpalten, 0, kImportspaltenMax); ++c) {
    const TImportAblagen& spalte = ImportAblagen[c];
    if (w) {
      TSatz kopf(Importkopfgroesse);
      for (std::size_t a = 1; a <= 8; ++a)
        kopf.I32(4 * (a - 1), GespeicherteAnzahl(spalte.Ablagen[a]));
      w->BlockSchreiben(kopf.Bytes());
    }
    ++n;
    for (int a = 1; a <= 8; ++a)
      n += AblageSchreiben(w, spalte.Ablagen[a], ImportWertgroesse, ComWertSchreiben);
  }
  return n;
}

// The order is mouse stores, then Cassy measured values, then Cassy count values; counting and
// writing both call this function, so they stay the same.
int MausUndCassyAblagenSchreiben(ContainerSchreiber* w) {
  int n = 0;
  for (int p = 1; p <= 4; ++p)
    for (int a = 1; a <= 8; ++a)
      n += AblageSchreiben(w, MausAblagen[p].Ablagen[a], MausWertgroesse, MausWertSchreiben);
  for (int p = 1; p <= kCassyPositionen; ++p)
    for (int a = 1; a <= 8; ++a)
      n += AblageSchreiben(w, CassyAblagen[p].Messwerte[a], CassyWertgroesse, CassyWertSchreiben);
  for (int p = 1; p <= kCassyPositionen; ++p)
    for (int a = 1; a <= 8; ++a)
      n += AblageSchreiben(w, CassyAblagen[p].Zaehlwerte[a], CassyWertgroesse, CassyWertSchreiben);
  return n;
}

QImage LeereVorschau() {
  QImage bild(200, 148, QImage::Format_RGB32);
  gdi::DeviceContext dc(bild);
  dc.fillRect({0, 0, 200, 148}, gdi::Brush(gdi::color::white));
  dc.setTextColor(gdi::color::black);
  const QString text = QStringLiteral("Kein Ausgabefenster!");
  const gdi::Size groesse = dc.getTextExtent(text);
  dc.textOut((200 - groesse.cx) / 2, (148 - groesse.cy) / 2, text);
  return bild;
}

}  // namespace

std::string Wirkungsgefuegedatei(const std::string& projektpfad) {
  return TempDatei(DateinameOhneErweiterung(projektpfad) + ".wkn");
}

QImage Vorschau(TProjektfenster& form) {
  // An out-of-range current index, such as -1 when no window is current, yields the empty preview.
  const int aktuell = form.AktuellesAusgabefenster;
  if (aktuell < 0 || aktuell >= form.AusgabefensterListe.Anzahl()) return LeereVorschau();
  Tgedit* f = form.AusgabefensterListe.ElementAls<Tgedit>(aktuell);
  const int breite = f->width();
  // A minimised sub-window keeps the width it had: it has no client area all the same.
  const auto* sub = qobject_cast<const QMdiSubWindow*>(f->parentWidget());
  if (breite <= 0 || f->isMinimized() || (sub && sub->isMinimized())) return LeereVorschau();
  // A sliver of a window gives no picture of absurd height.
  const int hoehe = std::clamp(static_cast<int>(std::lround(f->height() * 200.0 / breite)), 1,
                               kGroessteVorschauhoehe);
  f->AuswahlAufheben();
  TGeditAblauf& a = f->Ablauf();
  // Remembered so that only a window switched here is switched back after the copy.
  const bool direkt = a.Bildzwischenspeicher == 0;
  if (direkt) f->BildzwischenspeicherUebernehmen(true);
  QImage bild(200, hoehe, QImage::Format_RGB32);
  bild.fill(Qt::white);
  if (!a.Arbeitsbitmap.isNull()) {
    gdi::DeviceContext dc(bild);
    // Scales the whole client area, `breite` by `height()`, into 200 by `hoehe`; without a work
    // bitmap the preview stays white.
    dc.stretchBlt(0, 0, 200, hoehe, a.Arbeitsbitmap, 0, 0, breite, f->height(), gdi::Rop3::SrcCopy);
  }
  if (direkt) f->BildzwischenspeicherUebernehmen(false);
  return bild;
}

namespace {

// The picture goes through two temp files that are both deleted again; `w` always receives one
// embedded entry, empty when packing failed.
void VorschauEinbetten(TProjektfenster& form, ContainerSchreiber& w) {
  const std::string bmp = TempDatei("Vorschau_.bmp"), tmp = TempDatei("Vorschau_.tmp");
  // A 24-bit picture, as the preview always was.
  Vorschau(form).convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(bmp), "BMP");
  try {
    DateiPacken(bmp, tmp);
  } catch (const std::exception&) {
    DateiLoeschen(tmp);  // no preview then: an embedded file of size 0
  }
  DateiLoeschen(bmp);
  w.DateiEinbetten(tmp);
  DateiLoeschen(tmp);
}

}  // namespace

int ProjektdateiSchreiben(TProjektfenster& form, const std::string& pfad, bool ohneFrage,
                          const std::string& anzeigename) {
  const std::vector<Tgedit*> fenster = Ausgabefenster(form);
  // Refused before the target is opened, so an existing file stays untouched.
  if (fenster.size() > static_cast<std::size_t>(GroessteAusgabefensteranzahl)) {
    DateimeldungMelden({Meldungsart::Fehler, "Fehler", ZuVieleAusgabefensterText});
    return ergebnisSchreibgeschuetzt;
  }
  // An immediate-start project (any value but 255) takes over the current `Ablaufmodus`; 255 marks
  // a normal project and stays as it is.
  if (form.Sofortstartmodus != 255) form.Sofortstartmodus = Ablaufmodus;
  const bool sofort = form.Sofortstartmodus != 255;
  // Must equal the blocks written below, because the container header carries this count. The
  // store blocks are counted by the same functions with a null writer, and each bool adds 1 when
  // set: one block for the kern program and one for the model document.
  const int bloecke = 3 + sofort + ComBloeckeSchreiben(nullptr, 1, 8) + form.MitWirkungsgefuege +
                      ImportAblagenSchreiben(nullptr) + MausUndCassyAblagenSchreiben(nullptr);
  // Built before writing so that the record can be written now with its placeholder and
  // overwritten in place at the end.
  TSatz einstellungen = EinstellungenBilden(form);
  ContainerSchreiber w(typname::Projekt, static_cast<std::uint16_t>(bloecke));
  // The target check's code (such as 100 or 101) is returned before anything is written.
  if (const int c = w.Beginnen(pfad, ohneFrage, anzeigename); c != ergebnisOk) return c;

  // The settings block's bytes follow its aligned length.
  const std::size_t einstellungsort = ((w.Position() + 3) & ~std::size_t{3}) + 4;
  w.BlockSchreiben(einstellungen.Bytes());
  KernprogrammAbschnittSchreiben(w);
  BereichsgrenzenAbschnittSchreiben(w);
  GraphendatenAbschnittSchreiben(w);
  MessdatenAbschnittSchreiben(w);

  // Pictures are checked before numbering, so a missing file gets no number and no mark.
  HintergrundbilderPruefen(fenster);
  const std::vector<int> marke = HintergrundbilderNummerieren(fenster);
  // In stacking order; each window once even where the stacking numbers have gaps or repeat.
  std::vector<std::size_t> reihenfolge(fenster.size());
  std::iota(reihenfolge.begin(), reihenfolge.end(), 0);
  // `stable_sort` keeps list order among windows with equal stacking numbers.
  std::stable_sort(reihenfolge.begin(), reihenfolge.end(), [&](std::size_t x, std::size_t y) {
    return fenster[x]->Speicherreihenfolge < fenster[y]->Speicherreihenfolge;
  });
  for (const std::size_t i : reihenfolge) FensterSchreiben(w, *fenster[i]);
  // Numbers were assigned in list order and only mark-1 windows embed, so the k-th embedded
  // picture carries number k.
  for (std::size_t i = 0; i < fenster.size(); ++i)
    if (fenster[i]->Ablauf().HintergrundbildZustand != 0 && marke[i] == 1)
      w.DateiEinbetten(Bilddateiname(fenster[i]->Fensternummer, ".tmp"));

  // The kern program travels only with an immediate-start project, matching the `sofort` block
  // counted above.
  if (sofort) w.DateiEinbetten(PfadKernExe);
  // This sequence of blocks is the file's layout; counting above and writing here must agree.
  ComBloeckeSchreiben(&w, 1, 1);
  if (form.MitWirkungsgefuege) w.DateiEinbetten(Wirkungsgefuegedatei(pfad));
  ComBloeckeSchreiben(&w, 2, 8);
  ImportAblagenSchreiben(&w);
  w.DateiEinbetten(TempDatei("kern.pas"));
  // The offset where the remarks file begins, taken just before it is embedded.
  einstellungen.I32(e::Bemerkungsposition, static_cast<std::int32_t>(w.Position()));
  w.DateiEinbetten(PfadBemerkungen);
  VorschauEinbetten(form, w);
  MausUndCassyAblagenSchreiben(&w);
  // The record has a fixed size, so overwriting it in place leaves every later block where it was.
  w.Ueberschreiben(einstellungsort, einstellungen.Bytes());
  const int c = w.Abschliessen();
  // Only a successful write records the running program's version as the project file's version.
  if (c == ergebnisOk) Projektdateiversion = Programmversion().toDouble();
  return c;
}

// ---- Reading ----

namespace {

void HauptfensterSetzen(TProjektfenster& form, const TSatz& s, const TSatzversion& v) {
  int breite = s.U16(e::Breite), hoehe = s.U16(e::Hoehe);
  // Example for an old file: with a tool bar 28 pixels high, the stored height grows by 31 and the
  // width by 4.
  if (!v.Mindestens(0, 4.0)) {
    // Older files stored the client area without the frame and the tool bar.
    breite += 4;
    const auto* leiste = form.findChild<QToolBar*>(QStringLiteral("Werkzeugleiste"));
    hoehe += (leiste ? leiste->height() : 0) + 3;
  }
  const int links = s.I16(e::Links), oben = s.I16(e::Oben);
  const bool maximiert = s.U8(e::Maximiert) != 0;
  // Kept as read, after the correction, even when the geometry below is limited.
  LageHauptfenster = {links, oben, breite, hoehe, static_cast<std::uint8_t>(maximiert)};
  // A maximised window that is to stay maximised is not restored in between: the stored bounds
  // become its normal geometry, and it stays laid out in full.
  const Qt::WindowStates zustand =
      form.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  const bool bleibtMaximiert = maximiert && zustand == Qt::WindowMaximized;
  // A window that is minimised, or maximised but stored as normal, is restored first so that the
  // normal geometry set next takes effect.
  if (!bleibtMaximiert && (zustand & (Qt::WindowMinimized | Qt::WindowMaximized)))
    form.setWindowState(Qt::WindowNoState);
  // A stored width of 0 leaves the geometry as it is; larger bounds are cut to
  // `GroessteFenstergroesse`.
  if (breite > 0) {
    const QSize grenze = GroessteFenstergroesse();
    platform::ui::setNormalGeometry(
        form, {links, oben}, {std::min(breite, grenze.width()), std::min(hoehe, grenze.height())});
  }
  if (maximiert && !bleibtMaximiert) form.setWindowState(form.windowState() | Qt::WindowMaximized);
}

void EinstellungenAnwenden(TProjektfenster& form, const TSatz& s, const TSatzversion& v) {
  HauptfensterSetzen(form, s, v);
  // Every field is taken from the record only when the file's version is new enough; older files
  // get the defaults in the other branch.
  if (v.Mindestens(14, 4.4)) {
    LageEditor = LageLesen(s, e::LageEditor);
    LageStartwerte = LageLesen(s, e::LageStartwerte);
    LageBereichsgrenzen = LageLesen(s, e::LageBereichsgrenzen);
    // Files older than that version get 578 x 200 for both windows and keep the stored positions.
    if (!v.Mindestens(4, 4.8))
      for (TFensterlage* l : {&LageStartwerte, &LageBereichsgrenzen}) {
        l->width = 578;
        l->height = 200;
      }
  } else {
    // Only positions and sizes are defaulted; the window's flag keeps its current value.
    LageEditor = {20, 10, 378, 310, LageEditor.flag};
    LageStartwerte.left = 0;
    LageStartwerte.top = 120;
    LageBereichsgrenzen.left = 0;
    LageBereichsgrenzen.top = 100;
  }
  const bool immerZeichnen = v.Mindestens(18, 4.4) && s.U8(e::GraphendatenImmerZeichnen) != 0;
  Menuepunkt(form, "mgraphendatenimmerzeichnen").checked = immerZeichnen;
  Menuepunkt(form, "mGraphendatenimmerzeichnen_runtime").checked = immerZeichnen;
  const bool panel = v.Mindestens(21, 4.4);
  form.BefehlslisteOffen = panel && s.U8(e::BefehlslisteOffen) != 0;
  // For files without the panel fields, commands and measuring commands are shown and variables
  // are not.
  form.ZeigeBefehle = !panel || s.U8(e::ZeigeBefehle) != 0;
  form.ZeigeVariablen = panel && s.U8(e::ZeigeVariablen) != 0;
  form.ZeigeMessbefehle = !panel || s.U8(e::ZeigeMessbefehle) != 0;
  const bool ab42 = v.Mindestens(0, 4.2);
  // 255 marks a project that is not immediate-start.
  form.Sofortstartmodus = ab42 ? s.U8(e::Sofortstartmodus) : 255;
  if (form.sgeschwindigkeit)
    form.sgeschwindigkeit->setValue(std::max<int>(1, ab42 ? s.I16(e::Geschwindigkeit) : 20));
  const bool ab44 = v.Mindestens(0, 4.4);
  form.MitWirkungsgefuege = ab44 && s.U8(e::MitWirkungsgefuege) != 0;
  form.WasZuerstLaden = ab44 ? s.U8(e::WasZuerstLaden) : 0;
  if (v.Mindestens(13, 4.6)) {
    Gitter.Anzeigen = s.U8(e::GitterAnzeigen) != 0;
    Gitter.Farbe = static_cast<TFarbe>(s.I32(e::Gitterfarbe));
    Gitter.VorElementen = s.U8(e::GitterVorElementen) != 0;
    Gitter.UrsprungX = s.I32(e::GitterUrsprungX);
    Gitter.UrsprungY = s.I32(e::GitterUrsprungY);
    Gitter.Weite = s.I32(e::Gitterweite);
  } else {
    GitterZuruecksetzen();
  }
  LageErweiterung = v.Mindestens(2, 4.9) ? LageLesen(s, e::LageErweiterung)
                                         : TFensterlage{20, 30, 378, 290, LageErweiterung.flag};
  ErweiterungSeite = v.Mindestens(28, 4.9) ? s.I32(e::ErweiterungSeite) : 0;
}

// The load order: 1 main program first, 2 the model editor first.
int Ladereihenfolge(TProjektfenster& form, const std::string& pfad, bool frage,
                    const TSatzversion& v) {
  // Files older than 4.4 always load the main program first.
  if (!v.Mindestens(0, 4.4)) return 1;
  // The stored choice counts only for a project with a model document; otherwise it is treated as
  // 0.
  const std::uint8_t was = form.MitWirkungsgefuege ? form.WasZuerstLaden : 0;
  if (was == 1) return 2;
  // 0, an unknown value, or 2 without the model editor all mean main program first.
  if (was != 2 || !WirkonVorhanden) return 1;
  const TProjektdateidienste& d = Projektdateidienste;
  // From the open dialog (`frage` false) the radio buttons decide; from elsewhere the load-order
  // dialog asks. A missing callback and any answer but 2 give 1.
  const int antwort = frage ? (d.LadereihenfolgeFragen ? d.LadereihenfolgeFragen(pfad) : 1)
                            : (d.LadereihenfolgeGewaehlt ? d.LadereihenfolgeGewaehlt() : 1);
  return antwort == 2 ? 2 : 1;
}

// The k-th embedded picture belongs to the k-th number: the first window with that number gets
// it, every further one a copy; then each window's picture is unpacked and shown.
void HintergrundbilderLesen(const std::vector<Tgedit*>& fenster, const TProjektdaten& d,
                            TBilderInArbeit& entpackt, TBilderlesung& lesung) {
  // The first matching window receives the embedded file, and later windows with the same number
  // copy that window's file instead of writing it again.
  for (const auto& [nummer, bild] : d.Bilder) {
    const Tgedit* erster = nullptr;
    for (Tgedit* f : fenster) {
      if (f->Ablauf().HintergrundbildZustand == 0 || f->Hintergrundbildnummer != nummer) continue;
      const std::string ziel = Bilddateiname(f->Fensternummer, ".tmp");
      if (!erster) {
        erster = f;
        Herausschreiben(bild, ziel);
      } else {
        DateiKopieren(Bilddateiname(erster->Fensternummer, ".tmp"), ziel);
      }
    }
  }
  // Windows that share a picture share its bitmap too: it is unpacked once. A picture file that
  // could not be written leaves its window without a picture, as a read of the file would.
  std::map<std::uint8_t, Tgedit*> geladen;
  for (Tgedit* f : fenster) {
    if (f->Ablauf().HintergrundbildZustand == 0) continue;
    // Keeps the first window for each number; `neu` is false for every later window that shares
    // it.
    const auto [erster, neu] = geladen.try_emplace(f->Hintergrundbildnummer, f);
    const auto* bild = entpackt.Bild(f->Hintergrundbildnummer);
    std::error_code fehler;
    // Two BMP windows sharing a number share the first one's bitmap instead of taking a second
    // copy.
    if (!neu && f->Hintergrundbildart == 0 && erster->second->Hintergrundbildart == 0) {
      f->Ablauf().Hintergrundbild = erster->second->Ablauf().Hintergrundbild;
    } else if (f->Hintergrundbildart == 0 && bild &&
               std::filesystem::exists(Bilddateiname(f->Fensternummer, ".tmp"), fehler)) {
      const TEntpacktesBild& e = bild->get();
      f->Ablauf().Hintergrundbild = e.bild;
      if (e.grund) lesung.Auslassen(f->Ablauf().Titel, TBildart::Hintergrundbild, *e.grund);
    } else {
      // Any other kind, or a missing file or unpacked picture, goes through the ordinary picture
      // load.
      HintergrundbildLaden(*f, &lesung);
    }
  }
}

void AblagenAnwenden(const TProjektdaten& d) {
  ComAblagenAnwenden(d.Com);
  MausAblagenAnwenden(d.Maus);
  // The column count comes from the file; columns past it are passed nullptr.
  ImportSpalten = static_cast<std::int32_t>(d.Import.size());
  for (std::size_t c = 1; c <= kImportspaltenMax; ++c)
    GruppeAnwenden(c <= d.Import.size() ? &d.Import[c - 1] : nullptr, ImportAblagen[c].Ablagen,
                   ImportWertgroesse, platform::Real48::fromBytes);
  // Reads the two 6-byte `Real48` values at the offsets `CassyWertSchreiben` writes them.
  auto cassywert = [](const std::uint8_t* p) {
    return TCassywert{platform::Real48::fromBytes(p), platform::Real48::fromBytes(p + 6)};
  };
  for (std::size_t p = 1; p <= kCassyPositionen; ++p) {
    GruppeAnwenden(&d.CassyMess[p - 1], CassyAblagen[p].Messwerte, CassyWertgroesse, cassywert);
    GruppeAnwenden(&d.CassyZaehl[p - 1], CassyAblagen[p].Zaehlwerte, CassyWertgroesse, cassywert);
  }
}

// kern.exe of an immediate-start project is carried, never run: nobody can read what a program
// from a file does. It stays in the temp folder, readable only, so that a save stores it again;
// the first start compiles the project's own program text. An empty one carries nothing.
void KernprogrammAuspacken(const TEingebettet& kern) {
  // The previous project's program is removed first, so a failed unpack leaves none behind.
  DateiLoeschen(PfadKernExe);
  KernExeAusDatei = false;
  if (!kern || !files::writeFileAtomic(PfadKernExe, *kern) ||
      ::chmod(PfadKernExe.c_str(), 0600) != 0) {
    DateiLoeschen(PfadKernExe);
    Ablaufmodus = 255;
    return;
  }
  KernExeAusDatei = true;
}

void Anwenden(TProjektfenster& form, const std::string& pfad, bool frage, const TProjektdaten& d,
              TBilderlesung& lesung) {
  const TSatz& s = d.Einstellungen;
  const TSatzversion& v = d.Version;
  EinstellungenAnwenden(form, s, v);
  const int reihenfolge = Ladereihenfolge(form, pfad, frage, v);
  // With the model editor first, the main window is minimised before the sections are applied.
  if (reihenfolge == 2) form.setWindowState(form.windowState() | Qt::WindowMinimized);

  KernprogrammAbschnittAnwenden(d.Kern, v);
  BereichsgrenzenAbschnittAnwenden(d.Grenzen);
  GraphendatenAbschnittAnwenden(d.GrafDat, false);
  MessdatenAbschnittAnwenden(d.Mestmp);

  // Only a window with a BMP picture shows it (another kind only beeps): no other picture is
  // unpacked, so none takes the budget that the shown ones need.
  TBilderInArbeit bilder(
      d.Bilder, lesung.Budget(), HintergrundbildAusGepacktem, [&d](std::uint8_t nummer) {
        return std::any_of(d.Fenster.begin(), d.Fenster.end(), [nummer](const TFensterdaten& f) {
          return f.Kopf.HintergrundbildZustand != 0 && f.Kopf.Hintergrundbildart == 0 &&
                 f.Kopf.Hintergrundbildnummer == nummer;
        });
      });
  std::vector<Tgedit*> fenster;
  for (const TFensterdaten& f : d.Fenster)
    fenster.push_back(FensterErzeugen(f, v, form, VerzeichnisErmitteln(pfad)));
  HintergrundbilderLesen(fenster, d, bilder, lesung);

  // Set from the record and not from `form.Sofortstartmodus`; 255 for files older than 4.2.
  Ablaufmodus = v.Mindestens(0, 4.2) ? s.U8(e::Sofortstartmodus) : 255;
  if (Ablaufmodus != 255) KernprogrammAuspacken(d.KernExe);
  if (v.Mindestens(0, 4.4) && s.U8(e::MitWirkungsgefuege) != 0)
    Herausschreiben(d.Wirkungsgefuege, Wirkungsgefuegedatei(pfad));
  if (v.Mindestens(13, 4.4)) {
    const std::uint8_t modus = s.U8(e::Laufmodus);
    // A mode above 2 leaves the buttons unchanged but still becomes `Startmodus`; older files get
    // mode 2.
    if (modus <= 2)
      for (std::uint8_t m = 0; m < 3; ++m) form.KnopfSetzen(kModusknopf[m], m == modus);
    Startmodus = modus;
  } else {
    for (std::uint8_t m = 0; m < 3; ++m) form.KnopfSetzen(kModusknopf[m], m == 2);
    Startmodus = 2;
  }
  AblagenAnwenden(d);
  if (v.Mindestens(7, 4.9)) Herausschreiben(d.KernPas, TempDatei("kern.pas"));
  const bool bemerkungen = v.Mindestens(11, 4.9);
  Menuepunkt(form, "mGraphendatenimmeraktualisieren").checked =
      !bemerkungen || s.U8(e::GraphendatenImmerAktualisieren) != 0;
  if (bemerkungen) Herausschreiben(d.Bemerkungen, PfadBemerkungen);
  // Files older than 4.92 get `GenaueFehlerbehandlung` true.
  form.Lauf().GenaueFehlerbehandlung = !v.Mindestens(2, 4.92) || s.U8(e::Fliesskommaemulation) != 0;
  CassyAutostart = v.Mindestens(12, 4.92) ? s.U8(e::CassyAutostart) : 0;

  // The model editor starts last, after all state has been applied; the service callback takes
  // precedence over the window's own start.
  if (reihenfolge == 2) {
    if (Projektdateidienste.WirkonStarten)
      Projektdateidienste.WirkonStarten();
    else
      form.WirkonStarten();
  }
}

// What every read ends with, also a refused one: the working files the editors expect, the
// range list and the editor's texts prepared again, the menu bar free.
void Nacharbeiten(TProjektfenster& form, int fensteranzahl) {
  // Runs after refused reads too, so the editors find their working files.
  for (const std::string* p : {&PfadTempPwk, &PfadTempPkp, &PfadVarDat, &PfadTempDat})
    LeereDateiAnlegen(*p);
  ArbeitslisteSchreiben();
  const std::string zeile =
      EditorEinstellungszeile(cp::zeilenLesen(PfadTempPwk).value_or(cp::Zeilen{}));
  cp::KernprogrammVorverarbeiten(Tempverzeichnis, std::nullopt, zeile);
  MenueaufbauGesperrt = false;
  // The menu bar is rebuilt only when windows were loaded; a refused read passes 0.
  if (fensteranzahl > 0) form.MenueleisteAufbauen(3);
}

void FensterZeigen(TProjektfenster& form, const TSatz& s) {
  const bool gepuffert = s.U8(e::Bildzwischenspeicher) != 0;
  // The menu command switches every window and both menu items.
  form.Bildzwischenspeicher = !gepuffert;
  mBildzwischenspeicherClick(form);
  const std::vector<Tgedit*> fenster = Ausgabefenster(form);
  // Windows are activated from last to first, so the first window in the list ends up active.
  for (auto it = fenster.rbegin(); it != fenster.rend(); ++it) {
    Tgedit* f = *it;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget()))
      form.mdiArea()->setActiveSubWindow(sub);
    TGeditAblauf& a = f->Ablauf();
    // The background bitmap is new: it gets the window's picture, which otherwise only edit mode
    // or a run would draw into it.
    if (a.Bildzwischenspeicher && a.HintergrundbildZustand == 1 && !a.Hintergrundbild.isNull())
      a.HintergrundZeichnen(a.HintergrundDC(), true);
    a.NeuZeichnen();
    // `Fensterzustand` 3 is shown maximised, through the sub-window when there is one.
    if (f->Fensterzustand == 3) (f->parentWidget() ? f->parentWidget() : f)->showMaximized();
  }
  if (!gepuffert && fenster.size() == 1) fenster.front()->Neuzeichnen();
}

}  // namespace

int ProjektdateiLesen(TProjektfenster& form, const std::string& pfad, bool frage) {
  // A missing file returns before any state or flag changes.
  if (DateigroesseErmitteln(pfad) < 0) return ergebnisQuelleFehlt;
  const TMenueleiste::Zurueckhalten menues(form.Menueleiste);
  ZeichnenGesperrt = true;
  MenueaufbauGesperrt = true;
  ContainerLeser r;
  int c = r.Oeffnen(pfad, typname::Projekt);
  // Every picture the file brings draws from this read's budget.
  TBilderlesung lesung;
  TProjektdaten d;
  // The whole file is parsed into `d` before anything is applied, so a damaged file changes no
  // program state.
  if (c == ergebnisOk) c = ProjektdatenLesen(r, d);
  if (c == ergebnisOk) {
    Editiermodus = false;
    // A reordering begun on the windows of the project before ends unfinished.
    ReihenfolgeZaehler = -1;
    Anwenden(form, pfad, frage, d, lesung);
  }
  // Runs for every code but a missing file; on refusal it passes 0 windows, so the menu bar is not
  // rebuilt.
  Nacharbeiten(form, c == ergebnisOk ? static_cast<int>(d.Fenster.size()) : 0);
  if (c != ergebnisOk) return c;
  FensterZeigen(form, d.Einstellungen);
  if (EbenenfensterAktualisieren) EbenenfensterAktualisieren();
  // Skipped or over-budget pictures are reported once, after the windows are shown.
  lesung.Melden();
  return ergebnisOk;
}

}  // namespace qubra
