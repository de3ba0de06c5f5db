#include "widgets/uBuiltinImages.h"

#include <QHash>
#include <mutex>

// The resources sit in a static library; naming them here keeps the linker
// from dropping them.
static void InitBuiltinResources() { Q_INIT_RESOURCE(builtin); }

QImage BuiltinImage(const QString& Name) {
  static const bool Initialised = (InitBuiltinResources(), true);
  (void)Initialised;
  if (Name.isEmpty() || Name.contains(QLatin1Char('/'))) return {};
  // Each picture is decoded once; every instrument shares that copy.
  static std::mutex Lock;
  static QHash<QString, QImage> Decoded;
  std::lock_guard<std::mutex> Guard(Lock);
  const auto It = Decoded.constFind(Name);
  if (It != Decoded.constEnd()) return *It;
  const QImage Img(QStringLiteral(":/builtin/") + Name + QStringLiteral(".png"));
  Decoded.insert(Name, Img);
  return Img;
}
