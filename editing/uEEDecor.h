#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "editing/uPropertyEditor.h"

// Colour and font entries, titles, the separator line, the labelled check
// box and the description text.

// A colour as text, a swatch and a colour dialog.
class TEEEFarbe : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEFarbe();
  QString CaptionCopy;
  QLabel* Caption = nullptr;
  TCommitLineEdit* Field = nullptr;
  TEESwatch* Swatch = nullptr;
  TRibbonButton* Arrow = nullptr;
  TColor DialogColor = clBlack;  // the colour the dialog opens with
  TFLGetter<TColor> Getter;
  TFLSetter<TColor> Setter;

  static TEEEFarbe* Add(const QString& ACaption, TFLGetter<TColor> Get, TFLSetter<TColor> Set);
  template <class C, class G, class S>
  static TEEEFarbe* Add(const QString& ACaption, G Get, S Set) {
    return Add(ACaption, fl_detail::BindGetter<C, TColor>(Get), fl_detail::BindSetter<C, TColor>(Set));
  }
  void LoadFromElement(TFLObject* Object) override;

 private:
  void StoreTyped();
  void OpenDialog();
};

// A font: name, size, colour swatch and font dialog.
class TEEEFont : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEFont();
  QString CaptionCopy;
  QLabel* Caption = nullptr;
  TCommitLineEdit* NameField = nullptr;
  TCommitLineEdit* SizeField = nullptr;
  TEESwatch* Swatch = nullptr;
  TRibbonButton* Arrow = nullptr;
  TFLFont DialogFont;  // the font dialog's font
  QString ShownSize;   // what the size field showed when the font was loaded
  TFLGetter<TFLFont> Getter;
  TFLSetter<TFLFont> Setter;

  static TEEEFont* Add(const QString& ACaption, TFLGetter<TFLFont> Get, TFLSetter<TFLFont> Set);
  template <class C, class G, class S>
  static TEEEFont* Add(const QString& ACaption, G Get, S Set) {
    return Add(ACaption, fl_detail::BindGetter<C, TFLFont>(Get), fl_detail::BindSetter<C, TFLFont>(Set));
  }
  void LoadFromElement(TFLObject* Object) override;
  // The colour a swatch shows for a font colour.
  static TColor SwatchColor(TColor FontColor) { return FontColor == clDefault ? clBlack : FontColor; }

 private:
  void StoreTyped();
  void OpenFontDialog();
  void OpenColorDialog();
  void ShowFont(TFLObject* On);
  void Store(TFLObject* Target);
};

// A bold title.
class TEEETitel : public TEEEintrag {
  Q_OBJECT

 public:
  TEEETitel();
  QString CaptionCopy;
  QLabel* Caption = nullptr;

  static TEEETitel* Add(const QString& ACaption);

 protected:
  void Dress(const QString& ACaption, bool Bold);
};

// A bold title followed by the number of the item its sub-listing edits.
class TEEEIndexTitel : public TEEETitel {
  Q_OBJECT

 public:
  static TEEEIndexTitel* Add(const QString& ACaption);
  void LoadFromElement(TFLObject* Object) override;
};

// A section title, not bold.
class TEEESubTitel : public TEEETitel {
  Q_OBJECT

 public:
  static TEEESubTitel* Add(const QString& ACaption);
};

// The page title with the "active" box; the bound Boolean is its negation.
class TEEETitelActive : public TEEEintrag {
  Q_OBJECT

 public:
  TEEETitelActive();
  QString CaptionCopy;
  QLabel* Caption = nullptr;
  QCheckBox* Check = nullptr;
  TFLGetter<bool> Getter;
  TFLSetter<bool> Setter;

  static TEEETitelActive* Add(const QString& ACaption, TFLGetter<bool> Get, TFLSetter<bool> Set);
  template <class C, class G, class S>
  static TEEETitelActive* Add(const QString& ACaption, G Get, S Set) {
    return Add(ACaption, fl_detail::BindGetter<C, bool>(Get), fl_detail::BindSetter<C, bool>(Set));
  }
  void LoadFromElement(TFLObject* Object) override;

 private:
  void ShowActive(bool Active);
  void Toggled();
};

// A separator line, one pixel high.
class TEEELinie : public TEEEintrag {
  Q_OBJECT

 public:
  TEEELinie();
  TShape* Line = nullptr;
  static TEEELinie* Add();
};

// A caption and a check box.
class TEEEAuswahlFeld : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEAuswahlFeld();
  QLabel* Caption = nullptr;
  QCheckBox* Check = nullptr;
  TFLGetter<bool> Getter;
  TFLSetter<bool> Setter;

  static TEEEAuswahlFeld* Add(const QString& ACaption, const QString& CheckText, TFLGetter<bool> Get,
                              TFLSetter<bool> Set);
  template <class C, class G, class S>
  static TEEEAuswahlFeld* Add(const QString& ACaption, const QString& CheckText, G Get, S Set) {
    return Add(ACaption, CheckText, fl_detail::BindGetter<C, bool>(Get), fl_detail::BindSetter<C, bool>(Set));
  }
  void LoadFromElement(TFLObject* Object) override;
  virtual void StoreToElement();
};

// A read-only text of the given height.
class TEEEBeschreibung : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEBeschreibung();
  QPlainTextEdit* Memo = nullptr;
  static TEEEBeschreibung* Add(int AHeight, const QString& Text);
  // CR LF and a lone CR both end a line.
  static QString Lines(const QString& Text);
};
