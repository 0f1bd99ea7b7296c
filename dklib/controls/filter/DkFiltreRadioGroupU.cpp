#include "dklib/controls/filter/DkFiltreRadioGroupU.h"

#include "dklib/core/general/FileSearchU.h"
#include "platform/rtl/SysUtils.h"

TDkFiltreRadioGroup::TDkFiltreRadioGroup(TComponent *AOwner)
    : TRadioGroup(AOwner), FSQLValues(std::make_unique<TStringList>()) {
  SetParentBackground(true);
}

TDkFiltreRadioGroup::~TDkFiltreRadioGroup() { Destroying(); }

QString TDkFiltreRadioGroup::GetTanim() const {
  return DkFiltreTanim(QStringLiteral("Dolmatek TDkFiltreRadio"), QStringLiteral("29.06.2005"));
}

QString TDkFiltreRadioGroup::SelectedSQL() const {
  const int I = ItemIndex();
  if (I < 0 || I >= FSQLValues->Count() || Trim(FSQLValues->Get(I)).isEmpty())
    return QString();
  return FSQLValues->Get(I);
}

QString TDkFiltreRadioGroup::GetFilterCode(const QString &AFiltreGrubu) const {
  if (FFiltreGrubu != AFiltreGrubu)
    return QString();
  const QString S = SelectedSQL();
  return S.isEmpty() ? QString() : QStringLiteral(" AND ") + S;
}

std::unique_ptr<TDkFilterServiceCriteria> TDkFiltreRadioGroup::GetFilterCodeEx(const QString &AFieldName,
                                                                               const QString &AFilterGroup) {
  if (FFiltreGrubu != AFilterGroup)
    return nullptr;
  return DkFiltreSQLKriter(SelectedSQL(), AFieldName);
}

// --- The translator's branch for radio groups: their items. The registry compares exact
// class names, so the plain radio group and ours are both registered; putting the original
// texts back rebuilds the buttons through the Items property as well.

namespace {

void RegisterRadioGroupTranslation() {
  TTrsClassHandler H;
  H.Translate = [](TComponent *C, const TTrsContext &Ctx) {
    if (Ctx.TurkceOnly || !Ctx.Translator)
      return false;
    Ctx.Translator->TranslateStringsProp(C->QtObject(), QStringLiteral("Items"), Ctx.Recorder);
    return true;
  };
  TFileSearch::RegisterClassHandler(QStringLiteral("TDkFiltreRadioGroup"), H);
  TFileSearch::RegisterClassHandler(QStringLiteral("TRadioGroup"), H);
}

} // namespace

// Kept in every program that links the controls (see dklib/controls/CMakeLists.txt): the
// plain radio group's branch must be there also where no filter radio group is made.
extern const bool gDkFiltreRadioGroupTranslation;
const bool gDkFiltreRadioGroupTranslation = (RegisterRadioGroupTranslation(), true);
