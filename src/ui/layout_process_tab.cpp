// The process tab "Brauprozess": the rest table in ten rows at the top, below it the
// indicator pictures and options, the process buttons, the target display and the recipe
// buttons. The column from x 790 belongs to the thermometer and the actual temperature.

#include "form1.h"
#include "settings/rest_table.h"
#include "ui/digital_font.h"

namespace {

// Rows are 22 pixels high and 26 apart, which leaves a gap of 4.
constexpr int kRowTop = 26, kRowPitch = 26, kRowHeight = 22;
// Rows count from 1: row 1 starts at 26 and row 10 at 260. Row 10 thus ends at 282, just inside
// the panels of height 286; an eleventh row would not fit.
int RowY(int i) { return kRowTop + (i - 1) * kRowPitch; }

// The parent owns the label, so callers may drop the pointer for captions that they never change.
TLabel* MakeLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height = kRowHeight) {
  auto* l = new TLabel(parent, caption);
  l->SetBounds(left, top, width, height);
  return l;
}

TEdit* MakeEdit(QWidget* parent, const QString& text, int left, int top, int width) {
  auto* e = new TEdit(parent, text);
  e->SetBounds(left, top, width, kRowHeight);
  return e;
}

TPanel* MakePanel(QWidget* parent, int left, int top, int width, int height) {
  auto* p = new TPanel(parent);
  p->SetBounds(left, top, width, height);
  return p;
}

// Serves both TButton and TBitBtn. An empty hint, passed as {}, leaves the button's hint
// untouched.
template <class Button>
Button* MakeButton(QWidget* parent, const QString& caption, const QString& hint, int left, int top, int width,
                   int height) {
  auto* b = new Button(parent, caption);
  b->SetBounds(left, top, width, height);
  if (!hint.isEmpty()) b->SetHint(hint);
  return b;
}

// Explains the three texts of startModes in LayoutProcessTab, so the two have to change together.
const QString kStartModeHint = QStringLiteral(
    "Bei Rasttemperaturüberschreitung:\r\nDie Rastzeit startet, wenn die Temperatur zum\r\nersten mal größer/gleich "
    "der Rasttemperatur ist.\r\nTemperaturunabhängig:\r\nDie Rastzeit startet unmittelbar, unabhängig von\r\nder "
    "Temperatur.\r\nBei Rasttemperaturunterschreitung:\r\nDie Rastzeit startet, wenn die Temperatur zum\r\nersten "
    "mal kleiner/gleich der Rasttemperatur ist.");
// Shared by Button29 and Button30. Its 68 characters, with each line break counted as two, keep it
// on screen for 3400 ms by the rule of HintHideTimeout.
const QString kTextSwitchHint =
    QStringLiteral("Umschaltung zwischen:\r\nRasteinstellungen\r\nRast- und Brauerruf Texten");

}  // namespace

// Called once while the window is built, when TabSheet1 and the timers exist. Several panels
// overlap on purpose, and a sibling created later lies above an earlier one, so the order of
// creation is also the stacking order. The layout calls at the end add to panels and buttons made
// here and therefore cannot move up.
void TForm1::LayoutProcessTab() {
  QWidget* tab = TabSheet1;
  // RestStartModeOf recognises a mode by its text and gives 0 for an unknown one, so a wording
  // changed only here would lose its mode. The first entry is preselected in every row.
  const QStringList startModes{QStringLiteral("Bei Rasttemperaturüberschreitung"),
                               QStringLiteral("Temperaturunabhängig"),
                               QStringLiteral("Bei Rasttemperaturunterschreitung")};

  // The rest table and the per-rest options.
  Panel11 = MakePanel(tab, 4, 4, 292, 286);
  MakeLabel(Panel11, QStringLiteral("Temperatur"), 112, 4, 80, 18);
  MakeLabel(Panel11, QStringLiteral("Dauer"), 200, 4, 60, 18);
  Panel9 = MakePanel(tab, 300, 4, 226, 286);
  MakeLabel(Panel9, QStringLiteral("Brauerruf"), 6, 4, 60, 18);
  MakeLabel(Panel9, QStringLiteral("Rührwerk (EIN/AUS)"), 70, 4, 150, 18);
  // Progress, per-rest start modes and manual switching share the right part of the rows.
  Panel12 = MakePanel(tab, 530, 4, 256, 286);
  // Panel12, Panel13 and Panel15 fill the same rectangle. Panel13 is the one left visible at the
  // end, so the window opens with the progress view.
  Panel13 = MakePanel(tab, 530, 4, 256, 286);
  MakeLabel(Panel13, QStringLiteral("Fortschritt"), 6, 4, 100, 18);
  MakeLabel(Panel13, QStringLiteral("Restdauer"), 150, 4, 100, 18);
  Panel15 = MakePanel(tab, 530, 4, 256, 286);
  MakeLabel(Panel15, QStringLiteral("Rastzeit-Start:"), 6, 4, 200, 18);
  // The editors lie over the table: names over the captions, texts over everything right of them.
  Panel8 = MakePanel(tab, 28, 4, 96, 286);
  // The panel begins at x 28, while the check boxes of the table begin at 10. Their tick squares
  // thus stay in reach to the left of the name fields, and just the captions are covered.
  Panel8->setFrameShape(QFrame::NoFrame);
  // Starts where Panel8 ends, at 124, and reaches to 786, the right edge of the progress panel.
  Panel10 = MakePanel(tab, 124, 4, 662, 286);
  MakeLabel(Panel10, QStringLiteral("Brauerruf Texte"), 6, 4, 200, 18);

  // The row arrays are filled from index 1 to 10, in step with the numbering of the rests; index 0
  // is not touched here.
  for (int i = 1; i <= 10; ++i) {
    const int y = RowY(i);
    // Used for both the check box and the name field below, so that the two agree from the start.
    const QString name = QStringLiteral("Rast %1").arg(i);
    RestEnabled[i] = new TCheckBox(Panel11, name);
    RestEnabled[i]->SetBounds(6, y, 112, kRowHeight);
    RestTemperature[i] = MakeEdit(Panel11, QStringLiteral("20"), 120, y, 40);
    RestDegreeLabel[i] = MakeLabel(Panel11, QStringLiteral("°C"), 162, y, 24);
    RestDuration[i] = MakeEdit(Panel11, QStringLiteral("60"), 196, y, 48);
    RestDurationUnit[i] = MakeLabel(Panel11, QStringLiteral("min."), 248, y, 40);

    RestBrewerCall[i] = new TCheckBox(Panel9);
    RestBrewerCall[i]->SetBounds(24, y, 20, kRowHeight);
    RestStirrer[i] = new TCheckBox(Panel9);
    RestStirrer[i]->SetBounds(72, y, 20, kRowHeight);
    RestStirrerOn[i] = MakeEdit(Panel9, QStringLiteral("60"), 94, y, 44);
    MakeLabel(Panel9, QStringLiteral("/"), 141, y, 8);
    RestStirrerOff[i] = MakeEdit(Panel9, QStringLiteral("60"), 150, y, 44);
    RestStirrerUnit[i] = MakeLabel(Panel9, QStringLiteral("sek."), 196, y, 28);

    RestGauge[i] = new TGauge(Panel13);
    // Inset by one pixel at the top and bottom, so the bar is 20 high in a row of 22.
    RestGauge[i]->SetBounds(6, y + 1, 138, kRowHeight - 2);
    RestGauge[i]->SetBackColor(clWhite);
    RestRemaining[i] = MakeEdit(Panel13, QStringLiteral("60"), 150, y, 52);
    // Shows a value for the brewer to read, not to enter.
    RestRemaining[i]->SetReadOnly(true);
    RestRemainingUnit[i] = MakeLabel(Panel13, QStringLiteral("min."), 206, y, 44);

    RestModeBox[i] = new TComboBox(Panel15, startModes, startModes[0]);
    RestModeBox[i]->SetBounds(6, y, 244, kRowHeight);
    RestModeBox[i]->SetHint(kStartModeHint);

    RestName[i] = MakeEdit(Panel8, name, 0, y, 96);
    RestCallText[i] = MakeEdit(Panel10, QString(), 6, y, 650);

    // The entry check of the four numeric fields of the row, on leaving each.
    const std::pair<TEdit*, TRestFieldRule> checked[] = {{RestTemperature[i], kRestTemperatureRule},
                                                         {RestDuration[i], kRestTimeRule},
                                                         {RestStirrerOn[i], kRestTimeRule},
                                                         {RestStirrerOff[i], kRestTimeRule}};
    // The handler outlives this pass of the loop and the array with it, so it captures the field
    // pointer and the rule by copy; a reference would dangle. Both stirrer times share the rule of
    // the rest duration.
    for (auto [edit, rule] : checked)
      edit->OnExit = [this, edit = edit, rule = rule] {  // clang 14 captures no structured binding
        ValidateIntEdit(edit, rule.Min, rule.Max, QString::fromUtf8(rule.ResetText));
      };
  }
  // Opens in the settings view. Panel10 in particular has to be hidden, as it would cover the
  // durations, the stirrer options and the progress bars.
  Panel15->SetVisible(false);
  Panel8->SetVisible(false);
  Panel10->SetVisible(false);

  // The click handlers of these four buttons are set in LayoutProcessAlarm, which therefore has to
  // run after this.
  Button9 = MakeButton<TButton>(Panel12, QStringLiteral("Heizung Ein"), {}, 16, 16, 224, 36);
  Button8 = MakeButton<TButton>(Panel12, QStringLiteral("Rührwerk Ein"), {}, 16, 60, 224, 36);
  Button10 = MakeButton<TButton>(Panel12, QStringLiteral("Pumpe Ein"), {}, 16, 104, 224, 36);
  Button11 = MakeButton<TButton>(Panel12, QStringLiteral("Alarm Ein"), {}, 16, 148, 224, 36);
  Panel12->SetVisible(false);

  // Indicator pictures and process options.
  Panel2 = MakePanel(tab, 4, 294, 440, 180);
  // The pairs hold references to the member pointers, so the loop can create each control and
  // store it in its member.
  const std::pair<TImage*&, const char*> pictures[] = {{Image2, "Graphics\\Feuer-aus.bmp"},
                                                       {Image3, "Graphics\\Ruehrwerk-aus.bmp"},
                                                       {Image4, "Graphics\\Kühlung-aus.bmp"},
                                                       {Image5, "Graphics\\Automatik-inaktiv.bmp"},
                                                       {Image6, "Graphics\\Alarm-aus.bmp"}};
  int left = 6;
  for (const auto& [control, file] : pictures) {
    auto* image = new TImage(Panel2, true);
    // Sets the member itself, Image2 in the first pass. The loader below captures the plain local
    // pointer, because a structured binding cannot be captured with clang 14.
    control = image;
    image->SetBounds(left, 6, 81, 81);
    // 81 pixels of picture and a gap of 5: the pictures start at 6, 92, 178, 264 and 350, and the
    // last one ends at 431 within the 440 of the panel.
    left += 86;
    // The picture the window opens with; without it the control stays empty.
    LoadFormPicture([image](const QString& path) { image->LoadFromFile(path); }, QString::fromUtf8(file));
  }
  CheckBox32 = new TCheckBox(Panel2, QStringLiteral("Log schreiben"), true);
  CheckBox32->SetBounds(6, 94, 140, 22);
  CheckBox32->SetHint(QStringLiteral("Während des Brauprozesses wird ein Log-Datei geschrieben."));

  // The automatic-process buttons.
  Panel6 = MakePanel(tab, 4, 476, 440, 130);
  BitBtn1 = MakeButton<TBitBtn>(Panel6, QStringLiteral("Start"),
                                QStringLiteral("Start-Button:\r\nBrauprozeß beginnen."), 6, 6, 103, 40);
  BitBtn2 = MakeButton<TBitBtn>(Panel6, QStringLiteral("Pause"),
                                QStringLiteral("Pause-Button:\r\nBrauprozeß pausieren."), 113, 6, 103, 40);
  BitBtn3 = MakeButton<TBitBtn>(Panel6, QStringLiteral("Stop"), QStringLiteral("Stop-Button:\r\nBrauprozeß abbrechen."),
                                220, 6, 103, 40);
  BitBtn16 =
      MakeButton<TBitBtn>(Panel6, QStringLiteral("Timer"), QStringLiteral("Timergesteuerter Start"), 327, 6, 107, 40);
  BitBtn4 =
      MakeButton<TBitBtn>(Panel6, QStringLiteral("<< Rast"),
                          QStringLiteral("Rast-Sprung rückwärts:\r\nBei Betätigung wird zum Begin der Rast "
                                         "gesprungen.\r\nBei erneuter Betätigung wird zur vorigen Rast gesprungen."),
                          6, 52, 103, 36);
  BitBtn5 = MakeButton<TBitBtn>(
      Panel6, QStringLiteral("Rast >>"),
      QStringLiteral("Rast-Sprung vorwärts:\r\nBei Betätigung wird zur nächsten Rast gesprungen."), 113, 52, 103, 36);
  BitBtn6 = MakeButton<TBitBtn>(
      Panel6, QStringLiteral("+1 Min."),
      QStringLiteral("Rast-Verlängerung:\r\nBei Betätigung wird die Rast um 1 Minute verlängert."), 220, 52, 103, 36);
  BitBtn7 = MakeButton<TBitBtn>(
      Panel6, QStringLiteral("-1 Min."),
      QStringLiteral("Rast-Verkürzung:\r\nBei Betätigung wird die Rast um 1 Minute verkürzt."), 327, 52, 107, 36);
  // Both switch buttons take the same place, so one of them has to be hidden at any time; the
  // window starts with the one that leads to the texts.
  Button29 = MakeButton<TButton>(Panel6, QStringLiteral("Rast- und Brauerruftext"), kTextSwitchHint, 6, 96, 428, 30);
  Button30 = MakeButton<TButton>(Panel6, QStringLiteral("Rasteinstellungen"), kTextSwitchHint, 6, 96, 428, 30);
  Button30->SetVisible(false);
  // BitBtn4 to BitBtn7 are missing here because LayoutProcessJumps sets their handlers.
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
  BitBtn3->OnClick = [this] { BitBtn3Click(); };
  Button29->OnClick = [this] { Button29Click(); };
  Button30->OnClick = [this] { Button30Click(); };

  // The target temperature.
  MakeLabel(tab, QStringLiteral("Solltemperatur"), 448, 294, 230, 16);
  // Created directly because MakePanel takes no caption.
  Panel4 = new TPanel(tab, QStringLiteral("78.0 °C"));
  Panel4->SetBounds(448, 312, 230, 56);
  DigitalLook(Panel4, 30);

  // Recipe buttons.
  Panel7 = MakePanel(tab, 682, 294, 104, 307);
  BitBtn9 = MakeButton<TBitBtn>(Panel7, QStringLiteral("Speichern"), {}, 6, 6, 92, 34);
  BitBtn8 = MakeButton<TBitBtn>(Panel7, QStringLiteral("  Laden    "), {}, 6, 46, 92, 34);

  // LayoutProcessAlarm and LayoutProcessOptions put their controls on Panel2, and
  // LayoutProcessJumps needs the buttons of Panel6, so these calls follow the creation of both
  // panels.
  LayoutSensorDisplay();
  LayoutProcessAlarm();
  LayoutProcessTotals();
  LayoutProcessViews();
  LayoutProcessOptions();
  LayoutRecipeButtons();
  LayoutProcessJumps();
  LayoutTimedStart();
}
