#include "misafira/frontoffice/A_AramaBaseU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Params.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <algorithm>
#include <functional>

namespace {

// The parameter that carries the search text. The database gives a parameter compared
// with a column the column's width, and a longer value fails ("string right truncation")
// even where another column of "Hepsi" would match it: the parameter gets a width of its
// own, which the search edit's length keeps within.
const QString CAramaParametresi = QStringLiteral("ARAMA");
constexpr int CAramaUzunlugu = 250;
// The guest dialog filters at most once in this many milliseconds while the user types.
constexpr int CYaziAraligi = 100;

// Ends the wait indication however the filtering ends.
class TBeklemeBitir {
public:
  TBeklemeBitir(TDkGenelCmp *AGenel, TForm *AForm, TActionList *AList) : FGenel(AGenel), FForm(AForm), FList(AList) {}
  ~TBeklemeBitir() {
    if (FGenel)
      FGenel->FFormFiltreBitir(FForm, FList);
  }
  TBeklemeBitir(const TBeklemeBitir &) = delete;
  TBeklemeBitir &operator=(const TBeklemeBitir &) = delete;

private:
  TDkGenelCmp *FGenel;
  TForm *FForm;
  TActionList *FList;
};

TRadioGroup *RadyoGrubu(TComponent *AOwner, QWidget *AParent, const QString &AName, const QString &ACaption,
                        const QStringList &AItems, int ATop) {
  auto *R = new TRadioGroup(AOwner);
  R->SetName(AName);
  R->SetParent(AParent);
  R->SetCaption(ACaption);
  R->SetItemsList(AItems);
  R->SetBounds(6, ATop, 178, 26 + 22 * static_cast<int>(AItems.size()));
  return R;
}

} // namespace

TA_AramaBaseF::TA_AramaBaseF(TComponent *AOwner, const TAramaTanimi &ATanim) : TForm(AOwner), FTanim(ATanim) {
  SetBorderStyle(bsSizeable);
  SetBorderIcons(biSystemMenu | biMaximize);
  SetPosition(poScreenCenter);
  SetClientWidth(860);
  SetClientHeight(500);
  // The storage joins this handler when it gets its file: the handler must stand first.
  OnClose = [this](TObject *, TCloseAction &Action) {
    KartKontrolleri::AnaFormBalonunuKapat();
    KapanisEylemi(Action);
  };
  KontrolleriYap();
  BeginLoading();
  EndLoading();
}

TA_AramaBaseF::~TA_AramaBaseF() = default;

void TA_AramaBaseF::KontrolleriYap() {
  // 1. The data: the query on the hotel connection, its source.
  Arama_Q = new TDkAdQuery(this);
  Arama_Q->SetName(QStringLiteral("Arama_Q"));
  if (D_Genel) {
    Arama_Q->SetConnection(D_Genel->Ana_DB);
    Arama_Q->SetTransaction(D_Genel->Ana_TR);
  }
  Arama_Q->OnCalcFields = [this](TDataSet *D) { HesapliAlanlariHesapla(D); };
  Arama_S = new TDataSource(this);
  Arama_S->SetName(QStringLiteral("Arama_S"));
  Arama_S->SetDataSet(Arama_Q);

  // 2. The actions and their keys.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  auto Eylem = [this](const char *AName, const QString &ACaption, WORD AKey, std::function<void()> AProc) {
    auto *A = new TAction(this);
    A->SetName(QString::fromLatin1(AName));
    A->SetCaption(ACaption);
    A->SetShortCut(ShortCut(AKey, TShiftState()));
    A->SetActionList(ActionList1);
    A->OnExecute = [AProc](TObject *) { AProc(); };
    return A;
  };
  ActFiltrele = Eylem("ActFiltrele", QStringLiteral("Filtrele"), static_cast<WORD>(VK_F1 + 1), [this] { Filtrele(); });
  ActTemizle = Eylem("ActTemizle", QStringLiteral("Temizle"), static_cast<WORD>(VK_F1 + 2), [this] { Temizle(); });
  ActTamam = Eylem("ActTamam", QStringLiteral("Tamam"), VK_RETURN, [this] { Tamam(); });
  ActVazgec = Eylem("ActVazgec", QStringLiteral("Vazgec"), VK_ESCAPE, [this] { Vazgec(); });

  // 3. The search row.
  PanelUst = NewControl<TPanel>(this, this, "PanelUst", 0, 0, 860, 42);
  PanelUst->SetAlign(alTop);
  PanelUst->SetBevelOuter(bvNone);
  LabelArama = NewControl<TLabel>(this, PanelUst, "LabelArama", 10, 13, 40, 16);
  LabelArama->SetCaption(QStringLiteral("Arama"));
  EditARAMA = NewControl<TEdit>(this, PanelUst, "EditARAMA", 56, 9, 330, 24);
  EditARAMA->SetHint(QStringLiteral("Arama Bilgisi"));
  EditARAMA->SetMaxLength(CAramaUzunlugu);
  EditARAMA->SetShowHint(true);
  EditARAMA->OnChange = [this](TObject *) { AramaDegisti(); };
  EditARAMA->OnKeyDown = [this](TObject *, WORD &Key, TShiftState) { AramaTusu(Key); };
  LabelArama->SetFocusControl(EditARAMA);
  BtnFiltrele = NewControl<TButton>(this, PanelUst, "BtnFiltrele", 394, 8, 100, 26);
  BtnFiltrele->SetAction(ActFiltrele);
  BtnFiltrele->SetHint(QStringLiteral("Filtrele (F2)"));
  BtnFiltrele->SetShowHint(true);
  BtnTemizle = NewControl<TButton>(this, PanelUst, "BtnTemizle", 498, 8, 100, 26);
  BtnTemizle->SetAction(ActTemizle);
  BtnTemizle->SetHint(QStringLiteral("Temizle (F3)"));
  BtnTemizle->SetShowHint(true);
  CheckOTOFILTRE = NewControl<TCheckBox>(this, PanelUst, "CheckOTOFILTRE", 612, 11, 160, 22);
  CheckOTOFILTRE->SetCaption(QStringLiteral("Otomatik Filtre"));
  CheckOTOFILTRE->SetChecked(true);

  // 4. The buttons and the status bar at the bottom.
  StatusBar1 = NewControl<TStatusBar>(this, this, "StatusBar1", 0, 478, 860, 22);
  StatusBar1->SetAlign(alBottom);
  StatusBar1->AddPanel(QString(), 34);
  StatusBar1->AddPanel(QString(), 200);
  BtnKayitSayisi = NewControl<TButton>(this, StatusBar1, "BtnKayitSayisi", 2, 1, 28, 20);
  BtnKayitSayisi->SetCaption(QStringLiteral("?"));
  BtnKayitSayisi->SetHint(QStringLiteral("Kayıt Sayısı"));
  BtnKayitSayisi->SetShowHint(true);
  BtnKayitSayisi->setFocusPolicy(Qt::NoFocus);
  BtnKayitSayisi->OnClick = [this](TObject *) { KayitSayisiGoster(); };
  PanelAlt = NewControl<TPanel>(this, this, "PanelAlt", 0, 436, 860, 42);
  PanelAlt->SetAlign(alBottom);
  PanelAlt->SetBevelOuter(bvNone);
  BtnTamam = NewControl<TButton>(this, PanelAlt, "BtnTamam", 648, 8, 100, 28);
  BtnTamam->SetCaption(QStringLiteral("Tamam"));
  BtnTamam->SetHint(QStringLiteral("Tamam (Enter)"));
  BtnTamam->SetShowHint(true);
  BtnTamam->OnClick = [this](TObject *) { SatiriAl(); };
  BtnVazgec = NewControl<TButton>(this, PanelAlt, "BtnVazgec", 752, 8, 100, 28);
  BtnVazgec->SetAction(ActVazgec);
  BtnVazgec->SetHint(QStringLiteral("Vazgec (Esc)"));
  BtnVazgec->SetShowHint(true);

  // 5. The search columns and the state groups on the left.
  PanelSol = NewControl<TPanel>(this, this, "PanelSol", 0, 42, 190, 394);
  PanelSol->SetAlign(alLeft);
  PanelSol->SetBevelOuter(bvNone);
  QStringList Kriterler;
  for (const TAramaKriteri &K : FTanim.Kriterler)
    Kriterler << K.Baslik;
  Kriterler << QStringLiteral("Hepsi");
  RadioAramaKriteri = RadyoGrubu(this, PanelSol, QStringLiteral("RadioAramaKriteri"), QStringLiteral("Arama Kriteri"),
                                 Kriterler, 2);
  RadioAramaKriteri->SetItemIndex(FTanim.VarsayilanKriter);
  int Ust = RadioAramaKriteri->Top() + RadioAramaKriteri->Height() + 6;
  for (const TDurumGrubu &G : FTanim.DurumGruplari) {
    QStringList Secenekler;
    for (const TDurumSecenegi &S : G.Secenekler)
      Secenekler << S.Baslik;
    TRadioGroup *R = RadyoGrubu(this, PanelSol, G.Ad, G.Baslik, Secenekler, Ust);
    R->SetItemIndex(0);
    DurumGruplari << R;
    Ust += R->Height() + 6;
  }

  // 6. The results.
  DKRXDBGrid1 = NewControl<TDKRXDBGrid>(this, this, "DKRXDBGrid1", 190, 42, 670, 394);
  DKRXDBGrid1->SetAlign(alClient);
  DKRXDBGrid1->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect |
                          dgAlwaysShowSelection);
  DKRXDBGrid1->SetReadOnly(true);
  DKRXDBGrid1->SetDataSource(Arama_S);
  for (const TGosterilenAlan &A : FTanim.Alanlar) {
    TColumn *C = DKRXDBGrid1->Columns().Add();
    C->SetFieldName(A.Alan);
    C->Title().SetCaption(A.Baslik);
    C->SetWidth(A.Genislik);
  }
  DKRXDBGrid1->OnDblClick = [this](TObject *) { SatiriAl(); };

  // 7. The per-user storage of the choices.
  FormStorage1 = new TJvFormStorage(this);
  FormStorage1->SetName(QStringLiteral("FormStorage1"));
  FormStorage1->StoredProps().Add(QStringLiteral("CheckOTOFILTRE.Checked"));
  FormStorage1->StoredProps().Add(QStringLiteral("RadioAramaKriteri.ItemIndex"));
  for (const TDurumGrubu &G : FTanim.DurumGruplari)
    FormStorage1->StoredProps().Add(G.Ad + QStringLiteral(".ItemIndex"));

  // 8. The timer that filters what the guest typed once the typing interval is over.
  TimerYazi = new TTimer(this);
  TimerYazi->SetName(QStringLiteral("TimerYazi"));
  TimerYazi->SetEnabled(false);
  TimerYazi->SetOnTimer([this](TObject *) {
    TimerYazi->SetEnabled(false);
    if (CheckOTOFILTRE->Checked()) {
      FSonYaziFiltresi.start();
      Filtrele();
    }
  });

  SetActiveControl(EditARAMA);
}

int TA_AramaBaseF::DurumSecimi(const QString &AAd) const {
  for (const TRadioGroup *R : DurumGruplari)
    if (R->Name().compare(AAd, Qt::CaseInsensitive) == 0)
      return R->ItemIndex();
  return -1;
}

bool TA_AramaBaseF::HepsiSecili() const { return RadioAramaKriteri->ItemIndex() == FTanim.Kriterler.size(); }

void TA_AramaBaseF::AlanlariHazirla() {
  if (FAlanlarHazir)
    return;
  if (!FHesapliEklendi) {
    FHesapliEklendi = true;
    HesapliAlanlariEkle();
    for (TField *F : Arama_Q->Fields())
      FHesapliAlanlar << F;
  }
  if (FHesapliAlanlar.isEmpty()) {
    FAlanlarHazir = true;
    return;
  }
  // A dataset with fields of its own takes no others: the fields of the rows are made
  // beside the calculated ones from the statement's description (prepared, not run: an
  // empty answer would still have the engine read the table).
  for (TField *F : FHesapliAlanlar)
    F->SetDataSet(nullptr);
  Arama_Q->Close();
  Arama_Q->SQL()->Clear();
  Arama_Q->SQL()->Add(FTanim.SecimSatiri);
  Arama_Q->SQL()->Add(FTanim.SartSatiri);
  try {
    Arama_Q->DescribeFieldDefs();
  } catch (...) {
    for (TField *F : FHesapliAlanlar)
      F->SetDataSet(Arama_Q);
    throw;
  }
  for (int I = 0; I < Arama_Q->FieldDefs().Count(); ++I)
    Arama_Q->FieldDefs().Items(I).CreateFieldObject().release()->SetDataSet(Arama_Q);
  for (TField *F : FHesapliAlanlar)
    F->SetDataSet(Arama_Q);
  FAlanlarHazir = true;
}

void TA_AramaBaseF::Filtrele() {
  TimerYazi->SetEnabled(false);
  // 1. The text counts as filtered; the wait indication without "Otomatik Filtre".
  EnterIlk = false;
  if (EditARAMA->CanFocus())
    EditARAMA->SetFocus();
  TDkGenelCmp *Genel = !CheckOTOFILTRE->Checked() ? gDkZenvaraGenel : nullptr;
  if (Genel)
    Genel->FFormFiltreBasla(this, ActionList1, QString());
  TBeklemeBitir Bitir(Genel, this, ActionList1);
  if (!Arama_Q->Connection() && D_Genel) {
    Arama_Q->SetConnection(D_Genel->Ana_DB);
    Arama_Q->SetTransaction(D_Genel->Ana_TR);
  }
  AlanlariHazirla();

  // 2. The rows, the filter panel's and the sort panel's fragments (the dialogs have none).
  Arama_Q->Close();
  TStrings *S = Arama_Q->SQL();
  S->Clear();
  S->Add(FTanim.SecimSatiri);
  S->Add(FTanim.SartSatiri);
  const QString Ek = EkSartMetni();
  if (!Ek.trimmed().isEmpty())
    S->Add(Ek);
  TDkGenelCmp::FFormSQLKodAktar(Arama_Q, this, QString());
  TDkGenelCmp::FFormSiralamaSQLAktar(this, Arama_Q, QString());

  // 3. The state groups whose choice is not their last item.
  for (int I = 0; I < DurumGruplari.size(); ++I) {
    const QList<TDurumSecenegi> &Secenekler = FTanim.DurumGruplari.at(I).Secenekler;
    const int Secim = DurumGruplari.at(I)->ItemIndex();
    if (Secim >= 0 && Secim < Secenekler.size() - 1 && !Secenekler.at(Secim).Sart.isEmpty())
      S->Add(QStringLiteral(" AND ") + Secenekler.at(Secim).Sart);
  }

  // 4. The search text: one column with its order, or every column with the key order.
  const QString Metin = EditARAMA->Text();
  const int Kriter = RadioAramaKriteri->ItemIndex();
  const QString Like = QStringLiteral(" LIKE CAST(:%1 AS VARCHAR(%2))").arg(CAramaParametresi).arg(CAramaUzunlugu + 2);
  bool Parametreli = false;
  if (HepsiSecili()) {
    if (!Metin.trimmed().isEmpty()) {
      QStringList Sartlar;
      for (const TAramaKriteri &K : FTanim.Kriterler)
        Sartlar << K.Ifade + Like;
      for (const QString &Ifade : FTanim.HepsiEkIfadeler)
        Sartlar << Ifade + Like;
      S->Add(QStringLiteral(" AND (") + Sartlar.join(QStringLiteral(" OR ")) + QStringLiteral(" ) "));
      Parametreli = true;
    }
    S->Add(QStringLiteral("ORDER BY ") + FTanim.HepsiSirasi);
  } else if (!Metin.isEmpty() && Kriter >= 0 && Kriter < FTanim.Kriterler.size()) {
    const QString &Ifade = FTanim.Kriterler.at(Kriter).Ifade;
    S->Add(QStringLiteral(" AND ") + Ifade + Like);
    S->Add(QStringLiteral("ORDER BY ") + Ifade);
    Parametreli = true;
  }

  // 5. The dialog's aliases.
  SorguHazir();
  if (Parametreli)
    Arama_Q->ParamByName(CAramaParametresi)->SetAsString(QLatin1Char('%') + Metin + QLatin1Char('%'));

  // 6. Open; the record count when the workstation asks for it.
  Arama_Q->Open();
  if (AnaF && AnaF->PerfKayitSayisi())
    KayitSayisiGoster();
  else
    StatusBar1->Panels(1)->SetText(QString());

  // 7. The search text selected.
  MetniSec();
}

void TA_AramaBaseF::MetniSec() {
  if (FTanim.MetniHepSec || (Gorunur() && !CheckOTOFILTRE->Checked()))
    EditARAMA->SelectAll();
}

void TA_AramaBaseF::KayitSayisiGoster() {
  if (!gDkZenvaraGenel || !Arama_Q->Active())
    return;
  const int Sayi = gDkZenvaraGenel->KayitSayisiAl1(Arama_Q, FTanim.SayimTablosu, FTanim.SayimKodu);
  StatusBar1->Panels(1)->SetText(IntToStr(Sayi));
}

void TA_AramaBaseF::AramaDegisti() {
  switch (FTanim.YaziKurali) {
  case TYaziKurali::Isaretle:
    EnterIlk = true;
    break;
  case TYaziKurali::IsaretleFiltrele:
    EnterIlk = true;
    if (Gorunur() && CheckOTOFILTRE->Checked())
      Filtrele();
    break;
  case TYaziKurali::Filtrele:
    if (Gorunur() && CheckOTOFILTRE->Checked())
      Filtrele();
    break;
  case TYaziKurali::AraliklaFiltrele:
    EnterIlk = true;
    if (!CheckOTOFILTRE->Checked())
      break;
    if (EditARAMA->Text().trimmed().isEmpty()) {
      Filtrele();
    } else if (!FSonYaziFiltresi.isValid() || FSonYaziFiltresi.elapsed() >= CYaziAraligi) {
      FSonYaziFiltresi.start();
      Filtrele();
    } else {
      // Typed within the interval: filtered once it is over, so that the list does not
      // stay on an earlier text.
      TimerYazi->SetInterval(std::max<int>(1, CYaziAraligi - static_cast<int>(FSonYaziFiltresi.elapsed())));
      TimerYazi->SetEnabled(true);
    }
    break;
  }
}

void TA_AramaBaseF::AramaTusu(WORD &Key) {
  if (Key != VK_UP && Key != VK_DOWN)
    return;
  if (Arama_Q->Active()) {
    if (Key == VK_UP)
      Arama_Q->Prior();
    else
      Arama_Q->Next();
  }
  Key = 0;
}

void TA_AramaBaseF::Temizle() {
  EditARAMA->SetText(QString());
  if (FTanim.TemizleIsaretiSiler)
    EnterIlk = false;
}

void TA_AramaBaseF::Tamam() {
  // A typed text still waiting for its filtering is filtered first: the row taken is one
  // of what the user typed.
  if (TimerYazi->Enabled()) {
    FSonYaziFiltresi.start();
    Filtrele();
  }
  switch (FTanim.EnterKurali) {
  case TEnterKurali::SatiriAl:
    SatiriAl();
    return;
  case TEnterKurali::Banka:
    if (!EnterIlk && !(Arama_Q->Active() && !Arama_Q->IsEmpty())) {
      Filtrele();
      return;
    }
    break;
  case TEnterKurali::FiltreleTekSatir:
    break;
  }
  if (EnterIlk && !DKRXDBGrid1->Focused()) {
    Filtrele();
    if (Arama_Q->RecordCount() != 1)
      return;
  }
  SatiriAl();
}

void TA_AramaBaseF::SatiriAl() {
  // Without a current row nothing can be taken: the dialog stays for another search.
  if (!Arama_Q->Active() || Arama_Q->IsEmpty())
    return;
  if (!SatirOnayi())
    return;
  SatiriAktar();
  Kapat(mrOk);
}

void TA_AramaBaseF::Vazgec() { Kapat(mrCancel); }

void TA_AramaBaseF::Kapat(TModalResult AResult) {
  if (Modal())
    SetModalResult(AResult);
  else
    Close();
}

int TA_AramaBaseF::Soru(const QString &AMesaj, int ADugme) const {
  if (!gDkZenvaraGenel)
    return mrYes;
  return gDkZenvaraGenel->MesajYESNO(AMesaj, ADugme, MB_ICONQUESTION);
}

QString TA_AramaBaseF::Ceviri(const QString &AMetin) {
  return gDkZenvaraGenel ? gDkZenvaraGenel->_(AMetin) : TDkGenelCmp::LangStrDecode(AMetin);
}

void TA_AramaBaseF::DoShow() {
  TForm::DoShow();
  // A dialog made by its caller gets its per-user storage here (the open-form routine
  // gives it one when it makes the dialog).
  if (gDkZenvaraGenel && !FormStorage1->AppStorage())
    gDkZenvaraGenel->CreateJvStorage(this, FormStorage1);
  FGosteriliyor = true;
  struct TBitir {
    bool &F;
    ~TBitir() { F = false; }
  } Bitir{FGosteriliyor};
  GosterimOncesi();
  if (FTanim.BaslikAnaFormdan)
    if (TForm *Ana = ApplicationMainForm(); Ana && Ana != this)
      SetCaption(Ana->Caption());
  if (FTanim.AramaMetniniBosalt)
    EditARAMA->SetText(QString());
  SetActiveControl(EditARAMA);
  Filtrele();
  if (FTanim.SecimiSifirla)
    SecilenBlKodu = 0;
  EnterIlk = false;
}
