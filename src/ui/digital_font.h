#pragma once
#include <QFont>

// The seven-segment look of the temperature and totals displays: "DSEG7 Classic" where it
// is installed, else a bold sans.
QFont DigitalFont(int pixelSize);
