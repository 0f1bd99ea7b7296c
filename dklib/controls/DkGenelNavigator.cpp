// The record navigators of the forms take their images, hints and captions from the two
// shared navigators of the main form (16 and 32 pixels high).
#include "dklib/core/general/DkGenelU.h"

#include "platform/ui/DBCtrls.h"

#include <algorithm>

void TDkGenelCmp::NavigatorResimAktar(TDBNavigator *DestNav) {
  if (!DestNav)
    return;
  auto *Source = dynamic_cast<TDBNavigator *>(DestNav->Height() > 32 ? DBNavigator32 : DBNavigator16);
  if (!Source || Source == DestNav)
    return;
  DestNav->SetImages(Source->Images());
  // One less and back: the buttons take their images again.
  DestNav->SetFirstImageIndex(Source->FirstImageIndex() - 1);
  DestNav->SetFirstImageIndex(Source->FirstImageIndex());
  DestNav->SetHints(Source->Hints());
  DestNav->SetCaption(Source->Caption());
  const int Count = std::min(DestNav->ComponentCount(), Source->ComponentCount());
  for (int I = 0; I < Count; ++I) {
    auto *Dest = dynamic_cast<TNavButton *>(DestNav->Components(I));
    auto *From = dynamic_cast<TNavButton *>(Source->Components(I));
    if (!Dest || !From)
      continue;
    Dest->SetCaption(From->Caption());
    QFont F = Dest->Font();
    F.setBold(false);
    Dest->SetFont(F);
  }
  // Captions are shown once the buttons are wide enough for them.
  const auto FitCaptions = [DestNav](TObject *) {
    DestNav->ArrangeButtons();
    for (int I = 0; I < NavButtonCount; ++I)
      if (TNavButton *B = DestNav->Buttons(I); B->Visible()) {
        DestNav->SetShowCaptions(B->Width() >= 83);
        break;
      }
  };
  DestNav->OnResize = FitCaptions;
  FitCaptions(DestNav);
}
