// The sound device layer on this machine's real ALSA: the file plug-in
// records what the playback thread writes; a missing device is silent and
// prints nothing; the console speaker needs a real console.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "instruments/uSoundDevice.h"

namespace {

// Sets an environment variable for the scope of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* Name, const std::string& Value) : FName(Name) {
    if (const char* Old = std::getenv(Name)) FOld = Old, FHad = true;
    setenv(Name, Value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (FHad)
      setenv(FName, FOld.c_str(), 1);
    else
      unsetenv(FName);
  }

 private:
  const char* FName;
  std::string FOld;
  bool FHad = false;
};

// Catches what is written to standard error meanwhile.
class StderrCapture {
 public:
  StderrCapture() {
    fflush(stderr);
    FFile = tmpfile();
    FSaved = dup(STDERR_FILENO);
    dup2(fileno(FFile), STDERR_FILENO);
  }
  std::string Finish() {
    fflush(stderr);
    dup2(FSaved, STDERR_FILENO);
    close(FSaved);
    std::string Out;
    rewind(FFile);
    char Buf[256];
    size_t N;
    while ((N = fread(Buf, 1, sizeof Buf, FFile)) > 0) Out.append(Buf, N);
    fclose(FFile);
    return Out;
  }

 private:
  FILE* FFile = nullptr;
  int FSaved = -1;
};

std::vector<int16_t> ReadSamples(const QString& Path) {
  QFile F(Path);
  if (!F.open(QIODevice::ReadOnly)) return {};
  const QByteArray B = F.readAll();
  std::vector<int16_t> S(size_t(B.size()) / 2);
  memcpy(S.data(), B.constData(), S.size() * 2);
  return S;
}

// Frequency from the sign changes of a square wave at 48 kHz.
double FrequencyOf(const std::vector<int16_t>& S, size_t From, size_t To) {
  int Crossings = 0;
  for (size_t I = From + 1; I < To; ++I)
    if ((S[I - 1] < 0) != (S[I] < 0)) ++Crossings;
  return Crossings / 2.0 / (double(To - From) / 48000.0);
}

// A clock the test moves by hand: the tone's length is the time between the
// calls on this clock, however the playback thread is scheduled.
class TManualClock {
 public:
  TToneClock Clock() {
    return [this] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(FMs.load())); };
  }
  void Advance(int Ms) { FMs += Ms; }

 private:
  std::atomic<int64_t> FMs{1000};
};

// Samples per millisecond, and what may be queued ahead of the clock when a
// stop comes: two 10 ms periods.
constexpr size_t kPerMs = 48;
constexpr size_t kAhead = 20 * kPerMs;

TEST(SoundDevice, AlsaFilePluginGetsTheSquareWave) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Path = Dir.filePath(QStringLiteral("tone.raw"));
  ScopedEnv Env("LUMATRA_SOUND_DEVICE", "file:'" + Path.toStdString() + "',raw");
  EXPECT_EQ(AlsaDeviceName(), "file:'" + Path.toStdString() + "',raw");
  TManualClock Clock;
  {
    std::unique_ptr<TSoundDevice> Dev = OpenAlsaTone(AlsaDeviceName(), Clock.Clock());
    ASSERT_NE(Dev, nullptr);
    EXPECT_EQ(Dev->Kind(), TSoundDevice::skAlsa);
    Dev->StartTone(1000);
    Clock.Advance(300);
    Dev->StopTone();
  }
  std::vector<int16_t> S = ReadSamples(Path);
  // All of the 300 ms, and no more than was queued ahead.
  EXPECT_GE(S.size(), 300 * kPerMs);
  EXPECT_LE(S.size(), 300 * kPerMs + kAhead);
  ASSERT_GT(S.size(), 4800u);
  EXPECT_NEAR(FrequencyOf(S, 0, S.size()), 1000, 20);
  int Peak = 0;
  for (int16_t V : S) Peak = std::max(Peak, std::abs(int(V)));
  EXPECT_GT(Peak, 1000);
  EXPECT_LT(Peak, 16000) << "a moderate level";

  // 500 Hz after 1000 Hz on the same device, each for its 200 ms.
  QFile::remove(Path);
  {
    std::unique_ptr<TSoundDevice> Dev = OpenAlsaTone(AlsaDeviceName(), Clock.Clock());
    ASSERT_NE(Dev, nullptr);
    Dev->StartTone(1000);
    Clock.Advance(200);
    Dev->StartTone(500);
    Clock.Advance(200);
    Dev->StopTone();
  }
  S = ReadSamples(Path);
  ASSERT_GE(S.size(), 400 * kPerMs);
  EXPECT_LE(S.size(), 400 * kPerMs + kAhead);
  EXPECT_NEAR(FrequencyOf(S, 0, 200 * kPerMs), 1000, 20);
  EXPECT_NEAR(FrequencyOf(S, 200 * kPerMs + kAhead, 400 * kPerMs), 500, 10);
}

TEST(SoundDevice, StopIsQuickAndSilenceWritesNothing) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("tone.raw"));
  ScopedEnv Env("LUMATRA_SOUND_DEVICE", "file:'" + Path.toStdString() + "',raw");
  TManualClock Clock;
  std::unique_ptr<TSoundDevice> Dev = OpenAlsaTone(AlsaDeviceName(), Clock.Clock());
  ASSERT_NE(Dev, nullptr);
  // Two tones of 100 ms with 200 ms of silence between them: the file holds
  // the two tones and nothing for the silence.
  for (int I = 0; I < 2; ++I) {
    Dev->StartTone(800);
    Clock.Advance(100);
    Dev->StopTone();
    Clock.Advance(200);
  }
  Dev.reset();
  const std::vector<int16_t> S = ReadSamples(Path);
  EXPECT_GE(S.size(), 200 * kPerMs);
  EXPECT_LE(S.size(), 200 * kPerMs + 2 * kAhead);
  EXPECT_EQ(std::count(S.begin(), S.end(), int16_t(0)), 0) << "no silent samples";
}

TEST(SoundDevice, MissingDeviceIsSilentAndQuiet) {
  StderrCapture Err;
  std::unique_ptr<TSoundDevice> Dev = OpenAlsaTone("hw:97,0");
  const bool DefaultOpens = OpenAlsaTone("default") != nullptr;
  std::unique_ptr<TSoundDevice> Chosen;
  {
    ScopedEnv Env("LUMATRA_SOUND_DEVICE", "hw:97,0");
    SetSoundDevice(nullptr);
    SoundDevice().StartTone(500);
    SoundDevice().StopTone();
    EXPECT_EQ(SoundDevice().Kind(), TSoundDevice::skSilent);
    ShutdownSoundDevice();
  }
  EXPECT_EQ(Err.Finish(), "");
  EXPECT_EQ(Dev, nullptr);
  (void)DefaultOpens;  // a desktop has one, CI has none; either way nothing is printed
}

TEST(SoundDevice, ConsoleSpeakerNeedsARealConsole) {
  int Pipe[2];
  ASSERT_EQ(pipe(Pipe), 0);
  EXPECT_FALSE(ConsoleSpeakerUsable(Pipe[1]));
  close(Pipe[0]);
  close(Pipe[1]);
  int Master = -1, Slave = -1;
  ASSERT_EQ(openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0);
  EXPECT_FALSE(ConsoleSpeakerUsable(Slave)) << "a terminal, but no console";
  close(Master);
  close(Slave);
  EXPECT_FALSE(ConsoleSpeakerUsable(-1));
}

}  // namespace
