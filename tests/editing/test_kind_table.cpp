// Every row of the kind table has everything a kind needs: its folder
// and page file, a registered factory that makes that kind, its schema built
// at start-up, its property page found by its type name, its menu item and
// the item's text in every catalogue.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "common/tree_paths.h"
#include "core/uFileLoader.h"
#include "core/uPoCatalog.h"
#include "editing/page_test_helpers.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "shell/uMainForm.h"

namespace {

const std::filesystem::path SourceRoot = treepaths::SourceDir;

std::string Lower(std::string_view S) {
  std::string L(S);
  for (char& C : L) C = char(std::tolower(static_cast<unsigned char>(C)));
  return L;
}

using KindTable = edtest::TPageEnv;

TEST_F(KindTable, EveryKindHasItsFolderFactorySchemaPageMenuItemAndTexts) {
  ASSERT_TRUE(std::filesystem::is_directory(SourceRoot / "instruments" / "kinds")) << SourceRoot;
  std::map<TKindMenu, QMenu*> MenuOfGroup;
  std::set<QMenu*> Menus;
  for (const TElementKindInfo& K : ElementKinds) {
    SCOPED_TRACE(std::string(K.TypeName));
    EXPECT_TRUE(std::filesystem::is_directory(SourceRoot / "instruments" / "kinds" / Lower(K.Id)));
    EXPECT_TRUE(
        std::filesystem::is_regular_file(SourceRoot / "editing" / "pages" / ("uEE" + std::string(K.Id) + ".cpp")));

    // The factory makes an element of this kind, bound to the schema built for
    // its section.
    const TElemCreateFn Create = ElementFactory(K.TypeName);
    ASSERT_NE(Create, nullptr);
    TLXElement* E = Create();
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(E->TypeName, K.TypeName);
    EXPECT_EQ(E->Kind, K.Kind);
    EXPECT_EQ(dynamic_cast<TLXAnimElement*>(E) != nullptr, K.AnimBase);
    TFLSet* Schema = TFileLoad::SetNamed(std::string(K.Section));
    ASSERT_NE(Schema, nullptr);
    EXPECT_EQ(E->LXFileLoadSet, Schema);
    // The frame-width column: 4 for a kind whose schema has neither a frame
    // colour nor a frame width, 6 otherwise; a new instrument starts with it.
    const bool FrameEntries = std::any_of(Schema->Entries.begin(), Schema->Entries.end(), [](const auto& Entry) {
      return Entry->Key == sKeyFrameColor || Entry->Key == sKeyFrameWidth;
    });
    EXPECT_EQ(K.FrameWidth, FrameEntries ? 6 : 4);
    EXPECT_EQ(E->FrameWidth, K.FrameWidth);

    // The editor finds the kind's built page by the element's type name.
    TEEPage* Page = EELXControls.Find(TEELXControls::PageName(K));
    ASSERT_NE(Page, nullptr);
    EXPECT_NE(Page->Listing(), nullptr);
    EXPECT_EQ(E->GetEditListing(), Page->Listing());
    E->Free();

    // One menu item makes the kind; the kinds of one group share a menu.
    const auto Actions = MainForm->findChildren<QAction*>(QString::fromUtf8(K.MenuItem.data(), K.MenuItem.size()));
    ASSERT_EQ(Actions.size(), 1);
    QAction* Item = Actions.front();
    EXPECT_EQ(Item->data().toString().toStdString(), K.ClassName);
    EXPECT_EQ(Item->text(), K.MenuText->Q());
    auto* Menu = qobject_cast<QMenu*>(Item->parent());
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(Menu->actions().indexOf(Item), K.MenuPos);
    auto [At, New] = MenuOfGroup.emplace(K.Menu, Menu);
    EXPECT_EQ(At->second, Menu);
    if (New) {
      EXPECT_TRUE(Menus.insert(Menu).second) << "two groups in one menu";
    }

    for (const char* Code : CatalogueCodes) {
      const TPoCatalog* Cat = BuiltInCatalogue(std::string("Lumatra.") + Code);
      ASSERT_NE(Cat, nullptr) << Code;
      const TPoCatalog::TEntry* Entry = Cat->Entry(K.MenuText->Key());
      ASSERT_NE(Entry, nullptr) << Code;
      EXPECT_FALSE(Entry->Translation.empty()) << Code;
    }
  }
  // No menu holds items besides the kinds'.
  size_t Items = 0;
  for (QMenu* Menu : Menus) Items += size_t(Menu->actions().size());
  EXPECT_EQ(Items, ElementKinds.size());
}

// Loading reads a section into the first set whose name its header line
// begins with (TFileLoad::FindSet): a name that began another would take the
// other's sections whenever it was registered first. The sets of the started
// program: the kinds', the ports', the web view's and the project file's own.
TEST_F(KindTable, NoSectionNameBeginsAnother) {
  for (const auto& A : FLSetList)
    for (const auto& B : FLSetList)
      if (A != B) {
        EXPECT_FALSE(B->Name.starts_with(A->Name)) << A->Name << " begins " << B->Name;
      }
}

}  // namespace
