#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/pty_pair.h"
#include "ports/uSerialDevices.h"

namespace fs = std::filesystem;

namespace {

// A stand-in for /sys/class/tty and /dev laid out as the kernel does it: the
// class entry's "device" links to a device folder whose "driver" links to
// the driver's folder on its bus.
class FakeTtyTree {
 public:
  FakeTtyTree() {
    Root = fs::path(Dir.path().toStdString());
    fs::create_directories(Root / "sys/class/tty");
    fs::create_directories(Root / "dev");
  }
  bool Ok() const { return Dir.isValid(); }
  std::string Sys() const { return (Root / "sys/class/tty/").string(); }
  std::string Dev() const { return (Root / "dev/").string(); }

  // An entry with a device bound to Driver.
  void Add(const std::string& Name, const std::string& Driver) {
    const fs::path device = AddDevice(Name);
    const fs::path driver = Root / "sys/bus/drivers" / Driver;
    fs::create_directories(driver);
    fs::create_directory_symlink(driver, device / "driver");
  }
  // A device whose driver link points nowhere.
  void AddDangling(const std::string& Name) {
    fs::create_directory_symlink(Root / "sys/bus/drivers/gone", AddDevice(Name) / "driver");
  }
  // A device without a driver (a virtual console, say).
  void AddUnbound(const std::string& Name) { AddDevice(Name); }
  // An entry without a device at all.
  void AddBare(const std::string& Name) { fs::create_directories(Root / "sys/class/tty" / Name); }
  // The device file below Dev(): a link to a real terminal.
  void AddDeviceFile(const std::string& Name, const std::string& Target) {
    fs::create_symlink(Target, Root / "dev" / Name);
  }

 private:
  fs::path AddDevice(const std::string& Name) {
    const fs::path device = Root / "sys/devices" / Name;
    fs::create_directories(device);
    fs::create_directories(Root / "sys/class/tty" / Name);
    fs::create_directory_symlink(device, Root / "sys/class/tty" / Name / "device");
    return device;
  }

  QTemporaryDir Dir;
  fs::path Root;
};

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<std::string> SplitCommas(const std::string& Text) {
  std::vector<std::string> parts;
  if (Text.empty()) return parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = Text.find(',', start);
    parts.push_back(Text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

TEST(SerialDevices, ListsEntriesWhoseDeviceHasADriver) {
  FakeTtyTree tree;
  ASSERT_TRUE(tree.Ok());
  tree.Add("ttyUSB0", "ftdi_sio");
  tree.Add("ttyACM0", "cdc_acm");
  tree.AddBare("tty5");
  tree.AddUnbound("console");
  tree.AddDangling("ttyUSB1");

  const std::vector<std::string> names = ScanSerialDeviceList(tree.Sys(), "/dev/");
  EXPECT_EQ(Sorted(names), (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB0"}));
  EXPECT_EQ(SplitCommas(ScanSerialDevices(tree.Sys(), "/dev/")), names);
  EXPECT_EQ(ListSerialDevices(tree.Sys(), "/dev/"), names);
}

// 8250 ports exist whether or not a UART is fitted: they are opened and
// kept only when the device answers and does not report "no UART". Other
// drivers are listed without opening the device.
TEST(SerialDevices, ProbesEntriesOfThe8250Driver) {
  FakeTtyTree tree;
  PtyPair pty2, pty4;
  ASSERT_TRUE(tree.Ok() && pty2.Ok() && pty4.Ok());
  tree.Add("ttyS1", "serial8250");  // no device file: dropped
  tree.Add("ttyS2", "serial8250");  // a terminal without serial information: kept
  tree.AddDeviceFile("ttyS2", pty2.SlavePath());
  tree.Add("ttyS3", "port");  // the serial core's port driver of newer kernels
  tree.Add("ttyS4", "port");
  tree.AddDeviceFile("ttyS4", pty4.SlavePath());
  tree.Add("ttyUSB0", "ftdi_sio");  // not probed: listed without a device file

  const std::string dev = tree.Dev();
  const std::vector<std::string> expected = {dev + "ttyS2", dev + "ttyS4", dev + "ttyUSB0"};
  EXPECT_EQ(Sorted(ScanSerialDeviceList(tree.Sys(), dev)), expected);
  // The roots may be given without the closing slash.
  std::string devNoSlash = dev, sysNoSlash = tree.Sys();
  devNoSlash.pop_back();
  sysNoSlash.pop_back();
  EXPECT_EQ(Sorted(ScanSerialDeviceList(sysNoSlash, devNoSlash)), expected);
}

// Whether the kernel knows a UART behind an 8250-style port: its sysfs
// "type" attribute, read apart from the ioctl the scan asks.
static std::optional<bool> SysfsHasUart(const std::string& Name) {
  std::ifstream In("/sys/class/tty/" + Name + "/type");
  int Type = -1;
  if (!(In >> Type)) return std::nullopt;
  return Type != PORT_UNKNOWN;
}

// Where the machine has a real 8250 port, its answer decides.
TEST(SerialDevices, ProbesARealPort) {
  const std::optional<bool> hasUart = SysfsHasUart("ttyS0");
  if (!hasUart || access("/dev/ttyS0", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/ttyS0 to open";
  FakeTtyTree tree;
  ASSERT_TRUE(tree.Ok());
  tree.Add("ttyS0", "serial8250");
  const std::vector<std::string> expected =
      *hasUart ? std::vector<std::string>{"/dev/ttyS0"} : std::vector<std::string>{};
  EXPECT_EQ(ScanSerialDeviceList(tree.Sys(), "/dev/"), expected);
}

TEST(SerialDevices, NoDevicesGivesADash) {
  FakeTtyTree tree;
  ASSERT_TRUE(tree.Ok());
  EXPECT_EQ(ScanSerialDevices(tree.Sys(), "/dev/"), "");
  EXPECT_EQ(ListSerialDevices(tree.Sys(), "/dev/"), std::vector<std::string>{"-"});
  tree.AddBare("tty1");
  tree.AddUnbound("console");
  EXPECT_EQ(ListSerialDevices(tree.Sys(), "/dev/"), std::vector<std::string>{"-"});
  EXPECT_EQ(ListSerialDevices(tree.Sys() + "missing/", "/dev/"), std::vector<std::string>{"-"});
}

TEST(SerialDevices, ListShowsAtMostAHundred) {
  FakeTtyTree tree;
  ASSERT_TRUE(tree.Ok());
  for (int i = 0; i < 150; ++i) tree.Add("ttyUSB" + std::to_string(i), "pl2303");
  const std::vector<std::string> all = ScanSerialDeviceList(tree.Sys(), "/dev/");
  EXPECT_EQ(all.size(), 150u);
  const std::vector<std::string> listed = ListSerialDevices(tree.Sys(), "/dev/");
  ASSERT_EQ(listed.size(), size_t(MaxListedSerialDevices));
  EXPECT_TRUE(std::equal(listed.begin(), listed.end(), all.begin()));
}

TEST(SerialDevices, FixedNames) {
  const std::vector<std::string> expected = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3",
                                             "/dev/ttyUSB4", "/dev/ttyS0",   "/dev/ttyS1",   "/dev/ttyS2",
                                             "/dev/ttyS3",   "/dev/ttyS4",   "/dev/ttyACM0", "/dev/ttyACM1",
                                             "/dev/ttyACM2", "/dev/ttyACM3", "/dev/ttyACM4"};
  EXPECT_EQ(DefaultSerialDevices(), expected);
}

// The machine's own tree against what sysfs says apart from the scan: the
// entries with a bound driver, less the 8250-style ports without a UART.
// Consoles and the pty master ("tty", "console", "ptmx", "tty0"...) have no
// driver and never show.
TEST(SerialDevices, ScansTheMachine) {
  const fs::path root("/sys/class/tty");
  std::error_code ec;
  if (!fs::is_directory(root, ec)) GTEST_SKIP() << "no /sys/class/tty";
  std::vector<std::string> expected, driverless;
  for (const auto& entry : fs::directory_iterator(root, ec)) {
    const std::string name = entry.path().filename().string();
    const fs::path driver = entry.path() / "device" / "driver";
    if (!fs::exists(driver, ec)) {
      driverless.push_back("/dev/" + name);
      continue;
    }
    const std::string driverName = fs::canonical(driver, ec).filename().string();
    if (driverName == "serial8250" || driverName == "port") {
      const std::optional<bool> hasUart = SysfsHasUart(name);
      if (!hasUart || !*hasUart || access(("/dev/" + name).c_str(), R_OK | W_OK) != 0) continue;
    }
    expected.push_back("/dev/" + name);
  }
  ASSERT_FALSE(driverless.empty()) << "every machine has a console entry";
  const std::vector<std::string> found = ScanSerialDeviceList();
  EXPECT_EQ(Sorted(found), Sorted(expected));
  for (const std::string& name : driverless)
    EXPECT_EQ(std::find(found.begin(), found.end(), name), found.end()) << name;
}
