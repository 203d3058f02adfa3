// The two USB relay boards: the Denkovi board through a recording FTDI fake, the KMTronic
// board through the real serial port class on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <termios.h>

#include "built_program.h"
#include "kettle.h"
#include "pseudo_terminal.h"
#include "relay/usb_rules.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using Calls = std::vector<std::string>;
using Bytes = std::vector<std::pair<int, uint8_t>>;

// Default Denkovi bits in channel order stirrer, heating, alarm, channel 4 (relays 2, 1, 4, 3).
const TChannelValues kDefaultBits{8, 2, 128, 32};

// The sum is kept as an int because bits assigned twice are added, not combined: two times 2 is 4,
// which switches another relay, and 128 + 128 + 8 is 264, of which only 0x08 reaches the board.
TEST(UsbRules, DenkoviByteIsTheLowByteOfTheBitsOfTheChannelsOn) {
  struct Case {
    // Both in the channel order of kDefaultBits. An output counts only as zero or not zero, so the
    // 2, 1, 128 and 8 of the third row simply mean on, and the byte is built from the bits 8 + 2 +
    // 128 + 32 = 170.
    TChannelValues bits, outputs;
    int sum;
    uint8_t byte;
  };
  for (const Case& c : std::vector<Case>{
           {kDefaultBits, {0, 1, 0, 0}, 2, 0x02},  // heating on relay 1
           {kDefaultBits, {0, 0, 0, 0}, 0, 0x00},
           {kDefaultBits, {2, 1, 128, 8}, 170, 0xAA},        // all on: bits 1, 3, 5, 7
           {kDefaultBits, {-1, 0, 0, 7}, 40, 0x28},          // any value but 0 is on
           {{2, 2, 128, 32}, {1, 1, 0, 0}, 4, 0x04},         // relay 1 twice carries into bit 2
           {{128, 128, 128, 128}, {1, 1, 1, 1}, 512, 0x00},  // relay 4 four times: only the low byte
           {{128, 128, 8, 2}, {1, 1, 1, 0}, 264, 0x08},
       }) {
    const int sum = DenkoviOutputSumOf(c.bits, c.outputs);
    EXPECT_EQ(sum, c.sum);
    EXPECT_EQ(DenkoviDataByte(sum), c.byte) << sum;
  }
}

// A command is 0xFF, the relay number and 1 or 0, sent in the order stirrer, heating, alarm,
// fourth channel. Relay numbers are not limited or checked: 10 goes out as 0A, and 255 as a second
// FF.
TEST(UsbRules, KmtronicSendsOneCommandPerChannelWithTheRelayNumberUnchanged) {
  struct Case {
    TChannelRelays relays;
    TChannelValues outputs;
    QByteArray bytes;
  };
  for (const Case& c : std::vector<Case>{
           {{2, 1, 4, 3}, {0, 1, 0, 0}, QByteArray::fromHex("FF0200FF0101FF0400FF0300")},
           {{2, 1, 4, 3}, {0, 0, 0, 0}, QByteArray::fromHex("FF0200FF0100FF0400FF0300")},
           {{2, 1, 4, 3}, {2, -5, 128, 8}, QByteArray::fromHex("FF0201FF0101FF0401FF0301")},
           {{0, 10, 255, 5}, {1, 0, 1, 0}, QByteArray::fromHex("FF0001FF0A00FFFF01FF0500")},
           {{1, 1, 1, 1}, {1, 0, 0, 1}, QByteArray::fromHex("FF0101FF0100FF0100FF0101")},  // the last decides
       }) {
    // The commands are joined for the comparison, so the order of the channels is checked along
    // with their content.
    QByteArray all;
    for (const QByteArray& command : KmtronicCommands(c.relays, c.outputs)) {
      EXPECT_EQ(command.size(), 3);
      all += command;
    }
    EXPECT_EQ(all.toHex(' '), c.bytes.toHex(' '));
  }
}

// COM n becomes /dev/ttyUSB with n - 1, for n from 1 to 256 and in either case of the letters. A
// leading zero, a space or anything behind the number makes the name invalid, and the result is
// then empty instead of a guess at the nearest port.
TEST(SerialDevice, ComPortsAreUsbAdaptersAndOnlyDevicePathsPassAsTheyAre) {
  struct Case {
    const char* name;
    // Empty means that no device belongs to the name.
    std::optional<QString> device;
  };
  for (const Case& c : std::vector<Case>{
           {"COM1", u"/dev/ttyUSB0"_s},
           {"COM3", u"/dev/ttyUSB2"_s},
           {"com10", u"/dev/ttyUSB9"_s},
           {"COM256", u"/dev/ttyUSB255"_s},
           {"/dev/ttyS0", u"/dev/ttyS0"_s},
           {"/dev/serial/by-id/usb-relay", u"/dev/serial/by-id/usb-relay"_s},
           {"COM257", {}},
           {"COM0", {}},
           {"COM01", {}},
           {"COM", {}},
           {"COM3 ", {}},
           {" COM3", {}},
           {"COM3;reboot", {}},
           {"COM-1", {}},
           {"\\\\.\\COM3", {}},
           {"", {}},
           {"/etc/passwd", {}},
           {"dev/ttyUSB0", {}},
           {"../dev/ttyUSB0", {}},
           {"Setup\\Setup.txt", {}},
       })
    EXPECT_EQ(SerialDeviceFor(QString::fromUtf8(c.name)), c.device) << '"' << c.name << '"';
}

// The name must begin with a known terminal prefix and end in its number with nothing behind it.
// That keeps out the consoles, which also begin with /dev/tty, and paths that start well but lead
// elsewhere through "..".
TEST(SerialDevice, OnlySerialAndPseudoTerminalsMayBeOpened) {
  for (const char* path : {"/dev/ttyUSB0", "/dev/ttyUSB12", "/dev/ttyS0", "/dev/ttyACM1", "/dev/ttyAMA0", "/dev/pts/3"})
    EXPECT_TRUE(IsSerialTerminalPath(QString::fromUtf8(path))) << path;
  for (const char* path :
       {"/dev/tty", "/dev/tty1", "/dev/console", "/dev/null", "/dev/sda", "/dev/ptmx", "/dev/pts/ptmx", "/dev/ttyUSB",
        "/dev/ttyUSB0/x", "/dev/ttyUSB0 ", "/tmp/ttyUSB0", "/dev/pts/3/../../sda", "/dev/watchdog", ""})
    EXPECT_FALSE(IsSerialTerminalPath(QString::fromUtf8(path))) << path;
}

// The library's wrapper never hands a handle it did not open to libftdi.
TEST(LibFtdiHandles, HandlesNeverOpenedAreRefusedWithoutTouchingAnyDevice) {
  LibFtdi ft;
  uint8_t byte = 0x02;
  // A value no refused write would produce: still finding 7 afterwards shows that the count is
  // left untouched on failure.
  uint32_t written = 7;
  for (TFtHandle handle : {TFtHandle{0}, TFtHandle{1}, TFtHandle{99}}) {
    EXPECT_EQ(ft.Close(handle), ftInvalidHandle);
    EXPECT_EQ(ft.SetBaudRate(handle, 921600), ftInvalidHandle);
    EXPECT_EQ(ft.SetBitMode(handle, 0xFF, 4), ftInvalidHandle);
    EXPECT_EQ(ft.Write(handle, &byte, 1, written), ftInvalidHandle);
  }
  EXPECT_EQ(written, 7u);
  // Likewise for Open: after a failure the caller's handle keeps its old value.
  TFtHandle handle = 5;
  EXPECT_EQ(ft.Open(-1, handle), ftDeviceNotFound);
  EXPECT_EQ(handle, 5u);
}

// Neither board's service there at all: a failure like any other, never a crash.
TEST(UsbBoards, WithoutTheServicesBothBoardsReportErr) {
  // Created without a window, so that the services can be taken out of a copy of the platform
  // before the form is built from it.
  Kettle k{Kettle::NoWindow};
  Platform services = k.platform();
  services.fileDialogs = nullptr;
  services.launcher = nullptr;
  services.ftdi = nullptr;
  services.serial = nullptr;
  k.owned = std::make_unique<TForm1>(services);
  TForm1& f = *k.owned;
  f.Outputs.HeatingOut = 1;
  // Both writers run on the same form. The text is reset before each call, otherwise the "Err" of
  // the first would satisfy the check of the second.
  for (void (TForm1::*write)() : {&TForm1::WriteDenkoviOutputs, &TForm1::WriteKmtronicOutputs}) {
    f.Edit51->SetText(u"0"_s);
    (f.*write)();
    EXPECT_EQ(f.Edit51->Text(), "Err");
  }
  // A failed write does not change what the program wants switched on; the output remains set for
  // a later update.
  EXPECT_EQ(f.Outputs.HeatingOut, 1);
}

struct Denkovi : ::testing::Test {
  // Runs after the members below are initialized, so f is already bound here although it is
  // declared further down.
  Denkovi() {
    f.Setup.HardwareInterface = u"USB"_s;
    f.Setup.UsbCardType = u"Denkovi"_s;
  }
  Kettle k{Kettle::FormOnly};
  TForm1& f = *k.form;
};

TEST_F(Denkovi, AnUpdateOpensSetsBitBangWritesTheByteAndCloses) {
  // The numbers of the boards the fake has attached. It numbers its handles h1, h2 and so on as
  // they are opened, and records the bytes with the board they went to.
  k.ftdi.boards = {0};
  f.Outputs.HeatingOut = 1;
  f.WriteDenkoviOutputs();
  // The first close uses the handle 0 the form starts with and fails with 1; that result must not
  // end the update. The order after it matters too: the byte goes out only once speed and bit mode
  // are set.
  EXPECT_EQ(k.ftdi.calls, (Calls{"Close(h0)=1", "Open(0)=0 h1", "SetBaudRate(h1,921600)=0", "SetBitMode(h1,0xff,4)=0",
                                 "Write(h1,0x02)=0", "Close(h1)=0"}));
  EXPECT_EQ(k.ftdi.bytes, (Bytes{{0, 0x02}}));
  EXPECT_EQ(f.Edit51->Text(), "0");
  EXPECT_EQ(f.FtStatus, 0);
  EXPECT_EQ(f.DenkoviOutputSum, 2);
  EXPECT_EQ(f.DenkoviOutputByte, 0x02);
  EXPECT_TRUE(k.ftdi.open.empty());
  // The stale handle of the update before is closed again, unnoticed; the board gets the
  // whole state anew.
  f.Outputs = {8, 1, 128, 2, 0};
  f.WriteDenkoviOutputs();
  // Index 6 is the first call of the second update, as the first one made six. The handle was
  // closed properly then, so closing it again fails and is ignored.
  EXPECT_EQ(k.ftdi.calls[6], "Close(h1)=1");
  EXPECT_EQ(k.ftdi.bytes, (Bytes{{0, 0x02}, {0, 0xAA}}));
  EXPECT_EQ(f.Edit51->Text(), "0");
}

TEST_F(Denkovi, NoBoardOrAWrongIndexShowsErrAtEveryUpdate) {
  struct Case {
    std::set<int> boards;
    int index;
  };
  for (const Case& c : std::vector<Case>{{{}, 0}, {{0}, 1}, {{0}, -1}}) {
    k.ftdi.boards = c.boards;
    k.ftdi.calls.clear();
    f.Setup.DenkoviDeviceIndex = c.index;
    // Two updates, because the first failure must not stop the program from trying again or from
    // showing the error again.
    for (int update = 0; update < 2; ++update) {
      f.Edit51->SetText(u"x"_s);
      f.WriteDenkoviOutputs();
      EXPECT_EQ(f.Edit51->Text(), "Err") << c.index;
      EXPECT_EQ(f.FtStatus, ftDeviceNotFound) << c.index;
    }
    // Speed, mode and write are not tried without an open device.
    EXPECT_EQ(k.ftdi.calls.size(), 4u) << "a close and a failed open per update";
    EXPECT_TRUE(k.ftdi.bytes.empty());
  }
}

// The first failing step ends the update with "Err"; a device it left open is closed by the
// next update before it opens the board again.
TEST_F(Denkovi, AFailingStepEndsTheUpdateAndTheNextOneClosesWhatItLeftOpen) {
  struct Case {
    const char* op;
    // Counts the leading close as well: a failing Open is the second call, a failing final Close
    // the sixth.
    size_t callsMade;
    bool leftOpen;
  };
  for (const Case& c : std::vector<Case>{{"Open", 2, false},
                                         {"SetBaudRate", 3, true},
                                         {"SetBitMode", 4, true},
                                         {"Write", 5, true},
                                         {"Close", 6, true}}) {
    // A new kettle per step, so that handle numbers and the call list start from the beginning.
    Kettle k2{Kettle::FormOnly};
    TForm1& g = *k2.form;
    k2.ftdi.boards = {0};
    // Only the named step fails, with this code, which has to come out unchanged in FtStatus.
    k2.ftdi.failing[c.op] = ftIoError;
    g.Outputs.StirrerOut = 2;
    g.WriteDenkoviOutputs();
    EXPECT_EQ(g.Edit51->Text(), "Err") << c.op;
    EXPECT_EQ(g.FtStatus, ftIoError) << c.op;
    EXPECT_EQ(k2.ftdi.calls.size(), c.callsMade) << c.op;
    EXPECT_EQ(k2.ftdi.open.size(), c.leftOpen ? 1u : 0u) << c.op;

    k2.ftdi.failing.clear();
    k2.ftdi.calls.clear();
    g.WriteDenkoviOutputs();
    // A device left open is closed with success as h1 and the new one is h2. After a failed Open
    // there was no handle to keep, so the form still closes h0, in vain, and gets h1.
    EXPECT_EQ(k2.ftdi.calls.front(), c.leftOpen ? "Close(h1)=0" : "Close(h0)=1") << c.op;
    EXPECT_EQ(k2.ftdi.calls[1], c.leftOpen ? "Open(0)=0 h2" : "Open(0)=0 h1") << c.op;
    EXPECT_EQ(g.Edit51->Text(), "0") << c.op;
    // The stirrer's bit of 8. The update that failed is made up for, as the next one sends the
    // complete state and not just a change.
    EXPECT_EQ(k2.ftdi.bytes.back(), (std::pair<int, uint8_t>{0, 0x08})) << c.op;
    EXPECT_TRUE(k2.ftdi.open.empty()) << c.op;
  }
}

// A write that the library calls a success but that sent nothing has switched no relay.
TEST_F(Denkovi, AByteThatDidNotGoOutIsAFailure) {
  k.ftdi.boards = {0};
  // The fake's write then returns 0 but reports fewer bytes than asked. The program has to compare
  // the count as well, and FtStatus must be non-zero although the library gave no error.
  k.ftdi.shortWrite = true;
  f.Outputs.HeatingOut = 1;
  f.WriteDenkoviOutputs();
  EXPECT_EQ(f.Edit51->Text(), "Err");
  EXPECT_NE(f.FtStatus, 0);
  EXPECT_EQ(k.ftdi.calls.back(), "Write(h1,0x02)=0") << "nothing after the write";
}

TEST(DenkoviAtTheKettle, StartUpSwitchesEverythingOffAndTheManualButtonsReachTheBoard) {
  Kettle k{Kettle::NoWindow};
  // The board has to be attached before Create, since the form already writes to it while
  // starting.
  k.ftdi.boards = {0};
  k.Create(Kettle::Started);
  TForm1& f = *k.form;
  ASSERT_EQ(f.Setup.HardwareInterface, "USB");
  ASSERT_EQ(f.Setup.UsbCardType, "Denkovi");
  ASSERT_FALSE(k.ftdi.bytes.empty());
  for (const auto& [index, byte] : k.ftdi.bytes) EXPECT_EQ(byte, 0x00);
  EXPECT_EQ(f.Edit52->Text(), "USB");
  EXPECT_EQ(f.Edit51->Text(), "0");
  f.Panel12->SetVisible(true);  // the manual view
  k.ftdi.bytes.clear();
  f.Button9->Click();  // heating, relay 1
  f.Button8->Click();  // stirrer, relay 2
  // The second byte contains the first: 0x02 for the heating, then 0x02 + 0x08 = 0x0A with the
  // stirrer added.
  EXPECT_EQ(k.ftdi.bytes, (Bytes{{0, 0x02}, {0, 0x0A}}));
  EXPECT_TRUE(k.ftdi.open.empty());
}

struct Kmtronic : ::testing::Test {
  Kmtronic() {
    f.Setup.HardwareInterface = u"USB"_s;
    f.Setup.UsbCardType = u"KMTronic"_s;
    f.Setup.KmtronicComPort = board.path();
  }
  // Declared before the kettle, so it is destroyed after it and the terminal outlasts the form
  // that writes to it.
  PseudoTerminal board;
  Kettle k{Kettle::FormOnly};
  TForm1& f = *k.form;
};

TEST_F(Kmtronic, FourCommandsReachThePortRawAt9600EightNoneOneWithoutFlowControl) {
  ASSERT_TRUE(board.ok());
  // Line settings the program does not set must not survive.
  termios before{};
  ASSERT_EQ(tcgetattr(board.slave(), &before), 0);
  // Everything checked at the end is first set the wrong way: parity, two stop bits, both kinds of
  // flow control, output processing and another speed. A setting the port class merely left alone
  // would show up.
  before.c_cflag |= PARENB | CSTOPB | CRTSCTS;
  before.c_iflag |= IXON | IXOFF;
  before.c_oflag |= OPOST | ONLCR;
  cfsetspeed(&before, B115200);
  ASSERT_EQ(tcsetattr(board.slave(), TCSANOW, &before), 0);

  f.Outputs.HeatingOut = 1;
  f.WriteKmtronicOutputs();
  // Four commands of three bytes. Only relay 1, the heating, is switched on.
  EXPECT_EQ(board.Read(12).toHex(' '), QByteArray::fromHex("FF0200FF0101FF0400FF0300").toHex(' '));
  // On success this board shows its port here, where the Denkovi board shows "0".
  EXPECT_EQ(f.Edit51->Text(), board.path());

  termios t{};
  ASSERT_EQ(tcgetattr(board.slave(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B9600);
  EXPECT_EQ(cfgetispeed(&t), B9600);
  // The character size is a field of several bits, so it is masked and compared as a whole; the
  // flags after it only have to be clear.
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
}

// Relay numbers that a cooked line would translate or take for flow control go out as they are.
TEST_F(Kmtronic, RelayNumbersGoOutUnchangedEvenWhereTheyLookLikeControlBytes) {
  ASSERT_TRUE(board.ok());
  // With output processing on, the line feed would leave as 0D 0A and shift all bytes behind it.
  f.Setup.UsbStirrerRelay = 0x0A;  // line feed
  f.Setup.UsbHeatingRelay = 0x11;  // XON
  f.Setup.UsbAlarmRelay = 0x13;    // XOFF
  f.Setup.UsbPumpRelay = 0;
  f.Outputs = {2, 0, 128, 8, 0};
  f.WriteKmtronicOutputs();
  EXPECT_EQ(board.Read(12).toHex(' '), QByteArray::fromHex("FF0A01FF1100FF1301FF0001").toHex(' '));
}

// The second write repeats the same 12 bytes although no output has changed. Nothing is skipped as
// already sent, so a board that lost its state gets it back with the next write.
TEST_F(Kmtronic, ThroughTheDispatcherEveryWriteSendsTheWholeState) {
  ASSERT_TRUE(board.ok());
  f.Outputs.AlarmOut = 128;
  f.WriteOutputs();
  f.WriteOutputs();
  EXPECT_EQ(board.Read(24).toHex(' '),
            QByteArray::fromHex("FF0200FF0100FF0401FF0300FF0200FF0100FF0401FF0300").toHex(' '));
  EXPECT_EQ(f.Edit52->Text(), "USB");
  EXPECT_EQ(f.Edit51->Text(), board.path());
}

// A port that names no serial terminal is never opened: nothing is written into a file.
TEST_F(Kmtronic, APortThatIsMissingOrNoTerminalShowsErr) {
  // An ordinary file that exists and can be written, so only the check of the name keeps the
  // commands out of it. The port list names it directly and once more through "/dev/..", where
  // mid(1) drops the leading slash.
  const QString file = k.path(u"log\\relais.txt"_s);
  {
    QFile f1(file);
    ASSERT_TRUE(f1.open(QIODevice::WriteOnly));
  }
  for (const QString& port : {u"COM256"_s, u"/dev/null"_s, u"/dev/../"_s + file.mid(1), file, u""_s,
                              u"Setup\\Setup.txt"_s, u"/dev/ttyUSB255"_s}) {
    f.Setup.KmtronicComPort = port;
    // A text that is neither "Err" nor a port, so that a result left from the port before cannot
    // pass.
    f.Edit51->SetText(u"x"_s);
    f.Outputs.HeatingOut = 1;
    f.WriteKmtronicOutputs();
    EXPECT_EQ(f.Edit51->Text(), "Err") << port.toStdString();
    EXPECT_NE(k.serial.LastError(), 0) << port.toStdString();
  }
  // Checked after the whole list, since two of its entries lead to this file.
  EXPECT_EQ(QFileInfo(file).size(), 0);
}

// A port of scripted outcomes, to reach the failures a pseudo-terminal cannot produce.
class ScriptedSerial : public SerialPort {
public:
  void Connect(const QString& name) override { Step("Connect " + name.toStdString(), connectError); }
  void Config(int baud, int bits, char parity, int stop, bool soft, bool hard) override {
    // Flow control is added to the text only if requested, so a call that turns it on no longer
    // matches the expected "Config 9600 8N0". The stop argument 0 stands for one stop bit: the
    // test on the pseudo-terminal finds CSTOPB clear.
    Step("Config " + std::to_string(baud) + " " + std::to_string(bits) + parity + std::to_string(stop) +
             (soft ? " xon" : "") + (hard ? " rts" : ""),
         configError);
  }
  void SendString(const QByteArray& bytes) override { Step("Send " + bytes.toHex().toStdString(), sendError); }
  // Leaves the last error as it was.
  void CloseSocket() override { calls.push_back("Close"); }
  int LastError() const override { return last; }
  int connectError = 0, configError = 0, sendError = 0;
  std::vector<std::string> calls;

private:
  // A step that succeeds overwrites the error of the one before. A caller that asks LastError only
  // at the end would miss a failed Connect, because the sends after it set it back to 0.
  void Step(const std::string& call, int error) {
    calls.push_back(call);
    last = error;
  }
  int last = 0;
};

TEST_F(Kmtronic, AFailedConnectConfigurationOrSendShowsErrAndStillSendsAllAndCloses) {
  struct Case {
    int connectError, configError, sendError;
    const char* port;
  };
  // The four rows are a full success and a failure of Connect, Config and Send in turn, each with
  // its own error code.
  for (const Case& c : std::vector<Case>{{0, 0, 0, "COM3"}, {2, 0, 0, "Err"}, {0, 22, 0, "Err"}, {0, 0, 5, "Err"}}) {
    ScriptedSerial serial;
    serial.connectError = c.connectError;
    serial.configError = c.configError;
    serial.sendError = c.sendError;
    f.platform.serial = &serial;
    f.Setup.KmtronicComPort = u"COM3"_s;
    f.Outputs = {0, 1, 0, 0, 0};
    f.WriteKmtronicOutputs();
    EXPECT_EQ(f.Edit51->Text(), c.port) << c.connectError << c.configError << c.sendError;
    std::vector<std::string> expected{"Connect COM3"};
    // A failed Connect skips the configuration, but the four commands and the close follow in any
    // case.
    if (c.connectError == 0) expected.push_back("Config 9600 8N0");
    for (const char* send : {"Send ff0200", "Send ff0101", "Send ff0400", "Send ff0300"}) expected.push_back(send);
    expected.push_back("Close");
    EXPECT_EQ(serial.calls, expected);
  }
  // The scripted port ended with its round of the loop, so the form is given back the kettle's own
  // before it is used or destroyed.
  f.platform.serial = &k.serial;
}

// A port that stops taking bytes: the update gives up within its time limit, and the close
// does not wait for what is still queued. Once the line reads again the next update goes through.
TEST(SerialTimeLimit, APortThatTakesNothingTimesOutAndClosesAtOnce) {
  PseudoTerminal board;
  ASSERT_TRUE(board.ok());
  board.StopReading();
  TBlockSerial port(std::chrono::milliseconds(200));
  QElapsedTimer elapsed;
  elapsed.start();
  port.Connect(board.path());
  port.Config(9600, 8, 'N', 0, false, false);
  EXPECT_EQ(port.LastError(), 0);
  port.SendString(QByteArray::fromHex("FF0101"));
  EXPECT_EQ(port.LastError(), ETIMEDOUT);
  port.SendString(QByteArray::fromHex("FF0200"));
  EXPECT_EQ(port.LastError(), ETIMEDOUT) << "the rest of a timed-out update is dropped";
  port.CloseSocket();
  EXPECT_EQ(port.LastError(), ETIMEDOUT);
  EXPECT_LT(elapsed.elapsed(), 5000) << "the update and its close end within the limit";

  board.ReadAgain();
  port.Connect(board.path());
  port.Config(9600, 8, 'N', 0, false, false);
  port.SendString(QByteArray::fromHex("FF0101"));
  port.CloseSocket();
  EXPECT_EQ(port.LastError(), 0);
  EXPECT_EQ(board.Read(3).toHex(' '), "ff 01 01");
}

// A serial port that counts the updates that reach it.
class CountingSerial : public SerialPort {
public:
  explicit CountingSerial(SerialPort& inner) : inner_(inner) {}
  void Connect(const QString& name) override {
    ++connects;
    inner_.Connect(name);
  }
  void Config(int baud, int bits, char parity, int stop, bool sw, bool hw) override {
    inner_.Config(baud, bits, parity, stop, sw, hw);
  }
  void SendString(const QByteArray& bytes) override { inner_.SendString(bytes); }
  void CloseSocket() override { inner_.CloseSocket(); }
  int LastError() const override { return inner_.LastError(); }
  int connects = 0;

private:
  SerialPort& inner_;
};

// After a time-out the writes of the outputs show "Err" at once, without waiting for the port
// again; the five-second resend tries it, and once the board reads again it is back.
TEST_F(Kmtronic, AfterATimeOutOnlyTheResendWaitsForThePortAgain) {
  ASSERT_TRUE(board.ok());
  TBlockSerial quick(std::chrono::milliseconds(200));
  CountingSerial serial(quick);
  f.platform.serial = &serial;
  f.USB_Update_Tmr->SetEnabled(true);
  board.StopReading();
  f.Outputs.HeatingOut = 1;
  f.WriteOutputs();
  EXPECT_EQ(f.Edit51->Text(), "Err");
  EXPECT_EQ(serial.connects, 1);

  for (int i = 0; i < 3; ++i) {
    f.Edit51->SetText(u"x"_s);
    f.WriteOutputs();
    EXPECT_EQ(f.Edit51->Text(), "Err");
  }
  EXPECT_EQ(serial.connects, 1) << "no write waits for the timed-out port";

  k.advance(5s);
  EXPECT_EQ(serial.connects, 2) << "the resend tries it";
  EXPECT_EQ(f.Edit51->Text(), "Err");

  board.ReadAgain();
  k.advance(5s);
  EXPECT_EQ(serial.connects, 3);
  EXPECT_EQ(f.Edit51->Text(), board.path());
  EXPECT_EQ(board.Read(12).toHex(' '), QByteArray::fromHex("FF0200FF0101FF0400FF0300").toHex(' '));
  f.WriteOutputs();
  EXPECT_EQ(serial.connects, 4) << "the writes reach the port again";
  f.platform.serial = &k.serial;
}

// A board that timed out and reads again is still given everything off when the brewer
// switches to another interface: leaving it is worth the wait of one more try.
TEST_F(Kmtronic, ABoardLeftAfterATimeOutHearsEveryRelayOff) {
  ASSERT_TRUE(board.ok());
  TBlockSerial quick(std::chrono::milliseconds(200));
  f.platform.serial = &quick;
  board.StopReading();
  f.Outputs.HeatingOut = 1;
  f.WriteOutputs();
  ASSERT_EQ(f.Edit51->Text(), "Err");
  board.ReadAgain();
  board.Read(0);
  f.ComboBox1->UserPick(u"LPT"_s);
  f.WriteOutputs();
  EXPECT_TRUE(board.Read(12).endsWith(QByteArray::fromHex("FF0200FF0100FF0400FF0300")));
  f.platform.serial = &k.serial;
}

// The built program with its KMTronic board on a line that takes no bytes: the temperature
// tick and the status file go on, and a termination signal still ends it.
TEST(KmtronicThatStopsReading, TheProgramGoesOnAndEndsOnASignal) {
  PseudoTerminal board;
  ASSERT_TRUE(board.ok());
  board.StopReading();
  QTemporaryDir dir;
  const QString folder = MakeFolderWithProgram(dir.path());
  SetSetupLine(folder, 8, "KMTronic");
  SetSetupLine(folder, 10, board.path().toLocal8Bit());
  const QString sensor = folder + "Temperatur/log.txt", status = folder + "Display/display.txt";

  QProcess program;
  program.setProcessEnvironment(ProgramEnvironment());
  program.start(folder + "Zymatron", {});
  ASSERT_TRUE(program.waitForStarted(10000));
  const auto shows = [&](const QByteArray& reading) {
    return WaitUntil(
        program, [&] { return FileBytes(status).startsWith(reading + "\r\n"); }, 15s);
  };
  ASSERT_TRUE(shows("21.0")) << "start-up ends: " << program.readAllStandardError().toStdString();
  for (const QByteArray reading : {"30.0", "40.0"}) {
    WriteFileBytes(sensor, "01-01-2000 00:00:00;" + reading + "\r\n");
    EXPECT_TRUE(shows(reading)) << "the temperature tick goes on";
  }
  QElapsedTimer ending;
  ending.start();
  ASSERT_TRUE(SendSignal(program, SIGTERM));
  EXPECT_TRUE(program.waitForFinished(5000)) << "still running 5 s after SIGTERM";
  EXPECT_LT(ending.elapsed(), 5000);
  if (program.state() != QProcess::NotRunning) program.kill();
  EXPECT_TRUE(FileBytes(status).endsWith("inaktiv\r\n"));
}

}  // namespace
