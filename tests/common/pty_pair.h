#pragma once
#include <string>
#include <string_view>

// A pseudo-terminal pair standing in for a serial device: the slave's path is
// what a SerialLine opens, the master is the far end (the "device").
class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool Ok() const { return Master >= 0 && Slave >= 0; }
  const std::string& SlavePath() const { return Path; }
  // The test's own slave descriptor: the line's settings can be read through it.
  int SlaveFd() const { return Slave; }

  void Write(std::string_view Bytes);
  // Reads from the far end until Count bytes arrived or TimeoutMs passed.
  std::string Read(size_t Count, int TimeoutMs);
  void CloseMaster();

 private:
  int Master = -1;
  int Slave = -1;
  std::string Path;
};
