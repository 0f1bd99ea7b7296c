// TAnaF: the record-information pop-up of the record navigators ("Diğer Kayıt Bilgileri").
#include "misafira/shell/AnaFormU.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkPopupU.h"
#include "platform/db/DB.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"

void TAnaF::DBNavigatorUserButtonOnClick(TObject *Sender) {
  auto *Buton = dynamic_cast<TUserSpeedButton *>(Sender);
  TDkDBNavigator *Nav = Buton ? Buton->Navigator() : nullptr;
  if (!Nav)
    return;
  // 1. The title alone; the rows unbound and loose.
  const struct {
    TPanel *Row;
    const char *Text;
  } Satirlar[] = {{PanelBLKODU, "DBTextBLKODU"},
                  {PanelKAYDEDEN, "DBTextKAYDEDEN"},
                  {PanelKAYITTRH, "DBTextKAYITTRH"},
                  {PanelDEGISTIREN, "DBTextDEGISTIREN"},
                  {PanelDEGTRH, "DBTextDEGTRH"}};
  PanelDbNav->SetHeight(25);
  for (const auto &S : Satirlar) {
    auto *T = dynamic_cast<TDBText *>(TComponent::FindComponent(QString::fromLatin1(S.Text)));
    T->SetDataField(QString());
    T->SetDataSource(nullptr);
    S.Row->SetAlign(alNone);
  }
  // 2. The navigator and its dataset.
  DbNavNavigator = Nav;
  TDataSource *Kaynak = Nav->DataSource();
  TDataSet *Ds = Kaynak ? Kaynak->DataSet() : nullptr;
  // 3. Each row shows the first of its fields the dataset has.
  const QStringList Adaylar[] = {{Nav->Dk_BlKodu()},
                                 {QStringLiteral("KAYDEDEN")},
                                 {QStringLiteral("KAYITTARIHI"), QStringLiteral("KAYIT_TARIHI")},
                                 {QStringLiteral("DEGISTIREN")},
                                 {QStringLiteral("DEGISTIRMETARIHI"), QStringLiteral("DEGISTIRME_TARIHI")}};
  for (int I = 0; I < 5; ++I) {
    TPanel *Row = Satirlar[I].Row;
    auto *T = dynamic_cast<TDBText *>(TComponent::FindComponent(QString::fromLatin1(Satirlar[I].Text)));
    T->setText(QString(24, QLatin1Char('.')));
    T->SetDataSource(Kaynak);
    QString Alan;
    if (Ds)
      for (const QString &Aday : Adaylar[I])
        if (!Aday.isEmpty() && Ds->FindField(Aday)) {
          Alan = Aday;
          break;
        }
    if (Alan.isEmpty()) {
      Row->SetVisible(false);
      continue;
    }
    T->SetDataField(Alan);
    Row->SetVisible(true);
    Row->SetTop(PanelDbNav->Height());
    Row->SetAlign(alTop);
    PanelDbNav->SetHeight(PanelDbNav->Height() + Row->Height() + 6);
  }
  // 4. Above the navigator, right edges in line, inside the work area.
  const QSize Boyut(PanelDbNav->Width(), PanelDbNav->Height());
  QPoint Nokta = DkPopupDBNav->ControlPositionAyarla(Nav, Boyut, 1);
  Nokta.rx() -= PanelDbNav->Width() - Nav->Width();
  Nokta = DkPopupDBNav->PositionTasmaAyarla(Nokta, Boyut);
  DkPopupDBNav->ShowPopup(PanelDbNav, Nokta);
}
