// Help calls of the editor's forms: the editor's help file with a context number.
#pragma once

#include <QString>

class QWidget;

namespace wirkon::core {

// The help file (the editor sets the one in its program folder; "wirkon.hlp" until then).
void HilfedateiSetzen(const QString& pfad);
QString Hilfedatei();

void HilfeKontext(QWidget* parent, unsigned long kontext);
void HilfeInhalt(QWidget* parent);

}  // namespace wirkon::core
