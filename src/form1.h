#pragma once
// The main window. As in the old program, all run state is data of the main window and the
// controls are the store of the recipe and the settings. Each handler is defined in the
// folder of the subsystem that owns it; the layout of each tab lives in ui/.
#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/application_events.h"
#include "platform/charts.h"
#include "platform/chart_view.h"
#include "platform/controls.h"
#include "platform/string_grid.h"
#include "platform/file_dialogs.h"
#include "platform/folder_lock.h"
#include "platform/ftdi.h"
#include "platform/application.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/textfile.h"
#include "process/totals_rules.h"
#include "records/log_table.h"
#include "process/regulator_rules.h"
#include "relay/output_rules.h"

class TForm2;
struct TProcessOptions;

// The setup parameters the logic reads; the settings tab's controls hold the same values
// as text, and every save of the setup file takes them over into these.
struct TSetupParameters {
  QString HardwareInterface = QStringLiteral("USB");  // "USB", "LPT" or "BATCH", compared exactly
  uint16_t LptPort = 888;
  int LptHeatingBit = 1, LptStirrerBit = 2, LptPumpBit = 8, LptAlarmBit = 128;
  QString UsbCardType = QStringLiteral("Denkovi");  // "Denkovi" or "KMTronic"
  int DenkoviDeviceIndex = 0;
  QString KmtronicComPort = QStringLiteral("COM1");
  uint8_t UsbHeatingRelay = 1, UsbStirrerRelay = 2, UsbPumpRelay = 3, UsbAlarmRelay = 4;
  QString BatchHeatingOnFile, BatchHeatingOffFile, BatchStirrerOnFile, BatchStirrerOffFile;
  QString BatchPumpOnFile, BatchPumpOffFile, BatchAlarmOnFile, BatchAlarmOffFile;
  long double PulseBand = 2.0L;
  int PulseOn60 = 5, PulseOff60 = 10, PulseOn70 = 8, PulseOff70 = 10, PulseOn80 = 10, PulseOff80 = 10;
  int PulseOn90 = 10, PulseOff90 = 5, PulseOn100 = 10, PulseOff100 = 0;
  long double GradientLimitSetting = 0.5L;
  long double HeatingHysteresis = 0.5L;
  QString TemperatureFileName = QStringLiteral("log.txt");
  long double HeatingRatePerMinute = 1.0L;
  long double CoolingHysteresis = 1.0L;
  // Derived when the file is read.
  int CurrentPulseOn = 5, CurrentPulseOff = 10;
  int DenkoviHeatingBit = 2, DenkoviStirrerBit = 8, DenkoviPumpBit = 32, DenkoviAlarmBit = 128;
};

// Each output is its channel's parallel-port bit weight when on, 0 when off.
struct TActuatorOutputs {
  int StirrerOut = 0;
  int HeatingOut = 0;
  int AlarmOut = 0;
  int Relay4Out = 0;
  int OutputByte = 0;  // the sum of the four
};

class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm1(const Platform& platform);
  ~TForm1() override;

  // Window position in screen pixels, the base of every positioned dialog.
  int Left() const { return x(); }
  int Top() const { return y(); }
  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& c) { setWindowTitle(c); }

  // ======== the window: services, program folder, start-up and shutdown (ui/)
  Platform platform;
  // Built right after the bundle and so before anything that reads the clock or shows a
  // dialog; ended only once every other member is gone.
  ApplicationScope applicationScope{platform};
  TForm2* Form2 = nullptr;
  QString AppDir;  // base directory, with a trailing separator
  // AppDir + a relative path written with '\', as a real path.
  QString DataPath(const QString& relative) const;
  // The form's own pictures that could not be read while the window was built: their
  // controls stay empty, and start-up shows the errors once it has run.
  QStringList FormPictureErrors;
  void LoadFormPicture(const std::function<void(const QString&)>& load, const QString& relative);
  void FormCreate();                    // the start-up sequence; the main block runs it once
  void FormCloseQuery(bool& CanClose);  // asks before the program ends
  void ShutDown();                      // the confirmed end: every relay off, the log closed
  // One program per folder: the program folder's lock, and the base directory's when setup
  // line 1 moves it. A folder held by another program ends the start-up at once.
  FolderLock ProgramFolderLock, BaseFolderLock;
  bool StartingUp = false;
  bool AnotherProgramRuns = false;  // the start-up found the folder held: nothing is touched
  void LockFolder(FolderLock& lock);
  void MoveBaseDirectory(const QString& dir);
  // Timers are created with their design values in ui/form1.cpp; each stands with its subsystem.

  // ======== shared state: read by several subsystems
  QString RecipeName = QStringLiteral("noname");
  QString Relay4Role = QStringLiteral("Kühlung");  // "Kühlung" or "Pumpe"
  int RestStartMode = 1;                           // TRestStartMode 0..3
  TSetupParameters Setup;
  TActuatorOutputs Outputs;
  bool ProcessRunning = false, ProcessPaused = false, ProcessStopped = true;
  long double ActualTemperature = 0.0L;
  long double TargetTemperature = 0.0L;
  long double TemperatureHistory[60] = {};
  long double TemperatureGradient = 0.0L;
  QString ImagePath;  // the thermometer or status picture loaded last

  // ======== settings: setup file, settings tab, rest table, recipe and start-up settings files
  // ---- setup file; each takes a real path, errors go to the caller
  void LoadSetupFile(const QString& path);
  void SaveSetupFile(const QString& path);  // writes from the controls, then the take-over
  void SaveSetupAndApply();                 // every change on the settings tab ends here
  // While a setup file is loaded the handlers it runs take the settings over but write no
  // file: the caller's next save writes the whole result once.
  bool SetupLoading = false;

  // ---- settings tab "Einstellungen"
  TComboBox* ComboBox1 = nullptr;  // relay interface
  TGroupBox* GroupBox2 = nullptr;  // "USB-Steuerung"
  TComboBox *ComboBox2 = nullptr, *ComboBox16 = nullptr, *ComboBox7 = nullptr;
  TLabel *LabelDeviceIndex = nullptr, *LabelComPort = nullptr;
  TComboBox *ComboBox3 = nullptr, *ComboBox4 = nullptr, *ComboBox5 = nullptr, *ComboBox6 = nullptr;
  TLabel* Label78 = nullptr;       // channel 4 relay number
  TGroupBox* GroupBox3 = nullptr;  // "LPT-Steuerung"
  TComboBox *ComboBox8 = nullptr, *ComboBox9 = nullptr, *ComboBox10 = nullptr, *ComboBox11 = nullptr,
            *ComboBox12 = nullptr;
  TLabel* Label83 = nullptr;       // channel 4 bit weight
  TGroupBox* GroupBox1 = nullptr;  // "Batch-Datei-Steuerung"
  TEdit *Edit54 = nullptr, *Edit55 = nullptr, *Edit56 = nullptr, *Edit57 = nullptr, *Edit58 = nullptr,
        *Edit59 = nullptr, *Edit60 = nullptr, *Edit61 = nullptr;
  TLabel *Label69 = nullptr, *Label70 = nullptr;  // channel 4 batch files
  TCheckBox* CheckBox35 = nullptr;
  TGroupBox* GroupBox4 = nullptr;  // "Puls / Gradient"
  TComboBox *ComboBox13 = nullptr, *ComboBox14 = nullptr, *ComboBox15 = nullptr, *ComboBox17 = nullptr,
            *ComboBox18 = nullptr, *ComboBox19 = nullptr, *ComboBox20 = nullptr, *ComboBox21 = nullptr,
            *ComboBox22 = nullptr, *ComboBox23 = nullptr, *ComboBox24 = nullptr, *ComboBox25 = nullptr;
  TGroupBox* GroupBox7 = nullptr;  // "Hysterese"
  TComboBox *ComboBox26 = nullptr, *ComboBox29 = nullptr;
  TGroupBox* GroupBox6 = nullptr;  // "Heizkurven-Information"
  TComboBox* ComboBox27 = nullptr;
  TGroupBox* GroupBox5 = nullptr;  // "Name der Temperatur-Textdatei"
  TEdit* Edit62 = nullptr;
  TGroupBox* GroupBox8 = nullptr;                                         // "Steuerungsparameter"
  TComboBox* ComboBox28 = nullptr;                                        // relay-4 role
  TCheckBox* CheckBox31 = nullptr;                                        // "Erweiterte Parameter"
  TPanel* Panel14 = nullptr;                                              // holds ComboBox30..ComboBox33
  TComboBox* ComboBox30 = nullptr;                                        // rest-time unit
  TComboBox* ComboBox31 = nullptr;                                        // rest-start mode
  TComboBox* ComboBox32 = nullptr;                                        // stirrer-time unit
  TComboBox* ComboBox33 = nullptr;                                        // log interval
  TButton *Button26 = nullptr, *Button27 = nullptr, *Button28 = nullptr;  // sensor scripts
  TCheckBox *CheckBox38 = nullptr, *CheckBox39 = nullptr, *CheckBox40 = nullptr;
  TButton* Button2 = nullptr;  // "Zurücksetzen"
  void ComboBox1Change();      // relay interface
  void ComboBox2Change();      // USB board type
  // Each forwarder only saves and sends the outputs again (settings/settings_tab.cpp).
  void ComboBox3Change();
  void ComboBox4Change();
  void ComboBox5Change();
  void ComboBox6Change();
  void ComboBox7Change();
  void ComboBox8Change();
  void ComboBox9Change();
  void ComboBox10Change();
  void ComboBox11Change();
  void ComboBox12Change();
  void ComboBox13Change();
  void ComboBox14Change();
  void ComboBox15Change();
  void ComboBox16Change();
  void ComboBox17Change();
  void ComboBox18Change();
  void ComboBox19Change();
  void ComboBox20Change();
  void ComboBox21Change();
  void ComboBox22Change();
  void ComboBox23Change();
  void ComboBox24Change();
  void ComboBox25Change();
  void ComboBox27Change();
  void Edit54Exit();
  void Edit55Exit();
  void Edit56Exit();
  void Edit57Exit();
  void Edit58Exit();
  void Edit59Exit();
  void Edit60Exit();
  void Edit61Exit();
  void Edit62Exit();
  void ComboBox26Change();  // heating hysteresis
  void ComboBox29Change();  // cooling hysteresis
  void CheckBox31Click();   // extended-parameter panel Panel14
  void CheckBox35Click();
  void CheckBox38Click();  // the three autostart boxes: at most one ticked
  void CheckBox39Click();
  void CheckBox40Click();
  void Button2Click();  // reset to the standard settings
  // The selectors (settings/selectors.cpp).
  void ComboBox28Change();  // relay-4 role
  void ComboBox30Change();  // rest-time unit
  void ComboBox31Change();  // rest-start mode
  void ComboBox32Change();  // stirrer-time unit
  void ComboBox33Change();  // log interval

  // ---- rest table on the process tab
  // The rest table is the recipe: row i (1..10) is rest i, and its controls are the only
  // store of the rest's fields. The arrays are indexed by rest number (index 0 unused);
  // the names of the window's components refer to their elements.
  template <class T>
  using TRestColumn = std::array<T*, 11>;
  TRestColumn<TCheckBox> RestEnabled{}, RestBrewerCall{}, RestStirrer{};  // CheckBox(i), (10+i), (20+i)
  TRestColumn<TEdit> RestTemperature{}, RestDuration{};                   // Edit(2i-1), Edit(2i)
  TRestColumn<TEdit> RestRemaining{};                                     // Edit(20+i), read-only
  TRestColumn<TEdit> RestStirrerOn{}, RestStirrerOff{};                   // Edit(30+i), Edit(40+i)
  TRestColumn<TEdit> RestCallText{}, RestName{};                          // Edit(62+i), Edit(72+i)
  TRestColumn<TComboBox> RestModeBox{};                                   // ComboBox(33+i)
  TRestColumn<TGauge> RestGauge{};                                        // Gauge(i)
  TRestColumn<TLabel> RestDegreeLabel{}, RestDurationUnit{}, RestRemainingUnit{}, RestStirrerUnit{};
  // The component names, bound to the arrays above and so declared after them.
  TCheckBox *&CheckBox1 = RestEnabled[1], *&CheckBox2 = RestEnabled[2], *&CheckBox3 = RestEnabled[3],
            *&CheckBox4 = RestEnabled[4], *&CheckBox5 = RestEnabled[5], *&CheckBox6 = RestEnabled[6],
            *&CheckBox7 = RestEnabled[7], *&CheckBox8 = RestEnabled[8], *&CheckBox9 = RestEnabled[9],
            *&CheckBox10 = RestEnabled[10];
  TCheckBox *&CheckBox11 = RestBrewerCall[1], *&CheckBox12 = RestBrewerCall[2], *&CheckBox13 = RestBrewerCall[3],
            *&CheckBox14 = RestBrewerCall[4], *&CheckBox15 = RestBrewerCall[5], *&CheckBox16 = RestBrewerCall[6],
            *&CheckBox17 = RestBrewerCall[7], *&CheckBox18 = RestBrewerCall[8], *&CheckBox19 = RestBrewerCall[9],
            *&CheckBox20 = RestBrewerCall[10];
  TCheckBox *&CheckBox21 = RestStirrer[1], *&CheckBox22 = RestStirrer[2], *&CheckBox23 = RestStirrer[3],
            *&CheckBox24 = RestStirrer[4], *&CheckBox25 = RestStirrer[5], *&CheckBox26 = RestStirrer[6],
            *&CheckBox27 = RestStirrer[7], *&CheckBox28 = RestStirrer[8], *&CheckBox29 = RestStirrer[9],
            *&CheckBox30 = RestStirrer[10];
  TEdit *&Edit1 = RestTemperature[1], *&Edit3 = RestTemperature[2], *&Edit5 = RestTemperature[3],
        *&Edit7 = RestTemperature[4], *&Edit9 = RestTemperature[5], *&Edit11 = RestTemperature[6],
        *&Edit13 = RestTemperature[7], *&Edit15 = RestTemperature[8], *&Edit17 = RestTemperature[9],
        *&Edit19 = RestTemperature[10];
  TEdit *&Edit2 = RestDuration[1], *&Edit4 = RestDuration[2], *&Edit6 = RestDuration[3], *&Edit8 = RestDuration[4],
        *&Edit10 = RestDuration[5], *&Edit12 = RestDuration[6], *&Edit14 = RestDuration[7], *&Edit16 = RestDuration[8],
        *&Edit18 = RestDuration[9], *&Edit20 = RestDuration[10];
  TEdit *&Edit21 = RestRemaining[1], *&Edit22 = RestRemaining[2], *&Edit23 = RestRemaining[3],
        *&Edit24 = RestRemaining[4], *&Edit25 = RestRemaining[5], *&Edit26 = RestRemaining[6],
        *&Edit27 = RestRemaining[7], *&Edit28 = RestRemaining[8], *&Edit29 = RestRemaining[9],
        *&Edit30 = RestRemaining[10];
  TEdit *&Edit31 = RestStirrerOn[1], *&Edit32 = RestStirrerOn[2], *&Edit33 = RestStirrerOn[3],
        *&Edit34 = RestStirrerOn[4], *&Edit35 = RestStirrerOn[5], *&Edit36 = RestStirrerOn[6],
        *&Edit37 = RestStirrerOn[7], *&Edit38 = RestStirrerOn[8], *&Edit39 = RestStirrerOn[9],
        *&Edit40 = RestStirrerOn[10];
  TEdit *&Edit41 = RestStirrerOff[1], *&Edit42 = RestStirrerOff[2], *&Edit43 = RestStirrerOff[3],
        *&Edit44 = RestStirrerOff[4], *&Edit45 = RestStirrerOff[5], *&Edit46 = RestStirrerOff[6],
        *&Edit47 = RestStirrerOff[7], *&Edit48 = RestStirrerOff[8], *&Edit49 = RestStirrerOff[9],
        *&Edit50 = RestStirrerOff[10];
  TEdit *&Edit63 = RestCallText[1], *&Edit64 = RestCallText[2], *&Edit65 = RestCallText[3], *&Edit66 = RestCallText[4],
        *&Edit67 = RestCallText[5], *&Edit68 = RestCallText[6], *&Edit69 = RestCallText[7], *&Edit70 = RestCallText[8],
        *&Edit71 = RestCallText[9], *&Edit72 = RestCallText[10];
  TEdit *&Edit73 = RestName[1], *&Edit74 = RestName[2], *&Edit75 = RestName[3], *&Edit76 = RestName[4],
        *&Edit77 = RestName[5], *&Edit78 = RestName[6], *&Edit79 = RestName[7], *&Edit80 = RestName[8],
        *&Edit81 = RestName[9], *&Edit82 = RestName[10];
  TComboBox *&ComboBox34 = RestModeBox[1], *&ComboBox35 = RestModeBox[2], *&ComboBox36 = RestModeBox[3],
            *&ComboBox37 = RestModeBox[4], *&ComboBox38 = RestModeBox[5], *&ComboBox39 = RestModeBox[6],
            *&ComboBox40 = RestModeBox[7], *&ComboBox41 = RestModeBox[8], *&ComboBox42 = RestModeBox[9],
            *&ComboBox43 = RestModeBox[10];
  TGauge *&Gauge1 = RestGauge[1], *&Gauge2 = RestGauge[2], *&Gauge3 = RestGauge[3], *&Gauge4 = RestGauge[4],
         *&Gauge5 = RestGauge[5], *&Gauge6 = RestGauge[6], *&Gauge7 = RestGauge[7], *&Gauge8 = RestGauge[8],
         *&Gauge9 = RestGauge[9], *&Gauge10 = RestGauge[10];
  TLabel *&Label2 = RestDegreeLabel[1], *&Label5 = RestDegreeLabel[2], *&Label7 = RestDegreeLabel[3],
         *&Label9 = RestDegreeLabel[4], *&Label11 = RestDegreeLabel[5], *&Label13 = RestDegreeLabel[6],
         *&Label15 = RestDegreeLabel[7], *&Label17 = RestDegreeLabel[8], *&Label19 = RestDegreeLabel[9],
         *&Label21 = RestDegreeLabel[10];
  TLabel *&Label4 = RestDurationUnit[1], *&Label6 = RestDurationUnit[2], *&Label8 = RestDurationUnit[3],
         *&Label10 = RestDurationUnit[4], *&Label12 = RestDurationUnit[5], *&Label14 = RestDurationUnit[6],
         *&Label16 = RestDurationUnit[7], *&Label18 = RestDurationUnit[8], *&Label20 = RestDurationUnit[9],
         *&Label22 = RestDurationUnit[10];
  TLabel *&Label26 = RestRemainingUnit[1], *&Label27 = RestRemainingUnit[2], *&Label28 = RestRemainingUnit[3],
         *&Label29 = RestRemainingUnit[4], *&Label30 = RestRemainingUnit[5], *&Label31 = RestRemainingUnit[6],
         *&Label32 = RestRemainingUnit[7], *&Label33 = RestRemainingUnit[8], *&Label34 = RestRemainingUnit[9],
         *&Label35 = RestRemainingUnit[10];
  TLabel *&Label37 = RestStirrerUnit[1], *&Label38 = RestStirrerUnit[2], *&Label39 = RestStirrerUnit[3],
         *&Label40 = RestStirrerUnit[4], *&Label41 = RestStirrerUnit[5], *&Label42 = RestStirrerUnit[6],
         *&Label43 = RestStirrerUnit[7], *&Label44 = RestStirrerUnit[8], *&Label45 = RestStirrerUnit[9],
         *&Label46 = RestStirrerUnit[10];
  TButton* Button29 = nullptr;  // to the name and text editors
  TButton* Button30 = nullptr;  // back to the rest settings
  void ValidateIntEdit(TEdit* edit, int min, int max, const QString& resetText);
  void Button29Click();
  void Button30Click();

  // ---- recipe files, the start-up settings file and their buttons
  TBitBtn* BitBtn8 = nullptr;            // recipe load
  TBitBtn* BitBtn9 = nullptr;            // recipe save
  TButton* Button17 = nullptr;           // "Settings speichern"
  TTextFile WorkTextFile;                // short file jobs, opened and closed within one handler
  QString LineBuffer;                    // the line read last
  int TimedStartSensor = 0;              // the timed start's sensor script 0..3, until its dialog opens
  QString TimedStartLeadTime;            // its lead time in seconds, as text
  void SaveRecipe(const QString& path);  // each returns with WorkTextFile open
  void LoadRecipe(const QString& path);
  void SaveRecipeAppendix();
  void LoadRecipeAppendix();
  void ApplyProcessOptions(const TProcessOptions& options);
  void CloseWorkTextFile();    // a saved file then replaces the one at its path
  void LoadStartupSettings();  // start-up: "Setup\settings.txt" when it exists
  void BitBtn8Click();         // recipe load
  void BitBtn9Click();         // recipe save
  void Button17Click();        // "Settings speichern"
  void LayoutRecipeButtons();  // ui/layout_recipe_buttons.cpp

  // ======== process: start, pause and stop, sequencer, regulators, jumps, totals, timed start
  // ---- start, pause and stop
  TBitBtn* BitBtn1 = nullptr;       // Start
  TBitBtn* BitBtn2 = nullptr;       // Pause
  TBitBtn* BitBtn3 = nullptr;       // Stop
  void BitBtn1Click();              // Start
  void BitBtn2Click();              // Pause
  void BitBtn3Click();              // Stop
  void ProcessLogFile();            // opens the process log of a fresh start
  int SumOfRemainingTimes() const;  // Edit21..Edit30 as integers

  // ---- run state
  struct TPausedTimers {
    bool TimerHEin = false, TimerHAus = false, TimerHSet = false, TimerREin = false;
    bool TimerRAus = false, TimerKEin = false, TimerKAus = false, TimerKSet = false;
  };
  int CurrentRest = 0;             // the rest processed last, 0 = none
  bool BrewerCallPending = false;  // a rest with brewer call has ended, awaiting the brewer
  bool AllRestsDone = false;
  bool AnyZeroRest = false;    // the last fresh start found an enabled rest of duration "0"
  uint32_t RestStartTick = 0;  // tick at which the current rest's time began
  uint32_t PauseTick = 0;
  TPausedTimers PausedTimers;
  int StartTemperature = 0;    // °C at the last fresh start
  int RemainingRestTotal = 0;  // sum of the remaining times, rest-time units
  std::array<bool, 11> RestTimingStarted{};
  std::array<bool, 11> ZeroRestPending{};
  int32_t RestDurationMs = 0;  // of the current rest, within the tick
  int32_t RestElapsedMs = 0;
  int RestProgress = 0;
  // Start's own first sequencer tick is running: the run is launched, though the flags
  // change only after the tick.
  bool LaunchingRun = false;

  // ---- rest sequencer
  TTimer* Timer2;  // rest sequencer
  void Timer2Timer();

  // ---- heating regulator, cooling thermostat and their options on Panel2
  TTimer* TimerHSet;                // heating regulator
  TTimer* TimerKSet;                // cooling thermostat
  TCheckBox* CheckBox34 = nullptr;  // "Heizung gepulst"
  TCheckBox* CheckBox36 = nullptr;  // "Heizung Gradient"
  TCheckBox* CheckBox37 = nullptr;  // "Temperatur Hysterese", for both regulators
  // The modes in force, kept beside the intervals that carry them: an interval alone is
  // ambiguous (1000 ms is undecided and also a pulse-off time of 1 s).
  THeatingMode HeatingMode = THeatingMode::hmUndecided;
  int HeatingModePulseOff = 0;  // the CurrentPulseOff a pulsed mode was applied with
  TCoolingMode CoolingMode = TCoolingMode::cmUndecided;
  void TimerHSetTimer();
  void TimerKSetTimer();
  void EnterUndecidedModes();   // every press of Start: the next ticks decide anew
  void LayoutProcessOptions();  // ui/layout_process_options.cpp

  // ---- rest jumps, minute corrections and the end-of-rest brewer call
  TBitBtn* BitBtn4 = nullptr;  // rest jump backward
  TBitBtn* BitBtn5 = nullptr;  // rest jump forward
  TBitBtn* BitBtn6 = nullptr;  // one minute more
  TBitBtn* BitBtn7 = nullptr;  // one minute less
  TTimer* MessageTimer;        // brewer-call poll
  void BitBtn4Click();         // rest jump backward
  void BitBtn5Click();         // rest jump forward
  void BitBtn6Click();         // one minute more
  void BitBtn7Click();         // one minute less
  void MessageTimerTimer();    // the brewer-call poll
  void LayoutProcessJumps();   // ui/layout_process_jumps.cpp

  // ---- totals: the panel of the whole recipe's figures and its view button
  TTimer* GesUpdateTimer;       // totals
  TPanel* Panel3 = nullptr;     // enabled only in the rest-start mode "Bei Rasttemperaturüberschreitung"
  TButton* Button31 = nullptr;  // the view; its caption is the state
  TEdit* Edit53 = nullptr;      // the remaining time of the view
  TLabel* Label60 = nullptr;    // its unit
  TGauge* Gauge11 = nullptr;    // the progress of the view
  TPanel* Panel5 = nullptr;     // the estimated end, in the view "ETA"
  TProcessTotals Totals;        // with RemainingRestTotal and StartTemperature
  void GesUpdateTimerTimer();
  void Button31Click();
  void UpdateEtaDisplay();
  void LayoutProcessTotals();  // ui/layout_process_totals.cpp

  // ---- timed start: its button, the dialog poll and the two waits (ui/timed_start.cpp)
  TBitBtn* BitBtn16 = nullptr;         // timed start
  TTimer* TimerTimer;                  // waits for the start moment
  TTimer* Timer3;                      // lead time
  TTimer* TimerDialogTimer = nullptr;  // polls whether the timed-start dialog was closed
  TDateTime TimedStartLastTick = 0;    // when the start moment was last looked at
  void BitBtn16Click();
  void TimerDialogTimerTimer();
  void TimerTimerTimer();
  void Timer3Timer();
  void TakeOverTimedStartDialog();  // the closing poll's take-over of the dialog's choices
  void LayoutTimedStart();

  // ======== sensor: temperature tick, sensor scripts, simulation and watchdog
  // ---- temperature tick and its displays
  TTimer* Timer1;                 // temperature tick
  TImage* Image1 = nullptr;       // analogue thermometer
  TPanel* Panel1 = nullptr;       // actual temperature
  TLabel* Label63 = nullptr;      // "IST"
  QString LastTemperatureLine;    // the sensor file's last line as last read
  QString ActualTemperatureText;  // Panel1's caption, such as "21.0 °C"
  void Timer1Timer();
  void UpdateTemperatureHistory();
  void LayoutSensorDisplay();

  // ---- sensor scripts; their buttons are on the settings tab
  TTimer* StartTimer;       // one-shot sensor autostart
  int LastSensorBatch = 0;  // the sensor script started last, 0 = none
  void Button26Click();     // the three sensor scripts
  void Button27Click();
  void Button28Click();
  void StartSensorBatch(int batch);
  void Image1DblClick();  // starts the script tried last again
  void StartTimerTimer();

  // ---- simulation and watchdog
  TTimer* SimulationTimer;          // simulated temperature
  TTimer* Ueberwachungstimer;       // sensor watchdog
  TButton* Button20 = nullptr;      // simulation on / off on Panel12; its caption is the state
  TTrackBar* TrackBar1 = nullptr;   // the simulated temperature, along the thermometer
  TLabel* Label66 = nullptr;        // "Temperaturmessung simuliert"
  TCheckBox* CheckBox33 = nullptr;  // "Sensor überwachen", the watchdog's switch
  long double SimulatedTemperature = 0.0L;
  TTextFile SimulationTextFile;
  QString WatchdogPreviousLine;  // LastTemperatureLine at the previous active check
  void Button20Click();
  void SimulationTimerTimer();
  void UeberwachungstimerTimer();
  void LayoutSensorScripts();  // ui/layout_sensor_scripts.cpp

  // ======== relay: outputs, pulse timers, manual switching, batch files, USB boards
  // ---- output dispatcher and its status boxes in the tab row
  TLabel* Label57 = nullptr;  // "Port:"
  TEdit* Edit51 = nullptr;    // where the outputs went: port, COM port, device index, "Err"
  TLabel* Label58 = nullptr;  // "Status:"
  TEdit* Edit52 = nullptr;    // what was written: the byte, "USB" or "off"
  // Where the outputs were last written. Before the first write to another target every
  // channel that is on is switched off through the one left, which nothing reaches after.
  // A selection that reaches nothing is the target with the writer owNone.
  std::optional<TOutputTarget> OutputTarget;
  bool OutputTargetHoldsOn = false;           // it was last given a channel on
  std::optional<TOutputTarget> LastOnTarget;  // the last place given a channel on
  void WriteOutputs();
  TOutputTarget OutputTargetFor(TOutputWriter writer) const;  // from the settings in force
  void EnterOutputTarget(const TOutputTarget& target);
  void SwitchOffAt(const TOutputTarget& left);
  void WriteAllOffTo(const TOutputTarget& target);
  void SwitchOffLastOnTarget();  // at the end, whatever is selected then
  void LayoutOutputStatus();     // ui/layout_output_status.cpp

  // ---- pulse timers and the channel indicators
  TTimer* TimerREin;  // stirrer on (ends the off phase)
  TTimer* TimerRAus;  // stirrer off (ends the on phase)
  TTimer* TimerHEin;  // heating on
  TTimer* TimerHAus;  // heating off
  TTimer* TimerAEin;  // alarm on
  TTimer* TimerAAus;  // alarm off
  TTimer* TimerKEin;  // channel 4 on (cooling)
  TTimer* TimerKAus;  // channel 4 off
  void TimerREinTimer();
  void TimerRAusTimer();
  void TimerHEinTimer();
  void TimerHAusTimer();
  void TimerAEinTimer();
  void TimerAAusTimer();
  void TimerKEinTimer();
  void TimerKAusTimer();
  // Every switch of a channel, by a pulse handler or by hand, counts here, in the fixed channel
  // order. A write can open a failure message under which other handlers switch the same
  // channel; the switch whose write opened it then leaves the newer one's timers and picture be.
  std::array<uint64_t, 4> ChannelSwitches{};
  // Loads a channel's indicator picture. One that fails leaves the image empty and is
  // reported once the current handler is done, so that the caller's next steps still run.
  void ShowIndicator(TImage* image, const QString& relative);

  // ---- alarm signal mode and manual switching
  TButton* Button1 = nullptr;   // alarm signal mode; its caption is the mode
  TButton* Button8 = nullptr;   // manual stirrer
  TButton* Button9 = nullptr;   // manual heating
  TButton* Button10 = nullptr;  // manual channel 4
  TButton* Button11 = nullptr;  // manual alarm
  void Button1Click();
  void Button8Click();        // manual stirrer
  void Button9Click();        // manual heating
  void Button10Click();       // manual channel 4
  void Button11Click();       // manual alarm
  void LayoutProcessAlarm();  // ui/layout_process_alarm.cpp

  // ---- batch files and the five-second resend
  TTimer* USB_Update_Tmr;    // USB resend
  TTimer* Batch_Update_Tmr;  // batch resend
  // The output each channel's batch file last ran for; empty: never ran, so that the next
  // write runs a file for every channel. Start-up empties them before its own write.
  std::optional<int> BatchLastStirrer = 0, BatchLastHeating = 0, BatchLastAlarm = 0, BatchLastPump = 0;
  // A file that failed to start is reported once per change of its channel's output: the
  // output it was reported for, per channel in the fixed order.
  std::array<std::optional<int>, 4> BatchFailureShown{};
  QStringList BatchMessagesOpen;   // files whose failure message is open now
  QStringList BatchFilesReported;  // files whose failure was shown and that have not run since
  // Per channel, the off files of sets left behind that failed and are still to run.
  std::array<QStringList, 4> BatchOffFilesLeft;
  void RunBatchOutputs();
  bool RunBatchFile(const QString& path);
  void RunBatchOffFiles(const TOutputTarget& left);
  void ForgetLeftOffFilesOf(const TOutputTarget& target);
  bool RetryLeftOffFiles();  // true when one of them ran
  bool BatchFilesBehind() const;
  void ShowBatchFilesBehind();  // "Err" in Edit51 while a relay may be in the wrong state
  void NameRelaysLeftOn() const;
  void ReportBatchFailure(size_t channel, const QString& path, int out);
  void ShowBatchFailure(const QString& path);
  void USB_Update_TmrTimer();
  void Batch_Update_TmrTimer();

  // ---- the two USB relay boards
  // The Denkovi board's state, kept from one update to the next; not part of the outputs,
  // which start-up and shutdown clear, as the handle must survive them.
  int DenkoviOutputSum = 0;
  uint8_t DenkoviOutputByte = 0;
  TFtHandle FtHandle = 0;  // closed at the next update if a failed one left it open
  int FtStatus = 0;        // of the last library call, 0 = success
  uint32_t FtBytesWritten = 0;
  // The KMTronic port whose last update timed out; writes skip it until the resend tries again.
  std::optional<QString> KmtronicTimedOutPort;
  void WriteKmtronicOutputs();
  void WriteDenkoviOutputs();
  void SendDenkoviByte(int deviceIndex, uint8_t byte);
  void SendKmtronicCommands(const QString& portName, const std::array<uint8_t, 4>& relays,
                            const std::array<int, 4>& outputs);
  void OpenKmtronicPort();
  void CloseKmtronicPort();

  // ======== records: process log, status file, log view and the printed brew record
  // ---- process log
  TTimer* LogTimer;                 // process log lines
  TCheckBox* CheckBox32 = nullptr;  // "Log schreiben"
  QString LogFileName;              // AppDir + "log\..." of the current run
  TTextFile LogTextFile;
  bool LogWriteErrorShown = false;  // a failing log write is shown once per run
  void LogTimerTimer();             // one line per LogTimer period into LogTextFile

  // ---- status file
  bool ProgramEnded = false;  // from the shutdown on, the status file reads "inaktiv"
  void WriteDisplayFile(const QString& FileName);

  // ---- log tab "Log Auswertung": log view, charts, zoom and scroll
  TTimer* LogUpdateTimer;                       // AutoUpdate of the log view
  TBitBtn* BitBtn12 = nullptr;                  // log load; it, Button18 and Button23 are locked during a run
  TButton* Button18 = nullptr;                  // "Aktualisieren"
  TButton* Button23 = nullptr;                  // AutoUpdate
  TBitBtn* BitBtn13 = nullptr;                  // "Log drucken"
  TButton* Button19 = nullptr;                  // "Zoom out"
  TButton* Button24 = nullptr;                  // "Zoom in"
  TBitBtn* BitBtn15 = nullptr;                  // scroll left
  TBitBtn* BitBtn14 = nullptr;                  // scroll right
  TLabel* Label61 = nullptr;                    // "Status Rast:"
  std::array<TProgressBar*, 11> ProgressBar{};  // [1..10], rest progress over the chart
  TStringGrid StringGrid1;
  std::array<TChartView*, 5> ChartViews{};  // the five charts on screen, top to bottom
  TChart Chart1, Chart2, Chart3, Chart4, Chart5;
  TChartSeries Series1{QStringLiteral("Ist Temp"), Qt::red}, Series2{QStringLiteral("Soll Temp"), Qt::green},
      Series3{QStringLiteral("Heizung     "), Qt::green, TChartSeries::Area},
      Series4{QStringLiteral("Rührwerk  "), Qt::green, TChartSeries::Area},
      Series5{QStringLiteral("Pumpe       "), Qt::green, TChartSeries::Area, false},
      Series6{QStringLiteral("Alarm      "), Qt::red, TChartSeries::Area};
  int ChartFirstRow = 0, ChartEndRow = 0, ZoomWidth = 0;
  TLogRows LogRows;      // the table's times and numbers, as the drawing reads them
  int ChartColumns = 0;  // device columns of the charts' plot width the points are thinned to
  struct DrawnCharts {
    uint64_t generation = ~uint64_t(0);
    int first = 0, end = 0, columns = 0;
    bool operator==(const DrawnCharts&) const = default;
  } LastDrawn;  // what the series hold; a drawing of the same is skipped
  void LoadDelimitedFileIntoGrid(const QString& fileName, QChar delimiter, TStringGrid& grid);
  void DrawLogCharts();
  void SetFullChartView();
  void BitBtn12Click();
  void Button18Click();
  void Button23Click();
  void LogUpdateTimerTimer();
  void Button24Click();
  void Button19Click();
  void BitBtn15Click();
  void BitBtn14Click();
  void LayoutLogView();       // records/log_view.cpp
  void BitBtn13Click();       // printed brew record, records/brew_record.cpp
  void PageControl1Change();  // refreshes the log view

  // ======== views: pages, process tab regions and views, dialog placement, hints, help page
  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheet1 = nullptr;  // "Brauprozess"
  TTabSheet* TabSheet2 = nullptr;  // "Log Auswertung"
  TTabSheet* TabSheet4 = nullptr;  // "Einstellungen"
  TTabSheet* TabSheet3 = nullptr;  // "Hilfe"

  // ---- process tab regions
  TPanel* Panel11 = nullptr;  // rest table
  TPanel* Panel9 = nullptr;   // brewer call and stirrer per rest
  TPanel* Panel13 = nullptr;  // progress and remaining times
  TPanel* Panel15 = nullptr;  // per-rest start modes, only for "Rastspezifisch"
  TPanel* Panel12 = nullptr;  // manual switching, in the manual view
  TPanel* Panel8 = nullptr;   // rest-name editor
  TPanel* Panel10 = nullptr;  // brewer-call text editor
  TPanel* Panel2 = nullptr;   // indicator pictures and process options
  TPanel* Panel4 = nullptr;   // target temperature
  TPanel* Panel6 = nullptr;   // automatic-process buttons
  TPanel* Panel7 = nullptr;   // recipe buttons
  TImage* Image2 = nullptr;   // heating
  TImage* Image3 = nullptr;   // stirrer
  TImage* Image4 = nullptr;   // channel 4 in its role
  TImage* Image5 = nullptr;   // process state
  TImage* Image6 = nullptr;   // alarm

  // ---- the two views of the process tab
  // The view of the process tab is held in nothing but which panels are visible:
  // BitBtn10 shows in the automatic view, BitBtn11 in the manual view.
  TBitBtn* BitBtn10 = nullptr;  // "  Manuell  "
  TBitBtn* BitBtn11 = nullptr;  // "Automatik "
  void BitBtn10Click();         // to the manual view
  void BitBtn11Click();         // to the automatic view
  void LayoutProcessViews();

  // ---- file and print dialogs, placed next to the window
  TTimer* TimerDlgMove;                        // places the file and print dialogs
  std::unique_ptr<TOpenDialog> OpenDialog1;    // recipe load, log load
  std::unique_ptr<TSaveDialog> SaveDialog1;    // recipe save
  std::unique_ptr<TPrintDialog> PrintDialog1;  // brew record
  void CreateDialogComponents();
  void OpenDialog1Show();
  void SaveDialog1Show();
  void PrintDialog1Show();
  void TimerDlgMoveTimer();  // places an open dialog next to the window

  // ---- hints and the help page
  TApplicationEvents* ApplicationEvents1 = nullptr;
  void CreateApplicationEvents();
  void ApplicationEvents1ShowHint(QString& HintStr, bool& CanShow, THintInfo& HintInfo);
  TWebBrowser* WebBrowser1 = nullptr;  // the help page on TabSheet3

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  // Layout, one function per tab (ui/layout_*.cpp).
  void LayoutProcessTab();
  void LayoutLogTab();
  void LayoutSettingsTab();
  void LayoutHelpTab();
  // Creates a timer of this window's scheduler with its design values.
  TTimer* MakeTimer(const char* name, unsigned interval, bool enabled);
  void CreateTimers();
  std::vector<std::unique_ptr<TTimer>> timers_;
};
