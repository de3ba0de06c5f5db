#include <gtest/gtest.h>

#include "common/waiting.h"
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "common/pty_pair.h"
#include "ports/line_settings.h"
#include "ports/uSerialLine.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string AllByteValues() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += char(i);
  return s;
}

class SerialLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Pty.Ok());
    ASSERT_TRUE(Line.Open(Pty.SlavePath())) << Line.LastErrorDesc();
    ASSERT_TRUE(Line.Config(115200, 8, 'N', 0)) << Line.LastErrorDesc();
  }

  std::string Receive(size_t Count, int TimeoutMs = 10000) {
    std::string got;
    while (got.size() < Count) {
      const auto b = Line.RecvByte(TimeoutMs);
      if (!b) break;
      got += char(*b);
    }
    return got;
  }

  PtyPair Pty;
  SerialLine Line;
};

}  // namespace

// Raw mode: CR, LF, ^C, ^D, ^Q, ^S, DEL and 255 arrive as they were sent,
// neither translated, nor eaten by flow control, nor turned into signals.
TEST_F(SerialLineTest, ReceivesEveryByteValueUnchanged) {
  const std::string sent = AllByteValues() + "#5F12,3;";
  Pty.Write(sent);
  EXPECT_EQ(Receive(sent.size()), sent);
  EXPECT_EQ(Line.LastError(), SerialLine::ErrNone);
}

TEST_F(SerialLineTest, ReceiveTimesOutWithNothingThere) {
  const auto start = Clock::now();
  EXPECT_FALSE(Line.RecvByte(100).has_value());
  const int64_t took = MsSince(start);
  EXPECT_EQ(Line.LastError(), SerialLine::ErrTimeout);
  EXPECT_GE(took, 95);
  // Well below what 100 tenths of a second (the line's own time unit) take.
  EXPECT_LT(took, 5000);

  EXPECT_FALSE(Line.RecvByte(0).has_value());
  EXPECT_EQ(Line.LastError(), SerialLine::ErrTimeout);
  EXPECT_FALSE(Line.RecvByte(-5).has_value());
  EXPECT_EQ(Line.LastError(), SerialLine::ErrTimeout);

  // A byte after a time-out is read and clears the error.
  Pty.Write("A");
  const auto b = Line.RecvByte(10000);
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(*b, 'A');
  EXPECT_EQ(Line.LastError(), SerialLine::ErrNone);
}

// No output processing: LF does not become CR LF, every value passes.
TEST_F(SerialLineTest, SentTextArrivesByteForByte) {
  const std::string text = AllByteValues() + "#5F1;";
  ASSERT_TRUE(Line.SendString(text));
  EXPECT_EQ(Line.LastError(), SerialLine::ErrNone);
  ASSERT_TRUE(Line.SendByte('\n'));
  ASSERT_TRUE(Line.SendString(""));
  EXPECT_EQ(Pty.Read(text.size() + 1, 10000), text + "\n");
  EXPECT_EQ(Pty.Read(1, 50), "");
}

// A text larger than the driver's buffer is written in pieces while the far
// side reads: nothing lost, nothing reordered.
TEST_F(SerialLineTest, LongTextWaitsForRoomAndArrivesWhole) {
  std::string text;
  for (int i = 0; i < 256 * 1024; ++i) text += char('0' + i % 61);
  auto far = std::async(std::launch::async, [&] { return Pty.Read(text.size(), 20000); });
  EXPECT_TRUE(Line.SendString(text, 20000)) << Line.LastErrorDesc();
  EXPECT_TRUE(far.get() == text);
}

// A far side that never reads must not block the sender for ever.
TEST_F(SerialLineTest, SendGivesUpWhenFarSideNeverReads) {
  const std::string text(1024 * 1024, 'x');
  const auto start = Clock::now();
  EXPECT_FALSE(Line.SendString(text, 200));
  EXPECT_EQ(Line.LastError(), SerialLine::ErrTimeout);
  EXPECT_GE(MsSince(start), 195);
  // Not a wait per piece of the text (over a thousand of them).
  EXPECT_LT(MsSince(start), 10000);
}

// The far side goes away (an unplugged adapter): a reader looping on the
// 10 ms receive as the port does sees error 5 at once, and keeps seeing it
// without waiting out time-outs.
TEST_F(SerialLineTest, FarSideClosingGivesErrorFive) {
  std::atomic<bool> waiting{false}, closed{false};
  auto reader = std::async(std::launch::async, [&] {
    waiting = true;
    for (;;) {
      // A receive begun after the close must not time out.
      const bool after = closed.load();
      Line.RecvByte(10);
      if (Line.LastError() != SerialLine::ErrTimeout) return Line.LastError();
      if (after) return SerialLine::ErrTimeout;
    }
  });
  while (!waiting) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Pty.CloseMaster();
  closed = true;
  ASSERT_EQ(reader.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(reader.get(), SerialLine::ErrIO);

  // Each would wait 5 s for a byte.
  const int limit = 5000;
  const auto again = Clock::now();
  for (int i = 0; i < 50 && MsSince(again) < limit; ++i) {
    EXPECT_FALSE(Line.RecvByte(limit).has_value());
    EXPECT_EQ(Line.LastError(), SerialLine::ErrIO);
  }
  EXPECT_LT(MsSince(again), limit);

  EXPECT_FALSE(Line.SendString("#1F1;"));
  EXPECT_EQ(Line.LastError(), SerialLine::ErrIO);
}

// Every setting the port can hand on opens, standard and odd rates alike,
// and the line carries bytes afterwards. A pty keeps the speeds, the stop
// bits, mark/space and odd selection and the raw flags; it forces 8 data
// bits and no parity, so those two are not checked here.
TEST_F(SerialLineTest, EveryCombinationOpens) {
  const int bauds[] = {300, 1200, 7200, 9600, 14400, 115200, 921600, 250000, 12345, 1, 4000000, 5000000};
  const char parities[] = {'N', 'E', 'O', 'M', 'S', 'n', 'e', 'o', 'm', 's'};
  for (int baud : bauds) {
    for (int bits : {7, 8}) {
      for (char parity : parities) {
        for (int stop : {0, 2}) {
          SCOPED_TRACE(std::to_string(baud) + " " + std::to_string(bits) + parity + std::to_string(stop));
          ASSERT_TRUE(Line.Open(Pty.SlavePath())) << Line.LastErrorDesc();
          ASSERT_TRUE(Line.Config(baud, bits, parity, stop)) << Line.LastErrorDesc();
          EXPECT_EQ(Line.LastError(), SerialLine::ErrNone);

          LineSettings s;
          ASSERT_TRUE(ReadLineSettings(Pty.SlaveFd(), s));
          EXPECT_EQ(s.OSpeed, unsigned(baud));
          EXPECT_EQ(s.ISpeed, unsigned(baud));
          EXPECT_EQ((s.CFlag & CSTOPB) != 0, stop == 2);
          const char up = char(toupper(parity));
          EXPECT_EQ((s.CFlag & CMSPAR) != 0, up == 'M' || up == 'S');
          EXPECT_EQ((s.CFlag & PARODD) != 0, up == 'O' || up == 'M');
          EXPECT_EQ(s.CFlag & (CRTSCTS | CLOCAL | CREAD), unsigned(CLOCAL | CREAD));
          EXPECT_EQ(s.IFlag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP), 0u);
          EXPECT_EQ(s.LFlag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
          EXPECT_EQ(s.OFlag & OPOST, 0u);

          Pty.Write("\r");
          const auto b = Line.RecvByte(10000);
          ASSERT_TRUE(b.has_value());
          EXPECT_EQ(*b, '\r');
        }
      }
    }
  }
}

TEST_F(SerialLineTest, RejectsSettingsOutOfRange) {
  struct Case {
    int Baud, DataBits, StopBits;
  };
  const Case cases[] = {{0, 8, 0}, {-9600, 8, 0}, {9600, 4, 0}, {9600, 9, 0}, {9600, 8, -1}, {9600, 8, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Baud) + " " + std::to_string(c.DataBits) + " " + std::to_string(c.StopBits));
    EXPECT_FALSE(Line.Config(c.Baud, c.DataBits, 'N', c.StopBits));
    EXPECT_EQ(Line.LastError(), EINVAL);
    EXPECT_TRUE(Line.IsOpen());
  }
  // An unknown parity letter means none.
  ASSERT_TRUE(Line.Config(9600, 8, 'M', 0));
  ASSERT_TRUE(Line.Config(9600, 8, 'X', 0));
  LineSettings s;
  ASSERT_TRUE(ReadLineSettings(Pty.SlaveFd(), s));
  EXPECT_EQ(s.CFlag & (PARENB | PARODD | CMSPAR), 0u);
  EXPECT_EQ(s.OSpeed, 9600u);
}

TEST(SerialLine, DevicePath) {
  const std::pair<const char*, const char*> cases[] = {
      {"COM5", "/dev/ttyS4"},
      {"COM1", "/dev/ttyS0"},
      {"COM10", "/dev/ttyS9"},
      {"COM007", "/dev/ttyS6"},
      {"COM0", "COM0"},
      {"COM", "COM"},
      {"COMx", "COMx"},
      {"COM5 ", "COM5 "},
      {"COM-1", "COM-1"},
      {"com5", "com5"},
      {"COM99999999999", "COM99999999999"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/dev/serial/by-id/usb-FTDI_COM5", "/dev/serial/by-id/usb-FTDI_COM5"},
      {"", ""},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(SerialLine::DevicePath(name), path) << name;
}

// Whatever path a project names: only a terminal is kept open, and a file is
// never written to.
TEST(SerialLine, OpenFailsClearly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string file = (dir.path() + "/settings.txt").toStdString();
  {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
  }
  struct Case {
    std::string Name;
    int Error;
  };
  const Case cases[] = {
      {dir.path().toStdString() + "/ttyUSB9", ENOENT},
      {"", ENOENT},
      {file, ENOTTY},
      {"/dev/null", ENOTTY},
      {dir.path().toStdString(), EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SerialLine line;
    EXPECT_FALSE(line.Open(c.Name));
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(line.LastError(), c.Error);
    EXPECT_NE(line.LastErrorDesc(), "OK");
    EXPECT_FALSE(line.LastErrorDesc().empty());
    EXPECT_FALSE(line.SendString("#5F1;"));
    EXPECT_EQ(line.LastError(), SerialLine::ErrIO);
    EXPECT_FALSE(line.RecvByte(10).has_value());
    EXPECT_EQ(line.LastError(), SerialLine::ErrIO);
    EXPECT_FALSE(line.Config(9600, 8, 'N', 0));
    EXPECT_EQ(line.LastError(), EBADF);
  }
  QFile f(QString::fromStdString(file));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("keep me"));
  EXPECT_EQ(SerialLine::ErrorDesc(ENOENT), "No such file or directory");
  EXPECT_EQ(SerialLine::ErrorDesc(SerialLine::ErrTimeout), "Timed out");
}

TEST(SerialLine, CloseReopenAndSwitchDevice) {
  PtyPair a, b;
  ASSERT_TRUE(a.Ok() && b.Ok());
  SerialLine line;
  ASSERT_TRUE(line.Open(a.SlavePath()));
  ASSERT_TRUE(line.Config(9600, 8, 'N', 0));
  a.Write("12");
  ASSERT_EQ(line.RecvByte(10000), std::optional<uint8_t>('1'));
  line.Close();
  line.Close();
  EXPECT_FALSE(line.IsOpen());
  // Nothing read before the close is handed out after it.
  EXPECT_FALSE(line.RecvByte(10).has_value());
  EXPECT_EQ(line.LastError(), SerialLine::ErrIO);

  ASSERT_TRUE(line.Open(a.SlavePath())) << line.LastErrorDesc();
  ASSERT_TRUE(line.Config(9600, 8, 'N', 0));
  // Opening another device closes the first.
  ASSERT_TRUE(line.Open(b.SlavePath()));
  ASSERT_TRUE(line.Config(9600, 8, 'N', 0));
  ASSERT_TRUE(line.SendString("B"));
  EXPECT_EQ(b.Read(1, 10000), "B");
  EXPECT_EQ(a.Read(1, 50), "");
}

TEST(SerialLine, SecondOpenOfALineInUseIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root may open a line held exclusively";
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  SerialLine first, second;
  ASSERT_TRUE(first.Open(pty.SlavePath()));
  EXPECT_FALSE(second.Open(pty.SlavePath()));
  EXPECT_EQ(second.LastError(), EBUSY);
  first.Close();
  EXPECT_TRUE(second.Open(pty.SlavePath())) << second.LastErrorDesc();
}

// The port reads on its own thread and writes from the transmit thread.
TEST_F(SerialLineTest, ReaderAndWriterOnTwoThreads) {
  std::string incoming, outgoing;
  for (int i = 0; i < 20000; ++i) {
    incoming += char('a' + i % 26);
    outgoing += char('A' + i % 26);
  }
  auto reader = std::async(std::launch::async, [&] {
    std::string got;
    // Bounded, so lost bytes fail the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (got.size() < incoming.size() && std::chrono::steady_clock::now() < deadline) {
      const auto b = Line.RecvByte(10);
      // The error code is shared with the writer, which may have just set 0
      // over our time-out: only a dead line ends the loop.
      if (b)
        got += char(*b);
      else if (Line.LastError() == SerialLine::ErrIO)
        break;
    }
    return got;
  });
  auto writer = std::async(std::launch::async, [&] {
    for (size_t i = 0; i < outgoing.size(); i += 5)
      if (!Line.SendString(std::string_view(outgoing).substr(i, 5))) return false;
    return true;
  });
  auto far = std::async(std::launch::async, [&] { return Pty.Read(outgoing.size(), 20000); });
  Pty.Write(incoming);
  EXPECT_TRUE(writer.get());
  EXPECT_TRUE(far.get() == outgoing);
  EXPECT_TRUE(reader.get() == incoming);
}
