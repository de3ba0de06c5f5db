#include "widgets/uBuiltinImages.h"

// The resources sit in a static library; naming them here keeps the linker
// from dropping them.
static void InitBuiltinResources() { Q_INIT_RESOURCE(builtin); }

QImage BuiltinImage(const QString& Name) {
  static const bool Initialised = (InitBuiltinResources(), true);
  (void)Initialised;
  if (Name.isEmpty() || Name.contains(QLatin1Char('/'))) return {};
  return QImage(QStringLiteral(":/builtin/") + Name + QStringLiteral(".png"));
}
