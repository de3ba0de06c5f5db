/*
 * Keeps the sounding generators on a stack and the sound device on the frequency of the top one,
 * falling back to the one below when the top stops.
 */
#include "instruments/kinds/beep/uSoundManager.h"

#include <QApplication>
#include <QMessageBox>

#include "instruments/kinds/beep/uLXBeep.h"
#include "instruments/uSoundDevice.h"

TSoundManager* SoundManager = nullptr;

void TSoundManager::StartSound(TLXBeep* Element) {
  if (IndexOf(Element) != -1) {
    if (MessageHook)
      MessageHook(sSoundCalledTwice.Str());
    else
      QMessageBox::information(nullptr, QApplication::applicationName(), sSoundCalledTwice.Q());
  }
  SoundDevice().StartTone(Element->Frequency);
  Push(Element);
}

void TSoundManager::StopSound(TLXBeep* Element) {
  if (Count == 0) return;
  // A generator further down is not heard, so the device stays untouched. An absent one gives -1,
  // which Remove ignores.
  if (Top() != Element) {
    Remove(IndexOf(Element));
    return;
  }
  if (Count > 1) {
    Remove(Count);
    SoundDevice().StartTone(Top()->Frequency);
    return;
  }
  SoundDevice().StopTone();
  Count = 0;
}

void TSoundManager::Push(TLXBeep* Element) {
  // On a full stack the new element takes the place of the top one.
  if (Count < MaxItems) ++Count;
  Items[size_t(Count - 1)] = Element;
}

void TSoundManager::Remove(int32_t Index) {
  if (Index < 1 || Index > Count) return;
  for (int32_t I = Index; I < Count; ++I) Items[size_t(I - 1)] = Items[size_t(I)];
  Items[size_t(Count - 1)] = nullptr;
  --Count;
}

int32_t TSoundManager::IndexOf(const TLXBeep* Element) const {
  for (int32_t I = Count; I >= 1; --I)
    if (Items[size_t(I - 1)] == Element) return I;
  return -1;
}
