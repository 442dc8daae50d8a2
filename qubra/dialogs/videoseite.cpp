/*
 * Builds and drives the video page of the element properties dialog: choosing an AVI file, its
 * start frame and size, and a preview with play, step, rewind and a percent slider. The page acts
 * on the element only when it is an etVideo. It writes into the TVideo's fields and its player.
 * Its preview position, Vorschauposition, is shared by the buttons, the slider, the timer and the
 * player. Einrichten fills the page when it is shown and Verborgen returns to the start frame when
 * it is hidden. While the dialog's Aktualisierung flag is set, the settings and slider handlers
 * write nothing. The free functions format the labels and convert between frames and slider
 * percent.
 */
#include "qubra/dialogs/videoseite.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/paths.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screencursor.h"
#include "platform/ui/utf8.h"
#include "platform/video/aviplayer.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/base/werkzeugcursor.h"
#include "qubra/dialogs/seitenhelfer.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/spinedit.h"

namespace qubra {

namespace ui = platform::ui;
namespace files = platform::files;

// ---- Texts and positions ----

std::string VideoRatentext(std::int32_t frames, std::int32_t delay) {
  if (frames <= 0 || delay < 1) return "- Frames pro Sek.";
  // Frames per second are the rounded 1000 / delay, with delay in ms per frame: 40 gives 25, and
  // 33 gives 30 (from 30.3). No frames, or a delay below 1, shows a dash.
  return std::to_string(std::lround(1000.0 / delay)) + " Frames pro Sek.";
}

std::string VideoLaengentext(std::int32_t frames, std::int32_t delay) {
  if (frames <= 0) return "- Frames; - s";
  // The length runs from the first frame's start to the last one's, (frames − 1) × delay: 101
  // frames at 40 ms give 4 s, and a single frame gives 0.
  const std::string zeit =
      delay < 1 ? std::string("- ") : ZahlAlsText((frames - 1.0) * delay / 1000.0, 2);
  return std::to_string(frames) + " Frames; " + zeit + "s";
}

std::string VideoFrametext(std::int32_t frames, std::int32_t delay, long double p) {
  // The position is shown rounded as the frame number and unrounded as time: p = 50 at 40 ms reads
  // as frame 50 at 2 s.
  if (frames <= 0) return "Frame -; - s";
  const std::string zeit =
      delay < 1 ? std::string("- ") : ZahlAlsText(static_cast<double>(delay * p / 1000.0L), 2);
  return "Frame " + std::to_string(std::llround(p)) + "; " + zeit + "s";
}

int VideoZaehlerstand(std::int32_t frames, long double p) {
  if (frames <= 0) return 0;
  // Percent of the clip, rounded and held to 0–100: 200 frames at p = 99 give 49.5, which rounds
  // to 50.
  return static_cast<int>(std::clamp(std::llround(100.0L / frames * p), 0LL, 100LL));
}

long double VideoZaehlerframe(std::int32_t frames, int stand) {
  if (frames <= 0) return 0;
  // The inverse of VideoZaehlerstand, capped at the last frame: with 200 frames, 50 gives frame
  // 100, and 100 gives 200, capped to 199. The round trip is not exact: frame 99 → 50 → frame 100.
  return static_cast<long double>(
      std::min<long long>(std::llround(frames / 100.0L * stand), frames - 1));
}

namespace {

// Checkable tool buttons in one row at y 64, each 28 wide; the step and rewind handlers uncheck
// theirs again, so only play keeps a checked state.
QToolButton* Videoknopf(QWidget* seite, const char* name, QStyle::StandardPixmap bild,
                        const QString& tipp, int x) {
  auto* k = new QToolButton(seite);
  k->setObjectName(QString::fromLatin1(name));
  k->setCheckable(true);
  k->setIcon(seite->style()->standardIcon(bild));
  k->setToolTip(tipp);
  k->setGeometry(x, 64, 28, 22);
  return k;
}

}  // namespace

// ---- Creation ----

TVideoseite::TVideoseite(Teigenschaftenform& dialog, QWidget& seite) : dialog_(dialog) {
  // Every control is created as a child of the page widget, which owns and deletes it.
  QWidget* s = &seite;
  lVideo = new QLabel(QStringLiteral("Dateiname:"), s);
  lVideo->setObjectName(QStringLiteral("lVideo"));
  lVideo->setGeometry(8, 6, 236, 18);
  bVideoZuweisen = new QPushButton(QStringLiteral("&Zuweisen"), s);
  bVideoZuweisen->setObjectName(QStringLiteral("bVideoZuweisen"));
  bVideoZuweisen->setGeometry(252, 2, 84, 25);

  lFPS = new QLabel(QStringLiteral("- Frames pro Sek."), s);
  lFPS->setGeometry(8, 30, 140, 16);
  lFrames = new QLabel(QStringLiteral("- Frames; - s"), s);
  lFrames->setGeometry(150, 30, 190, 16);
  lFrame = new QLabel(QStringLiteral("Frame -; - s"), s);
  lFrame->setGeometry(8, 46, 200, 16);

  bPlay = Videoknopf(s, "bPlay", QStyle::SP_MediaPlay, QStringLiteral("Abspielen"), 8);
  bStepZurueck = Videoknopf(s, "bStepZurueck", QStyle::SP_MediaSeekBackward,
                            QStringLiteral("Ein Frame zurück"), 38);
  bStepVor =
      Videoknopf(s, "bStepVor", QStyle::SP_MediaSeekForward, QStringLiteral("Ein Frame vor"), 68);
  bRewind =
      Videoknopf(s, "bRewind", QStyle::SP_MediaSkipBackward, QStringLiteral("Zum Anfang"), 98);
  tbVideoCounter = new QSlider(Qt::Horizontal, s);
  tbVideoCounter->setObjectName(QStringLiteral("tbVideoCounter"));
  tbVideoCounter->setRange(0, 100);
  tbVideoCounter->setPageStep(10);
  tbVideoCounter->setTickPosition(QSlider::NoTicks);
  tbVideoCounter->setGeometry(132, 64, 204, 22);

  // The start frame edit allows 0–99999 until a clip is known; Einrichten and VideoUebernehmen
  // narrow the maximum to the last frame.
  eVideoStartFrame = new SpinEdit(s, 0, 99999, SpinEdit::Typing::DigitsOnly, 4);
  eVideoStartFrame->setObjectName(QStringLiteral("eVideoStartFrame"));
  eVideoStartFrame->setGeometry(90, 90, 70, 22);
  eVideoStartFrame->setEnabled(false);
  lVideoStartFrame =
      Seitenbeschriftung(QStringLiteral("&Start-Frame:"), eVideoStartFrame, s, QPoint(8, 93));
  bVideoStartFrameUebernehmen = new QPushButton(QStringLiteral("&Übernehmen"), s);
  bVideoStartFrameUebernehmen->setObjectName(QStringLiteral("bVideoStartFrameUebernehmen"));
  bVideoStartFrameUebernehmen->setGeometry(166, 89, 90, 24);

  cVideoOriginalgroesse = new QCheckBox(QStringLiteral("&Originalgröße"), s);
  cVideoOriginalgroesse->setObjectName(QStringLiteral("cVideoOriginalgroesse"));
  cVideoOriginalgroesse->setGeometry(8, 114, 110, 22);
  eVideoBreite = new SpinEdit(s, 0, 9999, SpinEdit::Typing::DigitsOnly, 4);
  eVideoBreite->setObjectName(QStringLiteral("eVideoBreite"));
  eVideoBreite->setGeometry(170, 114, 60, 22);
  lVideoBreite = Seitenbeschriftung(QStringLiteral("&Breite:"), eVideoBreite, s, QPoint(124, 117));
  eVideoHoehe = new SpinEdit(s, 0, 9999, SpinEdit::Typing::DigitsOnly, 4);
  eVideoHoehe->setObjectName(QStringLiteral("eVideoHoehe"));
  eVideoHoehe->setGeometry(280, 114, 60, 22);
  lVideoHoehe = Seitenbeschriftung(QStringLiteral("&Höhe:"), eVideoHoehe, s, QPoint(238, 117));
  // Width and height start disabled; cVideoOriginalgroesseClick enables them only while the
  // original size box is clear.
  for (QWidget* w : {static_cast<QWidget*>(lVideoBreite), static_cast<QWidget*>(eVideoBreite),
                     static_cast<QWidget*>(lVideoHoehe), static_cast<QWidget*>(eVideoHoehe)})
    w->setEnabled(false);

  // The timer paces the preview display; each play sets its interval to the clip's delay.
  VideoTimer = new QTimer(s);
  VideoTimer->setObjectName(QStringLiteral("VideoTimer"));

  QObject::connect(bVideoZuweisen, &QPushButton::clicked, s, [this] { bVideoZuweisenClick(); });
  QObject::connect(cVideoOriginalgroesse, &QCheckBox::clicked, s,
                   [this] { cVideoOriginalgroesseClick(); });
  // All three edits run the same handler, so a change to any one writes the start frame,
  // original-size flag, width and height together and reopens the video.
  for (SpinEdit* e : {eVideoBreite, eVideoHoehe, eVideoStartFrame})
    QObject::connect(e, &QSpinBox::valueChanged, s, [this] { cVideoOriginalgroesseClick(); });
  QObject::connect(bPlay, &QToolButton::clicked, s, [this] { bPlayClick(); });
  QObject::connect(VideoTimer, &QTimer::timeout, s, [this] { VideoTimerTimer(); });
  QObject::connect(bStepZurueck, &QToolButton::clicked, s, [this] { bStepZurueckClick(); });
  QObject::connect(bStepVor, &QToolButton::clicked, s, [this] { bStepVorClick(); });
  QObject::connect(bRewind, &QToolButton::clicked, s, [this] { bRewindClick(); });
  // The slider also signals values set in code; tbVideoCounterChange ignores them while
  // Aktualisierung is set.
  QObject::connect(tbVideoCounter, &QSlider::valueChanged, s, [this] { tbVideoCounterChange(); });
  QObject::connect(bVideoStartFrameUebernehmen, &QPushButton::clicked, s,
                   [this] { bVideoStartFrameUebernehmenClick(); });
}

TVideo* TVideoseite::Video() const {
  TAnimationselement* e = dialog_.Element;
  // Any other element type yields null, and the handlers then leave the element alone.
  return e && e->Typ == etVideo ? dynamic_cast<TVideo*>(e) : nullptr;
}

// Frames and delay are 0 without a video, which the text functions show as dashes.
std::int32_t TVideoseite::Frames() const {
  const TVideo* v = Video();
  return v ? v->Bildanzahl() : 0;
}

std::int32_t TVideoseite::Delay() const {
  TVideo* v = Video();
  return v ? v->Player().Delay() : 0;
}

bool TVideoseite::Aktualisierung() const { return dialog_.Aktualisierung != 0; }

// ---- Set-up and hiding ----

void TVideoseite::Einrichten() {
  // A running preview is stopped first so the timer cannot move the position being reset.
  TVideo* v = Video();
  if (!v) return;
  VorschauStoppen();
  const std::int32_t frames = v->Bildanzahl();
  // A stored start frame beyond the clip is shown as the player shows it.
  v->Vorschauposition =
      frames > 0 ? std::clamp<std::int32_t>(v->Startframe, 0, frames - 1) : v->Startframe;
  v->Player().SetPosition(v->Startframe);
  const long double p = v->Vorschauposition;

  tbVideoCounter->setEnabled(frames > 0);
  tbVideoCounter->setValue(VideoZaehlerstand(frames, p));
  TexteSetzen();
  eVideoStartFrame->setMaximum(frames > 0 ? frames - 1 : 99999);
  eVideoStartFrame->setValue(v->Startframe);
  bPlay->setChecked(false);
  bPlay->setEnabled(frames > 0);
  bStepZurueck->setEnabled(false);
  bRewind->setEnabled(false);
  bStepVor->setEnabled(p < frames - 1);

  // With no frames the page disables its file controls, centres the dialog and opens the file
  // chooser at once; if that still leaves no frames, the dialog ends itself.
  if (frames <= 0) {
    OhneFrames();
    dialog_.Zentrieren();
    bVideoZuweisenClick();
    if (Frames() <= 0) dialog_.SelbstBeenden();
    return;
  }
  lVideo->setText(ui::qs("Dateiname: " + DateinameErmitteln(v->Player().FileName())));
  eVideoStartFrame->setEnabled(true);
  bVideoStartFrameUebernehmen->setEnabled(true);
  cVideoOriginalgroesse->setEnabled(true);
  // The box follows the player's AutoSize. GroesseZeigen then shows the player's size, and
  // cVideoOriginalgroesseClick sets which size edits are enabled.
  cVideoOriginalgroesse->setChecked(v->Player().AutoSize());
  GroesseZeigen();
  cVideoOriginalgroesseClick();
  dialog_.Neuzeichnen();
}

// The size edits are zeroed with their signals blocked, so cVideoOriginalgroesseClick does not
// write 0 × 0 into the element.
void TVideoseite::OhneFrames() {
  lVideo->setText(QStringLiteral("Dateiname:"));
  eVideoStartFrame->setEnabled(false);
  bVideoStartFrameUebernehmen->setEnabled(false);
  cVideoOriginalgroesse->setChecked(true);
  cVideoOriginalgroesse->setEnabled(false);
  const QSignalBlocker b(eVideoBreite), h(eVideoHoehe);
  eVideoBreite->setValue(0);
  eVideoHoehe->setValue(0);
  for (QWidget* w : {static_cast<QWidget*>(lVideoBreite), static_cast<QWidget*>(eVideoBreite),
                     static_cast<QWidget*>(lVideoHoehe), static_cast<QWidget*>(eVideoHoehe)})
    w->setEnabled(false);
}

// When the page is hidden the preview stops, and both the preview position and the player go back
// to the stored start frame.
void TVideoseite::Verborgen() {
  TVideo* v = Video();
  VorschauStoppen();
  if (!v) return;
  v->Vorschauposition = v->Startframe;
  v->Player().SetPosition(v->Startframe);
}

// ---- Assigning a file ----

void TVideoseite::bVideoZuweisenClick() {
  TVideo* v = Video();
  if (!v) return;
  VorschauStoppen();
  // The flag is saved once before the loop, and each failed attempt and the exit restore it, so
  // the dialog's filling state is left as found.
  const std::uint8_t vorher = dialog_.Aktualisierung;
  THauptfenster* haupt = qubraform();
  // Repeats until the chooser is cancelled or a chosen file opens; each failure puts the previous
  // file back and offers the chooser again.
  for (;;) {
    ui::OpenFileCall aufruf;
    aufruf.caption = QStringLiteral("Video zuweisen");
    aufruf.filter = QStringLiteral("Alle Dateien (*.*);;AVI-Videos (*.avi)");
    aufruf.selectedFilter = 1;
    aufruf.defaultSuffix = QStringLiteral("avi");
    // Without a file name yet, the chooser starts in the project directory with the pattern *.avi;
    // without a main window the directory part is empty.
    aufruf.initialFile =
        ui::qs(v->Dateiname.empty()
                   ? files::join(haupt ? haupt->Projektverzeichnis : std::string(), "*.avi")
                   : v->Dateiname);
    const std::optional<QString> wahl = ui::openFileDialog(&dialog_, aufruf);
    if (!wahl) break;

    // Set while the file is opened and the page refilled, so the edit and slider handlers
    // triggered by VideoUebernehmen neither write back nor reopen the video.
    dialog_.Aktualisierung = 1;
    const std::string alt = v->Dateiname;
    std::string gewaehlt = wahl->toStdString();
    // A name whose file part has no dot gets the extension: "clip" becomes "clip.avi", while
    // "clip.mov" is kept as it is.
    if (DateinameErmitteln(gewaehlt).find('.') == std::string::npos) gewaehlt += ".avi";
    v->Dateiname = gewaehlt;
    if (v->VideoOeffnen()) {
      VideoUebernehmen(gewaehlt);
      break;
    }
    ui::errorBox(&dialog_, ui::qs(Programmtitel),
                 ui::qs("Die Datei \"" + gewaehlt + "\" ist kein gültiges AVI-Video!"));
    // A previous file is reopened and the player set back to the preview position; with no
    // previous file the player is only stopped.
    if (!alt.empty()) {
      v->Dateiname = alt;
      v->VideoOeffnen();
      v->Player().SetPosition(static_cast<int>(std::llround(v->Vorschauposition)));
    } else {
      v->Player().Stop();
    }
    dialog_.Aktualisierung = vorher;
  }
  dialog_.Aktualisierung = vorher;
  dialog_.Neuzeichnen();
}

// bVideoZuweisenClick calls this after VideoOeffnen has succeeded, with Aktualisierung still set
// to 1.
void TVideoseite::VideoUebernehmen(const std::string& gewaehlt) {
  TVideo* v = Video();
  const std::string name = DateinameErmitteln(gewaehlt);
  THauptfenster* haupt = qubraform();
  // The copy is offered only when the project has a path and its directory has no file of exactly
  // that name.
  if (haupt && !haupt->Projektpfad.empty()) {
    const std::string ordner = haupt->Projektverzeichnis;
    // The chosen name as written: a clip whose name differs only in case is another file, which
    // the copy leaves alone and the element must not name.
    const std::string ziel = files::join(ordner, name);
    if (!files::existsAsWritten(ziel) &&
        ui::confirmBox(&dialog_, ui::qs(Programmtitel),
                       ui::qs("Soll das zugewiesene Video \"" + name +
                              "\" in das Verzeichnis des aktuellen Projekts (\"" + ordner +
                              "\") kopiert werden?")) == ui::IDYES) {
      int ergebnis;
      {
        const Sanduhr warten;
        // Only a result of ergebnisOk switches the element to the copied file.
        ergebnis = DateiKopieren(gewaehlt, ziel, files::TargetName::AsWritten);
      }
      // The player keeps the chosen file open; a failed copy leaves the element on it too.
      if (ergebnis == ergebnisOk)
        v->Dateiname = ziel;
      else
        ui::errorBox(
            &dialog_, ui::qs(Programmtitel),
            QStringLiteral("Das Video konnte nicht in das Projektverzeichnis kopiert werden."));
    }
  }
  lVideo->setText(ui::qs("Dateiname: " + name));
  // A new clip starts its preview at frame 0, and the start frame edit shows 0. Under
  // Aktualisierung the final cVideoOriginalgroesseClick only sets which size edits are enabled.
  v->Vorschauposition = 0;
  v->Player().SetPosition(0);
  const std::int32_t frames = v->Bildanzahl();
  TexteSetzen();
  tbVideoCounter->setEnabled(true);
  tbVideoCounter->setValue(0);
  bPlay->setEnabled(true);
  bStepZurueck->setEnabled(false);
  bRewind->setEnabled(false);
  // Forward is enabled only for a clip of two or more frames.
  bStepVor->setEnabled(0 < frames - 1);
  eVideoStartFrame->setMaximum(frames - 1);
  eVideoStartFrame->setValue(0);
  eVideoStartFrame->setEnabled(true);
  bVideoStartFrameUebernehmen->setEnabled(true);
  cVideoOriginalgroesse->setEnabled(true);
  // The player opened the file in the element's size setting; the box shows that one.
  cVideoOriginalgroesse->setChecked(v->Player().AutoSize());
  GroesseZeigen();
  cVideoOriginalgroesseClick();
}

// ---- Size and start frame ----

void TVideoseite::cVideoOriginalgroesseClick() {
  // The enabled state is set before the Aktualisierung check, so fillings update it too; the
  // settings are written only outside fillings.
  const bool frei = !cVideoOriginalgroesse->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(lVideoBreite), static_cast<QWidget*>(eVideoBreite),
                     static_cast<QWidget*>(lVideoHoehe), static_cast<QWidget*>(eVideoHoehe)})
    w->setEnabled(frei);
  TVideo* v = Video();
  if (Aktualisierung() || !v) return;
  VorschauStoppen();
  // All four settings come from the controls at once. VideoOeffnen then reopens the video with
  // them, and GroesseZeigen shows the size the player ended up with.
  v->Startframe = eVideoStartFrame->value();
  v->Originalgroesse = cVideoOriginalgroesse->isChecked() ? 1 : 0;
  v->Breite = eVideoBreite->value();
  v->Hoehe = eVideoHoehe->value();
  v->VideoOeffnen();
  GroesseZeigen();
  dialog_.Neuzeichnen();
}

void TVideoseite::GroesseZeigen() {
  TVideo* v = Video();
  if (!v) return;
  // Signals are blocked so showing the player's size does not run cVideoOriginalgroesseClick,
  // which would reopen the video again.
  const QSignalBlocker b(eVideoBreite), h(eVideoHoehe);
  eVideoBreite->setValue(v->Player().Width());
  eVideoHoehe->setValue(v->Player().Height());
}

void TVideoseite::bVideoStartFrameUebernehmenClick() {
  TVideo* v = Video();
  if (!v) return;
  {
    // The edit is set quietly and the handler is called once by hand. That way it writes exactly
    // once, even when the value is unchanged and QSpinBox emits no valueChanged.
    const QSignalBlocker still(eVideoStartFrame);
    eVideoStartFrame->setValue(static_cast<int>(std::llround(v->Vorschauposition)));
  }
  cVideoOriginalgroesseClick();
}

// ---- Preview ----

void TVideoseite::TexteSetzen() {
  const std::int32_t frames = Frames(), delay = Delay();
  const TVideo* v = Video();
  const long double p = v ? v->Vorschauposition : 0;
  // With no frames the labels are greyed and show dashes.
  for (QLabel* l : {lFPS, lFrames, lFrame}) l->setEnabled(frames > 0);
  lFPS->setText(ui::qs(VideoRatentext(frames, delay)));
  lFrames->setText(ui::qs(VideoLaengentext(frames, delay)));
  lFrame->setText(ui::qs(VideoFrametext(frames, delay, p)));
}

// `zaehler` moves the slider to the position and `position` moves the player there. The timer
// passes only the first, since the player is already at that frame; the slider passes only the
// second, since it set the position itself.
void TVideoseite::VorschauAktualisieren(bool zaehler, bool position) {
  TVideo* v = Video();
  if (!v) return;
  const std::int32_t frames = v->Bildanzahl();
  const long double p = v->Vorschauposition;
  lFrame->setText(ui::qs(VideoFrametext(frames, Delay(), p)));
  if (zaehler) {
    const std::uint8_t vorher = dialog_.Aktualisierung;
    // Under the flag the slider's own handler ignores this change, so the rounded percent cannot
    // replace the exact position (frame 99 of 200 would become 100).
    dialog_.Aktualisierung = 1;
    tbVideoCounter->setValue(VideoZaehlerstand(frames, p));
    dialog_.Aktualisierung = vorher;
  }
  bStepZurueck->setEnabled(p > 0);
  bStepVor->setEnabled(p < frames - 1);
  bRewind->setEnabled(p != 0);
  if (position) v->Player().SetPosition(static_cast<int>(std::llround(p)));
  dialog_.Neuzeichnen();
}

// Unchecking play and running its handler halts both the timer and the player.
void TVideoseite::VorschauStoppen() {
  bPlay->setChecked(false);
  bPlayClick();
}

void TVideoseite::bPlayClick() {
  TVideo* v = Video();
  if (!bPlay->isChecked() || !v) {
    VideoTimer->stop();
    if (v) v->Player().Stop();
    return;
  }
  const std::int32_t frames = v->Bildanzahl(), delay = Delay();
  // Without a usable rate the player starts no timer of its own: nothing would play.
  if (frames <= 0 || delay < 1) {
    VorschauStoppen();
    return;
  }
  // Pressing play at the last frame restarts from the first.
  if (v->Vorschauposition >= frames - 1) v->Vorschauposition = 0;
  VideoTimer->setInterval(delay);
  VideoTimer->start();
  // The player plays from the rounded position to the last frame; the timer only reads the
  // player's position back.
  v->Player().Play(static_cast<int>(std::llround(v->Vorschauposition)), frames - 1, 1);
}

void TVideoseite::VideoTimerTimer() {
  TVideo* v = Video();
  if (!v) return;
  const std::int32_t frames = v->Bildanzahl();
  // The player ends one past the last frame; the preview stays on the last one.
  v->Vorschauposition = std::clamp(v->Player().Position(), 0, std::max(0, frames - 1));
  // When the last frame is reached the preview stops, and the player is put back onto the clamped
  // last frame.
  if (v->Vorschauposition >= frames - 1) {
    VorschauStoppen();
    v->Player().SetPosition(static_cast<int>(std::llround(v->Vorschauposition)));
  }
  VorschauAktualisieren(true, false);
}

void TVideoseite::bStepZurueckClick() {
  TVideo* v = Video();
  // The step buttons are checkable because Videoknopf makes them so, but they act as plain
  // buttons: each unchecks itself and stops any running preview first.
  bStepZurueck->setChecked(false);
  VorschauStoppen();
  // Stepping back from frame 0 or forward from the last frame does nothing.
  if (!v || v->Vorschauposition <= 0) return;
  v->Vorschauposition -= 1;
  VorschauAktualisieren(true, true);
}

void TVideoseite::bStepVorClick() {
  TVideo* v = Video();
  bStepVor->setChecked(false);
  VorschauStoppen();
  if (!v || v->Vorschauposition >= v->Bildanzahl() - 1) return;
  v->Vorschauposition += 1;
  VorschauAktualisieren(true, true);
}

void TVideoseite::bRewindClick() {
  TVideo* v = Video();
  bRewind->setChecked(false);
  VorschauStoppen();
  if (!v) return;
  v->Vorschauposition = 0;
  VorschauAktualisieren(true, true);
}

void TVideoseite::tbVideoCounterChange() {
  TVideo* v = Video();
  if (Aktualisierung() || !v) return;
  VorschauStoppen();
  // The slider's percent becomes a frame; only the player and the labels follow, and the slider
  // keeps the user's value.
  v->Vorschauposition = VideoZaehlerframe(v->Bildanzahl(), tbVideoCounter->value());
  VorschauAktualisieren(false, true);
}

void VideoseiteEintragen(TEigenschaftenteile& teile) {
  // The page factory is registered under the tab name "tsVideo"; each call makes a new page on the
  // given widget.
  teile["tsVideo"] = [](Teigenschaftenform& d, QWidget& seite) {
    return std::make_unique<TVideoseite>(d, seite);
  };
}

}  // namespace qubra
