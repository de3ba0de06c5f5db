// The sound device layer on this machine's real ALSA: the file plug-in
// records what the playback thread writes; a missing device is silent and
// prints nothing; the console speaker needs a real console.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <thread>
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

void Hold(int Ms) { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); }

TEST(SoundDevice, AlsaFilePluginGetsTheSquareWave) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Path = Dir.filePath(QStringLiteral("tone.raw"));
  ScopedEnv Env("LUMATRA_SOUND_DEVICE", "file:'" + Path.toStdString() + "',raw");
  EXPECT_EQ(AlsaDeviceName(), "file:'" + Path.toStdString() + "',raw");
  {
    std::unique_ptr<TSoundDevice> Dev = OpenAlsaTone(AlsaDeviceName());
    ASSERT_NE(Dev, nullptr);
    EXPECT_EQ(Dev->Kind(), TSoundDevice::skAlsa);
    Dev->StartTone(1000);
    // The length of the tone is what is measured here.
    Hold(300);
    Dev->StopTone();
  }
  std::vector<int16_t> S = ReadSamples(Path);
  const double Ms = S.size() / 48.0;
  EXPECT_NEAR(Ms, 300, 40);
  ASSERT_GT(S.size(), 4800u);
  EXPECT_NEAR(FrequencyOf(S, 0, S.size()), 1000, 20);
  int Peak = 0;
  for (int16_t V : S) Peak = std::max(Peak, std::abs(int(V)));
  EXPECT_GT(Peak, 1000);
  EXPECT_LT(Peak, 16000) << "a moderate level";

  // 500 Hz after 1000 Hz on the same device.
  QFile::remove(Path);
  {
    std::unique_ptr<TSoundDevice> Dev = OpenAlsaTone(AlsaDeviceName());
    ASSERT_NE(Dev, nullptr);
    Dev->StartTone(1000);
    Hold(200);
    Dev->StartTone(500);
    Hold(200);
    Dev->StopTone();
  }
  S = ReadSamples(Path);
  ASSERT_GT(S.size(), 14400u);
  EXPECT_NEAR(FrequencyOf(S, 0, 4800), 1000, 20);
  EXPECT_NEAR(FrequencyOf(S, S.size() - 4800, S.size()), 500, 10);
}

TEST(SoundDevice, StopIsQuickAndSilenceWritesNothing) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("tone.raw"));
  ScopedEnv Env("LUMATRA_SOUND_DEVICE", "file:'" + Path.toStdString() + "',raw");
  std::unique_ptr<TSoundDevice> Dev = OpenAlsaTone(AlsaDeviceName());
  ASSERT_NE(Dev, nullptr);
  Dev->StartTone(800);
  Hold(100);
  Dev->StopTone();
  Hold(200);  // nothing may follow the stop
  Dev.reset();
  EXPECT_NEAR(ReadSamples(Path).size() / 48.0, 100, 40);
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
