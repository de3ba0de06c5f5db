/*
 * Keeps a list of setters, each tied to an owner object, and runs them again when the language
 * changes. Binding a text sets it at once and stores the setter; LangApplyAll later walks the list
 * and fetches each text anew. Owners are held weakly, so entries of destroyed controls go stale
 * and are pruned now and then. The list has no lock and belongs to the GUI thread.
 */
#include "widgets/uLangBind.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <vector>

#include "core/uPoCatalog.h"
#include "core/uResString.h"
#include "widgets/uTextFit.h"

namespace {

// Text is null for a refresh callback. Otherwise it points to the caller's object, which must
// outlive the binding.
struct TBinding {
  QPointer<QObject> Owner;
  const TResString* Text;
  std::function<void(const QString&)> Set;
};

// Only the GUI thread binds and applies.
std::vector<TBinding>& Bindings() {
  static std::vector<TBinding> B;
  return B;
}
// List size at which the next bind prunes. It is reset to twice the survivors, at least 64: with
// 100 left the next sweep comes at 200, so binding stays cheap on average.
size_t PruneAt = 64;

void Prune() {
  auto& B = Bindings();
  std::erase_if(B, [](const TBinding& X) { return X.Owner.isNull(); });
  PruneAt = std::max<size_t>(64, B.size() * 2);
}

}  // namespace

void LangBind(QObject* Owner, const TResString& Text, std::function<void(const QString&)> Set) {
  if (!Owner || !Set) return;
  Set(Text.Q());
  auto& B = Bindings();
  if (B.size() >= PruneAt) Prune();
  B.push_back({Owner, &Text, std::move(Set)});
}

void LangOnSwitch(QObject* Owner, std::function<void()> Refresh) {
  if (!Owner || !Refresh) return;
  auto& B = Bindings();
  if (B.size() >= PruneAt) Prune();
  B.push_back({Owner, nullptr, [R = std::move(Refresh)](const QString&) { R(); }});
}

int LangWidest(const TResString& Text, const QFontMetrics& Metrics) {
  int W = Metrics.horizontalAdvance(QString::fromUtf8(Text.German()));
  // A catalogue that is absent or lacks the key adds nothing, so the German width is the minimum.
  for (const char* Code : CatalogueCodes)
    if (const TPoCatalog* Cat = BuiltInCatalogue(std::string("Lumatra.") + Code))
      if (const std::string* T = Cat->Find(Text.Key()))
        W = std::max(W, Metrics.horizontalAdvance(QString::fromStdString(*T)));
  return W;
}

void LangBindLabel(QLabel* L, const TResString& Text) {
  LangBindText(L, Text);
  L->adjustSize();
  L->resize(std::max(L->width(), LangWidest(Text, L->fontMetrics()) + 2 * L->margin() + 2), L->height());
  // The font it was measured with may not be the one it is shown in.
  GrowToText(L);
}

void LangBindText(QWidget* W, const TResString& Text) {
  // The setters may capture the raw pointer because the same widget is the owner, and a dead
  // owner's setter is not called.
  if (auto* L = qobject_cast<QLabel*>(W))
    LangBind(L, Text, [L](const QString& S) { L->setText(S); });
  else if (auto* Btn = qobject_cast<QAbstractButton*>(W))
    LangBind(Btn, Text, [Btn](const QString& S) { Btn->setText(S); });
  else if (auto* E = qobject_cast<QLineEdit*>(W))
    LangBind(E, Text, [E](const QString& S) { E->setText(S); });
  else if (auto* G = qobject_cast<QGroupBox*>(W))
    LangBind(G, Text, [G](const QString& S) { G->setTitle(S); });
  else if (auto* M = qobject_cast<QMenu*>(W))
    LangBind(M, Text, [M](const QString& S) { M->setTitle(S); });
  else
    LangBindTitle(W, Text);
}

void LangBindHint(QWidget* W, const TResString& Text) {
  LangBind(W, Text, [W](const QString& S) { W->setToolTip(S); });
}

void LangBindTitle(QWidget* W, const TResString& Text) {
  LangBind(W, Text, [W](const QString& S) { W->setWindowTitle(S); });
}

void LangBindAction(QAction* A, const TResString& Text) {
  LangBind(A, Text, [A](const QString& S) { A->setText(S); });
}

void LangApplyAll() {
  Prune();
  // A setter may create controls that bind; walk a copy.
  const std::vector<TBinding> Now = Bindings();
  // The owner is checked again right before each call, since an earlier setter may have destroyed
  // it.
  for (const TBinding& X : Now)
    if (!X.Owner.isNull()) X.Set(X.Text ? X.Text->Q() : QString());
}

size_t LangBindingCount() {
  Prune();
  return Bindings().size();
}
