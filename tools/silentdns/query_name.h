#pragma once
#include <cstddef>
#include <string>

// The name a DNS query message asks for ("" when the message is cut off);
// shared by the name server that never answers and the tests' one.
inline std::string DnsQueryName(const unsigned char* Data, std::size_t Size) {
  std::string Host;
  for (std::size_t At = 12; At < Size;) {  // after the header
    const std::size_t Length = Data[At++];
    if (Length == 0) return Host;
    if (Length > 63 || At + Length > Size) return {};
    if (!Host.empty()) Host += '.';
    Host.append(reinterpret_cast<const char*>(Data + At), Length);
    At += Length;
  }
  return {};
}
