#pragma once
#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <string>
#include <vector>

#include "editing/uPropertyEditor.h"

// File and picture names with their dialogs, a fixed choice, the button
// that opens a sub-listing, a definition with colour and sub-listing, and a
// read-only table of values.

// Dialog settings owned by a listing's scroll box.
class TEEFileDialogObject : public QObject {
 public:
  explicit TEEFileDialogObject(QObject* Owner) : QObject(Owner) {}
  TEEFileDialog Settings;
};

// The open dialogs shared by all file and all picture entries; each made
// with the first entry of its kind.
extern QPointer<TEEFileDialogObject> FileOpenDialog;
extern QPointer<TEEFileDialogObject> PictureOpenDialog;

// A caption, a file name and an arrow button that opens a dialog.
class TEEEFileEntry : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEFileEntry();
  QString CaptionCopy;
  QLabel* Caption = nullptr;
  TCommitLineEdit* Field = nullptr;
  TRibbonButton* Arrow = nullptr;
  std::string FileName;
  TFLGetter<std::string> Getter;
  TFLSetter<std::string> Setter;

  void LoadFromElement(TFLObject* Object) override;
  virtual TEEFileDialog* Dialog() = 0;

 protected:
  template <class T>
  static T* AddFile(const QString& ACaption, TFLGetter<std::string> Get, TFLSetter<std::string> Set) {
    const bool Created = !ReuseMode;
    T* E = TakeOrCreate<T>();
    if (Created) {
      E->Getter = std::move(Get);
      E->Setter = std::move(Set);
    }
    E->CaptionCopy = EECaption(ACaption);
    E->Caption->setText(E->CaptionCopy);
    return E;
  }

 private:
  void StoreTyped();
  void OpenDialog();
};

// A file to write, with its own save dialog.
class TEEEDateiauswahl : public TEEEFileEntry {
  Q_OBJECT

 public:
  TEEEDateiauswahl();
  TEEFileDialogObject* SaveDialog = nullptr;
  TEEFileDialog* Dialog() override { return &SaveDialog->Settings; }
  static TEEEDateiauswahl* Add(const QString& ACaption, TFLGetter<std::string> Get, TFLSetter<std::string> Set);
  template <class C, class G, class S>
  static TEEEDateiauswahl* Add(const QString& ACaption, G Get, S Set) {
    return Add(ACaption, fl_detail::BindGetter<C, std::string>(Get), fl_detail::BindSetter<C, std::string>(Set));
  }
};

// A file to read.
class TEEEDateiOeffnen : public TEEEFileEntry {
  Q_OBJECT

 public:
  TEEEDateiOeffnen();
  TEEFileDialog* Dialog() override { return FileOpenDialog ? &FileOpenDialog->Settings : nullptr; }
  static TEEEDateiOeffnen* Add(const QString& ACaption, TFLGetter<std::string> Get, TFLSetter<std::string> Set);
  template <class C, class G, class S>
  static TEEEDateiOeffnen* Add(const QString& ACaption, G Get, S Set) {
    return Add(ACaption, fl_detail::BindGetter<C, std::string>(Get), fl_detail::BindSetter<C, std::string>(Set));
  }
};

// A picture file.
class TEEEBildDatei : public TEEEFileEntry {
  Q_OBJECT

 public:
  TEEEBildDatei();
  TEEFileDialog* Dialog() override { return PictureOpenDialog ? &PictureOpenDialog->Settings : nullptr; }
  static TEEEBildDatei* Add(const QString& ACaption, TFLGetter<std::string> Get, TFLSetter<std::string> Set);
  template <class C, class G, class S>
  static TEEEBildDatei* Add(const QString& ACaption, G Get, S Set) {
    return Add(ACaption, fl_detail::BindGetter<C, std::string>(Get), fl_detail::BindSetter<C, std::string>(Set));
  }
};

// A choice from a fixed list; the value is the item's index.
class TEEEAuswahlbox : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEAuswahlbox();
  QLabel* Caption = nullptr;
  QComboBox* Choice = nullptr;
  TFLGetter<int> Getter;
  TFLSetter<int> Setter;

  static TEEEAuswahlbox* Add(const QString& ACaption, const QStringList& Items, TFLGetter<int> Get, TFLSetter<int> Set);
  template <class C, class G, class S>
  static TEEEAuswahlbox* Add(const QString& ACaption, const QStringList& Items, G Get, S Set) {
    return Add(ACaption, Items, fl_detail::BindGetter<C, int>(Get), fl_detail::BindSetter<C, int>(Set));
  }
  void LoadFromElement(TFLObject* Object) override;

 private:
  void Store(int Index);
};

// A caption and an arrow button that opens a sub-listing.
class TEEESubLister : public TEEEintrag {
  Q_OBJECT

 public:
  TEEESubLister();
  QLabel* Caption = nullptr;
  TEESubListing* SubListing = nullptr;
  TRibbonButton* Arrow = nullptr;
  static TEEESubLister* Add(const QString& ACaption);
  void Open();
};

// A definition, its colour and a sub-listing in one row (a chart's curve).
class TEEEEingColSub : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEEingColSub();
  QLabel* Caption = nullptr;
  QLabel* Equals = nullptr;
  TCommitLineEdit* Field = nullptr;
  TEESwatch* Swatch = nullptr;
  TEESubListing* SubListing = nullptr;
  TRibbonButton* Arrow = nullptr;
  TColor DialogColor = clBlack;  // the colour last chosen in the dialog
  TFLGetter<std::string> Getter;
  TFLSetter<std::string> Setter;
  TFLGetter<TColor> ColorGetter;
  TFLSetter<TColor> ColorSetter;

  static TEEEEingColSub* Add(const QString& ACaption, TFLGetter<std::string> Get, TFLSetter<std::string> Set,
                             TFLGetter<TColor> GetColor, TFLSetter<TColor> SetColor);
  template <class C, class G, class S, class GC, class SC>
  static TEEEEingColSub* Add(const QString& ACaption, G Get, S Set, GC GetColor, SC SetColor) {
    return Add(ACaption, fl_detail::BindGetter<C, std::string>(Get), fl_detail::BindSetter<C, std::string>(Set),
               fl_detail::BindGetter<C, TColor>(GetColor), fl_detail::BindSetter<C, TColor>(SetColor));
  }
  void LoadFromElement(TFLObject* Object) override;
  void Open();

 private:
  void StoreTyped();
  void OpenDialog();
};

// A read-only two-column table of X and Y values; fills its listing.
class TEEEArrayViewer : public TEEEintrag {
  Q_OBJECT

 public:
  TEEEArrayViewer();
  TFLGetter<std::string> TitleGetter;
  TFLGetter<std::vector<double>> XGetter;
  TFLGetter<std::vector<double>> YGetter;
  QStringList FirstColumn, SecondColumn;
  QLabel* Title = nullptr;
  QTableWidget* Grid = nullptr;

  static TEEEArrayViewer* Add(TFLGetter<std::string> GetTitle, TFLGetter<std::vector<double>> GetX,
                              TFLGetter<std::vector<double>> GetY);
  template <class C, class GT, class GX, class GY>
  static TEEEArrayViewer* Add(GT GetTitle, GX GetX, GY GetY) {
    return Add(fl_detail::BindGetter<C, std::string>(GetTitle), fl_detail::BindGetter<C, std::vector<double>>(GetX),
               fl_detail::BindGetter<C, std::vector<double>>(GetY));
  }
  void LoadFromElement(TFLObject* Object) override;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // The texts into the grid; the first of each column is its title.
  void ShowColumns();
  // Until the first load the title and the column titles are the
  // entry's own texts, re-captioned by every Add.
  bool FLoaded = false;
};
