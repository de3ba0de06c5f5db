/*
 * Lists serial devices by walking a sysfs directory, and offers a set of fixed names.
 * ScanSerialDeviceList does the search, and the other two scanning functions shape its result into
 * a text or into rows.
 */
#include "ports/uSerialDevices.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string WithSlash(const std::string& Dir) {
  // An empty Dev stays empty, so the names come out bare instead of starting at the root
  // directory.
  if (Dir.empty() || Dir.back() == '/') return Dir;
  return Dir + '/';
}

// The 8250 driver registers every possible port whether or not a UART sits
// behind it; such a port answers TIOCGSERIAL with type 0 (PORT_UNKNOWN).
// Since Linux 6.5 these ports hang off the serial core's "port" driver.
bool IsPlaceholderDriver(const std::string& Driver) { return Driver == "serial8250" || Driver == "port"; }

// Only a clear PORT_UNKNOWN answer rules a UART out: a device that refuses TIOCGSERIAL is kept,
// while one that cannot be opened counts as having none.
bool HasUart(const std::string& Path) {
  const int fd = ::open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  serial_struct info{};
  const bool noUart = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type == PORT_UNKNOWN;
  ::close(fd);
  return !noUart;
}

}  // namespace

std::vector<std::string> DefaultSerialDevices() {
  std::vector<std::string> names;
  for (const char* family : {"/dev/ttyUSB", "/dev/ttyS", "/dev/ttyACM"})
    for (char digit = '0'; digit <= '4'; ++digit) names.push_back(family + std::string(1, digit));
  return names;
}

std::vector<std::string> ScanSerialDeviceList(const std::string& SysRoot, const std::string& Dev) {
  const fs::path root(SysRoot);
  const std::string dev = WithSlash(Dev);
  std::vector<std::string> names;
  std::error_code iterEc;
  // The error_code forms do not throw: a missing root gives an empty list, and a failure on the
  // way ends the walk with the names found so far.
  for (fs::directory_iterator it(root, iterEc), end; !iterEc && it != end; it.increment(iterEc)) {
    std::error_code ec;
    const std::string name = it->path().filename().string();
    const fs::path device = root / name / "device";
    // Only entries backed by a device with a bound driver.
    if (!fs::is_directory(device / "driver", ec)) continue;
    // A device that is a plain directory instead of a link is listed without the UART test.
    if (fs::is_symlink(device, ec)) {
      // The last part of the link's target is the driver's name, so a target ending in
      // "drivers/serial8250" gives "serial8250". If the link cannot be read, the entry is kept.
      const std::string driver = fs::read_symlink(device / "driver", ec).filename().string();
      if (!ec && IsPlaceholderDriver(driver) && !HasUart(dev + name)) continue;
    }
    names.push_back(dev + name);
  }
  return names;
}

std::string ScanSerialDevices(const std::string& SysRoot, const std::string& Dev) {
  std::string text;
  for (const std::string& name : ScanSerialDeviceList(SysRoot, Dev)) {
    if (!text.empty()) text += ',';
    text += name;
  }
  return text;
}

std::vector<std::string> ListSerialDevices(const std::string& SysRoot, const std::string& Dev) {
  std::vector<std::string> items = ScanSerialDeviceList(SysRoot, Dev);
  if (items.empty()) return {"-"};
  // Keeps the first names in directory order: of 130 found, the last 30 are dropped.
  if (items.size() > size_t(MaxListedSerialDevices)) items.resize(MaxListedSerialDevices);
  return items;
}
