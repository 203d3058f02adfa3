#pragma once
// One line of the process log, as the log view reads it back by column number.
#include <QString>

#include "platform/runtime.h"

struct TLogRecord {
  TDateTime Stamp = 0;                                // date and time of the tick, both columns from the one moment
  int HeatingOut = 0, StirrerOut = 0, Relay4Out = 0;  // output bit weights, logged as on when > 0
  bool BrewerCall = false;                            // the brewer-call request, not the alarm relay
  long double Actual = 0, Target = 0;
};

// "dd.mm.yyyy;hh:nn:ss;heating;stirrer;channel 4;brewer call;actual;target;" without the line
// end: eight fields, each followed by ';', the temperatures in general format.
QString ProcessLogLine(const TLogRecord& record);
