// File and path helpers that every part of the main program uses: copying, preparing a target
// file, sizes, and the pieces of a path. Paths are UTF-8; "\" and "/" both separate folders.
// Existing files are found without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/atomicfile.h"

namespace qubra {

// Result codes shared by the file helpers and the container readers and writers.
enum Dateiergebnis : int {
  ergebnisOk = 1,                   // done
  ergebnisKopierfehler = 2,         // copy failed
  ergebnisAbgelehnt = 100,          // overwriting declined by the user
  ergebnisSchreibgeschuetzt = 101,  // target not writable
  ergebnisQuelleFehlt = 200,        // source file missing
  ergebnisBeschaedigt = 201,        // size differs from the header
  ergebnisFalscherTyp = 202,        // wrong file type
};

// Copies source over target (the target is replaced atomically and keeps its mode and group; a
// new target gets the source's mode): 1 copied, 2 the copy failed, 200 source missing. Reports
// nothing itself. The source is found without regard to case; the target too, unless it is a
// name the user chose (`AsWritten`).
int DateiKopieren(std::string_view quelle, std::string_view ziel,
                  platform::files::TargetName zielname = platform::files::TargetName::AnyCase);

// A copy for the program's own work, in the temp folder or a folder of it (a project read through
// a copy, a module file, the runtime files, a picture's temp file): copied as DateiKopieren does,
// with its codes and the target found without regard to case, but the program may always write
// and remove the copy, whatever the mode of its source (a file from a CD, 0444) or of a file it
// replaces: the copy takes the source's mode with reading and writing for the user added. It is
// not waited for on the disk (scratch, as the temp folder's files are).
int ArbeitskopieAnlegen(std::string_view quelle, std::string_view ziel);

// Prepares a file the user named that is about to be written (the name as written, see
// platform::files::writeTarget). Unless `ohneFrage`, an existing file of exactly that name is
// confirmed first ("Datei existiert bereits. Überschreiben?"; No gives 100). Then the file is
// created or truncated; on failure the error box "Datei ist schreibgeschützt" and 101. Else 1.
int ZieldateiAnlegen(std::string_view pfad, bool ohneFrage);

// The same question and write check without touching an existing file's content: for writers
// that replace the file atomically afterwards. A file it had to create is removed again.
int ZieldateiPruefen(std::string_view pfad, bool ohneFrage);

// Creates an empty file when none exists.
void LeereDateiAnlegen(std::string_view pfad);

// Size in bytes; -1 when the file does not exist or is no regular file.
std::int64_t DateigroesseErmitteln(std::string_view pfad);

// The text before the last separator (without it); empty when there is none.
std::string VerzeichnisErmitteln(std::string_view pfad);
// The text after the last separator (all of it when there is none).
std::string DateinameErmitteln(std::string_view pfad);
// The file name without folder and without the extension that begins at its last ".".
std::string DateinameOhneErweiterung(std::string_view pfad);
// A save dialog's proposal: the path with everything from the first "." of its file name (dots
// in folder names do not count) replaced by the extension `endung` (".dat", appended without a
// "."), or "*" + `endung` when the path is empty.
std::string DateinameVorschlag(std::string_view pfad, std::string_view endung);
// From the last "." to the end, the "." included; the whole text when it has no "." (a "." in
// the first position does not count).
std::string ErweiterungErmitteln(std::string_view pfad);
// The first character when the path contains ":" anywhere, else 'c'.
char LaufwerkErmitteln(std::string_view pfad);

// Whether two paths name the same project. The file system tells names apart by case, so they
// are compared as written; "\" and "/" count as the same separator.
bool GleicherProjektpfad(std::string_view a, std::string_view b);

// Looks for a file of the same name in the subfolders of the path's folder, depth first in
// name order; on a hit replaces `pfad` by the found path (cut to `maxLaenge` characters) and
// returns true. Symbolic links to folders are not followed.
bool DateiSuchen(std::string& pfad, std::size_t maxLaenge = 255);

}  // namespace qubra
