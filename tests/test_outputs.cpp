#include <QTabBar>
// The output dispatcher: the sum of the four outputs, the status boxes and the write to the
// selected interface, with the parallel port seen through a recording fake.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <climits>
#include <optional>
#include <unistd.h>

#include "kettle.h"
#include "pseudo_terminal.h"
#include "platform/port_output.h"
#include "relay/output_rules.h"

namespace {

// A bitwise OR would give 1 for two channels on weight 1, where the sum has to be 2. Signed int
// overflow is undefined in C++, so SumOutputs must not be reduced to a plain int addition: INT_MIN
// plus -1 has to come out as INT_MAX.
TEST(OutputRules, SumIsArithmeticNotBitwise) {
  struct Case {
    int stirrer, heating, alarm, relay4, sum;
  };
  for (const Case& c : std::vector<Case>{
           {0, 1, 128, 8, 137},  // heating, alarm and channel 4 on, default weights
           {0, 0, 0, 0, 0},
           {2, 1, 128, 8, 139},
           {1, 1, 0, 0, 2},  // two channels on one weight carry into the next bit
           {256, 1, 0, 0, 257},
           {-1, 0, 0, 0, -1},
           {INT_MAX, 1, 0, 0, INT_MIN},  // typed-in weights wrap, never undefined
           {INT_MIN, -1, 0, 0, INT_MAX},
       })
    EXPECT_EQ(SumOutputs(c.stirrer, c.heating, c.alarm, c.relay4), c.sum)
        << c.stirrer << '+' << c.heating << '+' << c.alarm << '+' << c.relay4;
}

// The byte is the sum modulo 256, for negative sums too: 384 is 256 + 128 and leaves 128, -1 has
// all its low bits set and leaves 255, and INT_MIN has only its top bit set and leaves 0.
TEST(OutputRules, PortByteIsTheLowEightBitsOfTheSum) {
  struct Case {
    int sum;
    uint8_t byte;
  };
  for (const Case& c : std::vector<Case>{
           {137, 137}, {0, 0}, {255, 255}, {256, 0}, {257, 1}, {384, 128}, {-1, 255}, {INT_MIN, 0}, {INT_MAX, 255}})
    EXPECT_EQ(LptDataByte(c.sum), c.byte) << c.sum;
}

// Both texts are compared exactly, so a different case or a stray space selects owNone instead of
// a nearby match. The card text is looked at only after the interface text has matched USB.
TEST(OutputRules, WriterFollowsTheExactInterfaceAndCardTexts) {
  using W = TOutputWriter;
  struct Case {
    const char* iface;
    const char* card;
    W writer;
  };
  for (const Case& c : std::vector<Case>{
           {"LPT", "Denkovi", W::owLpt},
           {"LPT", "", W::owLpt},  // the card type matters only for USB
           {"BATCH", "KMTronic", W::owBatch},
           {"USB", "KMTronic", W::owKmtronic},
           {"USB", "Denkovi", W::owDenkovi},
           {"lpt", "Denkovi", W::owNone},
           {"LPT ", "Denkovi", W::owNone},
           {" LPT", "Denkovi", W::owNone},
           {"Batch", "Denkovi", W::owNone},
           {"usb", "Denkovi", W::owNone},
           {"", "Denkovi", W::owNone},
           {"USB", "denkovi", W::owNone},
           {"USB", "KMTRONIC", W::owNone},
           {"USB", "Denkovi ", W::owNone},
           {"USB", "", W::owNone},
       })
    EXPECT_EQ(SelectOutputWriter(QString::fromUtf8(c.iface), QString::fromUtf8(c.card)), c.writer)
        << '"' << c.iface << "\" \"" << c.card << '"';
}

TEST(OutputRules, OnlyTheOfferedPrinterPortsAreAddresses) {
  for (int port : {888, 632, 956}) EXPECT_TRUE(IsLptPortAddress(port)) << port;
  // The list holds beginnings of the valid numbers (9, 95, 8, 88, 63), as they occur while typing,
  // and close neighbours such as 0x3BD, which is 957. 888 + 65536 would turn into 888 if cut to 16
  // bits, so the check has to see the whole int.
  for (int port : {9, 95, 0, 8, 88, 63, 889, 887, 1, 0x3BD, 65535, -888, 888 + 65536})
    EXPECT_FALSE(IsLptPortAddress(port)) << port;
}

// Setup and Outputs are assigned directly here, which writes nothing by itself. A test decides
// with its own WriteOutputs call when the state goes out, and can change several values between
// two writes.
struct Outputs : ::testing::Test {
  using Writes_t = std::vector<std::pair<uint16_t, uint8_t>>;
  Kettle k{Kettle::FormOnly};
  // The reference is bound to the form owned by k, so k has to stay declared before it: members
  // are initialised in the order of their declaration.
  TForm1& f = *k.form;
  void Lpt(uint16_t port = 888) {
    f.Setup.HardwareInterface = QStringLiteral("LPT");
    f.Setup.LptPort = port;
  }
  // The arguments are in the order SumOutputs takes them, with the alarm before channel 4.
  void Set(int stirrer, int heating, int alarm, int relay4) {
    f.Outputs.StirrerOut = stirrer;
    f.Outputs.HeatingOut = heating;
    f.Outputs.AlarmOut = alarm;
    f.Outputs.Relay4Out = relay4;
  }
  // Heating, alarm and channel 4 on with the setup's weights, stirrer off.
  void HeatingAlarmAndChannel4On() { Set(0, f.Setup.LptHeatingBit, f.Setup.LptAlarmBit, f.Setup.LptPumpBit); }
  // Copies the recorded writes into pairs, which a test can compare with a literal list in a
  // single check of port, value, order and number.
  Writes_t Writes() const {
    Writes_t out;
    for (const FakePort::Write& w : k.port.writes) out.emplace_back(w.port, w.value);
    return out;
  }
};

TEST_F(Outputs, StatusBoxesStartAtZeroReadOnlyInTheFreePartOfTheTabRow) {
  for (TEdit* e : {f.Edit51, f.Edit52}) {
    EXPECT_EQ(e->Text(), "0");
    EXPECT_TRUE(e->ReadOnly());
  }
  EXPECT_EQ(f.Label57->Caption(), "Port:");
  EXPECT_EQ(f.Label58->Caption(), "Status:");
  const QTabBar* tabs = f.PageControl1->tabBar();
  // The right edge of the last tab is measured rather than fixed, because the width of the tabs
  // depends on font and style.
  const int tabsEnd = tabs->tabRect(tabs->count() - 1).right();
  for (QWidget* w : std::vector<QWidget*>{f.Label57, f.Edit51, f.Label58, f.Edit52}) {
    EXPECT_EQ(w->parentWidget(), f.centralWidget()) << "visible on every page";
    EXPECT_GT(w->x(), tabsEnd) << "clear of the tabs";
    EXPECT_LE(w->geometry().bottom(), tabs->height());
    EXPECT_LE(w->geometry().right(), 977);
  }
}

// The second write of 0 must show up as well: WriteOutputs does not compare with the last byte and
// skip an unchanged one.
TEST_F(Outputs, ParallelPortGetsTheByteOnEveryCallChangedOrNot) {
  Lpt();
  HeatingAlarmAndChannel4On();
  f.WriteOutputs();
  EXPECT_EQ(f.Outputs.OutputByte, 137);
  EXPECT_EQ(f.Edit52->Text(), "137");
  EXPECT_EQ(f.Edit51->Text(), "888");
  Set(0, 0, 0, 0);
  f.WriteOutputs();
  f.WriteOutputs();
  EXPECT_EQ(Writes(), (Writes_t{{888, 137}, {888, 0}, {888, 0}}));
  EXPECT_EQ(f.Edit52->Text(), "0");
  EXPECT_EQ(f.Outputs.OutputByte, 0);
}

TEST_F(Outputs, ParallelPortShowsTheSumAndWritesItsLowByte) {
  struct Case {
    int stirrer, heating, alarm, relay4;
    const char* status;
    uint8_t byte;
  };
  for (const Case& c : std::vector<Case>{
           {2, 1, 128, 8, "139", 139},
           {0, 1, 0, 1, "2", 2},  // same weight twice: the wrong data line goes high
           {0, 0, 0, 0, "0", 0},
           {256, 1, 0, 0, "257", 1},  // only the low 8 bits reach the port
           {256, 0, 0, 0, "256", 0},
           {-1, 0, 0, 0, "-1", 255},
       }) {
    // Dropping the writes of the case before lets the check below demand exactly one. The port is
    // 632 in every case, so no off byte for a port left gets into the list.
    k.port.writes.clear();
    Lpt(632);
    Set(c.stirrer, c.heating, c.alarm, c.relay4);
    f.WriteOutputs();
    EXPECT_EQ(f.Edit52->Text(), c.status);
    EXPECT_EQ(f.Edit51->Text(), "632");
    EXPECT_EQ(Writes(), (Writes_t{{632, c.byte}})) << c.status;
  }
}

// Records what the status boxes show at the moment the byte goes out.
struct SnapshotPort : PortOutput {
  explicit SnapshotPort(TForm1& f) : form(f) {}
  bool Out32(uint16_t, uint8_t) override {
    // The boxes are read inside the call, since afterwards it could no longer be told whether they
    // were set before or after the write.
    seen.emplace_back(form.Edit52->Text(), form.Edit51->Text());
    return true;
  }
  TForm1& form;
  std::vector<std::pair<QString, QString>> seen;
};

TEST_F(Outputs, StatusBoxesAreSetBeforeTheByteIsWritten) {
  SnapshotPort snapshot(f);
  f.platform.port = &snapshot;
  Lpt(956);
  HeatingAlarmAndChannel4On();
  f.WriteOutputs();
  // The snapshot port is a local and is destroyed before the fixture, so the form gets its old
  // port back and is not left with a pointer to a dead object.
  f.platform.port = &k.port;
  ASSERT_EQ(snapshot.seen.size(), 1u);
  EXPECT_EQ(snapshot.seen[0].first, "137");
  EXPECT_EQ(snapshot.seen[0].second, "956");
}

TEST_F(Outputs, OtherInterfacesShowTheirBoxesAndLeaveThePortAlone) {
  // Both boards plugged in, so that the port box keeps what the dispatcher put there.
  PseudoTerminal board;
  ASSERT_TRUE(board.ok());
  k.ftdi.boards.insert(2);
  struct Case {
    const char* iface;
    const char* card;
    const char* status;
    QString port;
  };
  for (const Case& c : std::vector<Case>{
           {"BATCH", "Denkovi", "off", ""},
           {"USB", "KMTronic", "USB", board.path()},
           {"USB", "Denkovi", "USB", "2"},
       }) {
    f.Setup.HardwareInterface = QString::fromUtf8(c.iface);
    f.Setup.UsbCardType = QString::fromUtf8(c.card);
    f.Setup.KmtronicComPort = board.path();
    f.Setup.DenkoviDeviceIndex = 2;
    // The x is a marker no writer produces. It proves that the boxes were set in this pass, which
    // matters most for BATCH, where the port box has to become empty.
    f.Edit51->SetText(QStringLiteral("x"));
    f.Edit52->SetText(QStringLiteral("x"));
    HeatingAlarmAndChannel4On();
    f.WriteOutputs();
    EXPECT_EQ(f.Outputs.OutputByte, 137) << c.iface << ' ' << c.card;
    EXPECT_EQ(f.Edit52->Text(), c.status) << c.iface << ' ' << c.card;
    EXPECT_EQ(f.Edit51->Text(), c.port) << c.iface << ' ' << c.card;
  }
  EXPECT_TRUE(k.port.writes.empty());
}

// A selection that reaches nothing is a change of target like any other: the port left gets
// everything off, nothing else is written, Edit51 says "Err" and Edit52 keeps its text.
TEST_F(Outputs, UnmatchedTextsSwitchThePortLeftOffAndShowErr) {
  struct Case {
    const char* iface;
    const char* card;
  };
  for (const Case& c : std::vector<Case>{{"lpt", "Denkovi"},
                                         {"LPT ", "Denkovi"},
                                         {"Batch", "Denkovi"},
                                         {"usb", "KMTronic"},
                                         {"", "Denkovi"},
                                         {"USB", "denkovi"},
                                         {"USB", "KMTRONIC"},
                                         {"USB", ""},
                                         {"USB", "Denkovi "}}) {
    SCOPED_TRACE(std::string("\"") + c.iface + "\" \"" + c.card + '"');
    Lpt();
    Set(0, 1, 0, 0);
    f.WriteOutputs();
    k.port.writes.clear();
    f.Setup.HardwareInterface = QString::fromUtf8(c.iface);
    f.Setup.UsbCardType = QString::fromUtf8(c.card);
    HeatingAlarmAndChannel4On();
    f.WriteOutputs();
    f.WriteOutputs();
    EXPECT_EQ(f.Outputs.OutputByte, 137) << "the sum is formed before the interface is chosen";
    EXPECT_EQ(f.Edit52->Text(), "1");
    EXPECT_EQ(f.Edit51->Text(), "Err");
    EXPECT_EQ(Writes(), (Writes_t{{888, 0}}));
  }
}

// Each keystroke in the port list takes its text over and writes the outputs: the partial
// addresses reach nothing, and the port left is switched off on the way.
TEST_F(Outputs, TypingAPortAddressWritesOnlyOnceItIsAPrinterPort) {
  Lpt();
  Set(0, 1, 0, 0);
  f.WriteOutputs();
  for (uint16_t typed : {9, 95}) {
    f.Setup.LptPort = typed;
    f.WriteOutputs();
    EXPECT_EQ(f.Edit51->Text(), "Err");
    EXPECT_EQ(f.Edit52->Text(), "1");
  }
  f.Setup.LptPort = 956;
  f.WriteOutputs();
  EXPECT_EQ(f.Edit51->Text(), "956");
  EXPECT_EQ(Writes(), (Writes_t{{888, 1}, {888, 0}, {956, 1}}));
}

TEST_F(Outputs, OtherAddressesGetNothing) {
  for (uint16_t port : {0, 1, 6, 63, 88, 887, 889, 0x3BD, 65535}) {
    Lpt(port);
    HeatingAlarmAndChannel4On();
    f.WriteOutputs();
    EXPECT_EQ(f.Edit51->Text(), "Err") << port;
  }
  EXPECT_TRUE(k.port.writes.empty());
}

// The port left keeps what it was given last, which nothing reaches any more: off first.
TEST_F(Outputs, ChangingThePortSwitchesTheOldOneOffBeforeTheNewOneGetsTheState) {
  Lpt(888);
  HeatingAlarmAndChannel4On();
  f.WriteOutputs();
  f.Setup.LptPort = 632;
  f.WriteOutputs();
  Set(0, 0, 0, 0);  // not written before the change: 632 still holds the heater on
  f.Setup.LptPort = 956;
  f.WriteOutputs();
  f.Setup.LptPort = 888;  // 956 was given nothing on
  f.WriteOutputs();
  // Entry by entry: 137 goes to 888; the change to 632 sends 888 its 0 and 632 the 137. The change
  // to 956 sends 632 its 0, then 956 the new state, also 0. Going back to 888 adds only one entry,
  // because the last byte given to 956 was already 0.
  EXPECT_EQ(Writes(), (Writes_t{{888, 137}, {888, 0}, {632, 137}, {632, 0}, {956, 0}, {888, 0}}));
}

// A failed write replaces only the port number with Err; the status box keeps the sum. Nothing has
// to be reset afterwards, as the next write that succeeds puts the number back.
TEST_F(Outputs, APortNoDriverReachesShowsErrAndTheByteStillShown) {
  Lpt(888);
  HeatingAlarmAndChannel4On();
  k.port.reaches = false;
  f.WriteOutputs();
  EXPECT_EQ(f.Edit51->Text(), "Err");
  EXPECT_EQ(f.Edit52->Text(), "137");
  k.port.reaches = true;
  f.WriteOutputs();
  EXPECT_EQ(f.Edit51->Text(), "888");
}

// ---- the parallel port on Linux: the kernel's ppdev driver, ioperm/outb as the fallback

// A /proc/sys/dev/parport as the kernel lays it out, in a temporary folder.
struct ProcTree {
  QTemporaryDir dir;
  void Port(const QString& folder, const QByteArray& baseAddr) {
    QDir(dir.path()).mkpath(folder);
    // A null array creates the folder without a base-addr file, whereas an empty but non-null one
    // would create an empty file.
    if (!baseAddr.isNull()) WriteFileBytes(dir.path() + '/' + folder + "/base-addr", baseAddr);
  }
  QString root() const { return dir.path(); }
};

// The first number must match as a whole: 9560 starts with 956, yet parport4 is the answer. 1912
// is only a second number, and 278 stands only under parportx, a folder name without a port
// number.
TEST(ParportDevice, IsTheOneWhoseBaseAddressIsThePortsFirstNumber) {
  ProcTree proc;
  proc.Port("default", "888\n");  // describes no port
  proc.Port("parport0", "632\t1656\n");
  proc.Port("parport1", "888\t1912\n");
  proc.Port("parport2", "9560\t-1\n");
  proc.Port("parport3", QByteArray());  // no base-addr
  proc.Port("parport4", "956\t1980\n");
  proc.Port("parportx", "278\t-1\n");
  struct Case {
    uint16_t port;
    std::optional<QString> device;
  };
  for (const Case& c : std::vector<Case>{{888, "/dev/parport1"},
                                         {632, "/dev/parport0"},
                                         {956, "/dev/parport4"},
                                         {1912, std::nullopt},  // an ECP base names no port
                                         {278, std::nullopt},
                                         {95, std::nullopt}})
    EXPECT_EQ(ParportDeviceFor(c.port, proc.root(), "/dev"), c.device) << c.port;
  // A tree that does not exist gives no device, the same answer as for an unknown address.
  EXPECT_EQ(ParportDeviceFor(888, proc.root() + "/fehlt", "/dev"), std::nullopt);
}

// Records every call in order, such as "open /d/parport1=3", "claim 3", "data 3 137", "raw 888 1".
class RecordingParport : public ParallelPortDriver {
public:
  int Open(const QString& device) override {
    // Each successful open gets a new number, so a log shows whether a handle was kept or opened
    // again. A failed open returns -1 and uses up no number.
    const int fd = opens ? next++ : -1;
    calls.push_back("open " + device.toStdString() + '=' + std::to_string(fd));
    return fd;
  }
  bool Claim(int fd) override { return Log("claim " + std::to_string(fd), claims); }
  bool Release(int fd) override { return Log("release " + std::to_string(fd), true); }
  bool WriteData(int fd, uint8_t value) override {
    return Log("data " + std::to_string(fd) + ' ' + std::to_string(value), writes);
  }
  void Close(int fd) override { calls.push_back("close " + std::to_string(fd)); }
  bool RawOut(uint16_t port, uint8_t value) override {
    return Log("raw " + std::to_string(port) + ' ' + std::to_string(value), raw);
  }
  bool opens = true, claims = true, writes = true, raw = false;
  std::vector<std::string> calls;

private:
  // The call is logged before its result is returned, so refused claims and writes appear in the
  // list too.
  bool Log(std::string call, bool result) {
    calls.push_back(std::move(call));
    return result;
  }
  int next = 3;
};

struct Parport : ::testing::Test {
  Parport() {
    proc.Port("parport0", "888\t1912\n");
    proc.Port("parport1", "632\t1656\n");
  }
  ProcTree proc;
  RecordingParport driver;
};

// Two writes to 888 share handle 3. The change to 632 releases and closes it before parport1 is
// opened as 4, and the return to 888 opens parport0 afresh as 5. The inner block ends the port's
// life before the comparison, which is why the list closes with release 5 and close 5.
TEST_F(Parport, ClaimedAtTheFirstWriteAndAgainOnlyWhenThePortChanges) {
  {
    SystemPortOutput port(driver, proc.root(), "/d");
    EXPECT_TRUE(port.Out32(888, 137));
    EXPECT_TRUE(port.Out32(888, 0));
    EXPECT_TRUE(port.Out32(632, 1));
    EXPECT_TRUE(port.Out32(888, 2));
  }
  EXPECT_EQ(driver.calls,
            (std::vector<std::string>{"open /d/parport0=3", "claim 3", "data 3 137", "data 3 0", "release 3", "close 3",
                                      "open /d/parport1=4", "claim 4", "data 4 1", "release 4", "close 4",
                                      "open /d/parport0=5", "claim 5", "data 5 2", "release 5", "close 5"}));
}

// The clean-up depends on how far the driver got: after a refused claim the handle is only closed,
// after a refused write it is released first. The raw write comes last, and its result alone
// decides what Out32 returns.
TEST_F(Parport, WhereTheDriverFailsTheRawPortIsTriedAndOnlyAByteThatLeftCountsAsWritten) {
  struct Case {
    const char* name;
    uint16_t port;
    bool opens, claims, writes;
    std::vector<std::string> calls;  // with the raw write failing, as without root
  };
  for (const Case& c : std::vector<Case>{
           {"no device for the port", 956, true, true, true, {"raw 956 9"}},
           {"device not to be opened (not in group lp)", 888, false, true, true, {"open /d/parport0=-1", "raw 888 9"}},
           {"port claimed by another program",
            888,
            true,
            false,
            true,
            {"open /d/parport0=3", "claim 3", "close 3", "raw 888 9"}},
           {"write refused",
            888,
            true,
            true,
            false,
            {"open /d/parport0=3", "claim 3", "data 3 9", "release 3", "close 3", "raw 888 9"}},
       }) {
    // The calls have to be the same whether the raw write succeeds or not; only the return value
    // changes.
    for (bool raw : {false, true}) {
      RecordingParport d;
      d.opens = c.opens;
      d.claims = c.claims;
      d.writes = c.writes;
      d.raw = raw;
      SystemPortOutput port(d, proc.root(), "/d");
      EXPECT_EQ(port.Out32(c.port, 9), raw) << c.name;
      EXPECT_EQ(d.calls, c.calls) << c.name;
    }
  }
}

TEST_F(Parport, AFailedWriteIsClaimedAnewAtTheNext) {
  SystemPortOutput port(driver, proc.root(), "/d");
  driver.writes = false;
  EXPECT_FALSE(port.Out32(888, 1));
  driver.writes = true;
  driver.calls.clear();
  EXPECT_TRUE(port.Out32(888, 1));
  // The failed write had used handle 3 and given it up, so the next one opens handle 4. No release
  // or close follows in the list, because the port object is still alive when it is compared.
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"open /d/parport0=4", "claim 4", "data 4 1"}));
}

// The port claim waits for a port another driver holds; a call that blocks is interrupted
// once its limit has passed (here a read of a pipe nobody writes), and a quick one is not.
TEST(PortClaimLimit, ABlockingCallIsInterruptedAfterItsLimit) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const auto blockingRead = [&] {
    char byte;
    return ::read(fds[0], &byte, 1) == 1;
  };
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_FALSE(WithTimeLimit(std::chrono::milliseconds(50), blockingRead));
  EXPECT_LT(elapsed.elapsed(), 5000);
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  EXPECT_TRUE(WithTimeLimit(std::chrono::milliseconds(50), blockingRead));
  ::close(fds[0]);
  ::close(fds[1]);
}

// The end's grace alarm, set when an abort came, outlives a claim made on the way.
TEST(PortClaimLimit, AnAlarmAlreadySetIsLeftAsItIs) {
  itimerval grace{{0, 0}, {100, 0}}, left{};
  ASSERT_EQ(::setitimer(ITIMER_REAL, &grace, nullptr), 0);
  EXPECT_TRUE(WithTimeLimit(std::chrono::milliseconds(50), [] { return true; }));
  grace = {};
  ::setitimer(ITIMER_REAL, &grace, &left);
  EXPECT_GT(left.it_value.tv_sec, 90);
}

}  // namespace
