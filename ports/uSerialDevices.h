#pragma once
#include <string>
#include <vector>

// The machine's serial devices, for the serial settings frame.

inline constexpr const char* SysClassTtyRoot = "/sys/class/tty/";
inline constexpr const char* SerialDevRoot = "/dev/";
// The list of available interfaces never shows more rows than this.
inline constexpr int MaxListedSerialDevices = 100;

// The fifteen fixed names offered in the device-name choice: "/dev/ttyUSB",
// "/dev/ttyS" and "/dev/ttyACM", each followed by the digits 0 to 4.
std::vector<std::string> DefaultSerialDevices();

// The tty entries of SysRoot that have a device with a driver, as Dev + entry
// name, in directory order. Entries of the 8250 driver are opened below Dev
// and kept only when they have a UART. The roots are parameters so that a
// test tree can stand in for sysfs and /dev.
std::vector<std::string> ScanSerialDeviceList(const std::string& SysRoot = SysClassTtyRoot,
                                              const std::string& Dev = SerialDevRoot);
// The same names as one comma-separated text.
std::string ScanSerialDevices(const std::string& SysRoot = SysClassTtyRoot, const std::string& Dev = SerialDevRoot);
// The rows of the list of available interfaces: the scanned names (at most
// MaxListedSerialDevices), or the single row "-" when there are none.
std::vector<std::string> ListSerialDevices(const std::string& SysRoot = SysClassTtyRoot,
                                           const std::string& Dev = SerialDevRoot);
