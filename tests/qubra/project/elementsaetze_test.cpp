// Elements and windows through their stored records: every kind keeps every stored field, the
// edge cases of reading and writing, and the version gates of files of older program versions.
#include "qubra/project/elementsaetze.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/files/atomicfile.h"
#include "platform/gdi/devicecontext.h"
#include "platform/ui/messagebox.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/grossanzeige.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/schieber.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/qubsave.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/graphenfenster.h"
#include "tests/platform/video/aviclips.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/qubra/files/meldungsprotokoll.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using Element = std::unique_ptr<TAnimationselement>;
// Default read version for round trips. It lies at or above every gate in VersionGates, the
// highest being 4.93 build 1, so all gated fields are read.
const TSatzversion kAktuell{4.93, 8};

class Elementsaetze : public ::testing::Test {
 public:
  // The message script is activated and emptied so boxes from earlier tests do not count. Element
  // globals are reset so every test starts alike.
  void SetUp() override {
    qubtest::ordnerEinrichten();
    platform::ui::Script::activate();
    platform::ui::Script::clear();
    AnimationselementGlobaleZuruecksetzen();
  }

  // Every new element gets the same rectangle, (100,50) to (160,90), and the same colours, so
  // records differ only in what a case sets.
  Element Neu(std::uint8_t typ) {
    return ElementartErzeugen(typ, {100, 50}, {160, 90}, FarbeSchwarz, FarbeWeiss, false, &fenster);
  }

  // Written into a container, read back at `v` into the window stand-in.
  Element Zurueck(const TAnimationselement& e, const TSatzversion& v = kAktuell) {
    // Round trip of one element: a record built from e, then AusSatz at v.
    return AusSatz(ElementsatzBilden(e), v);
  }
  // Wraps the record in window data, writes it under the output-window type name, reopens the
  // bytes and reads them at v. A read that yields no element records returns null. Files named by
  // the element are looked up in Tempverzeichnis.
  Element AusSatz(const TElementsatz& es, const TSatzversion& v = kAktuell) {
    TFensterdaten d;
    d.Elemente.push_back(es);
    ContainerSchreiber w(typname::Ausgabefenster, 0);
    FensterdatenSchreiben(w, d);
    ContainerLeser r;
    EXPECT_EQ(r.DatenOeffnen(w.Inhalt(), typname::Ausgabefenster), 1);
    TFensterdaten aus;
    EXPECT_EQ(FensterdatenLesen(r, v, aus), 1);
    if (aus.Elemente.empty()) return nullptr;
    return ElementAusSatz(aus.Elemente[0], v, &fenster, 0, Tempverzeichnis);
  }

  // Collects messages raised while reading; most tests end by requiring it to be empty.
  qubtest::Meldungsprotokoll protokoll;
  TFensterattrappe fenster;
};

// k gives each connection its own numbers (1 for P1, 2 for P2, 3 for a row vector's P3), so a
// record that mixed up two connections shows in the bytes. With k = 2, NullpunktX is 22,
// NullpunktY is -24, XSkala is 3.0 and YSkala is 5.0.
void VerbindungBelegen(TPunktverbindung& v, std::uint8_t art, int k) {
  v.Art = art;
  v.XVariable = "x" + std::to_string(k);
  v.YVariable = "y" + std::to_string(k);
  v.NullpunktX = static_cast<std::int16_t>(11 * k);
  v.NullpunktY = static_cast<std::int16_t>(-12 * k);
  v.AutoNullpunkt = 0;
  v.XSkala = Real48::fromDouble(1.5 * k);
  v.YSkala = Real48::fromDouble(2.5 * k);
  v.XFaktor = Real48::fromDouble(3.0 * k);
  v.YFaktor = Real48::fromDouble(4.0 * k);
  v.XNummer = static_cast<std::int16_t>(k);
  v.YNummer = static_cast<std::int16_t>(k + 1);
  v.BezugIndex = 0;
  v.BezugPunkt = 1;
  v.Polar = 1;
  v.VersatzX = static_cast<std::int16_t>(5 * k);
  v.VersatzY = static_cast<std::int16_t>(6 * k);
  v.XSkalierungsvariable = "rx";
  v.XSkalierung = saInGraph;
  v.XGraphX = "gx";
  v.XGraphY = "gy";
  v.XFensterIndex = 3;
  v.YSkalierungsvariable = "ry";
  v.YSkalierung = saWieX;
  v.YGraphX = "hx";
  v.YGraphY = "hy";
  v.YFensterIndex = 4;
  v.PolarNullwinkel = static_cast<std::int16_t>(15 * k);
}

// Every stored field of the base set away from its default.
void BasisBelegen(TAnimationselement& e) {
  // Coordinates beyond the 16-bit range, so the round trip depends on the 32-bit extension. The
  // head keeps only the low 16 bits, as HeadAndExtensionBytes shows.
  e.P1 = {40000, -70000};
  e.P2 = {-5, 33000};
  VerbindungBelegen(*e.VerbindungP1, vaNachlaeufer, 1);
  VerbindungBelegen(*e.VerbindungP2, vaRelativ, 2);
  e.Stempel = 1;
  e.ReihenvektorPolar = 1;
  e.Linienfarbe = RGBFarbe(1, 2, 3);
  e.Fuellfarbe = RGBFarbe(4, 5, 6);
  e.KettenLiniendicke = 7;
  e.Zeigerlaenge = 99;
  e.Linienbreite = 3;
  e.Linienart = 4;
  // A name with a non-ASCII letter, to show that the short string keeps it byte for byte.
  e.Name = "Element Ä";
  e.ImBildhintergrund = 0;
  // Group 2 is stored in the extension record; HeadAndExtensionBytes reads it as the extension's
  // first 32 bits.
  e.Gruppe = 2;
}

// A kind and its extra settings. An empty function leaves only the base fields set.
struct Artfall {
  std::uint8_t typ;
  std::function<void(TAnimationselement&)> belegen;
};

template <class T>
T& Als(TAnimationselement& e) {
  // A reference cast, so a wrong kind throws std::bad_cast rather than giving null.
  return dynamic_cast<T&>(e);
}

// The wide arrows' shared fields (the fixed length of kind 16 aside).
void BreitpfeilBelegen(TBreitpfeilFelder& b) {
  // Shared by both arrow kinds; only the new kind additionally has LaengeFest cleared in the cases
  // below.
  b.BreiteVariable = "w";
  b.BreiteFaktor = Real48::fromDouble(2.5);
  b.Laenge = Real48::fromDouble(33);
  b.Drehpunkt = 1;
  b.BreiteSkala = Real48::fromDouble(1);
  b.Breite = Real48::fromDouble(12.5);
  b.Editierbreite = 12;
}

TEST_F(Elementsaetze, EveryKindKeepsEveryStoredField) {
  // The video's file is created in Tempverzeichnis, the folder AusSatz passes for finding files.
  const std::string videoordner = Tempverzeichnis;
  platform::files::writeFileAtomic(videoordner + "/film.avi", "AVI");
  const Artfall faelle[] = {
      {etLinie, {}},
      {etRechteck, {}},
      {etKreis, {}},
      {etUhr, {}},
      {etDreieck, [](auto& e) { Als<TDreieck>(e).RechterWinkelLinks = 0; }},
      {etVideo,
       [&](auto& e) {
         auto& v = Als<TVideo>(e);
         v.Dateiname = videoordner + "/film.avi";
         v.Breite = 320;
         v.Hoehe = 240;
         v.Originalgroesse = 0;
         v.Startframe = 7;
       }},
      {etBreitpfeilNeu,
       [](auto& e) {
         BreitpfeilBelegen(Als<TBreitpfeilNeu>(e));
         Als<TBreitpfeilNeu>(e).LaengeFest = 0;
       }},
      {etBreitpfeil, [](auto& e) { BreitpfeilBelegen(Als<TBreitpfeil>(e)); }},
      {etVektor, [](auto& e) { Als<TVektor>(e).Pfeilart = 2; }},
      {etFeder,
       [](auto& e) {
         Als<TFeder>(e).Breite = 15;
         Als<TFeder>(e).Striche = 20;
       }},
      {etRechteckkette,
       [](auto& e) {
         auto& r = Als<TRechteckkette>(e);
         r.Rechteckbreite = 4;
         r.Rechtecklaenge = 40;
         r.Anzahl = 6;
         r.RechteckbreiteAuto = 0;
         r.LiniendickeAuto = 0;
         r.Kettenbyte = 0;
         r.HalbschrittX = Real48::fromDouble(1.5);
         r.HalbschrittY = Real48::fromDouble(-2.5);
         r.Laengenfaktor = Real48::fromDouble(1.25);
         r.AnzahlText = "n[2]";
       }},
      {etBitmap,
       [](auto& e) {
         auto& b = Als<TBitmapElement>(e);
         b.Bildnummer = 5;
         b.HorizontalGespiegelt = b.VertikalGespiegelt = 1;
       }},
      {etText,
       [](auto& e) {
         auto& t = Als<TTextElement>(e);
         t.Text = "Hallo Welt";
         t.Schriftname = "Arial";
         t.GroesseText = "30";
         t.Schriftgroesse = 30;
         t.Fett = 1;
       }},
      {etSkala,
       [](auto& e) {
         auto& s = Als<TSkala>(e);
         s.Bezugsname = "Linie 1";
         s.Bezugspunkt = 2;
         s.KoordinateX = 0;
         s.Unterteilung = Real48::fromDouble(0.5);
         s.EinheitObenLinks = 0;
         s.NullEnthalten = s.UnterteilungMehr = 1;
       }},
      {etReihenvektor,
       [](auto& e) {
         auto& r = Als<TReihenvektor>(e);
         r.Items = {{1, vaAbsolut, {1, 2}, {3, 4}},
                    {0, vaRelativ, {-5, 6}, {7, -8}},
                    {2, vaFixiert, {9, 10}, {11, 12}}};
         r.Anzahl = 3;
         r.AnzahlText = "n";
         r.P3 = {50000, 7};
         VerbindungBelegen(*r.VerbindungP3, vaRelativ, 3);
         r.Vektorkette = r.WinkelSummieren = 1;
         r.SSBreite = 2;
         r.FFBreite = 3;
         r.ResBreite = 4;
         r.SSFarbe = 11;
         r.FFFarbe = 12;
         r.ResFarbe = 13;
         r.SpitzeZuSpitze = r.FussZuFuss = r.ResVektor = 1;
         r.FussZeichnen = r.SpitzeZeichnen = 0;
         r.Spitzenbilddatei = "spitze.bmp";
         // The tip picture file must exist; with a missing file the record drops both name and
         // picture (see the edge cases).
         platform::files::writeFileAtomic(r.Spitzenbilddateiname(), "TIP");
         r.SpiegelnH = r.SpiegelnV = 1;
         r.UrsprungX = -3;
         r.UrsprungY = 4;
         r.Linienbreite = 2;
       }},
      {etBenutzerBitmap,
       [](auto& e) {
         auto& b = Als<TBenutzerBitmap>(e);
         b.Dateiname = "bild.bmp";
         b.SpiegelnH = 1;
         // The user picture's file exists, so the record carries its picture.
         platform::files::writeFileAtomic(b.Bilddatei(), "PIC");
       }},
      {etZeiger,
       [](auto& e) {
         auto& z = Als<TZeigerinstrument>(e);
         z.Variable = z.VariablenText = "v";
         z.VariablenIndex = 3;
         z.Reserve = {1, 2, 3, 4};
         z.TabellenBerechnen();
       }},
      {etBalken,
       [](auto& e) {
         auto& b = Als<TBalkendarstellung>(e);
         b.Variable = b.VariablenText = "v";
         b.Ausrichtung = 125;
         b.Ueberlauf = b.Farbwechsel = 1;
         b.Balkenfarbe = 21;
         b.Balkenfarbname = "rot";
         b.Achsenfarbe = 22;
         b.Achsenfarbname = "blau";
         // Every axis byte is set to 'a', so any byte the record loses or shifts shows.
         b.Achse.BytesLesen(std::string(Balkenachsengroesse, 'a'));
         b.Position1 = 5;
         b.Position2 = -6;
         b.Beschriftung = 0;
       }},
      {etGrossanzeige,
       [](auto& e) {
         auto& g = Als<TGrossanzeige>(e);
         g.Variable = g.Einstellungen.VariablenText = "v";
         g.VariablenIndex = 4;
         g.Einstellungen.Feldgroesse = 7;
         g.Einstellungen.Nachkommastellen = 3;
         g.Einstellungen.Einheit = "m/s";
         g.Einstellungen.Kommentar = "Geschw.";
         g.Einstellungen.Zuweisung = 0;
         g.Zahlposition = {120, 60};
         // Taken through Real48 so the value is one a 48-bit real holds exactly, and the read-back
         // record can match bytewise. The slider's limits below are set the same way.
         g.Seitenverhaeltnis = Real48::fromDouble(0.25).toDouble();
       }},
      {etSchieber,
       [](auto& e) {
         auto& t = Als<TSchieber>(e);
         // The margins follow from the rectangles when read.
         e.P1 = {100, 50};
         e.P2 = {170, 120};
         // Consistent with the rectangle: 110 - 100 gives RandLinks 10, and 170 - (110 + 50) gives
         // RandRechts 10, so the margins derived on reading equal these.
         t.LeisteLinks = 110;
         t.LeisteOben = 70;
         t.LeisteBreite = 50;
         t.LeisteHoehe = 12;
         t.RandLinks = 10;
         t.RandRechts = 10;
         t.Horizontal = 0;
         t.Linear = 0;
         t.GrundstellungLinks = 0;
         t.Stufen = 50;
         t.Leiste->setRange(0, 50);
         t.Leiste->setValue(20);
         t.Variable = "k";
         t.Anzeigename = "Kraft";
         t.Einheit = "N";
         t.Minimum = Real48::fromDouble(-2.5).toDouble();
         t.Maximum = Real48::fromDouble(7.5).toDouble();
         t.Gespeichertes571 = -3;
         t.Beschriftungsbreite = 44;
         t.Schriftgroesse = 12;
         t.Anzeigename2 = "zweite";
         t.Stellung0Text = "aus";
         t.Stellung1Text = "an";
         t.NurVorAblauf = 1;
       }},
      {etGraphenfenster,
       [](auto& e) {
         auto& g = Als<TGraphenfenster>(e);
         // Two used slots, 3 and 9, each filled with an assignment below; only slot 9 shares its
         // axis.
         g.Verwenden[3] = g.Verwenden[9] = 1;
         g.Optionsbytes = {1, 2, 3, 4, 5, 6, 7, 8, 9};
         g.Dw2Zeilen = 12;
         g.Reservewort = -4;
         g.NurMarken = 1;
         g.NeuerAbschnitt = 0;
         g.Reservebyte = 0;
         g.Plotzustand = std::string(78, 'z');
         g.Endbytes = {0, 1, 2, 3, 4};
         for (const int k : {3, 9}) {
           TGraphenzuweisung& z = g.Zuweisungen[k];
           z.XVariable = static_cast<std::uint16_t>(k);
           z.YVariable = static_cast<std::uint16_t>(k + 1);
           z.Farbe = 0x123456;
           z.Groesse = 2;
           z.XMin = -1;
           z.YMax = 8;
           z.XMassstab = 2.5;
           z.YVorherGezeichnet = 0.5;
           z.Aktiv = 1;
           z.XBezug = "Zeit";
           z.YName = "Höhe";
           z.Darstellung = dsKreise;
           z.YAchseX = 30;
           z.NullY = -40;
           z.Achsenkreuz = {70000, -5};
           g.GemeinsameAchse[k] = k == 9;
         }
       }},
  };
  for (const Artfall& f : faelle) {
    SCOPED_TRACE(static_cast<int>(f.typ));
    // Base fields are set first and the kind's own fields after, so a kind's setter can override
    // the base corners, as the slider does.
    Element e = Neu(f.typ);
    ASSERT_TRUE(e);
    BasisBelegen(*e);
    if (f.belegen) f.belegen(*e);
    const TElementsatz vorher = ElementsatzBilden(*e);
    // The built record's size must equal the stored size for the kind's type code.
    EXPECT_EQ(vorher.Satz.Groesse(), Satzgroesse(TypcodeVonElementtyp(f.typ)));
    Element z = Zurueck(*e);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->Typ, f.typ);
    const TElementsatz nachher = ElementsatzBilden(*z);
    // After reading, the head, every item record, the picture and the extension must match. The
    // full 32-bit corners, the name and the group are checked on the element itself.
    EXPECT_EQ(nachher.Satz.Bytes(), vorher.Satz.Bytes());
    ASSERT_EQ(nachher.Posten.size(), vorher.Posten.size());
    for (std::size_t i = 0; i < vorher.Posten.size(); ++i)
      EXPECT_EQ(nachher.Posten[i].Bytes(), vorher.Posten[i].Bytes());
    EXPECT_EQ(nachher.Bild, vorher.Bild);
    EXPECT_EQ(nachher.Zusatz->Bytes(), vorher.Zusatz->Bytes());
    EXPECT_EQ(z->P1, e->P1);
    EXPECT_EQ(z->P2, e->P2);
    EXPECT_EQ(z->Name, "Element Ä");
    EXPECT_EQ(z->Gruppe, 2);
  }
  // No kind may raise a message while being read.
  EXPECT_TRUE(protokoll.meldungen().empty());
}

// A stored picture element whose number names no built-in picture (a damaged or hand-made file)
// is read as it is and shows no picture; drawing and erasing it fail in nothing.
TEST_F(Elementsaetze, PictureNumberWithoutPictureShowsNone) {
  QImage weiss(300, 200, QImage::Format_RGB32);
  weiss.fill(Qt::white);
  // Numbers 0, 31, 45 and -3 name no built-in picture. Each round-trips unchanged and leaves a
  // white image white when drawn and then erased.
  for (const std::int32_t nummer : {0, 31, 45, -3}) {
    SCOPED_TRACE(nummer);
    Element e = Neu(etBitmap);
    Als<TBitmapElement>(*e).Bildnummer = nummer;
    Element z = Zurueck(*e);
    ASSERT_TRUE(z);
    EXPECT_EQ(Als<TBitmapElement>(*z).Bildnummer, nummer);
    QImage bild = weiss;
    platform::gdi::DeviceContext dc(bild);
    EXPECT_NO_THROW(z->Zeichnen(dc));
    EXPECT_NO_THROW(z->Ausradieren(dc));
    EXPECT_EQ(bild, weiss);
  }
  EXPECT_TRUE(protokoll.meldungen().empty());
  EXPECT_TRUE(platform::ui::Script::boxes().empty());
}

// The picture kinds draw the same after their records were written and read back: the built-in
// picture mirrored, the user's picture mirrored from its unmirrored file, the video at its
// current frame.
TEST_F(Elementsaetze, PictureKindsDrawTheSameAfterReading) {
  // A 32x24 clip of 20 frames at 10 per second, made by the clip tool, so the video has real
  // frames to draw.
  const std::string clip = Tempverzeichnis + "/film.avi";
  ASSERT_TRUE(
      aviclips::make(qubtest::binDir(), clip, {"riff", "size=32x24", "frames=20", "rate=10"}));
  // Colour changes with both x and y, so no two pixels in a row or column match and any mirroring
  // shows.
  QImage roh(9, 7, QImage::Format_RGB32);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) roh.setPixel(x, y, qRgb(20 * x, 30 * y, 90));
  roh.save(QString::fromStdString(Tempverzeichnis + "/roh.bmp"), "BMP");
  const std::vector<Artfall> faelle = {
      {etBitmap,
       [](auto& e) {
         auto& b = Als<TBitmapElement>(e);
         // Built-in picture 17, mirrored horizontally and loaded before drawing.
         b.Bildnummer = 17;
         b.HorizontalGespiegelt = 1;
         b.BildLaden();
       }},
      {etBenutzerBitmap,
       [](auto& e) {
         auto& b = Als<TBenutzerBitmap>(e);
         // The raw bitmap is packed into the element's picture file, so reading back has to unpack
         // it and mirror it both ways.
         DateiPacken(Tempverzeichnis + "/roh.bmp", b.Bilddatei());
         b.SpiegelnH = b.SpiegelnV = 1;
         b.BildLaden();
         // The picture in memory is mirrored and flagged as such, matching the state the read-back
         // element must reach from the packed, unmirrored file.
         b.BildSpiegeln(0, 0);
         b.GespiegeltH = b.GespiegeltV = 1;
       }},
      {etVideo,
       [&clip](auto& e) {
         auto& v = Als<TVideo>(e);
         v.Dateiname = clip;
         // Start frame 4, then moved to frame 9.
         v.Startframe = 4;
         ASSERT_TRUE(v.VideoOeffnen());
         v.PositionSetzen(9);
       }},
  };
  // Each drawing starts on a white 300x200 image. A video also needs FrameZeichnen to draw its
  // frame.
  const auto gezeichnet = [](TAnimationselement& e) {
    QImage bild(300, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    platform::gdi::DeviceContext dc(bild);
    e.Zeichnen(dc);
    if (auto* v = dynamic_cast<TVideo*>(&e)) v->FrameZeichnen(dc);
    return bild;
  };
  for (const Artfall& f : faelle) {
    SCOPED_TRACE(static_cast<int>(f.typ));
    Element e = Neu(f.typ);
    f.belegen(*e);
    const QImage vorher = gezeichnet(*e);
    Element z = Zurueck(*e);
    ASSERT_TRUE(z);
    const QImage nachher = gezeichnet(*z);
    EXPECT_EQ(nachher, vorher);
    // Counts non-white pixels so that two blank images cannot pass as equal.
    int tinte = 0;
    for (int y = 0; y < vorher.height(); ++y)
      for (int x = 0; x < vorher.width(); ++x) tinte += (vorher.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(tinte, 0);
  }
  EXPECT_TRUE(protokoll.meldungen().empty());
}

// Fixed offsets of the stored head and of the 24-byte extension, for a circle with the base fields
// set.
TEST_F(Elementsaetze, HeadAndExtensionBytes) {
  Element e = Neu(etKreis);
  BasisBelegen(*e);
  const TElementsatz s = ElementsatzBilden(*e);
  EXPECT_EQ(s.Satz.U8(0), tcKreis);
  // The head keeps only the low 16 bits: 40000 reads as -25536 and -70000 as -4464.
  EXPECT_EQ(s.Satz.I16(satz::P1X), static_cast<std::int16_t>(40000));
  EXPECT_EQ(s.Satz.I16(satz::P1Y), static_cast<std::int16_t>(-70000));
  EXPECT_EQ(s.Satz.U8(satz::VerbindungP1), vaNachlaeufer);
  EXPECT_EQ(s.Satz.Kurz(satz::VerbindungP1 + 1, 20), "x1");
  EXPECT_EQ(s.Satz.I16(satz::VerbindungP1 + 92), 0);
  EXPECT_EQ(s.Satz.U8(satz::Stempel), 1);
  EXPECT_EQ(s.Satz.I32(satz::Linienfarbe), RGBFarbe(1, 2, 3));
  EXPECT_EQ(s.Satz.I16(satz::Kettenlinie), 7);
  // Zeigerlaenge 99 is stored as the second value.
  EXPECT_EQ(s.Satz.I16(satz::Zweitwert), 99);
  // Line width 3 and style 4 sit at 489 and 490; the name follows as a short string of up to 255
  // bytes.
  EXPECT_EQ(s.Satz.U8(489), 3);
  EXPECT_EQ(s.Satz.U8(490), 4);
  EXPECT_EQ(s.Satz.Kurz(491, 255), "Element Ä");
  EXPECT_EQ(s.Satz.U8(747), 0);
  ASSERT_TRUE(s.Zusatz);
  EXPECT_EQ(s.Zusatz->Groesse(), 24u);
  // Extension layout: the group as 32 bits, the polar zero angles of P1 and P2 (15 and 30), then
  // P1 and P2 as four full 32-bit values.
  EXPECT_EQ(s.Zusatz->I32(0), 2);
  EXPECT_EQ(s.Zusatz->I16(4), 15);
  EXPECT_EQ(s.Zusatz->I16(6), 30);
  EXPECT_EQ(s.Zusatz->I32(8), 40000);
  EXPECT_EQ(s.Zusatz->I32(12), -70000);
  EXPECT_EQ(s.Zusatz->I32(16), -5);
  EXPECT_EQ(s.Zusatz->I32(20), 33000);
}

// ---- Edge cases ----

TEST_F(Elementsaetze, EdgeCases) {
  struct Fall {
    const char* name;
    std::function<void(Elementsaetze&)> pruefen;
  };
  const Fall faelle[] = {
      {"hidden current group is stored as the first visible; none visible keeps it",
       [](Elementsaetze&) {
         TObjektliste leer;
         TFensterdaten d;
         // Groups are given as name and visibility. The hidden current group 0 moves to group 1,
         // the first visible one; with no group visible, the current index 1 stays.
         d.Gruppen = {{"a", 0}, {"b", 1}, {"c", 1}};
         d.Kopf.AktuelleGruppe = 0;
         ElementeAnfuegen(d, leer);
         EXPECT_EQ(d.Kopf.AktuelleGruppe, 1);
         d.Gruppen = {{"a", 0}, {"b", 0}};
         d.Kopf.AktuelleGruppe = 1;
         ElementeAnfuegen(d, leer);
         EXPECT_EQ(d.Kopf.AktuelleGruppe, 1);
       }},
      {"standard title takes the window's number; other titles stay",
       [](Elementsaetze& t) {
         TFensterdaten d;
         d.Kopf.Titel = "Ausgaben 7";
         // Window index 2 turns the standard title into number 3. "Ausgaben x" is not a standard
         // title and stays as it is.
         EXPECT_EQ(FensterAufbauen(d, kAktuell, t.fenster, 2, "").Kopf.Titel, "Ausgaben 3");
         d.Kopf.Titel = "Ausgaben x";
         EXPECT_EQ(FensterAufbauen(d, kAktuell, t.fenster, 2, "").Kopf.Titel, "Ausgaben x");
       }},
      {"a coordinate of 40000 needs the extension of 4.9/21",
       [](Elementsaetze& t) {
         Element e = t.Neu(etLinie);
         e->P1 = {40000, 10};
         EXPECT_EQ(t.Zurueck(*e)->P1.x, 40000);
         // Read at 4.9/20, only the 16-bit head counts: 40000 - 65536 = -25536.
         EXPECT_EQ(t.Zurueck(*e, {4.9, 20})->P1.x, -25536);
       }},
      {"kinds below 12 and 28 are not written nor counted",
       [](Elementsaetze& t) {
         TObjektliste liste;
         liste.Hinzufuegen(t.Neu(etLinie).release());
         auto basis = t.Neu(etLinie);
         // Types 28 and 5 are dropped; only the plain line goes into the data.
         basis->Typ = 28;
         liste.Hinzufuegen(basis.release());
         auto klein = t.Neu(etLinie);
         klein->Typ = 5;
         liste.Hinzufuegen(klein.release());
         TFensterdaten d;
         ElementeAnfuegen(d, liste);
         EXPECT_EQ(d.Elemente.size(), 1u);
       }},
      {"x factor 1.0 is stored as 0.775; a second cycle changes no byte",
       [](Elementsaetze& t) {
         Element e = t.Neu(etLinie);
         TPunktverbindung& v = *e->VerbindungP1;
         v.Art = vaAbsolut;
         // Scaled by range limits, an X factor of 1.0 is stored as 0.775 and turned back into 1.0
         // on reading. Building the record leaves the element's own factor alone.
         v.XSkalierung = saBereichsgrenzen;
         v.XVariable = "s";
         v.XFaktor = Real48::fromDouble(1.0);
         const TElementsatz s = ElementsatzBilden(*e);
         EXPECT_EQ(s.Satz.R48(satz::VerbindungP1 + 72), Real48::fromDouble(0.775));
         Element z = t.Zurueck(*e);
         EXPECT_NEAR(z->VerbindungP1->XFaktor.toDouble(), 1.0, 1e-9);
         EXPECT_EQ(e->VerbindungP1->XFaktor, Real48::fromDouble(1.0));
         const std::string einmal = ElementsatzBilden(*z).Satz.Bytes();
         // A second write of the read-back element matches the first byte for byte, so the
         // conversion does not drift.
         EXPECT_EQ(ElementsatzBilden(*t.Zurueck(*z)).Satz.Bytes(), einmal);
       }},
      {"layers before 4.9/1 come in reverse order and keep the current one",
       [](Elementsaetze& t) {
         TFensterdaten d;
         d.Ebenen = {{"C", {}}, {"B", {}}, {"A", {}}};
         d.Gruppen = {{"g", 1}};
         // The stored order C, B, A is read reversed. The current index follows its layer, so it
         // still names C.
         d.Kopf.AktuelleEbene = 0;  // "C", stored first
         const auto w = FensterAufbauen(d, {4.9, 0}, t.fenster, 0, "");
         ASSERT_EQ(w.Ebenen.size(), 3u);
         EXPECT_EQ(w.Ebenen[0].Name, "A");
         EXPECT_EQ(w.Ebenen[w.Kopf.AktuelleEbene].Name, "C");
       }},
      {"an unknown type code gives a red dotted rectangle; the next element reads",
       [](Elementsaetze& t) {
         Element e = t.Neu(etLinie);
         e->Name = "Neu 1";
         TElementsatz s = ElementsatzBilden(*e);
         // Type code 42 names no kind, and a 10-byte item record is added. Reading must pass over
         // both, so the circle after them still reads.
         s.Satz.U8(0, 42);
         s.Posten.emplace_back(10);  // a record of the newer kind
         TFensterdaten d;
         d.Elemente = {s, ElementsatzBilden(*t.Neu(etKreis))};
         ContainerSchreiber w(typname::Ausgabefenster, 0);
         FensterdatenSchreiben(w, d);
         ContainerLeser r;
         ASSERT_EQ(r.DatenOeffnen(w.Inhalt(), typname::Ausgabefenster), 1);
         TFensterdaten aus;
         ASSERT_EQ(FensterdatenLesen(r, kAktuell, aus), 1);
         FensterAufbauen(aus, kAktuell, t.fenster, 0, "");
         ASSERT_EQ(t.fenster.liste.Anzahl(), 2);
         auto* p = t.fenster.liste.ElementAls<TAnimationselement>(0);
         EXPECT_EQ(p->Typ, etRechteck);
         EXPECT_EQ(p->Linienfarbe, FarbeSchwarz);
         EXPECT_EQ(p->Fuellfarbe, FarbeRot);
         EXPECT_EQ(p->Linienbreite, 1);
         EXPECT_EQ(p->Linienart, 2);
         EXPECT_EQ(p->Name, "Neu 1");
         EXPECT_EQ(t.fenster.liste.ElementAls<TAnimationselement>(1)->Typ, etKreis);
       }},
      {"a vertical slider at 30 of 100 reads back at 30",
       [](Elementsaetze& t) {
         Element e = t.Neu(etSchieber);
         auto& s = Als<TSchieber>(*e);
         s.Horizontal = 0;
         s.Leiste->setOrientation(Qt::Vertical);
         // On a vertical slider the control runs the other way: value 70 is position 30, and the
         // record stores the raw 70 at 573.
         s.Leiste->setValue(70);
         ASSERT_EQ(s.StellungAusLeiste(), 30);
         EXPECT_EQ(ElementsatzBilden(*e).Satz.I16(573), 70);
         Element z = t.Zurueck(*e);
         EXPECT_EQ(Als<TSchieber>(*z).Stellung, 30);
         EXPECT_EQ(Als<TSchieber>(*z).StellungAusLeiste(), 30);
         EXPECT_EQ(Als<TSchieber>(*z).Leiste->orientation(), Qt::Vertical);
       }},
      {"a switch reads back with the range 0 to 1 and its control set up",
       [](Elementsaetze& t) {
         Element e = t.Neu(etSchieber);
         TElementsatz es = ElementsatzBilden(*e);
         // Raw head edits make the record a switch with a stored maximum of 10.0 and value 1.
         // Reading forces the range 0 to 1, one step, a single step of 100 on the control and
         // margins of 5.
         es.Satz.I16(497, utSchalter);
         es.Satz.I16(502, 100);
         es.Satz.R48(565, Real48::fromDouble(10.0));
         es.Satz.I16(573, 1);
         Element z = t.AusSatz(es);
         auto& s = Als<TSchieber>(*z);
         EXPECT_EQ(s.Untertyp(), utSchalter);
         EXPECT_EQ(s.Stufen, 1);
         EXPECT_EQ(s.Maximum, 1.0);
         EXPECT_EQ(s.Leiste->maximum(), 1);
         EXPECT_EQ(s.Leiste->value(), 1);
         EXPECT_EQ(s.Leiste->singleStep(), 100);
         EXPECT_EQ(s.RandLinks, 5);
         EXPECT_EQ(s.RandRechts, 5);
       }},
      {"a graph's autoscale requests are not read; assignments fill the used ones",
       [](Elementsaetze& t) {
         Element e = t.Neu(etGraphenfenster);
         auto& g = Als<TGraphenfenster>(*e);
         // Autoscale flags are written (byte 516 holds 1), but reading sets them back to 0.
         g.AutoskalierenX = g.AutoskalierenY = 1;
         g.Verwenden[2] = g.Verwenden[5] = 1;
         g.Zuweisungen[2].XName = "a";
         g.Zuweisungen[5].XName = "b";
         TElementsatz es = ElementsatzBilden(*e);
         EXPECT_EQ(es.Satz.U8(516), 1);
         // One item record for each used assignment.
         ASSERT_EQ(es.Posten.size(), 2u);
         // The second stored assignment fills the next used one, wherever that is.
         es.Satz.U8(489 + 4, 0);
         es.Satz.U8(489 + 6, 1);
         Element z = t.AusSatz(es);
         auto& h = Als<TGraphenfenster>(*z);
         EXPECT_EQ(h.AutoskalierenX, 0);
         EXPECT_EQ(h.AutoskalierenY, 0);
         EXPECT_EQ(h.Zuweisungen[2].XName, "a");
         EXPECT_EQ(h.Zuweisungen[5].XName, "");
         EXPECT_EQ(h.Zuweisungen[7].XName, "b");
       }},
      {"references outside their lists are cleared after reading",
       [](Elementsaetze& t) {
         Element e = t.Neu(etLinie);
         e->VerbindungP1->Art = vaNachlaeufer;
         // Reference 5 and window index 9 point past a one-element list, group 4 past an empty
         // group list, and header references 3 and 1 past the window's lists. Each becomes -1, or
         // 0 for the group.
         e->VerbindungP1->BezugIndex = 5;
         e->VerbindungP2->XFensterIndex = 9;
         e->Gruppe = 4;
         TFensterdaten d;
         d.Kopf.BezugsGraphX = 3;
         d.Kopf.Masterelement = 1;
         d.Elemente = {ElementsatzBilden(*e)};
         const auto w = FensterAufbauen(d, kAktuell, t.fenster, 0, "");
         auto* z = t.fenster.liste.ElementAls<TAnimationselement>(0);
         EXPECT_EQ(z->VerbindungP1->BezugIndex, -1);
         EXPECT_EQ(z->VerbindungP2->XFensterIndex, -1);
         EXPECT_EQ(z->Gruppe, 0);
         EXPECT_EQ(w.Kopf.BezugsGraphX, -1);
         EXPECT_EQ(w.Kopf.Masterelement, -1);
       }},
      {"a row vector whose picture file is missing is stored without name and picture",
       [](Elementsaetze& t) {
         Element e = t.Neu(etReihenvektor);
         // The named tip picture does not exist, so the record keeps neither name nor picture, but
         // still holds its four item records.
         Als<TReihenvektor>(*e).Spitzenbilddatei = "weg.bmp";
         const TElementsatz s = ElementsatzBilden(*e);
         EXPECT_EQ(s.Satz.Kurz(satz::RvBildname, 255), "");
         EXPECT_FALSE(s.Bild);
         EXPECT_EQ(s.Posten.size(), 4u);
       }},
      {"a row vector built from a record is held to 1 to 250 items, its counts with them",
       [](Elementsaetze& t) {
         Element e = t.Neu(etReihenvektor);
         TElementsatz es = ElementsatzBilden(*e);
         const TSatz posten = es.Posten[1];
         // Item counts 0, 1 and 300 are held to the range 1 to 250, so 0 gives 1 and 300 gives
         // 250. Anzahl and StartAnzahl follow the item count.
         for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{300}}) {
           SCOPED_TRACE(n);
           es.Posten.assign(n, posten);
           // Built straight from the edited record, so the limit is applied by ElementAusSatz
           // itself.
           Element z = ElementAusSatz(es, kAktuell, &t.fenster, 0, Tempverzeichnis);
           auto& r = Als<TReihenvektor>(*z);
           const std::size_t soll = std::clamp<std::size_t>(n, 1, 250);
           EXPECT_EQ(r.Items.size(), soll);
           EXPECT_EQ(r.Anzahl, soll);
           EXPECT_EQ(r.StartAnzahl, soll);
           // A step walks the items the count names, and nothing beyond.
           r.StartzustandMerken();
           // After one step, the last item's foot lies at P1 when there is only one item, and at
           // P3 otherwise.
           r.AbsolutRelativBerechnen();
           r.SchrittNachbereiten();
           EXPECT_EQ(r.Items.size(), soll);
           EXPECT_EQ(r.Items.back().Fuss.Position, soll == 1 ? r.P1 : r.P3);
         }
       }},
      {"a video found below the file's folder, never through a link; a missing one: message",
       [](Elementsaetze& t) {
         const std::string ordner = qubtest::makeTempDir("projekt");
         std::filesystem::create_directories(ordner + "/filme");
         platform::files::writeFileAtomic(ordner + "/filme/lauf.avi", "AVI");
         // A link inside filme leads back to the project folder. The search finds the file under
         // filme by its name, not through the link.
         std::filesystem::create_directory_symlink(ordner, ordner + "/filme/schleife");
         Element e = t.Neu(etVideo);
         // Only the file name of the stored path is used, whether it has backslashes or slashes.
         Als<TVideo>(*e).Dateiname = "C:\\alt\\lauf.avi";
         e->Name = "Video 1";
         Element z = ElementAusSatz(ElementsatzBilden(*e), kAktuell, &t.fenster, 0, ordner);
         EXPECT_EQ(Als<TVideo>(*z).Dateiname, ordner + "/filme/lauf.avi");
         EXPECT_TRUE(t.protokoll.meldungen().empty());
         Als<TVideo>(*e).Dateiname = "D:/x/fehlt.avi";
         z = ElementAusSatz(ElementsatzBilden(*e), kAktuell, &t.fenster, 0, ordner);
         // A missing video gives exactly one message, naming the file and the element.
         ASSERT_EQ(t.protokoll.texte().size(), 1u);
         EXPECT_EQ(t.protokoll.texte()[0],
                   "Das Video \"fehlt.avi\" für das Animationselement \"Video 1\" wurde weder im "
                   "Projektverzeichnis noch in dessen Unterverzeichnissen gefunden und kann daher "
                   "nicht dargestellt werden.");
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Elements left by an earlier case are freed, so each case counts from an empty list.
    fenster.liste.AlleFreigeben();
    f.pruefen(*this);
  }
}

// ---- Version gates: each read just below and at its gate ----

TEST_F(Elementsaetze, VersionGates) {
  using Pruefung = std::function<void(Elementsaetze&, const TSatzversion&, bool ab)>;
  // Each gate names a field read from a given version and build onward; its check runs once just
  // below the gate and once at it.
  struct Tor {
    const char* name;
    std::uint16_t build;
    double version;
    Pruefung pruefen;
  };
  // Makes an element of the kind, lets the case set it and round-trips it at the given version.
  auto gelesen = [](Elementsaetze& t, std::uint8_t typ, const TSatzversion& v,
                    const std::function<void(TAnimationselement&)>& belegen) {
    Element e = t.Neu(typ);
    belegen(*e);
    return t.Zurueck(*e, v);
  };
  // A window with two layers, two visible groups, current layer 1, graph reference 0 and one line
  // in group 1, written and rebuilt at v.
  auto fensterMitEbenen = [](Elementsaetze& t, const TSatzversion& v) {
    Element e = t.Neu(etLinie);
    e->Gruppe = 1;
    TFensterdaten d;
    d.Ebenen = {{"A", {}}, {"B", {}}};
    d.Gruppen = {{"g0", 1}, {"g1", 1}};
    d.Kopf.AktuelleEbene = 1;
    d.Kopf.BezugsGraphX = 0;
    d.Elemente = {ElementsatzBilden(*e)};
    ContainerSchreiber w(typname::Ausgabefenster, 0);
    FensterdatenSchreiben(w, d);
    ContainerLeser r;
    EXPECT_EQ(r.DatenOeffnen(w.Inhalt(), typname::Ausgabefenster), 1);
    TFensterdaten aus;
    EXPECT_EQ(FensterdatenLesen(r, v, aus), 1);
    t.fenster.liste.AlleFreigeben();
    return FensterAufbauen(aus, v, t.fenster, 0, "");
  };
  const Tor tore[] = {
      {"line settings", 0, 2.51,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etKreis, v, [](auto& e) { e.Linienbreite = 3, e.Linienart = 4; });
         // Before 2.51, width and style come back as 1 and 0.
         EXPECT_EQ(z->Linienbreite, ab ? 3 : 1);
         EXPECT_EQ(z->Linienart, ab ? 4 : 0);
       }},
      {"vector of style 0 draws 2 wide; references and names of absolut points", 0, 4.1,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etVektor, v, [](auto& e) {
           e.Linienbreite = 3;
           e.Name = "Pfeil";
         });
         // Before 4.1, a vector reads 2 wide under its default name, absolute points lose their
         // reference and constant factor, and the window's graph reference becomes -1.
         EXPECT_EQ(z->Linienbreite, ab ? 3 : 2);
         EXPECT_EQ(z->Name, ab ? "Pfeil" : "Vektor 1");
         auto l = gelesen(t, etLinie, v, [](auto& e) {
           e.VerbindungP1->Art = vaAbsolut;
           e.VerbindungP1->BezugIndex = 0;
           e.VerbindungP2->Art = vaAbsolut;
           e.VerbindungP2->AutoNullpunkt = 0;
           e.VerbindungP2->YVariable = std::string(Konstant);
           e.VerbindungP2->YFaktor = Real48::fromDouble(5);
         });
         EXPECT_EQ(l->VerbindungP1->BezugIndex, ab ? 0 : -1);
         EXPECT_EQ(l->VerbindungP2->YFaktor.toDouble(), ab ? 5 : 0);
         EXPECT_EQ(fensterMitEbenen(t, v).Kopf.BezugsGraphX, ab ? 0 : -1);
       }},
      {"row-vector picture fields", 5, 4.4,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etReihenvektor, v, [](auto& e) {
           Als<TReihenvektor>(e).UrsprungX = 5;
           Als<TReihenvektor>(e).SpiegelnV = 1;
         });
         EXPECT_EQ(Als<TReihenvektor>(*z).UrsprungX, ab ? 5 : 0);
         EXPECT_EQ(Als<TReihenvektor>(*z).SpiegelnV, ab ? 1 : 0);
       }},
      {"slider texts and name", 14, 4.4,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etSchieber, v, [](auto& e) {
           Als<TSchieber>(e).Stellung0Text = "aus";
           Als<TSchieber>(e).Stellung1Text = "";
           e.Name = "Regler";
         });
         // Before build 14, the texts come back as "0" and "1" and the name is not kept.
         EXPECT_EQ(Als<TSchieber>(*z).Stellung0Text, ab ? "aus" : "0");
         EXPECT_EQ(Als<TSchieber>(*z).Stellung1Text, ab ? "" : "1");
         EXPECT_EQ(z->Name == "Regler", ab);
       }},
      {"vector P2 from its own block", 17, 4.4,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etVektor, v, [](auto& e) {
           e.VerbindungP2->Art = vaRelativ;
           e.VerbindungP2->NullpunktX = 22;
         });
         EXPECT_EQ(z->VerbindungP2->NullpunktX, ab ? 22 : 0);
       }},
      {"background byte", 21, 4.4,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etKreis, v, [](auto& e) { e.ImBildhintergrund = 0; });
         // Before build 21, the background byte reads as 1.
         EXPECT_EQ(z->ImBildhintergrund, ab ? 0 : 1);
       }},
      {"rectangle-chain count text", 23, 4.4,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etRechteckkette, v, [](auto& e) {
           Als<TRechteckkette>(e).AnzahlText = "n";
           Als<TRechteckkette>(e).Anzahl = 6;
         });
         // Before build 23, the count text is made from the count, giving "6".
         EXPECT_EQ(Als<TRechteckkette>(*z).AnzahlText, ab ? "n" : "6");
       }},
      {"row-vector line style", 29, 4.4,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etReihenvektor, v, [](auto& e) { e.Linienart = 3; });
         EXPECT_EQ(z->Linienart, ab ? 3 : VorgabeLinienart);
       }},
      {"constant axes take their zero point from the point", 35, 4.4,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etLinie, v, [](auto& e) {
           e.P1 = {70, 80};
           e.VerbindungP1->Art = vaAbsolut;
           e.VerbindungP1->AutoNullpunkt = 0;
           e.VerbindungP1->XVariable = std::string(Konstant);
           e.VerbindungP1->NullpunktX = 5;
         });
         // Before build 35, the constant X axis takes its zero from the point, giving 70.
         EXPECT_EQ(z->VerbindungP1->NullpunktX, ab ? 5 : 70);
       }},
      {"slider availability byte", 2, 4.6,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etSchieber, v, [](auto& e) { Als<TSchieber>(e).NurVorAblauf = 1; });
         // Before 4.6/2, the availability byte reads as 0.
         EXPECT_EQ(Als<TSchieber>(*z).NurVorAblauf, ab ? 1 : 0);
       }},
      {"layers and groups", 0, 4.7,
       [&](auto& t, auto& v, bool ab) {
         const auto w = fensterMitEbenen(t, v);
         // Before 4.7, only one layer and one group are read.
         EXPECT_EQ(w.Ebenen.size(), ab ? 2u : 1u);
         EXPECT_EQ(w.Gruppen.size(), ab ? 2u : 1u);
       }},
      {"extension: group", 1, 4.7,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etKreis, v, [](auto& e) { e.Gruppe = 2; });
         EXPECT_EQ(z->Gruppe, ab ? 2 : 0);
       }},
      {"bar option", 6, 4.7,
       [&](auto& t, auto& v, bool ab) {
         auto z =
             gelesen(t, etBalken, v, [](auto& e) { Als<TBalkendarstellung>(e).Beschriftung = 0; });
         // Before 4.7/6, the bar's labelling reads as 1.
         EXPECT_EQ(Als<TBalkendarstellung>(*z).Beschriftung, ab ? 0 : 1);
       }},
      {"polar flag", 15, 4.7,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etKreis, v, [](auto& e) { e.VerbindungP1->Polar = 1; });
         EXPECT_EQ(z->VerbindungP1->Polar, ab ? 1 : 0);
       }},
      {"scale unit position", 4, 4.8,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etSkala, v, [](auto& e) { Als<TSkala>(e).EinheitObenLinks = 0; });
         // Before 4.8/4, the unit position reads as 1.
         EXPECT_EQ(Als<TSkala>(*z).EinheitObenLinks, ab ? 0 : 1);
       }},
      {"scale options and polar zero angles", 8, 4.8,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etSkala, v, [](auto& e) {
           Als<TSkala>(e).NullEnthalten = 1;
           e.VerbindungP1->PolarNullwinkel = 15;
         });
         // Before 4.8/8, both the zero option and the polar zero angle read as 0.
         EXPECT_EQ(Als<TSkala>(*z).NullEnthalten, ab ? 1 : 0);
         EXPECT_EQ(z->VerbindungP1->PolarNullwinkel, ab ? 15 : 0);
       }},
      {"layer order", 1, 4.9,
       [&](auto& t, auto& v, bool ab) {
         const auto w = fensterMitEbenen(t, v);
         // Before 4.9/1 the layers come reversed; the current one is B either way.
         EXPECT_EQ(w.Ebenen[0].Name, ab ? "A" : "B");
         EXPECT_EQ(w.Ebenen[w.Kopf.AktuelleEbene].Name, "B");
       }},
      {"32-bit points", 21, 4.9,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etReihenvektor, v, [](auto& e) {
           Als<TReihenvektor>(e).P3 = {50000, 1};
         });
         // Without the 32-bit fields, 50000 wraps to 50000 - 65536 = -15536.
         EXPECT_EQ(Als<TReihenvektor>(*z).P3.x, ab ? 50000 : -15536);
       }},
      {"video start frame", 1, 4.91,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etVideo, v, [](auto& e) { Als<TVideo>(e).Startframe = 7; });
         // Before 4.91/1, the start frame reads as 0.
         EXPECT_EQ(Als<TVideo>(*z).Startframe, ab ? 7 : 0);
       }},
      {"wide arrow's edit width as a real", 1, 4.93,
       [&](auto& t, auto& v, bool ab) {
         auto z = gelesen(t, etBreitpfeilNeu, v, [](auto& e) {
           Als<TBreitpfeilNeu>(e).Breite = Real48::fromDouble(12.5);
         });
         // Before 4.93/1, the edit width reads as 20.
         EXPECT_EQ(Als<TBreitpfeilNeu>(*z).Breite.toDouble(), ab ? 12.5 : 20.0);
       }},
  };
  for (const Tor& tor : tore) {
    SCOPED_TRACE(tor.name);
    // For a gate with a build, "below" is the previous build, so 4.4/14 gives 4.4/13. A gate at
    // build 0 uses the version 0.01 lower with build 99, so 2.51 gives 2.50/99.
    const TSatzversion unter = tor.build > 0
                                   ? TSatzversion{tor.version, std::uint16_t(tor.build - 1)}
                                   : TSatzversion{tor.version - 0.01, 99};
    tor.pruefen(*this, unter, false);
    tor.pruefen(*this, {tor.version, tor.build}, true);
  }
}

}  // namespace
}  // namespace qubra
