// The form translator's branch for data grids: every column whose title the language file
// knows gets the translated title, then the language font for its cells and its title. With
// the Turkish language file the titles stay and only the font rule runs (which leaves the
// fonts as they are for that file).
//
// The branch is registered for the program's grid and for the platform grid class. The
// linker keeps this unit in every program that links the library (see CMakeLists.txt).
#include "dklib/core/general/FileSearchU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DBGrids.h"

#include <QPointer>

namespace {

// The language font's name, when the translator applies one.
void ApplyLanguageFont(const TFileSearch *ATranslator, TFont &AFont) {
  if (ATranslator->IsTurkceFile())
    return;
  const QString Name = Trim(ATranslator->LngFontName);
  if (!Name.isEmpty())
    AFont.Name = Name;
}

bool TranslateGridColumns(TComponent *AComponent, const TTrsContext &AContext) {
  auto *Grid = dynamic_cast<TDBGrid *>(AComponent);
  TFileSearch *T = AContext.Translator;
  if (!Grid || !T)
    return false;
  QPointer<TDBGrid> Guard(Grid);
  for (int I = 0; I < Grid->Columns().Count(); ++I) {
    TColumn *C = Grid->Columns().Items(I);
    const QString Caption = C->Title().Caption();
    if (Caption.isEmpty() || T->Find(TFileSearch::TrsEncode(Caption), false).isEmpty())
      continue;
    if (!AContext.TurkceOnly) {
      // The title; putting the original back finds the column again only while it is there.
      const QString New =
          T->TranslateText(Caption, Grid, AContext.Recorder, [Guard, C, Caption](const RTranslatedObject &) {
            if (!Guard)
              return;
            for (int J = 0; J < Guard->Columns().Count(); ++J)
              if (Guard->Columns().Items(J) == C) {
                C->Title().SetCaption(Caption);
                return;
              }
          });
      if (New != Caption)
        C->Title().SetCaption(New);
    }
    TFont F = C->Font();
    ApplyLanguageFont(T, F);
    if (!(F == C->Font()))
      C->SetFont(F);
    TFont TF = C->Title().Font();
    ApplyLanguageFont(T, TF);
    if (!(TF == C->Title().Font()))
      C->Title().SetFont(TF);
  }
  return true;
}

} // namespace

// Referenced by the library's link options, so that every program keeps the registration.
extern const bool gDKRXDBGridTranslation;
const bool gDKRXDBGridTranslation = [] {
  TTrsClassHandler H;
  H.Translate = TranslateGridColumns;
  TFileSearch::RegisterClassHandler(QStringLiteral("TDKRXDBGrid"), H);
  TFileSearch::RegisterClassHandler(QStringLiteral("TDBGrid"), H);
  return true;
}();
