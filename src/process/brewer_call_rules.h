#pragma once
// The end-of-rest prompt's text and place; no window.
#include <QString>

// "Rast wurde beendet !", the rest's brewer-call text between empty lines when it has one,
// and the closing line; CR breaks the lines.
QString BrewerCallMessage(const QString& callText);
// How far right of the main window's left edge the prompt opens: the longer the text, the
// further left, so that a long text stays beside the window.
int BrewerCallLeftOffset(qsizetype callTextLength);
constexpr int kBrewerCallTopOffset = 250;
