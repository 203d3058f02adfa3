#pragma once
// Texts of the settings-tab selectors and what they stand for. Every text is compared
// whole and exactly; a text that is none of the items takes the last branch.
#include <QString>

// Which of the three interface groups (they share one place) the interface text shows.
enum class TInterfaceGroup { igUsb, igLpt, igBatch };
TInterfaceGroup InterfaceGroupOf(const QString& interfaceText);

// The role of channel 4 the relay-use selector's text names: "Kühlung" only for the
// cooling item, "Pumpe" for any other text.
QString Relay4RoleOf(const QString& selectorText);

// The unit labels: rest times show "std." only for "Stunden", else "min."; stirrer times
// "std." for "Stunden", "min." for "Minuten", else "sek.".
QString RestTimeUnitLabel(const QString& unitText);
QString StirrerTimeUnitLabel(const QString& unitText);

// The process-log period of the interval text; any other text is 5000 ms.
unsigned LogIntervalMs(const QString& text);
