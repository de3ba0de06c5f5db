/*
 * Ties number fields to an object's values through one getter and one setter per field. Loading
 * turns the getter's value into text; a commit parses the text, calls the setter on the store
 * target and then reports through Changed. The three templates differ in which fields a commit
 * stores and in whether the accepted value is shown again. SelectIndex runs before each getter and
 * setter call, and a new accessor call has to keep that order.
 */
#pragma once
#include <QLabel>
#include <string>

#include "core/uConvert.h"
#include "editing/uPropertyEditor.h"

// The numeric entries: a pair with a label before each field, a single
// field, and two fields side by side; each for integers and for reals. They
// parse and validate; the setter applies the element's own limits.

namespace ee_detail {

// How a value of type V is shown and read.
template <class V>
struct TNumberForm;
// Text and Parse belong together: what Text shows has to be readable by Parse at the next commit.
// OK tells whether the text was a number, and callers drop the value when it is false.
template <>
struct TNumberForm<int> {
  static QString Text(int V) { return QString::number(V); }
  static int Parse(const QString& T, bool& OK) { return StrToIntCheck(T.toStdString(), OK); }
};
template <>
struct TNumberForm<double> {
  static QString Text(double V) { return QString::fromStdString(FloatToStrGeneral(V)); }
  static double Parse(const QString& T, bool& OK) { return StrToFloatCheck(T.toStdString(), OK); }
};

}  // namespace ee_detail

// ---------------------------------------------------------------- bases

// A caption, then a label and a field twice (position "X =", "Y =").
class TEEEPaarFeld : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEPaarFeld();
  QString CaptionCopy, FirstLabelCopy, SecondLabelCopy;
  QLabel* Caption = nullptr;
  QLabel* FirstLabel = nullptr;
  QLabel* SecondLabel = nullptr;
  TCommitLineEdit* FirstField = nullptr;
  TCommitLineEdit* SecondField = nullptr;

  // Run when a field finishes editing; Sender is that field.
  virtual void StoreToElement(QObject* Sender);
  void SetCaptions(const QString& ACaption, const QString& AFirst, const QString& ASecond);
};

// A caption and one field.
class TEEEEinfachFeld : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEEinfachFeld();
  QString CaptionCopy;
  QLabel* Caption = nullptr;
  TCommitLineEdit* ValueField = nullptr;

  virtual void StoreToElement(QObject* Sender);
  void SetCaption(const QString& ACaption);
};

// A caption, a field, a second caption and a second field (a range).
class TEEEDoppelFeld : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEDoppelFeld();
  QString CaptionCopy, SecondCaptionCopy;
  QLabel* Caption = nullptr;
  QLabel* SecondLabel = nullptr;
  TCommitLineEdit* FirstField = nullptr;
  TCommitLineEdit* SecondField = nullptr;

  virtual void StoreToElement(QObject* Sender);
  void SetCaptions(const QString& ACaption, const QString& ASecond);
};

// ---------------------------------------------------------------- typed kinds

template <class Self, class V, bool ReloadAlways>
class TEEENumPaar : public TEEEPaarFeld {
 public:
  // Each may be empty: without a getter the field is left alone on loading, without a setter a
  // commit stores nothing.
  TFLGetter<V> FirstGetter, SecondGetter;
  TFLSetter<V> FirstSetter, SecondSetter;

  static Self* Add(const QString& ACaption, const QString& AFirst, const QString& ASecond, TFLGetter<V> GetFirst,
                   TFLSetter<V> SetFirst, TFLGetter<V> GetSecond, TFLSetter<V> SetSecond) {
    // Read before TakeOrCreate, so that it describes this entry whatever that call does to the
    // mode.
    const bool Created = !ReuseMode;
    Self* E = TakeOrCreate<Self>();
    // A reused entry keeps the accessors it was created with and the ones passed now are dropped.
    // A rebuild can therefore change the captions but not the bindings.
    if (Created) {
      E->FirstGetter = std::move(GetFirst);
      E->FirstSetter = std::move(SetFirst);
      E->SecondGetter = std::move(GetSecond);
      E->SecondSetter = std::move(SetSecond);
    }
    E->SetCaptions(ACaption, AFirst, ASecond);
    return E;
  }
  // The caller names only C; the other types are deduced, and the wrapped accessors go to the
  // overload above.
  template <class C, class G1, class S1, class G2, class S2>
  static Self* Add(const QString& ACaption, const QString& AFirst, const QString& ASecond, G1 GetFirst, S1 SetFirst,
                   G2 GetSecond, S2 SetSecond) {
    return Add(ACaption, AFirst, ASecond, fl_detail::BindGetter<C, V>(GetFirst), fl_detail::BindSetter<C, V>(SetFirst),
               fl_detail::BindGetter<C, V>(GetSecond), fl_detail::BindSetter<C, V>(SetSecond));
  }

  void LoadFromElement(TFLObject* Object) override {
    Show(Object);
    Loaded(Object);
  }

  // Stores only the field that finished; a Sender other than FirstField counts as the second.
  // Changed runs even when the text did not parse.
  void StoreToElement(QObject* Sender) override {
    TFLObject* Target = StoreTarget();
    if (!Target) return;
    const bool First = Sender == FirstField;
    TCommitLineEdit* Field = First ? FirstField : SecondField;
    bool OK = false;
    const V Value = ee_detail::TNumberForm<V>::Parse(Field->text(), OK);
    const TFLSetter<V>& Set = First ? FirstSetter : SecondSetter;
    if (OK && Set) {
      SelectIndex(false);
      Set(Target, Value);
    }
    // The setter may have led to another store target, whose values must not be overwritten with
    // those of the old one. Show fills both fields, and it also runs after text that did not
    // parse, so a typed "abc" gives way to the element's value.
    if (ReloadAlways && Target == StoreTarget()) Show(Target);
    Changed(Target);
  }

 private:
  // A getter that returns false leaves its field's text as it was.
  void Show(TFLObject* Object) {
    V Value{};
    SelectIndex(false);
    if (FirstGetter && FirstGetter(Object, Value)) FirstField->Load(ee_detail::TNumberForm<V>::Text(Value));
    SelectIndex(false);
    if (SecondGetter && SecondGetter(Object, Value)) SecondField->Load(ee_detail::TNumberForm<V>::Text(Value));
  }
};

template <class Self, class V>
class TEEENumFeld : public TEEEEinfachFeld {
 public:
  TFLGetter<V> Getter;
  TFLSetter<V> Setter;

  static Self* Add(const QString& ACaption, TFLGetter<V> Get, TFLSetter<V> Set) {
    const bool Created = !ReuseMode;
    Self* E = TakeOrCreate<Self>();
    if (Created) {
      E->Getter = std::move(Get);
      E->Setter = std::move(Set);
    }
    E->SetCaption(ACaption);
    return E;
  }
  template <class C, class G, class S>
  static Self* Add(const QString& ACaption, G Get, S Set) {
    return Add(ACaption, fl_detail::BindGetter<C, V>(Get), fl_detail::BindSetter<C, V>(Set));
  }

  void LoadFromElement(TFLObject* Object) override {
    Show(Object);
    Loaded(Object);
  }

  // Text that does not parse stays in the field, since Show runs only after a store; Changed runs
  // either way.
  void StoreToElement(QObject*) override {
    TFLObject* Target = StoreTarget();
    if (!Target) return;
    bool OK = false;
    const V Value = ee_detail::TNumberForm<V>::Parse(ValueField->text(), OK);
    if (OK && Setter) {
      SelectIndex(false);
      Setter(Target, Value);
      // The field shows what the element accepted.
      if (Target == StoreTarget()) Show(Target);
    }
    Changed(Target);
  }

 private:
  void Show(TFLObject* Object) {
    V Value{};
    SelectIndex(false);
    if (Getter && Getter(Object, Value)) ValueField->Load(ee_detail::TNumberForm<V>::Text(Value));
  }
};

template <class Self, class V>
class TEEENumDoppel : public TEEEDoppelFeld {
 public:
  TFLGetter<V> FirstGetter, SecondGetter;
  TFLSetter<V> FirstSetter, SecondSetter;

  static Self* Add(const QString& ACaption, const QString& ASecond, TFLGetter<V> GetFirst, TFLSetter<V> SetFirst,
                   TFLGetter<V> GetSecond, TFLSetter<V> SetSecond) {
    const bool Created = !ReuseMode;
    Self* E = TakeOrCreate<Self>();
    if (Created) {
      E->FirstGetter = std::move(GetFirst);
      E->FirstSetter = std::move(SetFirst);
      E->SecondGetter = std::move(GetSecond);
      E->SecondSetter = std::move(SetSecond);
    }
    E->SetCaptions(ACaption, ASecond);
    return E;
  }
  template <class C, class G1, class S1, class G2, class S2>
  static Self* Add(const QString& ACaption, const QString& ASecond, G1 GetFirst, S1 SetFirst, G2 GetSecond,
                   S2 SetSecond) {
    return Add(ACaption, ASecond, fl_detail::BindGetter<C, V>(GetFirst), fl_detail::BindSetter<C, V>(SetFirst),
               fl_detail::BindGetter<C, V>(GetSecond), fl_detail::BindSetter<C, V>(SetSecond));
  }

  void LoadFromElement(TFLObject* Object) override {
    V Value{};
    SelectIndex(false);
    if (FirstGetter && FirstGetter(Object, Value)) FirstField->Load(ee_detail::TNumberForm<V>::Text(Value));
    SelectIndex(false);
    // Value may still hold the first number here, which does no harm because it is shown only when
    // the second getter succeeds.
    if (SecondGetter && SecondGetter(Object, Value)) SecondField->Load(ee_detail::TNumberForm<V>::Text(Value));
    Loaded(Object);
  }

  // Both fields, first then second; each only when it parses.
  void StoreToElement(QObject*) override {
    TFLObject* Target = StoreTarget();
    if (!Target) return;
    StoreField(Target, FirstField, FirstSetter);
    // Storing the first value may have changed the target. The second text belongs to the old
    // object, so the rest is skipped, Changed included.
    if (Target != StoreTarget()) return;
    StoreField(Target, SecondField, SecondSetter);
    // The field that did not finish was stored as well.
    FirstField->MarkStored();
    SecondField->MarkStored();
    Changed(Target);
  }

 private:
  // The two fields are independent: with "abc" and "20" the first is skipped and 20 still goes to
  // the second setter.
  void StoreField(TFLObject* Target, TCommitLineEdit* Field, const TFLSetter<V>& Set) {
    bool OK = false;
    const V Value = ee_detail::TNumberForm<V>::Parse(Field->text(), OK);
    if (!OK || !Set) return;
    SelectIndex(false);
    Set(Target, Value);
  }
};

// With ReloadAlways false the typed text stays in the field after a commit.
class TEEEIntPaar final : public TEEENumPaar<TEEEIntPaar, int, false> {};
// With ReloadAlways true both fields show the element's values again after a commit.
class TEEERealPaar final : public TEEENumPaar<TEEERealPaar, double, true> {};
class TEEEIntFeld final : public TEEENumFeld<TEEEIntFeld, int> {};
class TEEERealFeld final : public TEEENumFeld<TEEERealFeld, double> {};
class TEEEIntDoppel final : public TEEENumDoppel<TEEEIntDoppel, int> {};
class TEEERealDoppel final : public TEEENumDoppel<TEEERealDoppel, double> {};
