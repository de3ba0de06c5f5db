/*
 * Expands uKindList.h twice with different meanings of LUMATRA_KIND: first to declare each kind's
 * factory and schema builder, then to register both by type name.
 */
#include "instruments/uKinds.h"

#include "instruments/base/uLXElementKinds.h"

// Defined in each kind's .cpp by LUMATRA_KIND_CLASS.
#define LUMATRA_KIND(Class, ...)   \
  TLXElement* Class##ElemCreate(); \
  void Class##BuildSchema();
#include "instruments/kinds/uKindList.h"
#undef LUMATRA_KIND

void RegisterAllKinds() {
#define LUMATRA_KIND(Class, Id, Number, TypeName, ...) \
  RegisterElementKind(TypeName, &Class##ElemCreate, &Class##BuildSchema);
#include "instruments/kinds/uKindList.h"
#undef LUMATRA_KIND
}
