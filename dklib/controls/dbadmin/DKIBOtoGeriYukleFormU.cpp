#include "dklib/controls/dbadmin/DKIBOtoGeriYukleFormU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/dbadmin/DkDBAdminFormsU.h"
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <QProgressBar>
#include <QTimer>

#include <memory>

using namespace DkDBAdminForms;

TDKIBOtoGeriYukleF::TDKIBOtoGeriYukleF(TComponent *AOwner, TDKIBYedek *AYedek, const QString &AKaynakDb,
                                       const QString &AHedefDB)
    : TForm(AOwner), FYedek(AYedek), FKaynakDb(AKaynakDb), FHedefDB(AHedefDB) {
  FormHazirla(this, QStringLiteral("DKIBOtoGeriYukleF"), 440, 150);
  SetCaption(FYedek->Caption);
  DKFormHeader1 = Baslik(this, Ceviri(FYedek->DkGenel, QStringLiteral("Otomatik Geri Yükleme")));

  PanelAlt = Panel(this, this, QStringLiteral("PanelAlt"), alBottom);
  PanelAlt->SetHeight(41);
  BtnKapat = NewControl<TButton>(this, PanelAlt, "BtnKapat", 332, 8, 100, 25);
  BtnKapat->SetCaption(Ceviri(FYedek->DkGenel, QStringLiteral("Kapat")));
  BtnKapat->SetCancel(true);
  BtnKapat->SetEnabled(false);
  BtnKapat->OnClick = [this](TObject *) { Close(); };

  PanelIlerleme = Panel(this, this, QStringLiteral("PanelIlerleme"), alClient);
  Animate1 = Animasyon(PanelIlerleme, 16, 12, 408);
  LblDurum = NewControl<TLabel>(this, PanelIlerleme, "LblDurum", 16, 36, 408, 40);
  LblDurum->SetAutoSize(false);
  LblDurum->SetWordWrap(true);
  LblDurum->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Timer1 = KapanisZamanlayicisi(this);

  OnCloseQuery = [this](TObject *, bool &CanClose) { CanClose = !FCalisiyor; };
}

TDKIBOtoGeriYukleF::~TDKIBOtoGeriYukleF() = default;

void TDKIBOtoGeriYukleF::Goster(TDKIBYedek *AYedek, const QString &AKaynakDb, const QString &AHedefDB) {
  std::unique_ptr<TDKIBOtoGeriYukleF> F(CreateForm<TDKIBOtoGeriYukleF>(nullptr, AYedek, AKaynakDb, AHedefDB));
  F->ShowModal();
}

void TDKIBOtoGeriYukleF::Activate() {
  TForm::Activate();
  if (!FIlkAktivasyon)
    return;
  FIlkAktivasyon = false;
  QTimer::singleShot(0, this, [this] { Calistir(); });
}

void TDKIBOtoGeriYukleF::Calistir() {
  SetEnabled(false);
  Animate1->show();
  FCalisiyor = true;
  bool Tamam = false;
  struct TEnd {
    TDKIBOtoGeriYukleF *F;
    const bool &Tamam;
    ~TEnd() {
      F->FCalisiyor = false;
      F->Animate1->hide();
      F->SetEnabled(true);
      F->BtnKapat->SetEnabled(true);
      // After a restore the timer closes the form; an error stays on the status line.
      if (Tamam)
        F->Timer1->SetEnabled(true);
    }
  } End{this, Tamam};
  const auto Durum = FYedek->OnDurum;
  TGeciciDeger<std::function<void(const QString &)>> H(FYedek->OnDurum, [this, Durum](const QString &S) {
    LblDurum->SetCaption(S);
    if (Durum)
      Durum(S);
  });
  Tamam = FYedek->OtomatikGeriYukle(FKaynakDb, FHedefDB);
}
