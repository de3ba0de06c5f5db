/*
 * Declares the property-page entries whose value is a string: plain text, input and output
 * definitions, and variants with a check box for a second, boolean value. Page code calls a static
 * Add, which returns the entry with its accessors bound; from then on LoadFromElement fills the
 * widgets and the private store methods write the user's changes back. The box variants share
 * loading and storing through a common base and differ in caption, color and sign.
 */
#pragma once
#include <QCheckBox>
#include <QLabel>
#include <string>

#include "editing/uPropertyEditor.h"

// The text entries and the channel entries (an element's definition).

// A caption and a text field.
class TEEEZeichenfeld : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEZeichenfeld();
  QLabel* Caption = nullptr;
  TCommitLineEdit* Field = nullptr;
  // The getter reports through its bool result whether it delivered a value; the string comes back
  // through the reference argument.
  TFLGetter<std::string> Getter;
  TFLSetter<std::string> Setter;

  static TEEEZeichenfeld* Add(const QString& ACaption, TFLGetter<std::string> Get, TFLSetter<std::string> Set);
  // C cannot be deduced from the arguments, so callers name it, as in Add<C>(Caption, Get, Set).
  // For the same reason the inner call without template arguments resolves to the overload above
  // and does not recurse.
  template <class C, class G, class S>
  static TEEEZeichenfeld* Add(const QString& ACaption, G Get, S Set) {
    return Add(ACaption, fl_detail::BindGetter<C, std::string>(Get), fl_detail::BindSetter<C, std::string>(Set));
  }
  void LoadFromElement(TFLObject* Object) override;

 private:
  // Runs when the field commits, by way of OnCommit.
  void Store();
};

// A caption, a text field and a check box.
class TEEEZeichenUAuswahl : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEZeichenUAuswahl();
  QLabel* Caption = nullptr;
  TCommitLineEdit* Field = nullptr;
  QCheckBox* Check = nullptr;
  TFLGetter<std::string> Getter;
  TFLSetter<std::string> Setter;
  // Text and flag have separate accessor pairs, so storing one does not write the other.
  TFLGetter<bool> BoolGetter;
  TFLSetter<bool> BoolSetter;

  static TEEEZeichenUAuswahl* Add(const QString& ACaption, const QString& CheckText, TFLGetter<std::string> Get,
                                  TFLSetter<std::string> Set, TFLGetter<bool> GetB, TFLSetter<bool> SetB);
  template <class C, class G, class S, class GB, class SB>
  static TEEEZeichenUAuswahl* Add(const QString& ACaption, const QString& CheckText, G Get, S Set, GB GetB, SB SetB) {
    return Add(ACaption, CheckText, fl_detail::BindGetter<C, std::string>(Get),
               fl_detail::BindSetter<C, std::string>(Set), fl_detail::BindGetter<C, bool>(GetB),
               fl_detail::BindSetter<C, bool>(SetB));
  }
  void LoadFromElement(TFLObject* Object) override;

 protected:
  // Binds on creation, captions on every run.
  static void Dress(TEEEZeichenUAuswahl* E, bool Created, const QString& ACaption, const QString& CheckText,
                    TFLGetter<std::string> Get, TFLSetter<std::string> Set, TFLGetter<bool> GetB, TFLSetter<bool> SetB);

 private:
  // The two store paths are kept apart: the field's commit runs StoreText, a click on the box runs
  // StoreCheck.
  void StoreText();
  void StoreCheck();
};

// An input definition with its "Zeigen" box.
class TEEEEingangUAuswahl : public TEEEZeichenUAuswahl {
  Q_OBJECT

 public:
  TEEEEingangUAuswahl();
  QLabel* Equals = nullptr;

  // Takes no captions because they come from the resource strings. This name hides the base's Add,
  // so the captioned form is not found through this class unless qualified.
  static TEEEEingangUAuswahl* Add(TFLGetter<std::string> Get, TFLSetter<std::string> Set, TFLGetter<bool> GetB,
                                  TFLSetter<bool> SetB);
  template <class C, class G, class S, class GB, class SB>
  static TEEEEingangUAuswahl* Add(G Get, S Set, GB GetB, SB SetB) {
    return Add(fl_detail::BindGetter<C, std::string>(Get), fl_detail::BindSetter<C, std::string>(Set),
               fl_detail::BindGetter<C, bool>(GetB), fl_detail::BindSetter<C, bool>(SetB));
  }
};

// An output channel with its "Zeigen" box.
class TEEEAusgangUAuswahl : public TEEEZeichenUAuswahl {
  Q_OBJECT

 public:
  TEEEAusgangUAuswahl();
  // Separate from the caption, so changing the caption's text on a later run leaves the arrows
  // alone.
  QLabel* Arrows = nullptr;

  static TEEEAusgangUAuswahl* Add(TFLGetter<std::string> Get, TFLSetter<std::string> Set, TFLGetter<bool> GetB,
                                  TFLSetter<bool> SetB);
  template <class C, class G, class S, class GB, class SB>
  static TEEEAusgangUAuswahl* Add(G Get, S Set, GB GetB, SB SetB) {
    return Add(fl_detail::BindGetter<C, std::string>(Get), fl_detail::BindSetter<C, std::string>(Set),
               fl_detail::BindGetter<C, bool>(GetB), fl_detail::BindSetter<C, bool>(SetB));
  }
};

// An input definition.
class TEEEEingang : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEEingang();
  QLabel* Caption = nullptr;
  QLabel* Equals = nullptr;
  TCommitLineEdit* Field = nullptr;
  TFLGetter<std::string> Getter;
  TFLSetter<std::string> Setter;

  static TEEEEingang* Add(TFLGetter<std::string> Get, TFLSetter<std::string> Set);
  template <class C, class G, class S>
  static TEEEEingang* Add(G Get, S Set) {
    return Add(fl_detail::BindGetter<C, std::string>(Get), fl_detail::BindSetter<C, std::string>(Set));
  }
  void LoadFromElement(TFLObject* Object) override;

 protected:
  // The shared part of both Add methods: takes or creates the entry and binds it on creation,
  // leaving caption and color to the caller.
  static TEEEEingang* AddEntry(TFLGetter<std::string> Get, TFLSetter<std::string> Set);

 private:
  void Store();
};

// An output channel: an input entry dressed as an output.
class TEEEAusgang : public TEEEEingang {
  Q_OBJECT

 public:
  // Returns the base type because the entry is created as a TEEEEingang. Code that must tell
  // outputs from inputs cannot rely on the object's class.
  static TEEEEingang* Add(TFLGetter<std::string> Get, TFLSetter<std::string> Set);
  // Needed again here: the Add above hides the base's overloads, and the base's template would
  // dress the entry as an input.
  template <class C, class G, class S>
  static TEEEEingang* Add(G Get, S Set) {
    return Add(fl_detail::BindGetter<C, std::string>(Get), fl_detail::BindSetter<C, std::string>(Set));
  }
};
