/*
 * Keeps one table that pairs an event name with a function finding the handler slot inside an
 * object, and searches it by name. The table starts with events of the platform controls and grows
 * through RegisterNotifyEvent. Several rows may share a name, so a search goes on until a row's
 * class also fits the object.
 */
#include "dklib/script/host/DkEventPropsU.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <vector>

namespace DkEventProps {

namespace {

struct TEntry {
  QString Name;
  std::function<TNotifyEvent *(TObject *)> Field;
};

// The cast gives null for an object of another class, which sends the lookup on to the next row of
// that name.
template <class C> TEntry Of(const char *AName, TNotifyEvent C::*AEvent) {
  return {QLatin1String(AName), [AEvent](TObject *O) -> TNotifyEvent * {
            auto *X = dynamic_cast<C *>(O);
            return X ? &(X->*AEvent) : nullptr;
          }};
}

// Built on first use, so a registration made while other files' statics are still being set up
// finds the table ready.
std::vector<TEntry> &Entries() {
  static std::vector<TEntry> L{
      Of("OnClick", &TButton::OnClick),         Of("OnClick", &TSpeedButton::OnClick),
      Of("OnClick", &TCheckBox::OnClick),       Of("OnClick", &TRadioButton::OnClick),
      Of("OnClick", &TListBox::OnClick),        Of("OnClick", &TToolButton::OnClick),
      Of("OnClick", &TRadioGroup::OnClick),     Of("OnChange", &TEdit::OnChange),
      Of("OnChange", &TComboBox::OnChange),     Of("OnChange", &TMemo::OnChange),
      Of("OnChange", &TPageControl::OnChange),  Of("OnShow", &TTabSheet::OnShow),
      Of("OnShow", &TForm::OnShow),             Of("OnActivate", &TForm::OnActivate),
      Of("OnDestroy", &TForm::OnDestroy),
  };
  return L;
}

} // namespace

TNotifyEvent *FindNotifyEvent(TObject *AObject, const QString &AName) {
  if (!AObject)
    return nullptr;
  const QString Name = AName.trimmed();
  for (const TEntry &E : Entries())
    if (E.Name.compare(Name, Qt::CaseInsensitive) == 0)
      if (TNotifyEvent *F = E.Field(AObject))
        return F;
  return nullptr;
}

// The name is stored as given, while a lookup trims the wanted one. New rows go last, so an
// earlier row that fits wins.
void RegisterNotifyEvent(const QString &AName, std::function<TNotifyEvent *(TObject *)> AField) {
  Entries().push_back({AName, std::move(AField)});
}

} // namespace DkEventProps
