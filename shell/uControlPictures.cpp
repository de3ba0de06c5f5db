#include "shell/uControlPictures.h"

// The resources sit in a static library; naming them here keeps the linker
// from dropping them.
static void InitControlResources() { Q_INIT_RESOURCE(controls); }

QImage ControlPicture(const QString& Name) {
  static const bool Initialised = (InitControlResources(), true);
  (void)Initialised;
  return QImage(QStringLiteral(":/controls/icons/") + Name + QStringLiteral(".png"));
}
