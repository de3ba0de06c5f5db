#pragma once
#include <atomic>
#include <functional>
#include <type_traits>
#include <utility>

// The objects whose settings are read, written and edited through bound
// accessors, and the typed adapters that bind a class's getter or setter to
// them. The file entries and the property editor's entries both use these.

class TFLObject;

// Told when any TFLObject goes, on the thread that destroys it; whoever keeps
// a pointer it does not own (the property editor) forgets it there.
using TFLObjectGoneHook = void (*)(TFLObject* Object);
inline std::atomic<TFLObjectGoneHook> FLObjectGoneHook{nullptr};

// Base of every object whose settings a file set reads and writes and the
// property editor edits. Accessors reach their own class through
// dynamic_cast, so one bound to one class never calls into an object of another.
class TFLObject {
 public:
  TFLObject() = default;
  TFLObject(const TFLObject&) = default;
  TFLObject& operator=(const TFLObject&) = default;
  virtual ~TFLObject() {
    if (TFLObjectGoneHook Hook = FLObjectGoneHook.load(std::memory_order_acquire)) Hook(this);
  }
};

// A getter fills Value and says whether the object was of the bound class;
// a setter on an object of another class does nothing.
template <class V>
using TFLGetter = std::function<bool(TFLObject*, V&)>;
template <class V>
using TFLSetter = std::function<void(TFLObject*, const V&)>;

namespace fl_detail {

// Getter of class C for values of type V: either V C::Get() or void C::Get(V&),
// a member or any callable taking C&. False when the object is no C.
template <class C, class V, class G>
TFLGetter<V> BindGetter(G Get) {
  return [Get](TFLObject* Object, V& Value) {
    C* Target = dynamic_cast<C*>(Object);
    if (!Target) return false;
    if constexpr (std::is_invocable_v<G&, C&, V&>)
      std::invoke(Get, *Target, Value);
    else
      Value = std::invoke(Get, *Target);
    return true;
  };
}

// Setter of class C: void C::Set(V), void C::Set(const V&) or void C::Set(V&).
template <class C, class V, class S>
TFLSetter<V> BindSetter(S Set) {
  return [Set](TFLObject* Object, const V& Value) {
    C* Target = dynamic_cast<C*>(Object);
    if (!Target) return;
    if constexpr (std::is_invocable_v<S&, C&, const V&>) {
      std::invoke(Set, *Target, Value);
    } else {
      V Copy(Value);
      std::invoke(Set, *Target, Copy);
    }
  };
}

}  // namespace fl_detail
