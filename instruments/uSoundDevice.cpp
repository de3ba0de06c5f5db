#include "instruments/uSoundDevice.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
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

// One playback thread writes a square wave for the tone's span on the clock:
// from the moment StartTone was called to the moment StopTone was, with a
// frequency change from the moment it was asked for. Samples are written at
// most two periods ahead of the clock, so a device that never blocks still
// gets the right length; a thread held back catches up with what is due.
class TAlsaTone final : public TSoundDevice {
 public:
  TAlsaTone(snd_pcm_t* Pcm, TToneClock AClock)
      : FPcm(Pcm), FClock(AClock ? std::move(AClock) : TToneClock(&Clock::now)), FThread([this] { Play(); }) {}
  ~TAlsaTone() override {
    {
      std::lock_guard<std::mutex> G(FLock);
      FQuit = true;
    }
    FWake.notify_all();
    FThread.join();
    snd_pcm_close(FPcm);
  }
  void StartTone(int Hz) override { Post(Hz > 0 ? Hz : 0); }
  void StopTone() override { Post(0); }
  TKind Kind() const override { return skAlsa; }

 private:
  using Clock = std::chrono::steady_clock;
  // Hz 0 stops the tone.
  struct TEvent {
    Clock::time_point At;
    int Hz;
  };

  void Post(int Hz) {
    {
      std::lock_guard<std::mutex> G(FLock);
      FEvents.push_back({FClock(), Hz});
    }
    FWake.notify_all();
  }

  static int64_t FramesIn(Clock::duration D) {
    const int64_t Us = std::chrono::duration_cast<std::chrono::microseconds>(D).count();
    return Us <= 0 ? 0 : Us * int64_t(kRate) / 1000000;
  }

  void Play() {
    std::vector<int16_t> Period(kPeriodFrames);
    double Phase = 0;
    std::unique_lock<std::mutex> L(FLock);
    for (;;) {
      FWake.wait(L, [this] { return FQuit || !FEvents.empty(); });
      if (FEvents.empty()) break;
      const TEvent First = FEvents.front();
      FEvents.pop_front();
      if (First.Hz == 0) continue;
      int Hz = First.Hz;
      L.unlock();
      snd_pcm_prepare(FPcm);
      L.lock();
      int64_t Written = 0;
      for (;;) {
        // Up to the next start, change or stop, else two periods ahead.
        const int64_t Limit = !FEvents.empty() ? FramesIn(FEvents.front().At - First.At)
                                               : FramesIn(FClock() - First.At) + 2 * kPeriodFrames;
        if (Written < Limit) {
          const int N = int(std::min<int64_t>(kPeriodFrames, Limit - Written));
          const double Step = double(Hz) / kRate;
          L.unlock();
          for (int I = 0; I < N; ++I) {
            Period[size_t(I)] = Phase < 0.5 ? kLevel : int16_t(-kLevel);
            Phase += Step;
            if (Phase >= 1) Phase -= 1;
          }
          // A device that is full or failing drops the samples; the tone
          // keeps its time.
          const snd_pcm_sframes_t Done = snd_pcm_writei(FPcm, Period.data(), snd_pcm_uframes_t(N));
          if (Done < 0 && Done != -EAGAIN) snd_pcm_recover(FPcm, int(Done), 1);
          L.lock();
          Written += N;
          continue;
        }
        if (!FEvents.empty()) {
          const int Next = FEvents.front().Hz;
          if (Next == 0) {
            FEvents.pop_front();
            break;
          }
          Hz = Next;
          FEvents.pop_front();
          continue;
        }
        if (FQuit) break;
        const int64_t AheadUs = (Written - Limit + 1) * 1000000 / int64_t(kRate) + 500;
        FWake.wait_for(L, std::chrono::microseconds(AheadUs), [this] { return FQuit || !FEvents.empty(); });
      }
      L.unlock();
      snd_pcm_drop(FPcm);
      L.lock();
    }
  }

  snd_pcm_t* FPcm;
  const TToneClock FClock;
  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<TEvent> FEvents;
  bool FQuit = false;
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

std::unique_ptr<TSoundDevice> OpenAlsaTone(const std::string& DeviceName, TToneClock Clock) {
  snd_lib_error_set_handler(&QuietAlsa);
  snd_pcm_t* Pcm = nullptr;
  // Non-blocking: samples that come too late for a device that plays in
  // real time are dropped instead of holding back the stop.
  if (snd_pcm_open(&Pcm, DeviceName.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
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
  return std::make_unique<TAlsaTone>(Pcm, std::move(Clock));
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
