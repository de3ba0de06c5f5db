#include "instruments/uSoundDevice.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kSpeakerClock = 1193180;
constexpr unsigned kRate = 48000;
constexpr int kPeriodFrames = kRate / 100;  // 10 ms
constexpr int16_t kLevel = 6000;            // about a fifth of full scale
constexpr unsigned kLatencyUs = 30000;

class TSilentDevice final : public TSoundDevice {
 public:
  void StartTone(int) override {}
  void StopTone() override {}
  TKind Kind() const override { return skSilent; }
};

class TConsoleSpeaker final : public TSoundDevice {
 public:
  explicit TConsoleSpeaker(int Fd) : FFd(Fd) {}
  ~TConsoleSpeaker() override { StopTone(); }
  void StartTone(int Hz) override {
    if (Hz > 0) (void)ioctl(FFd, KIOCSOUND, SpeakerDivisor(Hz));
  }
  void StopTone() override { (void)ioctl(FFd, KIOCSOUND, 0); }
  TKind Kind() const override { return skSpeaker; }

 private:
  int FFd;
};

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// One playback thread writes a square wave while the tone is on, paced by
// the clock so that a device that never blocks still gets the right length.
class TAlsaTone final : public TSoundDevice {
 public:
  explicit TAlsaTone(snd_pcm_t* Pcm) : FPcm(Pcm), FThread([this] { Play(); }) {}
  ~TAlsaTone() override {
    {
      std::lock_guard<std::mutex> G(FLock);
      FQuit = true;
    }
    FWake.notify_all();
    FThread.join();
    snd_pcm_close(FPcm);
  }
  void StartTone(int Hz) override {
    {
      std::lock_guard<std::mutex> G(FLock);
      FHz = Hz;
      FOn = Hz > 0;
    }
    FWake.notify_all();
  }
  void StopTone() override {
    {
      std::lock_guard<std::mutex> G(FLock);
      FOn = false;
    }
    FWake.notify_all();
  }
  TKind Kind() const override { return skAlsa; }

 private:
  using Clock = std::chrono::steady_clock;

  void Play() {
    std::vector<int16_t> Period(kPeriodFrames);
    double Phase = 0;
    std::unique_lock<std::mutex> L(FLock);
    for (;;) {
      FWake.wait(L, [this] { return FQuit || FOn; });
      if (FQuit) break;
      snd_pcm_prepare(FPcm);
      const Clock::time_point Start = Clock::now();
      int64_t Written = 0;
      while (FOn && !FQuit) {
        // At most two periods ahead of the clock.
        const int64_t Due = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - Start).count() *
                            int64_t(kRate) / 1000000;
        if (Written - Due >= 2 * kPeriodFrames) {
          const auto Wait = std::chrono::microseconds((Written - Due - 2 * kPeriodFrames) * 1000000 / kRate + 500);
          FWake.wait_for(L, Wait, [this] { return FQuit || !FOn; });
          continue;
        }
        const double Step = double(FHz) / kRate;
        L.unlock();
        for (int16_t& S : Period) {
          S = Phase < 0.5 ? kLevel : int16_t(-kLevel);
          Phase += Step;
          if (Phase >= 1) Phase -= 1;
        }
        snd_pcm_sframes_t N = snd_pcm_writei(FPcm, Period.data(), kPeriodFrames);
        if (N < 0) N = snd_pcm_recover(FPcm, int(N), 1);
        L.lock();
        // A failing device still keeps the time, silently.
        Written += kPeriodFrames;
      }
      L.unlock();
      snd_pcm_drop(FPcm);
      L.lock();
    }
  }

  snd_pcm_t* FPcm;
  std::mutex FLock;
  std::condition_variable FWake;
  bool FOn = false;
  bool FQuit = false;
  int FHz = 0;
  std::thread FThread;
};

std::unique_ptr<TSoundDevice> FDevice;

std::unique_ptr<TSoundDevice> ChooseDevice() {
  if (ConsoleSpeakerUsable(STDOUT_FILENO)) return std::make_unique<TConsoleSpeaker>(STDOUT_FILENO);
  if (auto Alsa = OpenAlsaTone(AlsaDeviceName())) return Alsa;
  return std::make_unique<TSilentDevice>();
}

}  // namespace

int SpeakerDivisor(int Hz) { return Hz > 0 ? kSpeakerClock / Hz : 0; }

bool ConsoleSpeakerUsable(int Fd) { return isatty(Fd) && ioctl(Fd, KIOCSOUND, 0) == 0; }

std::string AlsaDeviceName() {
  const char* Env = std::getenv("LUMATRA_SOUND_DEVICE");
  return Env && *Env ? std::string(Env) : std::string("default");
}

std::unique_ptr<TSoundDevice> OpenAlsaTone(const std::string& DeviceName) {
  snd_lib_error_set_handler(&QuietAlsa);
  snd_pcm_t* Pcm = nullptr;
  if (snd_pcm_open(&Pcm, DeviceName.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  if (snd_pcm_set_params(Pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1, kLatencyUs) < 0) {
    snd_pcm_close(Pcm);
    return nullptr;
  }
  // The thread keeps only two periods queued: the device has to start on
  // the first one, not once its whole buffer is full.
  snd_pcm_sw_params_t* Sw = nullptr;
  snd_pcm_sw_params_alloca(&Sw);
  if (snd_pcm_sw_params_current(Pcm, Sw) == 0 && snd_pcm_sw_params_set_start_threshold(Pcm, Sw, kPeriodFrames) == 0)
    snd_pcm_sw_params(Pcm, Sw);
  return std::make_unique<TAlsaTone>(Pcm);
}

TSoundDevice& SoundDevice() {
  if (!FDevice) FDevice = ChooseDevice();
  return *FDevice;
}

void SetSoundDevice(std::unique_ptr<TSoundDevice> Device) {
  if (FDevice) FDevice->StopTone();
  FDevice = std::move(Device);
}

void ShutdownSoundDevice() { SetSoundDevice(nullptr); }
