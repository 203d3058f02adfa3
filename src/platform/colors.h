#pragma once
#include <QColor>

// Colours of the old window library that the program names; the system colours with their
// usual values.
inline const QColor clWhite{255, 255, 255};
inline const QColor clRed{255, 0, 0};
inline const QColor clSkyBlue{166, 202, 240};
inline const QColor clBtnFace{240, 240, 240};
inline const QColor clInfoBk{255, 255, 225};
inline const QColor clMoneyGreen{192, 220, 192};
