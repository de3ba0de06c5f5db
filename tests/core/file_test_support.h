/*
 * Supplies a sample object, a set of entries bound to its fields, and helpers that move bytes in
 * and out of the project reader. The setters bound in BuildSampleSet store a value and count the
 * call under the entry's key, so a test can tell an entry that was set from one that merely kept
 * its default. The reader's state is static, which is why ResetFileLoad exists to put it back
 * between tests.
 */
#pragma once
// Objects and sets with one entry of every kind, shared by the file tests.
#include <QFile>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/uFileLoader.h"
#include "core/uLoadSaveProgress.h"

struct TSample : TFLObject {
  int Decimal = 111;
  double MinScale = -1.0;
  bool ShowName = false;
  TColor Color = 0x123;
  int X = -99;
  int Y = -99;
  std::string Caption = "init";
  TFLFont Font;
  int Sep = 1;
  int Sources[4] = {0, 0, 0, 0};  // reached through IndexedPropertyIndex
  std::map<std::string, int> Calls;

  // Calls is left out, so two objects with equal values match however often their setters ran.
  // Sources[0] is left out too, as the entries use 1 to 3.
  bool operator==(const TSample& O) const {
    return Decimal == O.Decimal && MinScale == O.MinScale && ShowName == O.ShowName && Color == O.Color && X == O.X &&
           Y == O.Y && Caption == O.Caption && Font == O.Font && Sep == O.Sep && Sources[1] == O.Sources[1] &&
           Sources[2] == O.Sources[2] && Sources[3] == O.Sources[3];
  }
};

// Another class, to show that entries leave objects of other classes alone.
struct TOther : TFLObject {
  int Decimal = 5;
};

// Looks up with find because S is const; a key never set counts as 0.
inline int CallCount(const TSample& S, const std::string& Key) {
  const auto It = S.Calls.find(Key);
  return It == S.Calls.end() ? 0 : It->second;
}

// Keys in writing order: decimal, minScale, showName, color, position,
// caption, font, decimalSeparator, source1..source3 (indexed, source3 off).
inline TFLSet* BuildSampleSet(std::string_view Name, TFLSet::TObjectProvider Provider) {
  using T = TSample;
  // The entries below are not handed to Set explicitly, so keep it created first and them in the
  // order listed above.
  TFLSet* Set = TFLSet::Create(Name, std::move(Provider));
  TFLEInteger::Create("decimal")->Bind<T>(&T::Decimal, [](T& S, int V) {
    S.Decimal = V;
    ++S.Calls["decimal"];
  });
  TFLEReal::Create("minScale")->Bind<T>(&T::MinScale, [](T& S, double V) {
    S.MinScale = V;
    ++S.Calls["minScale"];
  });
  TFLEBool::Create<T>("showName", &T::ShowName, [](T& S, bool V) {
    S.ShowName = V;
    ++S.Calls["showName"];
  });
  TFLEColor::Create("color")->Bind<T>(&T::Color, [](T& S, TColor V) {
    S.Color = V;
    ++S.Calls["color"];
  });
  // Only the X setter counts, so one position with both parts set adds 1 to "position", not 2.
  TFLEIntXY::Create("position")
      ->Bind<T>(
          &T::X,
          [](T& S, int V) {
            S.X = V;
            ++S.Calls["position"];
          },
          &T::Y, [](T& S, int V) { S.Y = V; });
  TFLEString::Create("caption")->Bind<T>(&T::Caption, [](T& S, const std::string& V) {
    S.Caption = V;
    ++S.Calls["caption"];
  });
  TFLEFont::Create("font")->Bind<T>(&T::Font, [](T& S, const TFLFont& V) {
    S.Font = V;
    ++S.Calls["font"];
  });
  TFLEEnum::Create("decimalSeparator")
      ->Bind<T>(&T::Sep,
                [](T& S, int V) {
                  S.Sep = V;
                  ++S.Calls["decimalSeparator"];
                })
      ->Names = {"system", "point", "komma"};
  for (int I = 1; I <= 3; ++I) {
    TFLEInteger* E = TFLEInteger::Create("source" + std::to_string(I));
    // The lambdas read IndexedPropertyIndex when they are called and do not capture I. With the
    // index at 2 they reach Sources[2] and count under "source2".
    E->Bind<T>([](T& S) { return S.Sources[IndexedPropertyIndex]; },
               [](T& S, int V) {
                 S.Sources[IndexedPropertyIndex] = V;
                 ++S.Calls["source" + std::to_string(IndexedPropertyIndex)];
               });
    E->Index = I;
    E->Indexed = true;
    // True for source1 and source2, false for source3.
    E->Save = I < 3;
  }
  return Set;
}

// Feeds file bytes to the project reader without a file.
inline void LoadText(std::string_view Bytes) {
  TFileLoad::SetLines(Bytes);
  TFileLoad::LoadLines();
  TFileLoad::CloseRead();
}

inline std::string ReadBytes(const QString& Path) {
  QFile File(Path);
  // The marker tells a file that cannot be opened from an empty one, which gives an empty string.
  if (!File.open(QIODevice::ReadOnly)) return std::string("<unreadable>");
  const QByteArray Bytes = File.readAll();
  return std::string(Bytes.constData(), size_t(Bytes.size()));
}

inline bool WriteBytes(const QString& Path, std::string_view Bytes) {
  QFile File(Path);
  if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // A short write counts as failure.
  return File.write(Bytes.data(), qint64(Bytes.size())) == qint64(Bytes.size());
}

// Resets the registry and the hooks of the project file.
inline void ResetFileLoad() {
  // These are statics, so what one test leaves in them would reach the next.
  TFileLoad::Init();
  TFileLoad::Hooks = TFileLoadHooks();
  TFileLoad::ProjectFile.clear();
  TFileLoad::ProjectPath.clear();
  TFileLoad::Saving = false;
  TFileLoad::Loading = false;
  TLoadSaveProgress::Init();
  IndexedPropertyIndex = 0;
}
