#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

// Where the tone generators' one tone is heard. At the first tone the
// program picks the console speaker when standard output is a console that
// lets it sound, else ALSA's device ("default", or LUMATRA_SOUND_DEVICE),
// else silence. GUI thread only; starting or stopping returns at once.
class TSoundDevice {
 public:
  enum TKind { skSilent, skSpeaker, skAlsa, skOther };
  virtual ~TSoundDevice() = default;
  // A new tone, or a new frequency for the one sounding.
  virtual void StartTone(int Hz) = 0;
  virtual void StopTone() = 0;
  virtual TKind Kind() const { return skOther; }
};

// The console speaker's divisor of its 1193180 Hz clock for Hz.
int SpeakerDivisor(int Hz);
// A probe ioctl on Fd: true when Fd is a console that lets us sound.
bool ConsoleSpeakerUsable(int Fd);

// The clock the ALSA device times its tones by: the steady clock unless a
// test hands in one it moves by itself.
using TToneClock = std::function<std::chrono::steady_clock::time_point()>;

// The ALSA device by name, with its playback thread, or null when it does
// not open. Nothing is printed by ALSA either way. The samples follow the
// times at which StartTone and StopTone were called, however late the
// thread gets to them: a device that takes everything (the file plug-in)
// gets the whole tone, one that plays in real time drops what came too late.
std::unique_ptr<TSoundDevice> OpenAlsaTone(const std::string& DeviceName, TToneClock Clock = nullptr);
// "default", or the device named by LUMATRA_SOUND_DEVICE.
std::string AlsaDeviceName();

// The program's device; picked at the first call.
TSoundDevice& SoundDevice();
// Puts Device in place of the program's device (null: pick again at the
// next tone). The old one is stopped and its thread joined.
void SetSoundDevice(std::unique_ptr<TSoundDevice> Device);
// At program end: stops the tone and joins the playback thread.
void ShutdownSoundDevice();
