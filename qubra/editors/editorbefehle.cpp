/*
 * Wires the main window's edit-menu actions to whichever editor window is active when an action
 * fires. Each command is a function that takes the editor window and its visible text control.
 * befehlVerbinden looks up the action by its menu-item name and connects it to a lambda that
 * checks two things at trigger time: whether the editor form of the edit menu is in the bar, and
 * whether an editor subwindow is active. A missing action is skipped; the text check alone ignores
 * the menu-bar condition.
 */
#include "qubra/editors/editorbefehle.h"

#include <QAction>
#include <QTextCursor>

#include <functional>

#include "qubra/editors/editorfenster.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"

namespace qubra {

namespace {

using Editorbefehl = std::function<void(TEditorfenster&, TEditortext&)>;

void befehlVerbinden(THauptfenster& form, const char* punkt, bool nurMitBearbeiten,
                     Editorbefehl befehl) {
  QAction* a = form.Menueleiste->Aktion(punkt);
  if (!a) return;
  // The form is both the context object and a by-reference capture, so the connection ends with
  // the form; the command is copied into the lambda.
  QObject::connect(a, &QAction::triggered, &form, [&form, nurMitBearbeiten, befehl] {
    // Checked on every trigger rather than at binding, because the bar's contents change with the
    // kind of window that is active.
    if (nurMitBearbeiten && !form.Menueleiste->Modell().InLeiste("mBearbeiten_Editor")) return;
    if (TEditorfenster* e = AktiverEditor(form)) befehl(*e, *e->AktiverText());
  });
}

void auswahlLoeschen(TEditortext& t) {
  // A cursor edits the document even when the control is read-only, so this check is what keeps
  // read-only pages from losing text.
  if (t.isReadOnly()) return;
  QTextCursor c = t.textCursor();
  c.removeSelectedText();
  t.setTextCursor(c);
}

}  // namespace

void EditorbefehleAnbinden(THauptfenster& form) {
  if (!form.Menueleiste) return;
  // Cut and copy refresh the edit menu afterwards, so "paste" is enabled as soon as the clipboard
  // holds text. "Delete all" selects everything and then goes through the same read-only check as
  // "delete".
  const std::pair<const char*, Editorbefehl> befehle[] = {
      {"mRueckgaengig", [](TEditorfenster&, TEditortext& t) { t.undo(); }},
      {"mAusschneiden1",
       [](TEditorfenster& e, TEditortext& t) {
         t.cut();
         e.BearbeitenMenueAktualisieren();
       }},
      {"mKopieren1",
       [](TEditorfenster& e, TEditortext& t) {
         t.copy();
         e.BearbeitenMenueAktualisieren();
       }},
      {"mEinfuegen1", [](TEditorfenster&, TEditortext& t) { t.paste(); }},
      {"mLoeschen", [](TEditorfenster&, TEditortext& t) { auswahlLoeschen(t); }},
      {"mAllesloeschen",
       [](TEditorfenster&, TEditortext& t) {
         t.selectAll();
         auswahlLoeschen(t);
       }},
      {"mallesauswaehlen", [](TEditorfenster&, TEditortext& t) { t.selectAll(); }},
      {"mSuchennach", [](TEditorfenster& e, TEditortext&) { e.SuchenDialogZeigen(); }},
      {"mWeitersuchen", [](TEditorfenster& e, TEditortext&) { e.Weitersuchen(); }},
      {"mErsetzen", [](TEditorfenster& e, TEditortext&) { e.ErsetzenDialogZeigen(); }},
  };
  // All ten commands depend on the edit menu being in the bar; only the text check below is bound
  // without that condition.
  for (const auto& [punkt, befehl] : befehle) befehlVerbinden(form, punkt, true, befehl);
  befehlVerbinden(form, "mTextueberpruefung", false,
                  [](TEditorfenster& e, TEditortext&) { e.Textueberpruefung(); });
}

}  // namespace qubra
