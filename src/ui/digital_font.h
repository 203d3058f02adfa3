#pragma once
#include <QFont>

class TPanel;

// The seven-segment look of the temperature and totals displays: "DSEG7 Classic" where it
// is installed, else a bold sans.
QFont DigitalFont(int pixelSize);
// A panel that reads like a digital instrument: red digits on black.
void DigitalLook(TPanel* panel, int pixelSize);
