/*
 * Lets child widgets follow their parent's size without a layout. SetAnchors finds or creates one
 * keeper object among the parent's children, which stores the child's distances to the parent's
 * four edges as they are at that moment. The keeper filters the parent's events, and on a resize
 * it computes the children's geometry from those stored distances.
 */
#include "shell/uAnchors.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

struct TAnchored {
  // Becomes null when the child is deleted, so Apply can skip the entry.
  QPointer<QWidget> Child;
  Qt::Edges Edges;
  int Left, Top, Right, Bottom;  // distances from the parent's edges
  int Width, Height;
};

// One per parent: re-places the anchored children after every resize.
class TAnchorKeeper : public QObject {
 public:
  explicit TAnchorKeeper(QWidget* Parent) : QObject(Parent), FParent(Parent) { Parent->installEventFilter(this); }

  void Set(QWidget* Child, Qt::Edges Edges) {
    const QRect G = Child->geometry();
    // QRect::right() is left + width - 1, hence the extra 1: in a parent 200 wide, a child at 150
    // with width 40 has right() 189 and Right 10. At parent width 300, anchored right only, X
    // becomes 300 - 10 - 40 = 250.
    const TAnchored A{
        Child,     Edges,     G.left(), G.top(), FParent->width() - G.right() - 1, FParent->height() - G.bottom() - 1,
        G.width(), G.height()};
    for (TAnchored& Old : FItems)
      if (Old.Child == Child) {
        Old = A;
        return;
      }
    FItems.push_back(A);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == FParent && Event->type() == QEvent::Resize) Apply();
    return false;
  }

 private:
  void Apply() {
    const int PW = FParent->width(), PH = FParent->height();
    for (const TAnchored& A : FItems) {
      // A child moved to another parent is no longer kept here.
      if (!A.Child || A.Child->parentWidget() != FParent) continue;
      int X = A.Left, W = A.Width, Y = A.Top, H = A.Height;
      const bool L = A.Edges & Qt::LeftEdge, R = A.Edges & Qt::RightEdge;
      const bool T = A.Edges & Qt::TopEdge, B = A.Edges & Qt::BottomEdge;
      if (L && R)
        W = PW - A.Left - A.Right;
      else if (R)
        X = PW - A.Right - A.Width;
      if (T && B)
        H = PH - A.Top - A.Bottom;
      else if (B)
        Y = PH - A.Bottom - A.Height;
      A.Child->setGeometry(X, Y, std::max(W, 0), std::max(H, 0));
    }
  }

  QWidget* FParent;
  std::vector<TAnchored> FItems;
};

}  // namespace

void SetAnchors(QWidget* Child, Qt::Edges Edges) {
  QWidget* Parent = Child ? Child->parentWidget() : nullptr;
  if (!Parent) return;
  TAnchorKeeper* Keeper = nullptr;
  for (QObject* Object : Parent->children())
    if ((Keeper = dynamic_cast<TAnchorKeeper*>(Object))) break;
  if (!Keeper) Keeper = new TAnchorKeeper(Parent);
  Keeper->Set(Child, Edges);
}
