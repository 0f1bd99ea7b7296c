// Unit Genel: the special-code picker behind the special-code buttons of cards and list
// filters.
#include "misafira/shell/GenelU.h"
#include "misafira/shell/GenelYardimci.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkTempDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/Fields.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/TypInfo.h"

#include <memory>

namespace Genel {

void OzelKodSec(TForm *Owner, TDataSet *Query, const QString &Tablo, TControl *Kontrol, const QString &Alan,
                const QString &EkSart) {
  TDkZenvaraGenelCmp *G = Ic::GenelBilesen();
  TD_Genel *DM = Ic::VeriModulu();
  if (!AnaF || !AnaF->ListOZELKOD || !AnaF->PanelOZELKODU)
    throw Exception(QStringLiteral("Ana form oluşturulmamış."));

  // 1. A hidden combo that takes the values.
  auto Combo = std::make_unique<TComboBox>(Owner);
  if (Owner)
    Combo->SetParent(Owner);
  Combo->SetVisible(false);

  // 2. The query's own connection when it is a query of the database (not a local
  // scratch table), else the hotel database.
  TADConnection *Baglanti = DM->Ana_DB;
  if (auto *Q = dynamic_cast<TADQuery *>(Query); Q && !dynamic_cast<TDkTempData *>(Query) && Q->Connection())
    Baglanti = Q->Connection();

  // 3. The distinct values of the column (table, column and condition are program texts).
  G->ComboVeriAktar(Baglanti,
                    QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL %3 GROUP BY %1 ORDER BY 1")
                        .arg(Alan, Tablo, EkSart),
                    {Combo.get()}, false, nullptr);

  // 4. The main form's list: one choice for a query, several otherwise.
  TListBox *Liste = AnaF->ListOZELKOD;
  Liste->SetMultiSelect(Query == nullptr);
  Liste->Items().Assign(&Combo->Items());

  // 5. The panel; on OK the chosen value goes into the column or the control.
  if (G->PanelFormGoster(AnaF->PanelOZELKODU, G->_(QStringLiteral("Özel Kodu")), true, true, false) == mrOk &&
      Liste->ItemIndex() >= 0) {
    const QString Secilen = Liste->Items().Strings(Liste->ItemIndex());
    if (Query) {
      if (Query->State() != dsEdit && Query->State() != dsInsert)
        Query->Edit();
      Query->FieldByName(Alan)->SetAsString(Secilen);
    } else if (Kontrol) {
      SetPropValue(Kontrol, QStringLiteral("Text"), Secilen);
    }
  }
  // 6. The combo goes with the unique pointer.
}

} // namespace Genel
