#pragma once
// The main window. As in the old program, all run state is data of the main window and the
// controls are the store of the recipe and the settings. Each handler is defined in the
// folder of the subsystem that owns it; the layout of each tab lives in ui/.
#include <QMainWindow>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/textfile.h"

class TForm2;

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

  Platform platform;
  TForm2* Form2 = nullptr;

  // ---- shared state: read by several subsystems
  QString AppDir;                          // base directory, with a trailing separator
  QString RecipeName = QStringLiteral("noname");
  QString Relay4Role = QStringLiteral("Kühlung");  // "Kühlung" or "Pumpe"
  int RestStartMode = 1;                   // TRestStartMode 0..3
  TSetupParameters Setup;
  TActuatorOutputs Outputs;
  bool ProcessRunning = false, ProcessPaused = false, ProcessStopped = true;
  long double ActualTemperature = 21.0L;
  long double TargetTemperature = 0.0L;
  long double TemperatureHistory[60] = {};
  long double TemperatureGradient = 0.0L;
  QString ImagePath;                       // the thermometer or status picture loaded last
  // AppDir + a relative path written with '\', as a real path.
  QString DataPath(const QString& relative) const;

  // ---- timers, all of the main window's, with their design values (ui/form1.cpp)
  TTimer* Timer1;              // temperature tick
  TTimer* Timer2;              // rest sequencer
  TTimer* TimerHSet;           // heating regulator
  TTimer* TimerKSet;           // cooling thermostat
  TTimer* TimerREin;           // stirrer on (ends the off phase)
  TTimer* TimerRAus;           // stirrer off (ends the on phase)
  TTimer* TimerHEin;           // heating on
  TTimer* TimerHAus;           // heating off
  TTimer* TimerAEin;           // alarm on
  TTimer* TimerAAus;           // alarm off
  TTimer* TimerKEin;           // channel 4 on (cooling)
  TTimer* TimerKAus;           // channel 4 off
  TTimer* LogTimer;            // process log lines
  TTimer* GesUpdateTimer;      // totals
  TTimer* MessageTimer;        // brewer-call poll
  TTimer* Ueberwachungstimer;  // sensor watchdog
  TTimer* StartTimer;          // one-shot sensor autostart
  TTimer* SimulationTimer;     // simulated temperature
  TTimer* USB_Update_Tmr;      // USB resend
  TTimer* Batch_Update_Tmr;    // batch resend
  TTimer* LogUpdateTimer;      // AutoUpdate of the log view
  TTimer* TimerDlgMove;        // places the file and print dialogs
  TTimer* TimerTimer;          // timed start: waits for the start moment
  TTimer* Timer3;              // timed start: lead time

  // ---- handlers that several subsystems call; each is defined in its owner's folder
  void WriteOutputs();                 // relay/
  void TimerREinTimer();               // relay/ pulse handlers
  void TimerRAusTimer();
  void TimerHEinTimer();
  void TimerHAusTimer();
  void TimerAEinTimer();
  void TimerAAusTimer();
  void TimerKEinTimer();
  void TimerKAusTimer();
  void TimerHSetTimer();               // process/ regulators
  void TimerKSetTimer();
  void GesUpdateTimerTimer();          // process/ totals
  void BitBtn1Click();                 // process/ Start
  void BitBtn2Click();                 // process/ Pause
  void BitBtn3Click();                 // process/ Stop
  void Timer2Timer();                  // process/ sequencer
  void Button30Click();                // settings/ rest table
  void ComboBox31Change();             // settings/ rest-start selector
  void PageControl1Change();           // records/ log-view refresh
  void Timer1Timer();                  // sensor/ temperature tick

  // ---- settings tab selectors read by the process
  TComboBox* ComboBox30 = nullptr;     // rest-time unit
  TComboBox* ComboBox31 = nullptr;     // rest-start mode
  TComboBox* ComboBox32 = nullptr;     // stirrer-time unit
  TComboBox* ComboBox33 = nullptr;     // log interval

  // ---- settings: setup file and settings tab "Einstellungen"
  // Each takes a real path; errors go to the caller.
  void LoadSetupFile(const QString& path);
  void SaveSetupFile(const QString& path);  // writes from the controls, then the take-over
  void SaveSetupAndApply();                 // every change on the settings tab ends here
  void CheckBox35Click();
  void CheckBox38Click();                   // the three autostart boxes: at most one ticked
  void CheckBox39Click();
  void CheckBox40Click();
  TComboBox* ComboBox1 = nullptr;           // relay interface
  TGroupBox* GroupBox2 = nullptr;           // "USB-Steuerung"
  TComboBox *ComboBox2 = nullptr, *ComboBox16 = nullptr, *ComboBox7 = nullptr;
  TLabel *LabelDeviceIndex = nullptr, *LabelComPort = nullptr;
  TComboBox *ComboBox3 = nullptr, *ComboBox4 = nullptr, *ComboBox5 = nullptr, *ComboBox6 = nullptr;
  TLabel* Label78 = nullptr;                // channel 4 relay number
  TGroupBox* GroupBox3 = nullptr;           // "LPT-Steuerung"
  TComboBox *ComboBox8 = nullptr, *ComboBox9 = nullptr, *ComboBox10 = nullptr, *ComboBox11 = nullptr,
            *ComboBox12 = nullptr;
  TLabel* Label83 = nullptr;                // channel 4 bit weight
  TGroupBox* GroupBox1 = nullptr;           // "Batch-Datei-Steuerung"
  TEdit *Edit54 = nullptr, *Edit55 = nullptr, *Edit56 = nullptr, *Edit57 = nullptr, *Edit58 = nullptr,
        *Edit59 = nullptr, *Edit60 = nullptr, *Edit61 = nullptr;
  TLabel *Label69 = nullptr, *Label70 = nullptr;  // channel 4 batch files
  TCheckBox* CheckBox35 = nullptr;
  TGroupBox* GroupBox4 = nullptr;           // "Puls / Gradient"
  TComboBox *ComboBox13 = nullptr, *ComboBox14 = nullptr, *ComboBox15 = nullptr, *ComboBox17 = nullptr,
            *ComboBox18 = nullptr, *ComboBox19 = nullptr, *ComboBox20 = nullptr, *ComboBox21 = nullptr,
            *ComboBox22 = nullptr, *ComboBox23 = nullptr, *ComboBox24 = nullptr, *ComboBox25 = nullptr;
  TGroupBox* GroupBox7 = nullptr;           // "Hysterese"
  TComboBox *ComboBox26 = nullptr, *ComboBox29 = nullptr;
  TGroupBox* GroupBox6 = nullptr;           // "Heizkurven-Information"
  TComboBox* ComboBox27 = nullptr;
  TGroupBox* GroupBox5 = nullptr;           // "Name der Temperatur-Textdatei"
  TEdit* Edit62 = nullptr;
  TGroupBox* GroupBox8 = nullptr;           // "Steuerungsparameter"
  TComboBox* ComboBox28 = nullptr;          // relay-4 role
  TCheckBox* CheckBox31 = nullptr;          // "Erweiterte Parameter"
  TPanel* Panel14 = nullptr;                // holds ComboBox30..ComboBox33
  TButton *Button26 = nullptr, *Button27 = nullptr, *Button28 = nullptr;  // sensor scripts
  TCheckBox *CheckBox38 = nullptr, *CheckBox39 = nullptr, *CheckBox40 = nullptr;
  TButton* Button2 = nullptr;               // "Zurücksetzen"

  // ---- pages
  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheet1 = nullptr;  // "Brauprozess"
  TTabSheet* TabSheet2 = nullptr;  // "Log Auswertung"
  TTabSheet* TabSheet4 = nullptr;  // "Einstellungen"
  TTabSheet* TabSheet3 = nullptr;  // "Hilfe"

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
