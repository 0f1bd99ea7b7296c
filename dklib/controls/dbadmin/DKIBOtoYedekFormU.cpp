#include "dklib/controls/dbadmin/DKIBOtoYedekFormU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/dbadmin/DkDBAdminFormsU.h"
#include "dklib/core/dbadmin/DKIBYedekU.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Timer.h"

#include <QProgressBar>
#include <QTimer>

#include <memory>

using namespace DkDBAdminForms;

TDKIBOtoYedekF::TDKIBOtoYedekF(TComponent *AOwner, TDKIBYedek *AYedek) : TForm(AOwner), FYedek(AYedek) {
  FormHazirla(this, QStringLiteral("DKIBOtoYedekF"), 440, 130);
  SetCaption(FYedek->Caption);
  DKFormHeader1 = Baslik(this, Ceviri(FYedek->DkGenel, QStringLiteral("Otomatik Yedekleme")));

  PanelIlerleme = Panel(this, this, QStringLiteral("PanelIlerleme"), alClient);
  Animate1 = Animasyon(PanelIlerleme, 16, 12, 408);
  LblDurum = NewControl<TLabel>(this, PanelIlerleme, "LblDurum", 16, 36, 408, 56);
  LblDurum->SetAutoSize(false);
  LblDurum->SetWordWrap(true);
  LblDurum->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  DateEdit1 = NewControl<TDateEdit>(this, PanelIlerleme, "DateEdit1", 16, 70, 100, 21);
  DateEdit1->SetVisible(false);

  Timer1 = KapanisZamanlayicisi(this);

  OnCloseQuery = [this](TObject *, bool &CanClose) { CanClose = !FCalisiyor; };
}

TDKIBOtoYedekF::~TDKIBOtoYedekF() = default;

void TDKIBOtoYedekF::Goster(TDKIBYedek *AYedek) {
  std::unique_ptr<TDKIBOtoYedekF> F(CreateForm<TDKIBOtoYedekF>(nullptr, AYedek));
  F->ShowModal();
}

void TDKIBOtoYedekF::Activate() {
  TForm::Activate();
  if (!FIlkAktivasyon)
    return;
  FIlkAktivasyon = false;
  // The run starts once the activation is done.
  QTimer::singleShot(0, this, [this] { Calistir(); });
}

void TDKIBOtoYedekF::Calistir() {
  // 1. The form waits; the day of the backup.
  SetEnabled(false);
  DateEdit1->SetDate(Date());
  Animate1->show();
  FCalisiyor = true;
  struct TEnd {
    TDKIBOtoYedekF *F;
    ~TEnd() {
      F->FCalisiyor = false;
      F->Animate1->hide();
      // 6. In every case the timer closes the form.
      F->Timer1->SetEnabled(true);
    }
  } End{this};
  // 2.-5. The backup: the component's lines come to the status line (and still to its own
  // handler).
  const auto Durum = FYedek->OnDurum;
  TGeciciDeger<std::function<void(const QString &)>> H(FYedek->OnDurum, [this, Durum](const QString &S) {
    LblDurum->SetCaption(S);
    if (Durum)
      Durum(S);
  });
  FYedek->OtomatikYedekle(Now());
}
