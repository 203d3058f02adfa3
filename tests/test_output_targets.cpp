// A relay switched on through one port, board or set of batch files must not stay on when
// the settings send the outputs elsewhere: the place left gets everything off before the
// new one gets anything. Every interface writes into one ordered record of the wire.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "kettle.h"
#include "pseudo_terminal.h"
#include "platform/dialogs.h"

using namespace Qt::Literals::StringLiterals;

namespace {

std::string Hex(const QByteArray& bytes) { return bytes.toHex().toStdString(); }

// What reached which place, in order: "lpt 888 1", "denkovi 0 02", "kmt A ff0201 ...",
// "run /batch/heizung-aus". Pseudo-terminals are named A and B.
struct Wire {
  std::vector<std::string> events;
  std::map<QString, std::string> names;
  void Add(std::string event) { events.push_back(std::move(event)); }
};

class WirePort : public PortOutput {
public:
  explicit WirePort(Wire& w) : wire_(w) {}
  bool Out32(uint16_t port, uint8_t value) override {
    wire_.Add("lpt " + std::to_string(port) + ' ' + std::to_string(value));
    return true;
  }

private:
  Wire& wire_;
};

class WireFtdi : public Ftdi {
public:
  WireFtdi(FakeFtdi& inner, Wire& w) : inner_(inner), wire_(w) {}
  int Open(int index, TFtHandle& handle) override { return inner_.Open(index, handle); }
  int SetBaudRate(TFtHandle h, int rate) override { return inner_.SetBaudRate(h, rate); }
  int SetBitMode(TFtHandle h, uint8_t mask, uint8_t mode) override { return inner_.SetBitMode(h, mask, mode); }
  int Write(TFtHandle h, const uint8_t* data, uint32_t count, uint32_t& written) override {
    const int status = inner_.Write(h, data, count, written);
    if (status == ftOk)
      wire_.Add("denkovi " + std::to_string(inner_.open.at(h)) + ' ' +
                Hex(QByteArray(reinterpret_cast<const char*>(data), count)));
    return status;
  }
  int Close(TFtHandle h) override { return inner_.Close(h); }

private:
  FakeFtdi& inner_;
  Wire& wire_;
};

// The real serial port class underneath, so that the bytes reach the pseudo-terminals.
class WireSerial : public SerialPort {
public:
  WireSerial(SerialPort& inner, Wire& w) : inner_(inner), wire_(w) {}
  void Connect(const QString& name) override {
    wire_.Add("kmt " + (wire_.names.contains(name) ? wire_.names.at(name) : name.toStdString()));
    inner_.Connect(name);
  }
  void Config(int baud, int bits, char parity, int stop, bool sw, bool hw) override {
    inner_.Config(baud, bits, parity, stop, sw, hw);
  }
  void SendString(const QByteArray& bytes) override {
    wire_.events.back() += ' ' + Hex(bytes);
    inner_.SendString(bytes);
  }
  void CloseSocket() override { inner_.CloseSocket(); }
  int LastError() const override { return inner_.LastError(); }

private:
  SerialPort& inner_;
  Wire& wire_;
};

struct Targets {
  Kettle k;
  TForm1& f = *k.form;
  Wire wire;
  WirePort port{wire};
  WireFtdi ftdi{k.ftdi, wire};
  WireSerial serial{k.serial, wire};
  PseudoTerminal a, b;

  Targets() {
    k.ftdi.boards = {0, 1};
    wire.names = {{a.path(), "A"}, {b.path(), "B"}};
    f.platform.port = &port;
    f.platform.ftdi = &ftdi;
    f.platform.serial = &serial;
    k.launcher.onRun = [this](const FakeLauncher::Call& c) { wire.Add("run " + c.file.toStdString()); };
  }
  void Lpt() { f.ComboBox1->UserPick(u"LPT"_s); }
  void Kmtronic() {
    f.ComboBox2->UserPick(u"KMTronic"_s);
    TypePort(a);
  }
  void TypePort(const PseudoTerminal& board) {
    f.ComboBox7->UserType(board.path());
    f.ComboBox7->Leave();
  }
  void Batch(const QString& folder = u"/batch/"_s) {
    const std::pair<TEdit*, const char*> files[] = {
        {f.Edit54, "heizung-ein"}, {f.Edit55, "heizung-aus"}, {f.Edit56, "ruehrwerk-ein"}, {f.Edit57, "ruehrwerk-aus"},
        {f.Edit58, "pumpe-ein"},   {f.Edit59, "pumpe-aus"},   {f.Edit60, "alarm-ein"},     {f.Edit61, "alarm-aus"}};
    for (auto [edit, name] : files) {
      edit->UserType(folder + QString::fromLatin1(name));
      edit->Leave();
    }
    f.ComboBox1->UserPick(u"BATCH"_s);
  }
};

// The heating is on by hand while idle; then one change of the settings. The events before
// the first one of the new target are the old target's, all of them off; none come after.
TEST(OutputTargets, ThePlaceLeftGetsEverythingOffBeforeTheNewOneGetsAnything) {
  struct Case {
    const char* name;
    std::function<void(Targets&)> before, change;
    std::vector<std::string> oldOff;                // exactly what the old target gets
    std::string newPrefix;                          // every later event is the new target's
    std::string newLast;                            // and the last holds the heating on
    TButton* TForm1::*switchOn = &TForm1::Button9;  // "Heizung Ein" unless said
  };
  const std::string kOff = " ff0200 ff0100 ff0400 ff0300";
  const std::vector<Case> cases{
      {"LPT port 888 to 956",
       [](Targets& t) { t.Lpt(); },
       [](Targets& t) { t.f.ComboBox8->UserPick(u"956"_s); },
       {"lpt 888 0"},
       "lpt 956",
       "lpt 956 1"},
      {"LPT to USB Denkovi",
       [](Targets& t) { t.Lpt(); },
       [](Targets& t) { t.f.ComboBox1->UserPick(u"USB"_s); },
       {"lpt 888 0"},
       "denkovi 0",
       "denkovi 0 02"},
      {"Denkovi device index 0 to 1",
       [](Targets&) {},
       [](Targets& t) { t.f.ComboBox16->UserPick(u"1"_s); },
       {"denkovi 0 00"},
       "denkovi 1",
       "denkovi 1 02"},
      {"Denkovi heating relay 1 to 2",
       [](Targets&) {},
       [](Targets& t) { t.f.ComboBox3->UserPick(u"2"_s); },
       {"denkovi 0 00"},
       "denkovi 0",
       "denkovi 0 08"},
      {"KMTronic heating relay 1 to 3",
       [](Targets& t) { t.Kmtronic(); },
       [](Targets& t) { t.f.ComboBox3->UserPick(u"3"_s); },
       {"kmt A" + kOff},
       "kmt A",
       "kmt A ff0200 ff0301 ff0400 ff0300"},
      {"KMTronic COM port",
       [](Targets& t) { t.Kmtronic(); },
       [](Targets& t) { t.TypePort(t.b); },
       {"kmt A" + kOff},
       "kmt B",
       "kmt B ff0200 ff0101 ff0400 ff0300"},
      {"LPT to BATCH: the new files get the whole state",
       [](Targets& t) {
         t.Batch();
         t.Lpt();
       },
       [](Targets& t) { t.f.ComboBox1->UserPick(u"BATCH"_s); },
       {"lpt 888 0"},
       "run /batch/",
       "run /batch/pumpe-aus"},
      {"BATCH to LPT",
       [](Targets& t) { t.Batch(); },
       [](Targets& t) { t.f.ComboBox1->UserPick(u"LPT"_s); },
       {"run /batch/heizung-aus"},
       "lpt 888",
       "lpt 888 1"},
      {"BATCH files moved",
       [](Targets& t) { t.Batch(); },
       [](Targets& t) {
         t.f.Edit55->UserType(u"/neu/heizung-aus"_s);
         t.f.Edit55->Leave();
       },
       {"run /batch/heizung-aus"},
       "run /",
       "run /batch/pumpe-aus"},
      {"only channel 4 on, LPT port 888 to 632",
       [](Targets& t) { t.Lpt(); },
       [](Targets& t) { t.f.ComboBox8->UserPick(u"632"_s); },
       {"lpt 888 0"},
       "lpt 632",
       "lpt 632 8",
       &TForm1::Button10},
      {"reset to the standard settings (USB)",
       [](Targets& t) { t.Lpt(); },
       [](Targets& t) {
         t.k.dialogs.Answer(mrOk);
         t.f.Button2->Click();
       },
       {"lpt 888 0"},
       "denkovi 0",
       "denkovi 0 02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Targets t;
    ASSERT_TRUE(t.a.ok() && t.b.ok());
    c.before(t);
    (t.f.*c.switchOn)->Click();
    EXPECT_GT(t.f.Outputs.OutputByte, 0);
    t.a.Read(0);
    t.wire.events.clear();
    c.change(t);
    const std::vector<std::string>& got = t.wire.events;
    if (got.size() <= c.oldOff.size()) {
      ADD_FAILURE() << "the new target got nothing: " << ::testing::PrintToString(got);
      continue;
    }
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + std::ssize(c.oldOff)), c.oldOff)
        << ::testing::PrintToString(got);
    for (size_t i = c.oldOff.size(); i < got.size(); ++i) EXPECT_EQ(got[i].rfind(c.newPrefix, 0), 0u) << got[i];
    EXPECT_EQ(got.back(), c.newLast);
    EXPECT_TRUE(t.k.dialogs.ErrorBoxTexts().empty());
  }
}

// Which relay of which place is on, from everything the wire carried: a port's byte, a
// Denkovi board's byte, each KMTronic relay's last command, each batch channel's last file.
std::vector<std::string> RelaysOn(const Wire& wire) {
  std::map<std::string, bool> on;
  for (const std::string& e : wire.events) {
    std::istringstream words(e);
    std::string kind, place, value;
    words >> kind >> place;
    if (kind == "run") {
      const size_t dash = place.rfind('-');
      on["batch " + place.substr(0, dash)] = place.substr(dash) == "-ein";
    } else if (kind == "kmt") {
      while (words >> value) on["kmt " + place + " relay " + value.substr(2, 2)] = value.substr(4) != "00";
    } else {
      words >> value;
      on[kind + ' ' + place] = value != "0" && value != "00";
    }
  }
  std::vector<std::string> names;
  for (const auto& [name, isOn] : on)
    if (isOn) names.push_back(name);
  return names;
}

// The heating on by hand through each interface; then the selection moves to something that
// reaches nothing. The place left gets everything off and then nothing at all, not from the
// resend either; the port box says "Err"; and the end of the program finds every relay of
// every place off.
TEST(OutputTargets, ASelectionThatReachesNothingSwitchesThePlaceLeftOff) {
  struct Case {
    const char* name;
    std::function<void(Targets&)> before, change;
    std::string oldOff;
  };
  const std::string kOff = "kmt A ff0200 ff0100 ff0400 ff0300";
  const auto iface = [](const char* text) {
    return [text](Targets& t) { t.f.ComboBox1->UserType(QString::fromUtf8(text)); };
  };
  const auto card = [](const char* text) {
    return [text](Targets& t) { t.f.ComboBox2->UserType(QString::fromUtf8(text)); };
  };
  const auto lptPort = [](const char* text) {
    return [text](Targets& t) { t.f.ComboBox8->UserType(QString::fromUtf8(text)); };
  };
  const auto lpt = [](Targets& t) { t.Lpt(); };
  const auto denkovi = [](Targets&) {};
  const auto kmtronic = [](Targets& t) { t.Kmtronic(); };
  const auto batch = [](Targets& t) { t.Batch(); };
  const std::vector<Case> cases{
      {"LPT, interface typed lpt", lpt, iface("lpt"), "lpt 888 0"},
      {"LPT, address 95 on the way to 956", lpt, lptPort("95"), "lpt 888 0"},
      {"LPT, address typo 889", lpt, lptPort("889"), "lpt 888 0"},
      {"Denkovi, interface typed usb", denkovi, iface("usb"), "denkovi 0 00"},
      {"Denkovi, US after a BackSpace", denkovi, iface("US"), "denkovi 0 00"},
      {"Denkovi, card typed denkovi", denkovi, card("denkovi"), "denkovi 0 00"},
      {"KMTronic, interface typed lpt", kmtronic, iface("lpt"), kOff},
      {"KMTronic, card typed kmtronic", kmtronic, card("kmtronic"), kOff},
      {"BATCH, interface typed batch", batch, iface("batch"), "run /batch/heizung-aus"},
      {"BATCH, interface typed usb", batch, iface("usb"), "run /batch/heizung-aus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Targets t;
    ASSERT_TRUE(t.a.ok() && t.b.ok());
    c.before(t);
    t.f.Button9->Click();  // "Heizung Ein"
    ASSERT_FALSE(RelaysOn(t.wire).empty());
    t.wire.events.clear();
    const QString status = t.f.Edit52->Text();
    c.change(t);
    EXPECT_EQ(t.wire.events, std::vector<std::string>{c.oldOff});
    EXPECT_EQ(t.f.Edit51->Text(), "Err");
    EXPECT_EQ(t.f.Edit52->Text(), status);

    // Nothing writes the heating on again while nothing is reached: switches, the resend.
    t.f.Button9->Click();  // "Heizung Aus"
    t.f.Button9->Click();  // "Heizung Ein"
    t.k.advance(11s);
    EXPECT_EQ(t.wire.events, std::vector<std::string>{c.oldOff});

    t.f.ShutDown();
    EXPECT_EQ(RelaysOn(t.wire), std::vector<std::string>{}) << ::testing::PrintToString(t.wire.events);
    t.k.advance(11s);
    EXPECT_TRUE(t.k.dialogs.ErrorBoxTexts().empty());
  }
}

// The bytes as the board gets them: relay 1 hears its off before the heating moves to relay 3,
// and a board on another port gets only the new state.
TEST(OutputTargets, KmtronicBoardsGetTheirBytes) {
  Targets t;
  ASSERT_TRUE(t.a.ok() && t.b.ok());
  t.Kmtronic();
  t.f.Button9->Click();
  t.a.Read(0);
  t.f.ComboBox3->UserPick(u"3"_s);
  EXPECT_EQ(Hex(t.a.Read(24)), "ff0200ff0100ff0400ff0300ff0200ff0301ff0400ff0300");
  t.TypePort(t.b);
  EXPECT_EQ(Hex(t.a.Read(12)), "ff0200ff0300ff0400ff0300");
  EXPECT_EQ(Hex(t.b.Read(12)), "ff0200ff0301ff0400ff0300");
}

// BATCH, on a channel that is on: the new files run every channel's file, the one that is
// on its on file, the others their off file.
TEST(OutputTargets, NewBatchFilesRunTheWholeState) {
  Targets t;
  t.Batch();
  t.f.Button9->Click();
  t.wire.events.clear();
  t.Batch(u"/neu/"_s);
  // Each moved file is its own change; the first runs the heating off file left behind.
  ASSERT_FALSE(t.wire.events.empty());
  EXPECT_EQ(t.wire.events.front(), "run /batch/heizung-aus");
  const std::vector<std::string> last(t.wire.events.end() - 4, t.wire.events.end());
  EXPECT_EQ(last, (std::vector<std::string>{"run /neu/ruehrwerk-aus", "run /neu/heizung-ein", "run /neu/alarm-aus",
                                            "run /neu/pumpe-aus"}));
}

// A setting that the selected interface does not read changes no target: the relays do not
// blink, and the outputs are written again as after every change.
TEST(OutputTargets, ASettingTheInterfaceDoesNotUseSwitchesNothingOff) {
  struct Case {
    const char* name;
    std::function<void(Targets&)> before, change;
    std::string write;
  };
  for (const Case& c : std::vector<Case>{
           {"board type under LPT", [](Targets& t) { t.Lpt(); },
            [](Targets& t) { t.f.ComboBox2->UserPick(u"KMTronic"_s); }, "lpt 888 1"},
           {"COM port under LPT", [](Targets& t) { t.Lpt(); }, [](Targets& t) { t.f.ComboBox7->UserPick(u"COM4"_s); },
            "lpt 888 1"},
           {"LPT port under Denkovi", [](Targets&) {}, [](Targets& t) { t.f.ComboBox8->UserPick(u"632"_s); },
            "denkovi 0 02"},
           {"COM port under Denkovi", [](Targets&) {}, [](Targets& t) { t.f.ComboBox7->UserPick(u"COM4"_s); },
            "denkovi 0 02"},
           {"a batch file under LPT", [](Targets& t) { t.Lpt(); },
            [](Targets& t) {
              t.f.Edit55->UserType(u"/neu/heizung-aus"_s);
              t.f.Edit55->Leave();
            },
            "lpt 888 1"},
       }) {
    Targets t;
    c.before(t);
    t.f.Button9->Click();
    t.wire.events.clear();
    c.change(t);
    EXPECT_EQ(t.wire.events, std::vector<std::string>{c.write}) << c.name;
  }
}

// The resend writes too: a board changed behind the dispatcher's back is switched off by it.
TEST(OutputTargets, TheResendSwitchesThePlaceLeftOffToo) {
  Targets t;
  t.f.Button9->Click();
  t.wire.events.clear();
  t.f.Setup.DenkoviDeviceIndex = 1;  // as a load takes it over, before any write
  t.k.advance(5s);
  EXPECT_EQ(t.wire.events, (std::vector<std::string>{"denkovi 0 00", "denkovi 1 02"}));
}

}  // namespace
