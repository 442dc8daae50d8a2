// Printing of the main window: one printer for the program, plain text line by line and a
// window's picture across the page. With $QUBRA_DRUCKDATEI set the printer writes that PDF file
// instead of printing; where no printer is installed it writes Ersatzdruckdatei().
#pragma once

#include <QImage>

#include <optional>
#include <string>
#include <vector>

#include "qubra/runcontrol/drucktext.h"

class QPrinter;
class QWidget;

namespace qubra {

class Tqubraform;

// The program's printer; "Drucker &einrichten..." sets it up.
QPrinter& Drucker();

// The PDF file a printer writes when none is installed: "QUBRA-Druck.pdf" in the home folder.
std::string Ersatzdruckdatei();

// Ends a failed job: the printer keeps its settings and takes the next job and settings again.
void DruckAbbrechen();

// Drops the printer and its settings; the next Drucker() is a fresh one.
void DruckerZuruecksetzen();

// Prints the lines as plain text in "Courier New" (through the font map), beginning a new page
// when one is full and continuing a line too long for the page on the next one. False when the
// job did not begin.
bool TextDrucken(QPrinter& drucker, const std::vector<std::string>& zeilen);

// Prints the picture at the page's top left across its full width, its height in the picture's
// proportion (a tall picture is cut at the page's foot). False for an empty picture or a job
// that did not begin.
bool BildDrucken(QPrinter& drucker, const QImage& bild);

// What the input window `fenster` prints: start values and range limits their grid (the header
// as its first row), the editors their text; nullopt for another window.
std::optional<TDruckauftrag> Druckauftrag(const Tqubraform& form, QWidget* fenster);

// "Drucker &einrichten...": the print dialog over the program's printer, for its settings only;
// nothing is printed.
void mdruckereinrichtenClick(Tqubraform& form);

// "Aktives Fenster &drucken": an input window's text or an output window's client area, asked
// first, with the hourglass meanwhile and a box when the print failed, or which file it went to
// when no printer is installed.
void mdruckenClick(Tqubraform& form);

}  // namespace qubra
