#include "dklib/controls/dbadmin/DKFBBakimFormU.h"

#include "dklib/controls/DKProgressU.h"
#include "dklib/controls/DkCheckListBoxU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/dbadmin/DkDBAdminFormsU.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"

#include <QTimer>

#include <memory>

using namespace DkDBAdminForms;

TDKFBBakimF::TDKFBBakimF(TComponent *AOwner, TDKFBUtil *AUtil, const QString &ADatabasePath, const QString &ALogFile,
                         const QStringList &AFileList, bool AAutoStart, const TDKFBUtil::TActionEvent &AActionEvent)
    : TForm(AOwner), FUtil(AUtil), FLogFile(ALogFile), FAutoStart(AAutoStart), FActionEvent(AActionEvent) {
  FormHazirla(this, QStringLiteral("DKFBBakimF"), 520, 380);
  SetCaption(AnaPencereBasligi());
  DKFormHeader1 = Baslik(this, T(QStringLiteral("Veritabanı Bakımı")));

  PanelAlt = Panel(this, this, QStringLiteral("PanelAlt"), alBottom);
  PanelAlt->SetHeight(43);
  BtnBasla = NewControl<TButton>(this, PanelAlt, "BtnBasla", 8, 8, 220, 27);
  BtnBasla->SetCaption(T(QStringLiteral("Bakım İşlemlerine Başla")));
  BtnBasla->OnClick = [this](TObject *) { Basla(); };
  Gauge1 = NewControl<TDKProgress>(this, PanelAlt, "Gauge1", 8, 8, 504, 27);
  Gauge1->SetVisible(false);

  PanelDurum = Panel(this, this, QStringLiteral("PanelDurum"), alBottom);
  PanelDurum->SetHeight(22);
  LblDurum = NewControl<TLabel>(this, PanelDurum, "LblDurum", 8, 4, 504, 14);
  LblDurum->SetAutoSize(false);

  CheckListBox1 = new TDkCheckListBox(this);
  CheckListBox1->SetName(QStringLiteral("CheckListBox1"));
  CheckListBox1->SetParent(this);
  CheckListBox1->SetAlign(alTop);
  CheckListBox1->SetHeight(150);
  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
  MnTumunuSec = new TMenuItem(this);
  MnTumunuSec->SetName(QStringLiteral("MnTumunuSec"));
  MnTumunuSec->SetCaption(T(QStringLiteral("Tümünü Seç")));
  MnTumunuSec->OnClick = [this](TObject *) {
    for (int I = 0; I < CheckListBox1->Count(); ++I)
      CheckListBox1->SetChecked(I, true);
  };
  PopupMenu1->Items()->Add(MnTumunuSec);
  MnTumunuKaldir = new TMenuItem(this);
  MnTumunuKaldir->SetName(QStringLiteral("MnTumunuKaldir"));
  MnTumunuKaldir->SetCaption(T(QStringLiteral("Tümünü Kaldır")));
  MnTumunuKaldir->OnClick = [this](TObject *) { CheckListBox1->CheckNone(); };
  PopupMenu1->Items()->Add(MnTumunuKaldir);
  CheckListBox1->SetPopupMenu(PopupMenu1);

  MemoLog = new TMemo(this);
  MemoLog->SetName(QStringLiteral("MemoLog"));
  MemoLog->SetParent(this);
  MemoLog->SetAlign(alClient);
  MemoLog->SetReadOnly(true);

  // Every file offered, checked.
  for (const QString &F : TDKFBUtil::BakimDosyalari(ADatabasePath, AFileList)) {
    CheckListBox1->Items().Add(F);
    CheckListBox1->SetChecked(CheckListBox1->Count() - 1, true);
  }

  OnCloseQuery = [this](TObject *, bool &CanClose) { CanClose = !FCalisiyor; };
  SetActiveControl(BtnBasla);
}

TDKFBBakimF::~TDKFBBakimF() = default;

QString TDKFBBakimF::T(const QString &AText) const { return Ceviri(FUtil->DkGenel, AText); }

QStringList TDKFBBakimF::Goster(TDKFBUtil *AUtil, const QString &ADatabasePath, const QString &ALogFile,
                                const QStringList &AFileList, bool AAutoStart,
                                const TDKFBUtil::TActionEvent &AActionEvent) {
  std::unique_ptr<TDKFBBakimF> F(
      CreateForm<TDKFBBakimF>(nullptr, AUtil, ADatabasePath, ALogFile, AFileList, AAutoStart, AActionEvent));
  TGeciciDeger<TForm *> Form(AUtil->BakimFormu, F.get());
  F->ShowModal();
  return F->SeciliDosyalar();
}

QStringList TDKFBBakimF::SeciliDosyalar() const {
  QStringList R;
  for (int I = 0; I < CheckListBox1->Count(); ++I)
    if (CheckListBox1->Checked(I))
      R << CheckListBox1->Items()[I];
  return R;
}

void TDKFBBakimF::DoShow() {
  TForm::DoShow();
  if (FIlkGosterim && FAutoStart)
    QTimer::singleShot(0, this, [this] { Basla(); });
  FIlkGosterim = false;
}

void TDKFBBakimF::Basla() {
  if (FCalisiyor)
    return;
  QList<TDKFBUtil::TBakimDosya> Files;
  for (int I = 0; I < CheckListBox1->Count(); ++I)
    Files.append({CheckListBox1->Items()[I], CheckListBox1->Checked(I)});
  // The check marks follow the files done.
  auto Isaretle = [&] {
    for (int I = 0; I < Files.size() && I < CheckListBox1->Count(); ++I)
      CheckListBox1->SetChecked(I, Files[I].Secili);
  };

  FCalisiyor = true;
  struct TEnd {
    TDKFBBakimF *F;
    ~TEnd() {
      F->FCalisiyor = false;
      F->SetEnabled(true);
      F->Gauge1->SetVisible(false);
      F->BtnBasla->SetVisible(true);
    }
  } End{this};

  // The form's boxes, status line, gauge and log while the run lasts (the component's own
  // line and gauge handlers still hear every step).
  using TText = std::function<void(const QString &)>;
  using TVoid = std::function<void()>;
  const TText Durum = FUtil->OnDurum;
  const auto Ilerleme = FUtil->OnIlerleme;
  TGeciciDeger<std::function<bool(const QString &)>> H1(
      FUtil->OnSoru, [this](const QString &S) { return Soru(FUtil->DkGenel, S, false); });
  TGeciciDeger<TText> H2(FUtil->OnMesaj, [this](const QString &S) { Bilgi(FUtil->DkGenel, S); });
  TGeciciDeger<TText> H3(FUtil->OnDurum, [this, Durum](const QString &S) {
    LblDurum->SetCaption(S);
    if (Durum)
      Durum(S);
  });
  TGeciciDeger<std::function<void(int, int, const QString &)>> H4(
      FUtil->OnIlerleme, [&, this, Ilerleme](int APosition, int AMax, const QString &AFile) {
        Isaretle();
        CheckListBox1->SetItemIndex(APosition);
        Gauge1->SetMax(AMax);
        Gauge1->SetPosition(APosition);
        Gauge1->SetStatement(AFile);
        if (Ilerleme)
          Ilerleme(APosition, AMax, AFile);
      });
  TGeciciDeger<TVoid> H5(FUtil->OnBakimBasladi, [this] {
    BtnBasla->SetVisible(false);
    Gauge1->SetMax(std::max(CheckListBox1->Count() - 1, 0));
    Gauge1->SetPosition(0);
    Gauge1->SetVisible(true);
    MemoLog->SetLines({});
    SetEnabled(false);
  });
  TGeciciDeger<TVoid> H6(FUtil->OnLogKaydedildi, [&, this] {
    Isaretle();
    SetEnabled(true);
  });
  TGeciciDeger<TVoid> H7(FUtil->OnBakimBitti, [this] {
    Gauge1->SetVisible(false);
    BtnBasla->SetVisible(true);
  });

  TStringList Log;
  Log.OnChange = [this, &Log](TObject *) { MemoLog->SetLines(Log.ToStringList()); };
  const bool Ran = FUtil->BakimCalistir(Files, FLogFile, FAutoStart, FActionEvent, Log);
  Log.OnChange = nullptr;
  Isaretle();
  if (Ran) {
    FCalisiyor = false;
    Close();
  }
}
