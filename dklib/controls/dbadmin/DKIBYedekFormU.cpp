#include "dklib/controls/dbadmin/DKIBYedekFormU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/dbadmin/DkDBAdminFormsU.h"
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"

#include <QProgressBar>

#include <memory>

using namespace DkDBAdminForms;

TDKIBYedekF::TDKIBYedekF(TComponent *AOwner, TDKIBYedek *AYedek) : TForm(AOwner), FYedek(AYedek) {
  Saat = [] { return Now(); };
  FormHazirla(this, QStringLiteral("DKIBYedekF"), 470, 250);
  SetCaption(FYedek->Caption);
  DKFormHeader1 = Baslik(this, FYedek->Caption);

  PanelAlt = Panel(this, this, QStringLiteral("PanelAlt"), alBottom);
  PanelAlt->SetHeight(41);
  BtnGeri = NewControl<TButton>(this, PanelAlt, "BtnGeri", 8, 8, 100, 25);
  BtnGeri->SetCaption(T(QStringLiteral("Geri")));
  BtnGeri->SetEnabled(false);
  BtnGeri->OnClick = [this](TObject *) { Geri(); };
  BtnKapat = NewControl<TButton>(this, PanelAlt, "BtnKapat", 362, 8, 100, 25);
  BtnKapat->SetCaption(T(QStringLiteral("Kapat")));
  BtnKapat->SetCancel(true);
  BtnKapat->OnClick = [this](TObject *) { Close(); };

  // The input panel.
  PanelGiris = Panel(this, this, QStringLiteral("PanelGiris"), alClient);
  LblKaynakDizin = NewControl<TLabel>(this, PanelGiris, "LblKaynakDizin", 16, 14, 300, 14);
  LblKaynakDizin->SetCaption(T(QStringLiteral("Kaynak Dizin")));
  EdtKaynakDizin = NewControl<TEdit>(this, PanelGiris, "EdtKaynakDizin", 16, 30, 438, 21);
  EdtKaynakDizin->SetReadOnly(true);
  EdtKaynakDizin->SetText(FYedek->KaynakDizin);
  LblHedefDizin = NewControl<TLabel>(this, PanelGiris, "LblHedefDizin", 16, 60, 300, 14);
  LblHedefDizin->SetCaption(T(QStringLiteral("Hedef Dizin")));
  EdtHedefDizin = NewControl<TEdit>(this, PanelGiris, "EdtHedefDizin", 16, 76, 438, 21);
  EdtHedefDizin->SetReadOnly(true);
  EdtHedefDizin->SetText(FYedek->HedefDizin);
  ChkUzerineYaz = NewControl<TCheckBox>(this, PanelGiris, "ChkUzerineYaz", 16, 108, 330, 20);
  ChkUzerineYaz->SetCaption(T(QStringLiteral("Hedef Dizin Mevcutsa Üzerine Yaz")));
  ChkUzerineYaz->SetChecked(FYedek->UzerineYaz);
  BtnYedekle = NewControl<TButton>(this, PanelGiris, "BtnYedekle", 354, 136, 100, 27);
  BtnYedekle->SetCaption(T(QStringLiteral("Yedekle")));
  BtnYedekle->SetDefault(true);
  BtnYedekle->OnClick = [this](TObject *) { Yedekle(); };

  // The progress panel.
  PanelIlerleme = Panel(this, this, QStringLiteral("PanelIlerleme"), alClient);
  PanelIlerleme->SetVisible(false);
  Animate1 = Animasyon(PanelIlerleme, 16, 16, 438);
  LblDurum = NewControl<TLabel>(this, PanelIlerleme, "LblDurum", 16, 44, 438, 64);
  LblDurum->SetAutoSize(false);
  LblDurum->SetWordWrap(true);
  LblDurum->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LblDurum2 = NewControl<TLabel>(this, PanelIlerleme, "LblDurum2", 16, 120, 438, 20);
  LblDurum2->SetAutoSize(false);
  QFont Bold = LblDurum2->font();
  Bold.setBold(true);
  LblDurum2->setFont(Bold);

  // Not while the backup runs.
  OnCloseQuery = [this](TObject *, bool &CanClose) { CanClose = !FCalisiyor; };
  SetActiveControl(BtnYedekle);
}

TDKIBYedekF::~TDKIBYedekF() = default;

QString TDKIBYedekF::T(const QString &AText) const { return Ceviri(FYedek->DkGenel, AText); }

void TDKIBYedekF::Goster(TDKIBYedek *AYedek) {
  std::unique_ptr<TDKIBYedekF> F(CreateForm<TDKIBYedekF>(nullptr, AYedek));
  F->ShowModal();
}

void TDKIBYedekF::Yedekle() {
  if (FCalisiyor)
    return;
  // 1. The progress panel; "Kapat" and "Geri" wait for the end.
  PanelGiris->SetVisible(false);
  PanelIlerleme->SetVisible(true);
  LblDurum->SetCaption(QString());
  LblDurum2->SetCaption(QString());
  Animate1->show();
  BtnKapat->SetEnabled(false);
  BtnGeri->SetEnabled(false);
  FCalisiyor = true;
  struct TEnd {
    TDKIBYedekF *F;
    ~TEnd() {
      F->FCalisiyor = false;
      F->Animate1->hide();
      F->BtnKapat->SetEnabled(true);
      F->BtnGeri->SetEnabled(true);
    }
  } End{this};

  // 2. The component's lines come to the status lines (and still to its own handlers).
  const auto Durum = FYedek->OnDurum;
  const auto Durum2 = FYedek->OnDurum2;
  TGeciciDeger<std::function<void(const QString &)>> H1(FYedek->OnDurum, [this, Durum](const QString &S) {
    LblDurum->SetCaption(S);
    if (Durum)
      Durum(S);
  });
  TGeciciDeger<std::function<void(const QString &)>> H2(FYedek->OnDurum2, [this, Durum2](const QString &S) {
    LblDurum2->SetCaption(S);
    if (Durum2)
      Durum2(S);
  });
  TGeciciDeger<bool> Uzerine(FYedek->UzerineYaz, ChkUzerineYaz->Checked());
  // 3. The backup, its info files and the result.
  FYedek->ManuelYedekle(Saat ? Saat() : Now());
}

void TDKIBYedekF::Geri() {
  if (FCalisiyor)
    return;
  PanelIlerleme->SetVisible(false);
  PanelGiris->SetVisible(true);
  BtnGeri->SetEnabled(false);
  BtnYedekle->SetFocus();
}
