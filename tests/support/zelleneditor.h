// A table cell's editor, opened as the user does by moving to the cell.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>

namespace qubtest {

// The line edit that opens in the cell; nullptr when none does.
inline QLineEdit* zellenEditor(QTableWidget* tabelle, int zeile, int spalte) {
  tabelle->setFocus();
  tabelle->setCurrentCell(zeile, spalte);
  QApplication::processEvents();
  for (QLineEdit* l : tabelle->viewport()->findChildren<QLineEdit*>())
    if (l->isVisible()) return l;
  return nullptr;
}

}  // namespace qubtest
