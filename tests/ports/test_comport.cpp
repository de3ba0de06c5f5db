// The serial port over a pseudo-terminal: commands from the far side reach
// the channels, sent commands reach the far side, a vanished device is
// noticed, and the port's section is saved and loaded.
#include <termios.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <thread>

#include "core/uFileLoader.h"
#include "port_fixture.h"
#include "ports/line_settings.h"
#include "ports/uPortKinds.h"

namespace {

class ComPortTest : public PortTest {
 protected:
  PtyPair Pty;
  TComPort* Port = nullptr;
  CountingReceiver R5, R7;
  int Sentinel = 0;

  void SetUp() override {
    PortTest::SetUp();
    ASSERT_TRUE(Pty.Ok());
    Port = PtyPort(Pty);
    Store->AddReceiver(5, R5.Element());
    Store->AddReceiver(7, R7.Element());
  }

  void ConnectStore() {
    Store->Connect();
    ASSERT_TRUE(Store->Connected.load());
    ASSERT_TRUE(Port->Connected.load());
  }

  // Writes Bytes, then a command on channel 1 that always passes, and waits
  // for it: everything before it has been handled by then.
  bool Deliver(const std::string& Bytes) {
    ++Sentinel;
    Pty.Write(Bytes + "#1F" + std::to_string(Sentinel) + ";");
    const double Want = Sentinel;
    return WaitFor([&] { return Value(1) == Want; });
  }

  // Everything the monitor queue's character buffer holds.
  static std::string DrainChars() {
    std::string Out;
    bool OK = false;
    while (PortMonitor.CharBuffer.Swap(OK))
      for (char C = PortMonitor.CharBuffer.Get(OK); OK; C = PortMonitor.CharBuffer.Get(OK)) Out += C;
    return Out;
  }
};

}  // namespace

TEST_F(ComPortTest, CommandsFromTheFarSideReachTheChannels) {
  ConnectStore();
  Pty.Write("#5F12,3;");
  ASSERT_TRUE(WaitFor([&] { return Value(5) == 12.3; }));
  EXPECT_EQ(R5.Calls.load(), 1);

  // A command split over two writes; half a command followed by another
  // "#" is given up; garbage between commands and control bytes inside.
  Pty.Write("#5F1");
  QTest::qWait(30);
  Pty.Write("2,5;");
  ASSERT_TRUE(WaitFor([&] { return Value(5) == 12.5; }));
  ASSERT_TRUE(Deliver("#5F9"));
  EXPECT_EQ(Value(5), 12.5);
  ASSERT_TRUE(
      Deliver("xx;#5F4\x01"
              "2;noise;;#7Shi\r\n;"));
  EXPECT_EQ(Value(5), 42.0);
  EXPECT_EQ(Text(7), "hi\r");

  // The trigger flag: stored, but the receiver is not re-evaluated.
  const int Before = R5.Calls.load();
  ASSERT_TRUE(Deliver("/#5F8;"));
  EXPECT_EQ(Value(5), 8.0);
  EXPECT_EQ(R5.Calls.load(), Before);

  // Over-long commands are not taken; the next one is.
  ASSERT_TRUE(Deliver("#5F9" + std::string(300, '0') + ";"));
  EXPECT_EQ(Value(5), 8.0);
  ASSERT_TRUE(Deliver("#5F10;"));
  EXPECT_EQ(Value(5), 10.0);
}

TEST_F(ComPortTest, ReceiveFilterOfThePort) {
  Port->SetFilterActive(true);
  Port->SetFilterMin(100);
  Port->SetFilterMax(200);
  ConnectStore();
  ASSERT_TRUE(Deliver("#5F1;#99F1;#100F1;#150F1;#200F1;#201F1;#999F1;"));
  EXPECT_EQ(Value(5), 1.0);
  EXPECT_EQ(Value(99), 0.0);
  EXPECT_EQ(Value(100), 1.0);
  EXPECT_EQ(Value(150), 1.0);
  EXPECT_EQ(Value(200), 1.0);
  EXPECT_EQ(Value(201), 0.0);
  EXPECT_EQ(Value(999), 0.0);
}

TEST_F(ComPortTest, SentValuesArriveByteForByte) {
  ConnectStore();
  EXPECT_TRUE(Store->SendFloatStr(7, "2.5"));
  EXPECT_EQ(Pty.Read(7, 10000), "#7F2.5;");
  const std::string Odd("a\xff\x80\r\n;b", 7);
  EXPECT_TRUE(Store->SendString(7, Odd));
  EXPECT_EQ(Pty.Read(Odd.size() + 4, 10000), "#7S" + Odd + ";");
  EXPECT_EQ(Pty.Read(1, 50), "") << "nothing more";
}

// A stream of incoming bytes must not starve the sender, and each command
// leaves whole and in order.
TEST_F(ComPortTest, SendsWhileBytesArrive) {
  ConnectStore();
  std::atomic<bool> Stop{false};
  std::thread Talker([&] {
    while (!Stop.load()) Pty.Write("#2F1;");
  });
  // Batches well below the queue's limit per cycle.
  std::string Expect, Got;
  for (int Batch = 0; Batch < 10; ++Batch) {
    std::string Part;
    for (int I = Batch * 20; I < Batch * 20 + 20; ++I) {
      Store->SendFloatStr(7, std::to_string(I));
      Part += "#7F" + std::to_string(I) + ";";
    }
    Got += Pty.Read(Part.size(), 10000);
    Expect += Part;
  }
  Stop.store(true);
  Talker.join();
  EXPECT_EQ(Got, Expect);
}

// A device that stops reading: the first send that cannot be handed over in
// time gives the line up for sending. Later commands to it are dropped at
// once and raise the send-loss notice, so neither the other port nor
// Disconnect waits for it again.
TEST_F(ComPortTest, AStalledDeviceIsWaitedForOnlyOnce) {
  using Clock = std::chrono::steady_clock;
  const auto MsSince = [](Clock::time_point T) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - T).count());
  };
  PtyPair Other;
  ASSERT_TRUE(Other.Ok());
  PtyPort(Other);
  ConnectStore();
  std::atomic<bool> StopReading{false};
  std::atomic<size_t> HealthyBytes{0};
  std::thread Healthy([&] {
    while (!StopReading.load()) HealthyBytes += Other.Read(1 << 16, 20).size();
  });

  // Fill the stalled line (its far side never reads) until a send runs into
  // the time-out. (A send may still squeeze its last bytes in at the end of
  // its time; the next one then times out.)
  const std::string Chunk = "#9S" + std::string(1024, 'x') + ";";
  int SlowSends = 0;
  for (int I = 0; I < 4096 && SlowSends < 3 && !DataLossNotify.SendLoss.load(); ++I) {
    const auto Start = Clock::now();
    Port->Send(Chunk);
    if (MsSince(Start) >= SerialLine::DefaultSendTimeout / 2) ++SlowSends;
  }
  ASSERT_TRUE(DataLossNotify.SendLoss.load()) << "no send timed out; slow ones: " << SlowSends;
  EXPECT_TRUE(WaitFor([&] { return Raised(dlnSendLoss); }));

  // Dropped at once (none waits out the send time-out), and each drop counts
  // as send loss.
  DataLossNotify.Reset();
  long long Longest = 0;
  for (int I = 0; I < 5; ++I) {
    const auto Start = Clock::now();
    Port->Send(Chunk);
    Longest = std::max(Longest, MsSince(Start));
  }
  EXPECT_LT(Longest, SerialLine::DefaultSendTimeout);
  EXPECT_TRUE(WaitFor([&] { return Raised(dlnSendLoss); }));

  // The transmit thread serves the healthy port at its rate: were the stalled
  // line waited for per command, these would take minutes.
  size_t Want = 0;
  for (int Batch = 0; Batch < 4; ++Batch) {
    for (int I = 0; I < 50; ++I) {
      const std::string V = std::to_string(Batch * 50 + I);
      ASSERT_TRUE(Store->SendFloatStr(7, V));
      Want += V.size() + 4;
    }
    EXPECT_TRUE(WaitFor([&] { return HealthyBytes.load() >= Want; })) << HealthyBytes.load() << " of " << Want;
  }

  // A full queue at the moment of Disconnect does not hold it.
  for (int I = 0; I < 90; ++I) Store->SendFloatStr(7, "1");
  // (A close with the line's output still queued could take half a minute.)
  const auto Start = Clock::now();
  Store->Disconnect();
  EXPECT_LT(MsSince(Start), 10000);
  StopReading.store(true);
  Healthy.join();

  // A new connection gives the line a fresh start; the device now reads
  // what was queued before and then the new command.
  ConnectStore();
  EXPECT_TRUE(Store->SendFloatStr(7, "2.5"));
  std::string Got;
  const auto Reading = Clock::now();
  while (!Got.ends_with("#7F2.5;") && MsSince(Reading) < 10000) Got += Pty.Read(1 << 16, 50);
  EXPECT_TRUE(Got.ends_with("#7F2.5;"));
}

TEST_F(ComPortTest, FarSideClosingFailsThePort) {
  ConnectStore();
  ASSERT_TRUE(Deliver(""));
  Pty.CloseMaster();
  // The 100-ms pass finds the failed port, disconnects it and, with no port
  // left, the whole connection; the final 400-ms pass raises the notice.
  ASSERT_TRUE(WaitFor([&] { return !Store->Connected.load(); }));
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_EQ(Port->GetThread(), nullptr);
  EXPECT_TRUE(Raised(dlnConnLost));
  EXPECT_EQ(State(), csDisconnected);
}

TEST_F(ComPortTest, OneOfTwoFailingKeepsTheRunGoing) {
  PtyPair Other;
  ASSERT_TRUE(Other.Ok());
  TComPort* Second = PtyPort(Other);
  ConnectStore();
  ASSERT_TRUE(Second->Connected.load());
  Other.CloseMaster();
  ASSERT_TRUE(WaitFor([&] { return !Second->Connected.load(); }));
  EXPECT_TRUE(Store->Connected.load());
  ASSERT_TRUE(WaitFor([&] { return Raised(dlnConnLost); }));
  ASSERT_TRUE(Deliver("#5F3;"));
  EXPECT_EQ(Value(5), 3.0);
}

TEST_F(ComPortTest, DeviceThatCannotBeOpened) {
  Port->PortName = "/dev/lumatra-no-such-device";
  Port->Connect();
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_EQ(Port->GetThread(), nullptr);
  EXPECT_TRUE(Port->IndicatorVisible);
  EXPECT_EQ(Port->IndicatorColor, TLXPort::IndicatorFailed);
  EXPECT_FALSE(Port->HasFailed());
}

// The port's settings reach the line (a pty keeps speed, stop bits and the
// mark/space and odd selection; it forces 8 data bits and no parity).
TEST_F(ComPortTest, SettingsReachTheLine) {
  struct Case {
    int Baud, Bits;
    char Parity;
    int Stop;
  };
  const Case Cases[] = {{921600, 8, 'N', 0}, {250000, 7, 'O', 2}, {300, 8, 'M', 0}, {9600, 7, 's', 2}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Baud) + C.Parity);
    Port->Baudrate = C.Baud;
    Port->Databits = C.Bits;
    Port->Parity = C.Parity;
    Port->Stopbits = C.Stop;
    Port->Connect();
    ASSERT_TRUE(Port->Connected.load());
    LineSettings S;
    ASSERT_TRUE(ReadLineSettings(Pty.SlaveFd(), S));
    EXPECT_EQ(S.OSpeed, unsigned(C.Baud));
    EXPECT_EQ((S.CFlag & CSTOPB) != 0, C.Stop == 2);
    const char Up = char(toupper(C.Parity));
    EXPECT_EQ((S.CFlag & CMSPAR) != 0, Up == 'M' || Up == 'S');
    EXPECT_EQ((S.CFlag & PARODD) != 0, Up == 'O' || Up == 'M');
    EXPECT_EQ(S.CFlag & CRTSCTS, 0u);
    EXPECT_EQ(S.IFlag & (IXON | IXOFF), 0u);
    Port->Disconnect();
    EXPECT_EQ(Port->GetThread(), nullptr);
  }
  Port->Baudrate = 0;
  Port->Connect();
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_EQ(Port->GetThread(), nullptr);
}

TEST_F(ComPortTest, DisconnectMidCommandHandsNothingOn) {
  TLXPort::SelectMonitor(1);
  ConnectStore();
  Pty.Write("#5F12");
  std::string Seen;
  ASSERT_TRUE(WaitFor([&] {
    Seen += DrainChars();
    return Seen.size() >= 5;
  }));
  Store->Disconnect();
  Pty.Write(";");
  ConnectStore();
  ASSERT_TRUE(Deliver(";"));
  EXPECT_EQ(Value(5), 0.0);
  EXPECT_EQ(R5.Calls.load(), 0);
}

// The monitored port's raw bytes (255 doubled), received commands with the
// store's OK, sent commands and the close mark reach the monitor queue.
TEST_F(ComPortTest, MonitorEcho) {
  TLXPort::SelectMonitor(1);
  ConnectStore();
  ASSERT_TRUE(Deliver(std::string("A\xff#5F1;#9F1;", 12)));
  EXPECT_TRUE(Store->SendString(7, "x"));
  EXPECT_EQ(Pty.Read(5, 10000), "#7Sx;");
  Store->Disconnect();

  EXPECT_EQ(DrainChars(), std::string("A\xff\xff#5F1;#9F1;#1F1;\xff\x01", 20));
  std::vector<std::pair<std::string, bool>> Commands;
  bool OK = false;
  std::string Text;
  bool Flag = false;
  if (PortMonitor.CommandBuffer.Swap(OK))
    while (PortMonitor.CommandBuffer.Get(Text, Flag, OK)) Commands.emplace_back(Text, Flag);
  const std::vector<std::pair<std::string, bool>> Want = {{"'#5F1;'", true}, {"'#9F1;'", false}, {"'#1F1;'", false}};
  EXPECT_EQ(Commands, Want);
  std::vector<std::string> Sent;
  if (PortMonitor.SentBuffer.Swap(OK))
    while (PortMonitor.SentBuffer.Get(Text, OK)) Sent.push_back(Text);
  EXPECT_EQ(Sent, std::vector<std::string>{"'#7Sx;'"});
}

TEST_F(ComPortTest, SectionSavedAndLoaded) {
  TFileLoad::Init();
  RegisterAllPortKinds();
  TComPort* Saved = TComPort::NewPort();
  EXPECT_EQ(Saved->Section, TFileLoad::SetNamed(ComPortSectionName));
  Saved->SetDisabled(true);
  Saved->PortName = "/dev/ttyUSB0";
  Saved->Baudrate = 921600;
  Saved->Databits = 7;
  Saved->Parity = 'E';
  Saved->Stopbits = 2;
  Saved->SetFilterActive(true);
  Saved->SetFilterMin(100);
  Saved->SetFilterMax(200);

  QTemporaryDir Dir;
  TFileLoad::ProjectFile = (Dir.path() + "/p.visu").toStdString();
  ASSERT_TRUE(TFileLoad::OpenWrite());
  FLObject = Saved;
  Saved->Section->SaveSet();
  ASSERT_TRUE(TFileLoad::CloseWrite());
  QFile File(Dir.path() + "/p.visu");
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const std::string Written = File.readAll().toStdString();
  EXPECT_EQ(Written,
            "LXCOMPORT\n"
            "disabled true\n"
            "port \"/dev/ttyUSB0\"\n"
            "baudrate 921600\n"
            "databit 7\n"
            "parity \"E\"\n"
            "stopbit 2\n"
            "filterActive true\n"
            "filterBounds x=100 y=200\n");

  // Loading the section makes a new port through NewPort.
  const size_t Count = TLXPort::PortList.size();
  TFileLoad::SetLines(Written);
  TFileLoad::LoadLines();
  TFileLoad::CloseRead();
  ASSERT_EQ(TLXPort::PortList.size(), Count + 1);
  auto* Loaded = dynamic_cast<TComPort*>(TLXPort::PortList.back());
  ASSERT_NE(Loaded, nullptr);
  EXPECT_TRUE(Loaded->Disabled.load());
  EXPECT_EQ(Loaded->PortName, "/dev/ttyUSB0");
  EXPECT_EQ(Loaded->Baudrate, 921600);
  EXPECT_EQ(Loaded->Databits, 7);
  EXPECT_EQ(Loaded->Parity, 'E');
  EXPECT_EQ(Loaded->Stopbits, 2);
  EXPECT_TRUE(Loaded->FilterActive.load());
  EXPECT_EQ(Loaded->FilterMin.load(), 100);
  EXPECT_EQ(Loaded->FilterMax.load(), 200);

  // An empty parity text keeps the letter.
  TFileLoad::SetLines("LXCOMPORT\nparity \"\"\n");
  TFileLoad::LoadLines();
  TFileLoad::CloseRead();
  EXPECT_EQ(dynamic_cast<TComPort*>(TLXPort::PortList.back())->Parity, 'N');
  TFileLoad::Init();
}

TEST(ComPortDevices, NoDevicesListsADash) {
  QTemporaryDir Sys, Dev;
  EXPECT_EQ(TComPort::ListDevices(Sys.path().toStdString() + "/", Dev.path().toStdString() + "/"),
            std::vector<std::string>{"-"});
}
