#include "form1.h"

void TForm1::LayoutSettingsTab() {
  ComboBox30 = new TComboBox(TabSheet4, {QStringLiteral("Minuten"), QStringLiteral("Stunden")}, QStringLiteral("Minuten"));
  ComboBox30->SetBounds(160, 360, 220, 22);
  ComboBox31 = new TComboBox(TabSheet4,
                             {QStringLiteral("Temperaturunabhängig"), QStringLiteral("Bei Rasttemperaturüberschreitung"),
                              QStringLiteral("Bei Rasttemperaturunterschreitung"), QStringLiteral("Rastspezifisch")},
                             QStringLiteral("Bei Rasttemperaturüberschreitung"));
  ComboBox31->SetBounds(160, 390, 220, 22);
  ComboBox32 = new TComboBox(TabSheet4, {QStringLiteral("Sekunden"), QStringLiteral("Minuten"), QStringLiteral("Stunden")},
                             QStringLiteral("Sekunden"));
  ComboBox32->SetBounds(160, 420, 220, 22);
  ComboBox33 = new TComboBox(TabSheet4,
                             {QStringLiteral("5 Sekunden"), QStringLiteral("30 Sekunden"), QStringLiteral("1 Minute"),
                              QStringLiteral("5 Minuten")},
                             QStringLiteral("5 Sekunden"));
  ComboBox33->SetBounds(160, 450, 220, 22);
  ComboBox31->OnChange = [this] { ComboBox31Change(); };
}
