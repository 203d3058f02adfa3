#pragma once
#include <QString>

// How long a hint stays: 50 ms per character, each line break counted as the two characters
// CR LF whether it is written so or as a lone CR or LF.
int HintHideTimeout(const QString& hint);
